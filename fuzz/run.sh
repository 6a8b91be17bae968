#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for N seconds, 60 when not given, starting from
# its seed corpus in fuzz/corpus/. Prints each target's executions and crashes; a crash
# leaves its input in build/fuzz/crashes/ and makes the script fail.
#
#   bash fuzz/run.sh [N]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
# Every fuzz/<target>.cpp is one target of fuzz/CMakeLists.txt.
targets=(fuzz/*Fuzzer.cpp)
targets=("${targets[@]##*/}")
targets=("${targets[@]%.cpp}")

bash scripts/setup-deps.sh >&2
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${targets[@]}"

rm -rf build/fuzz/crashes
mkdir -p build/fuzz/crashes
failed=0
summary=()
for target in "${targets[@]}"; do
    # New inputs go into a working corpus; the seeds in the tree stay as they are.
    work=build/fuzz/corpus/$target
    mkdir -p "$work"
    log=build/fuzz/$target.log
    status=0
    build/fuzz/bin/$target -max_total_time="$seconds" -print_final_stats=1 -max_len=4096 \
        -artifact_prefix="build/fuzz/crashes/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
    crashes=$(find build/fuzz/crashes -name "$target-*" | wc -l)
    summary+=("$target: ${executions:-0} executions in ${seconds} s, ${crashes} crash inputs, exit status $status")
    if [[ $status -ne 0 || $crashes -ne 0 ]]; then
        failed=1
        tail -40 "$log" >&2
    fi
done
printf '%s\n' "${summary[@]}"
exit $failed
