#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"

#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <vector>

namespace gridora {

namespace {

static_assert(std::endian::native == std::endian::little,
              "pixels are written straight from memory as blue, green, red, alpha");

constexpr std::uint32_t HeaderSize = 122;

void put16(std::array<unsigned char, HeaderSize>& h, std::size_t at, std::uint16_t v)
{
    h[at] = std::uint8_t(v);
    h[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::array<unsigned char, HeaderSize>& h, std::size_t at, std::uint32_t v)
{
    for (std::size_t i = 0; i < 4; ++i)
        h[at + i] = std::uint8_t(v >> (8 * i));
}

std::array<unsigned char, HeaderSize> bmpHeader(const Bitmap32& bitmap)
{
    const auto w = std::uint32_t(bitmap.width());
    const auto h = std::uint32_t(bitmap.height());
    const std::uint32_t imageSize = 4 * w * h;
    std::array<unsigned char, HeaderSize> header{};
    header[0] = 'B';
    header[1] = 'M';
    put32(header, 2, HeaderSize + imageSize);
    put32(header, 10, HeaderSize);
    constexpr std::size_t info = 14;
    put32(header, info + 0, 108);
    put32(header, info + 4, w);
    put32(header, info + 8, h);
    put16(header, info + 12, 1);
    put16(header, info + 14, 32);
    put32(header, info + 16, 3);
    put32(header, info + 20, imageSize);
    put32(header, info + 40, 0x00FF0000);
    put32(header, info + 44, 0x0000FF00);
    put32(header, info + 48, 0x000000FF);
    put32(header, info + 52, 0xFF000000);
    put32(header, info + 56, 0x73524742);
    return header;
}

} // namespace

std::string bmpBytes(const Bitmap32& bitmap)
{
    const auto header = bmpHeader(bitmap);
    std::string bytes(header.begin(), header.end());
    const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
    for (int y = bitmap.height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(bitmap.row(y)), rowBytes);
    return bytes;
}

FileResult writeBmp(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    AtomicFile out(path, AtomicFile::Durability::Unsynced);
    if (out.open()) {
        const auto header = bmpHeader(bitmap);
        out.write(header.data(), header.size());
        // Bottom row first, each row written straight from the bitmap.
        const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
        std::vector<std::span<const std::byte>> rows;
        rows.reserve(std::size_t(bitmap.height()));
        for (int y = bitmap.height() - 1; y >= 0; --y)
            rows.emplace_back(reinterpret_cast<const std::byte*>(bitmap.row(y)), rowBytes);
        out.writePieces(rows);
    }
    return out.commit();
}

} // namespace gridora
