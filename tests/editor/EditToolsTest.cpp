/*
 * Checks the editing tools on known layouts. AreaInterior gives the part of an area that lines at
 * a given pen width leave uncovered, and AreaAt finds the area under a point. Recolor, MergeAreas
 * and CutCell change the painting's tables and WorkBitmap and return an EditResult with a changed
 * flag, dirty rectangles and a refusal. Each pushes one HistoryRecord when it takes effect. Most
 * tests use nineCells, a 300 by 300 canvas of 100-pixel cells in slots 1..9 row by row. Results
 * are checked against a full redraw, the dirty rectangles, the record's fields, and unchanged
 * snapshots for refused edits.
 */
#include "editor/EditTools.h"

#include "EditFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace gridora {
namespace {

using test::changesAreDirty;
using test::editValues;
using test::fullRedrawOf;
using test::makePainting;
using test::nineCells;
using test::samePicture;

constexpr AreaRect Centre{100, 100, 200, 200};  // slot 5 of nineCells, black

TEST(AreaInterior, KeepsClearOfTheLinesOnEachSide)
{
    const AreaRect r{10, 20, 110, 220};
    // In these cases the left and top sides move in by pen / 2 + pen % 2, and the right and bottom
    // sides by pen / 2. Pen 5 gives 10 + 3 = 13 and 110 - 2 = 108. Pen 1 moves only left and top,
    // by 1.
    const struct { int pen; AreaRect interior; } cases[] = {
        {1, {11, 21, 110, 220}},
        {4, {12, 22, 108, 218}},
        {5, {13, 23, 108, 218}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaInterior(r, c.pen), c.interior) << "pen width " << c.pen;
}

TEST(AreaInterior, IsExactlyThePartOfTheAreaTheLineDrawingLeavesUncovered)
{
    // For pens 1..8, every pixel of the centre cell is area colour exactly inside AreaInterior and
    // line colour outside it.
    for (int pen = 1; pen <= 8; ++pen) {
        const ControlValues v = editValues(pen);
        const auto p = nineCells(v);
        const AreaRect inside = AreaInterior(Centre, pen);
        for (int y = Centre.top; y < Centre.bottom; ++y)
            for (int x = Centre.left; x < Centre.right; ++x) {
                const bool inInterior = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                const Colour32 expected = inInterior ? v.palette()[Black] : v.palette()[LineColour];
                ASSERT_EQ(p->WorkBitmap.pixel(x, y), expected) << "pen " << pen << " at " << x << ", " << y;
            }
    }
}

TEST(AreaAt, StrictInequalitiesPickTheSideOfTheEdgeCoordinate)
{
    const auto p = nineCells(editValues(4));
    // A point hits an area only strictly inside it. On the edge coordinate 100 neither 4 nor 5 is
    // found, while 101 and 99 fall to 5 and 4.
    const struct { int x, y, slot; } cases[] = {
        {150, 150, 5},
        {100, 150, 0},  // x = Left of 5 and Right of 4: a line pixel, but neither area
        {150, 100, 0},
        {200, 200, 0},  // a corner shared by four areas
        {101, 150, 5},  // still on the drawn line, on 5's side
        {99, 150, 4},
        {0, 50, 0},     // the canvas edge is the Left of slot 1
        {-5, 50, 0},
        {150, 300, 0},
        {299, 299, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AreaAt(*p, c.x, c.y), c.slot) << c.x << ", " << c.y;
}

TEST(AreaAt, LowerIndexWinsAndAFreeSlotIsNeverHit)
{
    const ControlValues v = editValues(2);
    // Overlapping areas: slot 3 lies inside both slot 1 and slot 2.
    auto p = makePainting(300, 300, {{{0, 0, 100, 100}, Red}, {{50, 50, 150, 150}, Blue}, {{40, 40, 60, 60}, Yellow}}, v);
    // (55, 55) lies in all three areas, and the lowest slot, 1, wins.
    EXPECT_EQ(AreaAt(*p, 55, 55), 1);
    EXPECT_EQ(AreaAt(*p, 120, 120), 2);
    // Freeing slot 1 passes that point to slot 2. (20, 20), which lies only in slot 1, now hits
    // nothing.
    p->AreaTable[1] = FreeSlot;
    EXPECT_EQ(AreaAt(*p, 55, 55), 2);
    EXPECT_EQ(AreaAt(*p, 20, 20), 0);
}

TEST(Recolor, FillsOnlyTheInteriorAndRecordsTheFormerColour)
{
    for (int pen : {1, 4, 5}) {
        const ControlValues v = editValues(pen);
        auto p = nineCells(v);
        const Bitmap32 before = p->WorkBitmap;
        // AreaSize is snapshotted to show that recolouring leaves it as it was.
        const auto sizes = p->AreaSize;
        EditHistory history;

        const EditResult r = Recolor(*p, v, 150, 150, Yellow, history);

        EXPECT_TRUE(r.changed);
        EXPECT_EQ(p->AreaColour[5], Yellow);
        EXPECT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap)) << "pen " << pen;
        EXPECT_TRUE(changesAreDirty(before, p->WorkBitmap, r));
        // Only the centre's interior is reported dirty; the surrounding lines are not repainted.
        EXPECT_EQ(r.dirty, std::vector<AreaRect>{AreaInterior(Centre, pen)});
        EXPECT_EQ(p->AreaSize, sizes);
        ASSERT_EQ(history.HistoryCount(), 1);
        // A recolour record names slot 5 as both first and second, and keeps the former colour and
        // rectangle.
        EXPECT_EQ(history.record(1).first, 5);
        EXPECT_EQ(history.record(1).second, 5);
        EXPECT_EQ(history.record(1).firstColour, Black);
        EXPECT_EQ(history.record(1).firstRect, Centre);
    }
}

TEST(Recolor, SameColourStillRecordsAndRepaints)
{
    const ControlValues v = editValues(3);
    auto p = nineCells(v);
    const Bitmap32 before = p->WorkBitmap;
    EditHistory history;
    // Black onto a Black cell changes no pixel, yet the edit counts, is recorded and reports the
    // interior dirty.
    const EditResult r = Recolor(*p, v, 150, 150, Black, history);
    EXPECT_TRUE(r.changed);
    EXPECT_EQ(history.HistoryCount(), 1);
    EXPECT_EQ(r.dirty, std::vector<AreaRect>{AreaInterior(Centre, 3)});
    EXPECT_TRUE(samePicture(before, p->WorkBitmap));
}

TEST(Recolor, PressOnAnEdgeOrAColourOutsideTheAreaColoursDoesNothing)
{
    const ControlValues v = editValues(4);
    // The cases are two presses on edge coordinates, where AreaAt finds no area, one press outside
    // the canvas, and the colours 0 and LineColour. Each gets a fresh painting and history that
    // must stay untouched.
    const struct { int x, y, colour; } cases[] = {
        {100, 150, Red}, {150, 200, Red}, {-1, -1, Red}, {150, 150, 0}, {150, 150, LineColour},
    };
    for (const auto& c : cases) {
        auto p = nineCells(v);
        const Bitmap32 before = p->WorkBitmap;
        EditHistory history;
        const EditResult r = Recolor(*p, v, c.x, c.y, c.colour, history);
        EXPECT_FALSE(r.changed);
        EXPECT_TRUE(r.dirty.empty());
        EXPECT_EQ(history.HistoryCount(), 0);
        EXPECT_EQ(p->AreaColour[5], Black);
        EXPECT_TRUE(samePicture(before, p->WorkBitmap));
    }
}

TEST(Recolor, PenWidthOneKeepsTheEdgeLineUnderAnAreaOnTheBorder)
{
    // With pen width 1 the last row and column of the canvas belong to the border areas
    // but carry the canvas frame; recolouring such an area must not wipe the frame.
    const ControlValues v = editValues(1);
    auto p = nineCells(v);
    EditHistory history;
    // Slot 9 is the bottom-right cell, 200..300 both ways.
    ASSERT_TRUE(Recolor(*p, v, 250, 250, Blue, history).changed);
    // Row 299 and column 299 keep the frame colour, although pen 1's interior of slot 9 reaches
    // them.
    EXPECT_EQ(p->WorkBitmap.pixel(250, 299), v.palette()[LineColour]);
    EXPECT_EQ(p->WorkBitmap.pixel(299, 250), v.palette()[LineColour]);
    // Just inside the frame the new colour shows.
    EXPECT_EQ(p->WorkBitmap.pixel(298, 298), v.palette()[Blue]);
    EXPECT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap));
}

