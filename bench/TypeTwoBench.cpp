// Type 2 and Truchet paintings, each beside its floor: one clear of a bitmap of the same
// size to one colour. Compare each painting with the floor of its own size.
#include "painting/Truchet.h"
#include "painting/TypeTwo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace gridora;

ControlValues startValues(int width, int height)
{
    ControlValues values;
    for (std::size_t i = 0; i < values.swatches.size(); ++i)
        values.swatches[i] = DesignSwatchColours[i];
    values.paintType = 2;
    values.paintWidth = width;
    values.paintHeight = height;
    return values;
}

void FillFloor(benchmark::State& state)
{
    Bitmap32 bitmap(int(state.range(0)), int(state.range(1)));
    Colour32 colour = opaque(0xFFFFFF);
    for (auto _ : state) {
        bitmap.clear(colour);
        benchmark::DoNotOptimize(bitmap.row(0));
        colour ^= 0x000001u;
    }
}
BENCHMARK(FillFloor)->Args({1200, 800})->Args({4800, 4800})->Unit(benchmark::kMillisecond);

void TypeTwoStartValues(benchmark::State& state)
{
    const ControlValues values = startValues(1200, 800);
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    MakeAltGridora(*painting, values, random);  // the bitmap exists, as for the floor
    for (auto _ : state) {
        random.setState(3);  // the same painting every time
        benchmark::DoNotOptimize(MakeAltGridora(*painting, values, random));
    }
    state.counters["areas"] = painting->AreaCount;
}
BENCHMARK(TypeTwoStartValues)->Unit(benchmark::kMillisecond);

// The capacity case: GridSize 2 and pen width 1 on the largest manual size.
void TypeTwoCapacity(benchmark::State& state)
{
    ControlValues values = startValues(4800, 4800);
    values.gridSize = 2;
    values.widthBar = 1;
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    MakeAltGridora(*painting, values, random);  // the bitmap exists, as for the floor
    for (auto _ : state) {
        random.setState(3);  // the same painting every time
        benchmark::DoNotOptimize(MakeAltGridora(*painting, values, random));
    }
    state.counters["areas"] = painting->AreaCount;
}
BENCHMARK(TypeTwoCapacity)->Unit(benchmark::kMillisecond);

void Truchet(benchmark::State& state)
{
    const ControlValues values = startValues(1200, 800);
    auto painting = std::make_unique<Painting>();
    RandomGenerator random;
    int seeds = 0;
    MakeTruchetGridora(*painting, values, random);  // the bitmap exists, as for the floor
    for (auto _ : state) {
        random.fixSeed(3);
        seeds = int(MakeTruchetGridora(*painting, values, random).seeds.size());
    }
    state.counters["seeds"] = seeds;
}
BENCHMARK(Truchet)->Unit(benchmark::kMillisecond);

} // namespace
