/*
 * Checks AltPostProcess, the type two finishing stage, against the behaviour that referenceFinish
 * spells out step by step. One Random(100) key is drawn per area, and ShellSort on the keys gives
 * a paint order. Areas then take their AltTentativeColours colour in that order while the painted
 * size is below a budget of minBar / 25 canvases; the rest become White. Lines are drawn
 * afterwards, and the border is removed when drawEdge is off. The helpers build a type two
 * painting from a known generator state and compare area colours, budget use, line widths and
 * whole bitmaps with that reference.
 */
#include "painting/Finishing.h"
#include "painting/TypeTwo.h"

#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace gridora {
namespace {

// Design defaults switched to paint type 2 with the given canvas size.
ControlValues typeTwoValues(int width, int height)
{
    ControlValues values = test::designValues();
    values.paintType = 2;
    values.paintWidth = width;
    values.paintHeight = height;
    return values;
}

struct Shares
{
    int red, blue, yellow, white;
};

void setShares(ControlValues& v, Shares s)
{
    v.redShare = s.red;
    v.blueShare = s.blue;
    v.yellowShare = s.yellow;
    v.whiteShare = s.white;
}

// EXPECT rather than ASSERT, so the painting is still returned when the status is wrong and the
// caller's checks go on.
std::unique_ptr<Painting> painted(const ControlValues& values, std::uint32_t seed)
{
    auto p = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(seed);
    EXPECT_EQ(MakeAltGridora(*p, values, random), AltGridoraStatus::Painted);
    return p;
}

std::vector<std::int32_t> tentativeOf(const Painting& p, const ControlValues& values)
{
    // The vector has AreaCount + 1 entries because area slots are numbered from 1; entry 0 stays
    // 0.
    std::vector<std::int32_t> t(std::size_t(p.AreaCount) + 1);
    AltTentativeColours(p, values, t.data());
    return t;
}

// Every area's inside (clear of its lines) shows the palette colour of its AreaColour.
void expectFillsMatchColours(const Painting& p, const ControlValues& values)
{
    const Palette palette = values.palette();
    const int pen = values.widthBar;
    for (int k = 1; k <= p.AreaCount; ++k) {
        const AreaRect& r = p.AreaTable[std::size_t(k)];
        // Areas no wider or taller than 2 * pen + 2 are skipped because their centre may sit on a
        // line. With pen 4, an area needs more than 10 pixels each way.
        if (r.right - r.left <= 2 * pen + 2 || r.bottom - r.top <= 2 * pen + 2)
            continue;
        const int colour = p.AreaColour[std::size_t(k)];
        EXPECT_EQ(p.WorkBitmap.pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), palette[std::size_t(colour)])
            << "slot " << k << " colour " << colour;
    }
}

// A minBar of 25 gives a budget of 25 / 25 = one full canvas, and 26 and 80 give more. The sum of
// area sizes never reaches the budget, so each area keeps its tentative colour. All-zero shares
// make every tentative colour Black.
TEST(AltPostProcess, FullBudgetPaintsEveryNonWhiteTentativeArea)
{
    for (const int minBar : {25, 26, 80}) {
        for (const Shares s : {Shares{10, 10, 10, 60}, Shares{0, 20, 0, 30}, Shares{0, 0, 0, 0}}) {
            SCOPED_TRACE(testing::Message() << "MinBar " << minBar << " shares " << s.red << "/" << s.blue << "/"
                                            << s.yellow << "/" << s.white);
            ControlValues values = typeTwoValues(1200, 800);
            values.minBar = minBar;
            setShares(values, s);
            const auto p = painted(values, 7);
            const auto tentative = tentativeOf(*p, values);
            for (int k = 1; k <= p->AreaCount; ++k)
                EXPECT_EQ(p->AreaColour[std::size_t(k)], tentative[std::size_t(k)]) << "slot " << k;
            if (s.red == 0)
                EXPECT_EQ(std::count(tentative.begin() + 1, tentative.end(), Red), 0);
            if (s.white == 0 && s.red == 0 && s.blue == 0 && s.yellow == 0)
                EXPECT_EQ(std::count(tentative.begin() + 1, tentative.end(), Black), p->AreaCount);
            expectFillsMatchColours(*p, values);
        }
    }
}

// A white share of 100 makes every tentative colour White. Only the white fill and the line colour
// can then appear.
TEST(AltPostProcess, WhiteShareOfAHundredPaintsNothing)
{
    ControlValues values = typeTwoValues(1200, 800);
    values.minBar = 80;
    setShares(values, {0, 0, 0, 100});
    const auto p = painted(values, 9);
    for (int k = 1; k <= p->AreaCount; ++k)
        EXPECT_EQ(p->AreaColour[std::size_t(k)], White);
    const Palette palette = values.palette();
    const auto& pixels = p->WorkBitmap.pixels();
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                            [&](Colour32 c) { return c == palette[White] || c == palette[LineColour]; }));
}

