#!/usr/bin/env bash
# Times a whole kelvora-skin run against copying the finished skin folder with cp -r: each
# into a fresh folder, median of several runs. The copy is the floor for writing the same
# files, so the ratio shows what the tool costs beyond it (start-up, generation, the
# document writer's flush to disk).
#
# Usage: bench/cli_vs_copy.sh [path/to/kelvora-skin] [runs]
#   default program: build/default/bin/kelvora-skin; default runs: 30
# Set KELVORA_BENCH_DIR to time on another file system than the temporary folder's.
set -euo pipefail

program=${1:-$(dirname "$0")/../build/default/bin/kelvora-skin}
runs=${2:-30}
[[ -x "$program" ]] || { echo "no program at $program; build first or pass its path" >&2; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d "${KELVORA_BENCH_DIR:-${TMPDIR:-/tmp}}/kelvora_bench_XXXXXX")
trap 'rm -rf "$work"' EXIT

# The folder the copy copies: exactly what the tool writes.
"$program" --output "$work/finished" >/dev/null
echo "skin folder: $(find "$work/finished" -type f | wc -l) files, $(du -sk "$work/finished" | cut -f1) KiB"
echo "file system: $(df -T "$work" | awk 'NR == 2 { print $2 }')"

median_ms() {  # the median of the numbers (nanoseconds) on standard input, in milliseconds
    sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.3f", m / 1e6 }'
}

time_loop() {  # runs=$1, the command in the rest; prints the median in milliseconds
    local count=$1 i start end
    shift
    for ((i = 0; i < count; i++)); do
        rm -rf "$work/dest"
        start=$(date +%s%N)
        "$@" >/dev/null
        end=$(date +%s%N)
        echo $((end - start))
    done | median_ms
}

if command -v hyperfine >/dev/null; then
    hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/times.json" --style basic \
        --prepare "rm -rf '$work/dest'" \
        -n kelvora-skin "'$program' --output '$work/dest'" \
        -n "cp -r" "cp -r '$work/finished' '$work/dest'" >&2
    read -r tool copy < <(python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
print(" ".join("%.3f" % (r["median"] * 1000) for r in results))' "$work/times.json")
else
    time_loop 3 "$program" --output "$work/dest" >/dev/null
    tool=$(time_loop "$runs" "$program" --output "$work/dest")
    copy=$(time_loop "$runs" cp -r "$work/finished" "$work/dest")
fi

echo "kelvora-skin --output: median $tool ms"
echo "cp -r:                 median $copy ms"
awk -v t="$tool" -v c="$copy" 'BEGIN { printf "ratio tool/copy: %.2f\n", t / c }'
