/*
 * Checks EditHistory. Recolor, MergeAreas and CutCell each push a record into the history they are
 * given. ApplyHistory undoes the newest record, and Redo reapplies the newest undone one. Each
 * test builds a painting, either the nine-cell fixture or a seeded generated one, and edits it
 * through one history object. It then undoes or redoes and compares AreaCount, AreaTable,
 * AreaColour and WorkBitmap with snapshots, with a full redraw, or with a recorded timeline of
 * states. After each step changesAreDirty requires every changed pixel to lie in the returned
 * dirty rectangles.
 */
#include "editor/EditHistory.h"

#include "EditFixtures.h"
#include "editor/EditTools.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

#include <gtest/gtest.h>

#include <random>

namespace gridora {
namespace {

using test::changesAreDirty;
using test::editValues;
using test::fullRedrawOf;
using test::nineCells;
using test::samePicture;

TEST(EditHistory, KeepsTheLastTwentyEdits)
{
    // Pen width 4 on the nine-cell layout; the centre cell is slot 5 and starts Black.
    const ControlValues v = editValues(4);
    auto p = nineCells(v);
    EditHistory history;
    // Edit e (1..21) gives the centre colour e mod 5 + 1.
    for (int e = 1; e <= 21; ++e)
        ASSERT_TRUE(Recolor(*p, v, 150, 150, e % 5 + 1, history).changed);
    // Twenty-one changing edits go into a history of HistoryDepth records, so the record of edit 1
    // is dropped and the count stops at HistoryDepth. The twenty undos below show that depth to be
    // 20.
    EXPECT_EQ(history.HistoryCount(), HistoryDepth);
    // The oldest record left is that of edit 2, which found the colour of edit 1.
    EXPECT_EQ(history.record(1).firstColour, 1 % 5 + 1);

    // Each undo restores the colour its record found. Undo 20 applies edit 2's record and leaves 1
    // % 5 + 1 = 2. Edit 1's own record is gone, so the starting Black can never come back.
    for (int undo = 1; undo <= 20; ++undo)
        EXPECT_TRUE(history.ApplyHistory(*p, v).changed) << "undo " << undo;
    EXPECT_EQ(history.HistoryCount(), 0);
    EXPECT_EQ(p->AreaColour[5], 1 % 5 + 1);

    // With no record left, a further undo must be a no-op: no change flag, no dirty rectangles,
    // and the colour and picture exactly as before.
    const Bitmap32 before = p->WorkBitmap;
    const EditResult r = history.ApplyHistory(*p, v);
    EXPECT_FALSE(r.changed);
    EXPECT_TRUE(r.dirty.empty());
    EXPECT_EQ(p->AreaColour[5], 1 % 5 + 1);
    EXPECT_TRUE(samePicture(before, p->WorkBitmap));
}

TEST(EditHistory, UndoOfAMergeRestoresBothAreas)
{
    for (int pen : {1, 4, 5})
        for (bool edge : {true, false}) {
            SCOPED_TRACE("pen " + std::to_string(pen) + (edge ? "" : ", no edge"));
            const ControlValues v = editValues(pen, edge);
            auto p = nineCells(v);
            // These snapshots are taken before the merge; the undo must bring back each of them,
            // table and colours entry for entry.
            const auto table = p->AreaTable;
            const auto colours = p->AreaColour;
            const Bitmap32 original = p->WorkBitmap;
            EditHistory history;
            // Press in slot 5 and release in slot 6 to its right. Slot 5 widens to 100..300 across
            // and slot 6 is freed.
            ASSERT_TRUE(MergeAreas(*p, v, 150, 150, 250, 150, history).changed);
            const Bitmap32 merged = p->WorkBitmap;

            const EditResult r = history.ApplyHistory(*p, v);

            EXPECT_TRUE(r.changed);
            EXPECT_EQ(p->AreaTable, table);
            EXPECT_EQ(p->AreaColour, colours);
            EXPECT_EQ(p->AreaCount, 9);
            // AreaAt returns the lowest matching slot, so getting 6 here proves that slot 5 no
            // longer spans this point and slot 6 is in use again.
            EXPECT_EQ(AreaAt(*p, 250, 150), 6);
            EXPECT_TRUE(samePicture(original, p->WorkBitmap));
            // Against the merged picture, every pixel the undo changed must lie inside r.dirty.
            EXPECT_TRUE(changesAreDirty(merged, p->WorkBitmap, r));
            EXPECT_EQ(history.HistoryCount(), 0);
        }
}

TEST(EditHistory, UndoOfACutTakesTheAppendedAreaOutAgain)
{
    for (int pen : {1, 4, 5}) {
        SCOPED_TRACE("pen " + std::to_string(pen));
        const ControlValues v = editValues(pen);
        auto p = nineCells(v);
        const auto table = p->AreaTable;
        const Bitmap32 original = p->WorkBitmap;
        EditHistory history;
        // A horizontal cut at y = 130. Slot 5 keeps 100..130, and the lower part, 130..200 high,
        // is appended as slot 10.
        ASSERT_TRUE(CutCell(*p, v, 150, 130, false, history).changed);
        // With ctrl the cut is vertical at x = 120. The point (120, 170) lies in slot 10, whose
        // right part becomes slot 11.
        ASSERT_TRUE(CutCell(*p, v, 120, 170, true, history).changed);  // cuts the appended lower part
        ASSERT_EQ(p->AreaCount, 11);

        EXPECT_TRUE(history.ApplyHistory(*p, v).changed);
        EXPECT_EQ(p->AreaCount, 10);
        // Undoing the second cut gives slot 10 its whole rectangle back and frees slot 11, the
        // slot that cut appended.
        EXPECT_EQ(p->AreaTable[10], (AreaRect{100, 130, 200, 200}));
        EXPECT_EQ(p->AreaTable[11], FreeSlot);
        // No snapshot of this middle state exists, so the picture is checked against a full redraw
        // of the restored table.
        EXPECT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap));

