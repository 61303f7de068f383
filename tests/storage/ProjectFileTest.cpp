/*
 * Tests the XML project format. WriteProject and projectText turn a Painting plus ControlValues
 * into exact CRLF text, and ReadProject parses it back, refills the area tables and redraws the
 * bitmap. Real Type 1 paintings must survive the round trip pixel for pixel, and so must hand-made
 * tables with freed slots. TwoAreas supplies a painting whose every value differs from the
 * defaults. ReadCase reads into slots that are already filled, so fields the reader skips stay
 * visible. The error tests check that each failure names the file and the element, and leaves both
 * the painting and the values exactly as they were.
 */
#include "StorageTestSupport.h"

#include "painting/RandomGenerator.h"
#include "painting/TypeOne.h"
#include "storage/ProjectFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace gridora {
namespace {

using test::readBytes;
using test::replaced;
using test::TempFolder;
using test::writeBytes;

// Paintings are large (three tables of 22001 slots and a bitmap): keep them on the heap.
std::unique_ptr<Painting> newPainting() { return std::make_unique<Painting>(); }

// Two areas side by side on a 300 x 200 canvas, with parameters that all differ from
// the defaults so that each element shows where it comes from.
struct TwoAreas
{
    // Owned through unique_ptr so that each fixture keeps its large Painting off the stack.
    std::unique_ptr<Painting> painting = newPainting();
    ControlValues values;

    // Fills slots 1 and 2 only and sets AreaCount to match; the loops elsewhere run from 1 to
    // AreaCount, so slot 0 is not part of the table.
    TwoAreas()
    {
        Painting& p = *painting;
        p.width = 300;
        p.height = 200;
        p.type = 2;
        p.AreaCount = 2;
        p.AreaTable[1] = {0, 0, 150, 200};
        p.AreaSize[1] = 30000;
        p.AreaColour[1] = Red;
        p.AreaTable[2] = {150, 0, 300, 200};
        p.AreaSize[2] = 30000;
        p.AreaColour[2] = White;
        values.paintType = 2;
        // Written as gridwidth 24 in TwoAreasText, so the file holds a different number from this
        // field.
        values.gridSize = 12;
        values.drawEdge = false;
        values.minBar = 7;
        values.widthBar = 5;
        values.iterBar = 3;
        values.horPlates = 2;
        values.verPlates = 3;
        values.maxCellBar = 55;
        values.swatches = {0xC00000, 0x0000C0, 0xF0E000, 0xFAFAFA, 0x101010, 0x202020};
        values.redShare = 11, values.blueShare = 12, values.yellowShare = 13;
        values.whiteShare = 14, values.blackShare = 15;
        // horSpin and verSpin are stored as horz and vert, apart from the painting's own width and
        // height.
        values.horSpin = 1216;
        values.verSpin = 816;
        values.baseplate = 3;
        // The size of the next painting is no part of this one.
        values.paintWidth = 999;
        // TwoAreasText still says 300 x 200, which shows that width and height come from the
        // painting and not from these two fields.
        values.paintHeight = 777;
    }
};

// The exact bytes WriteProject must produce for TwoAreas: CRLF endings, two-space indents, edge as
// False, swatches as six hex digits without a prefix, and area colours as names. A fully drawn
// area carries all six children in a fixed order.
const char* const TwoAreasText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<dataset>\r\n"
                                 "  <type>2</type>\r\n"
                                 "  <width>300</width>\r\n"
                                 "  <height>200</height>\r\n"
                                 "  <edge>False</edge>\r\n"
                                 "  <gridwidth>24</gridwidth>\r\n"
                                 "  <minimum>7</minimum>\r\n"
                                 "  <penwidth>5</penwidth>\r\n"
                                 "  <iterations>3</iterations>\r\n"
                                 "  <horplates>2</horplates>\r\n"
                                 "  <verplates>3</verplates>\r\n"
                                 "  <cell>55</cell>\r\n"
                                 "  <colour1>C00000</colour1>\r\n"
                                 "  <colour2>0000C0</colour2>\r\n"
                                 "  <colour3>F0E000</colour3>\r\n"
                                 "  <colour4>FAFAFA</colour4>\r\n"
                                 "  <colour5>101010</colour5>\r\n"
                                 "  <colour6>202020</colour6>\r\n"
                                 "  <red>11</red>\r\n"
                                 "  <blue>12</blue>\r\n"
                                 "  <yellow>13</yellow>\r\n"
                                 "  <white>14</white>\r\n"
                                 "  <black>15</black>\r\n"
                                 "  <horz>1216</horz>\r\n"
                                 "  <vert>816</vert>\r\n"
                                 "  <baseplate>3</baseplate>\r\n"
                                 "  <areas>\r\n"
                                 "    <area number=\"1\">\r\n"
                                 "      <left>0</left>\r\n"
                                 "      <top>0</top>\r\n"
                                 "      <right>150</right>\r\n"
                                 "      <bottom>200</bottom>\r\n"
                                 "      <size>30000</size>\r\n"
                                 "      <color>Red</color>\r\n"
                                 "    </area>\r\n"
                                 "    <area number=\"2\">\r\n"
                                 "      <left>150</left>\r\n"
                                 "      <top>0</top>\r\n"
                                 "      <right>300</right>\r\n"
                                 "      <bottom>200</bottom>\r\n"
                                 "      <size>30000</size>\r\n"
                                 "      <color>White</color>\r\n"
                                 "    </area>\r\n"
                                 "  </areas>\r\n"
                                 "</dataset>\r\n";

// A real Type 1 painting, made as "Create painting" makes it.
void makeTypeOne(Painting& painting, ControlValues& values, int width, int height, std::uint32_t seed)
{
    // randomise off and fixSeed make MakeGridora repeatable, so each seed gives the same painting
    // every run.
    values.paintWidth = width;
    values.paintHeight = height;
    values.randomise = false;
    values.swatches = DesignSwatchColours;
    RandomGenerator random;
    random.fixSeed(seed);
    MakeGridora(painting, values, random);
}

// Compares the painting's size, type, all three tables and the bitmap; ControlValues are left to
// the callers.
void expectSamePainting(const Painting& a, const Painting& b)
{
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.AreaCount, b.AreaCount);
    EXPECT_TRUE(a.AreaTable == b.AreaTable);
    EXPECT_TRUE(a.AreaSize == b.AreaSize);
    EXPECT_TRUE(a.AreaColour == b.AreaColour);
    EXPECT_TRUE(a.WorkBitmap == b.WorkBitmap);
}

