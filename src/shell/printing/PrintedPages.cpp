/*
 * Works out the pages for a print choice. It refuses an empty painting or a chosen size that
 * cannot be printed, tiles a poster through planPoster and posterPages, or places a single page
 * fitted or centred with singlePage. It also records whether the sheets are landscape.
 */
#include "printing/PrintedPages.h"

namespace gridora::shell {

PrintedPages printedPages(const PrintChoice& choice, int widthPx, int heightPx, SizeMm paper, const Margins& margins)
{
    PrintedPages out;
    if (widthPx <= 0 || heightPx <= 0) {
        out.error = "There is no painting to print.";
        return out;
    }
    // Fit-to-page takes the size by resolution as well; singlePage's Fit placement then decides
    // how that size lands on the page.
    const SizeMm printed = choice.size == PrintChoice::Size::Width
                               ? printedSizeByWidth(widthPx, heightPx, choice.widthMm)
                               : printedSizeByResolution(widthPx, heightPx, choice.dotsPerInch);
    // Only a chosen width or resolution is refused for its size; fit-to-page goes on past a size
    // error.
    if (const std::string small = printedSizeError(printed); !small.empty() && choice.size != PrintChoice::Size::FitToPage) {
        out.error = "The painting cannot be printed: " + small + ".";
        return out;
    }
    if (choice.poster) {
        if (choice.size == PrintChoice::Size::FitToPage) {
            out.error = "A poster needs a size: a width or a resolution.";
            return out;
        }
        const PosterPlan plan = planPoster(printed, paper, margins, choice.overlapMm);
        if (!plan.error.empty()) {
            out.error = "The poster cannot be tiled: " + plan.error + ".";
            return out;
        }
        out.pages = posterPages(plan);
        out.landscape = plan.sheet.width > plan.sheet.height;
        return out;
    }
    const bool fit = choice.size == PrintChoice::Size::FitToPage;
    out.pages.push_back(singlePage(paper, margins, printed, fit ? PagePlacement::Fit : PagePlacement::Centred));
    // A single page keeps the paper as it is; landscape only reports the shape of that paper.
    out.landscape = paper.width > paper.height;
    return out;
}

} // namespace gridora::shell
