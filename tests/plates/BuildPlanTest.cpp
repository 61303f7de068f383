#include "plates/BuildPlan.h"
#include "plates/PartsFiles.h"
#include "session/SeedRepaint.h"

#include "editor/EditHistory.h"
#include "editor/EditTools.h"

#include "painting/PaintingSize.h"
#include "painting/TestPaintings.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"
#include "storage/PictureWriters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace gridora;

namespace {

ControlValues baseplateValues(int baseplate, int across, int down)
{
    ControlValues v = test::designValues();
    v.baseplate = baseplate;
    v.horPlates = across;
    v.verPlates = down;
    SetQuickSize(v);
    v.randomise = false;
    return v;
}

} // namespace

// Real Type 1 paintings at baseplate sizes: the counts add up, each plate holds exactly
// its cells, and the colours read from the picture are the palette's.
TEST(BuildPlan, CountsOfRealPaintingsAddUpAndMatchThePicture)
{
    struct Case { int baseplate, across, down, pen; bool edge, merge; int type = 1; };
    const Case cases[] = {
        {5, 24, 16, 4, true, false},     // the renderer's default size
        {1, 3, 2, 5, false, true},       // odd pen width, no edge line, merged areas
        {7, 4, 3, 1, true, false},       // one-pixel lines
        {3, 2, 2, 12, false, false},     // edge band deeper than a small plate's margin
        {2, 4, 3, 3, true, false, 2},    // Type 2: unpainted areas stay white
        {6, 3, 2, 6, false, false, 2},   // Type 2 without the edge line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " baseplate " + std::to_string(c.baseplate) + " pen " +
                     std::to_string(c.pen));
        ControlValues v = baseplateValues(c.baseplate, c.across, c.down);
        v.widthBar = c.pen;
        v.drawEdge = c.edge;
        v.autoMerge = c.merge;
        v.paintType = c.type;
        v.gridSize = 6;
        RandomGenerator random;
        random.setState(20240611u);
        auto painting = std::make_unique<Painting>();
        if (c.type == 1)
            MakeGridora(*painting, v, random);
        else
            ASSERT_EQ(MakeAltGridora(*painting, v, random), AltGridoraStatus::Painted);

        const BuildPlanResult r = makeBuildPlan(*painting, v);
        ASSERT_TRUE(r.plan) << r.error;
        const BuildPlan& plan = *r.plan;
        EXPECT_EQ(totalOf(plan.parts.total), std::int64_t(painting->width) * painting->height);
        ASSERT_EQ(int(plan.parts.perPlate.size()), c.across * c.down);
        const auto unit = std::int64_t(plan.layout.unitWidth) * plan.layout.unitHeight;
        for (const ClassCounts& plate : plan.parts.perPlate)
            EXPECT_EQ(totalOf(plate), unit);
        // Every pixel shows its class's palette colour.
        const Palette palette = v.palette();
        for (int y = 0; y < painting->height; ++y)
            for (int x = 0; x < painting->width; ++x)
                ASSERT_EQ(painting->WorkBitmap.pixel(x, y), palette[plan.classes.at(x, y)]) << x << "," << y;
        EXPECT_GT(plan.parts.total[LineColour], 0);
    }
}

TEST(BuildPlan, RefusesPaintingsItCannotDescribe)
{
    ControlValues v = baseplateValues(1, 2, 1);
    RandomGenerator random;
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, v, random);

    ControlValues noPlate = v;
    noPlate.baseplate = 0;
    EXPECT_NE(makeBuildPlan(*painting, noPlate).error.find("No baseplate"), std::string::npos);

    ControlValues otherPen = v;
    otherPen.widthBar = v.widthBar + 6;
    EXPECT_NE(makeBuildPlan(*painting, otherPen).error.find("does not match"), std::string::npos);

    // A picture changed behind the table's back.
    painting->WorkBitmap.fillRect(10, 10, 20, 20, opaque(0x00FF00));
    const BuildPlanResult r = makeBuildPlan(*painting, v);
    EXPECT_FALSE(r.plan);
    EXPECT_NE(r.error.find("does not match"), std::string::npos) << r.error;
}

