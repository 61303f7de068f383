/*
 * Tests the type two layout. AltGridEdges steps grid edges along each side, BoundAltGrid thins an
 * oversized grid to at most AreaCapacity cells, and MakeAltGridora merges cells into blocks and
 * orders the areas. The grid is not kept in the Painting, so replayGrid rebuilds it by running
 * AltGridEdges for x and then y from p.seed. callsBetween counts the Random calls between two
 * generator states, which shows how much randomness each stage drew. checkTiling maps every area
 * onto the distinct grid edges and checks that each cell is covered once.
 */
#include "painting/Finishing.h"
#include "painting/TypeTwo.h"

#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace gridora {
namespace {

ControlValues typeTwoValues(int width, int height)
{
    ControlValues values = test::designValues();
    values.paintType = 2;
    values.paintWidth = width;
    values.paintHeight = height;
    return values;
}

// Random calls it takes the generator to get from one state to another.
long callsBetween(std::uint32_t from, std::uint32_t to)
{
    RandomGenerator r;
    r.setState(from);
    for (long calls = 0; calls < 50'000'000; ++calls) {
        if (r.state() == to)
            return calls;
        r.Random(1);
    }
    return -1;
}

// The grid a painting was laid on, replayed from the state it started from.
struct Grid
{
    // Edges are stored from index 1, as AltGridEdges writes them, so x[1] to x[nx] hold the nx
    // edges.
    std::vector<std::int32_t> x = std::vector<std::int32_t>(AreaSlots);
    std::vector<std::int32_t> y = std::vector<std::int32_t>(AreaSlots);
    int nx = 0, ny = 0;
    int rawCells = 0;              // before the capacity bound
    // The state after both edge lists, where the merging and paint-order calls begin.
    std::uint32_t stateAfterEdges = 0;
};

Grid replayGrid(const Painting& p, const ControlValues& values)
{
    Grid g;
    RandomGenerator r;
    r.setState(p.seed);
    // x is built before y from the same generator; swapping them would replay a different grid.
    g.nx = AltGridEdges(values.paintWidth, values.widthBar, values.gridSize, r, g.x.data());
    g.ny = AltGridEdges(values.paintHeight, values.widthBar, values.gridSize, r, g.y.data());
    g.stateAfterEdges = r.state();
    // nx edges bound nx - 1 columns, and likewise for rows.
    g.rawCells = (g.nx - 1) * (g.ny - 1);
    BoundAltGrid(g.x.data(), g.nx, g.y.data(), g.ny);
    return g;
}

// Distinct edge positions: a column of width 0 holds no pixel.
std::vector<std::int32_t> distinctEdges(const std::vector<std::int32_t>& e, int n)
{
    // Copies edges 1 to n. std::unique drops only adjacent repeats, so the edges must be
    // non-decreasing.
    std::vector<std::int32_t> d(e.begin() + 1, e.begin() + n + 1);
    d.erase(std::unique(d.begin(), d.end()), d.end());
    return d;
}

// An area as a block of distinct columns c0..c1-1 and rows r0..r1-1.
struct CellBlock
{
    int c0, c1, r0, r1;
};

// Checks that slots 1..AreaCount tile the canvas along the grid lines, each cell of
// positive size covered exactly once; returns the areas as blocks of cells.
std::vector<CellBlock> checkTiling(const Painting& p, const Grid& g)
{
    const auto xs = distinctEdges(g.x, g.nx);
    const auto ys = distinctEdges(g.y, g.ny);
    // Columns and rows are counted between distinct edges, so every cell has positive size.
    const int cols = int(xs.size()) - 1, rows = int(ys.size()) - 1;
    std::vector<int> cover(std::size_t(cols) * std::size_t(rows), 0);
    std::vector<CellBlock> blocks;
    // Returns the position of an exact edge value, or -1 when a rectangle side falls between grid
    // lines.
    auto indexOf = [](const std::vector<std::int32_t>& edges, std::int32_t v) {
        const auto it = std::lower_bound(edges.begin(), edges.end(), v);
        return (it != edges.end() && *it == v) ? int(it - edges.begin()) : -1;
    };
    for (int k = 1; k <= p.AreaCount; ++k) {
        const AreaRect& r = p.AreaTable[std::size_t(k)];
        // Free slots and empty rectangles hold no cell and are left out.
        if (!r.inUse() || r.right == r.left || r.bottom == r.top)
            continue;
        EXPECT_EQ(p.AreaSize[std::size_t(k)], (r.right - r.left) * (r.bottom - r.top)) << "slot " << k;
        const CellBlock b{indexOf(xs, r.left), indexOf(xs, r.right), indexOf(ys, r.top), indexOf(ys, r.bottom)};
        if (b.c0 < 0 || b.c1 < 0 || b.r0 < 0 || b.r1 < 0) {
            ADD_FAILURE() << "slot " << k << " is off the grid lines";
            continue;
        }
        for (int c = b.c0; c < b.c1; ++c)
            for (int row = b.r0; row < b.r1; ++row)
                ++cover[std::size_t(c) * std::size_t(rows) + std::size_t(row)];
        blocks.push_back(b);
    }
    EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int n) { return n == 1; }))
        << "the areas do not cover every grid cell exactly once";
    return blocks;
}

