#include "print/PaintingRectangles.h"

#include "painting/Truchet.h"
#include "session/PaintingTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace gridora;

namespace {

// Design colours but a line colour of its own, so a line drawn where an area should show
// (or the other way round) changes the pixel even over a black area.
PaintingValues testValues()
{
    PaintingValues v;
    v.swatches = {0xFF0000, 0x0000FF, 0xFFFF00, 0xFFFFFF, 0x000000, 0x102030};
    return v;
}

// Index of the first pixel where the rectangles differ from the picture; -1 if none.
long firstDifference(const PaintingRectangles& rects, const Bitmap32& picture)
{
    const Bitmap32 drawn = rasterise(rects);
    if (drawn.width() != picture.width() || drawn.height() != picture.height())
        return 0;
    const auto& a = drawn.pixels();
    const auto& b = picture.pixels();
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return long(i);
    return -1;
}

} // namespace

// Every pen width from 1 to 40, both painting types, edge on and off, canvases from
// smaller than the edge bands to a few hundred pixels: the rectangles drawn at one pixel
// per painting pixel are the picture, byte for byte.
TEST(PaintingRectangles, TablesRedrawTheFinishedPictureExactly)
{
    RandomGenerator sizes;
    sizes.fixSeed(2024);
    int compared[3] = {0, 0, 0};
    for (int type = 1; type <= 2; ++type)
        for (int pen = 1; pen <= 40; ++pen)
            for (const bool edge : {true, false}) {
                PaintingValues values = testValues();
                values.paintType = type;
                values.widthBar = pen;
                values.drawEdge = edge;
                values.autoMerge = pen % 3 == 0;
                values.gridSize = 2 + sizes.Random(20);
                values.iterBar = 2 + sizes.Random(5);
                // Every fifth canvas is tiny: its edge bands meet or read outside it.
                const bool tiny = pen % 5 == 0;
                values.paintWidth = tiny ? 1 + sizes.Random(2 * pen + 4) : 40 + sizes.Random(360);
                values.paintHeight = tiny ? 1 + sizes.Random(2 * pen + 4) : 40 + sizes.Random(360);
                auto painting = std::make_unique<Painting>();
                RandomGenerator random;
                random.fixSeed(std::uint32_t(1000 * type + 10 * pen + edge));
                if (paintByType(*painting, values, random) != PaintStatus::Painted)
                    continue;
                ++compared[type];
                const PaintingRectangles rects =
                    rectanglesOfTables(*painting, values.palette(), values.widthBar, values.drawEdge);
                EXPECT_EQ(firstDifference(rects, painting->WorkBitmap), -1)
                    << "type " << type << ", pen " << pen << ", edge " << edge << ", " << values.paintWidth << " x "
                    << values.paintHeight;
                // Areas first, then lines: the part before firstLine holds no line colour.
                for (std::size_t i = 0; i < rects.firstLine && i < rects.rects.size(); ++i)
                    ASSERT_NE(rects.rects[i].colour, opaque(0x102030)) << "rectangle " << i;
            }
    // Type 2 needs room for two columns and rows, so some tiny canvases make no painting.
    EXPECT_EQ(compared[1], 80);
    EXPECT_GT(compared[2], 30);
}

// A picture its tables no longer give (a pixel changed by hand, a painting without
// areas) is printed from its own pixels, still exactly.
TEST(PaintingRectangles, PicturesTheTablesDoNotGiveArePrintedFromTheirPixels)
{
    PaintingValues values = testValues();
    values.paintWidth = 160;
    values.paintHeight = 120;
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    random.fixSeed(7);
    ASSERT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);

    const PaintingRectangles fromTables = printRectangles(*painting, values);
    EXPECT_EQ(firstDifference(fromTables, painting->WorkBitmap), -1);
    // Drawn from the tables: lines come after the areas.
    EXPECT_LT(fromTables.firstLine, fromTables.rects.size());

    painting->WorkBitmap.setPixel(80, 60, opaque(0x00FF00));
    const PaintingRectangles changed = printRectangles(*painting, values);
    EXPECT_EQ(firstDifference(changed, painting->WorkBitmap), -1);
    EXPECT_TRUE(std::any_of(changed.rects.begin(), changed.rects.end(),
                            [](const ColourRect& r) { return r.colour == opaque(0x00FF00); }));

    auto truchet = std::make_unique<Painting>();
    MakeTruchetGridora(*truchet, values, random);
    const PaintingRectangles lines = printRectangles(*truchet, values);
    EXPECT_EQ(firstDifference(lines, truchet->WorkBitmap), -1);
}

// Without a whole bitmap the tables are painted a band at a time and compared with the
// rectangles: the same result as with the bitmap, and a difference in a late band shows.
TEST(PaintingRectangles, PrintingNeedsNoWholeBitmapAndComparesBandByBand)
{
    PaintingValues values = testValues();
    values.paintWidth = 700;
    values.paintHeight = 3100;  // more rows than one band of the comparison
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    random.fixSeed(5);
    ASSERT_EQ(paintByType(*painting, values, random), PaintStatus::Painted);
    const PaintingRectangles withBitmap = printRectangles(*painting, values);
    EXPECT_LT(withBitmap.firstLine, withBitmap.rects.size());  // from the tables

    Painting tablesOnly = *painting;
    tablesOnly.WorkBitmap = Bitmap32();
    const PaintingRectangles fromRows = printRectangles(tablesOnly, values);
    EXPECT_EQ(fromRows.rects, withBitmap.rects);
    EXPECT_EQ(fromRows.firstLine, withBitmap.firstLine);

    EXPECT_TRUE(drawsExactly(withBitmap, BitmapRows(painting->WorkBitmap)));
    Bitmap32 changed = painting->WorkBitmap;
    changed.setPixel(699, 3099, changed.pixel(699, 3099) ^ 0x00010101u);
    EXPECT_FALSE(drawsExactly(withBitmap, BitmapRows(changed)));
}
