/*
 * Tests turning a pixel class map into plate counts and parts files. plateLayoutFor checks that a
 * painting's size is whole plates of the chosen baseplate and gives each plate's rectangle in
 * reading order. countParts tallies the classes per plate and overall, and the CSV and wanted-list
 * builders render those counts as text, which the file writers store. Small hand-made maps on a
 * layout with 2 x 2 units keep every expected number countable by hand. Choosing a bead range
 * turns the CSV columns into bead codes, and brick lookups are checked against known BrickLink
 * colours.
 */
#include "plates/BrickColours.h"
#include "plates/PartsCount.h"
#include "plates/PartsFiles.h"
#include "plates/PlateLayout.h"

#include "painting/PaintingSize.h"
#include "painting/TestPaintings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace gridora;
namespace fs = std::filesystem;

namespace {

// A class map from rows of digits 1..6.
PixelClassMap mapOf(std::initializer_list<std::string_view> rows)
{
    // Rows are appended one after another, left to right, so classes are stored row by row. The
    // width is reset for each row and ends as the last row's length, so all rows must be the same
    // length. Each digit becomes its class number by subtracting '0'.
    PixelClassMap map;
    map.height = int(rows.size());
    for (std::string_view row : rows) {
        map.width = int(row.size());
        for (char c : row)
            map.classes.push_back(std::uint8_t(c - '0'));
    }
    return map;
}

ControlValues plateValues(int baseplate, int across, int down)
{
    ControlValues v = test::designValues();
    v.baseplate = baseplate;
    v.horPlates = across;
    v.verPlates = down;
    SetQuickSize(v);
    return v;
}

// 2 x 2 plates of "32 x 32 studs" stand in for a layout whose units are 2 x 2.
PlateLayout tinyLayout(int across, int down)
{
    // The layout is built directly, so plateLayoutFor's size checks never run, and countParts and
    // the writers see 2 x 2 units.
    PlateLayout layout;
    layout.baseplate = 1;
    layout.unitWidth = 2;
    layout.unitHeight = 2;
    layout.across = across;
    layout.down = down;
    return layout;
}

std::string readAll(const fs::path& path)
{
    // The file is read in binary mode so that line ends are compared byte for byte with the
    // builders' text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(PlateLayout, BaseplateSizesSplitIntoPlatesInReadingOrder)
{
    const ControlValues v = plateValues(7, 24, 24);  // "69 x 49 pegs"
    // 24 plates of 69 across make 1656 and 24 plates of 49 down make 1176, so this size is
    // accepted.
    const PlateLayoutResult r = plateLayoutFor(v, 1656, 1176);
    ASSERT_TRUE(r.layout) << r.error;
    const PlateLayout& l = *r.layout;
    EXPECT_EQ(l.plateCount(), 576);
    EXPECT_FALSE(l.lego());
    EXPECT_DOUBLE_EQ(l.pitchMillimetres(), 5.0);
    EXPECT_EQ(l.unitName(true), "pegs");
    // Rectangles are left, top, right and bottom, with the right and bottom edges exclusive. Plate
    // 1 starts one plate width to the right, plate 24 starts the second row, and the last plate,
    // 575, spans 23 × 69 = 1587 to 1656 across and 23 × 49 = 1127 to 1176 down.
    EXPECT_EQ(l.plateRect(0), (AreaRect{0, 0, 69, 49}));
    EXPECT_EQ(l.plateRect(1), (AreaRect{69, 0, 138, 49}));
    EXPECT_EQ(l.plateRect(24), (AreaRect{0, 49, 69, 98}));
    EXPECT_EQ(l.plateRect(575), (AreaRect{1587, 1127, 1656, 1176}));

    // For baseplate 2, three plates across at 144 and one down at 48 make each plate 48 square,
    // and the layout reports itself as LEGO.
    const PlateLayoutResult lego = plateLayoutFor(plateValues(2, 3, 1), 144, 48);
    ASSERT_TRUE(lego.layout) << lego.error;
    EXPECT_TRUE(lego.layout->lego());
    EXPECT_DOUBLE_EQ(lego.layout->pitchMillimetres(), 8.0);
    // unitName(true) gave the plural for pegs above, and unitName(false) gives the singular for
    // studs here.
    EXPECT_EQ(lego.layout->unitName(false), "stud");
}

TEST(PlateLayout, SizesNotFromABaseplateAreRefusedWithAReason)
{
    struct Case { ControlValues values; int w, h; std::string mentions; };
    ControlValues none = plateValues(0, 2, 2);
    ControlValues unselected = plateValues(1, 2, 2);
    // A negative baseplate is refused in the same way as 0.
    unselected.baseplate = -1;
    const Case cases[] = {
        {none, 32, 32, "No baseplate"},
        {unselected, 64, 64, "No baseplate"},
        {plateValues(1, 2, 2), 64, 65, "64 x 65"},       // painted at another size
        {plateValues(5, 24, 16), 1200, 800 - 50, "24 x 16 plates of \"50 x 50 pegs\""},
    };
    // Each refusal gives no layout and an error naming the cause. 64 x 65 is one taller than 2 x 2
    // plates of baseplate 1 allow, and 750 is one 50-high plate row short of 16 rows.
    for (const Case& c : cases) {
        const PlateLayoutResult r = plateLayoutFor(c.values, c.w, c.h);
        EXPECT_FALSE(r.layout);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(PartsCount, EachPlateHoldsExactlyItsCells)
{
    // Two plates across, one down, 2 x 2 cells each.
    const PixelClassMap map = mapOf({"1126", "5566"});
    // Plate 0 takes columns 0 and 1 of both rows (1, 1, 5, 5), and plate 1 takes columns 2 and 3
    // (2, 6, 6, 6). ClassCounts is indexed by class number, so the entry for class 0 stays zero.
    const PartsList parts = countParts(map, tinyLayout(2, 1));
    ASSERT_EQ(parts.perPlate.size(), 2u);
    EXPECT_EQ(parts.perPlate[0], (ClassCounts{0, 2, 0, 0, 0, 2, 0}));
    EXPECT_EQ(parts.perPlate[1], (ClassCounts{0, 0, 1, 0, 0, 0, 3}));
    // The total is the per-plate counts added up, and it covers all eight cells of the map.
    EXPECT_EQ(parts.total, (ClassCounts{0, 2, 1, 0, 0, 2, 3}));
    EXPECT_EQ(totalOf(parts.total), 8);
}

TEST(PartsFiles, CsvListsEveryPlateAndTheTotals)
{
    const PixelClassMap map = mapOf({"1126", "5566", "4444", "3336"});
    const PlateLayout layout = tinyLayout(2, 2);
    // Columns are classes 1 to 6 in order, and plates are numbered from 1 with their 1-based row
    // and column. Plate 3, the lower left, holds 4, 4, 3, 3, which is two yellow and two white,
    // and the all row sums each column to 16 cells.
    EXPECT_EQ(partsCsvText(countParts(map, layout), layout),
              "plate,row,column,red,blue,yellow,white,black,line,total\n"
              "1,1,1,2,0,0,0,2,0,4\n"
              "2,1,2,0,1,0,0,0,3,4\n"
              "3,2,1,0,0,2,2,0,0,4\n"
              "4,2,2,0,0,1,2,0,1,4\n"
              "all,,,2,1,3,4,2,4,16\n");
}

TEST(PartsFiles, BeadCsvHasAColumnPerBeadWithTheClassesItServes)
{
    // Two 2 x 2 plates across of a peg board; black areas and lines share one bead.
    BuildPlan plan;
    plan.layout = tinyLayout(2, 1);
    plan.layout.baseplate = 3;
    plan.classes = mapOf({"1126", "5566"});
    plan.parts = countParts(plan.classes, plan.layout);
    plan.colours = test::designValues().palette();
    plan.colours[Yellow] = 0xFF8000;  // an orange in place of the yellow
    plan.beadRange = findBeadRange("Hama Midi");
    ASSERT_NE(plan.beadRange, nullptr);
    // Class 0 is skipped, so beads get a match only for the six painted classes.
    for (int k = 1; k < PixelClassCount; ++k)
        plan.beads[std::size_t(k)] = plan.beadRange->match(plan.colours[std::size_t(k)]);
    // Black and line both match H18, so they share one column whose header names both classes and
    // whose counts add up, 2 + 3 = 5. The orange in the yellow slot takes H79, and its column is
    // all zero because the map has no yellow cells.
    EXPECT_EQ(partsCsvText(plan),
              "plate,row,column,H05 Red (red),H08 Blue (blue),H79 Apricot (yellow),H01 White (white),"
              "H18 Black (black line),total\n"
              "1,1,1,2,0,0,0,2,4\n"
              "2,1,2,0,1,0,0,3,4\n"
              "all,,,2,1,0,0,5,8\n");
}

TEST(PartsFiles, WantedListJoinsClassesOfOneBrickColour)
{
    // Design colours: black areas and lines are one brick colour.
    const Palette colours = test::designValues().palette();
    const ClassCounts total{0, 2, 1, 0, 7, 2, 3};
    EXPECT_EQ(wantedListXml(total, colours),
              "<INVENTORY>\n"
              "  <ITEM>\n    <ITEMTYPE>P</ITEMTYPE>\n    <ITEMID>4073</ITEMID>\n    <COLOR>5</COLOR>\n"
              "    <MINQTY>2</MINQTY>\n    <REMARKS>Gridora: red</REMARKS>\n  </ITEM>\n"
              "  <ITEM>\n    <ITEMTYPE>P</ITEMTYPE>\n    <ITEMID>4073</ITEMID>\n    <COLOR>7</COLOR>\n"
              "    <MINQTY>1</MINQTY>\n    <REMARKS>Gridora: blue</REMARKS>\n  </ITEM>\n"
              "  <ITEM>\n    <ITEMTYPE>P</ITEMTYPE>\n    <ITEMID>4073</ITEMID>\n    <COLOR>1</COLOR>\n"
              "    <MINQTY>7</MINQTY>\n    <REMARKS>Gridora: white</REMARKS>\n  </ITEM>\n"
              "  <ITEM>\n    <ITEMTYPE>P</ITEMTYPE>\n    <ITEMID>4073</ITEMID>\n    <COLOR>11</COLOR>\n"
              "    <MINQTY>5</MINQTY>\n    <REMARKS>Gridora: black line</REMARKS>\n  </ITEM>\n"
              "</INVENTORY>\n");
}

TEST(PartsFiles, WritesAreAtomicAndReportTheFile)
{
    // The process id keeps this folder apart from concurrent test runs.
    const fs::path dir = fs::temp_directory_path() / ("gridora-parts-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const PixelClassMap map = mapOf({"1126", "5566"});
    const PlateLayout layout = tinyLayout(2, 1);
    const PartsList parts = countParts(map, layout);

    const fs::path csv = dir / "parts.csv";
    // Each written file must hold exactly the text that the matching builder returns.
    ASSERT_TRUE(writePartsCsv(parts, layout, csv));
    EXPECT_EQ(readAll(csv), partsCsvText(parts, layout));

    const fs::path xml = dir / "wanted.xml";
    ASSERT_TRUE(writeWantedList(parts.total, test::designValues().palette(), xml));
    EXPECT_EQ(readAll(xml), wantedListXml(parts.total, test::designValues().palette()));

    // A folder that does not exist: the failure names the file, nothing is left behind.
    const FileResult failed = writePartsCsv(parts, layout, dir / "missing" / "parts.csv");
    EXPECT_FALSE(failed);
    EXPECT_NE(failed.message.find("parts.csv"), std::string::npos) << failed.message;
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // This removes the temporary folder along with both files written into it.
    fs::remove_all(dir);
}

TEST(BrickColours, DesignColoursMapToTheBricksABuilderExpects)
{
    struct Case { std::uint32_t rgb; int brickLinkId; std::string_view name; };
    const Case cases[] = {
        {0xFF0000, 5, "Red"},
        {0x0000FF, 7, "Blue"},
        {0xFFFF00, 3, "Yellow"},                  // the design yellow takes the bricks' own yellow
        {0xFFF03A, 103, "Bright Light Yellow"},   // while the lemon tone itself is still found
        {0xFFFFFF, 1, "White"},
        {0x000000, 11, "Black"},
        {0xFF000000, 11, "Black"},                // the alpha byte is ignored
        {0xC00000, 5, "Red"},                     // a darker custom red
        {0xFF8000, 4, "Orange"},                  // pure orange is no red
        {0x808080, 85, "Dark Bluish Gray"},       // greys stay grey (RGB distance gave Dark Tan)
        {0xC0C0C0, 86, "Light Bluish Gray"},      // (and Light Aqua)
    };
    for (const Case& c : cases) {
        // nearestBrickColour returns a reference into the colour table, so the name checked is the
        // table entry's own.
        const BrickColour& b = nearestBrickColour(c.rgb);
        EXPECT_EQ(b.brickLinkId, c.brickLinkId) << std::hex << c.rgb << " -> " << b.name;
        EXPECT_EQ(b.name, c.name);
    }
}

TEST(BrickColours, EveryTableColourIsItsOwnNearest)
{
    // Catches two entries with one RGB value and an id typed twice.
    for (const BrickColour& c : brickColours()) {
        // Comparing addresses requires the lookup to return this very entry. The inner loop then
        // checks every other entry for the same BrickLink id, visiting each pair twice.
        EXPECT_EQ(&nearestBrickColour(c.rgb), &c) << c.name;
        for (const BrickColour& d : brickColours())
            if (&c != &d)
                EXPECT_NE(c.brickLinkId, d.brickLinkId) << c.name << " / " << d.name;
    }
}
