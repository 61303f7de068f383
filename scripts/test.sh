#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test: the test
# suite, the web edition's tests (the core under node, the page in headless Chromium
# against build/gridora-cli), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the session and window tests under ThreadSanitizer, and a
# short run of each fuzz target. Compiled objects are kept by ccache (see CMakeLists.txt),
# so a second run, or another clone on the same machine, compiles only what changed.
# Each stage says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$SECONDS
stage_start=$SECONDS
stage_done() {
  echo "== $1: $(((SECONDS - stage_start) / 60)) min $(((SECONDS - stage_start) % 60)) s" \
       "(total $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s)"
  stage_start=$SECONDS
}
scripts/install-deps.sh
stage_done "packages"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
stage_done "build"
ctest --test-dir build --output-on-failure -j2
stage_done "test suite"
scripts/web.sh build
stage_done "web edition build"
scripts/web.sh test
stage_done "web edition tests"
scripts/sanitize-and-fuzz.sh
stage_done "sanitizers and fuzzing"