// Each next edge is 4 * ((from + 2 * pen + 5 * r) / 4) for some r from 0 to 2 * grid - 1. From 0
// with pen 4 and r = 3, that is (0 + 8 + 15) / 4 = 5, giving an edge at 20. The list starts at 0
// and ends at the side length, and the last inner edge lies more than 2 * pen before the end.
TEST(AltGridEdges, StepsAreMultiplesOfFourFromTheFormula)
{
    struct Case
    {
        int length, pen, grid;
        std::uint32_t seed;
    };
    for (const Case c : {Case{1200, 4, 20, 1}, Case{800, 1, 2, 2}, Case{4800, 1, 2, 3}, Case{997, 7, 9, 4},
                         Case{331, 40, 32, 5}, Case{13333, 3, 5, 6}}) {
        SCOPED_TRACE(testing::Message() << c.length << " pen " << c.pen << " grid " << c.grid);
        RandomGenerator random;
        random.setState(c.seed);
        std::vector<std::int32_t> e(AreaSlots);
        const int n = AltGridEdges(c.length, c.pen, c.grid, random, e.data());
        ASSERT_GE(n, 2);
        EXPECT_EQ(e[1], 0);
        EXPECT_EQ(e[std::size_t(n)], c.length);
        EXPECT_LT(e[std::size_t(n - 1)], c.length - 2 * c.pen) << "the last stored edge leaves more than 2W";
        // One Random(2G) per step: the stored edges but the first, plus the step that ended the list.
        EXPECT_EQ(callsBetween(c.seed, random.state()), n - 1);
        for (int i = 1; i < n - 1; ++i) {
            const int from = e[std::size_t(i)], to = e[std::size_t(i + 1)];
            EXPECT_EQ(to % 4, 0);
            bool fromSomeR = false;
            for (int r = 0; r < 2 * c.grid; ++r)
                fromSomeR = fromSomeR || to == 4 * ((from + 2 * c.pen + 5 * r) / 4);
            EXPECT_TRUE(fromSomeR) << "edge " << to << " after " << from;
        }
    }
}

// A side of 24 with pen 12 is exactly 2 * pen long, so no step is taken: n is 1 and the only entry
// is the end, 24. The default generator state of 0 is untouched.
TEST(AltGridEdges, SideNoLongerThanTwoPenWidthsHasNoInnerEdge)
{
    RandomGenerator random;
    std::vector<std::int32_t> e(AreaSlots);
    EXPECT_EQ(AltGridEdges(24, 12, 20, random, e.data()), 1);
    EXPECT_EQ(e[1], 24);
    EXPECT_EQ(random.state(), 0u) << "no step, no Random call";
}

