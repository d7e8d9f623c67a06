#!/usr/bin/env bash
# Builds the game and starts it with its images' folder as the working directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DTUMBLET_TESTS=OFF -DTUMBLET_BENCH=OFF >/dev/null
cmake --build "$root/build" --target tumblet
cd "$root/assets"
exec "$root/build/tumblet"
