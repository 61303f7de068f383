#pragma once

#include "CliOptions.h"
#include "CliPrint.h"

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "plot/PlotStatistics.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace gridora {
class PaintingDocument;
}

namespace gridora::cli {

// Reads the plotter option at args[i] (--plot-svg, --hpgl, --pen, --speeds) and its value,
// moving i onto the value. False when args[i] is none of them; `error` names a bad value.
bool parsePlotOption(const std::vector<std::string>& args, std::size_t& i, CliOptions& options, std::string& error);

// Why the plotter options do not go together; empty when they do.
std::string plotOptionsError(const CliOptions& options);

// The page of the plotter files for a painting of widthPx x heightPx: --paper (A4 by
// default), the painting fitted inside --margin or centred at --width-mm or --dpi; an
// error when that size does not go on the paper. Nothing when no plotter file is asked for.
PrintPlan plotPageFor(const CliOptions& options, int widthPx, int heightPx);

// The speeds of --speeds, or the defaults.
PlotterSpeeds plotterSpeedsFor(const CliOptions& options);

// The plotter drawing of the painting (made with `values`, edits in its picture included)
// on the page `plan` made by plotPageFor, in the order it is drawn: the drawing of both
// plotter files, the same wherever it is made.
PlotDrawing orderedPlotDrawing(const CliOptions& options, const Painting& painting, const PaintingValues& values,
                               const PrintPlan& plan);

// The figures as the renderer prints them: a line per layer and the total.
void printPlotStatistics(const PlotDrawing& drawing, const PlotStatistics& statistics, const PlotterSpeeds& speeds,
                         std::ostream& out);

// Writes the --plot-svg and --hpgl files of the painting (made with `values`) and prints
// their figures to `out`. Returns ExitOk or ExitFileError.
int writePlotOutputs(const CliOptions& options, PaintingDocument& document, const PaintingValues& values,
                     std::ostream& out, std::ostream& err);

} // namespace gridora::cli
