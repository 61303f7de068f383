/*
 * Places a painting's rectangles on one printed page: the page's clip and bleed are turned into
 * painting pixels, rectangles on the painting's border are pushed out by the bleed, and only those
 * overlapping the clip are passed to draw.
 */
#include "print/PageRectangles.h"

namespace gridora {

void forEachRectOnPage(const PaintingRectangles& painting, const PrintPage& page,
                       const std::function<void(const PageRect&)>& draw)
{
    if (painting.width <= 0 || painting.height <= 0 || page.clip.empty() || page.painting.empty())
        return;
    const double sx = page.painting.width / painting.width, sy = page.painting.height / painting.height;
    // The clip in painting pixels.
    const double cx0 = (page.clip.x - page.painting.x) / sx, cx1 = (page.clip.right() - page.painting.x) / sx;
    const double cy0 = (page.clip.y - page.painting.y) / sy, cy1 = (page.clip.bottom() - page.painting.y) / sy;
    const double ex = page.bleed / sx, ey = page.bleed / sy;
    for (const ColourRect& r : painting.rects) {
        // Only sides lying on the painting's edge grow: at 2 mm per pixel with a 3 mm bleed, a
        // rectangle at left 0 starts at -1.5.
        const PageRect drawn{r.left == 0 ? -ex : double(r.left), r.top == 0 ? -ey : double(r.top),
                             r.right == painting.width ? painting.width + ex : double(r.right),
                             r.bottom == painting.height ? painting.height + ey : double(r.bottom), r.colour};
        // The tests are strict, so a rectangle merely touching the clip is skipped.
        if (drawn.right <= cx0 || drawn.left >= cx1 || drawn.bottom <= cy0 || drawn.top >= cy1)
            continue;
        draw(drawn);
    }
}

} // namespace gridora
