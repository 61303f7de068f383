#pragma once

#include "painting/Bitmap32.h"
#include "painting/PaintingModel.h"

#include <QImage>
#include <QRect>

namespace gridora::shell {

// Where a picture of `picture` size lies when fitted into `view`: one scale for both
// directions (the aspect ratio kept), as large as fits, centred. With `enlarge` false a
// picture smaller than the view keeps its own size.
QRect fittedRect(QSize picture, QSize view, bool enlarge = true);

// A 24-bit picture of `size` with undefined pixels. A large picture takes the buffer of
// one released earlier at the same size when there is one: fresh memory costs far more
// than the copy into it, and a new painting usually has the size of the last one.
QImage newPicture24(QSize size);

// The 24-bit copy of a working bitmap (alpha dropped) that a view holds.
QImage toImage24(const Bitmap32& bitmap);

// Copies `block` of `bitmap` (painting coordinates, Right/Bottom exclusive, clipped)
// into the same pixels of `picture`, a Format_RGB888 picture of the bitmap's size that
// the caller owns alone. The alpha byte is dropped.
void copyBitmapBlock(const Bitmap32& bitmap, const AreaRect& block, QImage& picture);

// `picture` scaled to `size` with nearest-neighbour sampling (each target pixel takes
// the source pixel under its centre), as a 32-bit image ready to be drawn.
QImage scaledNearest(const QImage& picture, QSize size);

// The pixels `part` of `picture` shown at `displaySize` (nearest neighbour, as
// scaledNearest), drawn into `target`, whose pixel (0, 0) is the display pixel
// `targetOrigin`. `part` is in display coordinates and is clipped to `target`; `target`
// is Format_RGB32.
void renderNearestInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin);

// The display pixels that can show a pixel of `block` when a picture of `pictureSize`
// is shown at `displaySize`: a slightly generous rectangle in display coordinates.
QRect displayBlock(const AreaRect& block, QSize pictureSize, QSize displaySize);

} // namespace gridora::shell