TEST(WriteProject, ExactBytesOfTwoAreas)
{
    TempFolder folder;
    const TwoAreas fixture;
    ASSERT_TRUE(WriteProject(folder / "two.xml", *fixture.painting, fixture.values));
    // Byte for byte, so any change to spacing, line endings or element order breaks this test.
    EXPECT_EQ(readBytes(folder / "two.xml"), TwoAreasText);
}

// A fresh Painting has no areas; the file then takes its width and height from the requested next
// size and closes areas with a self-closing tag.
TEST(WriteProject, NoPaintingYetGivesSelfClosingAreasAndTheNextSize)
{
    auto painting = newPainting();
    ControlValues values;
    values.swatches = DesignSwatchColours;
    values.paintWidth = 640;
    values.paintHeight = 480;
    const std::string text = projectText(*painting, values);
    EXPECT_NE(text.find("\r\n  <width>640</width>\r\n  <height>480</height>\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("  <baseplate>0</baseplate>\r\n  <areas/>\r\n</dataset>\r\n")) << text;

    // Reading it back gives no areas and a white canvas with only the edge lines.
    TempFolder folder;
    writeBytes(folder / "empty.xml", text);
    auto read = newPainting();
    ControlValues readValues;
    ASSERT_TRUE(ReadProject(folder / "empty.xml", *read, readValues));
    EXPECT_EQ(read->AreaCount, 0);
    // swatches[3] is the background colour and swatches[5] the edge colour: columns 0 and 1 are
    // edge and column 2 is background, so with these values the left edge is two pixels wide.
    EXPECT_EQ(read->WorkBitmap.pixel(320, 240), opaque(values.swatches[3]));
    EXPECT_EQ(read->WorkBitmap.pixel(0, 0), opaque(values.swatches[5]));
    EXPECT_EQ(read->WorkBitmap.pixel(1, 240), opaque(values.swatches[5]));
    EXPECT_EQ(read->WorkBitmap.pixel(2, 240), opaque(values.swatches[3]));

    // Without the edge line the canvas is all white.
    writeBytes(folder / "empty.xml", replaced(text, "<edge>True</edge>", "<edge>False</edge>"));
    ASSERT_TRUE(ReadProject(folder / "empty.xml", *read, readValues));
    EXPECT_EQ(read->WorkBitmap.pixel(0, 0), opaque(values.swatches[3]));
}

TEST(WriteProject, PaintingKeepsItsOwnSizeWhileTheControlsAskForAnother)
{
    auto painting = newPainting();
    ControlValues values;
    // The painting is made at 400 x 304; the later changes to the spins and the requested size
    // must not alter the stored width and height.
    makeTypeOne(*painting, values, 400, 304, 11);
    values.horSpin = 1600;
    values.verSpin = 960;
    values.paintWidth = 1600;
    values.paintHeight = 960;
    const std::string text = projectText(*painting, values);
    EXPECT_NE(text.find("<width>400</width>\r\n  <height>304</height>"), std::string::npos);
    EXPECT_NE(text.find("<horz>1600</horz>\r\n  <vert>960</vert>"), std::string::npos);
}

// Pen widths 1, 4, 5, 12 and 13 cover the single-pixel frames and both odd and even pens, each
// with and without the edge and with auto-merge on and off.
TEST(ReadProject, TypeOnePaintingComesBackPixelForPixel)
{
    struct Case
    {
        int pen;
        bool edge;
        bool merge;
    };
    // Pen 1 draws the single-pixel frames, odd pens the extra centre lines.
    for (const Case c : {Case{1, true, false}, Case{4, true, true}, Case{5, false, false}, Case{12, false, true},
                         Case{13, true, false}}) {
        SCOPED_TRACE("pen " + std::to_string(c.pen) + (c.edge ? " edge" : " no edge"));
        TempFolder folder;
        auto made = newPainting();
        ControlValues values;
        values.widthBar = c.pen;
        values.drawEdge = c.edge;
        values.autoMerge = c.merge;
        makeTypeOne(*made, values, 480, 352, 7 + std::uint32_t(c.pen));
        ASSERT_TRUE(WriteProject(folder / "p.xml", *made, values));

        auto read = newPainting();
        ControlValues readValues;
        // ratioBar is not in the file, so a value set before reading must survive it.
        readValues.ratioBar = 27;
        ASSERT_TRUE(ReadProject(folder / "p.xml", *read, readValues));
        EXPECT_TRUE(read->WorkBitmap == made->WorkBitmap);
        EXPECT_EQ(read->AreaCount, made->AreaCount);
        for (int i = 1; i <= made->AreaCount; ++i) {
            ASSERT_EQ(read->AreaTable[std::size_t(i)], made->AreaTable[std::size_t(i)]) << "slot " << i;
            ASSERT_EQ(read->AreaColour[std::size_t(i)], made->AreaColour[std::size_t(i)]) << "slot " << i;
            ASSERT_EQ(read->AreaSize[std::size_t(i)], made->AreaSize[std::size_t(i)]) << "slot " << i;
        }
        // Builds the values reading should give. autoMerge is off after any read. randomise is not
        // stored, so it keeps the fresh ControlValues' value, true here. The requested size
        // becomes the file's 480 x 352.
        ControlValues expected = values;
        expected.autoMerge = false;
        expected.ratioBar = 27;  // not stored: stays as it was
        expected.randomise = true;
        expected.paintWidth = 480;
        expected.paintHeight = 352;
        EXPECT_EQ(readValues, expected);
        // Saving again gives the same file.
        EXPECT_EQ(projectText(*read, readValues), readBytes(folder / "p.xml"));
    }
}

// A freed slot is written as four -1 coordinates but keeps its old size and colour. A colour of 0
// is written as an empty name and left unfilled. Slot 5 overlaps slot 1, which tests the drawing
// order.
TEST(ReadProject, HandMadeTableWithFreedSlotsRoundTrips)
{
    TempFolder folder;
    TwoAreas fixture;
    Painting& p = *fixture.painting;
    p.AreaCount = 5;
    p.AreaTable[2] = FreeSlot;  // emptied by a merge: keeps its old size and colour
    p.AreaSize[2] = 1234;
    p.AreaTable[3] = {150, 0, 300, 100};
    p.AreaColour[3] = Blue;
    p.AreaTable[4] = {150, 100, 300, 200};
    p.AreaColour[4] = 0;  // no colour: not filled, written without a name
    p.AreaTable[5] = {10, 10, 60, 60};
    p.AreaColour[5] = Black;
    // Redraws WorkBitmap from the edited tables first, so expectSamePainting also compares the
    // bitmap the reader draws against this one.
    rebuildPicture(p, fixture.values);
    ASSERT_TRUE(WriteProject(folder / "p.xml", p, fixture.values));
    const std::string text = readBytes(folder / "p.xml");
    EXPECT_NE(text.find("<left>-1</left>\r\n      <top>-1</top>\r\n      <right>-1</right>\r\n"
                        "      <bottom>-1</bottom>\r\n      <size>1234</size>\r\n      <color>White</color>"),
              std::string::npos);
    EXPECT_NE(text.find("<color></color>"), std::string::npos);

    auto read = newPainting();
    ControlValues values;
    ASSERT_TRUE(ReadProject(folder / "p.xml", *read, values));
    expectSamePainting(*read, p);
    EXPECT_FALSE(read->AreaTable[2].inUse());
    // The uncoloured slot shows the background.
    EXPECT_EQ(read->WorkBitmap.pixel(225, 150), opaque(fixture.values.swatches[3]));
    EXPECT_EQ(read->WorkBitmap.pixel(225, 50), opaque(fixture.values.swatches[1]));
}

// The fixture's text with one change, read into a painting that already holds slots
// 1 and 2 with other contents, so that "left as it was" shows.
struct ReadCase
{
    // Each case reads into its own fresh painting, so results never leak from one case into the
    // next.
    std::unique_ptr<Painting> painting = newPainting();
    ControlValues values;
    FileResult result;

    explicit ReadCase(const std::string& text)
    {
        // Slots 1 and 2 get contents unlike the file's, so a field the reader does not overwrite
        // keeps this sentinel value.
        painting->AreaTable[1] = {1, 2, 3, 4};
        painting->AreaColour[1] = Yellow;
        painting->AreaTable[2] = {5, 6, 7, 8};
        painting->AreaSize[2] = 99;
        painting->AreaColour[2] = Black;
        TempFolder folder;
        writeBytes(folder / "case.xml", text);
        // The folder only lives for the constructor, so the read must finish here; the test
        // afterwards looks only at painting, values and result.
        result = ReadProject(folder / "case.xml", *painting, values);
    }
};

TEST(ReadProject, LookupRules)
{
    const std::string base = TwoAreasText;
    {
        SCOPED_TRACE("names under the root match in any case, the first of a name counts");
        std::string text = replaced(base, "<type>2</type>", "<TYPE>1</TYPE>");
        // The first width, 300, must win over the later WIDTH 20, even though both names match
        // when case is ignored.
        text = replaced(text, "<width>300</width>", "<Width>300</Width>\r\n<WIDTH>20</WIDTH>");
        text = replaced(text, "<areas>", "<AREAS>");
        text = replaced(text, "</areas>", "</AREAS>");
        const ReadCase c(text);
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.values.paintType, 1);
        EXPECT_EQ(c.painting->width, 300);
        EXPECT_EQ(c.painting->AreaCount, 2);
    }
    {
        SCOPED_TRACE("an element spelled \"Area\" is skipped but still counts");
        // Inside areas the name is case-sensitive: Area is not read, yet it still takes slot 2, so
        // AreaCount is 2 while slot 2 keeps its sentinel rectangle, size and colour.
        std::string text = replaced(base, "<area number=\"2\">", "<Area number=\"2\">");
        text = replaced(text, "</area>\r\n  </areas>", "</Area>\r\n  </areas>");
        const ReadCase c(text);
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.painting->AreaCount, 2);
        EXPECT_EQ(c.painting->AreaTable[2], (AreaRect{5, 6, 7, 8}));
        EXPECT_EQ(c.painting->AreaSize[2], 99);
        EXPECT_EQ(c.painting->AreaColour[2], Black);
    }
    {
        SCOPED_TRACE("the children of an area are taken by position");
        // Children are read by position, so the first child fills Left whatever its name: top 7
        // becomes Left and left 9 becomes Top, giving {7, 9, 150, 200}.
        const ReadCase c(replaced(base, "<left>0</left>\r\n      <top>0</top>", "<top>7</top>\r\n<left>9</left>"));
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.painting->AreaTable[1], (AreaRect{7, 9, 150, 200}));
    }
    {
        SCOPED_TRACE("a colour name in another case leaves the slot's colour");
        // Colour names match case-sensitively: red is unknown, so slot 1 keeps its sentinel
        // Yellow, while its rectangle is still read.
        const ReadCase c(replaced(base, "<color>Red</color>", "<color>red</color>"));
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.painting->AreaColour[1], Yellow);
        EXPECT_EQ(c.painting->AreaTable[1], (AreaRect{0, 0, 150, 200}));
    }
    {
        SCOPED_TRACE("the number attribute is not read; comments and text between areas are ignored");
        // The first area, although numbered 2, fills slot 1, and the second area, with no
        // attribute and stray text before it, still fills slot 2.
        std::string text = replaced(base, "<area number=\"1\">", "<!-- first --><area number=\"2\">");
        text = replaced(text, "<area number=\"2\">\r\n      <left>150", "stray text<area>\r\n      <left>150");
        const ReadCase c(text);
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.painting->AreaCount, 2);
        EXPECT_EQ(c.painting->AreaTable[2], (AreaRect{150, 0, 300, 200}));
    }
    {
        // Traces each value: $6 reads as hex 6, and " 0x10 " as 16 after trimming. Gridwidth 33
        // gives gridSize 16 and gridUnit 32. Type 257 keeps its low byte, 1. Red 150 clamps to
        // 100, horz 10 rises to 48, baseplate 9 becomes -1, and iterations -4 becomes 1.
        SCOPED_TRACE("integers as in the settings file; controls clamp, the type takes the low byte");
        std::string text = replaced(base, "<penwidth>5</penwidth>", "<penwidth>$6</penwidth>");
        text = replaced(text, "<minimum>7</minimum>", "<minimum> 0x10 </minimum>");
        text = replaced(text, "<gridwidth>24</gridwidth>", "<gridwidth>33</gridwidth>");
        text = replaced(text, "<type>2</type>", "<type>257</type>");
        text = replaced(text, "<red>11</red>", "<red>150</red>");
        text = replaced(text, "<horz>1216</horz>", "<horz>10</horz>");
        text = replaced(text, "<baseplate>3</baseplate>", "<baseplate>9</baseplate>");
        text = replaced(text, "<iterations>3</iterations>", "<iterations>-4</iterations>");
        const ReadCase c(text);
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.values.widthBar, 6);
        EXPECT_EQ(c.values.minBar, 16);
        EXPECT_EQ(c.values.gridSize, 16);
        EXPECT_EQ(c.values.gridUnit(), 32);
        EXPECT_EQ(c.values.paintType, 1);
        EXPECT_EQ(c.painting->type, 1);
        EXPECT_EQ(c.values.redShare, 100);
        EXPECT_EQ(c.values.horSpin, 48);
        EXPECT_EQ(c.values.baseplate, -1);
        EXPECT_EQ(c.values.iterBar, 1);
    }
    {
        SCOPED_TRACE("any layout the XML reader accepts will do");
        // Removes every CR and LF, so the whole document ends up on one line with no whitespace
        // between the tags.
        std::string oneLine;
        for (char ch : base)
            if (ch != '\r' && ch != '\n')
                oneLine += ch;
        const ReadCase c(oneLine);
        ASSERT_TRUE(c.result) << c.result.message;
        EXPECT_EQ(c.painting->AreaTable[2], (AreaRect{150, 0, 300, 200}));
    }
}

