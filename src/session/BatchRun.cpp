/*
 * Prepares each run of the batch statistics run. It draws the settings from the program's
 * generator and turns them into control values, with the shares scaled to 100. It also formats the
 * comma-separated log line and the picture name for the run. drawBatchSettings feeds
 * batchControlValues, which calls normaliseShares between two rounds of clamping, and batchLogLine
 * then writes what the controls hold.
 */
#include "session/BatchRun.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace gridora {

namespace {

// Rounds in the current floating-point rounding mode: by default to the nearest whole number, with
// halves going to the even neighbour.
int nearest(double v)
{
    return int(std::nearbyint(v));
}

// Two decimals with "." whatever the user's locale: the log is comma-separated.
std::string fixed2(double v)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 2);
    return std::string(buffer, result.ptr);
}

} // namespace

// Each setting takes one call to the generator, in the order of the lines below; reordering them
// would hand the same drawn numbers to different settings.
BatchDraw drawBatchSettings(RandomGenerator& random)
{
    BatchDraw d{};
    d.gridSize = random.Random(30) + 2;
    d.minBar = random.Random(80) + 1;
    d.widthBar = random.Random(39) + 1;
    d.iterBar = random.Random(5) + 1;
    d.ratioBar = random.Random(15) + 25;
    d.horSpin = random.Random(4800) + 48;
    d.verSpin = random.Random(4800) + 48;
    d.maxCellBar = random.Random(60) + 20;
    for (int& share : d.shares)
        share = random.Random(100);
    d.baseplate = random.Random(6);
    d.merge = random.Random(100) < 50;
    d.edge = random.Random(100) < 50;
    return d;
}

ControlValues batchControlValues(const BatchDraw& draw, ControlValues v)
{
    v.gridSize = draw.gridSize;
    v.minBar = draw.minBar;
    v.widthBar = draw.widthBar;
    v.iterBar = draw.iterBar;
    v.ratioBar = draw.ratioBar;
    v.horSpin = draw.horSpin;
    v.verSpin = draw.verSpin;
    v.maxCellBar = draw.maxCellBar;
    std::array<int*, 5> shares{&v.redShare, &v.blueShare, &v.yellowShare, &v.whiteShare, &v.blackShare};
    for (std::size_t i = 0; i < shares.size(); ++i)
        *shares[i] = draw.shares[i];
    // Clamped first so the shares are scaled from what their spins can hold, not from the raw
    // draw.
    clampToControls(v);
    const std::array<int, 5> normalised =
        normaliseShares({v.redShare, v.blueShare, v.yellowShare, v.whiteShare, v.blackShare});
    for (std::size_t i = 0; i < shares.size(); ++i)
        *shares[i] = normalised[i];
    v.baseplate = draw.baseplate;
    v.autoMerge = draw.merge;
    v.drawEdge = draw.edge;
    // Black takes the rest of the scaled shares and may come out negative: its spin clamps.
    clampToControls(v);
    return v;
}

std::array<int, 5> normaliseShares(const std::array<int, 5>& drawn)
{
    const int total = nearest(double(drawn[0]) + drawn[1] + drawn[2] + drawn[3] + drawn[4]);
    // All shares zero would divide by zero below.
    if (total == 0)
        return {20, 20, 20, 20, 20};
    const auto scaled = [total](int share) { return nearest(double(share) / total * 100); };
    std::array<int, 5> s{};
    s[0] = scaled(drawn[0]);
    s[1] = scaled(drawn[1]);
    s[3] = scaled(drawn[3]);
    s[2] = scaled(drawn[2]);
    // Black is what the other four leave. Drawn {1,1,1,0,0} has a total of 3, so red, blue and
    // yellow each become 33, white 0 and black 100 − 99 = 1, although black drew 0.
    s[4] = nearest(100.0 - (s[0] + s[1] + s[2] + s[3]));
    return s;
}

std::string batchHeaderLine()
{
    return "i,MaxCellBar.Position,GridSize.Position,MinBar.Position,WidthBar.Position,IterBar.Position,"
           "RatioBar.Position,RedSpin.Value,BlueSpin.Value,YellowSpin.Value,WhiteSpin.Value,BlackSpin.Value,"
           "HorSpin.Value,VerSpin.Value,wid,hgt,wid*hgt/1000000*4";
}

std::string batchLogLine(int run, const ControlValues& v)
{
    std::string line;
    for (int n : {run, v.maxCellBar, v.gridSize, v.minBar, v.widthBar, v.iterBar, v.ratioBar})
        line += std::to_string(n) + ',';
    for (int n : {v.redShare, v.blueShare, v.yellowShare, v.whiteShare, v.blackShare, v.horSpin, v.verSpin})
        line += fixed2(n) + ',';
    line += std::to_string(v.paintWidth) + ',' + std::to_string(v.paintHeight) + ',';
    // The product is taken in 64 bits before the division: 5000 × 4000 gives 20000000, then 20 × 4
    // = 80.00.
    line += fixed2(double(std::int64_t(v.paintWidth) * v.paintHeight) / 1000000 * 4);
    return line;
}

bool batchPaintingTooLarge(int width, int height)
{
    // Worked in double so nothing overflows: 10000 × 8000 gives 40 × 8 = 320, which is over 300.
    return double(width) * 4 / 1000 * height / 1000 > 300;
}

std::string batchPictureName(int run)
{
    char name[32];
    std::snprintf(name, sizeof name, "temp/result_%2.2d.bmp", run);
    return name;
}

} // namespace gridora
