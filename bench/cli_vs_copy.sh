#!/usr/bin/env bash
# Times whole kelvora-skin saves against copying the finished skin folder, alternating run by
# run: a first save into a new folder, and a save into a folder that holds the skin already
# (on the disk before the timing starts). A save is durable when it ends, so its floor is
# `cp -r` of the finished folder followed by `sync -f` on it (here syncfs, as `sync -f` calls
# it, without a process of its own); `cp -r` alone, which leaves the files in memory, is the
# floor without durability. Prints the median and the spread of each and the ratios of the
# medians.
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

python3 - "$program" "$work" "$runs" <<'PY'
import ctypes, os, shutil, statistics, subprocess, sys, time

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
finished, dest = os.path.join(work, "finished"), os.path.join(work, "dest")
libc = ctypes.CDLL(None, use_errno=True)

def sync_fs(path):  # what `sync -f path` does
    fd = os.open(path, os.O_RDONLY)
    try:
        if libc.syncfs(fd) != 0:
            raise OSError(ctypes.get_errno(), "syncfs " + path)
    finally:
        os.close(fd)

def run(*argv):
    with open(os.devnull, "w") as null:
        subprocess.run(argv, stdout=null, check=True)

run(program, "--output", finished)
sync_fs(finished)
files = sum(len(f) for _, _, f in os.walk(finished))
size = sum(os.path.getsize(os.path.join(d, n)) for d, _, f in os.walk(finished) for n in f)
fstype = subprocess.run(["df", "--output=fstype", work], capture_output=True, text=True).stdout.split()[-1]
print(f"skin folder: {files} files, {size // 1024} KiB; file system: {fstype}")

def fresh():  # the destination gone, and the removal on the disk
    shutil.rmtree(dest, ignore_errors=True)
    sync_fs(work)

def existing():  # the finished skin at the destination, on the disk
    fresh()
    run("cp", "-r", finished, dest)
    sync_fs(dest)

def copy_and_sync():
    run("cp", "-r", finished, dest)
    sync_fs(dest)

def copy_then_sync_processes():  # the floor as a person would type it: two whole processes
    run("cp", "-r", finished, dest)
    run("sync", "-f", dest)

cases = [  # name, preparation, timed work
    ("first save", fresh, lambda: run(program, "--output", dest)),
    ("cp -r", fresh, lambda: run("cp", "-r", finished, dest)),
    ("cp -r + sync -f", fresh, copy_and_sync),
    ("cp -r; sync -f", fresh, copy_then_sync_processes),
    ("save into the skin", existing, lambda: run(program, "--output", dest)),
]
times = {name: [] for name, _, _ in cases}
for round in range(3 + runs):  # the first three warm the caches
    for name, prepare, work_ in cases:
        prepare()
        start = time.perf_counter()
        work_()
        elapsed = (time.perf_counter() - start) * 1000
        if round >= 3:
            times[name].append(elapsed)

print(f"{runs} runs each, alternately")
print(f"{'':20}{'median':>8}{'middle half':>17}{'fastest':>9}{'slowest':>9}   (ms)")
for name, values in times.items():
    q1, median, q3 = statistics.quantiles(values, n=4)
    print(f"{name:20}{statistics.median(values):8.2f}{q1:9.2f} -{q3:6.2f}{min(values):9.2f}{max(values):9.2f}")
median = {name: statistics.median(values) for name, values in times.items()}
for name in ("first save", "save into the skin"):
    print(f"{name:20} / (cp -r + sync -f) {median[name] / median['cp -r + sync -f']:.2f} (aim <= 1.20),"
          f" / (cp -r; sync -f as processes) {median[name] / median['cp -r; sync -f']:.2f} (aim <= 1.5),"
          f" / cp -r {median[name] / median['cp -r']:.2f}")

# What a first save starts and asks of the disk, from one traced run (strace, where installed).
if shutil.which("strace"):
    fresh()
    trace = os.path.join(work, "trace")
    subprocess.run(["strace", "-f", "-qq", "-o", trace, "-e", "trace=clone,clone3,fsync,fdatasync,syncfs,sync",
                    program, "--output", dest], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(trace) as lines:
        calls = [line for line in lines if "(" in line and "resumed>" not in line]
    threads = sum(1 for line in calls if ("clone(" in line or "clone3(" in line) and "CLONE_THREAD" in line)
    flushes = sum(1 for line in calls if any(f" {call}(" in line or line.split(None, 1)[-1].startswith(call + "(")
                                             for call in ("fsync", "fdatasync", "syncfs", "sync")))
    print(f"first save: {threads} threads started (the machine has {os.cpu_count()} cores), {flushes} flushes")
PY
