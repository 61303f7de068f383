#include "plates/ColourDifference.h"
#include "plates/ColourMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace gridora;

namespace {

struct Pair
{
    LabColour first, second;
    double difference;  // as published, to 4 decimals
};

// The test pairs of Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations" (Color
// Research and Application 30(1), 2005), table 1. They exercise the hue wrap at 0/360
// degrees, neutral colours, the blue rotation and the a* rescaling near neutral.
constexpr std::array<Pair, 34> SharmaPairs{{
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
}};

} // namespace

TEST(ColourDifference, PublishedCiede2000PairsToFourDecimals)
{
    for (std::size_t i = 0; i < SharmaPairs.size(); ++i) {
        const Pair& p = SharmaPairs[i];
        const double forward = ciede2000(p.first, p.second);
        EXPECT_NEAR(forward, p.difference, 0.00005) << "pair " << i + 1;
        EXPECT_DOUBLE_EQ(ciede2000(p.second, p.first), forward) << "pair " << i + 1;
    }
}

TEST(ColourDifference, SrgbToLabUnderD65)
{
    struct Case { std::uint32_t rgb; LabColour lab; };
    const Case cases[] = {
        {0xFFFFFF, {100.0, 0.0, 0.0}},
        {0x000000, {0.0, 0.0, 0.0}},
        {0x808080, {53.585, 0.0, 0.0}},
        {0xFF0000, {53.241, 80.092, 67.203}},
        {0x0000FF, {32.297, 79.188, -107.860}},
        {0x050505, {1.371, 0.0, 0.0}},        // below the knee of the sRGB curve
        {0xAA0000FFu, {32.297, 79.188, -107.860}},    // the alpha byte is ignored
    };
    for (const Case& c : cases) {
        const LabColour lab = labFromRgb(c.rgb);
        EXPECT_NEAR(lab.L, c.lab.L, 0.001) << std::hex << c.rgb;
        EXPECT_NEAR(lab.a, c.lab.a, 0.001) << std::hex << c.rgb;
        EXPECT_NEAR(lab.b, c.lab.b, 0.001) << std::hex << c.rgb;
    }
}

// A small list where pure red is nearer an orange-red than the list's own darker red,
// as it is with real bead colours.
TEST(ColourMatcher, DesignColoursTakeTheListsCounterpartsOtherColoursTheNearest)
{
    const std::array<std::uint32_t, 7> colours{
        0xB4060E,  // 0: dark red, the list's red
        0xD14803,  // 1: orange-red, nearer pure red by CIEDE2000 than entry 0
        0x0239A3,  // 2: blue
        0xE9C704,  // 3: yellow
        0xE5ECF1,  // 4: white
        0x141315,  // 5: black
        0xF87633,  // 6: orange
    };
    const ColourMatcher matcher(colours, {0, 0, 2, 3, 4, 5});
    const LabColour pureRed = labFromRgb(0xFF0000);
    ASSERT_LT(ciede2000(pureRed, labFromRgb(colours[1])), ciede2000(pureRed, labFromRgb(colours[0])));

    struct Case { std::uint32_t rgb; std::size_t index; int designColour; };
    const Case cases[] = {
        {0xFF0000, 0, 1},  // pure red: the list's red, not the nearer orange-red
        {0xFE0202, 0, 1},  // as good as pure red
        {0x0000FF, 2, 2},
        {0xFFFF00, 3, 3},
        {0xFFFFFF, 4, 4},
        {0x000000, 5, 5},
        {0xD14803, 1, 0},  // a list colour is its own nearest
        {0xFF8000, 6, 0},  // pure orange: the orange, not a red
        {0xC01010, 0, 0},  // a darker red by distance
    };
    for (const Case& c : cases) {
        const ColourMatch m = matcher.nearest(c.rgb);
        EXPECT_EQ(m.index, c.index) << std::hex << c.rgb;
        EXPECT_EQ(m.designColour, c.designColour) << std::hex << c.rgb;
        EXPECT_NEAR(m.difference, ciede2000(labFromRgb(c.rgb), labFromRgb(colours[m.index])), 1e-12);
    }
}

TEST(ColourMatcher, OnlyADistantColourChosenByDistanceIsFar)
{
    const std::array<std::uint32_t, 5> colours{0xB4060E, 0x0239A3, 0xE9C704, 0xE5ECF1, 0x141315};
    const ColourMatcher matcher(colours, {0, 0, 1, 2, 3, 4});
    // Green is nearer pure yellow than any entry, but far from both: no stand-in, flagged.
    const ColourMatch green = matcher.nearest(0x00C000);
    EXPECT_EQ(green.designColour, 0);
    EXPECT_EQ(green.index, 2u);
    EXPECT_GT(green.difference, FarColourDifference);
    EXPECT_TRUE(green.far());
    // Pure red is as far from the dark red, but that bead stands for it.
    const ColourMatch red = matcher.nearest(0xFF0000);
    EXPECT_GT(red.difference, FarColourDifference);
    EXPECT_FALSE(red.far());
    EXPECT_FALSE(matcher.nearest(0xB00810).far());
}
