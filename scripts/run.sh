#!/usr/bin/env bash
# Installs the dependencies, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh >&2
cmake --preset default >&2
cmake --build --preset default >&2
exec build/default/bin/kelvora-skin-generator "$@"
