#include "painting/ColourCascade.h"
#include "painting/Finishing.h"
#include "painting/TypeTwo.h"
#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace gridora;

namespace {

std::vector<std::int32_t> cascade(std::vector<std::int32_t> sizes, const ShareTargets& targets)
{
    sizes.insert(sizes.begin(), -1);  // slot 0 is unused
    std::vector<std::int32_t> colours(sizes.size(), -7);
    ColourCascade(sizes.data(), int(sizes.size()) - 1, targets, colours.data());
    EXPECT_EQ(colours[0], -7);
    return {colours.begin() + 1, colours.end()};
}

} // namespace

TEST(ColourCascade, EachColourRunsUntilItsTargetIsReached)
{
    constexpr int R = Red, B = Blue, Y = Yellow, W = White, K = Black;
    struct Case
    {
        const char* what;
        std::vector<std::int32_t> sizes;
        ShareTargets targets;  // red, blue, yellow, white in entries 1..4
        std::vector<std::int32_t> colours;
    };
    const Case cases[] = {
        // 50 + 30 meets the red target exactly: the area that meets it is still red, the
        // next one starts blue; likewise 20 for blue, 10 for yellow and 5 for white.
        {"targets met exactly", {50, 30, 20, 10, 5, 5}, {0, 80, 20, 10, 5}, {R, R, B, Y, W, K}},
        {"the last area of a colour may pass its target", {50, 40, 10}, {0, 60, 10, 0, 0}, {R, R, B}},
        {"one pixel short keeps the colour", {50, 29, 20}, {0, 80, 0, 0, 100}, {R, R, R}},
        {"a share of 0 takes no area", {10, 10, 10, 10}, {0, 10, 0, 10, 0}, {R, Y, K, K}},
        {"all shares 0: all black", {9, 5, 1}, {0, 0, 0, 0, 0}, {K, K, K}},
        {"a target beyond the total: all red", {9, 5, 1}, {0, 15, 0, 0, 0}, {R, R, R}},
        // A total of 4e9 pixels does not fit 32 bits; wrapped, it would keep the third area red.
        {"totals beyond 32 bits", {2'000'000'000, 2'000'000'000, 1}, {0, 3e9, 1, 0, 0}, {R, R, B}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cascade(c.sizes, c.targets), c.colours) << c.what;
}

// On a 6 x 5 canvas 40 per cent is 12 pixels, but 0.4 x 6 x 5 comes out a little above 12
// while 0.4 x 30 is 12 exactly. Type 1 multiplies its target out side by side and so keeps
// red for the area after the one that met the share; Type 2 takes the canvas area and
// moves on. Each type keeps the decision it has always made.
TEST(ColourCascade, AnAreaAfterAShareMetExactlyFollowsEachTypesProduct)
{
    ControlValues v = test::designValues();
    v.redShare = 40;
    v.blueShare = 0;
    v.yellowShare = 0;
    v.whiteShare = 60;
    EXPECT_GT(shareTargets(v, 6, 5, TargetProduct::WidthThenHeight)[Red], 12.0);
    EXPECT_EQ(shareTargets(v, 6, 5, TargetProduct::CanvasArea)[Red], 12.0);

    // 12 pixels above two of 9.
    auto typeOne = test::handMadePainting(6, 5, {{0, 0, 6, 2}, {0, 2, 3, 5}, {3, 2, 6, 5}});
    PostProcess(*typeOne, v);
    ASSERT_EQ(typeOne->AreaCount, 3);
    EXPECT_EQ(typeOne->AreaSize[1], 12);
    EXPECT_EQ(std::vector<int>(typeOne->AreaColour.begin() + 1, typeOne->AreaColour.begin() + 4),
              (std::vector<int>{Red, Red, White}));

    auto typeTwo = std::make_unique<Painting>();
    typeTwo->width = 6;
    typeTwo->height = 5;
    typeTwo->AreaCount = 3;
    typeTwo->AreaSize[1] = 12;
    typeTwo->AreaSize[2] = 9;
    typeTwo->AreaSize[3] = 9;
    std::vector<std::int32_t> tentative(4, 0);
    AltTentativeColours(*typeTwo, v, tentative.data());
    EXPECT_EQ(std::vector<int>(tentative.begin() + 1, tentative.end()), (std::vector<int>{Red, White, White}));
}
