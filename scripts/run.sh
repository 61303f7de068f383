#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds the program and starts it. Without a display
# it says so and paints a picture with the command-line renderer instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target gridora-creator gridora-cli
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/gridora-creator "$@"
fi
echo "No display found, so the desktop program cannot open its window."
echo "Painting with the command-line renderer instead:"
echo "  ./build/gridora-cli --out painting.png"
./build/gridora-cli --out painting.png
echo "Wrote painting.png"
