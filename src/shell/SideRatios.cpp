#include "SideRatios.h"

#include <cmath>

namespace gridora::shell {

namespace {

// The factor is held in single precision and the product taken in double precision,
// so 4800 x 25/9 gives 13333 and 72 x 9/16 = 40.5 rounds to the even 40.
int scaledSide(int side, int numerator, int denominator)
{
    const float factor = float(numerator) / float(denominator);
    return int(std::nearbyint(double(side) * double(factor)));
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

} // namespace gridora::shell
