#!/usr/bin/env bash
# Times the start of the main window up to its first paint against a minimal Qt Widgets
# program that shows seven empty tabs, both on one Xvfb server, and prints the medians
# and their ratio.
#   bench/startup.sh [build folder] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-30}
window=$build/bin/kelvora-startup-window
minimal=$build/bin/kelvora-startup-minimal
for program in "$window" "$minimal"; do
    [[ -x $program ]] || { echo "missing $program: build the benchmarks first" >&2; exit 1; }
done

results=$(mktemp --suffix=.json)
trap 'rm -f "$results"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" \
    hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$results" \
    --command-name window "$window" --command-name minimal "$minimal" >&2

python3 - "$results" <<'PY'
import json, sys
times = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
window, minimal = times["window"], times["minimal"]
print(f"main window:    median {window * 1000:.1f} ms")
print(f"minimal window: median {minimal * 1000:.1f} ms")
print(f"ratio:          {window / minimal:.2f} (aim: at most 1.5)")
PY
