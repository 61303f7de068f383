#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"
#include "storage/PngImageData.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace gridora {

namespace {

using Bytes = std::vector<unsigned char>;

// How the pixels become bytes: palette indices of 1, 2, 4 or 8 bits when the picture
// holds at most 256 colours, else red, green, blue.
struct PixelFormat
{
    std::vector<Colour32> palette;  // empty for 24-bit colour
    int bitDepth = 8;

    std::size_t rowBytes(int width) const
    {
        return palette.empty() ? std::size_t(width) * 3 : (std::size_t(width) * std::size_t(bitDepth) + 7) / 8;
    }
    // Bytes a filter looks back to reach the pixel on the left.
    std::size_t pixelBytes() const { return palette.empty() ? 3 : 1; }
};

// The end of the stretch of colour c that starts at x: eight pixels at a time while
// they all match, since the rows of a painting are a few long stretches.
int stretchEnd(const Colour32* pixels, int x, int width, Colour32 c)
{
    while (x + 8 <= width) {
        bool same = true;
        for (int k = 0; k < 8; ++k)
            same &= pixels[x + k] == c;
        if (!same)
            break;
        x += 8;
    }
    while (x < width && pixels[x] == c)
        ++x;
    return x;
}

PixelFormat formatOf(const PictureRows& rows)
{
    PixelFormat format;
    std::vector<Colour32>& colours = format.palette;
    const int w = rows.width();
    const bool few = rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs) {
            for (int x = 0; x < w;) {
                const Colour32 c = run.pixels[x];
                x = stretchEnd(run.pixels, x, w, c);
                if (std::find(colours.begin(), colours.end(), c) == colours.end()) {
                    if (colours.size() == 256)
                        return false;
                    colours.push_back(c);
                }
            }
        }
        return true;
    });
    if (!few) {
        colours.clear();
        return format;
    }
    std::sort(colours.begin(), colours.end());
    const std::size_t n = colours.size();
    format.bitDepth = n <= 2 ? 1 : n <= 4 ? 2 : n <= 16 ? 4 : 8;
    return format;
}

// One row as the bytes the format gives (without a filter byte).
class RowPacker
{
public:
    RowPacker(const PixelFormat& format, int width)
        : format(format), width(width), indices(format.palette.empty() ? 0 : std::size_t(width) + 8, 0)
    {
    }

    void pack(const Colour32* pixels, unsigned char* to)
    {
        if (format.palette.empty()) {
            for (int x = 0; x < width; ++x, to += 3) {
                to[0] = static_cast<unsigned char>(pixels[x] >> 16);
                to[1] = static_cast<unsigned char>(pixels[x] >> 8);
                to[2] = static_cast<unsigned char>(pixels[x]);
            }
            return;
        }
        // The index of each pixel, looked up once per stretch of one colour, then packed.
        for (int x = 0; x < width;) {
            const Colour32 c = pixels[x];
            const auto index = static_cast<unsigned char>(
                std::lower_bound(format.palette.begin(), format.palette.end(), c) - format.palette.begin());
            const int start = x;
            x = stretchEnd(pixels, x, width, c);
            std::memset(indices.data() + start, index, std::size_t(x - start));
        }
        std::fill(indices.begin() + width, indices.end(), 0);
        const std::size_t n = format.rowBytes(width);
        const unsigned char* i = indices.data();
        switch (format.bitDepth) {
        case 1:
            for (std::size_t b = 0; b < n; ++b, i += 8)
                to[b] = static_cast<unsigned char>(i[0] << 7 | i[1] << 6 | i[2] << 5 | i[3] << 4 | i[4] << 3 |
                                                   i[5] << 2 | i[6] << 1 | i[7]);
            break;
        case 2:
            for (std::size_t b = 0; b < n; ++b, i += 4)
                to[b] = static_cast<unsigned char>(i[0] << 6 | i[1] << 4 | i[2] << 2 | i[3]);
            break;
        case 4:
            for (std::size_t b = 0; b < n; ++b, i += 2)
                to[b] = static_cast<unsigned char>(i[0] << 4 | i[1]);
            break;
        default:
            std::copy(i, i + n, to);
        }
    }

private:
    const PixelFormat& format;
    int width;
    std::vector<unsigned char> indices;  // one per pixel, with room for a last byte's padding
};

// The sum of the bytes read as signed numbers: the smaller, the better a filtered row
// tends to compress.
std::size_t roughCost(const unsigned char* bytes, std::size_t n)
{
    std::uint32_t sum = 0;  // at most 128 per byte: a row of 2^24 bytes would not overflow it
    for (std::size_t i = 0; i < n; ++i)
        sum += std::min<std::uint32_t>(bytes[i], 256u - bytes[i]);
    return sum;
}

