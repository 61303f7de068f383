/*
 * Builds 32-bit BMP files. bmpHeader fills the fixed header from the width and height. bmpBytes
 * appends a whole bitmap's rows bottom-up into a string. writeBmp streams a PictureRows band by
 * band into an unsynced AtomicFile, writing each run of equal rows from one row's memory. Pixels
 * go out exactly as they lie in memory.
 */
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

// 14 bytes of file header plus a 108-byte info header; the same number is the offset of the pixel
// data.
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

std::array<unsigned char, HeaderSize> bmpHeader(int width, int height)
{
    const auto w = std::uint32_t(width);
    const auto h = std::uint32_t(height);
    // Four bytes per pixel and no row padding: a 3 x 2 picture gives 24 bytes of pixels and a file
    // size of 146.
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
    const auto header = bmpHeader(bitmap.width(), bitmap.height());
    std::string bytes(header.begin(), header.end());
    const std::size_t rowBytes = std::size_t(bitmap.width()) * 4;
    // BMP rows run bottom-up, so the bitmap's last row is appended first.
    for (int y = bitmap.height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(bitmap.row(y)), rowBytes);
    return bytes;
}

FileResult writeBmp(const PictureRows& rows, const std::filesystem::path& path)
{
    AtomicFile out(path, AtomicFile::Durability::Unsynced);
    if (out.open()) {
        const auto header = bmpHeader(rows.width(), rows.height());
        // The result is not checked here: later writes are ignored after a failure, and the
        // failure stays in error().
        out.write(header.data(), header.size());
        // Bottom row first; a run of equal rows is written from its one row, as many
        // times as it repeats.
        const std::size_t rowBytes = std::size_t(rows.width()) * 4;
        std::vector<std::span<const std::byte>> pieces;
        rows.bands(RowOrder::BottomUp, [&](std::span<const RowRun> runs) {
            pieces.clear();
            for (const RowRun& run : runs)
                pieces.insert(pieces.end(), std::size_t(run.count),
                              std::span(reinterpret_cast<const std::byte*>(run.pixels), rowBytes));
            return out.writePieces(pieces);
        });
    }
    // Reached whether or not open() succeeded, so the returned FileResult is the outcome of the
    // whole write.
    return out.commit();
}

FileResult writeBmp(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    return writeBmp(BitmapRows(bitmap), path);
}

} // namespace gridora
