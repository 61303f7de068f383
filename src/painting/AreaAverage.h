#pragma once

#include "painting/Bitmap32.h"
#include "painting/PictureRows.h"

namespace gridora {

// The picture `rows` fitted to width x height by area averaging: each pixel of the result
// is the mean of the picture's pixels its square covers, each weighted by the part of it
// that lies inside (exact integer weights, rounded once at the end). A one-pixel line
// thus stays visible, as a paler line, at any reduction. Each run of equal rows is summed
// across once and weighted as a whole, so the cost follows the number of distinct rows,
// not the picture's height. The result is opaque; empty when either size or the picture
// is empty.
Bitmap32 areaAveraged(const PictureRows& rows, int width, int height);

// The size a picture of pictureWidth x pictureHeight is fitted to when its longer side
// may be at most `maxSide`: the picture's own size when it is no larger, else the longer
// side maxSide and the shorter in proportion (rounded, at least 1).
struct FittedSize
{
    int width = 0;
    int height = 0;
};
FittedSize fittedSize(int pictureWidth, int pictureHeight, int maxSide);

} // namespace gridora
