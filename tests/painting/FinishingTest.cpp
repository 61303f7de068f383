#include "painting/Finishing.h"
#include "painting/TypeOne.h"
#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

using namespace gridora;

TEST(ShellSort, SortsAscendingAndLeavesEqualKeysInItsOwnOrder)
{
    // The gap-4 pass moves slot 1 past its equal neighbours: the order of equal keys
    // that the colouring depends on is the sort's own, not a stable one.
    std::int32_t a[] = {-99, 2, 2, 2, 2, 1};
    std::int32_t b[] = {-77, 1, 2, 3, 4, 5};
    ShellSort(a, b, 5);
    EXPECT_EQ(std::vector<int>(a + 1, a + 6), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_EQ(std::vector<int>(b + 1, b + 6), (std::vector<int>{5, 2, 3, 4, 1}));
    EXPECT_EQ(a[0], -99);  // entry 0 is never touched
    EXPECT_EQ(b[0], -77);

    std::mt19937 gen(3);
    std::vector<std::int32_t> keys(2001), perm(2001);
    for (int i = 1; i <= 2000; ++i) {
        keys[std::size_t(i)] = std::int32_t(gen() % 50);
        perm[std::size_t(i)] = i;
    }
    const std::vector<std::int32_t> original = keys;
    ShellSort(keys.data(), perm.data(), 2000);
    for (int i = 1; i <= 2000; ++i) {
        if (i > 1)
            ASSERT_LE(keys[std::size_t(i - 1)], keys[std::size_t(i)]);
        ASSERT_EQ(original[std::size_t(perm[std::size_t(i)])], keys[std::size_t(i)]);
    }
}

namespace {

// Widths of the runs of line-coloured pixels along row y, left to right.
std::vector<int> lineRuns(const Bitmap32& bmp, int y, Colour32 line)
{
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < bmp.width(); ++x) {
        if (bmp.pixel(x, y) == line) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run > 0)
        runs.push_back(run);
    return runs;
}

} // namespace

TEST(DrawLines, LineWidthsFollowThePen)
{
    struct Case { int pen; std::vector<int> runs; };
    const Case cases[] = {
        {1, {1, 1, 1}},     // one pixel on every shared coordinate and at the frame
        {4, {4, 4, 4}},
        {12, {12, 12, 12}},
        {13, {13, 13, 12}}, // odd pens: the bottom and right edge lines are one less
    };
    const Colour32 line = opaque(0x000000);
    for (const Case& c : cases) {
        const int h = c.pen / 2;
        auto p = test::handMadePainting(80, 60, {{h, h, 40, 60 - h}, {40, h, 80 - h, 60 - h}});
        DrawLines(*p, c.pen, 0x000000);
        EXPECT_EQ(lineRuns(p->WorkBitmap, 30, line), c.runs) << "pen " << c.pen;
    }
}

