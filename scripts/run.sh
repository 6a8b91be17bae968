#!/usr/bin/env bash
# Installs what building and running need, builds the two programs and their plugins
# (no tests, no benchmarks: scripts/test.sh builds those) and opens the window. Arguments go
# to the window program: a skin folder to open, --help, --version.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-deps.sh run >&2
cmake --preset default -DKELVORA_BUILD_TESTS=OFF -DKELVORA_BUILD_BENCHMARKS=OFF >&2
cmake --build --preset default --target kelvora-skin kelvora-skin-generator \
    kelvora_webview_plugin kelvora_publishing_plugin kelvora_assets >&2
# The header's browser refuses to start its sandbox as root; only then is it turned off.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec build/default/bin/kelvora-skin-generator "$@"
