/*
 * Works out where a painting lands on paper, in millimetres. It reads paper names and decimal
 * sizes, converts units, checks printed and PDF page sizes, and lays out three kinds of print: a
 * single page, a print shop page with bleed and crop marks, or a poster tiled over overlapping
 * sheets. planPoster builds a PosterPlan, and posterPages turns its tiles into PrintPage values
 * with cut marks, overlap ticks and labels. The other two layouts give a PrintPage directly. No
 * state is shared apart from the constant paper table and limits.
 */
#include "print/PrintGeometry.h"

#include "storage/ValueText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace gridora {

namespace {

// Rounding slack: a painting that fits within a millionth of a millimetre fits.
constexpr double Slack = 1e-6;

struct NamedPaper
{
    std::string_view name;
    double width, height;
};

// The named papers, all upright. paperNamed searches them in this order and paperNameList lists
// them in it.
constexpr std::array<NamedPaper, 12> Papers{{{"A0", 841, 1189},
                                             {"A1", 594, 841},
                                             {"A2", 420, 594},
                                             {"A3", 297, 420},
                                             {"A4", 210, 297},
                                             {"A5", 148, 210},
                                             {"A6", 105, 148},
                                             {"B4", 250, 353},
                                             {"B5", 176, 250},
                                             {"Letter", 215.9, 279.4},
                                             {"Legal", 215.9, 355.6},
                                             {"Tabloid", 279.4, 431.8}}};

// Bounds in millimetres for each side of a paper given as "WxHmm"; a side outside them makes
// paperNamed give nothing.
constexpr double OwnPaperMin = 10, OwnPaperMax = 5000;

std::optional<double> decimal(std::string_view text)
{
    double value = 0;
    if (!parseDecimal(text, value))
        return std::nullopt;
    return value;
}

// Sheets along one side: the first shows `printable`, each further one `printable -
// overlap` more. A double, since a tiny step gives counts beyond any integer; infinity
// for a size that is not a finite number.
double sheetsAlong(double printed, double printable, double overlap)
{
    // A printable side no wider than the overlap would add nothing with each further sheet, so it
    // counts as endless. The negated comparison also catches NaN.
    if (!std::isfinite(printed) || !std::isfinite(printable) || !(printable > overlap))
        return HUGE_VAL;
    // Slack lets a painting that is larger than the sheet only by a rounding error still take one
    // sheet.
    if (printed <= printable + Slack)
        return 1;
    // Worked: printed 500, printable 190 and overlap 10 give 1 + ceil(310 / 180) = 3 sheets,
    // covering 0-190, 180-370 and 360-550. Subtracting Slack keeps an exact multiple from rounding
    // up to one sheet more.
    return 1 + std::ceil((printed - printable) / (printable - overlap) - Slack);
}

// A count of sheets for a message: exact while it is an integer a double holds.
std::string countText(double count)
{
    // The negated test also sends NaN and infinity to the text, not to a cast that could not hold
    // them.
    if (!(count < 1e15))
        return "more than 10^15";
    return std::to_string(static_cast<long long>(count));
}

} // namespace

bool parseDecimal(std::string_view text, double& value)
{
    // Digits are gathered as one integer and divided once by a power of ten, so the result is the
    // correctly rounded quotient of two exact doubles.
    std::uint64_t digits = 0;
    int count = 0, fraction = -1;
    for (const char c : text) {
        // Only the first point starts the fraction; a second point falls through and fails as a
        // non-digit.
        if (c == '.' && fraction < 0) {
            fraction = 0;
            continue;
        }
        // At most fifteen digits keeps `digits` below 10^15, which a double holds exactly.
        if (c < '0' || c > '9' || ++count > 15)
            return false;
        digits = digits * 10 + std::uint64_t(c - '0');
        // `fraction` counts the digits after the point, so "87.5" ends with digits 875 and
        // fraction 1, giving 875 / 10.
        if (fraction >= 0)
            ++fraction;
    }
    // Text with no digits, such as "" or ".", is refused, and `value` stays as it was.
    if (count == 0)
        return false;
    double scale = 1;  // 10^fraction, exact in a double
    for (int i = 0; i < fraction; ++i)
        scale *= 10;
    value = double(digits) / scale;
    return true;
}

