/*
 * Checks the Truchet painting: the strand drawing, the thickness taken from the pen width, the
 * choice of seeds and what MakeTruchetGridora leaves in the work bitmap. makeTruchet runs the
 * generator with a fixed seed. It keeps both the painting and the TruchetRun record, whose cycles,
 * wanted seed count, seeds and seed-phase flag the tests read. Most checks go by pixel colour, so
 * the control values carry the design colours, and swatches are changed where a test must tell one
 * colour from another. MakeTriangleGridora is checked to leave the painting and the generator
 * untouched.
 */
#include "painting/RegionFill.h"
#include "painting/Truchet.h"

#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <set>

namespace gridora {
namespace {

// Design colours on the given canvas size; the other controls keep their defaults.
ControlValues truchetValues(int width, int height)
{
    ControlValues values = test::designValues();
    values.paintWidth = width;
    values.paintHeight = height;
    return values;
}

// The result of one run: the painting, owned through a unique_ptr, and the run record.
struct Made
{
    std::unique_ptr<Painting> painting = std::make_unique<Painting>();
    TruchetRun run;
};

Made makeTruchet(const ControlValues& values, std::uint32_t seed)
{
    Made m;
    RandomGenerator random;
    random.fixSeed(seed);
    m.run = MakeTruchetGridora(*m.painting, values, random);
    return m;
}

std::set<Colour32> coloursOf(const Bitmap32& b)
{
    // The distinct colours of every pixel.
    return {b.pixels().begin(), b.pixels().end()};
}

// Shortest run of black pixels that lies wholly inside the bitmap, along rows (or columns).
int shortestInnerRun(const Bitmap32& b, bool alongRows)
{
    // Along rows, each line is a row and the runs go along x; otherwise columns and y.
    const int lines = alongRows ? b.height() : b.width();
    const int length = alongRows ? b.width() : b.height();
    int shortest = INT_MAX;
    for (int l = 0; l < lines; ++l) {
        int run = 0;
        // i runs one past the end so that a run reaching the last pixel is closed as well.
        for (int i = 0; i <= length; ++i) {
            const bool black = i < length && (alongRows ? b.pixel(i, l) : b.pixel(l, i)) == TruchetLine;
            if (black) {
                ++run;
            } else {
                // A run is only counted if it starts after index 0 and ends before the end.
                // Strands cut off by the bitmap edge would look thinner than they are. With no
                // inner run, the result stays INT_MAX.
                if (run > 0 && i - run > 0 && i < length)
                    shortest = std::min(shortest, run);
                run = 0;
            }
        }
    }
    return shortest;
}

// At 48 x 48 the run asks for no seeds, so only lines on white are drawn and no areas are
// recorded.
TEST(MakeTruchetGridora, TinyCanvasGetsLinesOnly)
{
    const Made m = makeTruchet(truchetValues(48, 48), 3);
    EXPECT_EQ(m.run.cycles, 4);
    EXPECT_EQ(m.run.seedsWanted, 0);
    EXPECT_TRUE(m.run.seeds.empty());
    EXPECT_EQ(coloursOf(m.painting->WorkBitmap), (std::set<Colour32>{TruchetLine, opaque(0xFFFFFF)}));
    EXPECT_EQ(m.painting->width, 48);
    EXPECT_EQ(m.painting->AreaCount, 0);
}

TEST(MakeTruchetGridora, StrandThicknessIsHalfThePenWidthAtLeastOne)
{
    struct Case
    {
        int pen, thickness;
    };
    // The thickness is pen / 2, but at least 1: pens 1 to 3 give 1, pen 4 gives 2 and pen 40 gives
    // 20.
    for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{4, 2}, Case{40, 20}}) {
        SCOPED_TRACE(c.pen);
        EXPECT_EQ(TruchetThickness(c.pen), c.thickness);
        Bitmap32 b(600, 600, opaque(0xFFFFFF));
        RandomGenerator random;
        random.setState(77);
        DrawTruchetStrands(b, TruchetThickness(c.pen), random);
        // The thinnest strand crossing a line must be exactly the thickness, in both directions.
        EXPECT_EQ(shortestInnerRun(b, true), c.thickness) << "vertical strands across a row";
        EXPECT_EQ(shortestInnerRun(b, false), c.thickness) << "horizontal strands down a column";
    }
}

// On 1200 x 800 every seed lies in the middle: x in 120..1079 and y in 80..719, a tenth of each
// side in from the edge.
TEST(MakeTruchetGridora, SeedsLieInTheCentralPartAndCarryTheirColour)
{
    for (const std::uint32_t seed : {1u, 3u, 2024u}) {
        SCOPED_TRACE(seed);
        const ControlValues values = truchetValues(1200, 800);
        const Made m = makeTruchet(values, seed);
        EXPECT_GT(m.run.seedsWanted, 50);
        // Every wanted seed is placed, and the seed phase is not cut short.
        EXPECT_EQ(int(m.run.seeds.size()), m.run.seedsWanted);
        EXPECT_FALSE(m.run.seedPhaseCut);
        const Palette palette = values.palette();
        std::set<int> used;
        for (const TruchetSeed& s : m.run.seeds) {
            EXPECT_GE(s.x, 120);
            EXPECT_LE(s.x, 1079);
            EXPECT_GE(s.y, 80);
            EXPECT_LE(s.y, 719);
            ASSERT_GE(s.colour, 0);
            ASSERT_LE(s.colour, 5);
            used.insert(s.colour);
            // Colour 0 is not checked against the bitmap; every other colour index must show its
            // palette colour at the seed.
            if (s.colour > 0)
                EXPECT_EQ(m.painting->WorkBitmap.pixel(s.x, s.y), palette[std::size_t(s.colour)]);
        }
        // Red, Blue and Yellow here are colour indices, the same kind of number as s.colour.
        EXPECT_TRUE(used.count(Red) && used.count(Blue) && used.count(Yellow)) << "the rotation uses every colour";
    }
}

