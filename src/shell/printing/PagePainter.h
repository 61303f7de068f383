#pragma once

#include "print/PaintingRectangles.h"
#include "print/PrintGeometry.h"

#include <vector>

class QPainter;
class QPrinter;

namespace gridora::shell {

// Draws one page with a painter whose units are millimetres from the page's top-left
// corner: the painting's rectangles inside the page's clip (those at the edge carried on
// into a bleed), the marks as thin black lines and the labels. The one drawing routine of
// the preview, the printer and the tests.
void paintPrintPage(QPainter& painter, const PaintingRectangles& painting, const PrintPage& page);

// Prints the pages on `printer`, one sheet each, measured from the paper's corner (the
// printer is set to full page). Returns false when the printer cannot be painted on.
bool printPages(QPrinter& printer, const PaintingRectangles& painting, const std::vector<PrintPage>& pages);

} // namespace gridora::shell