RectMm intersected(const RectMm& a, const RectMm& b)
{
    const double x = std::max(a.x, b.x), y = std::max(a.y, b.y);
    const double r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    // With no overlap, the corner where the overlap would start is kept but with zero size, which
    // RectMm::empty reports as empty.
    if (r <= x || bottom <= y)
        return {x, y, 0, 0};
    return {x, y, r - x, bottom - y};
}

double millimetres(double value, LengthUnit unit)
{
    switch (unit) {
    case LengthUnit::Centimetre:
        return value * 10;
    case LengthUnit::Inch:
        return value * MillimetresPerInch;
    case LengthUnit::Millimetre:
        break;
    }
    return value;
}

std::optional<Paper> paperNamed(std::string_view name)
{
    for (const NamedPaper& p : Papers)
        if (equalsIgnoringCase(name, p.name))
            return Paper{std::string(p.name), {p.width, p.height}};
    // A size of one's own: "WxHmm".
    if (name.size() < 5 || !equalsIgnoringCase(name.substr(name.size() - 2), "mm"))
        return std::nullopt;
    const std::string_view sides = name.substr(0, name.size() - 2);
    const auto x = sides.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::optional<double> w = decimal(sides.substr(0, x)), h = decimal(sides.substr(x + 1));
    if (!w || !h || *w < OwnPaperMin || *h < OwnPaperMin || *w > OwnPaperMax || *h > OwnPaperMax)
        return std::nullopt;
    // The name is kept as written and the sides are sorted, so "400x300mm" gives an upright paper
    // 300 wide and 400 high.
    return Paper{std::string(name), {std::min(*w, *h), std::max(*w, *h)}};
}

std::string paperNameList()
{
    std::string list;
    for (const NamedPaper& p : Papers)
        list += (list.empty() ? "" : ", ") + std::string(p.name);
    return list;
}

SizeMm printedSizeByWidth(int widthPx, int heightPx, double widthMm)
{
    // The height keeps the pixel ratio: 400 x 300 pixels at 200 mm wide gives 200 x 150 mm.
    return {widthMm, widthMm * heightPx / widthPx};
}

SizeMm printedSizeByResolution(int widthPx, int heightPx, double dotsPerInch)
{
    return {widthPx * MillimetresPerInch / dotsPerInch, heightPx * MillimetresPerInch / dotsPerInch};
}

