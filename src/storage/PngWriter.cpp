#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <thread>
#include <vector>

namespace gridora {

namespace {

// The image data of a PNG is one zlib stream. It is made here in two halves, side by
// side: each half is raw deflate data that does not look back into the other, the first
// ended by a sync flush so the second can follow it, and the two checksums are joined.
// Unfiltered rows suit flat colour: a row like the one above it becomes a few long
// matches, which the fastest level finds quickly.
constexpr int CompressionLevel = 1;
constexpr std::size_t IdatChunkBytes = std::size_t(1) << 18;
// Below this many rows one half is not worth a thread.
constexpr int RowsPerThreadMinimum = 256;

struct DeflatedPart
{
    std::vector<png_byte> bytes;
    uLong adler = 1;  // of the uncompressed rows
    std::string error;
};

// One 0xAARRGGBB row as the filter byte 0 and R, G, B bytes.
void packRow(const Colour32* from, int count, png_byte* to)
{
    *to++ = 0;
    for (int x = 0; x < count; ++x, to += 3) {
        const Colour32 pixel = from[x];
        to[0] = png_byte(pixel >> 16);
        to[1] = png_byte(pixel >> 8);
        to[2] = png_byte(pixel);
    }
}

// Deflates rows [top, bottom) into part.bytes after its first `prefix` bytes; `last`
// ends the stream, otherwise it ends on a byte boundary with more to follow.
void deflateRows(const Bitmap32& bitmap, int top, int bottom, bool last, std::size_t prefix, DeflatedPart& part)
{
    z_stream zs{};
    if (deflateInit2(&zs, CompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        part.error = "cannot start the compressor";
        return;
    }
    const std::size_t rowBytes = 1 + std::size_t(bitmap.width()) * 3;
    std::vector<png_byte> row(rowBytes);
    part.bytes.resize(prefix + std::max<std::size_t>(deflateBound(&zs, uLong(rowBytes)) * 4, std::size_t(1) << 16));
    std::size_t used = prefix;
    const auto run = [&](int flush) {
        do {
            if (part.bytes.size() - used < 1024)
                part.bytes.resize(part.bytes.size() * 2);
            zs.next_out = part.bytes.data() + used;
            zs.avail_out = uInt(part.bytes.size() - used);
            const int status = deflate(&zs, flush);
            used = part.bytes.size() - zs.avail_out;
            if (status == Z_STREAM_ERROR)
                return false;
        } while (zs.avail_out == 0 || (zs.avail_in > 0));
        return true;
    };
    bool ok = true;
    for (int y = top; y < bottom && ok; ++y) {
        packRow(bitmap.row(y), bitmap.width(), row.data());
        part.adler = adler32(part.adler, row.data(), uInt(rowBytes));
        zs.next_in = row.data();
        zs.avail_in = uInt(rowBytes);
        ok = run(Z_NO_FLUSH);
    }
    if (ok && last) {
        int status = Z_OK;
        while (ok && status != Z_STREAM_END) {
            if (part.bytes.size() - used < 1024)
                part.bytes.resize(part.bytes.size() * 2);
            zs.next_out = part.bytes.data() + used;
            zs.avail_out = uInt(part.bytes.size() - used);
            status = deflate(&zs, Z_FINISH);
            used = part.bytes.size() - zs.avail_out;
            ok = status == Z_OK || status == Z_STREAM_END || status == Z_BUF_ERROR;
        }
    } else if (ok) {
        ok = run(Z_SYNC_FLUSH);
    }
    deflateEnd(&zs);
    part.bytes.resize(used);
    if (!ok)
        part.error = "the compressor failed";
}

struct PngFailure
{
    std::string message;
};

void onPngError(png_structp png, png_const_charp message)
{
    static_cast<PngFailure*>(png_get_error_ptr(png))->message = message ? message : "PNG encoder error";
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// Where the chunks go: an open file, or else the end of `bytes`.
struct PngSink
{
    std::FILE* file = nullptr;
    std::string* bytes = nullptr;
};

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

// libpng writes the signature, the header, the image data chunks and the end, each with
// its checksum; the image data comes ready compressed. Everything that must survive a
// longjmp lives outside this function's frame.
bool writeChunks(const PngSink& sink, const Bitmap32& bitmap, const std::vector<std::vector<png_byte>>& parts,
                 PngFailure& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onPngError, onPngWarning);
    if (!png) {
        failure.message = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        if (failure.message.empty())
            failure.message = "cannot start the PNG encoder";
        return false;
    }
    if (sink.file)
        png_init_io(png, sink.file);
    else
        png_set_write_fn(png, sink.bytes, appendToBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    static const png_byte idat[5] = "IDAT";
    static const png_byte iend[5] = "IEND";
    for (const std::vector<png_byte>& data : parts)
        for (std::size_t at = 0; at < data.size(); at += IdatChunkBytes)
            png_write_chunk(png, idat, data.data() + at, std::min(IdatChunkBytes, data.size() - at));
    png_write_chunk(png, iend, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The zlib stream of the whole image in one or two parts: the header, the deflated
// halves, the checksum.
std::string compressImage(const Bitmap32& bitmap, std::vector<std::vector<png_byte>>& parts)
{
    const int split = bitmap.height() >= 2 * RowsPerThreadMinimum ? bitmap.height() / 2 : bitmap.height();
    DeflatedPart first;
    DeflatedPart second;
    {
#if GRIDORA_NO_THREADS
        // Without threads the second half is deflated first: the same bytes.
        if (split < bitmap.height())
            deflateRows(bitmap, split, bitmap.height(), true, 0, second);
#else
        std::jthread helper;
        if (split < bitmap.height())
            helper = std::jthread([&] { deflateRows(bitmap, split, bitmap.height(), true, 0, second); });
#endif
        deflateRows(bitmap, 0, split, split == bitmap.height(), 2, first);
    }
    if (!first.error.empty())
        return first.error;
    if (!second.error.empty())
        return second.error;
    // Deflate with a 32 KB window at the fastest level; the header's check bits make it
    // a multiple of 31.
    first.bytes[0] = 0x78;
    first.bytes[1] = 0x01;
    uLong adler = first.adler;
    std::vector<png_byte>* tail = &first.bytes;
    if (split < bitmap.height()) {
        const auto secondLength = z_off_t(std::size_t(bitmap.height() - split) * (1 + std::size_t(bitmap.width()) * 3));
        adler = adler32_combine(first.adler, second.adler, secondLength);
        tail = &second.bytes;
    }
    for (int shift = 24; shift >= 0; shift -= 8)
        tail->push_back(png_byte(adler >> shift));
    parts.clear();
    parts.push_back(std::move(first.bytes));
    if (!second.bytes.empty())
        parts.push_back(std::move(second.bytes));
    return {};
}

} // namespace

FileResult writePng(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    AtomicFile out(path, AtomicFile::Durability::Unsynced);
    if (bitmap.empty()) {
        out.fail("an empty picture cannot be written as PNG");
        return out.commit();
    }
    std::vector<std::vector<png_byte>> stream;
    if (const std::string error = compressImage(bitmap, stream); !error.empty()) {
        out.fail(error);
        return out.commit();
    }
    if (out.open()) {
        PngFailure failure;
        if (!writeChunks({out.stream(), nullptr}, bitmap, stream, failure))
            out.fail(failure.message);
        else if (std::ferror(out.stream()))
            out.fail("write error");
    }
    return out.commit();
}

std::string pngBytes(const Bitmap32& bitmap)
{
    std::vector<std::vector<png_byte>> stream;
    if (bitmap.empty() || !compressImage(bitmap, stream).empty())
        return {};
    std::string bytes;
    PngFailure failure;
    if (!writeChunks({nullptr, &bytes}, bitmap, stream, failure))
        return {};
    return bytes;
}

} // namespace gridora
