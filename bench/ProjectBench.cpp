// Project file speed: writing, and reading back (parse and check), each beside the floor
// of parsing the same file with pugixml alone; the rebuild of the picture separately.
#include "BenchSupport.h"

#include "painting/RandomGenerator.h"
#include "painting/TypeOne.h"
#include "storage/ProjectFile.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <filesystem>
#include <memory>

namespace {

using namespace gridora;

// Arg 0: the largest Type 1 painting, depth 7 at 4800 x 4800 with the smallest grid and
// area (21844 slots while it is divided, fewer areas once finished).
// Arg 1: a full table, 148 x 148 = 21904 areas on the same canvas, near the capacity.
struct BenchProject
{
    std::unique_ptr<Painting> painting = std::make_unique<Painting>();
    ControlValues values;
    std::filesystem::path file;

    explicit BenchProject(int kind)
        : file(bench::scratchFile("project-" + std::to_string(kind) + ".xml"))
    {
        values = bench::deepValues(4800, false);
        if (kind == 0) {
            RandomGenerator random;
            random.fixSeed(7);
            MakeGridora(*painting, values, random);
        } else {
            fillGrid(148);
        }
        if (!WriteProject(file, *painting, values))
            std::abort();
    }
    ~BenchProject() { std::filesystem::remove(file); }

    void fillGrid(int cells)
    {
        Painting& p = *painting;
        p.width = p.height = 4800;
        p.AreaCount = 0;
        for (int row = 0; row < cells; ++row)
            for (int column = 0; column < cells; ++column) {
                const auto slot = std::size_t(++p.AreaCount);
                p.AreaTable[slot] = {column * 4800 / cells, row * 4800 / cells, (column + 1) * 4800 / cells,
                                     (row + 1) * 4800 / cells};
                const AreaRect& r = p.AreaTable[slot];
                p.AreaSize[slot] = (r.right - r.left) * (r.bottom - r.top);
                p.AreaColour[slot] = 1 + (row * 7 + column) % 5;
            }
        rebuildPicture(p, values);
    }
};

BenchProject& benchProject(int kind)
{
    static BenchProject deep(0);
    static BenchProject full(1);
    return kind == 0 ? deep : full;
}

void setCounters(benchmark::State& state, const BenchProject& p)
{
    const auto bytes = std::filesystem::file_size(p.file);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
    state.counters["areas"] = p.painting->AreaCount;
    state.SetLabel(state.range(0) == 0 ? "depth 7" : "full table");
}

// Floor: pugixml reading and parsing the file, nothing else.
void BM_ProjectFloor_PugixmlParse(benchmark::State& state)
{
    const BenchProject& p = benchProject(int(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        const auto result = document.load_file(p.file.c_str(), pugi::parse_default, pugi::encoding_auto);
        benchmark::DoNotOptimize(result.status);
    }
    setCounters(state, p);
}
BENCHMARK(BM_ProjectFloor_PugixmlParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The text of the project in memory, without the file.
void BM_ProjectText(benchmark::State& state)
{
    const BenchProject& p = benchProject(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(projectText(*p.painting, p.values));
    setCounters(state, p);
}
BENCHMARK(BM_ProjectText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole write: text, temporary file, flush to disk, rename.
void BM_ProjectWrite(benchmark::State& state)
{
    const BenchProject& p = benchProject(int(state.range(0)));
    const auto out = bench::scratchFile("project-written.xml");
    for (auto _ : state)
        if (!WriteProject(out, *p.painting, p.values))
            state.SkipWithError("write failed");
    std::filesystem::remove(out);
    setCounters(state, p);
}
BENCHMARK(BM_ProjectWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading back: the file read, parsed and checked into a record, without the rebuild.
void BM_ProjectReadParseAndCheck(benchmark::State& state)
{
    const BenchProject& p = benchProject(int(state.range(0)));
    for (auto _ : state) {
        ProjectRecord record;
        if (!readProjectRecord(p.file, record))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(record.areas.data());
    }
    setCounters(state, p);
}
BENCHMARK(BM_ProjectReadParseAndCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The rebuild after reading: clear, fill every area, draw the lines.
void BM_ProjectRebuild(benchmark::State& state)
{
    const BenchProject& p = benchProject(int(state.range(0)));
    auto painting = std::make_unique<Painting>(*p.painting);
    for (auto _ : state)
        rebuildPicture(*painting, p.values);
    setCounters(state, p);
}
BENCHMARK(BM_ProjectRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