std::string millimetreText(double mm)
{
    // Lengths of 10^15 mm or more would lose their tenths or overflow the long long, so they get
    // words instead.
    if (!std::isfinite(mm) || std::fabs(mm) >= 1e15)
        return std::isfinite(mm) ? "more than 10^15" : "an endless length";
    // The value is rounded to whole tenths first, then split. For -0.5, tenths is -5, whole is 0
    // and tenth is -5, so the sign is added by hand and the tenth made positive, giving "-0.5".
    const long long tenths = std::llround(mm * 10);
    const long long whole = tenths / 10, tenth = tenths % 10;
    return (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(tenth < 0 ? -tenth : tenth);
}

std::string printedSizeError(SizeMm printed)
{
    if (!std::isfinite(printed.width) || !std::isfinite(printed.height))
        return "the printed size is not a number";
    if (printed.width < MinPrintedMm || printed.height < MinPrintedMm)
        return "the printed size " + millimetreText(printed.width) + " x " + millimetreText(printed.height) +
               " mm is too small to print (each side at least " + millimetreText(MinPrintedMm) + " mm)";
    return {};
}

std::string pdfPageSizeError(SizeMm page)
{
    // A page must pass the printed size checks first, so a non-finite or too small page reports
    // that before the PDF limit.
    if (const std::string small = printedSizeError(page); !small.empty())
        return small;
    if (page.width > MaxPdfPageMm || page.height > MaxPdfPageMm)
        return "the page would be " + millimetreText(page.width) + " x " + millimetreText(page.height) +
               " mm, larger than a PDF page can be (" + millimetreText(MaxPdfPageMm) + " mm a side)";
    return {};
}

SizeMm orientedFor(SizeMm paper, SizeMm printed)
{
    // A square painting counts as upright, and a square paper is never turned.
    const bool wide = printed.width > printed.height;
    const bool paperWide = paper.width > paper.height;
    return wide == paperWide ? paper : SizeMm{paper.height, paper.width};
}

PrintPage singlePage(SizeMm page, const Margins& m, SizeMm printed, PagePlacement placement)
{
    const RectMm printable{m.left, m.top, page.width - m.left - m.right, page.height - m.top - m.bottom};
    SizeMm size = printed;
    // Fit scales by the tighter of the two ratios, so the painting touches the printable area on
    // one pair of sides. A zero side skips the scaling and keeps `printed`.
    if (placement == PagePlacement::Fit && printed.width > 0 && printed.height > 0) {
        const double scale = std::min(printable.width / printed.width, printable.height / printed.height);
        size = {printed.width * scale, printed.height * scale};
    }
    PrintPage out;
    out.media = page;
    // Either way the painting is centred in the printable area, so a Centred painting larger than
    // that area spills equally past both sides.
    out.painting = {printable.x + (printable.width - size.width) / 2, printable.y + (printable.height - size.height) / 2,
                    size.width, size.height};
    // The clip limits what shows to the printable area, even where the painting reaches past it.
    out.clip = intersected(out.painting, printable);
    return out;
}

PrintPage printShopPage(SizeMm printed, double bleed)
{
    // Crop marks begin a little outside the bleed, so a cut a little off the trim shows none.
    constexpr double MarkGap = 2, MarkLength = 5;
    // The slug is the band around the trim that holds bleed, gap and mark. Bleed 3 gives a 10 mm
    // slug and a page 20 mm larger than the printed size on each axis.
    const double slug = bleed + MarkGap + MarkLength;
    PrintPage out;
    out.media = {printed.width + 2 * slug, printed.height + 2 * slug};
    const RectMm trim{slug, slug, printed.width, printed.height};
    out.trimBox = trim;
    out.bleedBox = RectMm{slug - bleed, slug - bleed, printed.width + 2 * bleed, printed.height + 2 * bleed};
    out.painting = trim;
    // The painting is clipped to the bleed box, not the trim, so areas at its edge can reach into
    // the bleed.
    out.clip = *out.bleedBox;
    out.bleed = bleed;
    const double near = bleed + MarkGap, far = slug;
    // Each trim edge gets two marks, each running 5 mm from `near` to `far` outside the trim:
    // horizontal ones at the top and bottom edges, vertical ones at the left and right, eight in
    // all.
    for (const double y : {trim.y, trim.bottom()}) {
        out.marks.push_back({trim.x - far, y, trim.x - near, y});
        out.marks.push_back({trim.right() + near, y, trim.right() + far, y});
    }
    for (const double x : {trim.x, trim.right()}) {
        out.marks.push_back({x, trim.y - far, x, trim.y - near});
        out.marks.push_back({x, trim.bottom() + near, x, trim.bottom() + far});
    }
    return out;
}

PosterPlan planPoster(SizeMm printed, SizeMm paper, const Margins& margins, double overlap)
{
    // Each orientation's count first; tiles only for the chosen one, within the limit.
    const auto plan = [&](SizeMm sheet, double& needed) {
        PosterPlan p;
        p.sheet = sheet;
        p.margins = margins;
        p.overlap = overlap;
        p.printed = printed;
        needed = HUGE_VAL;
        const double aw = sheet.width - margins.left - margins.right;
        const double ah = sheet.height - margins.top - margins.bottom;
        if (!(aw > overlap) || !(ah > overlap)) {
            p.error = "the printable part of the paper is no larger than the overlap";
            return p;
        }
        if (std::string small = printedSizeError(printed); !small.empty()) {
            p.error = std::move(small);
            return p;
        }
        const double columns = sheetsAlong(printed.width, aw, overlap);
        const double rows = sheetsAlong(printed.height, ah, overlap);
        needed = columns * rows;
        // The negated test also refuses a NaN or infinite count.
        if (!(needed <= MaxPosterSheets)) {
            p.error = "the poster would take " + countText(needed) + " sheets (" + countText(rows) + " rows of " +
                      countText(columns) + "), more than the limit of " + std::to_string(MaxPosterSheets) + " sheets";
            return p;
        }
        // The counts are cast to int and tiles made only after the limit check, so a huge count
        // never builds a huge vector.
        p.columns = int(columns);
        p.rows = int(rows);
        p.tiles.reserve(std::size_t(p.sheets()));
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.columns; ++c) {
                // Each tile starts one step (the printable side less the overlap) after the
                // previous one. The last tile in a row or column is cut to what remains of the
                // painting.
                const double x = c * (aw - overlap), y = r * (ah - overlap);
                p.tiles.push_back({r + 1, c + 1, {x, y, std::min(aw, printed.width - x), std::min(ah, printed.height - y)}});
            }
        return p;
    };
    // The paper is made upright first, so the two tries are its two orientations whatever order
    // its sides came in.
    const SizeMm upright{std::min(paper.width, paper.height), std::max(paper.width, paper.height)};
    double tallNeeded = 0, wideNeeded = 0;
    PosterPlan tall = plan(upright, tallNeeded);
    PosterPlan wide = plan({upright.height, upright.width}, wideNeeded);
    // When exactly one orientation gives a plan, that one wins whatever the counts.
    if (tall.error.empty() != wide.error.empty())
        return tall.error.empty() ? tall : wide;
    // Both tiled or both refused: the fewer sheets (a refusal names the smaller count).
    return tallNeeded <= wideNeeded ? tall : wide;
}

