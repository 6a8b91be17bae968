#!/usr/bin/env bash
# Installs the dependencies, builds the program and opens its window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh >&2
cmake --preset default >&2
cmake --build --preset default >&2
# The header's browser refuses to start its sandbox as root; only then is it turned off.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec build/default/bin/kelvora-skin-generator "$@"