TEST(ReadProject, EdgeTextRule)
{
    // The accepted and rejected texts fit one rule on the first character after trimming: 1, t or
    // y means true, and 0, f or n means false. So "0x1" reads as false, and maybe or an empty text
    // are errors, as listed in the damaged cases.
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"True", true},  {"t", true},   {"Yes", true},
                                                  {"y", true},  {" T ", true},   {"0", false},  {"False", false},
                                                  {"f", false}, {"No", false},   {"n", false},  {"0x1", false}};
    for (const auto& [text, edge] : cases) {
        const ReadCase c(replaced(TwoAreasText, "<edge>False</edge>", std::string("<edge>") + text + "</edge>"));
        ASSERT_TRUE(c.result) << text << ": " << c.result.message;
        EXPECT_EQ(c.values.drawEdge, edge) << text;
    }
}

// Reading must replace the requested size, the painting size and the type, and must turn
// auto-merge off. autoStart, ratioBar, cutToGrid and randomise are not stored, so they keep what
// they held before.
TEST(ReadProject, ReadingReplacesSizeAndTurnsMergeOffButKeepsWhatIsNotStored)
{
    ControlValues before;
    before.autoMerge = true;
    before.autoStart = true;
    before.ratioBar = 38;
    before.cutToGrid = true;
    before.randomise = false;
    TempFolder folder;
    writeBytes(folder / "p.xml", TwoAreasText);
    auto painting = newPainting();
    ControlValues values = before;
    ASSERT_TRUE(ReadProject(folder / "p.xml", *painting, values));
    EXPECT_FALSE(values.autoMerge);
    EXPECT_TRUE(values.autoStart);
    EXPECT_EQ(values.ratioBar, 38);
    EXPECT_TRUE(values.cutToGrid);
    EXPECT_FALSE(values.randomise);
    EXPECT_EQ(values.paintWidth, 300);
    EXPECT_EQ(values.paintHeight, 200);
    EXPECT_EQ(painting->width, 300);
    EXPECT_EQ(painting->WorkBitmap.width(), 300);
    EXPECT_EQ(painting->WorkBitmap.height(), 200);
    EXPECT_EQ(painting->type, 2);
}

