// Whole processes of the renderer, each beside its floor in the same run:
//   a process start: gridora-cli --help against a minimal C++ program linked with libpng;
//   one 1200 x 800 PNG per process;
//   a batch of 1000 paintings of 1200 x 800 PNG with --jobs 1 and --jobs 2, per painting.
// The benchmark's time is a whole process's wall time; "wall_ms" and "cpu_ms" (the
// process's own user + system time) are per run, or per painting for the batches.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct ProcessCost
{
    double wallSeconds;
    double cpuSeconds;
};

// Runs the program with its output thrown away; its wall time and CPU time.
ProcessCost runProcess(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed");
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Times `args` per run, or per `per` units (paintings) of each run.
void timeProcess(benchmark::State& state, const std::vector<std::string>& args, int per = 1)
{
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const ProcessCost cost = runProcess(args);
        state.SetIterationTime(cost.wallSeconds);
        cpu += cost.cpuSeconds;
        wall += cost.wallSeconds;
    }
    // Per run, or per painting of a batch.
    state.counters["wall_ms"] = benchmark::Counter(wall * 1000 / double(per), benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / double(per), benchmark::Counter::kAvgIterations);
}

const std::string Scratch = (std::filesystem::temp_directory_path() / "gridora-process-bench").string();

void Floor_PngProgram(benchmark::State& state)
{
    timeProcess(state, {GRIDORA_PNG_FLOOR});
}
BENCHMARK(Floor_PngProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void Cli_Help(benchmark::State& state)
{
    timeProcess(state, {GRIDORA_CLI, "--help"});
}
BENCHMARK(Cli_Help)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void Cli_OnePng1200x800(benchmark::State& state)
{
    std::filesystem::create_directories(Scratch);
    timeProcess(state, {GRIDORA_CLI, "--seed", "7", "--size", "1200x800", "--out", Scratch + "/one.png"});
}
BENCHMARK(Cli_OnePng1200x800)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// Per painting: the time and CPU of the whole batch process divided by its 1000 paintings.
void Cli_Batch1000Png1200x800(benchmark::State& state)
{
    std::filesystem::remove_all(Scratch);
    std::filesystem::create_directories(Scratch);
    constexpr int Paintings = 1000;
    timeProcess(state,
                {GRIDORA_CLI, "--seeds", "1-1000", "--jobs", std::to_string(state.range(0)), "--size", "1200x800",
                 "--out", Scratch + "/{seed}.png"},
                Paintings);
}
BENCHMARK(Cli_Batch1000Png1200x800)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