namespace {

// A painting of random rectangles: overlapping, tiny, reaching past the canvas, free
// slots, and colour indices outside 1..5 (not filled).
std::unique_ptr<Painting> randomRectangles(std::mt19937& gen, int w, int h, int count)
{
    auto p = test::handMadePainting(w, h, {});
    std::uniform_int_distribution<int> x(-8, w + 8), y(-8, h + 8), side(0, 40), colour(0, 6);
    for (int i = 1; i <= count; ++i) {
        const int left = x(gen), top = y(gen);
        p->AreaTable[std::size_t(i)] = i % 17 == 0 ? FreeSlot : AreaRect{left, top, left + side(gen), top + side(gen)};
        p->AreaColour[std::size_t(i)] = colour(gen);
    }
    p->AreaCount = count;
    return p;
}

// Area after area, each over the ones before, as the reference for the row-wise fill.
void plainFill(Painting& p, const Palette& palette, std::optional<Colour32> background)
{
    if (background)
        p.WorkBitmap.clear(*background);
    for (int i = 1; i <= p.AreaCount; ++i) {
        const std::int32_t c = p.AreaColour[std::size_t(i)];
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        if (c >= Red && c <= Black)
            p.WorkBitmap.fillRect(r.left, r.top, r.right, r.bottom, palette[std::size_t(c)]);
    }
}

// The frame and every area outlined one pixel ring at a time, as the reference for the
// banded line drawing.
void plainLines(Painting& p, int pen, Colour32 line)
{
    Bitmap32& bmp = p.WorkBitmap;
    bmp.setPenColour(std::uint8_t(line >> 16), std::uint8_t(line >> 8), std::uint8_t(line));
    const int h = pen / 2;
    if (h == 0) {
        bmp.outline(0, 0, p.width, p.height);
        for (int i = 1; i <= p.AreaCount; ++i) {
            const AreaRect& r = p.AreaTable[std::size_t(i)];
            bmp.outline(r.left, r.top, r.right + 1, r.bottom + 1);
        }
        return;
    }
    for (int c = 0; c < h; ++c)
        bmp.outline(c, c, p.width - c, p.height - c);
    for (int i = 1; i <= p.AreaCount; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        for (int c = 0; c < h; ++c)
            bmp.outline(r.left + c, r.top + c, r.right - c, r.bottom - c);
        if (pen % 2 == 1) {
            bmp.line(r.left, r.top + h, r.right, r.top + h, opaque(line));
            bmp.line(r.left + h, r.top, r.left + h, r.bottom, opaque(line));
        }
    }
}

} // namespace

TEST(FillAndLines, AgreeWithFillingAndOutliningAreaByArea)
{
    const Palette palette{opaque(0x123456), opaque(0xFF0000), opaque(0x0000FF), opaque(0xFFFF00),
                          opaque(0xFFFFFF), opaque(0x000000), opaque(0x00FF00)};
    std::mt19937 gen(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // Few rectangles leave most rows disjoint; many make them overlap.
        const int count = round % 2 == 0 ? 6 : 120;
        auto fast = randomRectangles(gen, 97, 61, count);
        auto plain = std::make_unique<Painting>(*fast);
        const std::optional<Colour32> background =
            round % 3 == 0 ? std::nullopt : std::optional<Colour32>(opaque(0xABCDEF));
        fast->WorkBitmap.clear(opaque(0x777777));
        plain->WorkBitmap.clear(opaque(0x777777));
        FillAreas(*fast, palette, background);
        plainFill(*plain, palette, background);
        ASSERT_EQ(fast->WorkBitmap.pixels(), plain->WorkBitmap.pixels());

        const int pen = 1 + round % 9;
        DrawLines(*fast, pen, 0x00FF00);
        plainLines(*plain, pen, 0x00FF00);
        ASSERT_EQ(fast->WorkBitmap.pixels(), plain->WorkBitmap.pixels()) << "pen " << pen;
    }
}

TEST(RemoveEdge, CopiesTheFirstRowAndColumnInsideOverTheBands)
{
    auto p = test::handMadePainting(10, 8, {});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            p->WorkBitmap.setPixel(x, y, opaque(std::uint32_t(y * 16 + x)));
    // Pen 1: rows 0-1 take row 2 and columns 0-1 column 2; the bottom and right bands
    // start outside the bitmap, so only row 7 takes row 6 and column 9 column 8.
    RemoveEdge(*p, 1);
    const Bitmap32& b = p->WorkBitmap;
    for (int x = 2; x <= 7; ++x) {
        EXPECT_EQ(b.pixel(x, 0), opaque(std::uint32_t(2 * 16 + x)));
        EXPECT_EQ(b.pixel(x, 1), opaque(std::uint32_t(2 * 16 + x)));
        EXPECT_EQ(b.pixel(x, 7), opaque(std::uint32_t(6 * 16 + x)));
        EXPECT_EQ(b.pixel(x, 6), opaque(std::uint32_t(6 * 16 + x)));
    }
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(b.pixel(0, y), b.pixel(2, y));
        EXPECT_EQ(b.pixel(9, y), b.pixel(8, y));
    }
    EXPECT_EQ(b.pixel(0, 0), opaque(2 * 16 + 2));  // corners come from column p + 1
    EXPECT_EQ(b.pixel(9, 7), opaque(6 * 16 + 8));
}

