/*
 * Builds the Type 1 painting by recursive four-way subdivision of the framed canvas into an area
 * table, then hands that table to the finishing stage. subdivide records the generator state,
 * frees the table, places the root inside a margin of half the pen width and splits it into four.
 * It then walks the slots breadth-first, so the children of slot k land in slots 4k+1..4k+4, and
 * the order of the coin draws fixes the result for a given seed. CheckRatio joins over-elongated
 * pairs right after each split, and a divided parent is freed, so only leaves keep their
 * rectangles. The public entry points differ only in how the canvas is prepared and which
 * post-process follows.
 */
#include "painting/TypeOne.h"

#include "painting/Finishing.h"

#include <cmath>

namespace gridora {

// Example: xy 100, r 3, gridUnit 8. Near gives 33.33, rounded to 33, truncated to 32; far gives
// 66.67, rounded to 67, truncated to 64.
int RandomPlace(int xy, bool far, float r, int gridUnit)
{
    const double ratio = double(r);
    const double t = far ? xy - xy / ratio : xy / ratio;
    const int v = int(std::nearbyint(t));  // the default rounding mode rounds half to even
    return (v / gridUnit) * gridUnit;
}

namespace {

float elongation(const AreaRect& r)
{
    // Width over height, inverted when below 1, so the result is at least 1 and a square gives
    // exactly 1.
    float e = float(r.right - r.left) / float(r.bottom - r.top);
    if (e < 1.0f)
        e = 1.0f / e;
    return e;
}

// Only one side of first is stretched to the far edge of second, so the pair must already share
// the other side; the absorbed slot is freed.
void joinPair(AreaRect& first, AreaRect& second, int ityp)
{
    if (ityp == 1)
        first.bottom = second.bottom;
    else
        first.right = second.right;
    second = FreeSlot;
}

bool coin(RandomGenerator& random) { return random.Random(100) < 50; }

} // namespace

void CheckRatio(Painting& p, int indx, int ityp, float eMax)
{
    auto child = [&](int k) -> AreaRect& { return p.AreaTable[std::size_t(indx + k)]; };
    const float e1 = elongation(child(1)), e2 = elongation(child(2));
    const float e3 = elongation(child(3)), e4 = elongation(child(4));
    // Either child being too long joins both, and the joined rectangle is not measured again.
    if (e1 > eMax || e2 > eMax)
        joinPair(child(1), child(2), ityp);
    if (e3 > eMax || e4 > eMax)
        joinPair(child(3), child(4), ityp);
}

namespace {
// What the subdivision does with the canvas: clears it, only sizes it (the caller folds
// the clear into its fill), or empties it (the picture is painted from the table later).
enum class Canvas { Cleared, Sized, Emptied };

void subdivide(Painting& p, const PaintingValues& values, RandomGenerator& random, Reseed reseed, Canvas canvas)
{
    const int h = values.widthBar / 2;
    const float r = float(values.ratioBar) / 10.0f;
    const float eMax = float(values.maxCellBar) / 10.0f;
    const int gridUnit = values.gridUnit();
    // Smallest side a cell may have and still be split, for example grid unit 8 with ratio bar 30
    // gives 24.
    const int m = int(std::nearbyint(double(gridUnit) * values.ratioBar / 10.0));
    const int width = values.paintWidth;
    const int height = values.paintHeight;
    // Area floor in pixels: minBar five-hundredths of the canvas, for example minBar 5 on 1000x500
    // gives 5000.
    const double sMin = double(values.minBar) / 500 * width * height;
    int divisions = 0;
    // Counts the slots that may be split, 4 + 16 + ... for the levels below iterBar; iterBar 3
    // gives 20, and iterBar 1 or less gives 0, leaving only the first four children.
    for (int level = 1, count = 4; level < values.iterBar; ++level, count *= 4)
        divisions += count;

    if (reseed == Reseed::FromClock)
        random.seedFromClock();
    // Recorded after any re-seed and before any draw, so this state replays the whole subdivision.
    p.seed = random.state();
    p.type = 1;

    p.freeAllSlots();
    p.AreaTable[0] = {h, h, width - h, height - h};
    if (canvas == Canvas::Cleared) {
        p.startCanvas(width, height, values.palette()[White]);
    } else {
        p.width = width;
        p.height = height;
        if (canvas == Canvas::Sized)
            p.WorkBitmap.resize(width, height);
        else
            p.WorkBitmap = Bitmap32();
    }

    // The first division: vertical cut first, one margin further right, and the two
    // horizontal cuts as fractions of the root's Bottom coordinate.
    {
        const AreaRect root = p.AreaTable[0];
        const int L = root.left, T = root.top, R = root.right, B = root.bottom;
        const bool c1 = coin(random);
        const int X = 2 * L + RandomPlace(R - L, c1, r, gridUnit);
        const bool c2 = coin(random);
        const int y1 = RandomPlace(B, c2, r, gridUnit);
        p.AreaTable[1] = {L, T, X, T + y1};
        p.AreaTable[2] = {L, T + y1, X, B};
        // The negated coin measures the right column's cut from the opposite end to the left
        // column's.
        const int y2 = RandomPlace(B, !c2, r, gridUnit);
        p.AreaTable[3] = {X, T, R, T + y2};
        p.AreaTable[4] = {X, T + y2, R, B};
    }

    for (int k = 1; k <= divisions; ++k) {
        const AreaRect a = p.AreaTable[std::size_t(k)];
        const int L = a.left, T = a.top, R = a.right, B = a.bottom;
        const int W = R - L, H = B - T;
        // A slot too small in area or on either side stays a leaf, and its four child slots are
        // not written.
        if (!(double(W) * H > sMin && W >= m && H >= m))
            continue;
        const std::size_t c = std::size_t(4 * k);
        if (W > H) {
            const bool c1 = coin(random);
            const int X = L + RandomPlace(W, c1, r, gridUnit);
            const bool c2 = coin(random);
            const int y1 = RandomPlace(H, c2, r, gridUnit);
            p.AreaTable[c + 1] = {L, T, X, T + y1};
            p.AreaTable[c + 2] = {L, T + y1, X, B};
            const int y2 = RandomPlace(H, !c2, r, gridUnit);
            p.AreaTable[c + 3] = {X, T, R, T + y2};
            p.AreaTable[c + 4] = {X, T + y2, R, B};
            // Children 1 and 2 form the left column, one above the other, hence ityp 1; in the
            // other branch they form the top row, hence ityp 2.
            CheckRatio(p, 4 * k, 1, eMax);
        } else {
            const bool c1 = coin(random);
            const int Y = T + RandomPlace(H, c1, r, gridUnit);
            const bool c2 = coin(random);
            const int x1 = RandomPlace(W, c2, r, gridUnit);
            p.AreaTable[c + 1] = {L, T, L + x1, Y};
            p.AreaTable[c + 2] = {L + x1, T, R, Y};
            const int x2 = RandomPlace(W, !c2, r, gridUnit);
            p.AreaTable[c + 3] = {L, Y, L + x2, B};
            p.AreaTable[c + 4] = {L + x2, Y, R, B};
            CheckRatio(p, 4 * k, 2, eMax);
        }
        // The parent is freed once it is split, so only leaves cover the canvas.
        p.AreaTable[std::size_t(k)] = FreeSlot;
    }
    // The last child slot of the last splittable slot, counting free slots too; for example 20
    // divisions give 84.
    p.AreaCount = 4 * divisions + 4;
}
} // namespace

void SubdivideGridora(Painting& p, const PaintingValues& values, RandomGenerator& random, Reseed reseed)
{
    subdivide(p, values, random, reseed, Canvas::Cleared);
}

void MakeGridora(Painting& p, const PaintingValues& values, RandomGenerator& random, Reseed reseed, PictureMode mode)
{
    if (mode == PictureMode::FromTables) {
        subdivide(p, values, random, reseed, Canvas::Emptied);
        PostProcessTables(p, values);
        return;
    }
    // Only sized, since the post-process paints the white background itself.
    subdivide(p, values, random, reseed, Canvas::Sized);
    PostProcessOnBlankCanvas(p, values, values.palette()[White]);
}

} // namespace gridora
