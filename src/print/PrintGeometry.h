#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gridora {

// Reads a decimal number: digits with an optional fraction ("87.5", ".5", "12."), at most
// 15 digits, correctly rounded. By hand, since not every standard library reads
// floating-point numbers with from_chars. False, leaving `value`, for anything else.
bool parseDecimal(std::string_view text, double& value);

// Lengths on paper are millimetres; pages are measured from their top-left corner, y down.
inline constexpr double MillimetresPerInch = 25.4;
inline constexpr double PointsPerMillimetre = 72.0 / 25.4;

// The most sheets a poster may take: more is a typo in its size or resolution far more
// often than a wall to cover, and every sheet is a page of the file and of the preview.
inline constexpr int MaxPosterSheets = 1000;
// The largest side of a PDF page, 14,400 units of 1/72 inch (200 inches).
inline constexpr double MaxPdfPageMm = 14400 / PointsPerMillimetre;
// The smallest printed side: anything thinner rounds to nothing on the page.
inline constexpr double MinPrintedMm = 0.1;

struct SizeMm
{
    double width = 0;
    double height = 0;
    friend bool operator==(const SizeMm&, const SizeMm&) = default;
};

struct RectMm
{
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const RectMm&, const RectMm&) = default;
};

// The overlap of two rectangles; empty (zero size) when they do not overlap.
RectMm intersected(const RectMm& a, const RectMm& b);

// The free edge of a sheet on each side: what the printer cannot print, or what is kept
// for marks.
struct Margins
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

enum class LengthUnit { Millimetre, Centimetre, Inch };

// `value` in `unit` as millimetres.
double millimetres(double value, LengthUnit unit);

// A paper by name, upright (width <= height).
struct Paper
{
    std::string name;
    SizeMm size;
};

// The paper a name gives: A0..A6, B4, B5, Letter, Legal, Tabloid (any case), or a size of
// one's own as "WxHmm" (e.g. "300x400mm", each side 10..5000 mm); made upright.
std::optional<Paper> paperNamed(std::string_view name);
// The named papers, for a usage text.
std::string paperNameList();

// The printed size of a painting of widthPx x heightPx: at a given width (the height
// follows the painting's ratio), or at a resolution in dots (pixels) per inch.
SizeMm printedSizeByWidth(int widthPx, int heightPx, double widthMm);
SizeMm printedSizeByResolution(int widthPx, int heightPx, double dotsPerInch);

// Why a printed size cannot be printed (a side below MinPrintedMm, or not a finite
// number), or an empty string when it can.
std::string printedSizeError(SizeMm printed);
// Why a page of that size cannot go into a PDF (a side beyond MaxPdfPageMm or below
// MinPrintedMm), or an empty string when it can.
std::string pdfPageSizeError(SizeMm page);
// Millimetres as text with one decimal, for messages.
std::string millimetreText(double mm);

// The paper turned to landscape for a painting wider than high, else upright.
SizeMm orientedFor(SizeMm paper, SizeMm printed);

// A line of a cut, crop or overlap mark, in millimetres on the page.
struct MarkLine
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Text on the page: its left end on the baseline at (x, y).
struct PageLabel
{
    double x = 0;
    double y = 0;
    double sizePt = 8;
    std::string text;
};

// One printed page: where the painting lands on it and what else it carries. Both the
// PDF writer and the desktop's printing draw from this.
struct PrintPage
{
    SizeMm media;                    // the page
    std::optional<RectMm> trimBox;   // the finished size, for a print shop's page
    std::optional<RectMm> bleedBox;  // the trim with its bleed
    RectMm painting;                 // where the whole painting lands (may reach past the page)
    RectMm clip;                     // the part of the page the painting shows in
    double bleed = 0;                // how far the areas at the painting's edge reach past it
    std::vector<MarkLine> marks;     // thin black lines
    std::vector<PageLabel> labels;
};

// How a painting sits on a single page.
enum class PagePlacement { Fit, Centred };

// The painting on one page inside the margins: Fit makes it as large as the printable
// area allows at its ratio; Centred keeps `printed` and centres it there (a part larger
// than the printable area is cut off by it).
PrintPage singlePage(SizeMm page, const Margins& margins, SizeMm printed, PagePlacement placement);

// A page for a print shop: the trim is the printed size, the bleed (mm) lies around it and
// the areas at the painting's edge reach into it; crop marks stand outside the bleed.
PrintPage printShopPage(SizeMm printed, double bleed);

// One sheet of a poster: its place in the grid (from 1) and the part of the painting it
// prints, in millimetres from the painting's top-left corner.
struct PosterTile
{
    int row = 1;
    int column = 1;
    RectMm part;
};

// A painting tiled onto rows x columns sheets that overlap by `overlap` mm for glueing.
struct PosterPlan
{
    SizeMm sheet;       // the paper as the sheets are printed (upright or landscape)
    Margins margins;
    double overlap = 0;
    SizeMm printed;
    int rows = 0;
    int columns = 0;
    std::vector<PosterTile> tiles;  // row by row
    std::string error;              // why there is no plan (tiles empty)

    int sheets() const { return rows * columns; }
};

// The tiling that needs fewer sheets of `paper` upright or turned (upright on a tie).
// Each sheet prints inside its margins; its neighbours repeat `overlap` mm of it. A
// tiling of more than MaxPosterSheets sheets is refused before any tile is made: the
// error names the count and the limit. Counts are worked out in floating point and
// range-checked, so no size overflows them.
PosterPlan planPoster(SizeMm printed, SizeMm paper, const Margins& margins, double overlap);

// The pages of a poster: each tile at the top-left of the printable area, with cut marks
// at its corners, ticks where the previous sheet's edge goes, and its row and column.
std::vector<PrintPage> posterPages(const PosterPlan& plan);

} // namespace gridora
