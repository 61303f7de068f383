/*
 * Exercises the type one stages in the order a painting is built: RandomPlace picks a grid-snapped
 * cut offset, CheckRatio joins elongated child pairs, SubdivideGridora fills the area table, and
 * MakeGridora produces the bitmap. Each test copies test::designValues into ControlValues, sets a
 * RandomGenerator state or fixed seed, runs one stage on a Painting, and inspects AreaTable,
 * AreaCount, seed or WorkBitmap. expectAreasTileRoot is the shared check that the slots in use
 * from 1 to AreaCount partition the root rectangle held in slot 0.
 */
#include "painting/Finishing.h"
#include "painting/TypeOne.h"
#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace gridora;

TEST(RandomPlace, RoundsHalfToEvenInSinglePrecisionThenSnapsToGrid)
{
    // ratioBar is in tenths, so 25 is a ratio of 2.5. A far case measures from the far end: xy
    // minus the rounded quotient. The result is then snapped down to a multiple of gridUnit, so
    // 100 far at 4.0 gives 100 - 25 = 75, which snaps to 72.
    struct Case { int xy; bool far; int ratioBar; int gridUnit; int expected; };
    const Case cases[] = {
        {10, false, 25, 4, 4},   // 10 / 2.5 = 4
        {10, true, 25, 4, 4},    // 10 - 4 = 6 -> 4
        {24, false, 32, 4, 4},   // 24 / 3.2f lies just below 7.5 -> 7 -> 4, not 8
        {100, false, 40, 8, 24}, // 25 -> 24
        {100, true, 40, 8, 72},  // 75 -> 72
        {5, false, 40, 4, 0},    // 1.25 -> 1 -> 0: a side too short gives no offset
        {10, false, 40, 2, 2},   // 2.5 ties to 2
        {14, false, 40, 2, 4},   // 3.5 ties to 4
    };
    // The ratio is built in float exactly as the case comments assume, so 24 / 3.2f really falls
    // below 7.5 and rounds to 7.
    for (const Case& c : cases)
        EXPECT_EQ(RandomPlace(c.xy, c.far, float(c.ratioBar) / 10.0f, c.gridUnit), c.expected)
            << c.xy << (c.far ? " far" : " near") << " ratio " << c.ratioBar;
}

// Slot 0 is the parent and slots 1 to 4 are its children. A pair is joined only when its
// elongation is strictly above the limit. The surviving slot then spans both children, and the
// other slot becomes FreeSlot.
TEST(CheckRatio, JoinsOnlyPairsMoreElongatedThanTheLimit)
{
    auto p = test::handMadePainting(100, 100, {});
    // ityp 2: c1 left of c2 (joined by Right), c3 left of c4.
    p->AreaTable[1] = {0, 0, 20, 10};   // elongation exactly 2.0: not joined
    p->AreaTable[2] = {20, 0, 40, 10};  // 2.0
    p->AreaTable[3] = {0, 10, 21, 20};  // 2.1: joined
    p->AreaTable[4] = {21, 10, 40, 20}; // 1.9
    // Parent slot 0, ityp 2, limit 2.0: only c3, at 21 x 10 = 2.1, exceeds the limit, so c3
    // absorbs c4.
    CheckRatio(*p, 0, 2, 2.0f);
    EXPECT_EQ(p->AreaTable[1], (AreaRect{0, 0, 20, 10}));
    EXPECT_EQ(p->AreaTable[2], (AreaRect{20, 0, 40, 10}));
    EXPECT_EQ(p->AreaTable[3], (AreaRect{0, 10, 40, 20}));
    EXPECT_EQ(p->AreaTable[4], FreeSlot);

    // ityp 1: c1 above c2, joined by Bottom; a tall child counts as elongated too.
    p->AreaTable[1] = {0, 0, 10, 25};
    p->AreaTable[2] = {0, 25, 10, 30};
    p->AreaTable[3] = {10, 0, 20, 15};
    p->AreaTable[4] = {10, 15, 20, 30};
    CheckRatio(*p, 0, 1, 2.0f);
    EXPECT_EQ(p->AreaTable[1], (AreaRect{0, 0, 10, 30}));
    EXPECT_EQ(p->AreaTable[2], FreeSlot);
    EXPECT_EQ(p->AreaTable[3], (AreaRect{10, 0, 20, 15}));
}

namespace {

// Design defaults with only the canvas size changed.
ControlValues typeOneValues(int w, int h)
{
    ControlValues v = test::designValues();
    v.paintWidth = w;
    v.paintHeight = h;
    return v;
}

// Every pixel of the root is covered by exactly one area in use.
void expectAreasTileRoot(const Painting& p)
{
    const AreaRect root = p.AreaTable[0];
    // The coverage counters span the whole canvas, one per pixel, in row-major order.
    std::vector<int> cover(std::size_t(p.width) * std::size_t(p.height), 0);
    long long total = 0;
    for (int i = 1; i <= p.AreaCount; ++i) {
        const AreaRect& r = p.AreaTable[std::size_t(i)];
        // Slots freed by joining are skipped; they are not part of the partition.
        if (!r.inUse())
            continue;
        ASSERT_LE(r.left, r.right);
        ASSERT_LE(r.top, r.bottom);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ++cover[std::size_t(y) * std::size_t(p.width) + std::size_t(x)];
        total += (long long)(r.right - r.left) * (r.bottom - r.top);
    }
    // The total-area check catches an area reaching outside the root, which the per-pixel loop
    // over the root alone would not see.
    EXPECT_EQ(total, (long long)(root.right - root.left) * (root.bottom - root.top));
    for (int y = root.top; y < root.bottom; ++y)
        for (int x = root.left; x < root.right; ++x)
            ASSERT_EQ(cover[std::size_t(y) * std::size_t(p.width) + std::size_t(x)], 1) << x << "," << y;
}

} // namespace