        EXPECT_TRUE(history.ApplyHistory(*p, v).changed);
        EXPECT_EQ(p->AreaCount, 9);
        EXPECT_EQ(p->AreaTable, table);
        // No hidden area is left over the restored one.
        EXPECT_EQ(AreaAt(*p, 150, 170), 5);
        EXPECT_TRUE(samePicture(original, p->WorkBitmap));
    }
}

TEST(EditHistory, ClearedHistoryNeverTouchesANewTable)
{
    ControlValues v = editValues(4);
    v.paintWidth = 400;
    v.paintHeight = 300;
    v.iterBar = 3;
    RandomGenerator random;
    // A fixed seed makes both MakeGridora calls below reproducible.
    random.fixSeed(7);
    auto p = std::make_unique<Painting>();
    MakeGridora(*p, v, random);
    EditHistory history;
    // Recolours slots 1..4 at their centres, leaving four records that name slots and rectangles
    // of the first table.
    for (int i = 1; i <= 4; ++i) {
        const AreaRect& r = p->AreaTable[std::size_t(i)];
        Recolor(*p, v, (r.left + r.right) / 2, (r.top + r.bottom) / 2, Black, history);
    }
    ASSERT_EQ(history.HistoryCount(), 4);

    // A new painting replaces the table; the shell clears the history with it.
    MakeGridora(*p, v, random);
    // clear drops those four records before any undo can apply them to the replaced table.
    history.clear();
    const auto table = p->AreaTable;
    const Bitmap32 fresh = p->WorkBitmap;
    // An undo after clear finds nothing, so the new table and picture must stay exactly as
    // generated.
    EXPECT_FALSE(history.ApplyHistory(*p, v).changed);
    EXPECT_EQ(p->AreaTable, table);
    EXPECT_TRUE(samePicture(fresh, p->WorkBitmap));
}

