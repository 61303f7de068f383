// The batch statistics run's settings, log lines and picture names.
#include "session/BatchRun.h"

#include "painting/RandomGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gridora {
namespace {

std::vector<std::string> split(const std::string& text)
{
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

TEST(BatchShares, SharesAreScaledToAHundredInTheirOrder)
{
    struct Case
    {
        std::array<int, 5> drawn, expected;
    };
    for (const Case& c : {
             Case{{10, 20, 30, 40, 0}, {10, 20, 30, 40, 0}},
             // White is scaled before yellow; black takes the rest, here -1.
             Case{{0, 7, 7, 28, 0}, {0, 17, 17, 67, -1}},
             // 1/8 of 100 is 12.5, which rounds to the even 12.
             Case{{1, 1, 1, 1, 4}, {12, 12, 12, 12, 52}},
             // Nothing to scale: every colour gets the same share.
             Case{{0, 0, 0, 0, 0}, {20, 20, 20, 20, 20}},
         }) {
        EXPECT_EQ(normaliseShares(c.drawn), c.expected);
    }
}

TEST(BatchLog, TheHeaderNamesEachValueOfALogLine)
{
    ControlValues values;
    values.paintWidth = 1250;
    values.paintHeight = 1000;
    const std::vector<std::string> header = split(batchHeaderLine());
    const std::vector<std::string> line = split(batchLogLine(7, values));
    ASSERT_EQ(header.size(), 17);
    ASSERT_EQ(line.size(), 17);
    EXPECT_EQ(header[1], "MaxCellBar.Position");
    EXPECT_EQ(header[7], "RedSpin.Value");
    EXPECT_EQ(header[15], "hgt");
    EXPECT_EQ(batchLogLine(7, values), "7,40,20,10,4,5,30,10.00,10.00,10.00,60.00,10.00,1200.00,800.00,1250,1000,5.00");
}

TEST(BatchLog, PictureNamesAndTheSizeLimit)
{
    EXPECT_EQ(batchPictureName(7), "temp/result_07.bmp");
    EXPECT_EQ(batchPictureName(100), "temp/result_100.bmp");
    EXPECT_FALSE(batchPaintingTooLarge(8660, 8660));  // 299.99 MB
    EXPECT_TRUE(batchPaintingTooLarge(8661, 8661));
}

TEST(BatchValues, TheControlsClampTheDrawnValuesAndTheSharesAreScaledFromWhatTheyHold)
{
    BatchDraw draw{};
    draw.gridSize = 31;
    draw.minBar = 80;
    draw.widthBar = 39;
    draw.iterBar = 5;
    draw.ratioBar = 39;
    draw.horSpin = 4847;  // above the spin's range: held as 4800
    draw.verSpin = 48;
    draw.maxCellBar = 79;
    draw.shares = {0, 7, 7, 28, 0};  // black comes out as -1 and its spin holds 0
    draw.baseplate = 3;
    draw.merge = true;
    draw.edge = false;
    ControlValues current;
    current.autoRefresh = false;
    const ControlValues v = batchControlValues(draw, current);
    EXPECT_EQ(v.gridSize, 31);
    EXPECT_EQ(v.widthBar, 39);
    EXPECT_EQ(v.horSpin, 4800);
    EXPECT_EQ(v.verSpin, 48);
    EXPECT_EQ((std::vector<int>{v.redShare, v.blueShare, v.yellowShare, v.whiteShare, v.blackShare}),
              (std::vector<int>{0, 17, 17, 67, 0}));
    EXPECT_EQ(v.baseplate, 3);
    EXPECT_TRUE(v.autoMerge);
    EXPECT_FALSE(v.drawEdge);
    EXPECT_FALSE(v.autoRefresh);  // the window's preferences stay as they were
}

} // namespace
} // namespace gridora
