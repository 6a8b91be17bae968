#!/usr/bin/env bash
# The package builds the same twice: a second build of the same sources in a folder of its
# own, at another time, gives a package identical byte for byte to the one of the finished
# build. Only what the package holds is built the second time (no tests, no benchmarks).
#   check-reproducible.sh <source folder> <finished build folder> <work folder> [jobs]
set -euo pipefail
source=$1
build=$2
work=$3
jobs=${4:-4}
rm -rf "$work"
mkdir -p "$work"

cpack --config "$build/CPackConfig.cmake" -B "$work/first" >"$work/first.log" 2>&1 || {
    cat "$work/first.log"
    exit 1
}
cmake -S "$source" -B "$work/again" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCHMARKS=OFF >"$work/again.log" 2>&1 &&
    cmake --build "$work/again" -j "$jobs" >>"$work/again.log" 2>&1 &&
    cpack --config "$work/again/CPackConfig.cmake" -B "$work/second" >>"$work/again.log" 2>&1 || {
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
    exit 1
fi
echo "built twice, the same: $(sha256sum "${first[0]}" | cut -d' ' -f1)  $(basename "${first[0]}")"
rm -rf "$work"
