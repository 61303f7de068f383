// The build-up written as an animation beside its floor, the still picture written as PNG
// from the same table in the same run: 1200 x 800 and 4800 x 4800, one frame per step and
// 30 frames per second over 4 seconds, in each format, with the file's bytes as a counter.
// The peak memory of the renderer for a 4800 x 4800 animation is measured on gridora-cli
// itself, run as a child process (its resident peak from wait4).
#include "BenchSupport.h"

#include "animation/AnimationWriter.h"
#include "animation/BuildUp.h"
#include "session/PaintingDocument.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace gridora;

namespace {

const char* const Extensions[] = {".webp", ".gif", ".png"};

// The benchmark painting: start values at the side asked for, seed 11.
std::unique_ptr<PaintingDocument> benchPainting(int width, int height)
{
    auto document = std::make_unique<PaintingDocument>();
    document->setPictureMode(PictureMode::FromTables);
    document->random().setState(11);
    document->create(bench::startValues(width, height));
    return document;
}

AnimationOptions benchOptions(bool spread)
{
    AnimationOptions options;
    options.fps = 30;
    if (spread)
        options.seconds = 4;
    return options;
}

} // namespace

// The floor: the still picture of the same painting, painted from its table and written as PNG.
static void StillPng(benchmark::State& state)
{
    const int side = int(state.range(0));
    const auto document = benchPainting(side == 1200 ? 1200 : side, side == 1200 ? 800 : side);
    const auto path = bench::scratchFile("still.png");
    for (auto _ : state)
        benchmark::DoNotOptimize(document->writePicture(path));
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(StillPng)->Arg(1200)->Arg(4800)->Unit(benchmark::kMillisecond);

// The animation: arguments side (1200: 1200 x 800), format (0 WebP, 1 GIF, 2 APNG) and
// timing (0 one frame per step, 1 30 fps over 4 s).
static void Animation(benchmark::State& state)
{
    const int side = int(state.range(0));
    const char* ext = Extensions[state.range(1)];
    const bool spread = state.range(2) != 0;
    const auto document = benchPainting(side == 1200 ? 1200 : side, side == 1200 ? 800 : side);
    const AnimationOptions options = benchOptions(spread);
    const auto path = bench::scratchFile(std::string("animation") + ext);
    std::size_t frames = 0;
    for (auto _ : state) {
        const BuildUp buildUp(document->painting(), document->madeWith()->values, options.steps());
        frames = scheduleFrames(buildUp.stateCount(), options).size();
        if (!writeAnimation(buildUp, options, path))
            state.SkipWithError("the animation was not written");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["frames"] = double(frames);
    state.SetLabel(std::string(ext + 1) + (spread ? ", 30 fps 4 s" : ", one frame per step"));
    std::filesystem::remove(path);
}
BENCHMARK(Animation)
    ->ArgsProduct({{1200}, {0, 1, 2}, {0, 1}})
    ->ArgsProduct({{4800}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The renderer's resident peak for a 4800 x 4800 animation at 30 fps over 4 s (one
// run per iteration; the counter is the last run's peak in MB), beside the still PNG.
// A child's peak counts the pages it shares with this process until it starts the
// renderer, so the figure is the renderer's own only while it exceeds this process's
// resident size (the counter bench_MB): run it alone (--benchmark_filter=Peak).
static void RendererPeakMemory(benchmark::State& state)
{
    const int format = int(state.range(0));
    const auto path = bench::scratchFile(std::string("peak") + (format < 0 ? ".png" : Extensions[format]));
    std::vector<std::string> args{GRIDORA_CLI_PATH, "--seed", "11", "--size", "4800x4800"};
    if (format < 0)
        args.insert(args.end(), {"--out", path.string()});
    else
        args.insert(args.end(), {"--animate", path.string(), "--fps", "30", "--seconds", "4"});
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    double peakMb = 0;
    long residentPages = 0, ignored = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &ignored, &residentPages) != 2)
            residentPages = 0;
        std::fclose(statm);
    }
    state.counters["bench_MB"] = double(residentPages) * double(::sysconf(_SC_PAGESIZE)) / 1048576.0;
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        ::wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("gridora-cli failed");
        peakMb = double(usage.ru_maxrss) / 1024.0;
    }
    state.counters["peak_MB"] = peakMb;
    state.SetLabel(format < 0 ? "still png" : Extensions[format] + 1);
    std::filesystem::remove(path);
}
BENCHMARK(RendererPeakMemory)->DenseRange(-1, 2)->Unit(benchmark::kMillisecond)->Iterations(1);
