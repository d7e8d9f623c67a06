#!/usr/bin/env bash
# Builds the fuzz targets and runs each over a copy of its seed corpus, one after the other:
# fuzz/run.sh [seconds [target...]]. The seconds are the whole run's, shared equally among the
# targets (at least 1 each); without names, every fuzz/*_fuzz.cpp runs. Each target ends with
# a line of its own, "<target>: ... findings=N (libFuzzer exit S)".
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-60}"
build="${FUZZ_BUILD:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"

# What each target is built from besides its own source, and where its committed seeds are.
declare -A sources=(
    [bmp_fuzz]="platform/bmp_decode.cpp"
    [bus_fuzz]="platform/bus_address.cpp platform/bus_wire.cpp"
)
declare -A seed_glob=([bmp_fuzz]="corpus/*.bmp" [bus_fuzz]="bus_corpus/*.seed")
declare -A seed_script=([bmp_fuzz]="make_seeds.py" [bus_fuzz]="make_bus_seeds.py")
declare -A max_len=([bmp_fuzz]=8192 [bus_fuzz]=4096)

usage() {
    echo "usage: $0 [seconds [target...]]   (seconds: a positive whole number, default 60," \
        "shared among the targets; targets: ${!sources[*]})" >&2
    exit 2
}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then usage; fi
shift $(($# > 0 ? 1 : 0))
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
    for source in "$here"/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
for name in "${targets[@]}"; do
    if [[ -z "${sources[$name]:-}" ]]; then
        echo "no build rule for fuzz target '$name' in $0" >&2
        usage
    fi
done
share=$((seconds / ${#targets[@]}))
if [[ $share -lt 1 ]]; then share=1; fi

mkdir -p "$build"
build="$(cd "$build" && pwd)"

# Sanitizer reports must end the process with an error, and leaks count as findings.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=0:detect_leaks=1"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"

# Builds and runs one target; its closing line says what it found. Fails on any finding.
fuzz_one() {
    local name=$1
    local target="$build/$name"
    local work="$build/${name%_fuzz}"
    local corpus="$work/corpus" findings="$work/findings" log="$work/fuzz.log"
    local extra=()
    read -r -a extra <<<"${sources[$name]}"
    extra=("${extra[@]/#/$root/}")

    echo "building $target with $cxx"
    if ! "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined \
        -fno-sanitize-recover=undefined -I "$root" "$here/$name.cpp" "${extra[@]}" -o "$target"; then
        echo "$name: not built (findings unknown)"
        return 1
    fi

    # The committed seeds are never written to: libFuzzer adds what it finds to the working
    # copy, which carries over from earlier runs in the same build folder.
    local seeds=()
    shopt -s nullglob
    # shellcheck disable=SC2206  # the pattern is meant to expand here
    seeds=("$here"/${seed_glob[$name]})
    shopt -u nullglob
    if [[ ${#seeds[@]} -eq 0 ]]; then
        echo "no seeds in $here/${seed_glob[$name]%/*}; write them with fuzz/${seed_script[$name]}" >&2
        echo "$name: no seeds (findings unknown)"
        return 1
    fi
    mkdir -p "$corpus"
    cp -- "${seeds[@]}" "$corpus"/
    # Findings from an earlier run would otherwise be counted again.
    rm -rf "$findings"
    mkdir -p "$findings"

    echo "fuzzing $name for ${share}s; log: $log"
    local status=0
    # Output goes to a file so the run needs no terminal; stdin is closed for the same reason.
    "$target" "$corpus" \
        -max_total_time="$share" -max_len="${max_len[$name]}" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 </dev/null >"$log" 2>&1 || status=$?

    # Executions from the "Done N runs" line of a clean run, else from the final statistics
    # that are printed after a crash too, else from the last "#N ..." status line.
    local executions kept corpus_files finding_files
    executions="$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$log" | tail -n 1)"
    if [[ -z "$executions" ]]; then
        executions="$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" |
            tail -n 1)"
    fi
    if [[ -z "$executions" ]]; then
        executions="$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log" | tail -n 1)"
    fi
    # libFuzzer's own count is of the units it keeps in memory after reducing; the folder also
    # holds the seeds and every unit a reduction has since replaced.
    kept="$(sed -n 's/^#[0-9]*[[:space:]]*DONE .* corp: \([0-9]*\/[0-9]*[a-zA-Z]*\) .*/\1/p' "$log" |
        tail -n 1)"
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
    local findings_count="$finding_files"
    if [[ "$status" -ne 0 && "$findings_count" -eq 0 ]]; then findings_count=1; fi
    echo "$name: executions=${executions:-unknown} corpus_files=$corpus_files" \
        "(libFuzzer corp ${kept:-unknown}) findings=$findings_count (libFuzzer exit $status)"

    [[ "$status" -eq 0 && "$findings_count" -eq 0 ]]
}

# A target that fails does not keep the others from running.
overall=0
for name in "${targets[@]}"; do
    fuzz_one "$name" || overall=1
done
exit "$overall"
