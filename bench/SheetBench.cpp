// Build sheets of the largest plate painting, 24 x 24 plates of "69 x 49 pegs"
// (1656 x 1176, 577 pages), each beside its floor: the same number of PDF pages with
// one rectangle each, and one fill of a bitmap of the same size.
#include "BenchSupport.h"

#include "plates/BuildPlan.h"
#include "buildsheet/BuildSheet.h"

#include "painting/PaintingSize.h"
#include "painting/TypeOne.h"

#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace gridora;

namespace {

ControlValues largestPlateValues()
{
    ControlValues v = bench::startValues(0, 0);
    v.baseplate = 7;  // "69 x 49 pegs"
    v.horPlates = 24;
    v.verPlates = 24;
    SetQuickSize(v);
    v.gridSize = 4;
    v.widthBar = 3;
    return v;
}

const Painting& largestPlatePainting()
{
    static const std::unique_ptr<Painting> painting = [] {
        auto p = std::make_unique<Painting>();
        RandomGenerator random;
        random.setState(7);
        MakeGridora(*p, largestPlateValues(), random);
        return p;
    }();
    return *painting;
}

} // namespace

static void SheetPlanFloor(benchmark::State& state)
{
    Bitmap32 bitmap(1656, 1176);
    for (auto _ : state) {
        bitmap.clear(opaque(0xFFFFFF));
        benchmark::DoNotOptimize(bitmap.pixels().data());
    }
}
BENCHMARK(SheetPlanFloor)->Unit(benchmark::kMillisecond);

// Pixel classes, colour check and parts counts: what the shell computes before the PDF.
static void SheetPlan(benchmark::State& state)
{
    const Painting& p = largestPlatePainting();
    const ControlValues v = largestPlateValues();
    for (auto _ : state) {
        BuildPlanResult r = makeBuildPlan(p, v);
        benchmark::DoNotOptimize(r.plan.get());
    }
}
BENCHMARK(SheetPlan)->Unit(benchmark::kMillisecond);

static void SheetPdfFloor(benchmark::State& state)
{
    sheet::ensureGuiApplication();
    const auto path = bench::scratchFile("floor.pdf");
    for (auto _ : state) {
        QPdfWriter writer(QString::fromStdString(path.string()));
        QPainter painter(&writer);
        for (int page = 0; page < 577; ++page) {
            if (page > 0)
                writer.newPage();
            painter.fillRect(QRect(100, 100, 1000, 1000), Qt::black);
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(SheetPdfFloor)->Unit(benchmark::kMillisecond);

static void SheetPdf(benchmark::State& state)
{
    const BuildPlanResult plan = makeBuildPlan(largestPlatePainting(), largestPlateValues());
    const auto path = bench::scratchFile("sheet.pdf");
    for (auto _ : state) {
        const sheet::SheetResult r = sheet::writeBuildSheet(*plan.plan, path);
        if (!r)
            state.SkipWithError(r.message.c_str());
    }
    state.SetLabel(std::to_string(std::filesystem::file_size(path) / 1024) + " KiB");
    std::filesystem::remove(path);
}
BENCHMARK(SheetPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
