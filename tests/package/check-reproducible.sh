#!/usr/bin/env bash
# The package builds the same on any day: a fresh clone of the same commit, its files' times
# moved years back, built a second time with the clock 400 days ahead (faketime), gives a
# package identical byte for byte to the one of the finished build. Only what the package
# holds is built the second time (no tests, no benchmarks). Changes not committed yet are
# carried into the clone, so a tree being worked on is compared as it stands.
#   check-reproducible.sh <source folder> <finished build folder> <work folder> [jobs]
set -euo pipefail
source=$1
build=$2
work=$3
jobs=${4:-4}
rm -rf "$work"
mkdir -p "$work"
command -v faketime >/dev/null || { echo "faketime is missing (scripts/test.sh installs it)"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work/first" >"$work/first.log" 2>&1 || {
    cat "$work/first.log"
    exit 1
}

clone=$work/clone
git clone -q --no-hardlinks "$source" "$clone"
git -C "$clone" checkout -q --detach "$(git -C "$source" rev-parse HEAD)"
while IFS= read -r -d '' gone; do rm -f "$clone/$gone"; done < <(git -C "$source" ls-files -z --deleted)
(cd "$source" && git ls-files -z --modified --others --exclude-standard |
    while IFS= read -r -d '' changed; do
        [[ -e $changed ]] && cp --parents -P -t "$clone" "$changed"
    done)
# Every file of the clone as if checked out long ago.
find "$clone" -path "$clone/.git" -prune -o -print0 | xargs -0 touch -h -d '2001-02-03 04:05:06 UTC'

later=(faketime -f +400d)
"${later[@]}" cmake -S "$clone" -B "$work/again" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCHMARKS=OFF >"$work/again.log" 2>&1 &&
    "${later[@]}" cmake --build "$work/again" -j "$jobs" >>"$work/again.log" 2>&1 &&
    "${later[@]}" cpack --config "$work/again/CPackConfig.cmake" -B "$work/second" >>"$work/again.log" 2>&1 || {
    tail -30 "$work/again.log"
    exit 1
}
first=("$work"/first/*.deb)
second=("$work"/second/*.deb)
if ! cmp -s "${first[0]}" "${second[0]}"; then
    echo "the two packages differ: $(sha256sum "${first[0]}" "${second[0]}")"
    mkdir -p "$work/a" "$work/b"
    dpkg-deb -R "${first[0]}" "$work/a"
    dpkg-deb -R "${second[0]}" "$work/b"
    diff -r "$work/a" "$work/b" || true
    for file in $(cd "$work/a" && find . -type f); do
        cmp -s "$work/a/$file" "$work/b/$file" || echo "differs: $file"
    done
    exit 1
fi
echo "built twice, the same: $(sha256sum "${first[0]}" | cut -d' ' -f1)  $(basename "${first[0]}")"
rm -rf "$work"
