#include "plates/BrickColours.h"

#include <algorithm>
#include <array>

namespace gridora {

namespace {

// Colour table: the RGB values are those of Rebrickable's colour list (its colour ids in
// the comments); the ids in the table are the colour numbers of BrickLink's colour
// guide, which the wanted list needs. Only solid colours that are
// still made are listed, so every suggestion can be bought.
constexpr std::array<BrickColour, 41> Table{{
    {"White", 1, 0xFFFFFF},                // 15
    {"Tan", 2, 0xE4CD9E},                  // 19
    {"Yellow", 3, 0xF2CD37},               // 14
    {"Orange", 4, 0xFE8A18},               // 25
    {"Red", 5, 0xC91A09},                  // 4
    {"Green", 6, 0x237841},                // 2
    {"Blue", 7, 0x0055BF},                 // 1
    {"Black", 11, 0x05131D},               // 0
    {"Nougat", 28, 0xD09168},              // 92
    {"Lime", 34, 0xBBE90B},                // 27
    {"Bright Green", 36, 0x4B9F4A},        // 10
    {"Dark Turquoise", 39, 0x008F9B},      // 3
    {"Medium Blue", 42, 0x5A93DB},         // 73
    {"Dark Pink", 47, 0xC870A0},           // 5
    {"Sand Green", 48, 0xA0BCAC},          // 378
    {"Sand Blue", 55, 0x6074A1},           // 379
    {"Dark Red", 59, 0x720E0F},            // 320
    {"Dark Blue", 63, 0x0A3463},           // 272
    {"Dark Orange", 68, 0xA95500},         // 484
    {"Dark Tan", 69, 0x958A73},            // 28
    {"Magenta", 71, 0x923978},             // 26
    {"Dark Green", 80, 0x184632},          // 288
    {"Dark Bluish Gray", 85, 0x6C6E68},    // 72
    {"Light Bluish Gray", 86, 0xA0A5A9},   // 71
    {"Reddish Brown", 88, 0x582A12},       // 70
    {"Dark Purple", 89, 0x3F3691},         // 85
    {"Light Nougat", 90, 0xF6D7B3},        // 78
    {"Bright Light Yellow", 103, 0xFFF03A},// 226
    {"Bright Pink", 104, 0xE4ADC8},        // 29
    {"Bright Light Blue", 105, 0x9FC3E9},  // 212
    {"Bright Light Orange", 110, 0xF8BB3D},// 191
    {"Dark Brown", 120, 0x352100},         // 308
    {"Medium Nougat", 150, 0xAA7D55},      // 84
    {"Light Aqua", 152, 0xADC3C0},         // 323
    {"Dark Azure", 153, 0x078BC9},         // 321
    {"Lavender", 154, 0xE1D5ED},           // 31
    {"Olive Green", 155, 0x9B9A5A},        // 326
    {"Medium Azure", 156, 0x36AEBF},       // 322
    {"Medium Lavender", 157, 0xAC78BA},    // 30
    {"Yellowish Green", 158, 0xDFEEA5},    // 158
    {"Coral", 220, 0xFF698F},              // 1050
}};

// The table entry with this BrickLink colour number.
std::size_t indexOf(int brickLinkId)
{
    const auto hasId = [&](const BrickColour& c) { return c.brickLinkId == brickLinkId; };
    return std::size_t(std::find_if(Table.begin(), Table.end(), hasId) - Table.begin());
}

const ColourMatcher& matcher()
{
    static const ColourMatcher m = [] {
        std::array<std::uint32_t, Table.size()> rgbs{};
        std::transform(Table.begin(), Table.end(), rgbs.begin(), [](const BrickColour& c) { return c.rgb; });
        // Red, Blue, Yellow, White, Black.
        const DesignCounterparts counterparts{0, indexOf(5), indexOf(7), indexOf(3), indexOf(1), indexOf(11)};
        return ColourMatcher(rgbs, counterparts);
    }();
    return m;
}

} // namespace

std::span<const BrickColour> brickColours() { return Table; }

ColourMatch brickColourMatch(std::uint32_t rgb) { return matcher().nearest(rgb); }

const BrickColour& nearestBrickColour(std::uint32_t rgb) { return Table[brickColourMatch(rgb).index]; }

} // namespace gridora
