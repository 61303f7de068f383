// The plotter SVG's entry point of the web module.

#include "WebOptions.h"
#include "WebState.h"

#include "CliOptions.h"
#include "CliPlot.h"

#include "plot/PlotWriters.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace gridora;

extern "C" {

// Writes the last painting, edits included, as the plotter SVG gridora-cli --plot-svg
// writes: `options` are the renderer's plotter options one a line ("--paper", "A3",
// "--pen", "0.3"; none: A4, 10 mm margin, a 0.5 mm pen), read and checked as the renderer
// reads them. Returns the size at gridora_file_data(), or 0 with the reason in
// gridora_text().
EMSCRIPTEN_KEEPALIVE int gridora_plot_svg(const char* options)
{
    WebState& web = state();
    web.file.clear();
    static const std::vector<std::string> plotOptions{"--paper", "--width-mm", "--dpi", "--margin", "--pen"};
    const auto outcome = parseDialogOptions(web, {"--plot-svg", "painting.svg"}, options, plotOptions, "plotter");
    if (!outcome)
        return 0;
    const cli::ParseOutcome& parsed = *outcome;
    if (!parsed.error.empty()) {
        web.text = parsed.error;
        return 0;
    }
    if (web.painting.WorkBitmap.empty()) {
        web.text = "nothing is painted yet";
        return 0;
    }
    const cli::PrintPlan plan = cli::plotPageFor(parsed.options, web.painting.WorkBitmap.width(),
                                                 web.painting.WorkBitmap.height());
    if (!plan.error.empty()) {
        web.text = plan.error;
        return 0;
    }
    web.file = plotSvgText(cli::orderedPlotDrawing(parsed.options, web.painting, web.values, plan));
    return int(web.file.size());
}

} // extern "C"