std::vector<PrintPage> posterPages(const PosterPlan& plan)
{
    static constexpr double MarkGap = 1, MarkLength = 5, LabelBaseline = 4.5;
    const Margins& m = plan.margins;
    std::vector<PrintPage> pages;
    for (const PosterTile& tile : plan.tiles) {
        PrintPage page;
        page.media = plan.sheet;
        const RectMm shown{m.left, m.top, tile.part.width, tile.part.height};
        // The whole painting is placed so that the tile's part lands on `shown`, at the top-left
        // margin corner; the clip hides the rest.
        page.painting = {shown.x - tile.part.x, shown.y - tile.part.y, plan.printed.width, plan.printed.height};
        page.clip = shown;

        // Marks run from MarkGap outside the printed part into the free edge, no further
        // than the edge of the sheet allows.
        const double leftRoom = shown.x, topRoom = shown.y;
        const double rightRoom = plan.sheet.width - shown.right(), bottomRoom = plan.sheet.height - shown.bottom();
        // A mark stops half a millimetre short of the sheet's edge. With too little room its
        // length is zero or less, and the mark is left out.
        const auto length = [](double room) { return std::min(MarkLength, room - MarkGap - 0.5); };
        const auto across = [&](double y) {  // a horizontal mark on both sides at height y
            if (length(leftRoom) > 0)
                page.marks.push_back({shown.x - MarkGap - length(leftRoom), y, shown.x - MarkGap, y});
            if (length(rightRoom) > 0)
                page.marks.push_back({shown.right() + MarkGap, y, shown.right() + MarkGap + length(rightRoom), y});
        };
        const auto down = [&](double x) {  // a vertical mark above and below at x
            if (length(topRoom) > 0)
                page.marks.push_back({x, shown.y - MarkGap - length(topRoom), x, shown.y - MarkGap});
            if (length(bottomRoom) > 0)
                page.marks.push_back({x, shown.bottom() + MarkGap, x, shown.bottom() + MarkGap + length(bottomRoom)});
        };
        across(shown.y);
        across(shown.bottom());
        down(shown.x);
        down(shown.right());
        // Where the edge of the sheet to the left (above) lies once glued over this one.
        if (tile.column > 1)
            down(shown.x + plan.overlap);
        if (tile.row > 1)
            across(shown.y + plan.overlap);

        // The label starts 3 mm past the overlap strip that the neighbouring sheet covers, and its
        // baseline stays at least half a millimetre above the sheet's bottom edge.
        page.labels.push_back({shown.x + (tile.column > 1 ? plan.overlap : 0) + 3,
                               std::min(shown.bottom() + LabelBaseline, plan.sheet.height - 0.5), 8,
                               "Row " + std::to_string(tile.row) + " of " + std::to_string(plan.rows) + ", column " +
                                   std::to_string(tile.column) + " of " + std::to_string(plan.columns)});
        pages.push_back(std::move(page));
    }
    return pages;
}

} // namespace gridora
