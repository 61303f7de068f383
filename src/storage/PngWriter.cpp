#include "storage/AtomicFile.h"
#include "storage/PictureWriters.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <vector>

namespace gridora {

namespace {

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

// Everything that must survive a longjmp lives outside this function's frame.
bool encode(std::FILE* file, const Bitmap32& bitmap, std::vector<png_byte>& row, PngFailure& failure)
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
    png_init_io(png, file);
    // Flat colour compresses best and fastest as runs of equal bytes without filtering.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < bitmap.height(); ++y) {
        const Colour32* src = bitmap.row(y);
        png_byte* dst = row.data();
        for (int x = 0; x < bitmap.width(); ++x, dst += 3) {
            dst[0] = png_byte(src[x] >> 16);
            dst[1] = png_byte(src[x] >> 8);
            dst[2] = png_byte(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

FileResult writePng(const Bitmap32& bitmap, const std::filesystem::path& path)
{
    AtomicFile out(path, AtomicFile::Durability::Unsynced);
    if (bitmap.empty()) {
        out.fail("an empty picture cannot be written as PNG");
        return out.commit();
    }
    if (out.open()) {
        std::vector<png_byte> row(std::size_t(bitmap.width()) * 3);
        PngFailure failure;
        if (!encode(out.stream(), bitmap, row, failure))
            out.fail(failure.message);
        else if (std::ferror(out.stream()))
            out.fail("write error");
    }
    return out.commit();
}

} // namespace gridora
