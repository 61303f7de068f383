// The class counts worked out from the area tables must be exactly the counts of the
// classified pixels: on the paintings both generators make, on what the edit tools and
// the undo make of them, and on hand-made tables the table count has to decline.
#include "painting/ShareCount.h"

#include "editor/EditHistory.h"
#include "editor/EditTools.h"
#include "painting/TestPaintings.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"
#include "plates/PartsCount.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>
#include <string>

using namespace gridora;

namespace {

ClassCounts pixelCount(const Painting& p, int pen, bool edge)
{
    return countClasses(classifyPixels(p, pen, edge));
}

// Shape controls drawn at random within their ranges; the size, type, pen and edge given.
ControlValues randomValues(std::mt19937& random, int type, int width, int height, int pen, bool edge)
{
    ControlValues v = test::designValues();
    v.paintType = type;
    v.paintWidth = width;
    v.paintHeight = height;
    v.widthBar = pen;
    v.drawEdge = edge;
    v.iterBar = 1 + int(random() % 7);
    // Type 2 grids of a small unit have the most columns of zero width.
    v.gridSize = 2 + int(random() % (type == 2 ? 8 : 31));
    v.minBar = 1 + int(random() % 80);
    v.ratioBar = 25 + int(random() % 16);
    v.maxCellBar = 20 + int(random() % 61);
    v.autoMerge = random() % 2 == 0;
    return v;
}

// One edit at a random place, as a user makes them: a recolour, a merge with the area
// below or to the right, a cut across or along, or an undo of the last edit.
// A slot in use whose rectangle has no width or no height.
bool hasZeroSizeSlot(const Painting& p)
{
    for (int i = 1; i <= p.AreaCount; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        if (r != AreaRect{-1, -1, -1, -1} && (r.right <= r.left || r.bottom <= r.top))
            return true;
    }
    return false;
}

void editAtRandom(Painting& p, const ControlValues& v, EditHistory& history, std::mt19937& random)
{
    const int kind = int(random() % 4);
    if (kind == 3) {
        history.ApplyHistory(p, v);
        return;
    }
    const AreaRect a = p.AreaTable[std::size_t(1 + random() % std::uint32_t(std::max(p.AreaCount, 1)))];
    if (a.right - a.left < 2 || a.bottom - a.top < 2)
        return;
    const int x = a.left + 1 + int(random() % std::uint32_t(a.right - a.left - 1));
    const int y = a.top + 1 + int(random() % std::uint32_t(a.bottom - a.top - 1));
    if (kind == 0) {
        Recolor(p, v, x, y, 1 + int(random() % 5), history);
    } else if (kind == 1) {
        const bool below = random() % 2 == 0;
        MergeAreas(p, v, x, y, below ? x : a.right + 1, below ? a.bottom + 1 : y, history);
    } else {
        CutCell(p, v, x, y, random() % 2 == 0, history);
    }
}

} // namespace

TEST(ShareCount, RandomPaintingsAndTheirEditsCountAsTheirPixels)
{
    struct Canvas
    {
        int width, height;
    };
    // Odd and small sizes (a 29 x 29 peg board) as well as usual ones.
    const Canvas canvases[] = {{29, 29}, {61, 97}, {160, 128}, {333, 211}};
    std::mt19937 random(20240611u);
    for (const int type : {1, 2}) {
        for (const Canvas c : canvases) {
            for (int pen = 1; pen <= 40; ++pen) {
                for (const bool edge : {true, false}) {
                    const ControlValues v = randomValues(random, type, c.width, c.height, pen, edge);
                    RandomGenerator generator;
                    generator.setState(std::uint32_t(random()));
                    Painting p;
                    if (type == 1)
                        MakeGridora(p, v, generator);
                    else if (MakeAltGridora(p, v, generator) != AltGridoraStatus::Painted)
                        continue;
                    EditHistory history;
                    for (int step = 0; step <= 6; ++step) {
                        SCOPED_TRACE("type " + std::to_string(type) + ", " + std::to_string(c.width) + " x " +
                                     std::to_string(c.height) + ", pen " + std::to_string(pen) +
                                     (edge ? ", edge" : ", no edge") + ", after " + std::to_string(step) + " edits");
                        if (step > 0)
                            editAtRandom(p, v, history, random);
                        const ClassCounts expected = pixelCount(p, pen, edge);
                        const std::optional<ClassCounts> fromTables = countClassesFromTables(p, pen, edge);
                        // A canvas wider and higher than the pen gets tables the count
                        // always takes; a smaller one may leave areas beyond its edges.
                        // A slot of zero width or height (Type 2 on a small canvas) draws
                        // a line of its own, which a merge of its neighbours can leave
                        // across the merged area: the count then declines.
                        if (std::min(c.width, c.height) > pen && !hasZeroSizeSlot(p))
                            ASSERT_TRUE(fromTables.has_value());
                        if (fromTables)
                            ASSERT_EQ(*fromTables, expected);
                        ASSERT_EQ(countPaintedClasses(p, pen, edge), expected);
                    }
                }
            }
        }
    }
}

