#include "painting/AreaAverage.h"
#include "painting/RowsAverage.h"
#include "painting/PictureRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using namespace gridora;

// The fit of a picture read as rows gives the pixels of the fit of the whole bitmap, at
// reductions by whole and by fractional factors.
TEST(RowsAverage, AgreesWithTheWholeBitmapsFit)
{
    Bitmap32 picture(301, 203, 0xFFFFFFFFu);
    std::uint32_t state = 7;
    for (int k = 0; k < 40; ++k) {
        state = state * 1664525u + 1013904223u;
        const int left = int(state % 290), top = int((state >> 9) % 190);
        picture.fillRect(left, top, left + 1 + int((state >> 17) % 60), top + 1 + int((state >> 23) % 40),
                         OpaqueAlpha | (state & 0xFFFFFFu));
        picture.fillRect(0, top, 301, top + 1, OpaqueAlpha);  // one-pixel lines across
    }
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{301, 203}, {150, 101}, {64, 43}, {7, 5}, {1, 1}}) {
        const Bitmap32 rows = averagedRows(BitmapRows(picture), w, h);
        std::vector<std::uint8_t> canvas;
        averagedCanvasBytes(picture, w, h, canvas);
        ASSERT_EQ(canvas.size(), std::size_t(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::uint8_t* at = &canvas[(std::size_t(y) * w + x) * 4];
                EXPECT_EQ(rows.pixel(x, y), OpaqueAlpha | Colour32(at[0]) << 16 | Colour32(at[1]) << 8 | at[2])
                    << w << "x" << h << " at " << x << "," << y;
            }
    }
}

// Each pixel is the exact mean of what it covers: a one-pixel black line on white
// stays as a grey line, weighted by the part of each pixel inside the target square.
TEST(RowsAverage, ThinLinesStayAsShades)
{
    Bitmap32 picture(8, 4, 0xFFFFFFFFu);
    picture.fillRect(3, 0, 4, 4, OpaqueAlpha);  // column 3 black
    const Bitmap32 half = averagedRows(BitmapRows(picture), 4, 2);
    // Target column 1 covers source columns 2 and 3: half black.
    EXPECT_EQ(half.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(half.pixel(1, 0), 0xFF808080u);  // (255 + 0) / 2 rounded
    EXPECT_EQ(half.pixel(1, 1), 0xFF808080u);
    EXPECT_EQ(half.pixel(2, 1), 0xFFFFFFFFu);

    // 8 columns into 3: target 1 covers source 2.67..5.33, of which 1 of 2.67 is black.
    const Bitmap32 thirds = averagedRows(BitmapRows(picture), 3, 1);
    EXPECT_EQ(thirds.pixel(1, 0) & 0xFF, Colour32((255 * 5 + 4) / 8));  // 255 x 5/3 / (8/3)
    EXPECT_EQ(thirds.pixel(0, 0), 0xFFFFFFFFu);

    // Colours average channel by channel; the same size copies the picture.
    Bitmap32 two(2, 1);
    two.setPixel(0, 0, 0xFFFF0000u);
    two.setPixel(1, 0, 0xFF0000FFu);
    EXPECT_EQ(averagedRows(BitmapRows(two), 1, 1).pixel(0, 0), 0xFF800080u);
    EXPECT_EQ(averagedRows(BitmapRows(picture), 8, 4), picture);
    EXPECT_TRUE(averagedRows(BitmapRows(picture), 0, 4).empty());
}
