#include "painting/AreaAverage.h"
#include "painting/PictureRows.h"

#include <gtest/gtest.h>

using namespace gridora;

TEST(AreaAverage, FittedSizeKeepsTheShapeAndNeverEnlarges)
{
    struct Case { int w, h, side, fw, fh; };
    const Case cases[] = {
        {4800, 4800, 256, 256, 256}, {1600, 900, 128, 128, 72}, {300, 1200, 512, 128, 512},
        {200, 100, 256, 200, 100},   {13333, 1, 256, 256, 1},    {3, 5000, 64, 1, 64},
        {0, 10, 256, 0, 0},
    };
    for (const Case& c : cases) {
        const FittedSize f = fittedSize(c.w, c.h, c.side);
        EXPECT_EQ(f.width, c.fw) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.fh) << c.w << "x" << c.h;
    }
}

// Each pixel is the exact mean of what it covers: a one-pixel black line on white
// stays as a grey line, weighted by the part of each pixel inside the target square.
TEST(AreaAverage, ThinLinesStayAsShades)
{
    Bitmap32 picture(8, 4, 0xFFFFFFFFu);
    picture.fillRect(3, 0, 4, 4, OpaqueAlpha);  // column 3 black
    const Bitmap32 half = areaAveraged(BitmapRows(picture), 4, 2);
    // Target column 1 covers source columns 2 and 3: half black.
    EXPECT_EQ(half.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(half.pixel(1, 0), 0xFF808080u);  // (255 + 0) / 2 rounded
    EXPECT_EQ(half.pixel(1, 1), 0xFF808080u);
    EXPECT_EQ(half.pixel(2, 1), 0xFFFFFFFFu);

    // 8 columns into 3: target 1 covers source 2.67..5.33, of which 1 of 2.67 is black.
    const Bitmap32 thirds = areaAveraged(BitmapRows(picture), 3, 1);
    EXPECT_EQ(thirds.pixel(1, 0) & 0xFF, Colour32((255 * 5 + 4) / 8));  // 255 x 5/3 / (8/3)
    EXPECT_EQ(thirds.pixel(0, 0), 0xFFFFFFFFu);

    // Colours average channel by channel; the same size copies the picture.
    Bitmap32 two(2, 1);
    two.setPixel(0, 0, 0xFFFF0000u);
    two.setPixel(1, 0, 0xFF0000FFu);
    EXPECT_EQ(areaAveraged(BitmapRows(two), 1, 1).pixel(0, 0), 0xFF800080u);
    EXPECT_EQ(areaAveraged(BitmapRows(picture), 8, 4), picture);
    EXPECT_TRUE(areaAveraged(BitmapRows(picture), 0, 4).empty());
}
