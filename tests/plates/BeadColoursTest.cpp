/*
 * Tests the bead colour lists: every embedded list parses, each bead is matched to itself, ranges
 * are found by name whatever the case and surrounding blanks, known colours map to the expected
 * bead codes, and the list reader rejects bad input with a reason. parseBeadList takes the list
 * text and a file name and returns a result whose range is set on success and whose error text is
 * set otherwise. The reader tests compare only the start of each error, so a message may carry
 * more detail after the checked part.
 */
#include "plates/BeadColours.h"
#include "plates/BeadListData.h"

#include "painting/ControlValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace gridora;

TEST(BeadLists, EveryDeliveredListReadsAndEveryBeadIsItsOwnNearest)
{
    // Each list shipped with the program is parsed here, and its error text is printed if it
    // fails.
    for (const EmbeddedBeadList& list : embeddedBeadLists()) {
        const BeadListResult r = parseBeadList(list.text, list.fileName);
        EXPECT_TRUE(r.range) << r.error;
    }
    std::vector<std::string> ids;
    for (const BeadRange& range : beadRanges()) {
        ids.push_back(range.id);
        EXPECT_FALSE(range.source.empty()) << range.id;
        // Catches two beads with one colour, which would hide the second.
        for (std::size_t i = 0; i < range.colours.size(); ++i) {
            const ColourMatch m = range.match(range.colours[i].rgb);
            // The failure message shows the code of the bead that was chosen instead, so the
            // clashing pair can be found in the list.
            EXPECT_EQ(m.index, i) << range.id << " " << range.colours[i].code << " -> " << range.colour(m).code;
            EXPECT_EQ(m.difference, 0.0);
        }
    }
    // This fixes both the set of ranges and their order, so a new or renamed range must be added
    // here.
    EXPECT_EQ(ids, (std::vector<std::string>{"Artkal S", "Hama Midi", "Perler"}));
    ASSERT_NE(findBeadRange(DefaultBeadRange), nullptr);
    // The lookup trims blanks and ignores case, then returns the range under its stored id.
    EXPECT_EQ(findBeadRange(" artkal s ")->id, "Artkal S");
    EXPECT_EQ(beadRangeId("PERLER"), "Perler");
    // An unknown name gives no id rather than falling back to a default range.
    EXPECT_EQ(beadRangeId("Nabbi"), std::nullopt);
    // The ids are quoted and comma-separated in the same order as beadRanges; this is the text
    // that the unknown-range error offers as choices.
    EXPECT_EQ(beadRangeList(), "\"Artkal S\", \"Hama Midi\", \"Perler\"");
}

// The design colours take each range's plain red, blue, yellow, white and black; other
// colours take the nearest bead, and pure orange an orange.
TEST(BeadLists, KnownColoursMapToTheBeadsAMakerExpects)
{
    struct Case { const char* range; std::uint32_t rgb; const char* code; bool designColour; };
    const Case cases[] = {
        {"Hama Midi", 0xFF0000, "H05", true},       // Red
        {"Hama Midi", 0x0000FF, "H08", true},       // Blue
        {"Hama Midi", 0xFFFF00, "H03", true},       // Yellow
        {"Hama Midi", 0xFFFFFF, "H01", true},       // White
        {"Hama Midi", 0x000000, "H18", true},       // Black
        {"Hama Midi", 0xFF8000, "H79", false},      // Apricot, not Red
        {"Hama Midi", 0xC00000, "H05", false},      // a darker red is near the red bead itself
        {"Hama Midi", 0x808080, "H17", false},      // Grey
        {"Perler", 0xFF0000, "80-19005", true},     // Red
        {"Perler", 0x0000FF, "80-19008", true},     // Dark Blue
        {"Perler", 0xFFFF00, "80-19003", true},     // Yellow
        {"Perler", 0xFFFFFF, "80-19001", true},     // White
        {"Perler", 0x000000, "80-19018", true},     // Black
        {"Perler", 0xFF8000, "80-19004", false},    // Orange
        {"Perler", 0x808080, "80-19017", false},    // Grey
        {"Artkal S", 0xFF0000, "S34", true},        // Red
        {"Artkal S", 0x0000FF, "S143", true},       // Royal Blue
        {"Artkal S", 0xFFFF00, "S27", true},        // Yellow
        {"Artkal S", 0xFFFFFF, "S01", true},        // White
        {"Artkal S", 0x000000, "S13", true},        // Black
        {"Artkal S", 0xFF8000, "S39", false},       // Yellow Orange
        {"Artkal S", 0x808080, "S159", false},      // Oslo Gray
    };
    for (const Case& c : cases) {
        const BeadRange* range = findBeadRange(c.range);
        ASSERT_NE(range, nullptr) << c.range;
        const ColourMatch m = range->match(c.rgb);
        EXPECT_EQ(range->colour(m).code, c.code) << c.range << " " << std::hex << c.rgb << " -> "
                                                 << range->colour(m).name;
        EXPECT_EQ(m.designColour != 0, c.designColour) << c.range << " " << std::hex << c.rgb;
        // No expected bead may be flagged as far, whether it was picked as a counterpart or by
        // distance.
        EXPECT_FALSE(m.far()) << c.range << " " << std::hex << c.rgb;
    }
}

