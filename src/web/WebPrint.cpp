// The printed PDF's entry point of the web module.

#include "WebState.h"

#include "CliOptions.h"
#include "CliPrint.h"

#include "print/PaintingRectangles.h"
#include "print/PrintPdf.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace gridora;

extern "C" {

// Writes the last painting, edits included, as the printed PDF gridora-cli --print-pdf
// writes: `options` are the renderer's print options one a line ("--paper", "A4",
// "--dpi", "300"; none: a print shop's page with bleed), read and checked as the
// renderer reads them. Returns the size at gridora_file_data(), or 0 with the reason in
// gridora_text().
EMSCRIPTEN_KEEPALIVE int gridora_print_pdf(const char* options)
{
    WebState& web = state();
    web.file.clear();
    static const std::vector<std::string> printOptions{"--paper", "--poster", "--width-mm", "--dpi",
                                                       "--overlap", "--bleed", "--margin"};
    std::vector<std::string> arguments{"--print-pdf", "painting.pdf"};
    std::istringstream lines(options);
    for (std::string line; std::getline(lines, line);) {
        const bool option = line.rfind("--", 0) == 0;
        if (option && std::find(printOptions.begin(), printOptions.end(), line) == printOptions.end()) {
            web.text = "unknown print option \"" + line + "\"";
            return 0;
        }
        arguments.push_back(line);
    }
    const cli::ParseOutcome parsed = cli::parseCliArguments(arguments);
    if (!parsed.error.empty()) {
        web.text = parsed.error;
        return 0;
    }
    if (web.painting.WorkBitmap.empty()) {
        web.text = "nothing is painted yet";
        return 0;
    }
    const cli::PrintPlan plan = cli::printPagesFor(parsed.options, web.painting.WorkBitmap.width(),
                                                   web.painting.WorkBitmap.height());
    if (!plan.error.empty()) {
        web.text = plan.error;
        return 0;
    }
    web.file = printPdfBytes(printRectangles(web.painting, web.values), plan.pages, "Gridora Creator painting");
    return int(web.file.size());
}

} // extern "C"
