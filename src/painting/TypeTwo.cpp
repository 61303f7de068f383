#include "painting/TypeTwo.h"

#include "painting/ColourCascade.h"
#include "painting/Finishing.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace gridora {

int AltGridEdges(int length, int penWidth, int gridSize, RandomGenerator& random, std::int32_t* edges)
{
    int c = 0;
    int n = 1;
    while (c < length - 2 * penWidth) {
        // One slot is kept back for the closing edge.
        if (n < AreaCapacity) {
            edges[n] = c;
            ++n;
        }
        const int r = random.Random(2 * gridSize);
        c = 4 * ((c + 2 * penWidth + 5 * r) / 4);
    }
    edges[n] = length;
    return n;
}

namespace {

// Every k-th edge from edges[1], then the closing edge.
int thinEdges(std::int32_t* edges, int n, int k)
{
    int kept = 0;
    for (int i = 1; i < n; i += k)
        edges[++kept] = edges[i];
    edges[++kept] = edges[n];
    return kept;
}

int columnsAfterThinning(int n, int k) { return (n - 1 + k - 1) / k; }

// The factor an axis of n edges takes for the common factor k: at most (n - 1) / 2,
// which keeps two columns.
int axisFactor(int n, int k) { return std::max(1, std::min(k, (n - 1) / 2)); }

} // namespace

int BoundAltGrid(std::int32_t* x, int& nx, std::int32_t* y, int& ny)
{
    auto cells = [&](int k) {
        return std::int64_t(columnsAfterThinning(nx, axisFactor(nx, k))) *
               columnsAfterThinning(ny, axisFactor(ny, k));
    };
    int k = 1;
    while (cells(k) > AreaCapacity)
        ++k;
    if (k > 1) {
        nx = thinEdges(x, nx, axisFactor(nx, k));
        ny = thinEdges(y, ny, axisFactor(ny, k));
    }
    return k;
}

void AltGridCells(Painting& p, const std::int32_t* x, int nx, const std::int32_t* y, int ny)
{
    p.AreaCount = 0;
    for (int a = 1; a <= nx - 1; ++a) {
        for (int b = 1; b <= ny - 1; ++b) {
            const std::size_t k = std::size_t(++p.AreaCount);
            p.AreaTable[k] = {x[a], y[b], x[a + 1], y[b + 1]};
            p.AreaSize[k] = (x[a + 1] - x[a]) * (y[b + 1] - y[b]);
        }
    }
}

AltBlockRun MergeAltBlocks(Painting& p, int nx, int ny, int maxCellBar, RandomGenerator& random)
{
    AltBlockRun run;
    run.survivors = p.AreaCount;
    if (nx <= 5 || ny <= 5)
        return run;
    const int cells = p.AreaCount;
    const int rows = ny - 1;
    auto slot = [rows](int a, int b) { return std::size_t((a - 1) * rows + b); };
    std::vector<std::uint8_t> flagged(std::size_t(cells) + 1, 0);
    const double canvas = double(std::int64_t(p.width) * p.height);
    const double target = double(maxCellBar) / 100;

    do {
        const int sw = random.Random(2) + 1;
        const int sh = random.Random(2) + 1;
        const int a0 = random.Random(nx - sw - 2) + 1;
        const int b0 = random.Random(ny - sh - 2) + 1;
        bool clear = true;
        for (int a = a0; a <= a0 + sw && clear; ++a)
            for (int b = b0; b <= b0 + sh && clear; ++b)
                clear = !flagged[slot(a, b)];
        if (clear) {
            const AreaRect corner = p.AreaTable[slot(a0 + sw, b0 + sh)];
            for (int a = a0; a <= a0 + sw; ++a) {
                for (int b = b0; b <= b0 + sh; ++b) {
                    const std::size_t k = slot(a, b);
                    AreaRect& r = p.AreaTable[k];
                    if (a == a0 && b == b0) {
                        r.right = corner.right;
                        r.bottom = corner.bottom;
                        p.AreaSize[k] = (r.right - r.left) * (r.bottom - r.top);
                        run.covered += p.AreaSize[k];
                    } else {
                        r = FreeSlot;
                        p.AreaSize[k] = 0;
                        --run.survivors;
                    }
                    flagged[k] = 1;
                }
            }
        }
        ++run.attempts;
        if (run.attempts > cells / 2.0)
            break;
    } while (!(double(run.covered) / canvas > target));
    return run;
}

void AltInvertVectors(Painting& p, std::vector<std::int32_t> vec)
{
    InvertVectors(p, vec.data());
}

AltGridoraStatus MakeAltGridora(Painting& p, const PaintingValues& values, RandomGenerator& random, PictureMode mode)
{
    const int width = values.paintWidth;
    const int height = values.paintHeight;
    const std::uint32_t startState = random.state();

    std::vector<std::int32_t> x(AreaSlots), y(AreaSlots);
    int nx = AltGridEdges(width, values.widthBar, values.gridSize, random, x.data());
    int ny = AltGridEdges(height, values.widthBar, values.gridSize, random, y.data());
    // Checked before the canvas is touched, so a refused run leaves the previous
    // painting whole: its bitmap, its size and its area table still belong together.
    if (nx < 3 || ny < 3)
        return AltGridoraStatus::CanvasTooSmall;
    BoundAltGrid(x.data(), nx, y.data(), ny);

    p.seed = startState;
    p.type = 2;
    // AltPostProcess clears the canvas to white before anything is drawn on it, so one
    // clear serves both.
    p.width = width;
    p.height = height;
    if (mode == PictureMode::Drawn)
        p.WorkBitmap.resize(width, height);
    else
        p.WorkBitmap = Bitmap32();

    AltGridCells(p, x.data(), nx, y.data(), ny);
    const AltBlockRun blocks = MergeAltBlocks(p, nx, ny, values.maxCellBar, random);

    std::vector<std::int32_t> index(AreaSlots, 0);
    std::iota(index.begin() + 1, index.begin() + 1 + p.AreaCount, 1);
    ShellSort(p.AreaSize.data(), index.data(), p.AreaCount);
    AltInvertVectors(p, std::move(index));
    // The emptied cells (size 0) have sorted to the end and drop out here.
    p.AreaCount = blocks.survivors;

    if (mode == PictureMode::Drawn)
        AltPostProcess(p, values, random);
    else
        AltPostProcessTables(p, values, random);
    return AltGridoraStatus::Painted;
}

