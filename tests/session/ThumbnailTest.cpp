#include "session/Thumbnail.h"

#include <gtest/gtest.h>

#include <vector>

namespace gridora {
namespace {

TEST(Thumbnail, LongerSideBecomesTheLimitAndTheShorterFollows)
{
    struct Case
    {
        int width, height, maxSide, expectedWidth, expectedHeight;
    };
    const std::vector<Case> cases{
        {1200, 800, 160, 160, 107},  // 106.67 rounds up
        {800, 1200, 160, 107, 160},
        {2400, 2400, 160, 160, 160},
        {13333, 48, 160, 160, 1},    // 0.58 rounds to 1
        {13333, 16, 160, 160, 1},    // never 0
        {100, 50, 160, 100, 50},     // small pictures keep their size
        {300, 200, 60, 60, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bitmap32 thumbnail = makeThumbnail(Bitmap32(c.width, c.height, opaque(0x2040A0)), c.maxSide);
        EXPECT_EQ(thumbnail.width(), c.expectedWidth);
        EXPECT_EQ(thumbnail.height(), c.expectedHeight);
        // Flat colour stays exactly that colour.
        EXPECT_EQ(thumbnail, Bitmap32(c.expectedWidth, c.expectedHeight, opaque(0x2040A0)));
    }
    EXPECT_TRUE(makeThumbnail(Bitmap32()).empty());
}

TEST(Thumbnail, FullChannelsSummedOverEveryBlockStayExact)
{
    // 64 samples of 255 in every channel, in the neighbouring channels at once or alone:
    // a sum that spilled from one channel into the next would show.
    for (const Colour32 colour : {0xFFFFFFu, 0xFF00FFu, 0x00FF00u, 0x0000FFu, 0xFF0000u}) {
        SCOPED_TRACE(colour);
        const Bitmap32 thumbnail = makeThumbnail(Bitmap32(4800, 3200, opaque(colour)), 150);
        EXPECT_EQ(thumbnail, Bitmap32(150, 100, opaque(colour)));
    }
}

TEST(Thumbnail, ThinLinesShowAsShadesAndAreasKeepTheirColour)
{
    // 1600 x 800 scaled by ten: a 4-pixel black line inside one 10-pixel block, a red
    // half on the right.
    Bitmap32 picture(1600, 800, opaque(0xFFFFFF));
    picture.fillRect(803, 0, 807, 800, opaque(0x000000));
    picture.fillRect(1000, 0, 1600, 800, opaque(0xFF0000));
    const Bitmap32 thumbnail = makeThumbnail(picture, 160);
    ASSERT_EQ(thumbnail.width(), 160);
    ASSERT_EQ(thumbnail.height(), 80);
    for (int y : {0, 40, 79}) {
        EXPECT_EQ(thumbnail.pixel(79, y), opaque(0xFFFFFF));
        EXPECT_EQ(thumbnail.pixel(81, y), opaque(0xFFFFFF));
        EXPECT_EQ(thumbnail.pixel(100, y), opaque(0xFF0000));
        EXPECT_EQ(thumbnail.pixel(159, y), opaque(0xFF0000));
        // The eight sample columns of the block 800..810 are 800, 801, 803, 804, 805,
        // 806, 808 and 809: half of them lie on the line.
        EXPECT_EQ(thumbnail.pixel(80, y), opaque(0x808080));
    }
}

} // namespace
} // namespace gridora
