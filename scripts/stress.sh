#!/usr/bin/env bash
# The suite's check against a busy machine: every core kept busy by a spinning loop, then the
# test command run three times in a row with GoogleTest shuffling its tests' order (a new seed
# each run). Any failure stops it: scripts/stress.sh [runs]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}

spinners=()
stop_spinning() {
    if [[ ${#spinners[@]} -gt 0 ]]; then kill "${spinners[@]}" 2>/dev/null || true; fi
}
trap stop_spinning EXIT
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    spinners+=($!)
done

export GTEST_SHUFFLE=1
for run in $(seq "$runs"); do
    echo "== run $run of $runs, every core busy, tests shuffled"
    started=$SECONDS
    "$root/scripts/test.sh"
    echo "== run $run passed in $((SECONDS - started)) s"
done
