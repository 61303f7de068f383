#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/LineRects.h"
#include "painting/PictureRows.h"

#include <vector>

namespace gridora {

// The picture of an area table, painted a band of rows at a time into one small buffer
// that is used again for every band: the canvas in Palette[4], every slot 1..AreaCount
// filled with its colour (later slots over earlier ones), the lines of the pen width and,
// with the edge switch off, the edge band replaced by the first row or column inside it.
// The pixels are those the finishing draws into a whole bitmap.
//
// Rows only change where a fill or a line starts or ends, so each stretch of rows between
// two such places is painted once and handed over as one run. The table is copied: the
// painting may change or go while this object lives.
class PaintedRows final : public PictureRows
{
public:
    PaintedRows(const Painting& tables, const PaintingValues& values);
    int width() const override { return w; }
    int height() const override { return h; }
    bool bands(RowOrder order, const RowBandSink& sink) const override;

    // One filled rectangle, clipped to the canvas (Right and Bottom exclusive).
    struct Rect
    {
        int left, top, right, bottom;
        Colour32 colour;
    };
    // A line rectangle with the area it belongs to (slot 0: the canvas frame) and its side.
    struct LineRect
    {
        Rect rect;
        int slot;
        LineSide side;
    };
    // What the picture is painted from: the fills in painting order with their slots, and
    // the lines (in any order: they share one colour), all clipped to the canvas.
    struct Parts
    {
        int width = 0;
        int height = 0;
        Colour32 background = OpaqueAlpha;
        std::vector<Rect> fills;
        std::vector<int> fillSlots;  // the slot of each fill
        std::vector<LineRect> lines;
        int edgePen = -1;            // the pen width when the edge band is removed, else -1
    };
    // The parts of the picture of `tables` painted with `values`.
    static Parts partsOf(const Painting& tables, const PaintingValues& values);
    // The picture of some of the parts: the background, `fills` in order, `lines`, and the
    // edge band as `edgePen` says, at width x height.
    PaintedRows(int width, int height, Colour32 background, std::vector<Rect> fills, std::vector<Rect> lines,
                int edgePen);

private:
    int w = 0;
    int h = 0;
    Colour32 background = OpaqueAlpha;
    std::vector<Rect> fills;  // in painting order
    std::vector<Rect> lines;  // all in the line colour, so their order does not matter
    int edgePen = -1;         // the pen width when the edge band is removed, else -1
};

} // namespace gridora
