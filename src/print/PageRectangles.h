#pragma once

#include "print/PaintingRectangles.h"
#include "print/PrintGeometry.h"

#include <functional>

namespace gridora {

// A rectangle of a painting as it is drawn on a page, in painting pixels.
struct PageRect
{
    double left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    Colour32 colour = 0;
};

// Calls `draw` for each rectangle of `painting` that reaches into the clip of `page`, in
// the painting's order; rectangles wholly outside the clip are left out, and those at the
// painting's edge run on into the page's bleed. Nothing for an empty painting or page.
void forEachRectOnPage(const PaintingRectangles& painting, const PrintPage& page,
                       const std::function<void(const PageRect&)>& draw);

} // namespace gridora
