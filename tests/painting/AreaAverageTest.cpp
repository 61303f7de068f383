#include "painting/AreaAverage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gridora {
namespace {

std::vector<std::uint8_t> averaged(const Bitmap32& picture, int width, int height)
{
    std::vector<std::uint8_t> out;
    averagedCanvasBytes(picture, width, height, out);
    return out;
}

TEST(AreaAverage, FittedSizeKeepsTheProportionsAndNeverEnlarges)
{
    struct Case
    {
        int w, h, boxW, boxH, fitW, fitH;
    };
    for (const Case& c : std::vector<Case>{{4800, 4800, 800, 600, 600, 600},
                                           {1600, 900, 800, 800, 800, 450},
                                           {300, 200, 1200, 900, 300, 200},
                                           {4800, 48, 100, 100, 100, 1},
                                           {10, 10, 0, 0, 1, 1}}) {
        const FittedSize fit = fittedSize(c.w, c.h, c.boxW, c.boxH);
        EXPECT_EQ(fit.width, c.fitW) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
        EXPECT_EQ(fit.height, c.fitH) << c.w << "x" << c.h << " in " << c.boxW << "x" << c.boxH;
    }
}

// The same size is the picture's pixels as canvas bytes R, G, B, A.
TEST(AreaAverage, SameSizeIsThePictureInCanvasByteOrder)
{
    Bitmap32 picture(3, 2, opaque(0xFFFFFF));
    picture.setPixel(0, 0, opaque(0x102030));
    picture.setPixel(2, 1, opaque(0xC00000));
    const std::vector<std::uint8_t> out = averaged(picture, 3, 2);
    const std::vector<std::uint8_t> want{0x10, 0x20, 0x30, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255,  255,  255,  255, 255, 255, 255, 255, 0xC0, 0, 0, 255};
    EXPECT_EQ(out, want);
}

// A one-pixel black line on white, reduced by a factor that does not divide the side,
// darkens every output row or column it falls in; areas of one colour keep their colour
// and the mean brightness is kept.
TEST(AreaAverage, ThinLinesStayVisibleAndTheMeanIsKept)
{
    const int side = 997, view = 100;
    for (const bool horizontal : {true, false}) {
        Bitmap32 picture(side, side, opaque(0xFFFFFF));
        picture.fillRect(0, 0, side / 3, side / 3, opaque(0x0000FF));  // a blue area at the top left
        for (int at = 400; at < side; at += 97) {
            if (horizontal)
                picture.fillRect(0, at, side, at + 1, opaque(0));
            else
                picture.fillRect(at, 0, at + 1, side, opaque(0));
        }
        const std::vector<std::uint8_t> out = averaged(picture, view, view);
        ASSERT_EQ(out.size(), std::size_t(view * view * 4));
        for (int at = 400; at < side; at += 97) {
            const int d = at * view / side;
            const std::size_t i = horizontal ? std::size_t((d * view + view - 1) * 4) : std::size_t(((view - 1) * view + d) * 4);
            EXPECT_LT(out[i], 250) << "line at " << at << " hidden";
        }
        EXPECT_EQ(out[0], 0);       // inside the blue area
        EXPECT_EQ(out[2], 255);
        double pictureSum = 0, viewSum = 0;
        for (const Colour32 c : picture.pixels())
            pictureSum += double(c & 0xFF);
        for (std::size_t i = 2; i < out.size(); i += 4)
            viewSum += out[i];
        EXPECT_NEAR(pictureSum / (side * side), viewSum / (view * view), 0.5);
    }
}

} // namespace
} // namespace gridora