// Each byte less the byte one pixel to its left (none for the first pixel).
void subFilter(const unsigned char* __restrict row, std::size_t n, std::size_t step, unsigned char* __restrict to)
{
    const std::size_t head = std::min(step, n);
    std::copy(row, row + head, to);
    for (std::size_t i = head; i < n; ++i)
        to[i] = static_cast<unsigned char>(row[i] - row[i - step]);
}

// Each byte less the byte above it.
void upFilter(const unsigned char* __restrict row, const unsigned char* __restrict above, std::size_t n,
              unsigned char* __restrict to)
{
    for (std::size_t i = 0; i < n; ++i)
        to[i] = static_cast<unsigned char>(row[i] - above[i]);
}

void put32(unsigned char* to, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        to[i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}

// The whole file through `out`: signature, header, palette, image data, end. An error
// message when something failed, else empty.
std::string encodePng(const PictureRows& rows, const PngByteSink& out)
{
    const int w = rows.width();
    const int h = rows.height();
    if (w <= 0 || h <= 0)
        return "an empty picture cannot be written as PNG";
    const PixelFormat format = formatOf(rows);
    const std::size_t rowBytes = format.rowBytes(w);
    PngImageData image(rowBytes, out);
    if (!image.good())
        return "cannot start the compressor";

    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[13] = {};
    put32(header, std::uint32_t(w));
    put32(header + 4, std::uint32_t(h));
    header[8] = static_cast<unsigned char>(format.bitDepth);
    header[9] = format.palette.empty() ? 2 : 3;  // truecolour or indexed; compression, filter, interlace 0
    if (!out(signature, 8) || !writePngChunk(out, "IHDR", header, sizeof header))
        return "write error";
    if (!format.palette.empty()) {
        Bytes plte;
        for (const Colour32 c : format.palette)
            plte.insert(plte.end(), {static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                                     static_cast<unsigned char>(c)});
        if (!writePngChunk(out, "PLTE", plte.data(), plte.size()))
            return "write error";
    }

    RowPacker packer(format, w);
    const std::size_t step = format.pixelBytes();
    Bytes previous(rowBytes), current(rowBytes);
    std::array<Bytes, 3> filtered;
    for (Bytes& f : filtered)
        f.resize(1 + rowBytes);
    bool first = true;
    const bool complete = rows.bands(RowOrder::TopDown, [&](std::span<const RowRun> runs) {
        for (const RowRun& run : runs) {
            packer.pack(run.pixels, current.data());
            // None, Sub and Up; the first row has nothing above it to go Up from.
            filtered[0][0] = PngFilterNone;
            std::copy(current.begin(), current.end(), filtered[0].begin() + 1);
            filtered[1][0] = PngFilterSub;
            subFilter(current.data(), rowBytes, step, filtered[1].data() + 1);
            std::size_t best = 0, bestCost = roughCost(filtered[0].data() + 1, rowBytes);
            const std::size_t subCost = roughCost(filtered[1].data() + 1, rowBytes);
            if (subCost < bestCost)
                best = 1, bestCost = subCost;
            if (!first) {
                filtered[2][0] = PngFilterUp;
                upFilter(current.data(), previous.data(), rowBytes, filtered[2].data() + 1);
                if (roughCost(filtered[2].data() + 1, rowBytes) < bestCost)
                    best = 2;
            }
            image.row(filtered[best].data(), 1 + rowBytes);
            if (run.count > 1)
                image.repeats(run.count - 1);
            std::swap(previous, current);
            first = false;
            if (!image.good())
                return false;
        }
        return true;
    });
    if (!complete || !image.finish())
        return "the compressor failed or the file could not be written";
    if (!writePngChunk(out, "IEND", nullptr, 0))
        return "write error";
    return {};
}

} // namespace

FileResult writePng(const PictureRows& rows, const std::filesystem::path& path)
{
    AtomicFile out(path, AtomicFile::Durability::Unsynced);
    if (rows.width() <= 0 || rows.height() <= 0) {
        out.fail("an empty picture cannot be written as PNG");
        return out.commit();
    }
    if (out.open()) {
        const PngByteSink sink = [&out](const unsigned char* b, std::size_t n) { return out.write(b, n); };
        if (const std::string error = encodePng(rows, sink); !error.empty())
            out.fail(error);
    }
    return out.commit();
}

FileResult writePng(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    return writePng(BitmapRows(bitmap), path);
}

std::string pngBytes(const PictureRows& rows)
{
    std::string bytes;
    const PngByteSink sink = [&bytes](const unsigned char* b, std::size_t n) {
        bytes.append(reinterpret_cast<const char*>(b), n);
        return true;
    };
    if (!encodePng(rows, sink).empty())
        return {};
    return bytes;
}

std::string pngBytes(const Bitmap32& bitmap)
{
    return pngBytes(BitmapRows(bitmap));
}

} // namespace gridora
