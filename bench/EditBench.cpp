// Edits on a large painting against the floor of one full fill of its bitmap: an edit
// must touch only the areas involved, the canvas frame and the edge bands.
#include "BenchSupport.h"

#include "editor/EditHistory.h"
#include "editor/EditTools.h"
#include "painting/Finishing.h"
#include "painting/TypeOne.h"
#include "painting/PixelClasses.h"
#include "painting/ShareCount.h"
#include "plates/PartsCount.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace gridora;

// Side length of the square canvas in pixels. reportDirty divides by Side * Side, so the fixture
// painting has to be made at this same side for its shares to be right.
constexpr int Side = 4800;

// Holds one depth-7 painting at 4800 x 4800 with merge off, plus the edit history, shared by every
// edit benchmark. The merge, undo-merge and cut runs apply the history after each edit to bring
// the painting back. Recolor clears the history when it ends and leaves its last colour in place.
struct Fixture
{
    ControlValues values = bench::deepValues(Side, false);
    Painting painting;
    EditHistory history;
    // A middle slot, AreaCount / 2. For example, 1000 areas gives slot 500. It is the press target
    // for the median recolor and for the cut, and it is where the merge-pair search starts.
    int medianSlot = 0;
    // The two slots to merge. mergeA stays 0 when findMergePair finds no pair, and both merge
    // benchmarks check for that.
    int mergeA = 0, mergeB = 0;

    Fixture()
    {
        RandomGenerator random;
        random.setState(7);
        MakeGridora(painting, values, random);
        medianSlot = painting.AreaCount / 2;
        findMergePair();
    }

    // Integer midpoints used as press points. For example, left 100 and right 201 give (100 + 201)
    // / 2 = 150.
    static int centreX(const AreaRect& r) { return (r.left + r.right) / 2; }
    static int centreY(const AreaRect& r) { return (r.top + r.bottom) / 2; }

    // The first pair from the median slot on whose lower area spans the same columns.
    void findMergePair()
    {
        // Slots run from 1 to AreaCount inclusive. For each area, it looks at the pixel just below
        // its bottom edge in its centre column; AreaAt returning 0 there means no area. A match
        // needs an area with exactly the same left and right edges.
        for (int a = medianSlot; a <= painting.AreaCount; ++a) {
            const AreaRect& r = painting.AreaTable[std::size_t(a)];
            const int b = AreaAt(painting, centreX(r), r.bottom + 1);
            if (b != 0 && painting.AreaTable[std::size_t(b)].left == r.left &&
                painting.AreaTable[std::size_t(b)].right == r.right) {
                mergeA = a;
                mergeB = b;
                return;
            }
        }
    }
};

Fixture& fixture()
{
    // Built on the first call, before that benchmark's timed loop, so making the large painting is
    // never timed. Every later benchmark reuses the same object.
    static const std::unique_ptr<Fixture> f = std::make_unique<Fixture>();
    return *f;
}

// dirtyShare is the part of the canvas the edit reported as dirty. areaShare is the part covered
// by the edited rectangle. For example, a 480 x 480 area gives 230400 / 23040000 = 0.01, so a
// dirtyShare close to that means the edit stayed local.
void reportDirty(benchmark::State& state, const EditResult& r, const AreaRect& area)
{
    const double canvas = double(Side) * Side;
    state.counters["dirtyShare"] = double(r.dirtyPixels()) / canvas;
    state.counters["areaShare"] = double(area.right - area.left) * (area.bottom - area.top) / canvas;
}

void EditFillFloor(benchmark::State& state)
{
    Fixture& f = fixture();
    Bitmap32 bitmap(f.painting.width, f.painting.height);
    // XOR with 0x00010101 switches the colour between 0xFFFFFFFF and 0xFFFEFEFE, so each fill
    // writes a value different from the one before.
    Colour32 c = 0xFFFFFFFFu;
    for (auto _ : state) {
        bitmap.fillRect(0, 0, bitmap.width(), bitmap.height(), c);
        benchmark::DoNotOptimize(bitmap.row(0));
        c ^= 0x00010101u;
    }
}

// What an edit would cost if it redrew the whole painting.
void EditFullRedraw(benchmark::State& state)
{
    Fixture& f = fixture();
    const Palette palette = f.values.palette();
    for (auto _ : state) {
        // Areas first, then lines drawn over them with the pen width and line colour. This is the
        // full cost an edit would pay if it redrew everything.
        FillAreas(f.painting, palette);
        DrawLines(f.painting, f.values.widthBar, palette[LineColour]);
        benchmark::DoNotOptimize(f.painting.WorkBitmap.row(0));
    }
    state.counters["areas"] = f.painting.AreaCount;
}