TEST(BeadLists, ListReaderNamesTheFileLineAndReason)
{
    const std::string head = "# range: Test\n# source: made up\ncode,name,rgb,design\n";
    const std::string basics = "R,Red,B00000,red\nB,Blue,0000B0,blue\nY,Yellow,E0E000,yellow\n"
                               "W,White,F0F0F0,white\nK,Black,101010,black\n";
    struct Case { std::string text; std::string error; };
    const Case cases[] = {
        {head + basics + "G,Green,00A000\n", "t.csv:9: 4 fields (code,name,rgb,design) expected, found 3"},
        {head + basics + "G,Green,00A00,\n", "t.csv:9: colour \"00A00\" is not six hexadecimal digits (RRGGBB)"},
        {head + basics + "G,Green,00A0G0,\n", "t.csv:9: colour \"00A0G0\" is not six hexadecimal digits"},
        {head + basics + "R,Green,00A000,\n", "t.csv:9: code \"R\" appears twice"},
        {head + basics + ",Green,00A000,\n", "t.csv:9: a bead needs a code and a name"},
        {head + basics + "G,Green,00A000,green\n", "t.csv:9: design colour \"green\" is none of red, blue,"},
        {head + basics + "D,Dark red,800000,red\n",
         "t.csv:9: a second bead for design colour red (the first on line 4)"},
        {"# range: Test\n# source: x\ncode;name;rgb;design\n", "t.csv:3: the header must be \"code,name,rgb,design\""},
        {"# source: x\ncode,name,rgb,design\n" + basics, "t.csv: no \"# range: <name>\" line"},
        {"# range: Test\ncode,name,rgb,design\n" + basics, "t.csv: no \"# source:"},
        {"# range: Test\n# source: x\n", "t.csv: no header line"},
        {"# range: A\n# range: B\n", "t.csv:2: a second \"# range:\" line"},
        {head + "R,Red,B00000,red\n", "t.csv: no bead stands for design colour blue"},
    };
    // Each bad text must give no range and an error that starts with the expected text. Problems
    // found only at the end of the file, such as a missing header or a design colour with no bead,
    // carry the file name but no line number.
    for (const Case& c : cases) {
        const BeadListResult r = parseBeadList(c.text, "t.csv");
        EXPECT_FALSE(r.range) << c.error;
        EXPECT_TRUE(r.error.starts_with(c.error)) << r.error << "\nexpected: " << c.error;
    }
    // Windows line ends, blank lines and blanks around fields are accepted.
    std::string crlf;
    // This builds a CRLF copy in which every newline gets a carriage return in front. The leading
    // newline and the one between head and basics add blank lines, and the extra bead has blanks
    // around each field, lowercase hex and an empty design field.
    for (char ch : "\n" + head + "\n" + basics + "G , Green , 00a000 , \n") {
        if (ch == '\n')
            crlf += '\r';
        if (ch != '\0')
            crlf += ch;
    }
    const BeadListResult ok = parseBeadList(crlf, "t.csv");
    ASSERT_TRUE(ok.range) << ok.error;
    EXPECT_EQ(ok.range->id, "Test");
    EXPECT_EQ(ok.range->source, "made up");
    // Five basics plus green make six beads, so blank lines add none. Green comes last at index 5,
    // with its fields trimmed and its hex read as 0x00A000.
    ASSERT_EQ(ok.range->colours.size(), 6u);
    EXPECT_EQ(ok.range->colours[5].code, "G");
    EXPECT_EQ(ok.range->colours[5].name, "Green");
    EXPECT_EQ(ok.range->colours[5].rgb, 0x00A000u);
    // After the first entry, counterparts give the bead index for red, blue, yellow, white and
    // black. Here these are the basics in file order, 0 to 4, and green, having no design colour,
    // appears in none.
    EXPECT_EQ(ok.range->counterparts, (DesignCounterparts{0, 0, 1, 2, 3, 4}));
}
