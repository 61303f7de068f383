#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and paints one picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target gridora-cli
./build/gridora-cli --out painting.png "$@"
echo "Wrote painting.png"
