#include "plates/PartsCount.h"
#include "painting/PixelClasses.h"

#include "painting/Finishing.h"
#include "painting/TestPaintings.h"

#include <gtest/gtest.h>

using namespace gridora;

namespace {

// Draws the areas in their colours as every drawing path does: fill, lines, edge removal.
void drawPicture(Painting& p, const ControlValues& values)
{
    const Palette palette = values.palette();
    FillAreas(p, palette, palette[White]);
    DrawLines(p, values.widthBar, palette[LineColour]);
    if (!values.drawEdge)
        RemoveEdge(p, values.widthBar);
}

// A 40 x 20 canvas split into a black area on the left and a blue one on the right,
// inside the root margin of pen width `pen` (half the pen width, rounded down).
std::unique_ptr<Painting> blackAndBlue(int pen)
{
    const int m = pen / 2;
    auto p = test::handMadePainting(40, 20, {{m, m, 21, 20 - m}, {21, m, 40 - m, 20 - m}});
    p->AreaColour[1] = Black;
    p->AreaColour[2] = Blue;
    return p;
}

} // namespace

// The design colours make black areas and lines the same RGB; the classes still differ.
// Expected counts worked out by hand from the line drawing rules.
TEST(PixelClasses, BlackAreasAndBlackLinesAreCountedApart)
{
    struct Case { int pen; bool edge; std::int64_t black, blue, line; };
    const Case cases[] = {
        // pen 2: one-pixel frames inside each area plus the canvas frame
        {2, true, 18 * 16, 16 * 16, 800 - 18 * 16 - 16 * 16},
        // pen 2 without the edge line: rows and columns 0..2 copy the first ones inside
        {2, false, 20 * 20, 18 * 20, 2 * 20},
        // pen 1: outlines reach one past Right and Bottom
        {1, true, 20 * 18, 17 * 18, 40 + 40 + 3 * 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pen " + std::to_string(c.pen) + (c.edge ? " with edge" : " without edge"));
        ControlValues values = test::designValues();
        values.widthBar = c.pen;
        values.drawEdge = c.edge;
        auto p = blackAndBlue(c.pen);
        drawPicture(*p, values);

        const PixelClassMap map = classifyPixels(*p, c.pen, c.edge);
        const ClassCounts counts = countClasses(map);
        EXPECT_EQ(counts[Black], c.black);
        EXPECT_EQ(counts[Blue], c.blue);
        EXPECT_EQ(counts[LineColour], c.line);
        EXPECT_EQ(counts[Red] + counts[Yellow] + counts[White], 0);
        EXPECT_EQ(totalOf(counts), 40 * 20);

        // Every pixel of a class shows one colour, and black areas and lines share theirs.
        const ShownColours shown = coloursShown(map, p->WorkBitmap, values.palette());
        EXPECT_EQ(shown.error, "");
        EXPECT_EQ(shown.colours[Black], opaque(0x000000));
        EXPECT_EQ(shown.colours[LineColour], opaque(0x000000));
        EXPECT_EQ(shown.colours[Blue], opaque(0x0000FF));
    }
}

TEST(PixelClasses, AchievedSharesOfAHandMadePainting)
{
    auto p = blackAndBlue(2);
    const ClassShares shares = achievedShares(classifyPixels(*p, 2, true));
    EXPECT_DOUBLE_EQ(shares[Black], 36.0);  // 288 of 800
    EXPECT_DOUBLE_EQ(shares[Blue], 32.0);   // 256 of 800
    EXPECT_DOUBLE_EQ(shares[LineColour], 32.0);
    EXPECT_DOUBLE_EQ(shares[Red] + shares[Yellow] + shares[White], 0.0);
}

TEST(PixelClasses, UncoveredCanvasCountsAsWhite)
{
    // One small red area in the middle; the rest of the canvas is blank ground.
    auto p = test::handMadePainting(10, 10, {{4, 4, 6, 6}});
    p->AreaColour[1] = Red;
    const ClassCounts counts = countClasses(classifyPixels(*p, 1, true));
    // Pen width 1: the canvas frame (36 pixels) and the area's 3 x 3 outline are lines,
    // which leaves one red pixel.
    EXPECT_EQ(counts[Red], 1);
    EXPECT_EQ(counts[LineColour], 36 + 8);
    EXPECT_EQ(counts[White], 100 - 1 - 44);
}

TEST(PixelClasses, APictureDrawnAtAnotherPenWidthIsReported)
{
    ControlValues values = test::designValues();
    values.widthBar = 6;
    auto p = blackAndBlue(6);
    p->AreaColour[1] = Red;
    drawPicture(*p, values);
    // Classified with pen width 2, the red area's inner frame pixels are taken for red.
    const ShownColours shown = coloursShown(classifyPixels(*p, 2, true), p->WorkBitmap, values.palette());
    EXPECT_NE(shown.error.find("does not match"), std::string::npos) << shown.error;

    Bitmap32 other(39, 20);
    EXPECT_NE(coloursShown(classifyPixels(*p, 6, true), other, values.palette()).error.find("39 x 20"),
              std::string::npos);
}

TEST(PixelClasses, AClassWithoutPixelsTakesTheFallbackColour)
{
    ControlValues values = test::designValues();
    values.widthBar = 2;
    auto p = blackAndBlue(2);
    drawPicture(*p, values);
    Palette fallback = values.palette();
    fallback[Yellow] = opaque(0x123456);
    const ShownColours shown = coloursShown(classifyPixels(*p, 2, true), p->WorkBitmap, fallback);
    EXPECT_EQ(shown.colours[Yellow], opaque(0x123456));
}
