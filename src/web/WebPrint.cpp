// The printed PDF's entry point of the web module.

#include "WebOptions.h"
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
    const auto outcome = parseDialogOptions(web, {"--print-pdf", "painting.pdf"}, options, printOptions, "print");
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
