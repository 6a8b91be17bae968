#!/usr/bin/env bash
# What reading a skin back costs on every shape of input: `kelvora-skin --from DIR
# --print-settings` on five documents of 1 MiB each, of one shape at a time (only LF, only
# CR LF, one 1 MiB line, one line repeated, random printable text, a real document repeated),
# beside its floor in the same run, alternately: the same program printing the settings
# without reading anything, and `cat` of the five files. Each is a whole process, timed from
# its start to its end, with its own peak memory (through GNU time). Then the growth with size: a
# real document repeated to 1/4, 1/2 and 1 MiB, and the cost per MB of input.
#   bench/reader_shapes.sh [path/to/kelvora-skin] [runs]
#   default program: build/default/bin/kelvora-skin; default runs: 9
set -euo pipefail

program=${1:-$(dirname "$0")/../build/default/bin/kelvora-skin}
runs=${2:-9}
[[ -x "$program" ]] || { echo "no program at $program; build first or pass its path" >&2; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora_bench_XXXXXX")
trap 'rm -rf "$work"' EXIT
# A real skin, whose documents and lines the shapes are made of.
"$program" --output "$work/real" >/dev/null 2>&1 || true
[[ -s $work/real/style.css ]] || { echo "$program wrote no skin" >&2; exit 1; }

python3 -u - "$program" "$work" "$runs" <<'PY'
import os, random, statistics, subprocess, sys, time

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
MiB = 1024 * 1024
names = ["functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"]
real = {name: open(os.path.join(work, "real", name), "rb").read() for name in names}

def repeated(unit, size):
    # Whole lines only, as many as fit.
    lines = unit.splitlines(keepends=True)
    out, total, k = [], 0, 0
    while lines and total + len(lines[k % len(lines)]) <= size:
        out.append(lines[k % len(lines)])
        total += len(out[-1])
        k += 1
    return b"".join(out)

def random_text(size, seed):
    rng = random.Random(seed)
    printable = bytes(range(0x20, 0x7F))
    text = bytearray(rng.choice(printable) for _ in range(size))
    for at in range(rng.randrange(40), size - 1, 40):
        at += rng.randrange(-20, 20)
        if 0 <= at < size - 1:
            text[at:at + 2] = b"\r\n"
    return bytes(text)

css_line = next(line for line in real["style.css"].splitlines(keepends=True) if b"#" in line and b":" in line)
shapes = {
    "only LF": lambda name, size: b"\n" * size,
    "only CR LF": lambda name, size: b"\r\n" * (size // 2),
    "one 1 MiB line": lambda name, size: (b"a = b; " * (size // 7 + 1))[:size],
    "one line repeated": lambda name, size: repeated(css_line, size),
    "random printable": lambda name, size: random_text(size, names.index(name)),
    "a real document repeated": lambda name, size: repeated(real[name], size),
}

def make(shape, size):
    folder = os.path.join(work, f"{shape.replace(' ', '_')}_{size}")
    os.makedirs(folder, exist_ok=True)
    total = 0
    for name in names:
        data = shapes[shape](name, size)
        total += len(data)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return folder, total

memory_file = os.path.join(work, "peak")

def run(argv):
    # The peak memory through GNU time: a child's own peak (wait4) would count this large
    # script's, which it starts as a copy of.
    start = time.monotonic()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", memory_file] + argv,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seconds = time.monotonic() - start
    return seconds * 1000, int(open(memory_file).read().split()[-1]) * 1024  # ms, bytes

def measure(folder):
    files = [os.path.join(folder, name) for name in names]
    tool, bare, cat = [], [], []
    for _ in range(runs):
        tool.append(run([program, "--from", folder, "--print-settings"]))
        bare.append(run([program, "--print-settings"]))
        cat.append(run(["cat"] + files))
    med = lambda rows, k: statistics.median(r[k] for r in rows)
    return {"ms": med(tool, 0), "rss": med(tool, 1), "bare_ms": med(bare, 0), "bare_rss": med(bare, 1),
            "cat_ms": med(cat, 0)}

print(f"kelvora-skin --from DIR --print-settings, five documents of one shape; medians of {runs} runs, "
      "alternating with the floor: the program printing the settings alone, and cat of the five files")
print(f"{'shape':26}{'input':>9}{'time':>10}{'floor':>9}{'cat':>8}{'peak':>10}{'floor':>9}"
      f"{'B/byte':>8}{'net':>6}   aims: <= 300 ms, <= 16 B/byte")
for shape in shapes:
    folder, total = make(shape, MiB)
    m = measure(folder)
    print(f"{shape:26}{total / MiB:7.2f}MB{m['ms']:8.1f}ms{m['bare_ms']:7.1f}ms{m['cat_ms']:6.1f}ms"
          f"{m['rss'] / MiB:8.1f}MB{m['bare_rss'] / MiB:7.1f}MB{m['rss'] / total:8.1f}"
          f"{(m['rss'] - m['bare_rss']) / total:6.1f}")

print("\ngrowth with size, a real document repeated (aim: <= 10 ms per MB)")
points = []
for fraction in (4, 2, 1):
    folder, total = make("a real document repeated", MiB // fraction)
    m = measure(folder)
    points.append((total / 1e6, m["ms"] - m["bare_ms"]))
    print(f"{total / MiB:7.2f} MiB in all: {m['ms']:7.1f} ms, {m['ms'] - m['bare_ms']:7.1f} ms over the floor, "
          f"peak {m['rss'] / MiB:6.1f} MB")
slope = (points[-1][1] - points[0][1]) / (points[-1][0] - points[0][0])
print(f"cost of --from: {slope:.1f} ms per MB")
PY
