#include "sheet-core/BuildPlan.h"
#include "sheet-core/SeedRepaint.h"

#include "editor/EditHistory.h"
#include "editor/EditTools.h"

#include "painting/TestPaintings.h"
#include "painting/TypeOne.h"
#include "storage/PictureWriters.h"

#include <gtest/gtest.h>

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
    struct Case { int baseplate, across, down, pen; bool edge, merge; };
    const Case cases[] = {
        {5, 24, 16, 4, true, false},  // the renderer's default size
        {1, 3, 2, 5, false, true},    // odd pen width, no edge line, merged areas
        {7, 4, 3, 1, true, false},    // one-pixel lines
        {3, 2, 2, 12, false, false},  // edge band deeper than a small plate's margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("baseplate " + std::to_string(c.baseplate) + " pen " + std::to_string(c.pen));
        ControlValues v = baseplateValues(c.baseplate, c.across, c.down);
        v.widthBar = c.pen;
        v.drawEdge = c.edge;
        v.autoMerge = c.merge;
        RandomGenerator random;
        random.setState(20240611u);
        auto painting = std::make_unique<Painting>();
        MakeGridora(*painting, v, random);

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

// The seed a painting records repaints it byte for byte, whether the painting re-seeded
// from the clock or continued the generator's sequence.
TEST(Seed, RepaintingFromTheRecordedSeedGivesTheSamePicture)
{
    for (bool randomise : {true, false}) {
        SCOPED_TRACE(randomise ? "re-seeded for each painting" : "continuing the sequence");
        ControlValues v = baseplateValues(5, 6, 4);
        v.randomise = randomise;
        RandomGenerator random;  // a source that gives every re-seed a new value, like the clock
        random.setSeedSource([n = 1000u]() mutable { return n += 7919u; });
        random.seedFromClock();
        auto first = std::make_unique<Painting>();
        MakeGridora(*first, v, random);
        auto second = std::make_unique<Painting>();  // a later painting: another seed
        MakeGridora(*second, v, random);
        ASSERT_NE(bmpBytes(first->WorkBitmap), bmpBytes(second->WorkBitmap));

        for (const Painting* original : {first.get(), second.get()}) {
            RandomGenerator other;
            auto again = std::make_unique<Painting>();
            ASSERT_TRUE(RepaintFromSeed(*again, v, other, original->seed));
            EXPECT_EQ(again->seed, original->seed);
            EXPECT_EQ(bmpBytes(again->WorkBitmap), bmpBytes(original->WorkBitmap));
            EXPECT_EQ(again->AreaCount, original->AreaCount);
            EXPECT_EQ(again->AreaTable, original->AreaTable);
            EXPECT_EQ(again->AreaColour, original->AreaColour);
        }
    }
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
    MakeGridora(*painting, v, random);  // the next painting re-seeds from the source again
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
