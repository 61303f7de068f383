#pragma once

#include "print/PaintingRectangles.h"
#include "print/PrintGeometry.h"
#include "storage/FileResult.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gridora {

// A vector PDF of the painting, one page per PrintPage: the painting's rectangles filled
// in its own colours (RGB), clipped to each page's clip, marks as thin black lines,
// labels in Helvetica; MediaBox always, TrimBox and BleedBox where the page has them.
// The same input gives the same bytes (no dates, fixed number forms).
std::string printPdfBytes(const PaintingRectangles& painting, const std::vector<PrintPage>& pages,
                          const std::string& title);

// Writes printPdfBytes to `path` through a temporary file, a page at a time: a failed
// write leaves an existing file whole. A page side beyond MaxPdfPageMm or below
// MinPrintedMm is refused before anything is written. The message names the file and
// the reason.
FileResult writePrintPdf(const PaintingRectangles& painting, const std::vector<PrintPage>& pages,
                         const std::string& title, const std::filesystem::path& path);

} // namespace gridora
