/*
 * Picks the page layout shared by all plate pages: for each of the four choices of orientation and
 * legend place it computes the largest square cell that lets the whole plate fit between the
 * rulers and the legend, and keeps the choice with the largest cell.
 */
#include "buildsheet/SheetLayout.h"

#include <algorithm>

namespace gridora::sheet {

namespace {

constexpr double HeaderHeight = 18.0;
constexpr double LegendBelowHeight = 24.0;
constexpr double LegendRightWidth = 52.0;
constexpr double LegendGap = 5.0;

PlatePageLayout candidate(const PlateLayout& plates, bool landscape, bool legendRight)
{
    PlatePageLayout l;
    l.landscape = landscape;
    l.legendRight = legendRight;
    const QSizeF page = l.page();
    l.header = QRectF(PageMargin, PageMargin, page.width() - 2 * PageMargin, HeaderHeight);

    const double left = PageMargin + RulerDepth;
    const double top = PageMargin + HeaderHeight + RulerDepth;
    const double right = page.width() - PageMargin - (legendRight ? LegendRightWidth + LegendGap : 0.0);
    const double bottom = page.height() - PageMargin - (legendRight ? 0.0 : LegendBelowHeight + LegendGap);
    // Example, portrait with the legend below and a 32 × 32 plate: width 200 − 16 = 184 gives 5.75
    // mm, height 258 − 34 = 224 gives 7 mm, so the cell is 5.75 mm.
    l.cell = std::min((right - left) / plates.unitWidth, (bottom - top) / plates.unitHeight);

    // The grid sits centred across its room, at the top of it.
    const double width = l.cell * plates.unitWidth;
    const double height = l.cell * plates.unitHeight;
    // Only horizontal slack is split; spare height stays below the grid, where a bottom legend
    // follows at LegendGap.
    l.grid = QRectF(left + (right - left - width) / 2, top, width, height);
    if (legendRight)
        l.legend = QRectF(l.grid.right() + LegendGap, top, LegendRightWidth, height);
    else
        l.legend = QRectF(PageMargin, l.grid.bottom() + LegendGap, page.width() - 2 * PageMargin, LegendBelowHeight);
    return l;
}

} // namespace

PlatePageLayout platePageLayout(const PlateLayout& plates)
{
    PlatePageLayout best = candidate(plates, false, false);
    for (bool landscape : {false, true})
        for (bool legendRight : {false, true}) {
            const PlatePageLayout c = candidate(plates, landscape, legendRight);
            // Prefer the first on near ties: portrait with the legend below reads easiest.
            if (c.cell > best.cell * 1.02)
                best = c;
        }
    return best;
}

} // namespace gridora::sheet