TEST(MergeAreas, EachSideJoinsInItsOwnCase)
{
    // Press in the centre cell, release in a neighbour; the cases are tried in the
    // order below, above, right, left.
    const struct { const char* side; int upX, upY, removed; AreaRect widened; } cases[] = {
        {"below", 150, 250, 8, {100, 100, 200, 300}},
        {"above", 150, 50, 2, {100, 0, 200, 200}},
        {"right", 250, 150, 6, {100, 100, 300, 200}},
        {"left", 50, 150, 4, {0, 100, 200, 200}},
    };
    for (int pen : {1, 4, 5})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.side) + ", pen " + std::to_string(pen));
            const ControlValues v = editValues(pen);
            auto p = nineCells(v);
            const Bitmap32 before = p->WorkBitmap;
            const auto sizes = p->AreaSize;
            const int removedColour = p->AreaColour[std::size_t(c.removed)];
            const AreaRect removedRect = p->AreaTable[std::size_t(c.removed)];
            EditHistory history;

            // Press at the centre of slot 5 and release in the neighbour named by the case.
            const EditResult r = MergeAreas(*p, v, 150, 150, c.upX, c.upY, history);

            ASSERT_TRUE(r.changed);
            // Slot 5 survives and widens over the neighbour's rectangle. The neighbour's slot
            // becomes FreeSlot, while AreaCount stays 9.
            EXPECT_EQ(p->AreaTable[5], c.widened);
            EXPECT_EQ(p->AreaTable[std::size_t(c.removed)], FreeSlot);
            EXPECT_EQ(p->AreaCount, 9);
            EXPECT_EQ(p->AreaColour[5], Black);
            // The freed slot keeps its colour entry, which the record also holds.
            EXPECT_EQ(p->AreaColour[std::size_t(c.removed)], removedColour);
            EXPECT_EQ(p->AreaSize, sizes);
            // The release point now hits slot 5.
            EXPECT_EQ(AreaAt(*p, c.upX, c.upY), 5);
            EXPECT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap));
            EXPECT_TRUE(changesAreDirty(before, p->WorkBitmap, r));
            // Only the widened interior is repainted; with pen 1 it stops short of the
            // canvas frame in the last row and column.
            AreaRect repainted = AreaInterior(c.widened, pen);
            repainted.right = std::min(repainted.right, 299);
            repainted.bottom = std::min(repainted.bottom, 299);
            EXPECT_EQ(r.dirty, std::vector<AreaRect>{repainted});

            ASSERT_EQ(history.HistoryCount(), 1);
            // The merge record holds both slots with their former rectangles and the removed one's
            // colour, enough for an undo to restore both.
            const HistoryRecord& rec = history.record(1);
            EXPECT_EQ(rec.first, 5);
            EXPECT_EQ(rec.second, c.removed);
            EXPECT_EQ(rec.firstRect, Centre);
            EXPECT_EQ(rec.secondRect, removedRect);
            EXPECT_EQ(rec.secondColour, removedColour);
        }
}

