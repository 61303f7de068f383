#pragma once

#include "painting/Bitmap32.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace gridora {

// Connectivity of every region operation here: 4 neighbours (left, right, up, down).
// Two pixels that touch only at a corner are not connected, so a one-pixel staircase
// line of any slope is a closed border.

// The pixels x = left..right-1 of row y.
struct PixelSpan
{
    int y = 0;
    int left = 0;
    int right = 0;
};

// A bounding box; Right and Bottom exclusive. An empty region has all four 0.
struct RegionBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    std::int64_t area() const { return std::int64_t(right - left) * (bottom - top); }
    friend bool operator==(const RegionBox&, const RegionBox&) = default;
};

// Finds connected regions of a bitmap as row spans. It keeps its scratch (a visited
// mask and a stack) between calls, so a run of many fills on one canvas allocates once
// and touches each pixel of a region a small constant number of times.
class RegionScanner
{
public:
    // Both return the 4-connected region around (x, y) as spans in the order found, empty
    // when (x, y) lies outside the bitmap or is not part of the region. The spans stay
    // valid until the next call.

    // The region a magic wand selects at (x, y): pixels whose red, green and blue each
    // differ by at most `tolerance` from those of (x, y). Alpha is ignored.
    const std::vector<PixelSpan>& magicWand(const Bitmap32& image, int x, int y, int tolerance);

    // The region a flood fill bounded by `border` reaches from (x, y): every pixel that
    // can be reached without crossing a pixel of the border's red, green and blue.
    const std::vector<PixelSpan>& floodRegion(const Bitmap32& image, int x, int y, Colour32 border);

private:
    template <typename Accept>
    const std::vector<PixelSpan>& collect(const Bitmap32& image, int x, int y, Accept accept);

    std::vector<std::uint8_t> visited;  // all 0 between calls
    std::vector<PixelSpan> spans;
    std::vector<std::pair<int, int>> pending;
    int maskWidth = 0;
    int maskHeight = 0;
};

// Bounding box of spans; all 0 when there are none.
RegionBox boundingBox(const std::vector<PixelSpan>& spans);

// Sets every pixel of the spans to `colour`.
void paintSpans(Bitmap32& image, const std::vector<PixelSpan>& spans, Colour32 colour);

// Flood fill bounded by `border` (see floodRegion) with `fill`. A start pixel of the
// border colour fills nothing. Returns the spans filled.
const std::vector<PixelSpan>& FloodFill(Bitmap32& image, int x, int y, Colour32 border, Colour32 fill,
                                        RegionScanner& scanner);

// Magic-wand selection (see magicWand) reduced to its bounding box.
RegionBox MagicWandBox(const Bitmap32& image, int x, int y, int tolerance, RegionScanner& scanner);

} // namespace gridora