// Random edits on a generated painting: after every edit and every undo the picture is
// what a full redraw of the table gives, every changed pixel is reported dirty, and
// undoing a run of edits brings back the painting exactly.
class EditSequence : public ::testing::TestWithParam<std::tuple<int, bool>>
{
};

TEST_P(EditSequence, AgreesWithAFullRedrawAndUndoesExactly)
{
    const auto [pen, edge] = GetParam();
    ControlValues v = editValues(pen, edge);
    v.paintWidth = 480;
    v.paintHeight = 360;
    v.gridSize = 6;
    v.iterBar = 4;
    v.minBar = 1;
    RandomGenerator random;
    random.fixSeed(2024);
    auto p = std::make_unique<Painting>();
    MakeGridora(*p, v, random);
    // Requires a painting with enough areas for the random picks to vary.
    ASSERT_GT(p->AreaCount, 20);
    v.paintWidth = 96;  // the controls may already ask for another size
    v.paintHeight = 1600;

    // The seed comes from the parameters, with edge counting as 0 or 1. Pen 4 with edge on gives
    // 9, so each instance makes its own picks.
    std::mt19937 pick(unsigned(pen * 2 + edge));
    EditHistory history;
    int merges = 0, cuts = 0;
    // Four rounds; each one starts from the painting the previous round left.
    for (int round = 0; round < 4; ++round) {
        const auto table = p->AreaTable;
        const auto colours = p->AreaColour;
        const int count = p->AreaCount;
        const Bitmap32 original = p->WorkBitmap;

        int made = 0;
        // Makes up to 200 attempts to reach HistoryDepth changing edits. Attempts on a free slot,
        // or that change nothing, don't count, so made may end below 20.
        for (int attempt = 0; attempt < 200 && made < HistoryDepth; ++attempt) {
            const Bitmap32 before = p->WorkBitmap;
            // Picks a slot in 1..AreaCount; slots freed by merges are skipped below.
            const int slot = 1 + int(pick() % unsigned(p->AreaCount));
            const AreaRect r = p->AreaTable[std::size_t(slot)];
            if (!r.inUse())
                continue;
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            EditResult result;
            switch (pick() % 3) {
            case 0:
                result = Recolor(*p, v, cx, cy, 1 + int(pick() % 5), history);
                break;
            case 1: {
                // Release just beyond one side, across from the centre.
                const int side = int(pick() % 4);
                // Side 0 releases one pixel below, 1 above, 2 right and 3 left. For the centre
                // cell, 100..200 both ways, side 0 gives (150, 201).
                const int ux = side == 2 ? r.right + 1 : side == 3 ? r.left - 1 : cx;
                const int uy = side == 0 ? r.bottom + 1 : side == 1 ? r.top - 1 : cy;
                result = MergeAreas(*p, v, cx, cy, ux, uy, history);
                merges += result.changed;
                break;
            }
            default:
                // The cut point lies strictly inside the area: for left 100 and right 200, x runs
                // 101..199. The max keeps the modulus at least 1 for areas one or two pixels
                // across.
                result = CutCell(*p, v, r.left + 1 + int(pick() % unsigned(std::max(r.right - r.left - 1, 1))),
                                 r.top + 1 + int(pick() % unsigned(std::max(r.bottom - r.top - 1, 1))),
                                 pick() % 2 == 0, history);
                cuts += result.changed;
                break;
            }
            // changed converts to 0 or 1, so made, merges and cuts count only edits that took
            // effect.
            made += result.changed;
            // Each edit is checked on its own: the dirty rectangles must cover every changed
            // pixel, and the picture must equal a full redraw.
            ASSERT_TRUE(changesAreDirty(before, p->WorkBitmap, result));
            ASSERT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap)) << "after edit " << made;
        }
        // made never exceeds HistoryDepth, so no record was dropped and every edit of the round
        // can be undone.
        ASSERT_EQ(history.HistoryCount(), made);

        while (history.HistoryCount() > 0) {
            const Bitmap32 before = p->WorkBitmap;
            const EditResult result = history.ApplyHistory(*p, v);
            ASSERT_TRUE(changesAreDirty(before, p->WorkBitmap, result));
            ASSERT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap)) << history.HistoryCount() << " left";
        }
        EXPECT_EQ(p->AreaCount, count);
        EXPECT_EQ(p->AreaTable, table);
        // Colours are compared only for slots 1..count, the slots the restored table uses.
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(p->AreaColour[std::size_t(i)], colours[std::size_t(i)]) << "slot " << i;
        EXPECT_TRUE(samePicture(original, p->WorkBitmap));

        // Leave some edits in place for the next round to build on.
        for (int i = 0; i < 3; ++i) {
            const AreaRect r = p->AreaTable[std::size_t(1 + i)];
            CutCell(*p, v, (r.left + r.right) / 2, (r.top + r.bottom) / 2, i % 2 == 1, history);
        }
        // Clearing makes the three cuts permanent. The next round's snapshot includes them, and
        // its undos stop at that round's start.
        history.clear();
    }
    // Guards against a seed whose picks never produced a changing merge or cut.
    EXPECT_GT(merges, 0);
    EXPECT_GT(cuts, 0);
}

