#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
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

private:
    int w = 0;
    int h = 0;
    Colour32 background = OpaqueAlpha;
    std::vector<Rect> fills;  // in painting order
    std::vector<Rect> lines;  // all in the line colour, so their order does not matter
    int edgePen = -1;         // the pen width when the edge band is removed, else -1
};

} // namespace gridora
