#!/usr/bin/env bash
# What the user waits for at start: the program's window to its first paint, next to a bare
# Qt Widgets window with eight empty tabs, started alternately on one Xvfb server. Each
# program measures itself from its own process start (the kernel's start time) to the first
# paint of its window, with its peak memory at that moment; the program also reports when
# its banner page was shown. Prints the medians and the ratios. On a busy machine the times
# follow the processor time each program needs, which is printed too.
#   bench/startup.sh [build folder] [runs of each]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/default}
runs=${2:-30}
program=$build/bin/kelvora-startup-program
minimal=$build/bin/kelvora-startup-minimal
for binary in "$program" "$minimal"; do
    [[ -x $binary ]] || { echo "missing $binary: build the benchmarks first" >&2; exit 1; }
done
# The browser's sandbox cannot start as root; for this measurement only.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi

xvfb-run -a -s "-screen 0 1280x800x24" python3 - "$program" "$minimal" "$runs" <<'PY'
import json, statistics, subprocess, sys, time

program, minimal, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])

def run(binary):
    # The launch is timed too, on the clock the program reads, as a check on the kernel's
    # start time, which counts in 10 ms ticks.
    launched = time.monotonic()
    out = subprocess.run([binary], capture_output=True, text=True, timeout=60).stdout
    record = json.loads(out.strip().splitlines()[-1])
    record["launch_ms"] = (record["paint_monotonic"] - launched) * 1000
    return record

for _ in range(3):  # warm-up: file cache, font cache
    run(program); run(minimal)
results = {"program": [], "minimal": []}
for _ in range(runs):
    results["program"].append(run(program))
    results["minimal"].append(run(minimal))

def median(name, key):
    values = [r[key] for r in results[name] if r.get(key) is not None]
    return statistics.median(values) if values else float("nan")

def middle_half(name, key, scale):
    values = [r[key] / scale for r in results[name] if r.get(key) is not None]
    q = statistics.quantiles(values, n=4) if len(values) > 1 else [float("nan")] * 3
    return f"{q[0]:.1f}-{q[2]:.1f}"

print(f"{runs} runs each, alternately; medians, and the middle half of the runs")
print(f"{'':24}{'program':>10}{'bare':>10}{'ratio':>8}   {'aim':8}{'program':>14}{'bare':>14}")
aims = {"paint_ms": "<= 1.10", "cpu_ms": "<= 1.15", "rss_kb": "<= 1.05"}
for key, label, unit in (("paint_ms", "first paint", "ms"), ("launch_ms", "  (from the launch)", "ms"),
                         ("cpu_ms", "  (processor time)", "ms"), ("rss_kb", "peak memory then", "MB")):
    scale = 1024 if unit == "MB" else 1
    p, m = median("program", key) / scale, median("minimal", key) / scale
    print(f"{label:24}{p:8.1f}{unit:>2}{m:8.1f}{unit:>2}{p / m:8.2f}   {aims.get(key, ''):8}"
          f"{middle_half('program', key, scale):>14}{middle_half('minimal', key, scale):>14}")
shown = [r["banner_ms"] for r in results["program"] if r.get("banner_ms") is not None]
missing = runs - len(shown)
print(f"banner page shown after the first paint: median {statistics.median(shown):.0f} ms, "
      f"slowest {max(shown):.0f} ms (aim <= 500 ms)" + (f"; not shown in {missing} runs" if missing else ""))
PY
