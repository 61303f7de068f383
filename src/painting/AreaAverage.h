#pragma once

#include "painting/Bitmap32.h"

#include <cstdint>
#include <vector>

namespace gridora {

// The size a picture of `width` x `height` takes when fitted into `boxWidth` x `boxHeight`
// with its proportions kept: never larger than the picture, at least 1 x 1.
struct FittedSize
{
    int width = 0;
    int height = 0;
};
FittedSize fittedSize(int width, int height, int boxWidth, int boxHeight);

// Reduces `picture` to `width` x `height` by area averaging: each output pixel is the mean
// of the picture's pixels its square covers, weighted by how much of each it covers, so a
// one-pixel line stays visible at any reduction as a lighter line. The output is canvas
// bytes R, G, B, A (opaque), row by row; an output as large as the picture is a copy.
void averagedCanvasBytes(const Bitmap32& picture, int width, int height, std::vector<std::uint8_t>& out);

} // namespace gridora