void AltTentativeColours(const Painting& p, const PaintingValues& values, std::int32_t* tentative)
{
    ColourCascade(p.AreaSize.data(), p.AreaCount,
                  shareTargets(values, p.width, p.height, TargetProduct::CanvasArea), tentative);
}

namespace {

// A stand-in painting that borrows the bitmap of `owner` (by a swap: nothing is copied)
// while it lives, so the shared fill and line drawing can run on an area list of our
// own choosing.
class BorrowedCanvas
{
public:
    explicit BorrowedCanvas(Painting& owner) : owner(owner), standIn(std::make_unique<Painting>())
    {
        standIn->width = owner.width;
        standIn->height = owner.height;
        std::swap(standIn->WorkBitmap, owner.WorkBitmap);
    }
    ~BorrowedCanvas() { std::swap(standIn->WorkBitmap, owner.WorkBitmap); }
    BorrowedCanvas(const BorrowedCanvas&) = delete;
    BorrowedCanvas& operator=(const BorrowedCanvas&) = delete;

    Painting& painting() { return *standIn; }

private:
    Painting& owner;
    std::unique_ptr<Painting> standIn;
};

// Copies slots 1..AreaCount of `from` into `to` ordered by their Top (a counting sort:
// Tops lie within the canvas, free slots count as 0).
void sortByTop(const Painting& from, Painting& to)
{
    const int n = from.AreaCount;
    auto bucket = [&](const AreaRect& r) { return std::size_t(std::clamp(r.top, 0, from.height)); };
    std::vector<int> start(std::size_t(from.height) + 2, 0);
    for (int k = 1; k <= n; ++k)
        ++start[bucket(from.AreaTable[std::size_t(k)]) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    for (int k = 1; k <= n; ++k) {
        const AreaRect& r = from.AreaTable[std::size_t(k)];
        to.AreaTable[std::size_t(1 + start[bucket(r)]++)] = r;
    }
    to.AreaCount = n;
}

void altColour(Painting& p, const PaintingValues& values, RandomGenerator& random, Painting* painted);

} // namespace

void AltPostProcessTables(Painting& p, const PaintingValues& values, RandomGenerator& random)
{
    altColour(p, values, random, nullptr);
}

void AltPostProcess(Painting& p, const PaintingValues& values, RandomGenerator& random)
{
    const Palette palette = values.palette();
    BorrowedCanvas canvas(p);
    Painting& standIn = canvas.painting();
    altColour(p, values, random, &standIn);

    // Clearing to white and filling the painted areas one after another, in one pass
    // down the rows; where areas overlap the later one wins, as it would.
    FillAreas(standIn, palette, palette[White]);

    // Every line is in the one line colour and drawing reads nothing, so the order of
    // the frames cannot change the picture. Drawing them top to bottom keeps the rows
    // that neighbouring frames share in the cache, which matters on a large canvas.
    sortByTop(p, standIn);
    DrawLines(standIn, values.widthBar, palette[LineColour]);
    if (!values.drawEdge)
        RemoveEdge(standIn, values.widthBar);
}

namespace {

// The colouring of AltPostProcess: tentative colours, the random paint order and the
// budget. The painted areas go to `painted` in paint order, when given.
void altColour(Painting& p, const PaintingValues& values, RandomGenerator& random, Painting* painted)
{
    const int n = p.AreaCount;

    std::vector<std::int32_t> tentative(std::size_t(n) + 1, 0);
    AltTentativeColours(p, values, tentative.data());

    // The paint order is a shuffle by sorted random keys.
    std::vector<std::int32_t> key(std::size_t(n) + 1, 0), order(std::size_t(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        key[std::size_t(k)] = random.Random(100);
        order[std::size_t(k)] = k;
    }
    ShellSort(key.data(), order.data(), n);

    // The budget is tested before each area is added, so the last one may overshoot it.
    const double budget = double(values.minBar) / 25 * p.width * p.height;
    std::int64_t spent = 0;
    int count = 0;
    for (int k = 1; k <= n; ++k) {
        const std::size_t g = std::size_t(order[std::size_t(k)]);
        if (budget > double(spent) && tentative[g] != White) {
            p.AreaColour[g] = tentative[g];
            spent += p.AreaSize[g];
            ++count;
            if (painted) {
                painted->AreaTable[std::size_t(count)] = p.AreaTable[g];
                painted->AreaColour[std::size_t(count)] = tentative[g];
            }
        } else {
            p.AreaColour[g] = White;
        }
    }
    if (painted)
        painted->AreaCount = count;
}

} // namespace

} // namespace gridora
