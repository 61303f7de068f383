/*
 * Turns PNG bytes into a Bitmap32 through libpng's simplified memory interface. beginRead reads
 * and checks the header for both entry points. checkPngHeader then frees that state. decodePng
 * decodes into a fresh bitmap, which replaces the caller's picture only after every step has
 * succeeded.
 */
#include "storage/PngReader.h"

#include <png.h>

#include <algorithm>
#include <bit>

namespace gridora {

namespace {

// Reads the header into `image`; on failure frees it and gives the reason.
FileResult beginRead(png_image& image, std::string_view bytes, const std::string& label, int maxWidth, int maxHeight)
{
    // A zeroed struct with its version set is what png_image_begin_read_from_memory starts from.
    image = png_image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return FileResult::failure(label + ": the picture is no readable PNG (" + image.message + ")");
    // A width or height of zero is refused, and so is every picture when a limit is zero or below.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(std::max(maxWidth, 0)) ||
        image.height > png_uint_32(std::max(maxHeight, 0))) {
        png_image_free(&image);
        return FileResult::failure(label + ": the picture is " + std::to_string(image.width) + " x " +
                                   std::to_string(image.height) + " pixels, expected at most " +
                                   std::to_string(maxWidth) + " x " + std::to_string(maxHeight));
    }
    return FileResult::success();
}

} // namespace

FileResult checkPngHeader(std::string_view bytes, const std::string& label, int maxWidth, int maxHeight)
{
    png_image image;
    FileResult result = beginRead(image, bytes, label, maxWidth, maxHeight);
    // Only a header that passed still holds libpng state; beginRead has already freed a failed
    // one.
    if (result)
        png_image_free(&image);
    return result;
}

FileResult decodePng(std::string_view bytes, const std::string& label, Bitmap32& picture, int maxWidth,
                     int maxHeight)
{
    png_image image;
    if (FileResult header = beginRead(image, bytes, label, maxWidth, maxHeight); !header)
        return header;
    // Four bytes per pixel in the order that makes each one a 0xAARRGGBB word in memory.
    image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    Bitmap32 decoded(int(image.width), int(image.height));
    // A row stride of 0 lets libpng derive it from the width and format, filling rows one after
    // another from row 0.
    if (!png_image_finish_read(&image, nullptr, decoded.row(0), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        return FileResult::failure(label + ": the picture is damaged (" + reason + ")");
    }
    // Alpha is forced to opaque, whatever the PNG held.
    for (int y = 0; y < decoded.height(); ++y) {
        Colour32* row = decoded.row(y);
        for (int x = 0; x < decoded.width(); ++x)
            row[x] |= OpaqueAlpha;
    }
    picture = std::move(decoded);
    return FileResult::success();
}

} // namespace gridora