// minBar 1 on 1200 x 800 gives a budget of 960000 / 25 = 38400 pixels. Painting continues while
// the painted total is below the budget, so the area that crosses it is still painted. The total
// therefore reaches the budget, yet minus the largest painted area it stays below it.
TEST(AltPostProcess, SmallBudgetStopsOnceItIsSpent)
{
    for (const int minBar : {1, 2, 5}) {
        SCOPED_TRACE(minBar);
        ControlValues values = typeTwoValues(1200, 800);
        values.minBar = minBar;
        const auto p = painted(values, 21);
        const auto tentative = tentativeOf(*p, values);
        std::int64_t painted = 0, largest = 0;
        int leftWhite = 0;
        for (int k = 1; k <= p->AreaCount; ++k) {
            const int colour = p->AreaColour[std::size_t(k)];
            EXPECT_TRUE(colour == tentative[std::size_t(k)] || colour == White) << "slot " << k;
            if (colour != White) {
                painted += p->AreaSize[std::size_t(k)];
                largest = std::max<std::int64_t>(largest, p->AreaSize[std::size_t(k)]);
            } else if (tentative[std::size_t(k)] != White) {
                ++leftWhite;
            }
        }
        const double budget = minBar / 25.0 * 1200 * 800;
        EXPECT_GT(leftWhite, 0) << "the budget should run out";
        EXPECT_GE(double(painted), budget) << "stopped before the budget was spent";
        EXPECT_LT(double(painted - largest), budget) << "went on painting after the budget was spent";
        expectFillsMatchColours(*p, values);
    }
}

// AltPostProcess must draw exactly one Random(100) per area. The lambda replays that many calls
// from 1234, and the states are compared.
TEST(AltPostProcess, RecolouringDrawsAFreshPaintOrder)
{
    ControlValues values = typeTwoValues(1200, 800);
    values.minBar = 3;
    auto p = painted(values, 5);
    RandomGenerator random;
    random.setState(1234);
    const auto before = p->AreaColour;
    AltPostProcess(*p, values, random);
    EXPECT_EQ(random.state(), [&] {
        RandomGenerator r;
        r.setState(1234);
        for (int k = 0; k < p->AreaCount; ++k)
            r.Random(100);
        return r.state();
    }()) << "one key per area";
    EXPECT_FALSE(p->AreaColour == before) << "the same order twice from different keys is unlikely";
    expectFillsMatchColours(*p, values);
}

// The plain way: clear, fill the painted areas one by one in paint order, draw every
// frame in slot order.
void referenceFinish(Painting& p, const ControlValues& values, std::uint32_t state)
{
    const Palette palette = values.palette();
    const int n = p.AreaCount;
    // The canvas is cleared first, so areas left White and a removed border show the white fill.
    p.WorkBitmap.clear(palette[White]);
    const auto tentative = tentativeOf(p, values);
    RandomGenerator random;
    random.setState(state);
    // Both vectors are numbered from 1, like the slots. order starts as the identity and is
    // carried along by ShellSort with the keys, which yields the paint order.
    std::vector<std::int32_t> key(std::size_t(n) + 1), order(std::size_t(n) + 1);
    for (int k = 1; k <= n; ++k) {
        key[std::size_t(k)] = random.Random(100);
        order[std::size_t(k)] = k;
    }
    ShellSort(key.data(), order.data(), n);
    const double budget = values.minBar / 25.0 * p.width * p.height;
    std::int64_t painted = 0;
    for (int k = 1; k <= n; ++k) {
        const auto g = std::size_t(order[std::size_t(k)]);
        // The budget is tested before each area, so the area that crosses it is still painted.
        // Every later area is set to White, even if its tentative colour is not.
        if (budget > double(painted) && tentative[g] != White) {
            p.AreaColour[g] = tentative[g];
            FillArea(p, int(g), palette);
            painted += p.AreaSize[g];
        } else {
            p.AreaColour[g] = White;
        }
    }
    // Lines go on after every fill, so no fill covers a frame, whatever the paint order.
    DrawLines(p, values.widthBar, palette[LineColour]);
    if (!values.drawEdge)
        RemoveEdge(p, values.widthBar);
}