TEST(MakeTruchetGridora, RegionsLargerThanAHundredthOfTheCanvasAreNeverBlack)
{
    // 480 x 320 gives a hundredth of 1536 pixels. The tolerance-0 magic wand at each seed boxes
    // that seed's region.
    ControlValues values = truchetValues(480, 320);
    values.widthBar = 1;
    values.swatches[4] = 0x303030;  // tells black fills from the lines
    int blackSeeds = 0;
    RegionScanner scanner;
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        const Made m = makeTruchet(values, seed);
        for (const TruchetSeed& s : m.run.seeds) {
            const RegionBox box = MagicWandBox(m.painting->WorkBitmap, s.x, s.y, 0, scanner);
            if (s.colour == Black) {
                ++blackSeeds;
                // A box is at least as large as the region it holds, so this bound is at least as
                // strict as one on the region itself.
                EXPECT_LE(double(box.area()), 480.0 * 320 / 100) << "seed " << seed << " at " << s.x << "," << s.y;
            } else if (s.colour == 0) {
                EXPECT_GT(double(box.area()), 480.0 * 320 / 100);
            }
        }
    }
    // Makes sure that the six runs placed some black seeds, so the check above is not empty.
    EXPECT_GT(blackSeeds, 0);
}

TEST(MakeTruchetGridora, ShareOfZeroTakesNoRegion)
{
    ControlValues values = truchetValues(1200, 800);
    // With a red share of 0, no seed gets Red and no pixel shows the red swatch.
    values.redShare = 0;
    const Made m = makeTruchet(values, 8);
    for (const TruchetSeed& s : m.run.seeds)
        EXPECT_NE(s.colour, Red);
    EXPECT_EQ(coloursOf(m.painting->WorkBitmap).count(values.palette()[Red]), 0u);
}

TEST(MakeTruchetGridora, OffWhiteBackgroundStillGetsFilled)
{
    ControlValues values = truchetValues(1200, 800);
    // An off-white background swatch: no pure white pixel may be left, while the white swatch and
    // the three colours all show.
    values.swatches[3] = 0xF0F0E0;
    const Made m = makeTruchet(values, 5);
    const auto colours = coloursOf(m.painting->WorkBitmap);
    const Palette palette = values.palette();
    EXPECT_TRUE(colours.count(palette[White]));
    EXPECT_EQ(colours.count(opaque(0xFFFFFF)), 0u);
    EXPECT_TRUE(colours.count(palette[Red]) && colours.count(palette[Blue]) && colours.count(palette[Yellow]));
}

TEST(MakeTruchetGridora, FixedSeedGivesTheSamePicture)
{
    const ControlValues values = truchetValues(1200, 800);
    const Made a = makeTruchet(values, 11);
    const Made b = makeTruchet(values, 11);
    EXPECT_TRUE(a.painting->WorkBitmap == b.painting->WorkBitmap);
    // The painting records the seed it was made with.
    EXPECT_EQ(a.painting->seed, 11u);
    const Made c = makeTruchet(values, 12);
    // Another seed must give another picture.
    EXPECT_FALSE(a.painting->WorkBitmap == c.painting->WorkBitmap);
}

TEST(ChooseTruchetSeeds, EndsWhenTheCentreHoldsNoUnfilledPixel)
{
    // A 100 x 100 picture whose centre (10..89 both ways) is all lines but for a small hole.
    Bitmap32 lines(100, 100, opaque(0xFFFFFF));
    // fillRect is exclusive at right and bottom, so this covers 10..89 both ways.
    lines.fillRect(10, 10, 90, 90, TruchetLine);
    const ControlValues values = truchetValues(100, 100);
    RandomGenerator random;
    random.fixSeed(1);
    bool cut = false;
    // Asking for 5 seeds with no free pixel in the centre gives none and sets the cut flag.
    EXPECT_TRUE(ChooseTruchetSeeds(lines, opaque(0xFFFFFF), 5, values, random, &cut).empty());
    EXPECT_TRUE(cut);

    // Opens a 3 x 2 hole at x 40..42, y 50..51.
    lines.fillRect(40, 50, 43, 52, opaque(0xFFFFFF));
    const auto seeds = ChooseTruchetSeeds(lines, opaque(0xFFFFFF), 5, values, random, &cut);
    // The hole gives one seed, inside it and coloured Red, and the phase still counts as cut
    // because fewer than 5 were placed.
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(seeds[0].x >= 40 && seeds[0].x < 43 && seeds[0].y >= 50 && seeds[0].y < 52);
    EXPECT_EQ(seeds[0].colour, Red);
}

// Neither the bitmap nor the generator state may change, so MakeTriangleGridora draws nothing and
// takes no random number.
TEST(MakeTriangleGridora, ChangesNothing)
{
    const ControlValues values = truchetValues(200, 100);
    Made m = makeTruchet(values, 2);
    const Bitmap32 before = m.painting->WorkBitmap;
    RandomGenerator random;
    random.setState(99);
    MakeTriangleGridora(*m.painting, values, random);
    EXPECT_TRUE(m.painting->WorkBitmap == before);
    EXPECT_EQ(random.state(), 99u);
}

} // namespace
} // namespace gridora
