// Type 1 paintings and picture export, each beside its floor: one fill of a bitmap of
// the same size, or one plain write of the same number of bytes.
#include "BenchSupport.h"

#include "painting/TypeOne.h"
#include "storage/PictureWriters.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace gridora;

// The floor: one clear of a bitmap at each size, 1200 x 800 for the start values and 4800 x 4800
// for depth 7.
static void FillFloor(benchmark::State& state)
{
    Bitmap32 bitmap(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        bitmap.clear(opaque(0xFFFFFF));
        benchmark::DoNotOptimize(bitmap.pixels().data());
    }
}
BENCHMARK(FillFloor)->Args({1200, 800})->Args({4800, 4800})->Unit(benchmark::kMillisecond);

static void TypeOneStartValues(benchmark::State& state)
{
    const ControlValues v = bench::startValues(1200, 800);
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    // The state is set once, before the loop. Each iteration carries on the same random sequence,
    // so it paints a new painting into the reused Painting.
    random.setState(7);
    for (auto _ : state)
        MakeGridora(*painting, v, random);
}
BENCHMARK(TypeOneStartValues)->Unit(benchmark::kMillisecond);

static void TypeOneDepth7(benchmark::State& state)
{
    // The argument switches autoMerge, with depth 7, MinBar 1 and GridSize 2 in both cases.
    const ControlValues v = bench::deepValues(4800, state.range(0) != 0);
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    random.setState(7);
    for (auto _ : state)
        MakeGridora(*painting, v, random);
    state.SetLabel(state.range(0) ? "merge on" : "merge off");
}
BENCHMARK(TypeOneDepth7)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

namespace {
// Built once on first use, outside the timed loops, and shared by BmpExport and PngExport.
const Painting& largePainting()
{
    static const std::unique_ptr<Painting> painting = [] {
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(7);
        MakeGridora(*p, bench::deepValues(4800, false), random);
        return p;
    }();
    return *painting;
}
} // namespace

static void WriteFloor(benchmark::State& state)
{
    // 122 + 4 x 4800 x 4800 = 92,160,122 bytes, all set to 1, written in a single fwrite per
    // iteration.
    const std::vector<char> bytes(122 + 4 * std::size_t(4800) * 4800, 1);
    const auto path = bench::scratchFile("floor.bin");
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::remove(path);
}
BENCHMARK(WriteFloor)->Unit(benchmark::kMillisecond);

static void BmpExport(benchmark::State& state)
{
    const Painting& p = largePainting();
    const auto path = bench::scratchFile("export.bmp");
    // Writes the stored WorkBitmap of the shared painting, so no painting happens inside the timed
    // loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(writeBmp(p.WorkBitmap, path));
    std::filesystem::remove(path);
}
BENCHMARK(BmpExport)->Unit(benchmark::kMillisecond);

static void PngExport(benchmark::State& state)
{
    const Painting& p = largePainting();
    const auto path = bench::scratchFile("export.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(writePng(p.WorkBitmap, path));
    std::filesystem::remove(path);
}
BENCHMARK(PngExport)->Unit(benchmark::kMillisecond);
