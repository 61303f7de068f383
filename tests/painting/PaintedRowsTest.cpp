#include "painting/PaintedRows.h"
#include "painting/TypeOne.h"
#include "painting/TypeTwo.h"

#include "TestPaintings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>

namespace gridora {
namespace {

// The rows a PictureRows hands over, put together as a bitmap, after checking the runs
// cover every row once, in order, with no two neighbours equal.
Bitmap32 collect(const PictureRows& rows, RowOrder order)
{
    Bitmap32 out(rows.width(), rows.height(), 0);
    const std::size_t w = std::size_t(rows.width());
    int expected = order == RowOrder::TopDown ? 0 : rows.height();
    std::vector<Colour32> last;
    const bool all = rows.bands(order, [&](std::span<const RowRun> runs) {
        EXPECT_FALSE(runs.empty());
        for (const RowRun& run : runs) {
            EXPECT_GT(run.count, 0);
            if (order == RowOrder::TopDown) {
                EXPECT_EQ(run.top, expected);
                expected = run.top + run.count;
            } else {
                EXPECT_EQ(run.top + run.count, expected);
                expected = run.top;
            }
            EXPECT_TRUE(last.empty() || std::memcmp(last.data(), run.pixels, w * sizeof(Colour32)) != 0)
                << "row " << run.top << " repeats its neighbour run";
            last.assign(run.pixels, run.pixels + w);
            for (int y = run.top; y < run.top + run.count; ++y)
                std::copy(run.pixels, run.pixels + w, out.row(y));
        }
        return true;
    });
    EXPECT_TRUE(all);
    EXPECT_EQ(expected, order == RowOrder::TopDown ? rows.height() : 0);
    return out;
}

struct Drawn
{
    std::unique_ptr<Painting> whole = std::make_unique<Painting>();
    std::unique_ptr<Painting> tables = std::make_unique<Painting>();
    bool painted = false;
};

// The same painting made twice from one generator state: drawn whole, and as a table only.
Drawn paintBoth(const ControlValues& values, std::uint32_t seed)
{
    Drawn d;
    RandomGenerator a, b;
    a.setState(seed);
    b.setState(seed);
    if (values.paintType == 1) {
        MakeGridora(*d.whole, values, a);
        MakeGridora(*d.tables, values, b, Reseed::Continue, PictureMode::FromTables);
        d.painted = true;
    } else {
        d.painted = MakeAltGridora(*d.whole, values, a) == AltGridoraStatus::Painted;
        EXPECT_EQ(MakeAltGridora(*d.tables, values, b, PictureMode::FromTables) == AltGridoraStatus::Painted,
                  d.painted);
    }
    EXPECT_EQ(a.state(), b.state());
    return d;
}

void expectSameTables(const Painting& a, const Painting& b)
{
    ASSERT_EQ(a.AreaCount, b.AreaCount);
    for (int i = 1; i <= a.AreaCount; ++i) {
        EXPECT_EQ(a.AreaTable[std::size_t(i)], b.AreaTable[std::size_t(i)]) << "slot " << i;
        EXPECT_EQ(a.AreaColour[std::size_t(i)], b.AreaColour[std::size_t(i)]) << "slot " << i;
    }
}

// Random paintings of both types, every pen width, both switches, odd palettes (the
// line colour apart from black, white areas in another colour than usual), sizes from a
// few pixels (where the edge bands overlap and read outside the canvas) up to a few
// hundred: the band painter's pixels equal those the finishing draws into a whole
// bitmap, top down and bottom up.
TEST(PaintedRows, EqualTheWholeBitmapForRandomPaintings)
{
    std::mt19937 pick(20240611);
    auto between = [&pick](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        ControlValues values = test::designValues();
        values.randomise = false;
        values.paintType = between(1, 2);
        const bool tiny = round % 5 == 0;
        values.paintWidth = tiny ? between(1, 90) : between(40, 420);
        values.paintHeight = tiny ? between(1, 90) : between(40, 420);
        values.widthBar = between(1, 40);
        values.drawEdge = between(0, 1) == 1;
        values.autoMerge = between(0, 1) == 1;
        values.iterBar = between(1, 7);
        values.gridSize = between(2, 32);
        values.minBar = between(1, 80);
        values.maxCellBar = between(20, 80);
        values.ratioBar = between(25, 40);
        if (round % 3 == 0)
            values.swatches = {0xC00000, 0x0000A0, 0xF0F000, 0xFAFAF0, 0x101010, 0x808080};
        const auto seed = std::uint32_t(pick());
        Drawn d = paintBoth(values, seed);
        if (!d.painted)
            continue;
        std::ostringstream label;
        label << "type " << values.paintType << ", " << values.paintWidth << " x " << values.paintHeight << ", pen "
              << values.widthBar << ", edge " << values.drawEdge << ", merge " << values.autoMerge << ", seed "
              << seed;
        SCOPED_TRACE(label.str());
        EXPECT_TRUE(d.tables->WorkBitmap.empty());
        expectSameTables(*d.whole, *d.tables);
        const PaintedRows rows(*d.tables, values);
        ASSERT_EQ(rows.width(), d.whole->WorkBitmap.width());
        ASSERT_EQ(rows.height(), d.whole->WorkBitmap.height());
        EXPECT_TRUE(collect(rows, RowOrder::TopDown).pixels() == d.whole->WorkBitmap.pixels());
        EXPECT_TRUE(collect(rows, RowOrder::BottomUp).pixels() == d.whole->WorkBitmap.pixels());
        ++compared;
    }
    EXPECT_GT(compared, 250);
}

// A tall canvas: many bands of rows, runs that cross band boundaries.
TEST(PaintedRows, EqualTheWholeBitmapAcrossManyBands)
{
    for (const int pen : {1, 2, 13, 40}) {
        ControlValues values = test::designValues();
        values.randomise = false;
        values.paintWidth = 2100;
        values.paintHeight = 1900;
        values.iterBar = 7;
        values.minBar = 1;
        values.gridSize = 2;
        values.widthBar = pen;
        values.drawEdge = pen != 13;
        Drawn d = paintBoth(values, 77u + std::uint32_t(pen));
        const PaintedRows rows(*d.tables, values);
        EXPECT_TRUE(collect(rows, RowOrder::TopDown).pixels() == d.whole->WorkBitmap.pixels()) << "pen " << pen;
        EXPECT_TRUE(collect(rows, RowOrder::BottomUp).pixels() == d.whole->WorkBitmap.pixels()) << "pen " << pen;
    }
}

// The whole bitmap read as runs gives the same runs a painted picture does.
TEST(BitmapRows, RunsOfAWholeBitmapRebuildIt)
{
    Bitmap32 b(7, 600, opaque(0xFFFFFF));
    b.fillRect(2, 5, 4, 300, opaque(0xFF0000));
    b.fillRect(0, 299, 7, 301, opaque(0x000000));
    b.setPixel(6, 599, opaque(0x0000FF));
    for (const RowOrder order : {RowOrder::TopDown, RowOrder::BottomUp})
        EXPECT_TRUE(collect(BitmapRows(b), order) == b);
}

} // namespace
} // namespace gridora