// Six pen widths times both edge settings make twelve instances.
INSTANTIATE_TEST_SUITE_P(PenWidths, EditSequence,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 8), ::testing::Bool()));

TEST(EditHistory, RedoBringsBackEachKindOfEditAndANewEditEndsIt)
{
    for (int pen : {1, 4, 5}) {
        SCOPED_TRACE("pen " + std::to_string(pen));
        const ControlValues v = editValues(pen);
        auto p = nineCells(v);
        EditHistory history;
        // Recolours slot 1, the top-left cell, yellow.
        ASSERT_TRUE(Recolor(*p, v, 50, 50, Yellow, history).changed);
        // Merges slot 6 into slot 5.
        ASSERT_TRUE(MergeAreas(*p, v, 150, 150, 250, 150, history).changed);
        // With ctrl this cuts slot 2 (100..200 by 0..100) at x = 150. Slot 2 keeps 100..150, and
        // 150..200 is appended as slot 10.
        ASSERT_TRUE(CutCell(*p, v, 150, 60, true, history).changed);
        const auto table = p->AreaTable;
        const auto colours = p->AreaColour;
        const Bitmap32 edited = p->WorkBitmap;

        // Three undos move all three records to the redo side and bring the area count back to
        // nine.
        for (int undo = 0; undo < 3; ++undo)
            ASSERT_TRUE(history.ApplyHistory(*p, v).changed);
        EXPECT_EQ(history.RedoCount(), 3);
        EXPECT_EQ(p->AreaCount, 9);

        // Each redo moves one record back, so after redo n the counts are n and 3 - n.
        for (int redo = 1; redo <= 3; ++redo) {
            const Bitmap32 before = p->WorkBitmap;
            const EditResult r = history.Redo(*p, v);
            EXPECT_TRUE(r.changed);
            EXPECT_TRUE(changesAreDirty(before, p->WorkBitmap, r));
            EXPECT_EQ(history.HistoryCount(), redo);
            EXPECT_EQ(history.RedoCount(), 3 - redo);
        }
        // The cut's lower half is back in the slot it was appended to.
        EXPECT_EQ(p->AreaCount, 10);
        EXPECT_EQ(p->AreaTable[10], (AreaRect{150, 0, 200, 100}));
        EXPECT_EQ(p->AreaTable, table);
        EXPECT_EQ(p->AreaColour, colours);
        EXPECT_TRUE(samePicture(edited, p->WorkBitmap));

        // Nothing is left to redo, so the result carries no change and no dirty rectangles.
        const EditResult nothing = history.Redo(*p, v);
        EXPECT_FALSE(nothing.changed);
        EXPECT_TRUE(nothing.dirty.empty());

        // Undo, then a new edit: what was undone can no longer be redone.
        history.ApplyHistory(*p, v);
        ASSERT_EQ(history.RedoCount(), 1);
        // The undo above reversed the cut; recolouring slot 9 now discards that waiting redo.
        ASSERT_TRUE(Recolor(*p, v, 250, 250, Red, history).changed);
        EXPECT_EQ(history.RedoCount(), 0);
        const Bitmap32 recoloured = p->WorkBitmap;
        EXPECT_FALSE(history.Redo(*p, v).changed);
        EXPECT_TRUE(samePicture(recoloured, p->WorkBitmap));
        // Still nine areas, because the discarded cut was not reapplied.
        EXPECT_EQ(p->AreaCount, 9);

        // Undoing the red recolour puts a record on the redo side, and clear must then empty both
        // sides.
        history.ApplyHistory(*p, v);
        history.clear();
        EXPECT_EQ(history.HistoryCount(), 0);
        EXPECT_EQ(history.RedoCount(), 0);
        EXPECT_FALSE(history.Redo(*p, v).changed);
    }
}