// A painting of 24 x 16 plates of "50 x 50 pegs" in each bead range: every class names
// its bead, the design colours their range's own, and the parts list counts the beads.
TEST(BuildPlan, PegBoardsNameTheBeadsOfTheChosenRange)
{
    ControlValues v = baseplateValues(5, 24, 16);
    RandomGenerator random;
    random.setState(7);
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, v, random);

    struct Case { const char* range; const char* header; };
    const Case cases[] = {
        {"Hama Midi", "plate,row,column,H05 Red (red),H08 Blue (blue),H03 Yellow (yellow),H01 White (white),"
                      "H18 Black (black line),total"},
        {"Perler", "plate,row,column,80-19005 Red (red),80-19008 Dark Blue (blue),80-19003 Yellow (yellow),"
                   "80-19001 White (white),80-19018 Black (black line),total"},
        {"Artkal S", "plate,row,column,S34 Red (red),S143 Royal Blue (blue),S27 Yellow (yellow),S01 White (white),"
                     "S13 Black (black line),total"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        v.beadRange = c.range;
        const BuildPlanResult r = makeBuildPlan(*painting, v);
        ASSERT_TRUE(r.plan) << r.error;
        ASSERT_NE(r.plan->beadRange, nullptr);
        EXPECT_EQ(r.plan->beadRange->id, c.range);
        for (int k = Red; k <= Black; ++k)
            EXPECT_EQ(r.plan->beads[std::size_t(k)].designColour, k);
        const std::string csv = partsCsvText(*r.plan);
        EXPECT_EQ(csv.substr(0, csv.find('\n')), c.header);
        // 384 plate lines, then the totals: every peg of 1200 x 800 once.
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 384 + 1);
        const std::string all = csv.substr(csv.rfind("all,"));
        EXPECT_EQ(all.substr(all.rfind(',', all.size() - 2) + 1), "960000\n");
    }

    v.beadRange = "Nabbi";
    const BuildPlanResult unknown = makeBuildPlan(*painting, v);
    EXPECT_FALSE(unknown.plan);
    EXPECT_EQ(unknown.error, "unknown bead range \"Nabbi\": choose one of \"Artkal S\", \"Hama Midi\", \"Perler\"");
}

TEST(BuildPlan, LegoPlatesHaveNoBeads)
{
    ControlValues v = baseplateValues(1, 2, 1);
    v.beadRange = "Nabbi";  // not asked for on LEGO plates
    RandomGenerator random;
    auto painting = std::make_unique<Painting>();
    MakeGridora(*painting, v, random);
    const BuildPlanResult r = makeBuildPlan(*painting, v);
    ASSERT_TRUE(r.plan) << r.error;
    EXPECT_EQ(r.plan->beadRange, nullptr);
    EXPECT_EQ(partsCsvText(*r.plan), partsCsvText(r.plan->parts, r.plan->layout));
}