// Arg 0: the median area; arg 1: the largest area (slot 1).
void EditRecolor(benchmark::State& state)
{
    Fixture& f = fixture();
    // Arg 0 presses the median slot, and arg 1 presses slot 1.
    const int slot = state.range(0) == 0 ? f.medianSlot : 1;
    const AreaRect area = f.painting.AreaTable[std::size_t(slot)];
    int colour = Red;
    EditResult last;
    for (auto _ : state) {
        last = Recolor(f.painting, f.values, Fixture::centreX(area), Fixture::centreY(area), colour, f.history);
        // Steps the colour up by one and wraps from Black back to 1, so repeated presses cycle
        // through the colours.
        colour = colour % Black + 1;
    }
    // Only the last press is checked, and its result is what gets reported.
    if (!last.changed)
        state.SkipWithError("the press hit no area");
    reportDirty(state, last, area);
    // Clears the recolor edits so they do not pile up in the history the later benchmarks use. The
    // painting keeps the last colour it was given.
    f.history.clear();
}

void EditMerge(benchmark::State& state)
{
    Fixture& f = fixture();
    if (f.mergeA == 0) {
        state.SkipWithError("no mergeable pair");
        return;
    }
    const AreaRect a = f.painting.AreaTable[std::size_t(f.mergeA)];
    const AreaRect b = f.painting.AreaTable[std::size_t(f.mergeB)];
    EditResult last;
    for (auto _ : state) {
        // Presses the centres of both areas of the pair.
        last = MergeAreas(f.painting, f.values, Fixture::centreX(a), Fixture::centreY(a), Fixture::centreX(b),
                          Fixture::centreY(b), f.history);
        if (!last.changed) {
            state.SkipWithError("the merge did nothing");
            break;
        }
        // The undo runs untimed. It restores the two separate areas, so the next iteration's merge
        // has something to merge again.
        state.PauseTiming();
        f.history.ApplyHistory(f.painting, f.values);
        state.ResumeTiming();
    }
    // Since b lies below a and spans the same columns, this rectangle covers both areas.
    reportDirty(state, last, {a.left, a.top, b.right, b.bottom});
}

void EditUndoMerge(benchmark::State& state)
{
    Fixture& f = fixture();
    if (f.mergeA == 0) {
        state.SkipWithError("no mergeable pair");
        return;
    }
    const AreaRect a = f.painting.AreaTable[std::size_t(f.mergeA)];
    const AreaRect b = f.painting.AreaTable[std::size_t(f.mergeB)];
    EditResult last;
    for (auto _ : state) {
        // Here the merge is the untimed setup, and only the undo through ApplyHistory is timed and
        // reported.
        state.PauseTiming();
        const bool merged = MergeAreas(f.painting, f.values, Fixture::centreX(a), Fixture::centreY(a),
                                       Fixture::centreX(b), Fixture::centreY(b), f.history)
                                .changed;
        state.ResumeTiming();
        if (!merged) {
            state.SkipWithError("the merge did nothing");
            break;
        }
        last = f.history.ApplyHistory(f.painting, f.values);
    }
    reportDirty(state, last, {a.left, a.top, b.right, b.bottom});
}

// Arg: the edge switch (1 on, 0 off: every edit also removes the edge bands).
void EditCut(benchmark::State& state)
{
    Fixture& f = fixture();
    // A copy, so switching drawEdge does not change the fixture values the other benchmarks read.
    ControlValues values = f.values;
    values.drawEdge = state.range(0) != 0;
    const AreaRect area = f.painting.AreaTable[std::size_t(f.medianSlot)];
    EditResult last;
    for (auto _ : state) {
        last = CutCell(f.painting, values, Fixture::centreX(area), Fixture::centreY(area), false, f.history);
        if (!last.changed) {
            state.SkipWithError("the cut did nothing");
            break;
        }
        state.PauseTiming();
        // The undo uses the same copied values as the cut, so it restores under the same edge
        // setting.
        f.history.ApplyHistory(f.painting, values);
        state.ResumeTiming();
    }
    reportDirty(state, last, area);
}

// The achieved colour shares the window shows after every edit: the pixel classes of
// the whole painting, counted.
void EditAchievedShares(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(achievedShares(classifyPixels(f.painting, f.values.widthBar, f.values.drawEdge)));
}

// The same shares counted from the area rectangles and the line geometry.
void EditAchievedSharesFromTables(benchmark::State& state)
{
    Fixture& f = fixture();
    // The table count has to succeed once before timing starts. Only countPaintedClasses and
    // sharesOf are timed.
    if (!countClassesFromTables(f.painting, f.values.widthBar, f.values.drawEdge)) {
        state.SkipWithError("the tables were not counted");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(sharesOf(countPaintedClasses(f.painting, f.values.widthBar, f.values.drawEdge)));
    state.counters["areas"] = f.painting.AreaCount;
}

BENCHMARK(EditFillFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditFullRedraw)->Unit(benchmark::kMicrosecond);
// Arg 0 is the median area and arg 1 the largest.
BENCHMARK(EditRecolor)->ArgName("largest")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditMerge)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditUndoMerge)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditCut)->ArgName("edge")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditAchievedShares)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditAchievedSharesFromTables)->Unit(benchmark::kMicrosecond);

} // namespace