// Tables no generator makes (a project file may hold them): the count from the tables
// declines, and the count for every table still gives the pixels' own figures.
TEST(ShareCount, TablesBeyondTheRulesFallBackToThePixels)
{
    struct Case
    {
        const char* what;
        int pen;
        std::vector<AreaRect> areas;
        bool fromTables;
    };
    const Case cases[] = {
        {"two areas tiling the canvas", 3, {{0, 0, 12, 20}, {12, 0, 30, 20}}, true},
        {"a gap inside the frame", 3, {{0, 0, 12, 20}, {14, 0, 30, 20}}, false},
        {"a gap in the frame only", 4, {{2, 2, 12, 18}, {12, 2, 28, 18}}, true},
        {"overlapping areas", 3, {{0, 0, 16, 20}, {12, 0, 30, 20}}, false},
        {"an area beyond the canvas", 3, {{0, 0, 12, 20}, {12, 0, 31, 20}}, false},
        // Pen 1: a slot of no width draws a column, here along the line of its
        // neighbour, there across the inside of an area.
        {"a slot of no width on a line", 1, {{0, 0, 12, 20}, {12, 0, 30, 20}, {12, 0, 12, 20}}, true},
        {"a slot of no width across an area", 1, {{0, 0, 12, 20}, {12, 0, 30, 20}, {20, 0, 20, 20}}, false},
        // Pen 3: a slot with Right left of Left still draws the extra line at Left + 1.
        {"a slot turned over, its line on a line", 3, {{0, 0, 12, 20}, {12, 0, 30, 20}, {0, 2, -3, 18}}, true},
        {"a slot turned over, its line across an area", 3, {{0, 0, 12, 20}, {12, 0, 30, 20}, {19, 2, 10, 18}}, false},
    };
    for (const Case& c : cases) {
        for (const bool edge : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (edge ? ", edge" : ", no edge"));
            auto p = test::handMadePainting(30, 20, {});
            for (const AreaRect& r : c.areas) {
                const std::size_t slot = std::size_t(++p->AreaCount);
                p->AreaTable[slot] = r;
                p->AreaColour[slot] = Red + int(slot - 1) % 5;
            }
            const ClassCounts expected = pixelCount(*p, c.pen, edge);
            const std::optional<ClassCounts> fromTables = countClassesFromTables(*p, c.pen, edge);
            EXPECT_EQ(fromTables.has_value(), c.fromTables);
            if (fromTables)
                EXPECT_EQ(*fromTables, expected);
            EXPECT_EQ(countPaintedClasses(*p, c.pen, edge), expected);
        }
    }
}

TEST(ShareCount, SharesArePerCentOfTheCanvas)
{
    const ClassShares shares = sharesOf({0, 200, 0, 0, 600, 0, 200});
    EXPECT_DOUBLE_EQ(shares[Red], 20.0);
    EXPECT_DOUBLE_EQ(shares[White], 60.0);
    EXPECT_DOUBLE_EQ(shares[LineColour], 20.0);
    EXPECT_EQ(sharesOf({}), ClassShares{});

    // The same figures as the pixel count's shares, to the last bit.
    auto p = test::handMadePainting(37, 23, {{0, 0, 11, 23}, {11, 0, 37, 9}, {11, 9, 37, 23}});
    p->AreaColour[1] = Blue;
    p->AreaColour[2] = Yellow;
    EXPECT_EQ(sharesOf(countPaintedClasses(*p, 5, false)), achievedShares(classifyPixels(*p, 5, false)));
}