struct DamagedCase
{
    std::string text;
    // A substring the error message must contain, checked with find.
    std::string named;  // what the message must name
};

// Keeps the TwoAreasText header up to its areas element, then adds count one-pixel areas on a
// single line, for the capacity tests.
std::string manyAreas(int count)
{
    std::string areas;
    for (int i = 1; i <= count; ++i)
        areas += "<area><left>0</left><top>0</top><right>1</right><bottom>1</bottom><size>1</size>"
                 "<color>Red</color></area>";
    const std::string base = TwoAreasText;
    return base.substr(0, base.find("  <areas>")) + "  <areas>" + areas + "</areas>\r\n</dataset>\r\n";
}

TEST(ReadProject, EveryErrorNamesTheFileAndElementAndChangesNothing)
{
    const std::string base = TwoAreasText;
    // Removes the width line with its indent and CRLF, so width is absent rather than empty.
    const std::string noWidth = replaced(base, "  <width>300</width>\r\n", "");
    // Covers every kind of failure: no XML at all, values out of range or not numbers, integers
    // outside 32 bits, bad edge and colour texts, a missing areas element, an area with too few
    // children, a bad child, and one area more than AreaCapacity.
    const DamagedCase cases[] = {
        {"", "XML"},
        {base.substr(0, base.size() / 2), "XML"},
        {"<?xml version=\"1.0\"?>\r\n<!-- nothing -->\r\n", "XML"},
        {noWidth, "element \"width\" is missing"},
        {replaced(base, "<width>300</width>", "<width>0</width>"), "element \"width\""},
        {replaced(base, "<width>300</width>", "<width>13334</width>"), "element \"width\""},
        {replaced(base, "<height>200</height>", "<height>-5</height>"), "element \"height\""},
        {replaced(base, "<width>300</width>", "<width>abc</width>"), "element \"width\""},
        {replaced(base, "<penwidth>5</penwidth>", "<penwidth>4.5</penwidth>"), "element \"penwidth\""},
        {replaced(base, "<minimum>7</minimum>", "<minimum></minimum>"), "element \"minimum\""},
        {replaced(base, "<cell>55</cell>", "<cell>4294967296</cell>"), "element \"cell\""},
        {replaced(base, "<vert>816</vert>", "<vert>-2147483649</vert>"), "element \"vert\""},
        {replaced(base, "<edge>False</edge>", "<edge>maybe</edge>"), "element \"edge\""},
        {replaced(base, "<edge>False</edge>", "<edge></edge>"), "element \"edge\""},
        {replaced(base, "<colour3>F0E000</colour3>", "<colour3>G0E000</colour3>"), "element \"colour3\""},
        {replaced(base, "<colour1>C00000</colour1>", "<colour1>FFF</colour1>"), "element \"colour1\""},
        {replaced(base, "<black>15</black>", "<black>ten</black>"), "element \"black\""},
        {replaced(replaced(base, "<areas>", "<list>"), "</areas>", "</list>"), "element \"areas\" is missing"},
        {replaced(base, "      <size>30000</size>\r\n      <color>White</color>", ""), "area 2 has 4 elements; six are needed (left, top, right, bottom, size, color)"},
        {replaced(base, "<right>150</right>", "<right>x</right>"), "area 1, element 3 \"right\""},
        {replaced(base, "<size>30000</size>", "<size>99999999999</size>"), "area 1, element 5 \"size\""},
        {manyAreas(AreaCapacity + 1), "too many areas"},
    };

    // The painting and values the user has before reading: a real painting.
    auto original = newPainting();
    ControlValues originalValues;
    // A real Type 1 painting as the starting state, so a read that changed anything before failing
    // would show up in the comparison.
    makeTypeOne(*original, originalValues, 320, 240, 3);

    TempFolder folder;
    const auto file = folder / "damaged.xml";
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.named);
        // Only the XML cases may be empty; an empty text anywhere else is taken to mean the edit
        // did not apply.
        ASSERT_FALSE(c.text.empty() && !c.named.starts_with("XML")) << "the fixture edit did not apply";
        writeBytes(file, c.text);
        // Each case reads into a fresh copy of the original, so one failed read cannot affect the
        // next case.
        auto painting = std::make_unique<Painting>(*original);
        ControlValues values = originalValues;
        const FileResult result = ReadProject(file, *painting, values);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.message.starts_with(file.string() + ": ")) << result.message;
        EXPECT_NE(result.message.find(c.named), std::string::npos) << result.message;
        EXPECT_EQ(values, originalValues);
        expectSamePainting(*painting, *original);
    }

    // Files that are not there or not files at all.
    for (const auto& missing : {folder / "none.xml", folder.path()}) {
        auto painting = std::make_unique<Painting>(*original);
        ControlValues values = originalValues;
        const FileResult result = ReadProject(missing, *painting, values);
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.message.starts_with(missing.string() + ": ")) << result.message;
        EXPECT_EQ(values, originalValues);
        expectSamePainting(*painting, *original);
    }
}