// The cases mix odd and even pens, small and full budgets, and border on and off. The same
// generator state, 555, drives both the real stage and the reference.
TEST(AltPostProcess, MatchesFillingAndDrawingAreaByArea)
{
    struct Case
    {
        int pen, minBar;
        bool edge;
    };
    for (const Case c : {Case{1, 10, true}, Case{3, 4, true}, Case{4, 25, false}, Case{13, 2, false}}) {
        SCOPED_TRACE(testing::Message() << "pen " << c.pen << " MinBar " << c.minBar);
        ControlValues values = typeTwoValues(900, 700);
        values.widthBar = c.pen;
        values.minBar = c.minBar;
        values.drawEdge = c.edge;
        values.gridSize = 3;
        auto p = painted(values, 31);
        // A copy taken before finishing, so the reference starts from the identical table and
        // bitmap.
        auto expected = std::make_unique<Painting>(*p);
        RandomGenerator random;
        random.setState(555);
        AltPostProcess(*p, values, random);
        referenceFinish(*expected, values, 555);
        EXPECT_TRUE(p->WorkBitmap == expected->WorkBitmap);
        EXPECT_TRUE(p->AreaColour == expected->AreaColour);
        EXPECT_EQ(p->WorkBitmap.penColour(), expected->WorkBitmap.penColour());
    }
    // Overlapping areas (a table no generator makes): the later one in paint order wins.
    ControlValues values = typeTwoValues(60, 40);
    values.minBar = 80;
    setShares(values, {30, 30, 30, 0});
    // Hand-made rectangles overlap. AreaSize is filled from them, so the budget counts real sizes.
    // A minBar of 80 gives a budget large enough that none is left White for budget reasons.
    auto p = test::handMadePainting(60, 40, {{0, 0, 40, 30}, {10, 5, 60, 40}, {5, 10, 30, 40}, {-1, -1, -1, -1}});
    for (int k = 1; k <= 3; ++k) {
        const AreaRect& r = p->AreaTable[std::size_t(k)];
        p->AreaSize[std::size_t(k)] = (r.right - r.left) * (r.bottom - r.top);
    }
    // Each state gives a different paint order, so different overlaps end on top.
    for (const std::uint32_t state : {1u, 2u, 3u, 4u, 5u, 6u}) {
        auto expected = std::make_unique<Painting>(*p);
        RandomGenerator random;
        random.setState(state);
        AltPostProcess(*p, values, random);
        referenceFinish(*expected, values, state);
        EXPECT_TRUE(p->WorkBitmap == expected->WorkBitmap) << "state " << state;
    }
}

// Two areas side by side on a 40 x 20 canvas: the black columns across row 10.
TEST(AltPostProcess, LinesHaveThePenWidthBetweenAreasAndHalfAtTheBorder)
{
    // On the 40-pixel row, an inner line is pen pixels wide around the shared edge at 20, and each
    // border line is (pen + 1) / 2 wide. For pen 4, that gives 18 to 21 inside and 0, 1, 38 and 39
    // at the border.
    struct Case
    {
        int pen;
        std::vector<int> black;
    };
    const Case cases[] = {
        {1, {0, 20, 39}},
        {2, {0, 19, 20, 39}},
        {3, {0, 1, 19, 20, 21, 39}},
        {4, {0, 1, 18, 19, 20, 21, 38, 39}},
        {5, {0, 1, 2, 18, 19, 20, 21, 22, 38, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        ControlValues values = typeTwoValues(40, 20);
        values.widthBar = c.pen;
        setShares(values, {0, 0, 0, 100});
        auto p = std::make_unique<Painting>();
        // The canvas starts in a non-white colour, so a missing clear shows up as a non-white,
        // non-black pixel.
        p->startCanvas(40, 20, opaque(0x123456));
        p->AreaCount = 2;
        p->AreaTable[1] = {0, 0, 20, 20};
        p->AreaTable[2] = {20, 0, 40, 20};
        // Each area is 20 x 20 = 400, and the white share of 100 leaves both unpainted.
        p->AreaSize[1] = p->AreaSize[2] = 400;
        RandomGenerator random;
        AltPostProcess(*p, values, random);
        std::vector<int> black;
        for (int x = 0; x < 40; ++x) {
            const Colour32 px = p->WorkBitmap.pixel(x, 10);
            if (px == opaque(0))
                black.push_back(x);
            else
                EXPECT_EQ(px, opaque(0xFFFFFF)) << "x " << x << ": the canvas was not cleared to white";
        }
        EXPECT_EQ(black, c.black);
    }
}

// With every area white and drawEdge off, the top row may be black only where an inner line meets
// the border.
TEST(AltPostProcess, EdgeSwitchOffRemovesTheBorderLine)
{
    ControlValues values = typeTwoValues(1200, 800);
    values.drawEdge = false;
    setShares(values, {0, 0, 0, 100});
    const auto p = painted(values, 4);
    // With everything white, no pixel of the outer ring can be a line any longer
    // except where an inner line runs on to the edge.
    int black = 0;
    for (int x = 0; x < 1200; ++x)
        black += p->WorkBitmap.pixel(x, 0) == opaque(0);
    EXPECT_LT(black, 1200 / 4);
    // The middle of the top row must match the fill just inside the pen width: no border line is
    // left there.
    EXPECT_EQ(p->WorkBitmap.pixel(600, 0), p->WorkBitmap.pixel(600, values.widthBar + 1));
}

} // namespace
} // namespace gridora
