#!/usr/bin/env bash
# Times the start of the main window up to its first paint against a minimal Qt Widgets
# program that shows seven empty tabs, both on one Xvfb server, and prints the medians
# and their ratio. Where the start-up with the real banner browser is built, it runs in the
# same series, and the peak memory of each program's own process is measured after it.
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

banner=$build/bin/kelvora-startup-banner
banner_command=()
[[ -x $banner ]] && banner_command=(--command-name banner "$banner")
# The browser's sandbox cannot start as root; for this measurement only.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

results=$(mktemp --suffix=.json)
trap 'rm -f "$results"' EXIT
xvfb-run -a -s "-screen 0 1280x800x24" \
    hyperfine --shell=none --warmup 3 --runs "$runs" --export-json "$results" \
    --command-name window "$window" --command-name minimal "$minimal" "${banner_command[@]}" >&2

python3 - "$results" <<'PY'
import json, sys
times = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
window, minimal = times["window"], times["minimal"]
print(f"main window:    median {window * 1000:.1f} ms")
print(f"minimal window: median {minimal * 1000:.1f} ms")
print(f"ratio:          {window / minimal:.2f} (aim: at most 1.5)")
if "banner" in times:
    print(f"with banner:    median {times['banner'] * 1000:.1f} ms, ratio {times['banner'] / minimal:.2f} (aim: at most 1.5)")
PY

# Peak memory (maximum resident set) of each program's own process; the banner program
# measures itself and the browser's helper processes once its page has loaded.
xvfb-run -a -s "-screen 0 1280x800x24" sh -c '
    for program in "$0" "$1"; do
        /usr/bin/time -f "$(basename "$program"): peak RSS %M kB" "$program" 2>&1 >/dev/null | tail -n 1
    done
    [ -x "$2" ] && "$2" --settle 3000 2>/dev/null
' "$window" "$minimal" "$banner"
