// The renderer's path beside its floors: a 4800 x 4800 painting written as PNG straight
// from its area table (no whole bitmap), against the core painting alone drawn into a
// whole bitmap; and the whole bitmap the window needs, the first one after the program
// starts against the later ones that reuse its memory.
#include "BenchSupport.h"

#include "painting/PaintedRows.h"
#include "painting/TypeOne.h"
#include "session/PaintingDocument.h"
#include "storage/PictureWriters.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace gridora;

namespace {

// The benchmark paintings: start values at pen width 32, and depth 7 at pen width 1.
ControlValues renderValues(bool deep)
{
    ControlValues v = deep ? bench::deepValues(4800, false) : bench::startValues(4800, 4800);
    v.widthBar = deep ? 1 : 32;
    return v;
}

const char* renderLabel(bool deep) { return deep ? "depth 7, pen 1" : "start values, pen 32"; }

} // namespace

// The floor: the table made and the picture drawn into a whole bitmap of the same size,
// the bitmap's memory reused from the run before.
static void CorePainting(benchmark::State& state)
{
    const ControlValues v = renderValues(state.range(0) != 0);
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    for (auto _ : state) {
        random.setState(11);
        MakeGridora(*painting, v, random);
        benchmark::DoNotOptimize(painting->WorkBitmap.pixels().data());
    }
    state.SetLabel(renderLabel(state.range(0) != 0));
}
BENCHMARK(CorePainting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What gridora-cli does for --out x.png: the table, then the picture painted band by
// band into the PNG writer, the file written and put in place.
static void RendererPng(benchmark::State& state)
{
    const ControlValues v = renderValues(state.range(0) != 0);
    const auto path = bench::scratchFile("render.png");
    for (auto _ : state) {
        PaintingDocument document;
        document.setPictureMode(PictureMode::FromTables);
        document.random().setState(11);
        document.create(v);
        benchmark::DoNotOptimize(document.writePicture(path));
    }
    state.SetLabel(renderLabel(state.range(0) != 0));
    std::filesystem::remove(path);
}
BENCHMARK(RendererPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same picture as BMP (92 MB): the file is the floor (see WriteFloor).
static void RendererBmp(benchmark::State& state)
{
    const ControlValues v = renderValues(false);
    const auto path = bench::scratchFile("render.bmp");
    for (auto _ : state) {
        PaintingDocument document;
        document.setPictureMode(PictureMode::FromTables);
        document.random().setState(11);
        document.create(v);
        benchmark::DoNotOptimize(document.writePicture(path));
    }
    std::filesystem::remove(path);
}
BENCHMARK(RendererBmp)->Unit(benchmark::kMillisecond);

// A whole 4800 x 4800 painting as the window makes it. Run alone in a fresh process
// (--benchmark_filter=WindowPaintingFirst) it is the first painting after the start,
// on memory never touched before; WindowPaintingLater reuses the memory of the last.
static void WindowPainting(benchmark::State& state)
{
    const ControlValues v = renderValues(false);
    RandomGenerator random;
    for (auto _ : state) {
        auto painting = std::make_unique<Painting>();
        random.setState(11);
        MakeGridora(*painting, v, random);
        benchmark::DoNotOptimize(painting->WorkBitmap.pixels().data());
    }
}
BENCHMARK(WindowPainting)->Name("WindowPaintingFirst")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowPainting)->Name("WindowPaintingLater")->Unit(benchmark::kMillisecond)->UseRealTime();
