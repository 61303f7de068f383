/*
 * Works out the pages of the --print-pdf file and writes it. printPagesFor first checks the
 * plotter page. It then picks one of three layouts: poster sheets of --poster, one page of
 * --paper, or a print shop page with bleed. Any error empties the pages, so the run can refuse to
 * print before writing anything. paperPlanFor is shared with the plotter page. writePrintOutput
 * writes the pages that printPagesFor planned.
 */
#include "CliPrint.h"

#include "CliPlot.h"
#include "CliRun.h"

#include "print/PrintPdf.h"


namespace gridora::cli {

namespace {

constexpr double DefaultDotsPerInch = 300;
constexpr double DefaultOverlap = 10, DefaultBleed = 3, DefaultMargin = 10;

} // namespace

// --width-mm takes precedence over --dpi when both are set; without either, the painting is sized
// at 300 dots per inch.
SizeMm printedSizeFor(const CliOptions& options, int widthPx, int heightPx)
{
    if (options.widthMm)
        return printedSizeByWidth(widthPx, heightPx, *options.widthMm);
    return printedSizeByResolution(widthPx, heightPx, options.dpi.value_or(DefaultDotsPerInch));
}

PrintPlan paperPlanFor(const CliOptions& options, const std::string& paper, SizeMm printed,
                       const std::string& tooLargeAdvice)
{
    PrintPlan plan;
    const double margin = options.margin.value_or(DefaultMargin);
    const Margins margins{margin, margin, margin, margin};
    // paperNamed's result is dereferenced, so `paper` must be a name it knows.
    const SizeMm sheet = orientedFor(paperNamed(paper)->size, printed);
    // A fitted painting always fits, so only an explicit size can be refused as too large.
    const bool sized = options.widthMm || options.dpi;
    // On A4 (210 x 297 mm) with a 10 mm margin, the room is 190 x 277 mm; a 105 mm margin leaves a
    // width of 0 and is refused.
    const double roomW = sheet.width - 2 * margin, roomH = sheet.height - 2 * margin;
    // A size that does not fit is refused rather than cut off.
    constexpr double Slack = 1e-6;
    if (roomW <= 0 || roomH <= 0)
        plan.error = "--margin " + millimetreText(margin) + " leaves nothing of " + paper;
    else if (sized && (printed.width > roomW + Slack || printed.height > roomH + Slack))
        plan.error = millimetreText(printed.width) + " x " + millimetreText(printed.height) + " mm does not fit on " +
                     paper + " inside " + millimetreText(margin) + " mm margins (" + millimetreText(roomW) + " x " +
                     millimetreText(roomH) + " mm)" + tooLargeAdvice;
    else
        plan.pages.push_back(singlePage(sheet, margins, printed, sized ? PagePlacement::Centred : PagePlacement::Fit));
    return plan;
}

PrintPlan printPagesFor(const CliOptions& options, int widthPx, int heightPx)
{
    PrintPlan plan;
    // The plotter's page is checked with the printed one, before anything is written.
    if (const PrintPlan plot = plotPageFor(options, widthPx, heightPx); !plot.error.empty()) {
        plan.error = plot.error;
        return plan;
    }
    if (!options.printPdf)
        return plan;
    const SizeMm printed = printedSizeFor(options, widthPx, heightPx);
    if (const std::string small = printedSizeError(printed); !small.empty()) {
        plan.error = small;
        return plan;
    }
    const double margin = options.margin.value_or(DefaultMargin);
    const Margins margins{margin, margin, margin, margin};
    if (options.poster) {
        const PosterPlan poster =
            planPoster(printed, paperNamed(*options.poster)->size, margins, options.overlap.value_or(DefaultOverlap));
        if (!poster.error.empty())
            plan.error = "--poster " + *options.poster + ": " + poster.error;
        else
            plan.pages = posterPages(poster);
    } else if (options.paper) {
        // The advice suggests printing as a poster on sheets of the same paper.
        plan = paperPlanFor(options, *options.paper, printed, ": print it as a poster (--poster " + *options.paper + ")");
    } else {
        plan.pages.push_back(printShopPage(printed, options.bleed.value_or(DefaultBleed)));
    }
    // Every page's media size is checked, but only the first error found is kept.
    for (const PrintPage& page : plan.pages)
        if (const std::string large = pdfPageSizeError(page.media); !large.empty() && plan.error.empty())
            plan.error = large;
    // On any error the plan holds no pages, so a caller can never print half of a refused plan.
    if (!plan.error.empty())
        plan.pages.clear();
    return plan;
}

int writePrintOutput(const CliOptions& options, const std::vector<PrintPage>& pages, const Painting& painting,
                     const PaintingValues& values, std::ostream& err)
{
    if (!options.printPdf)
        return ExitOk;
    const FileResult written =
        writePrintPdf(printRectangles(painting, values), pages, "Gridora Creator painting", *options.printPdf);
    if (!written) {
        err << "gridora-cli: " << written.message << "\n";
        return ExitFileError;
    }
    return ExitOk;
}

} // namespace gridora::cli
