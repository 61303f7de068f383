#include "SheetFixtures.h"

#include "buildsheet/BuildSheet.h"
#include "buildsheet/SheetPages.h"
#include "buildsheet/SheetParts.h"
#include "buildsheet/SheetSymbols.h"

#include <QImage>
#include <QPainter>

#include <regex>

using namespace gridora;
using namespace gridora::test;
namespace fs = std::filesystem;

namespace {

// The page objects and the page tree's count of a PDF as the writer lays them out.
struct PdfPages
{
    int pageObjects = 0;
    int count = -1;
    int landscapePages = 0;
};

PdfPages pdfPages(const std::string& pdf)
{
    PdfPages pages;
    const std::regex page("/Type /Page\n"), count("/Count ([0-9]+)"), landscape("/MediaBox \\[0 0 842[.0]* 595");
    pages.pageObjects = int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    std::smatch m;
    if (std::regex_search(pdf, m, count))
        pages.count = std::stoi(m[1]);
    pages.landscapePages =
            int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), landscape), std::sregex_iterator()));
    return pages;
}

// A plate page drawn into an image at 10 pixels per millimetre.
QImage renderPlatePage(const BuildPlan& plan, const sheet::PlatePageLayout& page, int index)
{
    constexpr double perMm = 10.0;
    QImage image(int(page.page().width() * perMm), int(page.page().height() * perMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(perMm * 1000));
    image.setDotsPerMeterY(int(perMm * 1000));
    image.fill(Qt::white);
    QPainter painter(&image);
    sheet::drawPlatePage(painter, plan, page, index);
    return image;
}

QRgb sample(const QImage& image, QPointF mm) { return image.pixel(int(mm.x() * 10), int(mm.y() * 10)) | 0xFF000000u; }

} // namespace

TEST(BuildSheet, HasACoverAndOnePagePerPlate)
{
    struct Case { int baseplate, across, down; int landscape; };
    const Case cases[] = {
        {1, 3, 2, 1},  // a wide painting: landscape cover, portrait plate pages
        {5, 1, 2, 0},  // a tall one: everything portrait
        {7, 2, 2, 5},  // "69 x 49 pegs" plates fit best on landscape pages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("baseplate " + std::to_string(c.baseplate));
        const auto plan = paintedPlan(c.baseplate, c.across, c.down);
        TempDir dir;
        const fs::path file = dir.path / "sheet.pdf";
        const sheet::SheetResult r = sheet::writeBuildSheet(*plan, file);
        ASSERT_TRUE(r) << r.message;
        const PdfPages pages = pdfPages(readAll(file));
        EXPECT_EQ(pages.pageObjects, 1 + c.across * c.down);
        EXPECT_EQ(pages.count, 1 + c.across * c.down);
        EXPECT_EQ(pages.landscapePages, c.landscape);
    }
}

// Every cell of the page shows the colour of its own stud: the page holds exactly the
// plate's cells, in place, with the symbol of each class at the cell's centre.
TEST(BuildSheet, APlatePageHoldsExactlyItsCells)
{
    const auto plan = paintedPlan(1, 3, 2);
    const sheet::PlatePageLayout page = sheet::platePageLayout(plan->layout);
    for (int index = 0; index < plan->layout.plateCount(); ++index) {
        SCOPED_TRACE("plate " + std::to_string(index + 1));
        const QImage image = renderPlatePage(*plan, page, index);
        const AreaRect plate = plan->layout.plateRect(index);
        ClassCounts seen{};
        for (int row = 0; row < plan->layout.unitHeight; ++row)
            for (int column = 0; column < plan->layout.unitWidth; ++column) {
                const int k = plan->classes.at(plate.left + column, plate.top + row);
                const Colour32 fill = plan->colours[std::size_t(k)];
                const QRectF cell = page.cellRect(column, row);
                // Near the corner: the fill; at the centre: the class symbol (white is blank).
                const QPointF corner = cell.topLeft() + QPointF(cell.width() * 0.15, cell.height() * 0.15);
                ASSERT_EQ(sample(image, corner), fill | 0xFF000000u) << column << "," << row;
                const QRgb centre = sample(image, cell.center());
                ASSERT_EQ(centre, k == White ? fill | 0xFF000000u : sheet::symbolColour(fill).rgb())
                        << column << "," << row;
                ++seen[std::size_t(k)];
            }
        EXPECT_EQ(seen, plan->parts.perPlate[std::size_t(index)]);
        // Half a cell beyond the grid on either side there is paper, not a neighbour's cell.
        const QRectF g = page.grid;
        EXPECT_EQ(sample(image, {g.right() + page.cell / 2, g.center().y()}), 0xFFFFFFFFu);
        EXPECT_EQ(sample(image, {g.center().x(), g.bottom() + page.cell / 2}), 0xFFFFFFFFu);
    }
}

