/*
 * Exercises the page and poster geometry used for printing: paper sizes found by name or typed as
 * millimetres, unit and resolution conversions, placement of a painting on one page, poster plans
 * split into overlapping tiles, size limits for posters and PDF pages, the marks drawn on poster
 * and print-shop sheets, and decimal parsing. Each test calls the free functions of
 * PrintGeometry.h directly and checks their numbers, so the tests share no state and may run in
 * any order. Lengths are in millimetres throughout.
 */
#include "print/PrintGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace gridora;

namespace {
// Allowance for positions computed through divisions, where exact equality could miss by a
// rounding step.
constexpr double Tolerance = 1e-9;
}

TEST(PrintGeometry, PapersByNameAndSizesOfOnesOwn)
{
    struct Case { const char* name; double width, height; };
    // Names match in any case, and typed sizes need an mm suffix in any case; typed sizes come
    // back with the shorter side as width, so "400X300MM" and "297.5x210mm" both end up upright.
    for (const Case c : {Case{"A4", 210, 297}, {"a3", 297, 420}, {"A0", 841, 1189}, {"Letter", 215.9, 279.4},
                         {"300x400mm", 300, 400}, {"400X300MM", 300, 400}, {"297.5x210mm", 210, 297.5}}) {
        const std::optional<Paper> paper = paperNamed(c.name);
        ASSERT_TRUE(paper) << c.name;
        EXPECT_DOUBLE_EQ(paper->size.width, c.width) << c.name;
        EXPECT_DOUBLE_EQ(paper->size.height, c.height) << c.name;
    }
    // Refused: empty text, an unknown name, no unit or the wrong unit, a missing side, sides too
    // small or too large, a sign, and letters in place of digits.
    for (const char* bad : {"", "A9", "300x400", "300x400cm", "x400mm", "5x400mm", "300x9000mm", "-300x400mm", "axbmm"})
        EXPECT_FALSE(paperNamed(bad)) << bad;
}

TEST(PrintGeometry, PrintedSizeByLengthOrResolution)
{
    EXPECT_DOUBLE_EQ(millimetres(3, LengthUnit::Centimetre), 30);
    EXPECT_DOUBLE_EQ(millimetres(2, LengthUnit::Inch), 50.8);
    // The height follows the pixel ratio: 150 mm * 800 / 1200 = 100 mm.
    const SizeMm byWidth = printedSizeByWidth(1200, 800, 150);
    EXPECT_DOUBLE_EQ(byWidth.height, 100);
    // Each pixel is 25.4 / 300 mm, so 1200 pixels print 1200 * 25.4 / 300 = 101.6 mm wide.
    const SizeMm at300 = printedSizeByResolution(1200, 800, 300);
    EXPECT_DOUBLE_EQ(at300.width, 101.6);
    EXPECT_DOUBLE_EQ(at300.height, 800 * 25.4 / 300);
}

TEST(PrintGeometry, FitAndCentredOnOnePage)
{
    const SizeMm a4{210, 297};
    // The printable area is 190 x 277 mm.
    const Margins m{10, 10, 10, 10};
    // A wide painting fitted: as wide as the printable area, centred top to bottom.
    const PrintPage fit = singlePage(a4, m, {150, 100}, PagePlacement::Fit);
    // Fit scales 150 x 100 up to the printable width of 190 mm, which makes it 126.67 mm high,
    // with its centre at the page's centre of 148.5 mm.
    EXPECT_NEAR(fit.painting.width, 190, Tolerance);
    EXPECT_NEAR(fit.painting.height, 190.0 * 2 / 3, Tolerance);
    EXPECT_NEAR(fit.painting.x, 10, Tolerance);
    EXPECT_NEAR(fit.painting.y + fit.painting.height / 2, 297.0 / 2, Tolerance);
    EXPECT_NEAR(fit.clip.height, fit.painting.height, Tolerance);

    const PrintPage centred = singlePage(a4, m, {150, 100}, PagePlacement::Centred);
    // Centred keeps the natural size: x = (210 - 150) / 2 = 30, y = (297 - 100) / 2 = 98.5.
    EXPECT_EQ(centred.painting, (RectMm{30, 98.5, 150, 100}));
    // Larger than the printable area: the margins cut it off.
    const PrintPage large = singlePage(a4, m, {250, 100}, PagePlacement::Centred);
    // A 250 mm width centred starts at x = -20; the clip is its overlap with the printable area
    // from 10 to 200 mm, so 190 wide, at full height.
    EXPECT_EQ(large.clip, (RectMm{10, 98.5, 190, 100}));
    // The paper is turned so that its long side runs along the painting's long side, and it is
    // left as it is when they already agree.
    EXPECT_EQ(orientedFor(a4, {150, 100}), (SizeMm{297, 210}));
    EXPECT_EQ(orientedFor(a4, {100, 150}), a4);
}

