#pragma once

#include "printing/PrintedPages.h"

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"

class QPrinter;
class QWidget;

namespace gridora::shell {

// The pages for the printer's paper and margins as it is set up now; turns the printer
// to landscape or back where a poster needs it.
PrintedPages pagesForPrinter(QPrinter& printer, const PrintChoice& choice, int widthPx, int heightPx);

// File > Print…: the print options (starting from and updating `choice`), then the
// print preview of the painting, drawn as vector rectangles with the values it was made
// with; printing happens from the preview. Returns false when the user cancelled.
bool printPainting(QWidget* parent, const Painting& painting, const PaintingValues& madeWith, PrintChoice& choice);

} // namespace gridora::shell