// Evenly spaced edges, 4 apart, with an odd closing edge. BoundAltGrid must leave at most
// AreaCapacity cells and keep at least two columns and two rows, or all of them if there were
// fewer. It must keep the first and closing edges and stay strictly increasing. It returns factor
// 1 when nothing needs thinning; otherwise it must keep more than a quarter of the capacity.
TEST(BoundAltGrid, ThinsBothAxesByOneFactorUntilTheCellsFit)
{
    struct Case
    {
        int columns, rows;
    };
    for (const Case c : {Case{100, 100}, Case{148, 148}, Case{600, 600}, Case{2200, 33}, Case{2, 21999}, Case{21999, 3}}) {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        std::vector<std::int32_t> x(std::size_t(c.columns) + 2), y(std::size_t(c.rows) + 2);
        for (int i = 1; i <= c.columns; ++i)
            x[std::size_t(i)] = 4 * (i - 1);
        for (int i = 1; i <= c.rows; ++i)
            y[std::size_t(i)] = 4 * (i - 1);
        int nx = c.columns + 1, ny = c.rows + 1;
        x[std::size_t(nx)] = 4 * c.columns + 2;  // the closing edge is not a multiple of 4
        y[std::size_t(ny)] = 4 * c.rows + 2;
        const int k = BoundAltGrid(x.data(), nx, y.data(), ny);
        const long cells = long(nx - 1) * (ny - 1);
        EXPECT_LE(cells, AreaCapacity);
        EXPECT_GE(nx - 1, std::min(c.columns, 2));
        EXPECT_GE(ny - 1, std::min(c.rows, 2));
        if (long(c.columns) * c.rows <= AreaCapacity) {
            EXPECT_EQ(k, 1);
            EXPECT_EQ(cells, long(c.columns) * c.rows);
        } else {
            EXPECT_GT(k, 1);
            EXPECT_GT(cells, AreaCapacity / 4) << "thinned far more than needed";
        }
        EXPECT_EQ(x[1], 0);
        EXPECT_EQ(x[std::size_t(nx)], 4 * c.columns + 2);
        EXPECT_EQ(y[std::size_t(ny)], 4 * c.rows + 2);
        for (int i = 1; i < nx; ++i)
            EXPECT_LT(x[std::size_t(i)], x[std::size_t(i + 1)]);
    }
}

// For each seed and surface share, merged blocks are 2 or 3 cells each way and stop short of the
// last column and row. AreaCount equals the cells minus those absorbed, and areas are sorted
// largest first. The draws after the edges are four per block attempt plus one paint-order key per
// area.
TEST(MakeAltGridora, BlocksAreTwoOrThreeCellsEachWayAndNeverTouchTheLastColumnOrRow)
{
    for (std::uint32_t seed : {1u, 2u, 3u, 17u, 99u}) {
        for (const int maxCell : {20, 40, 80}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " surface " << maxCell);
            ControlValues values = typeTwoValues(1200, 800);
            values.gridSize = 4;
            values.maxCellBar = maxCell;
            auto p = std::make_unique<Painting>();
            RandomGenerator random;
            random.setState(seed);
            ASSERT_EQ(MakeAltGridora(*p, values, random), AltGridoraStatus::Painted);
            EXPECT_EQ(p->seed, seed);
            EXPECT_EQ(p->type, 2);
            const Grid g = replayGrid(*p, values);
            ASSERT_GT(g.nx, 5);
            ASSERT_GT(g.ny, 5);
            const auto blocks = checkTiling(*p, g);
            const int cols = g.nx - 1, rows = g.ny - 1;
            int merged = 0, removed = 0;
            std::int64_t covered = 0, largest = 0;
            for (const CellBlock& b : blocks) {
                const int w = b.c1 - b.c0, h = b.r1 - b.r0;
                if (w == 1 && h == 1)
                    continue;
                ++merged;
                // A w x h block turns w * h cells into one area: a 3 x 2 block removes 5.
                removed += w * h - 1;
                EXPECT_TRUE(w >= 2 && w <= 3 && h >= 2 && h <= 3) << w << " x " << h;
                EXPECT_LT(b.c1, cols) << "a block reaches the last column";
                EXPECT_LT(b.r1, rows) << "a block reaches the last row";
                // Edge arrays start at index 1, so column c begins at g.x[c + 1]. The block's
                // pixel area is measured between its outer edges.
                const std::int64_t area = std::int64_t(g.x[std::size_t(b.c1 + 1)] - g.x[std::size_t(b.c0 + 1)]) *
                                          (g.y[std::size_t(b.r1 + 1)] - g.y[std::size_t(b.r0 + 1)]);
                covered += area;
                largest = std::max(largest, area);
            }
            EXPECT_GT(merged, 0);
            EXPECT_EQ(p->AreaCount, cols * rows - removed) << "AreaCount is not the number of survivors";
            for (int k = 2; k <= p->AreaCount; ++k)
                EXPECT_GE(p->AreaSize[std::size_t(k - 1)], p->AreaSize[std::size_t(k)]) << "not largest first";

            // Random calls after the edges: four per block attempt, then one key per area.
            const long calls = callsBetween(g.stateAfterEdges, random.state());
            // After removing one key per area, the rest must split into whole four-call attempts.
            ASSERT_EQ((calls - p->AreaCount) % 4, 0);
            const long attempts = (calls - p->AreaCount) / 4;
            // At most half the cells plus one attempts are made.
            const long limit = cols * rows / 2 + 1;
            EXPECT_LE(attempts, limit);
            const double canvas = 1200.0 * 800.0;
            // Fewer attempts than the limit means coverage ended the merging. The covered share
            // must exceed maxCell percent, but without the largest block must not.
            if (attempts < limit) {
                EXPECT_GT(covered / canvas, maxCell / 100.0) << "stopped before the surface was covered";
                EXPECT_LE((covered - largest) / canvas, maxCell / 100.0) << "went on after the surface was covered";
            }
        }
    }
}

