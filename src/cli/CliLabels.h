#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "storage/FileResult.h"

#include <cstdint>
#include <string>

namespace gridora::cli {

// The grey level of class 1..6 (red .. line) in a label mask: 40 apart, 0 for none.
inline constexpr std::uint8_t labelMaskGrey(int pixelClass) { return std::uint8_t(pixelClass * 40); }

// The labels of a painting as JSON: its size and seed, the pen width and edge switch it
// was finished with, every area in use as {left, top, right, bottom, class} (right and
// bottom exclusive, in pixels) and every rectangle the lines are drawn as, clipped to
// the canvas. Areas drawn first and lines over them give each pixel's class, except in
// the band of pen width + 1 pixels along the canvas edge when the edge is switched off:
// that band repeats the pixels next to it.
std::string labelsJson(const Painting& painting, const PaintingValues& madeWith);
FileResult writeLabels(const Painting& painting, const PaintingValues& madeWith, const std::string& file);

// Writes each pixel's class as a grey PNG (labelMaskGrey), the same size as the picture.
FileResult writeLabelMask(const Painting& painting, const PaintingValues& madeWith, const std::string& file);

} // namespace gridora::cli
