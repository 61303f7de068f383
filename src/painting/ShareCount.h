#pragma once

#include "painting/PaintingModel.h"
#include "painting/PixelClasses.h"

#include <array>
#include <cstdint>
#include <optional>

namespace gridora {

// Pixels (studs, pegs) per class: entries 1..6, entry 0 stays 0.
using ClassCounts = std::array<std::int64_t, PixelClassCount>;

// The share of the canvas each class covers, in per cent (entries 1..6).
using ClassShares = std::array<double, PixelClassCount>;

// The pixels of each class that classifyPixels(painting, penWidth, drawEdge) would find,
// worked out from the area rectangles and the line geometry alone: no pixel is drawn,
// and the cost grows with the number of areas (n log n), not with the canvas.
//
// It needs a table the generators and the edit tools leave behind: every slot in use is
// a non-empty rectangle inside the canvas, no two of them overlap, together they cover
// the canvas inside its frame, and any other slot paints nothing there but lines that
// run over lines or the frame. For any other table (and a pen width below 1) the answer
// is empty.
std::optional<ClassCounts> countClassesFromTables(const Painting& painting, int penWidth, bool drawEdge);

// The same counts for every table: from the tables where they allow it, otherwise by
// classifying each pixel.
ClassCounts countPaintedClasses(const Painting& painting, int penWidth, bool drawEdge);

// Each class's share of all counted pixels in per cent; all 0 when nothing was counted.
ClassShares sharesOf(const ClassCounts& counts);

} // namespace gridora
