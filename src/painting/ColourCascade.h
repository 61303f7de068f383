#pragma once

#include "painting/ControlValues.h"

#include <array>
#include <cstdint>

namespace gridora {

// The pixels red, blue, yellow and white may each cover before the next colour starts:
// entry s (Red..White) is share s per cent of the canvas. Entry 0 is unused.
using ShareTargets = std::array<double, White + 1>;

// How a share's pixel target is multiplied out. share / 100 x width x height taken left to
// right (Type 1) and share / 100 x the canvas area (Type 2) can differ in their last bit,
// and so decide differently for an area whose running total meets a share exactly.
enum class TargetProduct { WidthThenHeight, CanvasArea };

// The targets of the red, blue, yellow and white shares of `values` on a width x height
// canvas; each share is taken as a single-precision number, the rest in double precision.
ShareTargets shareTargets(const PaintingValues& values, int width, int height, TargetProduct product);

// colours[1..count] := the colour of sizes[1..count] in that order (largest first, as the
// callers sort them). An area takes the current colour while the colour's running total is
// below its target, so the area that reaches or passes a target still takes that colour;
// the next area starts the next colour with a total of 0 and falls through every colour
// whose target is already met (a share of 0 takes no area). After white comes black.
// Entry 0 of either table is never touched.
void ColourCascade(const std::int32_t* sizes, int count, const ShareTargets& targets, std::int32_t* colours);

} // namespace gridora
