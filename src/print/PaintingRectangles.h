#pragma once

#include "painting/Bitmap32.h"
#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/PictureRows.h"

#include <cstddef>
#include <vector>

namespace gridora {

// A filled rectangle in painting pixels: Left and Top inclusive, Right and Bottom exclusive.
struct ColourRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    Colour32 colour = OpaqueAlpha;

    friend bool operator==(const ColourRect&, const ColourRect&) = default;
};

// The painting as filled rectangles, painted one after another in list order (a later
// rectangle covers an earlier one). Every rectangle is non-empty and lies inside the
// width x height canvas.
struct PaintingRectangles
{
    int width = 0;
    int height = 0;
    std::vector<ColourRect> rects;
    // Index of the first line rectangle: the areas (and the blank canvas) come first, so a
    // viewer's anti-aliased seams between neighbouring areas lie under a line.
    std::size_t firstLine = 0;
};

// The rectangles the painting's tables describe when drawn with `palette`, `penWidth` and
// the edge switch as the finishing draws them: the blank canvas in the white of the
// palette, every area in its colour, the frames and the extra middle line of an odd pen,
// and the edge bands carried over the areas next to them when the edge is off.
PaintingRectangles rectanglesOfTables(const Painting& painting, const Palette& palette, int penWidth, bool drawEdge);

// The picture itself as rectangles: each row cut into runs of one colour, a run repeated
// exactly in the next rows made one taller rectangle. Exact for any picture.
PaintingRectangles rectanglesOfPicture(const Bitmap32& picture);
PaintingRectangles rectanglesOfPicture(const PictureRows& picture);

// Whether the rectangles, drawn onto a canvas of transparent black, give the picture
// pixel for pixel. Draws a band of rows at a time (a few megabytes), never the whole
// canvas.
bool drawsExactly(const PaintingRectangles& rectangles, const PictureRows& picture);

// The rectangles to print the painting with: those of its tables when they give the
// picture pixel for pixel, else those of the picture (edits in another colour, a
// painting without areas). The picture is WorkBitmap when it is there at the painting's
// size, else the tables painted with `values` a band at a time (PaintedRows): no whole
// bitmap is made.
PaintingRectangles printRectangles(const Painting& painting, const PaintingValues& values);

// The rectangles drawn at one pixel per painting pixel onto a canvas of undefined
// (here: transparent black) colour; what a print shows, for comparing with a picture.
Bitmap32 rasterise(const PaintingRectangles& rectangles);

} // namespace gridora
