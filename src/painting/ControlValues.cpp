/*
 * Keeps the stored control values usable: palette() turns the six swatches into opaque palette
 * entries 1..6, and clampToControls pulls each value back into its control's range.
 */
#include "painting/ControlValues.h"

#include <algorithm>

namespace gridora {

Palette PaintingValues::palette() const
{
    // Entry 0 is left as value-initialised; swatch i fills entry i + 1.
    Palette p{};
    for (int i = 0; i < 6; ++i)
        p[i + 1] = opaque(swatches[i]);
    return p;
}

void clampToControls(ControlValues& v)
{
    using namespace limits;
    // Any value but 1, including 0 or a negative, becomes Type 2.
    v.paintType = v.paintType == 1 ? 1 : 2;
    v.gridSize = std::clamp(v.gridSize, GridSizeMin, GridSizeMax);
    v.minBar = std::clamp(v.minBar, MinBarMin, MinBarMax);
    v.widthBar = std::clamp(v.widthBar, WidthBarMin, WidthBarMax);
    v.iterBar = std::clamp(v.iterBar, IterBarMin, IterBarMax);
    v.ratioBar = std::clamp(v.ratioBar, RatioBarMin, RatioBarMax);
    v.maxCellBar = std::clamp(v.maxCellBar, MaxCellBarMin, MaxCellBarMax);
    for (int* share : {&v.redShare, &v.blueShare, &v.yellowShare, &v.whiteShare, &v.blackShare})
        *share = std::clamp(*share, ShareMin, ShareMax);
    v.horSpin = std::clamp(v.horSpin, SizeSpinMin, SizeSpinMax);
    v.verSpin = std::clamp(v.verSpin, SizeSpinMin, SizeSpinMax);
    // Not clamped: an out-of-range entry becomes -1, not the nearest plate.
    if (v.baseplate < BaseplateMin || v.baseplate > BaseplateMax)
        v.baseplate = -1;
    v.horPlates = std::clamp(v.horPlates, PlatesMin, PlatesMax);
    v.verPlates = std::clamp(v.verPlates, PlatesMin, PlatesMax);
    // Drops any alpha byte so swatches stay 0xRRGGBB; palette() adds opacity back.
    for (auto& c : v.swatches)
        c &= 0xFFFFFFu;
}

} // namespace gridora
