#pragma once

#include "painting/PaintingModel.h"

namespace gridora {

// The rectangles the finishing's line drawing fills, all in the one line colour, as
// fill(left, top, right, bottom) calls (Right and Bottom exclusive, not clipped): the
// canvas frame, then the frame of every area in slots 1..AreaCount, then for an odd pen
// width the extra line at Top + h and Left + h of every area (h = penWidth div 2). A
// pen width of 1 outlines (Left, Top, Right + 1, Bottom + 1), so a one-pixel line lies
// on every shared coordinate. Drawing these rectangles in any order gives the lines.
template <class Fill>
void forEachLineRect(const Painting& p, int penWidth, Fill&& fill);

// Which side of its rectangle a line rectangle draws.
enum class LineSide { Top, Bottom, Left, Right };

// The same rectangles in the same order as forEachLineRect, each given as
// fill(slot, side, left, top, right, bottom): slot 0 for the canvas frame, else the area
// whose frame (or odd extra line) it belongs to, and the side of that rectangle it lies on.
template <class Fill>
void forEachSideRect(const Painting& p, int penWidth, Fill&& fill)
{
    int slot = 0;
    // A horizontal (y1 == y2) or vertical (x1 == x2) line, end point excluded.
    const auto sideLine = [&fill, &slot](LineSide side, int x1, int y1, int x2, int y2) {
        if (y1 == y2)
            fill(slot, side, x1, y1, x2, y1 + 1);
        else if (x1 == x2)
            fill(slot, side, x1, y1, x1 + 1, y2);
    };
    // The one-pixel border of the block x1..x2-1 x y1..y2-1; nothing for an empty block.
    const auto outline = [&sideLine](int x1, int y1, int x2, int y2) {
        if (x2 <= x1 || y2 <= y1)
            return;
        sideLine(LineSide::Top, x1, y1, x2, y1);
        sideLine(LineSide::Bottom, x1, y2 - 1, x2, y2 - 1);
        sideLine(LineSide::Left, x1, y1, x1, y2);
        sideLine(LineSide::Right, x2 - 1, y1, x2 - 1, y2);
    };
    const int h = penWidth / 2;
    const int n = p.AreaCount;
    if (h == 0) {
        outline(0, 0, p.width, p.height);
        for (int i = 1; i <= n; ++i) {
            slot = i;
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            outline(r.left, r.top, r.right + 1, r.bottom + 1);
        }
        return;
    }
    // The h nested one-pixel outlines of a rectangle at least 2h wide and high make a
    // frame h pixels thick, given as four bands; a smaller one goes outline by outline.
    const auto frame = [&](int left, int top, int right, int bottom) {
        if (right - left >= 2 * h && bottom - top >= 2 * h) {
            fill(slot, LineSide::Top, left, top, right, top + h);
            fill(slot, LineSide::Bottom, left, bottom - h, right, bottom);
            fill(slot, LineSide::Left, left, top + h, left + h, bottom - h);
            fill(slot, LineSide::Right, right - h, top + h, right, bottom - h);
            return;
        }
        for (int c = 0; c < h; ++c)
            outline(left + c, top + c, right - c, bottom - c);
    };
    frame(0, 0, p.width, p.height);
    for (int i = 1; i <= n; ++i) {
        slot = i;
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        frame(r.left, r.top, r.right, r.bottom);
    }
    if (penWidth % 2 == 1) {
        for (int i = 1; i <= n; ++i) {
            slot = i;
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            sideLine(LineSide::Top, r.left, r.top + h, r.right, r.top + h);
            sideLine(LineSide::Left, r.left + h, r.top, r.left + h, r.bottom);
        }
    }
}

template <class Fill>
void forEachLineRect(const Painting& p, int penWidth, Fill&& fill)
{
    forEachSideRect(p, penWidth, [&fill](int, LineSide, int left, int top, int right, int bottom) {
        fill(left, top, right, bottom);
    });
}

} // namespace gridora