namespace {

// The merge pass as a plain double loop, the reference for the indexed pass.
void plainMerge(Painting& p)
{
    auto& t = p.AreaTable;
    auto used = [](const AreaRect& r) { return r.left >= 0 && r.top >= 0; };
    for (int i = 1; i <= p.AreaCount - 1; ++i)
        for (int j = i; j <= p.AreaCount; ++j) {
            AreaRect& a = t[std::size_t(i)];
            AreaRect& b = t[std::size_t(j)];
            if (!used(a) || !used(b))
                continue;
            if (a.left == b.left && a.right == b.right && a.bottom == b.top) {
                a.bottom = b.bottom;
                b = FreeSlot;
            }
            if (a.top == b.top && a.bottom == b.bottom && a.right == b.left) {
                a.right = b.right;
                b = FreeSlot;
            }
        }
}

} // namespace

TEST(MergeNeighbours, HandMadeCases)
{
    // Stacked with equal columns; side by side with equal rows; an L-shaped pair.
    auto p = test::handMadePainting(100, 100, {{0, 0, 50, 40}, {0, 40, 50, 100}, {50, 0, 100, 30},
                                               {70, 30, 100, 100}, {50, 30, 70, 60}});
    MergeNeighbours(*p);
    EXPECT_EQ(p->AreaTable[1], (AreaRect{0, 0, 50, 100}));
    EXPECT_EQ(p->AreaTable[2], FreeSlot);
    EXPECT_EQ(p->AreaTable[3], (AreaRect{50, 0, 100, 30}));  // L-shape with slot 4: never merges
    EXPECT_EQ(p->AreaTable[4], (AreaRect{70, 30, 100, 100}));
    EXPECT_EQ(p->AreaTable[5], (AreaRect{50, 30, 70, 60}));

    // A zero-height area matches itself and is freed; so is one of zero width.
    auto q = test::handMadePainting(100, 100, {{0, 10, 50, 10}, {5, 0, 5, 20}, {0, 0, 10, 10}});
    MergeNeighbours(*q);
    EXPECT_EQ(q->AreaTable[1], FreeSlot);
    EXPECT_EQ(q->AreaTable[2], FreeSlot);
    EXPECT_EQ(q->AreaTable[3], (AreaRect{0, 0, 10, 10}));  // the last slot is never an i
}

TEST(MergeNeighbours, MatchesThePlainPassOnRealPaintings)
{
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        ControlValues v = test::designValues();
        v.paintWidth = 640;
        v.paintHeight = 480;
        v.iterBar = 1 + int(seed % 7);
        v.minBar = 1;
        v.gridSize = 2 + int(seed % 5);
        auto a = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(seed);
        SubdivideGridora(*a, v, random);
        // Stir the order the way a re-colouring after edits would meet it.
        std::mt19937 gen(seed);
        std::shuffle(a->AreaTable.begin() + 1, a->AreaTable.begin() + a->AreaCount + 1, gen);
        auto b = std::make_unique<Painting>(*a);
        MergeNeighbours(*a);
        plainMerge(*b);
        ASSERT_EQ(a->AreaTable, b->AreaTable) << "seed " << seed;
    }
}