// The tables and the picture of one state of a painting.
struct PaintingState
{
    int count = 0;
    std::vector<AreaRect> table;
    std::vector<std::int32_t> colours;
    Bitmap32 picture;

    // Copies slots 1..AreaCount only, so table[0] holds slot 1 and slots past the count are not
    // part of a state.
    explicit PaintingState(const Painting& p)
        : count(p.AreaCount), table(p.AreaTable.begin() + 1, p.AreaTable.begin() + 1 + p.AreaCount),
          colours(p.AreaColour.begin() + 1, p.AreaColour.begin() + 1 + p.AreaCount), picture(p.WorkBitmap)
    {
    }
};

::testing::AssertionResult sameState(const PaintingState& expected, const Painting& p)
{
    const PaintingState actual(p);
    // Counts are compared first, so the loop below never indexes past either vector.
    if (actual.count != expected.count)
        return ::testing::AssertionFailure() << "AreaCount " << actual.count << ", expected " << expected.count;
    for (int i = 0; i < actual.count; ++i)
        if (actual.table[std::size_t(i)] != expected.table[std::size_t(i)] ||
            actual.colours[std::size_t(i)] != expected.colours[std::size_t(i)])
            return ::testing::AssertionFailure() << "slot " << i + 1 << " differs";
    // With the tables equal, the result is whatever the pixel comparison gives.
    return samePicture(expected.picture, actual.picture);
}

// A random mix of recolours, merges, cuts, undos and redos on generated paintings of
// either type. Every state the painting passes through is kept; after each step the
// tables and the whole picture must equal the state that step leads to, and the
// history must hold as many undos and redos as the steps allow.
class UndoRedoSequence : public ::testing::TestWithParam<std::tuple<int, int, bool>>
{
};

