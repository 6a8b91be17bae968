#!/usr/bin/env bash
# The program installed under a prefix of its own finds its web view plugin relative to
# itself, in lib/<multiarch>/kelvora-skin-generator beside bin/, and loads it once its
# window is up.
#   installed_program_loads_plugin.sh <build folder> <empty folder for the prefix>
set -euo pipefail
build=$1
prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program=$prefix/bin/kelvora-skin-generator
plugin=$(find "$prefix/lib" -path '*/kelvora-skin-generator/kelvora-webview.so' -print -quit)
[[ -x $program && -f $plugin ]] || { echo "not installed: $program and $plugin"; exit 1; }
# Nothing from the build tree is left where the program could find it instead.
[[ ! -e $prefix/bin/kelvora-webview.so ]] || { echo "the plugin is installed beside the program"; exit 1; }

QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$program" 2>"$prefix/stderr" &
pid=$!
loaded=
for _ in $(seq 100); do
    sleep 0.2
    if grep -qF "$plugin" "/proc/$pid/maps" 2>/dev/null; then loaded=yes; break; fi
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [[ -z $loaded ]]; then
    echo "the installed program did not load $plugin"
    cat "$prefix/stderr"
    exit 1
fi
echo "the installed program loaded $plugin"
rm -rf "$prefix"
