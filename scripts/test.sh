#!/usr/bin/env bash
# Builds everything and runs every test: a normal build with g++, a second one with clang++
# under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and a bounded fuzz run
# of the image decoder and the bus reader. Warnings are errors in both builds. Once built, the
# two suites and the fuzzers run side by side; the X tests start their own Xvfb each, so they
# run in parallel too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" --test
jobs=$(nproc)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

configure_and_build() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja -DTUMBLET_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

echo "== build with g++"
configure_and_build "$root/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++
echo "== build with clang++ under the sanitizers"
configure_and_build "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DTUMBLET_SANITIZE=ON -DTUMBLET_BENCH=OFF

echo "== tests, tests under the sanitizers and the fuzzers, side by side"
(
    ctest --test-dir "$root/build-test" --output-on-failure -j "$jobs"
) >"$logs/tests.log" 2>&1 &
normal=$!
(
    export ASAN_OPTIONS=abort_on_error=0:detect_leaks=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
    # The normal build already soaked the full length; here the point is what the sanitizers see.
    export TUMBLET_SOAK_BURSTS=${TUMBLET_SOAK_BURSTS:-40}
    ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs"
) >"$logs/sanitize.log" 2>&1 &
sanitize=$!
# The seconds are shared among the fuzz targets, which run one after the other.
"$root/fuzz/run.sh" "${TUMBLET_FUZZ_SECONDS:-60}" >"$logs/fuzz.log" 2>&1 &
fuzz=$!

status=0
wait "$normal" || status=1
echo "== tests"
cat "$logs/tests.log"
wait "$sanitize" || status=1
echo "== tests under sanitizers"
cat "$logs/sanitize.log"
wait "$fuzz" || status=1
echo "== image decoder and bus reader under the fuzzer"
cat "$logs/fuzz.log"

# One closing line over everything that ran.
passed=0
failed=0
summary='^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+'
for log in "$logs/tests.log" "$logs/sanitize.log"; do
    # A log without the summary is counted below; set -e must not end the script over it.
    line=$(grep -E "$summary" "$log" | tail -n 1 || true)
    if [[ -z "$line" ]]; then
        failed=$((failed + 1))  # the suite did not get as far as its summary
        continue
    fi
    read -r bad total <<<"$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$line")"
    passed=$((passed + total - bad))
    failed=$((failed + bad))
done
# Each fuzz target counts once: passed when its own closing line reports no finding, failed
# when it reports one or never got as far as its line.
for source in "$root"/fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    if grep -q "^$target: .*findings=0 (libFuzzer exit 0)\$" "$logs/fuzz.log"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
done
if [[ $failed -gt 0 ]]; then status=1; fi
echo "$passed passed, $failed failed"
exit "$status"