TEST(ReadProject, FullTableFits)
{
    // AreaCapacity areas fit exactly; one more gives the "too many areas" error above.
    const ReadCase c(manyAreas(AreaCapacity));
    ASSERT_TRUE(c.result) << c.result.message;
    EXPECT_EQ(c.painting->AreaCount, AreaCapacity);
}

TEST(ReadProject, CoordinatesAnywhereIn32BitsClipLikeCoordinatesJustOutside)
{
    // Far outside the canvas, a rectangle draws what one just outside it draws.
    struct Slot
    {
        AreaRect far;
        AreaRect near;
    };
    // Each far rectangle is paired with a near one that lies 100 pixels beyond the 300 x 200
    // canvas on the same sides. The fifth slot has its corners reversed, and the last has Right <
    // Left inside the canvas.
    const Slot slots[] = {
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {-100, -100, 400, 300}},
        {{-1000000, 20, 2147483647, 60}, {-100, 20, 400, 60}},
        {{40, -2147483647, 90, 2000000000}, {40, -100, 90, 300}},
        {{2147483600, 10, 2147483647, 50}, {400, 10, 500, 50}},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {400, 300, -100, -100}},
        {{120, 30, 100, 10}, {120, 30, 100, 10}},  // Right < Left: accepted, draws nothing of its own
    };
    for (const int pen : {1, 2, 5, 40}) {
        for (const bool edge : {true, false}) {
            SCOPED_TRACE("pen " + std::to_string(pen));
            TwoAreas far, near;
            far.values.widthBar = near.values.widthBar = pen;
            far.values.drawEdge = near.values.drawEdge = edge;
            int count = 2;
            for (const Slot& s : slots) {
                ++count;
                far.painting->AreaTable[std::size_t(count)] = s.far;
                near.painting->AreaTable[std::size_t(count)] = s.near;
                // 1 + count % 5 gives slots 3 to 8 the colours 4, 5, 1, 2, 3 and 4, so the
                // overlapping slots differ from their neighbours.
                far.painting->AreaColour[std::size_t(count)] = near.painting->AreaColour[std::size_t(count)] =
                    1 + count % 5;
            }
            far.painting->AreaCount = near.painting->AreaCount = count;

            TempFolder folder;
            ASSERT_TRUE(WriteProject(folder / "far.xml", *far.painting, far.values));
            ASSERT_TRUE(WriteProject(folder / "near.xml", *near.painting, near.values));
            auto readFar = newPainting();
            auto readNear = newPainting();
            ControlValues v1, v2;
            ASSERT_TRUE(ReadProject(folder / "far.xml", *readFar, v1));
            ASSERT_TRUE(ReadProject(folder / "near.xml", *readNear, v2));
            // Only the bitmaps are compared: the tables differ by design, while the drawing must
            // clip both sets of rectangles alike for every pen and edge setting.
            EXPECT_TRUE(readFar->WorkBitmap == readNear->WorkBitmap);
            // The table keeps the file's coordinates.
            EXPECT_EQ(readFar->AreaTable[3], slots[0].far);
        }
    }
}

