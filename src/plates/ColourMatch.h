#pragma once

#include "plates/ColourDifference.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace gridora {

// A painting colour further than this (CIEDE2000) from the colour chosen for it has no
// close counterpart in the list: the difference is plain at a glance, where 1 is about
// the smallest difference seen between patches side by side.
inline constexpr double FarColourDifference = 10.0;

// The list entry chosen for a painting colour.
struct ColourMatch
{
    std::size_t index = 0;     // entry of the list
    double difference = 0.0;   // CIEDE2000 between the painting colour and that entry
    int designColour = 0;      // 1..5: taken as the list's own counterpart of that design
                               // colour (red, blue, yellow, white, black); 0: by distance

    // No close counterpart: chosen by distance, and further than FarColourDifference.
    bool far() const { return designColour == 0 && difference > FarColourDifference; }
};

// Which entry of a colour list stands for each design colour: index 1..5 for red, blue,
// yellow, white and black (entry 0 unused).
using DesignCounterparts = std::array<std::size_t, 6>;

// Finds the nearest colour of a list (bricks, beads) by CIEDE2000. The design colours
// (pure red, blue, yellow, white and black) lie far outside every list of real colours,
// and for such colours CIEDE2000 weighs the lightness gap most: pure red comes out
// nearer a bright orange-red than to a list's darker red. So the design colours take
// part in the search as extra entries, each standing for the list's own counterpart: a
// painting colour within FarColourDifference of a design colour, and nearer to it than
// to every entry, gets that counterpart. Any other colour gets the nearest entry.
class ColourMatcher
{
public:
    // `colours` as 0xRRGGBB, at least one; every counterpart must be an index into it.
    ColourMatcher(std::span<const std::uint32_t> colours, const DesignCounterparts& counterparts);

    // The entry for `rgb` (0xRRGGBB, alpha ignored). On equal differences a real entry
    // wins over a design colour, and an earlier entry over a later one.
    ColourMatch nearest(std::uint32_t rgb) const;

private:
    std::vector<LabColour> entries;
    DesignCounterparts counterparts{};
};

} // namespace gridora