// A 600 x 400 mm poster on A4 with 5 mm margins and 10 mm overlap: 4 x 2 upright sheets
// (8) beat 3 x 3 turned ones (9).
TEST(PrintGeometry, PosterTakesTheOrientationWithFewerSheetsAndOverlapsExactly)
{
    const Margins m{5, 5, 5, 5};
    // Upright, each sheet prints 200 x 287 and advances 190 x 277 once the overlap is taken off: 4
    // columns (200 + 3 * 190 >= 600) and 2 rows (287 + 277 >= 400). Turned, it needs 3 columns and
    // 3 rows, because 200 + 190 < 400.
    const PosterPlan plan = planPoster({600, 400}, {210, 297}, m, 10);
    ASSERT_TRUE(plan.error.empty()) << plan.error;
    EXPECT_EQ(plan.sheet, (SizeMm{210, 297}));
    EXPECT_EQ(plan.columns, 4);
    EXPECT_EQ(plan.rows, 2);
    ASSERT_EQ(plan.tiles.size(), 8u);
    // Neighbours share exactly the overlap; the last ones end at the painting's edge.
    for (const PosterTile& t : plan.tiles) {
        // No part is larger than the printable area of an upright sheet.
        EXPECT_LE(t.part.width, 200 + Tolerance);
        EXPECT_LE(t.part.height, 287 + Tolerance);
        // Tiles are stored row by row, so the left neighbour sits at index (row - 1) * 4 + column
        // - 2.
        if (t.column > 1)
            EXPECT_NEAR(plan.tiles[std::size_t((t.row - 1) * 4 + t.column - 2)].part.right() - t.part.x, 10, Tolerance);
        // The last column and row are cut short so that they end at the painting's edge.
        if (t.column == 4)
            EXPECT_NEAR(t.part.right(), 600, Tolerance);
        if (t.row == 2)
            EXPECT_NEAR(t.part.bottom(), 400, Tolerance);
    }
    // A turned sheet wins when it needs fewer: 280 x 190 mm fits one landscape A4.
    const PosterPlan wide = planPoster({280, 190}, {210, 297}, m, 10);
    EXPECT_EQ(wide.sheets(), 1);
    EXPECT_EQ(wide.sheet, (SizeMm{297, 210}));
    // With 100 mm margins, either orientation prints no more than 10 mm in one direction, which is
    // no more than the overlap, so no tile can step on and the plan reports an error.
    EXPECT_FALSE(planPoster({600, 400}, {210, 297}, {100, 100, 100, 100}, 10).error.empty());
}

