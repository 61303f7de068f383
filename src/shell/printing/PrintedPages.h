#pragma once

#include "print/PrintGeometry.h"

#include <string>
#include <vector>

namespace gridora::shell {

// What the print options ask for: the printed size and whether it is a poster.
struct PrintChoice
{
    enum class Size { FitToPage, Width, Resolution };
    Size size = Size::FitToPage;
    double widthMm = 200;         // with Size::Width
    double dotsPerInch = 300;     // with Size::Resolution: painting pixels per inch
    bool poster = false;          // tile the printed size onto sheets
    double overlapMm = 10;        // how far a poster's sheets overlap

    friend bool operator==(const PrintChoice&, const PrintChoice&) = default;
};

// The pages to print, and whether the sheets must be turned to landscape.
struct PrintedPages
{
    std::vector<PrintPage> pages;
    bool landscape = false;
    std::string error;  // why nothing can be printed (pages empty)
};

// The pages of a painting of widthPx x heightPx on `paper` (as the printer holds it) with
// the printer's margins: fitted or centred at the chosen size on one page, or a poster on
// as many sheets as the size needs, turned where that needs fewer.
PrintedPages printedPages(const PrintChoice& choice, int widthPx, int heightPx, SizeMm paper, const Margins& margins);

} // namespace gridora::shell
