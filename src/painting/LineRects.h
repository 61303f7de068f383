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
void forEachLineRect(const Painting& p, int penWidth, Fill&& fill)
{
    // A horizontal (y1 == y2) or vertical (x1 == x2) line, end point excluded.
    const auto line = [&fill](int x1, int y1, int x2, int y2) {
        if (y1 == y2)
            fill(x1, y1, x2, y1 + 1);
        else if (x1 == x2)
            fill(x1, y1, x1 + 1, y2);
    };
    // The one-pixel border of the block x1..x2-1 x y1..y2-1; nothing for an empty block.
    const auto outline = [&line](int x1, int y1, int x2, int y2) {
        if (x2 <= x1 || y2 <= y1)
            return;
        line(x1, y1, x2, y1);
        line(x1, y2 - 1, x2, y2 - 1);
        line(x1, y1, x1, y2);
        line(x2 - 1, y1, x2 - 1, y2);
    };
    const int h = penWidth / 2;
    const int n = p.AreaCount;
    if (h == 0) {
        outline(0, 0, p.width, p.height);
        for (int i = 1; i <= n; ++i) {
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            outline(r.left, r.top, r.right + 1, r.bottom + 1);
        }
        return;
    }
    // The h nested one-pixel outlines of a rectangle at least 2h wide and high make a
    // frame h pixels thick, given as four bands; a smaller one goes outline by outline.
    const auto frame = [&](int left, int top, int right, int bottom) {
        if (right - left >= 2 * h && bottom - top >= 2 * h) {
            fill(left, top, right, top + h);
            fill(left, bottom - h, right, bottom);
            fill(left, top + h, left + h, bottom - h);
            fill(right - h, top + h, right, bottom - h);
            return;
        }
        for (int c = 0; c < h; ++c)
            outline(left + c, top + c, right - c, bottom - c);
    };
    frame(0, 0, p.width, p.height);
    for (int i = 1; i <= n; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        frame(r.left, r.top, r.right, r.bottom);
    }
    if (penWidth % 2 == 1) {
        for (int i = 1; i <= n; ++i) {
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            line(r.left, r.top + h, r.right, r.top + h);
            line(r.left + h, r.top, r.left + h, r.bottom);
        }
    }
}

} // namespace gridora
