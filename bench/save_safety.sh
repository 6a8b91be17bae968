#!/usr/bin/env bash
# Puts kelvora-skin's saving under stress and prints the figures: saves killed at random
# moments (every picture and document left must be whole, and the next save must leave no
# temporary file), and pairs of saves with different settings started together into one
# folder (no folder may end with documents of both). Exits 1 when any figure is not 0.
#
# Usage: bench/save_safety.sh [kills] [pairs] [build folder]
#   defaults: 1000 kills, 300 pairs, build/default
# Set KELVORA_BENCH_DIR to run on another file system than the temporary folder's.
set -euo pipefail

kills=${1:-1000}
pairs=${2:-300}
build=${3:-$(dirname "$0")/../build/default}
for program in "$build/bin/kelvora-skin" "$build/bin/save-trials"; do
    [[ -x "$program" ]] || { echo "no program at $program; build first" >&2; exit 1; }
done

work=$(mktemp -d "${KELVORA_BENCH_DIR:-${TMPDIR:-/tmp}}/kelvora_save_safety_XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "file system: $(df -T "$work" | awk 'NR == 2 { print $2 }')"
"$build/bin/save-trials" "$(realpath "$build/bin/kelvora-skin")" "$work" "$kills" "$pairs"
