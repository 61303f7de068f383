#pragma once

#include "painting/PaintingModel.h"
#include "print/PaintingRectangles.h"
#include "print/PrintGeometry.h"

#include <string>
#include <vector>

namespace gridora {

// A point on the page in millimetres from its top-left corner, y down.
struct PointMm
{
    double x = 0;
    double y = 0;
    friend bool operator==(const PointMm&, const PointMm&) = default;
};

double distance(PointMm a, PointMm b);

// A polyline drawn with the pen down from its first point to its last (two points at least).
using PlotPath = std::vector<PointMm>;

// Everything drawn with one pen: the paths of one colour, in drawing order.
struct PlotLayer
{
    Colour32 colour = OpaqueAlpha;
    std::string name;  // the colour's name ("red", "black"; "colour" for one the palette lacks)
    std::vector<PlotPath> paths;
};

// A painting drawn for a pen plotter: the page, the pen and the layers in drawing order
// (light to dark, so dark ink is laid last).
struct PlotDrawing
{
    SizeMm page;
    double pen = 0.5;  // the pen's width in millimetres
    std::vector<PlotLayer> layers;
};

// The visible part of one colour of a painting as rectangles in painting pixels. Each
// rectangle is as long as it can be in its longer direction, so a line runs through its
// crossings; together they cover the colour's pixels exactly, and two rectangles overlap
// only where a wide one crosses a tall one.
struct ColourCover
{
    Colour32 colour = OpaqueAlpha;
    std::vector<ColourRect> rects;
};

// The covers of every colour the rectangles show except `skipped` (the paper's colour),
// in order of colour value.
std::vector<ColourCover> colourCovers(const PaintingRectangles& rectangles, Colour32 skipped);

// How far the strokes of an area stop short of its two short edges (left and right, or
// top and bottom): zero where the round ends must reach half a pen past the edge to
// cover the corners, more where the edge lies across another area of the same ink that
// covers the end.
struct HatchEnds
{
    double start = 0;
    double end = 0;
};

// One back-and-forth path filling `area` for a pen of width `pen`: strokes along the
// longer side, as many as ceil(short side / pen), evenly spaced no more than a pen apart
// with the outer ones half a pen inside the long edges, so the ink covers the area and
// does not pass its long edges; the strokes run the whole length less `ends`, so with no
// insets the round ends reach half a pen past the short edges (no less covers the
// corners). An area narrower than the pen gets one stroke down its middle.
PlotPath hatchPath(const RectMm& area, double pen, HatchEnds ends = {});

// The painting at `placement` on a page of `page`, drawn with a pen of width `pen` mm: one
// layer per colour but the palette's white, light to dark, each colour's cover hatched
// rectangle by rectangle, paths in reading order (see orderLayers for the plotting order).
// A rectangle whose end lies across a rectangle of its colour that reaches past it on both
// sides (a line meeting or crossing another) stops half a pen (at most that one's width)
// short of that end: the other covers it, and the ink does not bulge out beyond.
PlotDrawing plotDrawing(const PaintingRectangles& rectangles, const Palette& palette, const RectMm& placement,
                        SizeMm page, double pen);

} // namespace gridora