// The seed a painting records repaints it byte for byte: Type 1 re-seeded for each
// painting or continuing the generator's sequence, and Type 2, which never re-seeds.
TEST(Seed, RepaintingFromTheRecordedSeedGivesTheSamePicture)
{
    struct Case { int type; bool randomise; const char* name; };
    const Case cases[] = {
        {1, true, "Type 1 re-seeded for each painting"},
        {1, false, "Type 1 continuing the sequence"},
        {2, false, "Type 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlValues v = baseplateValues(5, 6, 4);
        v.paintType = c.type;
        v.randomise = c.randomise;
        v.gridSize = 6;  // a fine grid, so Type 2 has room for blocks on 300 x 200
        RandomGenerator random;  // a source that gives every re-seed a new value, like the clock
        random.setSeedSource([n = 1000u]() mutable { return n += 7919u; });
        random.seedFromClock();
        std::vector<std::unique_ptr<Painting>> made;
        for (int i = 0; i < 2; ++i) {  // the second painting starts from another state
            made.push_back(std::make_unique<Painting>());
            if (c.type == 1)
                MakeGridora(*made.back(), v, random, v.reseed());
            else
                ASSERT_EQ(MakeAltGridora(*made.back(), v, random), AltGridoraStatus::Painted);
        }
        ASSERT_NE(made[0]->seed, made[1]->seed);
        ASSERT_NE(bmpBytes(made[0]->WorkBitmap), bmpBytes(made[1]->WorkBitmap));

        for (const auto& original : made) {
            RandomGenerator other;
            auto again = std::make_unique<Painting>();
            ASSERT_TRUE(RepaintFromSeed(*again, v, other, original->seed));
            EXPECT_EQ(again->seed, original->seed);
            EXPECT_EQ(again->type, c.type);
            EXPECT_EQ(bmpBytes(again->WorkBitmap), bmpBytes(original->WorkBitmap));
            ASSERT_EQ(again->AreaCount, original->AreaCount);
            for (int i = 1; i <= again->AreaCount; ++i) {
                ASSERT_EQ(again->AreaTable[std::size_t(i)], original->AreaTable[std::size_t(i)]) << i;
                ASSERT_EQ(again->AreaColour[std::size_t(i)], original->AreaColour[std::size_t(i)]) << i;
            }
        }
    }
}

TEST(Seed, ATooSmallType2CanvasPaintsNothing)
{
    ControlValues v = baseplateValues(3, 1, 1);  // 29 x 29
    v.paintType = 2;
    v.widthBar = 12;
    RandomGenerator random;
    random.setState(5);
    auto painting = std::make_unique<Painting>();
    EXPECT_FALSE(RepaintFromSeed(*painting, v, random, 77));
    EXPECT_EQ(painting->width, 0);
    EXPECT_EQ(random.state(), 5u);
}

TEST(Seed, RepaintLeavesTheClockAsSeedSource)
{
    ControlValues v = baseplateValues(1, 1, 1);
    v.randomise = true;
    RandomGenerator random;
    random.setSeedSource([] { return 777u; });
    auto painting = std::make_unique<Painting>();
    ASSERT_TRUE(RepaintFromSeed(*painting, v, random, 12345u));
    EXPECT_EQ(painting->seed, 12345u);
    MakeGridora(*painting, v, random, v.reseed());  // the next painting re-seeds from the source again
    EXPECT_EQ(painting->seed, 777u);
}

// Edits change the picture in place; the classes drawn from the edited table must still
// match it, so the parts and the achieved shares follow every edit and undo.
TEST(BuildPlan, FollowsEditsAndUndo)
{
    for (const int pen : {1, 4, 5}) {
        SCOPED_TRACE("pen " + std::to_string(pen));
        ControlValues v = baseplateValues(1, 3, 2);
        v.widthBar = pen;
        v.drawEdge = pen != 4;
        RandomGenerator random;
        random.setState(99);
        auto painting = std::make_unique<Painting>();
        MakeGridora(*painting, v, random);
        EditHistory history;

        const AreaRect first = painting->AreaTable[1];
        const int x = (first.left + first.right) / 2, y = (first.top + first.bottom) / 2;
        std::vector<std::string> steps;
        auto check = [&](const std::string& step) {
            const BuildPlanResult r = makeBuildPlan(*painting, v);
            ASSERT_TRUE(r.plan) << step << ": " << r.error;
            EXPECT_EQ(totalOf(r.plan->parts.total), std::int64_t(painting->width) * painting->height) << step;
            steps.push_back(step);
        };
        ASSERT_TRUE(Recolor(*painting, v, x, y, Yellow, history).changed);
        check("recolour");
        ASSERT_TRUE(CutCell(*painting, v, x, y, false, history).changed);
        check("cut");
        const AreaRect upper = painting->AreaTable[1];
        EXPECT_TRUE(MergeAreas(*painting, v, x, (upper.top + upper.bottom) / 2, x, y + 1, history).changed);
        check("merge");
        while (history.HistoryCount() > 0) {
            history.ApplyHistory(*painting, v);
            check("undo");
        }
        EXPECT_EQ(steps.size(), 6u);
    }
}