TEST(MakeAltGridora, MergingEndsAfterHalfTheCellsPlusOneAttempts)
{
    // With pen width 40 the last column and row are wider than 80 pixels, so blocks can
    // never cover more than (420 / 500)^2 = 71 % of a 500 x 500 canvas: 80 % is never reached.
    for (std::uint32_t seed : {1u, 5u, 8u, 13u}) {
        SCOPED_TRACE(seed);
        ControlValues values = typeTwoValues(500, 500);
        values.widthBar = 40;
        values.gridSize = 2;
        values.maxCellBar = 80;
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(seed);
        ASSERT_EQ(MakeAltGridora(*p, values, random), AltGridoraStatus::Painted);
        const Grid g = replayGrid(*p, values);
        ASSERT_GT(g.nx, 5);
        ASSERT_GT(g.ny, 5);
        checkTiling(*p, g);
        const int cells = (g.nx - 1) * (g.ny - 1);
        const long calls = callsBetween(g.stateAfterEdges, random.state());
        // With 80 % out of reach, merging runs the full cells / 2 + 1 attempts.
        EXPECT_EQ((calls - p->AreaCount) / 4, cells / 2 + 1);
    }
}

// A width of 300 with pen 40 yields at most four columns, so no block is merged and only the
// paint-order keys are drawn.
TEST(MakeAltGridora, FourOrFewerColumnsGiveThePlainGrid)
{
    ControlValues values = typeTwoValues(300, 800);
    values.widthBar = 40;
    values.gridSize = 2;
    auto p = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(11);
    ASSERT_EQ(MakeAltGridora(*p, values, random), AltGridoraStatus::Painted);
    const Grid g = replayGrid(*p, values);
    ASSERT_LE(g.nx, 5);
    EXPECT_EQ(p->AreaCount, (g.nx - 1) * (g.ny - 1));
    for (const CellBlock& b : checkTiling(*p, g))
        EXPECT_TRUE(b.c1 - b.c0 == 1 && b.r1 - b.r0 == 1);
    EXPECT_EQ(callsBetween(g.stateAfterEdges, random.state()), p->AreaCount) << "only the paint-order keys";
}

