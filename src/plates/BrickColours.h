#pragma once

#include "plates/ColourMatch.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace gridora {

// A solid brick colour: its name and number in BrickLink's colour guide and its RGB.
struct BrickColour
{
    std::string_view name;
    int brickLinkId;
    std::uint32_t rgb;  // 0xRRGGBB
};

// The solid colours in current production that the wanted list chooses from.
std::span<const BrickColour> brickColours();

// The brick colour for `rgb` (0xRRGGBB; alpha ignored): the nearest by CIEDE2000, the
// design colours standing for White, Black, Red, Yellow and Blue (see ColourMatcher).
const BrickColour& nearestBrickColour(std::uint32_t rgb);
// The same choice with its colour difference; the index is into brickColours().
ColourMatch brickColourMatch(std::uint32_t rgb);

// BrickLink's catalogue number of the 1 x 1 round plate.
inline constexpr std::string_view RoundPlateItem = "4073";

} // namespace gridora
