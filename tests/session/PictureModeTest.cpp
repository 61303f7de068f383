// A document that keeps only the area table writes the same files as one that draws
// the whole bitmap: new paintings of both types and projects read back.
#include "session/PaintingDocument.h"

#include "TestFiles.h"
#include "painting/TestPaintings.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace gridora {
namespace {

using test::readAll;
using test::TempDir;

// Writes BMP, PNG and SVG of both documents and compares them byte for byte.
void expectSameFiles(const PaintingDocument& drawn, const PaintingDocument& fromTables, const TempDir& dir,
                     const std::string& label)
{
    for (const std::string ext : {".bmp", ".png", ".svg"}) {
        const std::string a = dir.file("drawn" + ext), b = dir.file("tables" + ext);
        ASSERT_TRUE(drawn.writePicture(a).ok) << label;
        ASSERT_TRUE(fromTables.writePicture(b).ok) << label;
        const std::string bytesA = readAll(a), bytesB = readAll(b);
        EXPECT_GT(bytesA.size(), 50u) << label;
        EXPECT_TRUE(bytesA == bytesB) << label << ext;
    }
}

TEST(PictureMode, TablesOnlyWriteTheDrawnPicturesAndProjects)
{
    TempDir dir;
    std::mt19937 pick(5);
    auto between = [&pick](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
    for (int round = 0; round < 24; ++round) {
        ControlValues values = test::designValues();
        values.randomise = false;
        values.paintType = round % 2 + 1;
        values.paintWidth = between(60, 500);
        values.paintHeight = between(60, 500);
        values.widthBar = between(1, 40);
        values.drawEdge = round % 4 < 2;
        values.autoMerge = round % 3 == 0;
        values.iterBar = between(3, 7);
        values.gridSize = between(2, 10);
        const std::string label = "round " + std::to_string(round);

        PaintingDocument drawn, fromTables;
        fromTables.setPictureMode(PictureMode::FromTables);
        const auto seed = std::uint32_t(pick());
        drawn.random().setState(seed);
        fromTables.random().setState(seed);
        const PaintStatus made = drawn.create(values);
        ASSERT_EQ(fromTables.create(values), made) << label;
        if (made != PaintStatus::Painted)
            continue;
        EXPECT_TRUE(fromTables.painting().WorkBitmap.empty()) << label;
        expectSameFiles(drawn, fromTables, dir, label);

        // The project read back, with its own pen width and edge switch.
        const std::string project = dir.file("p.xml");
        ASSERT_TRUE(drawn.writeProject(project, values).ok) << label;
        ControlValues readDrawn = values, readTables = values;
        ASSERT_TRUE(drawn.readProject(project, readDrawn).ok) << label;
        ASSERT_TRUE(fromTables.readProject(project, readTables).ok) << label;
        EXPECT_TRUE(fromTables.painting().WorkBitmap.empty()) << label;
        expectSameFiles(drawn, fromTables, dir, label + " read back");

        // Drawn on demand, the whole bitmap is the drawn document's.
        fromTables.drawPicture();
        EXPECT_TRUE(fromTables.painting().WorkBitmap == drawn.painting().WorkBitmap) << label;
    }
}

} // namespace
} // namespace gridora