TEST_P(UndoRedoSequence, EveryStepLandsOnTheStateItLeadsTo)
{
    const auto [type, pen, edge] = GetParam();
    ControlValues v = editValues(pen, edge);
    v.paintType = type;
    v.paintWidth = 416;
    v.paintHeight = 320;
    v.gridSize = 6;
    v.iterBar = 4;
    v.minBar = type == 1 ? 1 : 30;
    RandomGenerator random;
    // The seed comes from pen and type: pen 4 with type 2 gives 126.
    random.fixSeed(31 * std::uint32_t(pen) + std::uint32_t(type));
    auto p = std::make_unique<Painting>();
    if (type == 1)
        MakeGridora(*p, v, random);
    else
        ASSERT_EQ(MakeAltGridora(*p, v, random), AltGridoraStatus::Painted);
    ASSERT_GT(p->AreaCount, 20);

    // timeline[at] is the state the painting must be in, and undoable and redoable model the
    // history's two counts.
    std::vector<PaintingState> timeline{PaintingState(*p)};
    std::size_t at = 0;  // the state the painting is in
    int undoable = 0, redoable = 0;
    int kinds[3] = {};
    std::mt19937 pick(unsigned(type * 100 + pen * 2 + edge));
    EditHistory history;
    for (int step = 0; step < 160; ++step) {
        // Values 0-1 undo, 2-3 redo and 4-7 edit, so half the steps try an edit.
        const unsigned action = pick() % 8;
        std::string what;
        EditResult result;
        const Bitmap32 before = p->WorkBitmap;
        if (action < 2) {
            what = "undo";
            result = history.ApplyHistory(*p, v);
            // An undo must change the painting exactly when the model holds a record; on success
            // the expected state moves one step back.
            ASSERT_EQ(result.changed, undoable > 0) << "step " << step;
            if (result.changed) {
                --at;
                --undoable;
                ++redoable;
            }
        } else if (action < 4) {
            what = "redo";
            result = history.Redo(*p, v);
            // A redo likewise changes the painting exactly when something is redoable, and moves
            // the expected state forward.
            ASSERT_EQ(result.changed, redoable > 0) << "step " << step;
            if (result.changed) {
                ++at;
                ++undoable;
                --redoable;
            }
        } else {
            const int slot = 1 + int(pick() % unsigned(p->AreaCount));
            const AreaRect r = p->AreaTable[std::size_t(slot)];
            // Picking a free slot skips the whole step, checks included.
            if (!r.inUse())
                continue;
            const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
            const unsigned kind = pick() % 3;
            if (kind == 0) {
                what = "recolour";
                result = Recolor(*p, v, cx, cy, 1 + int(pick() % 5), history);
            } else if (kind == 1) {
                what = "merge";
                const unsigned side = pick() % 4;
                const int ux = side == 2 ? r.right + 1 : side == 3 ? r.left - 1 : cx;
                const int uy = side == 0 ? r.bottom + 1 : side == 1 ? r.top - 1 : cy;
                result = MergeAreas(*p, v, cx, cy, ux, uy, history);
            } else {
                what = "cut";
                result = CutCell(*p, v, r.left + 1 + int(pick() % unsigned(std::max(r.right - r.left - 1, 1))),
                                 r.top + 1 + int(pick() % unsigned(std::max(r.bottom - r.top - 1, 1))),
                                 pick() % 2 == 0, history);
            }
            // An edit that changed nothing leaves the timeline and both counts alone.
            if (!result.changed)
                continue;
            ++kinds[kind];
            // A new edit discards the states that were redoable, then appends the new state after
            // the current one.
            timeline.erase(timeline.begin() + std::ptrdiff_t(at) + 1, timeline.end());
            timeline.emplace_back(*p);
            ++at;
            // The history keeps at most HistoryDepth records, so the undo count saturates while
            // the timeline keeps growing.
            undoable = std::min(undoable + 1, HistoryDepth);
            redoable = 0;
        }
        ASSERT_TRUE(changesAreDirty(before, p->WorkBitmap, result)) << what << " at step " << step;
        // Compares the tables up to AreaCount, and the whole picture, with the state this step
        // should reach.
        ASSERT_TRUE(sameState(timeline[at], *p)) << what << " at step " << step;
        ASSERT_EQ(history.HistoryCount(), undoable) << "step " << step;
        ASSERT_EQ(history.RedoCount(), redoable) << "step " << step;
    }
    // Recolour, merge and cut must each have changed the painting at least once.
    for (int kind : kinds)
        EXPECT_GT(kind, 0);
}

// Two types, three pen widths and both edge settings make twelve instances.
INSTANTIATE_TEST_SUITE_P(TypesPensEdges, UndoRedoSequence,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(1, 4, 5), ::testing::Bool()));

} // namespace
} // namespace gridora
