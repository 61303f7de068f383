#include "editor/AreaRedraw.h"

#include "painting/Finishing.h"

#include <algorithm>

namespace gridora {

AreaRect AreaInterior(const AreaRect& area, int penWidth)
{
    const int h = penWidth / 2;
    const int o = penWidth % 2;
    return {area.left + h + o, area.top + h + o, area.right - h, area.bottom - h};
}

void fillInterior(Painting& p, const AreaRect& area, int penWidth, const Palette& palette, int colourIndex,
                  EditResult& result)
{
    if (colourIndex < Red || colourIndex > Black)
        return;
    AreaRect inside = AreaInterior(area, penWidth);
    // With pen width 1 an area on the right or bottom border owns its last column or row,
    // but the canvas frame lies there; the fill stops short of the frame so the edge line
    // survives, as it does after a full redraw. Wider pens never reach the frame.
    const int frame = std::max(penWidth / 2, 1);
    inside.left = std::max(inside.left, frame);
    inside.top = std::max(inside.top, frame);
    inside.right = std::min(inside.right, p.width - frame);
    inside.bottom = std::min(inside.bottom, p.height - frame);
    p.WorkBitmap.fillRect(inside.left, inside.top, inside.right, inside.bottom, palette[std::size_t(colourIndex)]);
    result.addDirty(inside, p.width, p.height);
}

void drawCanvasFrame(Painting& p, int penWidth, EditResult& result)
{
    const int h = penWidth / 2;
    if (h == 0)
        p.WorkBitmap.outline(0, 0, p.width, p.height);
    for (int c = 0; c < h; ++c)
        p.WorkBitmap.outline(c, c, p.width - c, p.height - c);
    // Only the border bands change, never the inside of the canvas.
    const int depth = std::max(h, 1);
    result.addDirty({0, 0, p.width, depth}, p.width, p.height);
    result.addDirty({0, p.height - depth, p.width, p.height}, p.width, p.height);
    result.addDirty({0, depth, depth, p.height - depth}, p.width, p.height);
    result.addDirty({p.width - depth, depth, p.width, p.height - depth}, p.width, p.height);
}

void drawAreaFrame(Painting& p, const AreaRect& r, int penWidth, Colour32 lineColour, EditResult& result)
{
    Bitmap32& bmp = p.WorkBitmap;
    const int h = penWidth / 2;
    if (h == 0) {
        bmp.outline(r.left, r.top, r.right + 1, r.bottom + 1);
        result.addDirty({r.left, r.top, r.right + 1, r.bottom + 1}, p.width, p.height);
        return;
    }
    for (int c = 0; c < h; ++c)
        bmp.outline(r.left + c, r.top + c, r.right - c, r.bottom - c);
    if (penWidth % 2 == 1) {
        bmp.line(r.left, r.top + h, r.right, r.top + h, lineColour);
        bmp.line(r.left + h, r.top, r.left + h, r.bottom, lineColour);
    }
    result.addDirty(r, p.width, p.height);
}

void finishEdit(Painting& p, const PaintingValues& values, EditResult& result)
{
    if (values.drawEdge)
        return;
    const int band = values.widthBar + 1;
    RemoveEdge(p, values.widthBar);
    result.addDirty({0, 0, p.width, band}, p.width, p.height);
    result.addDirty({0, p.height - band + 1, p.width, p.height}, p.width, p.height);
    result.addDirty({0, 0, band, p.height}, p.width, p.height);
    result.addDirty({p.width - band + 1, 0, p.width, p.height}, p.width, p.height);
}

void drawFilledEdit(Painting& p, const PaintingValues& values, int slot, EditResult& result)
{
    fillInterior(p, p.AreaTable[std::size_t(slot)], values.widthBar, values.palette(), p.AreaColour[std::size_t(slot)],
                 result);
    finishEdit(p, values, result);
}

void drawCutEdit(Painting& p, const PaintingValues& values, int kept, int added, EditResult& result)
{
    // Both halves keep the colour, so only the lines are drawn.
    const int penWidth = values.widthBar;
    const Colour32 lineColour = values.palette()[LineColour];
    drawCanvasFrame(p, penWidth, result);
    drawAreaFrame(p, p.AreaTable[std::size_t(kept)], penWidth, lineColour, result);
    if (penWidth / 2 >= 1)
        drawAreaFrame(p, p.AreaTable[std::size_t(added)], penWidth, lineColour, result);
    finishEdit(p, values, result);
}

} // namespace gridora
