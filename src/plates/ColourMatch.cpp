/*
 * Maps a painting colour to an entry of a colour list by CIEDE2000, with five design colours
 * standing in for chosen entries. The constructor converts the list to CIELAB once. `nearest`
 * converts the query and scans the real entries, then the design colours. It swaps the plain
 * result for a design colour's counterpart only when that design colour is close enough and
 * strictly nearer.
 */
#include "plates/ColourMatch.h"

#include "painting/ControlValues.h"

namespace gridora {

namespace {

const std::array<LabColour, 6>& designLabColours()
{
    // Built once on first use. Entry 0 keeps its default and is never searched; entries 1..5 come
    // from DesignSwatchColours[0..4].
    static const std::array<LabColour, 6> colours = [] {
        std::array<LabColour, 6> labs{};
        for (std::size_t k = 1; k < labs.size(); ++k)
            labs[k] = labFromRgb(DesignSwatchColours[k - 1]);
        return labs;
    }();
    return colours;
}

} // namespace

ColourMatcher::ColourMatcher(std::span<const std::uint32_t> colours, const DesignCounterparts& counterparts)
    : counterparts(counterparts)
{
    entries.reserve(colours.size());
    for (std::uint32_t rgb : colours)
        entries.push_back(labFromRgb(rgb));
}

ColourMatch ColourMatcher::nearest(std::uint32_t rgb) const
{
    const LabColour colour = labFromRgb(rgb);
    ColourMatch best;
    best.difference = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double d = ciede2000(colour, entries[i]);
        if (best.difference < 0 || d < best.difference)
            best = {i, d, 0};
    }
    double designDifference = -1;
    std::size_t design = 0;
    for (std::size_t k = 1; k < counterparts.size(); ++k) {
        const double d = ciede2000(colour, designLabColours()[k]);
        if (designDifference < 0 || d < designDifference) {
            designDifference = d;
            design = k;
        }
    }
    // A tie goes to the real entry because the test is strict. The difference reported is to the
    // counterpart entry, so it can exceed designDifference.
    if (designDifference <= FarColourDifference && designDifference < best.difference) {
        const std::size_t index = counterparts[design];
        best = {index, ciede2000(colour, entries[index]), int(design)};
    }
    return best;
}

} // namespace gridora
