// Times the web module's painting natively: for each share-link query on the command line,
// the median wall time of gridora_paint (the link read and the painting made) over RUNS runs
// after one warm-up, as "query<TAB>milliseconds" lines. The page's benchmark compares
// the browser's figures with these.
//   gridora-paint-timing RUNS QUERY...

#include "web/WebModule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: gridora-paint-timing RUNS QUERY...\n");
        return 2;
    }
    // Memory once taken stays, as the module's memory does once grown: without this every
    // painting of megabytes would come from fresh pages, slow to touch on some machines,
    // and the floor would measure the kernel rather than the core.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    const int runs = std::max(1, std::atoi(argv[1]));
    for (int q = 2; q < argc; ++q) {
        if (gridora_paint(argv[q]) != 0) {
            std::fprintf(stderr, "gridora-paint-timing: %s: %s\n", argv[q], gridora_text());
            return 1;
        }
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            gridora_paint(argv[q]);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(times.begin(), times.end());
        std::printf("%s\t%.3f\n", argv[q], times[times.size() / 2]);
    }
    return 0;
}