TEST(BuildSheet, ProgressCountsThePagesAndCancelKeepsTheOldFile)
{
    const auto plan = paintedPlan(2, 2, 2);
    TempDir dir;
    const fs::path file = dir.path / "sheet.pdf";
    {
        std::ofstream old(file);
        old << "old sheet";
    }
    std::vector<std::pair<int, int>> calls;
    const sheet::SheetResult cancelled = sheet::writeBuildSheet(*plan, file, [&](int done, int total) {
        calls.emplace_back(done, total);
        return done < 3;  // cancel after the cover and the first plate page
    });
    EXPECT_EQ(cancelled.status, sheet::SheetResult::Status::Cancelled);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 5}, {2, 5}, {3, 5}}));
    EXPECT_EQ(readAll(file), "old sheet");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);

    calls.clear();
    const sheet::SheetResult written = sheet::writeBuildSheet(*plan, file, [&](int done, int total) {
        calls.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(written) << written.message;
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls.back(), std::make_pair(5, 5));
    EXPECT_EQ(readAll(file).substr(0, 5), "%PDF-");
}

TEST(BuildSheet, AnUnwritableFileFailsAndNamesIt)
{
    const auto plan = paintedPlan(1, 1, 1);
    TempDir dir;
    const fs::path file = dir.path / "no-such-folder" / "sheet.pdf";
    const sheet::SheetResult r = sheet::writeBuildSheet(*plan, file);
    EXPECT_EQ(r.status, sheet::SheetResult::Status::Failed);
    EXPECT_NE(r.message.find("sheet.pdf"), std::string::npos) << r.message;
}

// Every baseplate's page keeps the grid, its rulers and the legend on the paper and apart.
TEST(SheetLayout, EveryBaseplateFitsItsPage)
{
    for (int entry = 1; entry < int(BaseplateTable.size()); ++entry) {
        SCOPED_TRACE(std::string(BaseplateTable[std::size_t(entry)].caption));
        PlateLayout plates;
        plates.baseplate = entry;
        plates.unitWidth = BaseplateTable[std::size_t(entry)].unitWidth;
        plates.unitHeight = BaseplateTable[std::size_t(entry)].unitHeight;
        plates.across = plates.down = 1;
        const sheet::PlatePageLayout l = sheet::platePageLayout(plates);
        const QRectF paper(sheet::PageMargin, sheet::PageMargin, l.page().width() - 2 * sheet::PageMargin,
                           l.page().height() - 2 * sheet::PageMargin);
        EXPECT_TRUE(paper.contains(l.grid.adjusted(-sheet::RulerDepth, -sheet::RulerDepth, 0, 0)));
        EXPECT_TRUE(paper.contains(l.legend));
        EXPECT_TRUE(paper.contains(l.header));
        EXPECT_FALSE(l.grid.intersects(l.legend));
        EXPECT_LE(l.header.bottom(), l.grid.top() - sheet::RulerDepth);
        EXPECT_NEAR(l.grid.width(), l.cell * plates.unitWidth, 1e-9);
        EXPECT_GE(l.cell, 2.9);  // large enough to read a symbol
    }
    PlateLayout wide{7, 69, 49, 1, 1};
    EXPECT_TRUE(sheet::platePageLayout(wide).landscape);
    PlateLayout square{5, 50, 50, 1, 1};
    EXPECT_FALSE(sheet::platePageLayout(square).landscape);
}

namespace {

// Where the symbol of class k marks a cell of `side` pixels in grey: the pixels whose
// grey differs clearly from the cell's own. With `outlines`, the symbol is drawn the
// way a machine without the symbol glyphs draws it.
std::vector<bool> greySymbolMarks(int k, const Palette& colours, int side, bool outlines)
{
    QImage cell(side, side, QImage::Format_RGB32);
    cell.fill(sheet::qColour(colours[std::size_t(k)]));
    {
        QPainter painter(&cell);
        const QColor ink = sheet::symbolColour(colours[std::size_t(k)]);
        if (outlines) {
            QPainterPath path;
            path.setFillRule(Qt::WindingFill);
            sheet::addSymbol(path, k, QRectF(0, 0, side, side));
            painter.fillPath(path, ink);
        } else {
            sheet::fillSymbols(painter, k, {QRectF(0, 0, side, side)}, ink);
        }
    }
    const QImage grey = cell.convertToFormat(QImage::Format_Grayscale8);
    const int ground = qGray(sheet::qColour(colours[std::size_t(k)]).rgb());
    std::vector<bool> marks;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            marks.push_back(std::abs(qGray(grey.pixel(x, y)) - ground) > 60);
    return marks;
}

} // namespace