// Each case is too small for pen 12 or 20, down to 1 x 1. MakeAltGridora must report
// CanvasTooSmall and leave the earlier 640 x 480 painting unchanged in size, seed, tables and
// bitmap.
TEST(MakeAltGridora, TooSmallCanvasLeavesThePreviousPaintingWhole)
{
    struct Case
    {
        int width, height, pen;
    };
    for (const Case c : {Case{48, 48, 12}, Case{48, 800, 12}, Case{1200, 48, 12}, Case{48, 800, 20}, Case{1, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " pen " << c.pen);
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(42);
        ASSERT_EQ(MakeAltGridora(*p, typeTwoValues(640, 480), random), AltGridoraStatus::Painted);
        const auto before = std::make_unique<Painting>(*p);

        ControlValues small = typeTwoValues(c.width, c.height);
        small.widthBar = c.pen;
        EXPECT_EQ(MakeAltGridora(*p, small, random), AltGridoraStatus::CanvasTooSmall);
        EXPECT_EQ(p->width, 640);
        EXPECT_EQ(p->height, 480);
        EXPECT_EQ(p->seed, before->seed);
        EXPECT_EQ(p->AreaCount, before->AreaCount);
        EXPECT_TRUE(p->AreaTable == before->AreaTable);
        EXPECT_TRUE(p->AreaSize == before->AreaSize);
        EXPECT_TRUE(p->AreaColour == before->AreaColour);
        EXPECT_TRUE(p->WorkBitmap == before->WorkBitmap) << "the picture was blanked";
    }
}

// A 4800-pixel square with grid 2 and pen 1 yields more cells than AreaCapacity. The bound must
// bring it within capacity while keeping more than half of it. The grid must still span the
// canvas, with no last column or row wider than three mean cells, and the area sizes must sum to
// 4800 * 4800.
TEST(MakeAltGridora, CapacityBoundKeepsALargeFineGridWithinTheTables)
{
    ControlValues values = typeTwoValues(4800, 4800);
    values.gridSize = 2;
    values.widthBar = 1;
    auto p = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(3);
    ASSERT_EQ(MakeAltGridora(*p, values, random), AltGridoraStatus::Painted);
    const Grid g = replayGrid(*p, values);
    EXPECT_GT(g.rawCells, AreaCapacity) << "the case no longer needs the bound";
    const int cells = (g.nx - 1) * (g.ny - 1);
    EXPECT_LE(cells, AreaCapacity);
    EXPECT_GT(cells, AreaCapacity / 2) << "thinned far more than needed";
    EXPECT_LE(p->AreaCount, AreaCapacity);
    EXPECT_EQ(g.x[std::size_t(g.nx)], 4800);
    EXPECT_EQ(g.y[std::size_t(g.ny)], 4800);
    // Still a grid over the whole canvas: no last column or row takes a large share.
    const double meanWidth = 4800.0 / (g.nx - 1), meanHeight = 4800.0 / (g.ny - 1);
    EXPECT_LT(4800 - g.x[std::size_t(g.nx - 1)], 3 * meanWidth);
    EXPECT_LT(4800 - g.y[std::size_t(g.ny - 1)], 3 * meanHeight);
    checkTiling(*p, g);
    std::int64_t total = 0;
    for (int k = 1; k <= p->AreaCount; ++k)
        total += p->AreaSize[std::size_t(k)];
    EXPECT_EQ(total, std::int64_t(4800) * 4800);
}

// The same start state gives the same bitmap, table and end state. A third run from rb continues
// its sequence and so differs.
TEST(MakeAltGridora, SameStateGivesTheSamePainting)
{
    const ControlValues values = typeTwoValues(1200, 800);
    auto a = std::make_unique<Painting>();
    auto b = std::make_unique<Painting>();
    RandomGenerator ra, rb;
    ra.setState(3);
    rb.setState(3);
    MakeAltGridora(*a, values, ra);
    MakeAltGridora(*b, values, rb);
    EXPECT_TRUE(a->WorkBitmap == b->WorkBitmap);
    EXPECT_TRUE(a->AreaTable == b->AreaTable);
    EXPECT_EQ(a->AreaCount, b->AreaCount);
    EXPECT_EQ(ra.state(), rb.state());
    MakeAltGridora(*b, values, rb);
    EXPECT_FALSE(a->WorkBitmap == b->WorkBitmap) << "the next run continues the sequence";
}

} // namespace
} // namespace gridora