// Sizes a typo gives: each is refused before a tile is made, naming the count and the
// limit; counts beyond any integer are refused as well, without overflow.
TEST(PrintGeometry, PostersBeyondTheSheetLimitAreRefusedWithTheirCount)
{
    const Margins none{0, 0, 0, 0}, tens{10, 10, 10, 10};
    struct Case
    {
        const char* what;
        SizeMm printed, paper;
        Margins margins;
        double overlap;
        std::string count;  // "" when the poster is accepted
    };
    const std::vector<Case> cases{
        {"exactly the limit", {100 * 10, 10 * 10}, {10, 10}, none, 0, ""},
        {"one more than the limit", {100 * 10 + 1, 10 * 10}, {10, 10}, none, 0, "1010 sheets (10 rows of 101)"},
        {"10 m on 10 mm paper", {10000, 10000}, {10, 10}, none, 0, "1000000 sheets (1000 rows of 1000)"},
        {"A6 at 1 dpi", {13333 * 25.4, 13333 * 25.4}, {105, 148}, tens, 10, "sheets ("},
        {"a step of a millionth of a millimetre", {338658, 338658}, {10, 10}, {0, 0, 0, 9.999999}, 0,
         "more than 10^15 sheets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PosterPlan plan = planPoster(c.printed, c.paper, c.margins, c.overlap);
        if (c.count.empty()) {
            EXPECT_EQ(plan.error, "");
            // An accepted plan builds every one of its tiles.
            EXPECT_EQ(plan.sheets(), MaxPosterSheets);
            EXPECT_EQ(plan.tiles.size(), std::size_t(MaxPosterSheets));
            continue;
        }
        EXPECT_NE(plan.error.find(c.count), std::string::npos) << plan.error;
        EXPECT_NE(plan.error.find("more than the limit of 1000 sheets"), std::string::npos) << plan.error;
        // A refused plan holds no tiles and counts zero sheets.
        EXPECT_TRUE(plan.tiles.empty());
        EXPECT_EQ(plan.sheets(), 0);
    }
}

TEST(PrintGeometry, PagesBeyondAPdfPageOrThinnerThanPrintCanShowAreRefused)
{
    struct Case
    {
        SizeMm size;
        const char* reason;  // "" when the page is fine
    };
    const std::vector<Case> cases{
        {{210, 297}, ""},
        {{MaxPdfPageMm, 10}, ""},
        {{MaxPdfPageMm + 0.1, 10}, "larger than a PDF page can be (5080.0 mm a side)"},
        {{10, 338658}, "338658.0 mm, larger than a PDF page"},
        {{1, 0.000075}, "too small to print"},
        {{0, 10}, "too small to print"},
        {{std::nan(""), 10}, "not a number"},
        {{10, HUGE_VAL}, "not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width) + " x " + std::to_string(c.size.height));
        const std::string error = pdfPageSizeError(c.size);
        // An empty reason marks a page that must pass.
        if (*c.reason == '\0')
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Printed sizes have a floor: a side below MinPrintedMm is refused, and MinPrintedMm itself is
    // accepted.
    EXPECT_NE(printedSizeError({1, 1.0 / 13333}).find("too small"), std::string::npos);
    EXPECT_EQ(printedSizeError({1, MinPrintedMm}), "");
}

TEST(PrintGeometry, PosterSheetsCarryMarksAndTheirPlace)
{
    // The printable area is 190 x 277 mm, and tiles step 180 x 267 mm.
    const PosterPlan plan = planPoster({600, 400}, {210, 297}, {10, 10, 10, 10}, 10);
    const std::vector<PrintPage> pages = posterPages(plan);
    ASSERT_EQ(pages.size(), std::size_t(plan.sheets()));
    // Pages follow the tile order, row by row.
    const PrintPage& second = pages[1];  // row 1, column 2
    EXPECT_EQ(second.labels.at(0).text, "Row 1 of " + std::to_string(plan.rows) + ", column 2 of " +
                                            std::to_string(plan.columns));
    // The sheet shows the painting from x = 180 mm (190 printable less 10 overlap).
    EXPECT_NEAR(second.painting.x, 10 - 180, Tolerance);
    // The clip is the printable area, so the overlap from the first sheet prints again at this
    // sheet's left edge.
    EXPECT_EQ(second.clip, (RectMm{10, 10, 190, 277}));
    // Eight corner marks plus two overlap ticks; every mark lies in the free edge.
    EXPECT_EQ(second.marks.size(), 10u);
    // A mark may touch the printable area's border but never lie strictly inside it, and it must
    // stay on the sheet.
    for (const MarkLine& mark : second.marks) {
        const bool inside = std::min(mark.x1, mark.x2) > 10 && std::max(mark.x1, mark.x2) < 200 &&
                            std::min(mark.y1, mark.y2) > 10 && std::max(mark.y1, mark.y2) < 287;
        EXPECT_FALSE(inside);
        EXPECT_GE(std::min(mark.x1, mark.x2), 0);
        EXPECT_LE(std::max(mark.y1, mark.y2), 297);
    }
}

TEST(PrintGeometry, PrintShopPageHasTrimBleedAndCropMarksOutsideTheBleed)
{
    // A 200 x 100 mm trim with a 3 mm bleed gives a bleed box 3 mm larger on every side, 206 mm
    // wide.
    const PrintPage page = printShopPage({200, 100}, 3);
    ASSERT_TRUE(page.trimBox && page.bleedBox);
    EXPECT_NEAR(page.trimBox->width, 200, Tolerance);
    EXPECT_NEAR(page.bleedBox->width, 206, Tolerance);
    EXPECT_NEAR(page.bleedBox->x, page.trimBox->x - 3, Tolerance);
    // The painting fills the trim box, while the clip reaches out to the bleed box, so edge areas
    // print past the trim.
    EXPECT_EQ(page.clip, *page.bleedBox);
    EXPECT_EQ(page.painting, *page.trimBox);
    EXPECT_EQ(page.marks.size(), 8u);
    // Crop marks may meet the bleed box's border but must not cross into it, and they must stay
    // within the media.
    for (const MarkLine& mark : page.marks) {
        const RectMm& b = *page.bleedBox;
        const bool inBleed = std::max(mark.x1, mark.x2) > b.x && std::min(mark.x1, mark.x2) < b.right() &&
                             std::max(mark.y1, mark.y2) > b.y && std::min(mark.y1, mark.y2) < b.bottom();
        EXPECT_FALSE(inBleed);
        EXPECT_GE(std::min(mark.x1, mark.x2), 0);
        EXPECT_LE(std::max(mark.x1, mark.x2), page.media.width);
    }
}

// Decimal text as typed for lengths, and the numbers the PDF is written with.
TEST(PrintGeometry, DecimalsReadAndWrittenTheSameOnEveryLibrary)
{
    const std::pair<const char*, double> read[] = {
        {"87.5", 87.5}, {"150", 150}, {".5", 0.5}, {"12.", 12}, {"0.1", 0.1}, {"297.0001", 297.0001},
    };
    // Digits with at most one point are accepted, with either side of the point allowed to be
    // empty but not both.
    for (const auto& [text, expected] : read) {
        double value = -1;
        EXPECT_TRUE(gridora::parseDecimal(text, value)) << text;
        EXPECT_EQ(value, expected) << text;
    }
    // Signs, exponents, units, leading spaces and a sixteen-digit number are refused, and a
    // refused text leaves the value at -1.
    for (const char* bad : {"", ".", "1.2.3", "-1", "1e3", "12mm", " 5", "1234567890123456"}) {
        double value = -1;
        EXPECT_FALSE(gridora::parseDecimal(bad, value)) << bad;
        EXPECT_EQ(value, -1) << bad;
    }
}