// Printed in grey, each class's symbol still differs from every other's, drawn as glyphs
// or as outlines.
TEST(BuildSheet, SymbolsTellEveryClassApartInGrey)
{
    const Palette colours = designValues().palette();
    constexpr int side = 60;
    for (bool outlines : {false, true}) {
        SCOPED_TRACE(outlines ? "outlines" : "glyphs");
        std::array<std::vector<bool>, PixelClassCount> marks;
        for (int k = 1; k < PixelClassCount; ++k)
            marks[std::size_t(k)] = greySymbolMarks(k, colours, side, outlines);
        for (int a = 1; a < PixelClassCount; ++a)
            for (int b = a + 1; b < PixelClassCount; ++b) {
                int differing = 0;
                for (std::size_t i = 0; i < marks[std::size_t(a)].size(); ++i)
                    differing += marks[std::size_t(a)][i] != marks[std::size_t(b)][i];
                EXPECT_GT(differing, side * side / 20)
                        << sheet::classLabel(a).toStdString() << " / " << sheet::classLabel(b).toStdString();
            }
    }
}

namespace {

std::string text(const QString& s) { return s.toStdString(); }

} // namespace

// The cover's parts list and the plate legends name each class's bead in the chosen range.
TEST(BuildSheet, PegBoardSheetsNameTheBeadOfEveryColour)
{
    struct Case { const char* range; const char* red; const char* black; };
    const Case cases[] = {
        {"Hama Midi", "H05 Red", "H18 Black"},
        {"Perler", "80-19005 Red", "80-19018 Black"},
        {"Artkal S", "S34 Red", "S13 Black"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const auto plan = paintedPlan(5, 1, 2, 11, [&](ControlValues& v) { v.beadRange = c.range; });
        EXPECT_EQ(text(sheet::partDescription(*plan)), std::string(c.range) + " beads, one per peg");
        // A row for every class the painting uses, in class order.
        const std::vector<sheet::PartsRow> rows = sheet::partsRows(*plan);
        std::vector<int> used, listed;
        for (int k = 1; k < PixelClassCount; ++k)
            if (plan->parts.total[std::size_t(k)] > 0)
                used.push_back(k);
        for (const sheet::PartsRow& row : rows) {
            listed.push_back(row.k);
            EXPECT_EQ(row.count, plan->parts.total[std::size_t(row.k)]);
            EXPECT_FALSE(row.far) << text(row.part);
        }
        ASSERT_EQ(listed, used);
        ASSERT_EQ(rows.front().k, Red);
        EXPECT_EQ(text(rows.front().label), "Red areas  #FF0000");
        EXPECT_TRUE(text(rows.front().part).starts_with(std::string(c.red) + ", \u0394E00 ")) << text(rows[0].part);
        EXPECT_TRUE(text(rows.front().part).ends_with(", the range's own red")) << text(rows[0].part);
        ASSERT_EQ(rows.back().k, LineColour);
        EXPECT_TRUE(text(rows.back().part).starts_with(c.black)) << text(rows.back().part);
        const QStringList facts = sheet::beadFacts(*plan);
        ASSERT_EQ(facts.size(), 1);
        EXPECT_TRUE(text(facts[0]).starts_with(std::string("Beads: ") + c.range)) << text(facts[0]);
        EXPECT_EQ(text(sheet::legendText(*plan, Red, 12)), std::string("12 \u00d7 ") + c.red);
    }
}

TEST(BuildSheet, APaintingColourWithNoCloseBeadIsFlagged)
{
    // Magenta yellow areas: the nearest Hama Midi bead, Pastel Pink, is more than 10 away.
    const auto plan = paintedPlan(5, 1, 1, 11, [](ControlValues& v) { v.swatches[2] = 0xFF00FF; });
    const std::vector<sheet::PartsRow> rows = sheet::partsRows(*plan);
    const auto yellow = std::find_if(rows.begin(), rows.end(), [](const sheet::PartsRow& r) { return r.k == Yellow; });
    ASSERT_NE(yellow, rows.end());
    EXPECT_TRUE(yellow->far);
    EXPECT_TRUE(text(yellow->part).starts_with("H48 Pastel Pink, \u0394E00 12.5")) << text(yellow->part);
    EXPECT_TRUE(text(yellow->part).ends_with(": no close bead colour")) << text(yellow->part);
    const QStringList facts = sheet::beadFacts(*plan);
    ASSERT_EQ(facts.size(), 2);
    EXPECT_EQ(text(facts[1]), "No close bead colour (\u0394E00 above 10): yellow");
}

TEST(BuildSheet, LegoSheetsNameBrickColoursAndNoBeads)
{
    const auto plan = paintedPlan(1, 2, 1);
    EXPECT_EQ(text(sheet::partDescription(*plan)), "1 \u00d7 1 round plates (BrickLink part 4073)");
    const std::vector<sheet::PartsRow> rows = sheet::partsRows(*plan);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(text(rows[0].part), "nearest brick colour: Red (BrickLink colour 5)");
    EXPECT_TRUE(sheet::beadFacts(*plan).isEmpty());
    EXPECT_EQ(text(sheet::legendText(*plan, Red, 12)), "12 \u00d7 Red areas  #FF0000");
}
