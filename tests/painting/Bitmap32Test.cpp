#include "painting/Bitmap32.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gridora {
namespace {

// A copy shares the pixels until one side writes; whatever writes, the other side and
// any reader holding the pixels keep what they had.
TEST(Bitmap32, CopiesAndHeldPixelsKeepTheirPictureWhateverIsDrawnNext)
{
    struct Case
    {
        std::string what;
        std::function<void(Bitmap32&)> draw;
    };
    const std::vector<Case> cases{
        {"setPixel", [](Bitmap32& b) { b.setPixel(3, 2, opaque(0xFF0000)); }},
        {"fillRect", [](Bitmap32& b) { b.fillRect(1, 1, 5, 3, opaque(0x00FF00)); }},
        {"clear", [](Bitmap32& b) { b.clear(opaque(0x0000FF)); }},
        {"row", [](Bitmap32& b) { b.row(1)[4] = opaque(0x123456); }},
        {"resize to the same size", [](Bitmap32& b) { b.resize(6, 4); b.clear(opaque(0x111111)); }},
        {"resize to another size", [](Bitmap32& b) { b.resize(9, 9); b.clear(opaque(0x222222)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bitmap32 original(6, 4, opaque(0xFFFFFF));
        original.setPixel(0, 0, opaque(0x000000));
        const Bitmap32 untouched = original;
        const std::vector<Colour32> before = original.pixels();

        Bitmap32 copy = original;
        const auto held = original.share();
        c.draw(original);
        EXPECT_EQ(copy.pixels(), before);
        EXPECT_EQ(*held, before);

        Bitmap32 other = copy;
        c.draw(other);
        EXPECT_EQ(copy.pixels(), before);
        EXPECT_EQ(copy, untouched);
        EXPECT_EQ(other, original);
    }
}

// Large bitmaps take the pixels of one released earlier: what they show is still only
// what is drawn into them, and a reader's pixels never change under it.
TEST(Bitmap32, ReusedPixelsOfLargeBitmapsNeverShowUnderAReader)
{
    Bitmap32 painting(1600, 1200, opaque(0x0000FF));
    std::vector<std::shared_ptr<const std::vector<Colour32>>> shown;
    for (const Colour32 colour : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFF00u}) {
        painting.resize(1600, 1200);
        painting.clear(opaque(colour));
        shown.push_back(painting.share());
        if (shown.size() > 2)
            shown.erase(shown.begin());  // a view lets go of an older painting
        EXPECT_EQ(painting.pixel(800, 600), opaque(colour));
        EXPECT_EQ((*shown.back())[0], opaque(colour));
    }
    EXPECT_EQ((*shown.front())[1600 * 1200 - 1], opaque(0x0000FF));
}

} // namespace
} // namespace gridora
