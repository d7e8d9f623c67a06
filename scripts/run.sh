#!/usr/bin/env bash
# Builds the game and starts it with its images' folder as the working directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUMBLET_TESTS=OFF -DTUMBLET_BENCH=OFF >/dev/null
# Everything the build makes (with tests and benchmarks off: the game, its compressed manual
# page and changelog), so that `cmake --install build` finds every file it installs.
cmake --build "$root/build"
cd "$root/assets"
exec "$root/build/tumblet"
