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

// A Format_RGB32 picture of `size` with undefined pixels. A large picture takes the
// buffer of one released earlier at the same size when there is one: fresh memory costs
// far more than the copy into it, and a new painting usually has the size of the last one.
QImage newPicture32(QSize size);

// A copy of the Format_RGB32 `picture` in a buffer of its own (see newPicture32).
QImage ownCopy(const QImage& picture);

// The pixels of `bitmap` as they are now, as a read-only Format_RGB32 picture, without a
// copy: the picture holds them, and the bitmap copies them first if it is drawn into
// while the picture lives. Null for an empty bitmap or one with a pixel that is not
// opaque (such a bitmap needs copyBitmapBlock).
QImage sharedPicture(const Bitmap32& bitmap);

// Copies `block` of `bitmap` (painting coordinates, Right/Bottom exclusive, clipped)
// into the same pixels of `picture`, a Format_RGB32 picture of the bitmap's size that
// the caller owns alone. The alpha byte becomes opaque.
void copyBitmapBlock(const Bitmap32& bitmap, const AreaRect& block, QImage& picture);

// The display pixels `part` of `picture` shown at `displaySize`, drawn into `target`
// (Format_RGB32), whose pixel (0, 0) is the display pixel `targetOrigin`. `part` is in
// display coordinates and is clipped to the display and to `target`. `picture` must be
// Format_RGB32; its alpha byte is ignored.

// Nearest neighbour: each display pixel takes the source pixel under its centre.
void renderNearestInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin);

// Area averaging: each display pixel is the mean of the source pixels its square covers,
// each weighted by the part of it that lies inside (exact integer weights, rounded once
// at the end). A one-pixel line thus stays visible, as a paler line, at any reduction.
// Reads only the source pixels under `part`, and a run of equal pixels or of equal rows
// once, so the cost stays within about one pass over those source pixels.
void renderAveragedInto(const QImage& picture, QSize displaySize, QRect part, QImage& target, QPoint targetOrigin);

// The display pixels that can show a pixel of `block` when a picture of `pictureSize`
// is shown at `displaySize`, with either rendering: a slightly generous rectangle in
// display coordinates.
QRect displayBlock(const AreaRect& block, QSize pictureSize, QSize displaySize);

} // namespace gridora::shell
