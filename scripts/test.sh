#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh
cmake --preset default
cmake --build --preset default
ctest --preset default "$@"
# The package built a second time from the same sources must be the same; it builds again,
# so it comes last and alone.
ctest --preset build-twice