TEST(SubdivideGridora, SlotCountPerDepth)
{
    // Each level splits every area into four, so the slot count at depth d is 4 + 16 + ... + 4^d.
    // For example, depth 3 gives 4 + 16 + 64 = 84. Index 0 is unused.
    const int expected[] = {0, 4, 20, 84, 340, 1364, 5460, 21844};
    for (int depth = 1; depth <= 7; ++depth) {
        ControlValues v = typeOneValues(600, 400);
        v.iterBar = depth;
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(1);
        SubdivideGridora(*p, v, random);
        EXPECT_EQ(p->AreaCount, expected[depth]) << "depth " << depth;
    }
}

TEST(SubdivideGridora, DepthOneGivesTheFourAreasOfTheFirstDivision)
{
    ControlValues v = typeOneValues(300, 200);
    v.iterBar = 1;
    // With a pen width of 1, the half width pen / 2 is 0, so the areas touch the canvas edges.
    v.widthBar = 1;  // h = 0
    auto p = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(5);
    SubdivideGridora(*p, v, random);
    ASSERT_EQ(p->AreaCount, 4);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(p->AreaTable[std::size_t(i)].inUse());
    expectAreasTileRoot(*p);
}

TEST(SubdivideGridora, AreasTileTheRootAndCutsFollowTheGrid)
{
    // One seed is above 2^31, so the full unsigned state range is exercised.
    for (std::uint32_t seed : {1u, 99u, 12345u, 4000000000u}) {
        for (int pen : {1, 4, 13}) {
            ControlValues v = typeOneValues(480, 320);
            v.widthBar = pen;
            v.iterBar = 6;
            v.minBar = 1;
            v.gridSize = 4;  // GridUnit 8
            auto p = std::make_unique<Painting>();
            RandomGenerator random;
            random.setState(seed);
            SubdivideGridora(*p, v, random);
            SCOPED_TRACE(testing::Message() << "seed " << seed << " pen " << pen);
            expectAreasTileRoot(*p);
            // h is half the pen width, rounded down. Horizontal edges are grid multiples shifted
            // by h, except the root's bottom at 320 - h. Vertical edges are checked against the
            // grid only when h is 0.
            const int h = pen / 2;
            // Horizontal cuts are offsets from the root's top; the bottom edge is the root's.
            for (int i = 1; i <= p->AreaCount; ++i) {
                const AreaRect& r = p->AreaTable[std::size_t(i)];
                if (!r.inUse())
                    continue;
                EXPECT_EQ((r.top - h) % v.gridUnit(), 0);
                EXPECT_TRUE((r.bottom - h) % v.gridUnit() == 0 || r.bottom == 320 - h);
                if (h == 0) {
                    EXPECT_EQ(r.left % v.gridUnit(), 0);
                    EXPECT_TRUE(r.right % v.gridUnit() == 0 || r.right == 480);
                }
            }
        }
    }
}

// A seed fixed with fixSeed wins over Reseed::FromClock: both runs record seed 7 and give the same
// bitmap, while seed 8 gives a different one.
TEST(MakeGridora, SameSeedSamePainting)
{
    ControlValues v = typeOneValues(400, 300);
    auto a = std::make_unique<Painting>();
    auto b = std::make_unique<Painting>();
    RandomGenerator ra, rb;
    ra.fixSeed(7);
    rb.fixSeed(7);
    MakeGridora(*a, v, ra, Reseed::FromClock);
    MakeGridora(*b, v, rb, Reseed::FromClock);
    EXPECT_EQ(a->WorkBitmap, b->WorkBitmap);
    EXPECT_EQ(a->AreaCount, b->AreaCount);
    EXPECT_EQ(a->seed, 7u);

    RandomGenerator rc;
    rc.fixSeed(8);
    MakeGridora(*b, v, rc, Reseed::FromClock);
    EXPECT_NE(a->WorkBitmap, b->WorkBitmap);
}

// Without a Reseed argument, the generator is not reseeded. The second painting's seed is the
// state the first run left behind.
TEST(MakeGridora, WithoutRandomiseTheSequenceContinues)
{
    ControlValues v = typeOneValues(400, 300);
    auto a = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(3);
    MakeGridora(*a, v, random);
    const std::uint32_t after = random.state();
    EXPECT_NE(after, 3u);
    MakeGridora(*a, v, random);
    EXPECT_EQ(a->seed, after);
}

// A 16 x 16 canvas with pens up to 40 and depth 7 must keep its width, and every pixel must come
// out fully opaque.
TEST(MakeGridora, TinyCanvasDoesNotCrash)
{
    for (int pen : {1, 20, 40}) {
        ControlValues v = typeOneValues(16, 16);
        v.widthBar = pen;
        v.iterBar = 7;
        v.minBar = 1;
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(9);
        MakeGridora(*p, v, random);
        EXPECT_EQ(p->WorkBitmap.width(), 16);
        for (Colour32 c : p->WorkBitmap.pixels())
            ASSERT_EQ(c & OpaqueAlpha, OpaqueAlpha);
    }
}
