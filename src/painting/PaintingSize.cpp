/*
 * Turns the values of the two size panels into a painting size. The manual panel keeps the side of
 * the spin that changed and, under a coupling ratio, scales it into the other side. The quick
 * panel multiplies a baseplate's unit size by the plate counts. In both panels the painting gets
 * the exact size, and the spins get that size clamped to their range.
 */
#include "painting/PaintingSize.h"

#include <algorithm>
#include <cmath>

namespace gridora {

namespace {

// The factor is held in single precision and the product taken in double precision,
// so 4800 x 25/9 gives 13333 and 72 x 9/16 = 40.5 rounds to the even 40.
int scaledSide(int side, int numerator, int denominator)
{
    const float factor = float(numerator) / float(denominator);
    return int(std::nearbyint(double(side) * double(factor)));
}

int spinShows(int side)
{
    return std::clamp(side, limits::SizeSpinMin, limits::SizeSpinMax);
}

} // namespace

bool couplesSides(int entry)
{
    return entry >= 1 && entry < int(RatioTable.size());
}

int coupledHeight(int width, int entry)
{
    const SideRatio& r = RatioTable[std::size_t(entry)];
    return scaledSide(width, r.height, r.width);
}

int coupledWidth(int height, int entry)
{
    const SideRatio& r = RatioTable[std::size_t(entry)];
    return scaledSide(height, r.width, r.height);
}

ManualSize manualSize(int horSpin, int verSpin, int ratioEntry, ChangedSide changed)
{
    // Both sides start as the spins show them, with no spin to set, which is the result for Custom
    // and for no selection.
    ManualSize size{horSpin, verSpin, std::nullopt, std::nullopt};
    if (!couplesSides(ratioEntry))
        return size;
    // Only Height derives the width; every other value keeps the width. For example, 16:9 with the
    // height spin at 90 gives 90 x 1.7777778 = 160.0000012, which rounds to a width of 160.
    if (changed == ChangedSide::Height) {
        size.paintWidth = coupledWidth(verSpin, ratioEntry);
        size.setHorSpin = spinShows(size.paintWidth);
    } else {
        size.paintHeight = coupledHeight(horSpin, ratioEntry);
        size.setVerSpin = spinShows(size.paintHeight);
    }
    return size;
}

bool SetQuickSize(PaintingValues& v)
{
    // A negative index means no baseplate is selected; `v` is left untouched.
    if (v.baseplate < 0 || v.baseplate >= int(BaseplateTable.size()))
        return false;
    const Baseplate& plate = BaseplateTable[std::size_t(v.baseplate)];
    v.paintWidth = plate.unitWidth * v.horPlates;
    v.paintHeight = plate.unitHeight * v.verPlates;
    // The spins may show less than the size, which goes beyond the spin range.
    v.horSpin = spinShows(v.paintWidth);
    v.verSpin = spinShows(v.paintHeight);
    return true;
}

} // namespace gridora
