#pragma once

#include "painting/ControlValues.h"
#include "painting/PaintingModel.h"
#include "painting/RandomGenerator.h"

#include <algorithm>
#include <vector>

namespace gridora {

// Colour that marks the still unfilled regions on the seed-choosing copy.
inline constexpr Colour32 TruchetMarker = opaque(0xFAFAFA);
// Colour of the strands and the border of every fill.
inline constexpr Colour32 TruchetLine = opaque(0x000000);

// One fill of the Truchet painting: its start point and colour index (1..5, 0 = none).
struct TruchetSeed
{
    int x = 0;
    int y = 0;
    int colour = 0;
};

// What a Truchet run did.
struct TruchetRun
{
    int thickness = 0;               // strand thickness in pixels
    int cycles = 0;                  // strand cycles of both passes
    int seedsWanted = 0;             // cycles div 5
    std::vector<TruchetSeed> seeds;  // the seeds picked, in order
    bool seedPhaseCut = false;       // no unfilled region was left to pick from
};

// Strand thickness for a pen width: max(1, penWidth div 2).
int TruchetThickness(int penWidth);

// Draws the vertical strands (one every 40 pixels across), then the horizontal ones (one
// every 40 pixels down), as unbroken staircases of 40..69 pixel steps `thickness` pixels
// thick, clipped to the bitmap. Returns the number of cycles (four steps each).
int DrawTruchetStrands(Bitmap32& bitmap, int thickness, RandomGenerator& random);

// The rectangles DrawTruchetStrands fills on a width x height canvas, in its order and with
// the same draws from the generator, as fill(strand, left, top, right, bottom) (Right and
// Bottom exclusive, not clipped); `strand` counts the vertical strands from 0, then the
// horizontal ones. Returns the number of cycles.
template <class Fill>
int forEachTruchetStrandRect(int width, int height, int thickness, RandomGenerator& random, Fill&& fill)
{
    const int t = thickness;
    int strand = 0;
    // The t columns x..x+t-1, each from min(y1, y2) to max(y1, y2) inclusive.
    const auto down = [&](int x, int y1, int y2) { fill(strand, x, std::min(y1, y2), x + t, std::max(y1, y2) + 1); };
    // The t rows y..y+t-1, each from min(x1, x2) to max(x1, x2) inclusive.
    const auto across = [&](int x1, int x2, int y) { fill(strand, std::min(x1, x2), y, std::max(x1, x2) + 1, y + t); };
    const auto step = [&random] { return random.Random(30) + 40; };
    int cycles = 0;
    for (int x0 = 0; x0 < width; x0 += 40, ++strand) {
        int y = 0;
        int x = x0 + random.Random(50);
        while (y < height) {
            int dx = step();
            int dy = step();
            y += dy;
            down(x, y - dy, y);
            x += dx;
            across(x - dx, x, y);
            dy = step();
            y += dy;
            down(x, y - dy, y);
            dx = step();
            x -= dx;
            across(x + dx, x, y);
            ++cycles;
        }
    }
    for (int y0 = 0; y0 < height; y0 += 40, ++strand) {
        int x = 0;
        int y = y0 + random.Random(50);
        while (x < width) {
            int dx = step();
            int dy = step();
            x += dx;
            across(x - dx, x, y);
            y += dy;
            down(x, y - dy, y);
            dx = step();
            x += dx;
            across(x - dx, x, y);
            dy = step();
            y -= dy;
            down(x, y + dy, y);
            ++cycles;
        }
    }
    return cycles;
}

// Picks up to `count` seeds in the central 80 % of `lines` (the strand drawing: only
// TruchetLine on a `background` canvas), each in a region not filled yet, re-seeding the generator before
// each pick. Colours rotate red, blue, yellow, white, black from seed to seed; a colour
// whose share of the canvas is used up is skipped, and a region whose bounding box
// passes a hundredth of the canvas never turns black (index 0: left unfilled). The
// picking ends early, with fewer seeds, once no unfilled pixel is left in the centre.
std::vector<TruchetSeed> ChooseTruchetSeeds(const Bitmap32& lines, Colour32 background, int count,
                                             const PaintingValues& values, RandomGenerator& random,
                                             bool* cut = nullptr);

// The Truchet painting at values.paintWidth x values.paintHeight in painting.WorkBitmap:
// strands, seeds, then a flood fill from each seed in its swatch colour. It has no area
// table, so AreaCount becomes 0; the size and the starting generator state are recorded.
TruchetRun MakeTruchetGridora(Painting& painting, const PaintingValues& values, RandomGenerator& random);

// The Triangles command: has no effect on the painting or the generator.
void MakeTriangleGridora(Painting& painting, const PaintingValues& values, RandomGenerator& random);

} // namespace gridora
