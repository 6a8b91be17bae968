#!/usr/bin/env bash
# The window program links no browser engine: Qt WebEngine, with the Qt Quick it needs,
# comes only with the web view plugin, which does link it.
#   links_no_webengine.sh <program> <plugin>
set -euo pipefail
program=$1
plugin=$2
if ldd "$program" | grep -iE 'WebEngine|Qt6Quick|Qt6Qml'; then
    echo "$program links the lines above"
    exit 1
fi
ldd "$plugin" | grep -q 'libQt6WebEngineWidgets' || { echo "$plugin does not link Qt WebEngine"; exit 1; }
echo "$(basename "$program") links: $(ldd "$program" | grep -o 'libQt6[A-Za-z]*' | sort -u | tr '\n' ' ')"
