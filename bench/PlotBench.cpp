// Plotter drawings: the pen-up travel, lifts and estimated time of the ordered paths
// against the same strokes in plain reading order (the floor a plotter would get from
// the areas and lines drawn as they come), and the time the ordering takes for 10,000
// paths against the greedy order alone.
#include "BenchSupport.h"

#include "plot/PathOrder.h"
#include "plot/PlotStatistics.h"
#include "session/PaintingDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace gridora;

namespace {

struct PlotCase
{
    const char* label;
    ControlValues values;
    SizeMm paper;
};

PlotCase plotCase(bool dense)
{
    if (dense)
        return {"4800 x 4800, depth 7, on A1", bench::deepValues(4800, false), {594, 841}};
    return {"1200 x 800, seed 7, on A4", bench::startValues(1200, 800), {210, 297}};
}

// The painting fitted on the paper (turned to its shape) inside 10 mm margins, with a 0.5 mm pen.
PlotDrawing drawingOf(const PlotCase& c, std::uint32_t seed)
{
    PaintingDocument document;
    document.random().fixSeed(seed);
    document.create(c.values, c.values.reseed());
    const Painting& p = document.painting();
    const SizeMm sheet = orientedFor(c.paper, {double(p.width), double(p.height)});
    const PrintPage page = singlePage(sheet, {10, 10, 10, 10}, {double(p.width), double(p.height)}, PagePlacement::Fit);
    return plotDrawing(printRectangles(p, document.madeWith()->values), c.values.palette(), page.painting, sheet, 0.5);
}

// Every stroke of the hatching on its own, left to right or top to bottom, in reading
// order: top to bottom, then left to right.
PlotDrawing strokesInReadingOrder(const PlotDrawing& drawing)
{
    PlotDrawing strokes = drawing;
    for (PlotLayer& layer : strokes.layers) {
        std::vector<PlotPath> single;
        for (const PlotPath& path : layer.paths)
            for (std::size_t k = 0; k + 1 < path.size(); k += 2) {
                PointMm a = path[k], b = path[k + 1];
                if (b.y < a.y || (b.y == a.y && b.x < a.x))
                    std::swap(a, b);
                single.push_back({a, b});
            }
        std::stable_sort(single.begin(), single.end(), [](const PlotPath& a, const PlotPath& b) {
            return a.front().y != b.front().y ? a.front().y < b.front().y : a.front().x < b.front().x;
        });
        layer.paths = std::move(single);
    }
    return strokes;
}

void setFigures(benchmark::State& state, const std::string& prefix, const PlotFigures& f)
{
    state.counters[prefix + "lifts"] = double(f.lifts);
    state.counters[prefix + "up_m"] = f.penUpMm / 1000;
    state.counters[prefix + "down_m"] = f.penDownMm / 1000;
    state.counters[prefix + "time_s"] = f.seconds;
}

// Random strokes 5 to 50 mm long anywhere on A1: the ordering's hardest case.
std::vector<PlotPath> randomStrokes(std::size_t count)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> x(0, 841), y(0, 594), length(5, 50), angle(0, 6.283185307179586);
    std::vector<PlotPath> paths;
    for (std::size_t i = 0; i < count; ++i) {
        const PointMm a{x(random), y(random)};
        const double l = length(random), t = angle(random);
        paths.push_back({a, {a.x + l * std::cos(t), a.y + l * std::sin(t)}});
    }
    return paths;
}

} // namespace

// The floor: the strokes in reading order, as they are made; the counters give their figures.
static void PlotReadingOrder(benchmark::State& state)
{
    const PlotCase c = plotCase(state.range(0) != 0);
    const PlotDrawing drawing = drawingOf(c, 7);
    PlotDrawing strokes;
    for (auto _ : state) {
        strokes = strokesInReadingOrder(drawing);
        benchmark::DoNotOptimize(strokes.layers.data());
    }
    setFigures(state, "", plotStatistics(strokes, {}).total);
    state.SetLabel(c.label);
}
BENCHMARK(PlotReadingOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lines joined through their crossings, each area one path, ordered greedily and by
// 2-opt; greedy_up_m is the travel of the greedy order alone.
static void PlotOrdered(benchmark::State& state)
{
    const PlotCase c = plotCase(state.range(0) != 0);
    const PlotDrawing drawing = drawingOf(c, 7);
    PlotDrawing ordered;
    for (auto _ : state) {
        ordered = drawing;
        orderLayers(ordered);
        benchmark::DoNotOptimize(ordered.layers.data());
    }
    PlotDrawing greedy = drawing;
    for (PlotLayer& layer : greedy.layers)
        orderGreedily(layer.paths, {0, 0});
    setFigures(state, "", plotStatistics(ordered, {}).total);
    state.counters["greedy_up_m"] = plotStatistics(greedy, {}).total.penUpMm / 1000;
    state.counters["paths"] = double(plotStatistics(drawing, {}).total.lifts);
    state.SetLabel(c.label);
}
BENCHMARK(PlotOrdered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of the ordering: 10,000 random strokes in the greedy order alone.
static void OrderGreedy10k(benchmark::State& state)
{
    const std::vector<PlotPath> strokes = randomStrokes(10'000);
    std::vector<PlotPath> paths;
    for (auto _ : state) {
        paths = strokes;
        orderGreedily(paths, {0, 0});
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["travel_m"] = travelLength(paths, {0, 0}) / 1000;
    state.counters["unordered_m"] = travelLength(strokes, {0, 0}) / 1000;
}
BENCHMARK(OrderGreedy10k)->Unit(benchmark::kMillisecond);

// The whole ordering of 10,000 random strokes: greedy, then 2-opt within its limit.
static void OrderGreedyTwoOpt10k(benchmark::State& state)
{
    const std::vector<PlotPath> strokes = randomStrokes(10'000);
    std::vector<PlotPath> paths;
    for (auto _ : state) {
        paths = strokes;
        orderGreedily(paths, {0, 0});
        improveByTwoOpt(paths, {0, 0});
        benchmark::DoNotOptimize(paths.data());
    }
    state.counters["travel_m"] = travelLength(paths, {0, 0}) / 1000;
}
BENCHMARK(OrderGreedyTwoOpt10k)->Unit(benchmark::kMillisecond);
