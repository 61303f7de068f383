/*
 * Checks decodePng against bytes made by pngBytes. A three-band picture must come back pixel for
 * pixel and opaque. Empty, foreign, truncated, corrupted or oversized input must fail with a
 * message that starts with the caller's label and names the cause, and it must leave the target
 * bitmap untouched.
 */
#include "storage/PngReader.h"

#include "storage/PictureWriters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridora {
namespace {

// Blue on the left, red on the right, white between, so a swapped channel or a mirrored row shows
// up in the corner checks below.
Bitmap32 flag()
{
    Bitmap32 picture(40, 30, opaque(0xFFFFFF));
    picture.fillRect(0, 0, 13, 30, opaque(0x0000FF));
    picture.fillRect(27, 0, 40, 30, opaque(0xFF0000));
    return picture;
}

TEST(PngReader, DamagedOrOversizedBytesNameTheLabelAndChangeNothing)
{
    const std::string good = pngBytes(flag());
    ASSERT_GT(good.size(), 60u);
    std::string flipped = good;
    // The middle byte of this file lies inside the image data, so XOR with 0x5A corrupts pixels
    // rather than the header; the reader must report "damaged" instead of decoding garbage.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x5A);  // inside the image data
    struct Case
    {
        const char* what;
        std::string bytes;
        int maxWidth, maxHeight;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"empty", "", 40, 30, "no readable PNG"},
        {"not a PNG", "GIF89a and more text than a header", 40, 30, "no readable PNG"},
        {"header only", good.substr(0, 33), 40, 30, "no readable PNG"},
        {"cut short", good.substr(0, good.size() - 20), 40, 30, "damaged"},
        {"flipped byte", flipped, 40, 30, "damaged"},
        {"too wide", good, 39, 30, "40 x 30 pixels, expected at most 39 x 30"},
        {"too high", good, 40, 29, "expected at most 40 x 29"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The target starts as a known 2 x 2 picture so that any partial write before the failure
        // shows up in the final comparison.
        Bitmap32 picture(2, 2, opaque(0x123456));
        const FileResult result = decodePng(c.bytes, "entry 7", picture, c.maxWidth, c.maxHeight);
        EXPECT_FALSE(result.ok);
        // rfind with position 0 only matches at the start, so this checks that the message begins
        // with the label.
        EXPECT_EQ(result.message.rfind("entry 7: ", 0), 0u) << result.message;
        EXPECT_NE(result.message.find(c.reason), std::string::npos) << result.message;
        EXPECT_EQ(picture, Bitmap32(2, 2, opaque(0x123456)));
    }
}

TEST(PngReader, ReadsThePixelsBackOpaque)
{
    Bitmap32 picture;
    ASSERT_TRUE(decodePng(pngBytes(flag()), "flag", picture, 40, 30).ok);
    EXPECT_EQ(picture.pixels(), flag().pixels());
    EXPECT_EQ(picture.pixel(0, 0), opaque(0x0000FF));
    EXPECT_EQ(picture.pixel(39, 29), opaque(0xFF0000));
}

} // namespace
} // namespace gridora
