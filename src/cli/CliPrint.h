#pragma once

#include "CliOptions.h"

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "print/PrintGeometry.h"

#include <ostream>
#include <string>
#include <vector>

namespace gridora::cli {

// The printed size the options ask for, for a painting of widthPx x heightPx: --width-mm,
// --dpi, or 300 dots per inch.
SizeMm printedSizeFor(const CliOptions& options, int widthPx, int heightPx);

// The pages of the --print-pdf file for a painting of widthPx x heightPx, or why the
// size does not go on the paper (nor the plotter files' size on theirs). Worked out before
// anything is written.
struct PrintPlan
{
    std::vector<PrintPage> pages;
    std::string error;  // empty when the pages can be printed
};
PrintPlan printPagesFor(const CliOptions& options, int widthPx, int heightPx);

// One page of `paper` inside --margin (default 10 mm): the painting fitted in it, or centred
// at the printed size of --width-mm or --dpi; an error, ending in `tooLargeAdvice`, when
// that size does not fit.
PrintPlan paperPlanFor(const CliOptions& options, const std::string& paper, SizeMm printed,
                       const std::string& tooLargeAdvice = {});

// Writes the --print-pdf file of the painting (made with `values`) on those pages.
// Returns ExitOk or ExitFileError.
int writePrintOutput(const CliOptions& options, const std::vector<PrintPage>& pages, const Painting& painting,
                     const PaintingValues& values, std::ostream& err);

} // namespace gridora::cli
