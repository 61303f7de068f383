#include "editor/EditHistory.h"

#include "EditFixtures.h"
#include "editor/EditTools.h"
#include "painting/TypeOne.h"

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
    const ControlValues v = editValues(4);
    auto p = nineCells(v);
    EditHistory history;
    // Edit e (1..21) gives the centre colour e mod 5 + 1.
    for (int e = 1; e <= 21; ++e)
        ASSERT_TRUE(Recolor(*p, v, 150, 150, e % 5 + 1, history).changed);
    EXPECT_EQ(history.HistoryCount(), HistoryDepth);
    // The oldest record left is that of edit 2, which found the colour of edit 1.
    EXPECT_EQ(history.record(1).firstColour, 1 % 5 + 1);

    for (int undo = 1; undo <= 20; ++undo)
        EXPECT_TRUE(history.ApplyHistory(*p, v).changed) << "undo " << undo;
    EXPECT_EQ(history.HistoryCount(), 0);
    EXPECT_EQ(p->AreaColour[5], 1 % 5 + 1);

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
            const auto table = p->AreaTable;
            const auto colours = p->AreaColour;
            const Bitmap32 original = p->WorkBitmap;
            EditHistory history;
            ASSERT_TRUE(MergeAreas(*p, v, 150, 150, 250, 150, history).changed);
            const Bitmap32 merged = p->WorkBitmap;

            const EditResult r = history.ApplyHistory(*p, v);

            EXPECT_TRUE(r.changed);
            EXPECT_EQ(p->AreaTable, table);
            EXPECT_EQ(p->AreaColour, colours);
            EXPECT_EQ(p->AreaCount, 9);
            EXPECT_EQ(AreaAt(*p, 250, 150), 6);
            EXPECT_TRUE(samePicture(original, p->WorkBitmap));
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
        ASSERT_TRUE(CutCell(*p, v, 150, 130, false, history).changed);
        ASSERT_TRUE(CutCell(*p, v, 120, 170, true, history).changed);  // cuts the appended lower part
        ASSERT_EQ(p->AreaCount, 11);

        EXPECT_TRUE(history.ApplyHistory(*p, v).changed);
        EXPECT_EQ(p->AreaCount, 10);
        EXPECT_EQ(p->AreaTable[10], (AreaRect{100, 130, 200, 200}));
        EXPECT_EQ(p->AreaTable[11], FreeSlot);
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
    v.randomise = false;
    RandomGenerator random;
    random.fixSeed(7);
    auto p = std::make_unique<Painting>();
    MakeGridora(*p, v, random);
    EditHistory history;
    for (int i = 1; i <= 4; ++i) {
        const AreaRect& r = p->AreaTable[std::size_t(i)];
        Recolor(*p, v, (r.left + r.right) / 2, (r.top + r.bottom) / 2, Black, history);
    }
    ASSERT_EQ(history.HistoryCount(), 4);

    // A new painting replaces the table; the shell clears the history with it.
    MakeGridora(*p, v, random);
    history.clear();
    const auto table = p->AreaTable;
    const Bitmap32 fresh = p->WorkBitmap;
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
    v.randomise = false;
    RandomGenerator random;
    random.fixSeed(2024);
    auto p = std::make_unique<Painting>();
    MakeGridora(*p, v, random);
    ASSERT_GT(p->AreaCount, 20);
    v.paintWidth = 96;  // the controls may already ask for another size
    v.paintHeight = 1600;

    std::mt19937 pick(unsigned(pen * 2 + edge));
    EditHistory history;
    int merges = 0, cuts = 0;
    for (int round = 0; round < 4; ++round) {
        const auto table = p->AreaTable;
        const auto colours = p->AreaColour;
        const int count = p->AreaCount;
        const Bitmap32 original = p->WorkBitmap;

        int made = 0;
        for (int attempt = 0; attempt < 200 && made < HistoryDepth; ++attempt) {
            const Bitmap32 before = p->WorkBitmap;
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
                const int ux = side == 2 ? r.right + 1 : side == 3 ? r.left - 1 : cx;
                const int uy = side == 0 ? r.bottom + 1 : side == 1 ? r.top - 1 : cy;
                result = MergeAreas(*p, v, cx, cy, ux, uy, history);
                merges += result.changed;
                break;
            }
            default:
                result = CutCell(*p, v, r.left + 1 + int(pick() % unsigned(std::max(r.right - r.left - 1, 1))),
                                 r.top + 1 + int(pick() % unsigned(std::max(r.bottom - r.top - 1, 1))),
                                 pick() % 2 == 0, history);
                cuts += result.changed;
                break;
            }
            made += result.changed;
            ASSERT_TRUE(changesAreDirty(before, p->WorkBitmap, result));
            ASSERT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap)) << "after edit " << made;
        }
        ASSERT_EQ(history.HistoryCount(), made);

        while (history.HistoryCount() > 0) {
            const Bitmap32 before = p->WorkBitmap;
            const EditResult result = history.ApplyHistory(*p, v);
            ASSERT_TRUE(changesAreDirty(before, p->WorkBitmap, result));
            ASSERT_TRUE(samePicture(fullRedrawOf(*p, v), p->WorkBitmap)) << history.HistoryCount() << " left";
        }
        EXPECT_EQ(p->AreaCount, count);
        EXPECT_EQ(p->AreaTable, table);
        for (int i = 1; i <= count; ++i)
            ASSERT_EQ(p->AreaColour[std::size_t(i)], colours[std::size_t(i)]) << "slot " << i;
        EXPECT_TRUE(samePicture(original, p->WorkBitmap));

        // Leave some edits in place for the next round to build on.
        for (int i = 0; i < 3; ++i) {
            const AreaRect r = p->AreaTable[std::size_t(1 + i)];
            CutCell(*p, v, (r.left + r.right) / 2, (r.top + r.bottom) / 2, i % 2 == 1, history);
        }
        history.clear();
    }
    EXPECT_GT(merges, 0);
    EXPECT_GT(cuts, 0);
}

INSTANTIATE_TEST_SUITE_P(PenWidths, EditSequence,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5, 8), ::testing::Bool()));

} // namespace
} // namespace gridora
