#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds everything and runs every test: the test
# suite, the web edition's tests (the core under node, the page in headless Chromium
# against build/gridora-cli), the same suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, the session and window tests under ThreadSanitizer, and a
# short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j2
scripts/web.sh build
scripts/web.sh test
scripts/sanitize-and-fuzz.sh