TEST(WriteProject, DialogNameTakesTheProjectExtension)
{
    // Only the last dot in the file name counts: it is replaced with .xml, or .xml is appended
    // when the name has none. A dot in a folder name is not used, and a name that starts with a
    // dot keeps it and gains .xml.
    const std::pair<const char*, const char*> cases[] = {
        {"/p/art.xml", "/p/art.xml"}, {"/p/art.bmp", "/p/art.xml"}, {"/p/art", "/p/art.xml"},
        {"/p/my.art.txt", "/p/my.art.xml"}, {"/p.d/art", "/p.d/art.xml"}, {"/p/.hidden", "/p/.hidden.xml"}};
    for (const auto& [chosen, file] : cases)
        EXPECT_EQ(projectFileFor(chosen), std::filesystem::path(file)) << chosen;
}

TEST(WriteProject, FailureNamesTheFileAndLeavesTheOldFileWhole)
{
    TempFolder folder;
    const TwoAreas fixture;
    writeBytes(folder / "plain", "x");
    // plain is an ordinary file, so a path through it as a folder cannot be created and the write
    // must fail.
    const auto impossible = folder / "plain" / "p.xml";
    const FileResult blocked = WriteProject(impossible, *fixture.painting, fixture.values);
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(blocked.message.starts_with(impossible.string() + ": ")) << blocked.message;

    const auto file = folder / "p.xml";
    writeBytes(file, "old project");
    FileResult full;
    {
        // Limits file size to 100 bytes while it is in scope, which the project text exceeds, so
        // the write fails partway.
        test::FileSizeLimit limit(100);
        full = WriteProject(file, *fixture.painting, fixture.values);
    }
    EXPECT_FALSE(full);
    EXPECT_TRUE(full.message.starts_with(file.string() + ": ")) << full.message;
    EXPECT_EQ(readBytes(file), "old project");
    // Only plain and p.xml may remain, so a failed write must replace nothing and leave no
    // temporary file behind.
    EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file is left behind";
}

} // namespace
} // namespace gridora
