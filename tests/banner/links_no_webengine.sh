#!/usr/bin/env bash
# The window program links no browser engine: Qt WebEngine, with the Qt Quick it needs,
# comes only with the web view plugin, which does link it.
#   links_no_webengine.sh <program> <plugin>
set -euo pipefail
program=$1
plugin=$2
# ldd's output is taken whole first: under pipefail, a grep that stops at its first match
# would make ldd fail on the closed pipe.
program_libraries=$(ldd "$program")
plugin_libraries=$(ldd "$plugin")
if grep -iE 'WebEngine|Qt6Quick|Qt6Qml' <<<"$program_libraries"; then
    echo "$program links the lines above"
    exit 1
fi
grep -q 'libQt6WebEngineWidgets' <<<"$plugin_libraries" || { echo "$plugin does not link Qt WebEngine"; exit 1; }
echo "$(basename "$program") links: $(grep -o 'libQt6[A-Za-z]*' <<<"$program_libraries" | sort -u | tr '\n' ' ')"
