#include "painting/Truchet.h"

#include "painting/RegionFill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace gridora {

namespace {

constexpr Colour32 RgbMask = 0x00FFFFFFu;
constexpr int WandTolerance = 15;

// Once this many picks in a row have failed, the pick coordinates (two draws each from
// a generator of period 2^32) start to repeat, so no later pick can succeed either.
constexpr std::int64_t PickCycle = std::int64_t(1) << 31;

int nearest(double v) { return int(std::nearbyint(v)); }  // halves to even

// The pure colour of a colour index on the seed-choosing copy.
Colour32 pureColour(int index)
{
    static constexpr Colour32 colours[6] = {0, opaque(0xFF0000), opaque(0x0000FF), opaque(0xFFFF00),
                                            opaque(0xFFFFFF), opaque(0x000000)};
    return colours[index];
}

} // namespace

int TruchetThickness(int penWidth)
{
    return std::max(1, penWidth / 2);
}

int DrawTruchetStrands(Bitmap32& bitmap, int thickness, RandomGenerator& random)
{
    return forEachTruchetStrandRect(bitmap.width(), bitmap.height(), thickness, random,
                                    [&bitmap](int, int left, int top, int right, int bottom) {
                                        bitmap.fillRect(left, top, right, bottom, TruchetLine);
                                    });
}

std::vector<TruchetSeed> ChooseTruchetSeeds(const Bitmap32& lines, Colour32 background, int count,
                                             const PaintingValues& values, RandomGenerator& random, bool* cut)
{
    const int width = lines.width();
    const int height = lines.height();
    std::vector<TruchetSeed> seeds;
    if (cut)
        *cut = false;

    // The central part the seeds are drawn from.
    const int left = nearest(width / 10.0), across = nearest(width * 0.8);
    const int top = nearest(height / 10.0), down = nearest(height * 0.8);
    const int clipLeft = std::max(left, 0), clipRight = std::min(left + across, width);
    const int clipTop = std::max(top, 0), clipBottom = std::min(top + down, height);

    // The opaque copy with the background marked: every marker pixel is unfilled. The
    // central part's marker pixels are counted on the way.
    Bitmap32 work;
    work.resize(width, height);
    std::int64_t markersLeft = 0;
    for (int y = 0; y < height; ++y) {
        const Colour32* from = lines.row(y);
        Colour32* to = work.row(y);
        for (int x = 0; x < width; ++x)
            to[x] = (from[x] & RgbMask) == (background & RgbMask) ? TruchetMarker : opaque(from[x]);
        if (y >= clipTop && y < clipBottom)
            markersLeft += std::count(to + clipLeft, to + clipRight, TruchetMarker);
    }

    const float shares[5] = {0.0f, float(values.redShare), float(values.blueShare), float(values.yellowShare),
                             float(values.whiteShare)};
    const double canvas = double(std::int64_t(width) * height);
    int state = Red;
    std::int64_t sum = 0;
    RegionScanner scanner;
    seeds.reserve(std::size_t(std::max(count, 0)));

    for (int p = 0; p < count; ++p) {
        // Without this bound the pick below would never end once the centre is filled.
        if (markersLeft == 0) {
            if (cut)
                *cut = true;
            break;
        }
        random.seedFromClock();
        int x = 0, y = 0;
        std::int64_t failed = 0;
        do {
            x = left + random.Random(across);
            y = top + random.Random(down);
        } while (work.pixel(x, y) != TruchetMarker && ++failed < PickCycle);
        if (failed == PickCycle) {
            if (cut)
                *cut = true;
            break;
        }
        seeds.push_back({x, y, 0});

        // On this copy every region between the lines is of one colour (a fill always
        // takes a whole region), and black lies far outside the wand's tolerance of the
        // marker, so the wand selects exactly what a fill bounded by black would reach:
        // its spans serve for the fill below.
        const std::vector<PixelSpan>& region = scanner.magicWand(work, x, y, WandTolerance);
        const std::int64_t r = boundingBox(region).area();
        for (int s = Red; s <= White; ++s) {
            if (state != s)
                continue;
            if (double(shares[s]) / 100 * canvas > double(sum)) {
                sum += r;
            } else {
                sum = 0;
                state = s + 1;
            }
        }
        if (state == Black && double(r) > canvas / 100)
            state = 0;

        if (state > 0) {
            // The region is all marker pixels: count its share of the centre.
            for (const PixelSpan& s : region)
                if (s.y >= clipTop && s.y < clipBottom)
                    markersLeft -= std::max(0, std::min(s.right, clipRight) - std::max(s.left, clipLeft));
            paintSpans(work, region, pureColour(state));
        }
        seeds.back().colour = state;
        state = state >= Black ? Red : state + 1;
    }
    return seeds;
}

TruchetRun MakeTruchetGridora(Painting& p, const PaintingValues& values, RandomGenerator& random)
{
    const Palette palette = values.palette();
    TruchetRun run;
    p.seed = random.state();
    p.AreaCount = 0;
    p.startCanvas(values.paintWidth, values.paintHeight, palette[White]);

    run.thickness = TruchetThickness(values.widthBar);
    run.cycles = DrawTruchetStrands(p.WorkBitmap, run.thickness, random);
    run.seedsWanted = run.cycles / 5;
    run.seeds = ChooseTruchetSeeds(p.WorkBitmap, palette[White], run.seedsWanted, values, random, &run.seedPhaseCut);

    RegionScanner scanner;
    for (const TruchetSeed& seed : run.seeds)
        if (seed.colour > 0)
            FloodFill(p.WorkBitmap, seed.x, seed.y, TruchetLine, palette[std::size_t(seed.colour)], scanner);
    return run;
}

void MakeTriangleGridora(Painting&, const PaintingValues&, RandomGenerator&) {}

} // namespace gridora
