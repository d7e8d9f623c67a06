#!/usr/bin/env bash
# Builds the bitmap decoder's fuzz target and runs it over a copy of the seed corpus: fuzz/run.sh [seconds]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"

if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds]   (seconds: a positive whole number, default 60)" >&2
    exit 2
fi

mkdir -p "$build"
build="$(cd "$build" && pwd)"
target="$build/bmp_fuzz"
corpus="$build/corpus"
findings="$build/findings"
log="$build/fuzz.log"

echo "building $target with $cxx"
"$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root" "$here/bmp_fuzz.cpp" "$root/platform/bmp_decode.cpp" -o "$target"

# The committed seeds are never written to: libFuzzer adds what it finds to the working copy,
# which carries over from earlier runs in the same build folder.
seeds=("$here"/corpus/*.bmp)
if [[ ! -e "${seeds[0]}" ]]; then
    echo "no seeds in $here/corpus; write them with fuzz/make_seeds.py" >&2
    exit 2
fi
mkdir -p "$corpus"
cp -- "${seeds[@]}" "$corpus"/
# Findings from an earlier run would otherwise be counted again.
rm -rf "$findings"
mkdir -p "$findings"

# Sanitizer reports must end the process with an error, and leaks count as findings.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=0:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

echo "fuzzing for ${seconds}s; log: $log"
status=0
# Output goes to a file so the run needs no terminal; stdin is closed for the same reason.
"$target" "$corpus" \
    -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 </dev/null >"$log" 2>&1 || status=$?

# Executions from the "Done N runs" line of a clean run, else from the final statistics that
# are printed after a crash too, else from the last "#N ..." status line.
executions="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)"
if [[ -z "$executions" ]]; then
    executions="$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)"
fi
if [[ -z "$executions" ]]; then
    executions="$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)"
fi
# libFuzzer's own count is of the units it keeps in memory after reducing; the folder also
# holds the seeds and every unit a reduction has since replaced.
kept="$(sed -n 's/^#[0-9]*[[:space:]]*DONE .* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\) .*/\1/p' "$log" | tail -n 1)"
corpus_files="$(find "$corpus" -maxdepth 1 -type f | wc -l | tr -d ' ')"
finding_files="$(find "$findings" -maxdepth 1 -type f | wc -l | tr -d ' ')"

if [[ "$status" -ne 0 || "$finding_files" -ne 0 ]]; then
    echo "--- tail of $log ---"
    tail -n 60 "$log"
    echo "--- findings kept in $findings ---"
    ls -l "$findings"
fi
# A failed run that left no artifact behind (a build of libFuzzer that writes none, say)
# is still a finding.
findings_count="$finding_files"
if [[ "$status" -ne 0 && "$findings_count" -eq 0 ]]; then findings_count=1; fi
echo "bmp_fuzz: executions=${executions:-unknown} corpus_files=$corpus_files" \
    "(libFuzzer corp ${kept:-unknown}) findings=$findings_count (libFuzzer exit $status)"

if [[ "$status" -ne 0 || "$findings_count" -ne 0 ]]; then exit 1; fi