TEST(MergeAreas, AreasWithoutAWholeSharedSideStayApart)
{
    // A merge needs the press and release in two different coloured areas that share one whole
    // side of equal extent. Each case breaks one of these conditions and must change nothing.
    const struct { const char* name; std::vector<std::pair<AreaRect, int>> areas; int downX, downY, upX, upY; } cases[] = {
        {"same height, different tops", {{{0, 0, 100, 100}, Red}, {{100, 20, 200, 120}, Blue}}, 50, 50, 150, 60},
        {"L-shape to the right", {{{0, 0, 100, 100}, Red}, {{100, 0, 200, 150}, Blue}}, 50, 50, 150, 60},
        {"L-shape below", {{{0, 0, 100, 100}, Red}, {{0, 100, 150, 200}, Blue}}, 50, 50, 60, 150},
        {"not touching", {{{0, 0, 100, 100}, Red}, {{120, 0, 220, 100}, Blue}}, 50, 50, 150, 50},
        {"same area", {{{0, 0, 100, 100}, Red}, {{0, 100, 100, 200}, Blue}}, 30, 30, 70, 70},
        {"release on the shared edge", {{{0, 0, 100, 100}, Red}, {{0, 100, 100, 200}, Blue}}, 50, 50, 50, 100},
        {"press outside the picture", {{{0, 0, 100, 100}, Red}, {{0, 100, 100, 200}, Blue}}, -10, 50, 50, 150},
        {"no colour yet", {{{0, 0, 100, 100}, 0}, {{0, 100, 100, 200}, Blue}}, 50, 50, 50, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ControlValues v = editValues(4);
        auto p = makePainting(300, 300, c.areas, v);
        const auto table = p->AreaTable;
        const Bitmap32 before = p->WorkBitmap;
        EditHistory history;
        const EditResult r = MergeAreas(*p, v, c.downX, c.downY, c.upX, c.upY, history);
        EXPECT_FALSE(r.changed);
        EXPECT_TRUE(r.dirty.empty());
        EXPECT_EQ(history.HistoryCount(), 0);
        EXPECT_EQ(p->AreaTable, table);
        EXPECT_TRUE(samePicture(before, p->WorkBitmap));
    }
}

TEST(CutCell, UpperOrLeftPartKeepsTheSlotAndTheOtherIsAppended)
{
    // Without ctrl the cut is horizontal at y, and with ctrl it is vertical at x. The upper or
    // left part stays in slot 5, and the other part is appended as slot 10.
    const struct { bool ctrl; int x, y; AreaRect kept, added; } cases[] = {
        {false, 150, 130, {100, 100, 200, 130}, {100, 130, 200, 200}},
        {true, 120, 150, {100, 100, 120, 200}, {120, 100, 200, 200}},
    };
    for (int pen : {1, 2, 4, 5, 8})
        for (bool edge : {true, false})
            for (const auto& c : cases) {
                SCOPED_TRACE("pen " + std::to_string(pen) + (edge ? "" : ", no edge") + (c.ctrl ? ", ctrl" : ""));
                const ControlValues v = editValues(pen, edge);
                auto p = nineCells(v);
                const Bitmap32 before = p->WorkBitmap;
                const auto sizes = p->AreaSize;
                EditHistory history;

                const EditResult r = CutCell(*p, v, c.x, c.y, c.ctrl, history);

                ASSERT_TRUE(r.changed);
                EXPECT_EQ(p->AreaCount, 10);
                EXPECT_EQ(p->AreaTable[5], c.kept);
                EXPECT_EQ(p->AreaTable[10], c.added);
                // The appended part takes the cut area's colour, Black.
                EXPECT_EQ(p->AreaColour[10], Black);
                EXPECT_EQ(p->AreaSize, sizes);
                // The cut line is drawn at the full pen width, as the generator draws lines.
                EXPECT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap));
                EXPECT_TRUE(changesAreDirty(before, p->WorkBitmap, r));
                ASSERT_EQ(history.HistoryCount(), 1);
                EXPECT_EQ(history.record(1).first, 5);
                EXPECT_EQ(history.record(1).second, 5);
                EXPECT_EQ(history.record(1).firstRect, Centre);
                // A cut record names slot 5 twice and keeps both the former rectangle and the
                // appended slot, 10.
                EXPECT_EQ(history.record(1).appended, 10);
            }
}