TEST(PostProcess, SharesDecideTheColours)
{
    struct Case { int red, blue, yellow, white; int onlyColour; };
    const Case cases[] = {
        {0, 0, 0, 0, Black},    // every share met at once: all black
        {100, 0, 0, 0, Red},    // the test comes before the addition: all red
        {0, 0, 0, 100, White},
    };
    for (const Case& c : cases) {
        ControlValues v = test::designValues();
        v.paintWidth = 300;
        v.paintHeight = 200;
        v.redShare = c.red;
        v.blueShare = c.blue;
        v.yellowShare = c.yellow;
        v.whiteShare = c.white;
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(11);
        MakeGridora(*p, v, random);
        ASSERT_GT(p->AreaCount, 4);
        for (int i = 1; i <= p->AreaCount; ++i)
            ASSERT_EQ(p->AreaColour[std::size_t(i)], c.onlyColour) << "area " << i;
    }
}

TEST(PostProcess, OrdersBySizeCompactsAndColoursUpToEachShare)
{
    for (std::uint32_t seed : {2u, 17u, 300u}) {
        ControlValues v = test::designValues();
        v.paintWidth = 800;
        v.paintHeight = 600;
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(seed);
        MakeGridora(*p, v, random);
        const double canvas = 800.0 * 600.0;
        const int shares[] = {0, v.redShare, v.blueShare, v.yellowShare, v.whiteShare};
        double covered[6] = {};
        for (int i = 1; i <= p->AreaCount; ++i) {
            ASSERT_TRUE(p->AreaTable[std::size_t(i)].inUse());
            if (i > 1)
                ASSERT_GE(p->AreaSize[std::size_t(i - 1)], p->AreaSize[std::size_t(i)]);
            const int colour = p->AreaColour[std::size_t(i)];
            ASSERT_GE(colour, p->AreaColour[std::size_t(i > 1 ? i - 1 : 1)]);  // the cascade never goes back
            covered[colour] += p->AreaSize[std::size_t(i)];
        }
        // Each colour but the last one used stops at the first area that reaches its share.
        for (int s = Red; s <= White; ++s) {
            if (covered[s] == 0)
                continue;
            int last = 0;
            for (int i = 1; i <= p->AreaCount; ++i)
                if (p->AreaColour[std::size_t(i)] == s)
                    last = i;
            EXPECT_LT(covered[s] - p->AreaSize[std::size_t(last)], shares[s] / 100.0 * canvas) << "colour " << s;
        }
        EXPECT_EQ(p->AreaTable[std::size_t(p->AreaCount + 1)], FreeSlot);
    }
}

TEST(PostProcess, MergeSwitchJoinsAreasAndDropsTheFreedSlots)
{
    ControlValues v = test::designValues();
    v.autoMerge = true;
    // 1 absorbs 2 below it; 3 cannot join the grown 1 (other bottom) but absorbs 4.
    auto p = test::handMadePainting(100, 100, {{2, 2, 50, 40}, {2, 40, 50, 98}, {50, 2, 98, 30}, {50, 30, 98, 98}});
    PostProcess(*p, v);
    ASSERT_EQ(p->AreaCount, 2);
    EXPECT_EQ(p->AreaSize[1], 48 * 96);
    EXPECT_EQ(p->AreaSize[2], 48 * 96);
    const AreaRect left{2, 2, 50, 98}, right{50, 2, 98, 98};
    EXPECT_TRUE((p->AreaTable[1] == left && p->AreaTable[2] == right) ||
                (p->AreaTable[1] == right && p->AreaTable[2] == left));
    EXPECT_EQ(p->AreaTable[3], FreeSlot);
    EXPECT_EQ(p->AreaTable[4], FreeSlot);
}

TEST(PostProcess, EdgeSwitchOffRemovesTheFrame)
{
    ControlValues v = test::designValues();
    v.drawEdge = false;
    v.widthBar = 4;
    v.redShare = 100;
    auto p = test::handMadePainting(100, 100, {{2, 2, 98, 98}});
    PostProcess(*p, v);
    EXPECT_EQ(p->WorkBitmap.pixel(0, 50), opaque(0xFF0000));
    EXPECT_EQ(p->WorkBitmap.pixel(99, 0), opaque(0xFF0000));
}
