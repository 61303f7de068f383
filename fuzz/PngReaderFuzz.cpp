// Feeds arbitrary bytes to the PNG reader within the bounds of a thumbnail and of a
// small painting: a picture that is read is within its bounds, opaque, and the header
// check agrees with the full read about its size.
#include "FuzzCheck.h"

#include "session/Thumbnail.h"
#include "storage/PictureWriters.h"
#include "storage/PngReader.h"

#include <cstdint>
#include <string>
#include <string_view>

using namespace gridora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const int bound : {ThumbnailSide, 512}) {
        const Bitmap32 untouched(1, 1, opaque(0x123456));
        Bitmap32 picture = untouched;
        const FileResult header = checkPngHeader(bytes, "fuzz.png", bound, bound);
        const FileResult decoded = bound == ThumbnailSide ? decodeThumbnail(bytes, "fuzz.png", picture)
                                                          : decodePng(bytes, "fuzz.png", picture, bound, bound);
        if (!decoded) {
            FUZZ_CHECK(decoded.message.starts_with("fuzz.png: "));
            FUZZ_CHECK(picture == untouched);
            continue;
        }
        FUZZ_CHECK(header.ok);
        FUZZ_CHECK(picture.width() >= 1 && picture.width() <= bound);
        FUZZ_CHECK(picture.height() >= 1 && picture.height() <= bound);
        for (const Colour32 pixel : picture.pixels())
            FUZZ_CHECK((pixel & OpaqueAlpha) == OpaqueAlpha);
        // Written again, the picture reads the same.
        Bitmap32 again;
        FUZZ_CHECK(decodePng(pngBytes(picture), "again.png", again, bound, bound).ok);
        FUZZ_CHECK(again == picture);
    }
    return 0;
}