// A part no larger than the pen width would be all line: such a cut changes nothing
// (picture, table, history) and says why. The centre cell spans 100..200 both ways.
TEST(CutCell, RefusesAPartNoLargerThanThePenWidth)
{
    // With pen 4, a horizontal cut at y = 196 leaves a lower part 196..200 of height 4 and is
    // refused; at 195 the height is 5, so it cuts. The upper part behaves the same way: 104 gives
    // 4 and 105 gives 5.
    const struct { int pen; bool ctrl; int at; bool cuts; } cases[] = {
        {4, false, 196, false}, {4, false, 197, false}, {4, false, 195, true},
        {4, false, 104, false}, {4, false, 105, true},
        {4, true, 199, false}, {4, true, 104, false}, {4, true, 105, true},
        {1, false, 199, false}, {1, false, 198, true}, {1, false, 101, false}, {1, false, 102, true},
        {5, false, 195, false}, {5, false, 194, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("pen " + std::to_string(c.pen) + (c.ctrl ? ", ctrl at x " : " at y ") + std::to_string(c.at));
        const ControlValues v = editValues(c.pen);
        auto p = nineCells(v);
        const Bitmap32 before = p->WorkBitmap;
        EditHistory history;
        // ctrl decides whether at is the x or the y of the cut; the other coordinate is the
        // centre, 150.
        const EditResult r = CutCell(*p, v, c.ctrl ? c.at : 150, c.ctrl ? 150 : c.at, c.ctrl, history);
        EXPECT_EQ(r.changed, c.cuts);
        EXPECT_EQ(r.refusal, c.cuts ? EditRefusal::None : EditRefusal::HiddenPart);
        EXPECT_EQ(p->AreaCount, c.cuts ? 10 : 9);
        EXPECT_EQ(history.HistoryCount(), c.cuts ? 1 : 0);
        if (!c.cuts) {
            EXPECT_EQ(p->AreaTable[5], Centre);
            EXPECT_TRUE(samePicture(before, p->WorkBitmap));
        }
    }
}

TEST(CutCell, CutLineOfAnOddPenWidthCoversTheCoordinateAndItsNeighbours)
{
    const ControlValues v = editValues(5);
    auto p = nineCells(v);
    EditHistory history;
    CutCell(*p, v, 150, 130, false, history);
    // h = 2, o = 1: the line on y = 130 covers rows 128..132.
    const Colour32 line = v.palette()[LineColour];
    const Colour32 area = v.palette()[Black];
    // Rows 127 and 133, just outside the line, keep the area colour.
    EXPECT_EQ(p->WorkBitmap.pixel(150, 127), area);
    for (int y = 128; y <= 132; ++y)
        EXPECT_EQ(p->WorkBitmap.pixel(150, y), line) << y;
    EXPECT_EQ(p->WorkBitmap.pixel(150, 133), area);
}

TEST(CutCell, TouchesOnlyTheCutAreaAndTheCanvasBorder)
{
    const ControlValues v = editValues(4, false);
    // On a 1200 by 900 canvas the red area fills the left half, and the cut at (900, 200) splits
    // the blue top-right area.
    auto p = makePainting(1200, 900, {{{0, 0, 600, 900}, Red}, {{600, 0, 1200, 450}, Blue}, {{600, 450, 1200, 900}, White}}, v);
    EditHistory history;
    const EditResult r = CutCell(*p, v, 900, 200, false, history);
    ASSERT_TRUE(r.changed);
    // Rectangles no thicker than widthBar + 1 in either direction count as border strips.
    const int band = v.widthBar + 1;
    for (const AreaRect& d : r.dirty) {
        const bool inArea = d.left >= 600 && d.right <= 1200 && d.top >= 0 && d.bottom <= 450;
        const bool inBorder = (d.bottom - d.top) <= band || (d.right - d.left) <= band;
        EXPECT_TRUE(inArea || inBorder) << d.left << ", " << d.top << ", " << d.right << ", " << d.bottom;
    }
    // The dirty total must stay under a third of the canvas, 360000 pixels, so the cut did not
    // repaint the whole picture.
    EXPECT_LT(r.dirtyPixels(), 1200LL * 900 / 3);
}

TEST(CutCell, SnapsToTheGridWhenCutToGridIsOn)
{
    ControlValues v = editValues(4);
    v.gridSize = 16;  // GridUnit 32
    // A single Blue area, inset by 10 on each side of a 300 by 300 canvas.
    const std::vector<std::pair<AreaRect, int>> oneArea{{{10, 10, 290, 290}, Blue}};
    const struct { bool grid, ctrl; AreaRect kept; } cases[] = {
        {true, false, {10, 10, 290, 32}},
        {true, true, {10, 10, 64, 290}},
        {false, false, {10, 10, 290, 45}},
        {false, true, {10, 10, 70, 290}},
    };
    for (const auto& c : cases) {
        v.cutToGrid = c.grid;
        auto p = makePainting(300, 300, oneArea, v);
        EditHistory history;
        ASSERT_TRUE(CutCell(*p, v, 70, 45, c.ctrl, history).changed);
        EXPECT_EQ(p->AreaTable[1], c.kept) << (c.grid ? "grid" : "free") << (c.ctrl ? ", ctrl" : "");
    }
}

TEST(CutCell, SnappedPointOnAnEdgeCoordinateDoesNothing)
{
    ControlValues v = editValues(4);
    v.gridSize = 16;
    v.cutToGrid = true;
    // The two areas share an edge at y = 32.
    auto p = makePainting(300, 300, {{{0, 0, 300, 32}, Red}, {{0, 32, 300, 300}, Blue}}, v);
    const Bitmap32 before = p->WorkBitmap;
    EditHistory history;
    // (70, 45) snaps to y = 32, the shared edge, so no area is cut.
    EXPECT_FALSE(CutCell(*p, v, 70, 45, false, history).changed);
    EXPECT_EQ(p->AreaCount, 2);
    EXPECT_EQ(history.HistoryCount(), 0);
    EXPECT_TRUE(samePicture(before, p->WorkBitmap));
}

TEST(CutCell, FullTableLeavesThePaintingAsItIs)
{
    const ControlValues v = editValues(4);
    // One below capacity leaves room for the appended part in slot AreaCapacity; at capacity the
    // cut is refused.
    for (int count : {AreaCapacity - 1, AreaCapacity}) {
        auto p = makePainting(300, 300, {{{0, 0, 300, 300}, Red}}, v);
        p->AreaCount = count;  // slots 2..count are free
        const Bitmap32 before = p->WorkBitmap;
        EditHistory history;
        const EditResult r = CutCell(*p, v, 150, 150, false, history);
        if (count == AreaCapacity) {
            EXPECT_FALSE(r.changed);
            EXPECT_EQ(r.refusal, EditRefusal::TableFull);
            EXPECT_EQ(p->AreaCount, AreaCapacity);
            EXPECT_EQ(p->AreaTable[1], (AreaRect{0, 0, 300, 300}));
            EXPECT_EQ(history.HistoryCount(), 0);
            EXPECT_TRUE(samePicture(before, p->WorkBitmap));
        } else {
            EXPECT_TRUE(r.changed);
            EXPECT_EQ(p->AreaCount, AreaCapacity);
            // The lower half of the whole-canvas area goes to the last slot, AreaCapacity.
            EXPECT_EQ(p->AreaTable[std::size_t(AreaCapacity)], (AreaRect{0, 150, 300, 300}));
        }
    }
}

} // namespace
} // namespace gridora
