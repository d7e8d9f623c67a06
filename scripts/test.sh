#!/usr/bin/env bash
# Builds everything and runs every test: a normal build, then one under AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer. The X tests start their own Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
jobs=$(nproc)

run_suite() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

echo "== tests"
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests under sanitizers"
export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
# The normal build already soaked the full length; here the point is what the sanitizers see.
export TUMBLET_SOAK_BURSTS=${TUMBLET_SOAK_BURSTS:-40}
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DTUMBLET_SANITIZE=ON -DTUMBLET_BENCH=OFF
echo "== image decoder under the fuzzer"
"$root/fuzz/run.sh" "${TUMBLET_FUZZ_SECONDS:-60}"
