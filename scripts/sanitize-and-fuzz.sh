#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs it; builds the test programs whose code runs on worker threads (the document's and
# the window's) with ThreadSanitizer and runs their tests; then builds the libFuzzer
# targets with clang and runs each for a bounded time. Any failing test, crash, leak,
# data race or other sanitizer report fails the script.
#
#   GRIDORA_FUZZ_SECONDS  time per fuzz target (default 20); the seven targets run two at a
#                         time, so the fuzzing takes four times this
#   GRIDORA_JOBS          parallel build and test jobs (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${GRIDORA_JOBS:-2}
fuzz_seconds=${GRIDORA_FUZZ_SECONDS:-20}

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside Qt and the system libraries it loads only; never the program's own code.
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0

echo "== Sanitizer build (g++, ASan + UBSan) and the whole test suite (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
# -O1 with line tables: a third of the compile time of -O2 -g, readable sanitizer reports.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DGRIDORA_SANITIZE=ON -DGRIDORA_BUILD_BENCH=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

echo "== ThreadSanitizer build (g++) and the tests of the code that runs on worker threads (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
# Only the programs whose tests start worker threads: the document keeps the replaced
# painting beside the painting of the next one, the window counts shares and writes the
# recovery file in the background. Their tests run through ctest (-L: the program's
# label), with the same environment as in the normal run.
tsan_tests=(session_tests shell_tests)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DGRIDORA_SANITIZE=thread -DGRIDORA_BUILD_BENCH=OFF
# A report ends the process with an error, so the test fails; the listing of the tests at
# build time runs under the same options. Reports wholly inside Qt and the system
# libraries only are suppressed, never the program's own code.
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan-suppressions.txt"
cmake --build build-tsan -j "$jobs" --target "${tsan_tests[@]}"
ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L "^($(IFS='|'; echo "${tsan_tests[*]}"))\$"

echo "== Fuzz build (clang, libFuzzer + ASan + UBSan) (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1" \
  -DCMAKE_CXX_COMPILER=clang++ -DGRIDORA_FUZZ=ON -DGRIDORA_BUILD_TESTS=OFF -DGRIDORA_BUILD_BENCH=OFF \
  -DGRIDORA_BUILD_SHELL=OFF
# Each target with its dictionary.
targets=(project settings kept recent recovery png options)
declare -A dict=([project]=project [settings]=settings [kept]=keyed [recent]=keyed [recovery]=keyed [png]=png
                 [options]=options)
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}"

echo "== Fuzzing each target for ${fuzz_seconds} s, two at a time (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"
# Starts one target in the background; its process id goes to `started`.
start_target() {
  local target=$1 work=build-fuzz/run/$1
  rm -rf "$work"
  mkdir -p "$work/corpus"
  # New inputs go to the scratch corpus (the first folder); the seeds in the repository stay as they are.
  build-fuzz/fuzz/fuzz_$target "$work/corpus" "fuzz/corpus/$target" -dict="fuzz/${dict[$target]}.dict" \
    -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/" >"$work/log.txt" 2>&1 &
  started=$!
}
# Waits for one target and reports it; sets failed=1 on a crash, leak or report.
finish_target() {
  local target=$1 pid=$2 work=build-fuzz/run/$1
  if wait "$pid"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$')
    echo "fuzz_$target: ${runs:-?} runs, no crash, leak or sanitizer report"
  else
    failed=1
    echo "fuzz_$target FAILED; the end of its log ($work/log.txt):"
    tail -n 60 "$work/log.txt"
    ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null || true
  fi
}
failed=0
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  start_target "${targets[$i]}"
  first=$started
  # An odd last target runs alone.
  if ((i + 1 < ${#targets[@]})); then
    start_target "${targets[$((i + 1))]}"
    second=$started
  fi
  finish_target "${targets[$i]}" "$first"
  if ((i + 1 < ${#targets[@]})); then
    finish_target "${targets[$((i + 1))]}" "$second"
  fi
done
exit "$failed"
