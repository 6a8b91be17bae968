#!/usr/bin/env bash
# Installs the dependencies, the test tools among them, builds everything (the programs, every
# test, the benchmarks, the manual pages) and runs every test; then builds the package a
# second time from a fresh clone and compares.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
# After scripts/run.sh the build folder was configured without tests and benchmarks.
cmake --preset default -DKELVORA_BUILD_TESTS=ON -DKELVORA_BUILD_BENCHMARKS=ON
cmake --build --preset default
ctest --preset default "$@"
# The package built a second time from the same sources must be the same; it builds again,
# so it comes last and alone.
ctest --preset build-twice
