// Type 2 and Truchet paintings. Their floor is FillFloor (one fill of a bitmap of the
// same size with one colour), which runs in the same program.
#include "BenchSupport.h"

#include "painting/Truchet.h"
#include "painting/TypeTwo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace gridora;

ControlValues typeTwoValues(int width, int height)
{
    ControlValues values = bench::startValues(width, height);
    values.paintType = 2;
    return values;
}

void TypeTwoStartValues(benchmark::State& state)
{
    const ControlValues values = typeTwoValues(1200, 800);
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
    ControlValues values = typeTwoValues(4800, 4800);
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
    const ControlValues values = typeTwoValues(1200, 800);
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
