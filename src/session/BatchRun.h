#pragma once

#include "painting/ControlValues.h"
#include "painting/RandomGenerator.h"

#include <array>
#include <string>

namespace gridora {

// The settings one run of the batch statistics run draws, in the order they are drawn.
// The size spins are drawn as 48..4847; the spins clamp them to their range.
struct BatchDraw
{
    int gridSize, minBar, widthBar, iterBar, ratioBar;
    int horSpin, verSpin;
    int maxCellBar;
    std::array<int, 5> shares;  // red, blue, yellow, white, black
    int baseplate;              // one of the first six entries
    bool merge;
    bool edge;
};

inline constexpr int BatchRuns = 100;

// Draws one run's settings from the program's generator, call by call in the fixed order.
BatchDraw drawBatchSettings(RandomGenerator& random);

// The shares brought to a total of 100 (red, blue, white, yellow computed in that order,
// black takes the rest and may come out negative, which its spin clamps). When every
// drawn share is 0 there is nothing to scale, and each colour gets 20.
std::array<int, 5> normaliseShares(const std::array<int, 5>& drawn);

// The log's header: the names of the 17 values of each log line, in their order.
std::string batchHeaderLine();
// The log line of run `run`: the values of `values` that the run set, and the size of
// the painting's 32-bit bitmap in megabytes. Fixed-point numbers always use ".".
std::string batchLogLine(int run, const ControlValues& values);
// The control values of one run: `current` with the drawn settings as the controls hold
// them (each clamped to its control's range, the shares scaled to a total of 100 from
// what their spins hold), the drawn baseplate entry, and the merge and edge switches.
// The size of the painting is left to the size controls.
ControlValues batchControlValues(const BatchDraw& draw, ControlValues current);
// True when the 32-bit bitmap of a painting of this size would exceed 300 megabytes.
bool batchPaintingTooLarge(int width, int height);
// "temp/result_07.bmp" for run 7; run 100 gives "temp/result_100.bmp".
std::string batchPictureName(int run);

} // namespace gridora
