#pragma once

#include "painting/Bitmap32.h"
#include "painting/PictureRows.h"

namespace gridora {

// The picture `rows` fitted to width x height by area averaging, as averagedCanvasBytes
// fits a whole bitmap (AreaAverage.h), but read as runs of equal rows so that no whole
// bitmap need exist (a thumbnail painted from an area table): each pixel of the result
// is the mean of the picture's pixels its square covers, each weighted by the part of it
// that lies inside (exact integer weights, rounded once at the end). A one-pixel line
// thus stays visible, as a paler line, at any reduction. Each run of equal rows is summed
// across once and weighted as a whole, so the cost follows the number of distinct rows,
// not the picture's height. The result is opaque; empty when either size or the picture
// is empty.
Bitmap32 averagedRows(const PictureRows& rows, int width, int height);

} // namespace gridora
