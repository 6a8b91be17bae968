#!/usr/bin/env bash
# The window on a real X server (Xvfb), with a session bus of its own and at-spi2's
# accessibility bus on it, read as a screen reader reads it (screen_reader_names.py).
#   screen_reader_names.sh <program> <script> [options of the script]
set -euo pipefail
program=$1
script=$2
shift 2

work=$(mktemp -d)
xvfb=
cleanup() {
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb writes its display's number once it takes connections.
exec 3< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1400x1000x24 2>"$work/xvfb.log")
xvfb=$!
if ! read -r display <&3; then
    echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1
fi

# The browser of the banner cannot start its sandbox as root.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export DISPLAY=:$display XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
export KELVORA_PROGRAM=$program KELVORA_SCRIPT=$script KELVORA_WORK=$work
dbus-run-session -- bash -c '
    set -euo pipefail
    # The accessibility bus, started and switched on before the program looks for it.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$KELVORA_PROGRAM" >"$KELVORA_WORK/program.log" 2>&1 &
    program=$!
    status=0
    /usr/bin/python3 "$KELVORA_SCRIPT" "Kelvora Skin Generator" "$@" || status=$?
    kill "$program" 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    if [[ $status -ne 0 ]]; then echo "The program said:"; cat "$KELVORA_WORK/program.log"; fi
    exit $status
' bash "$@" 2> >(grep -v -e "Failed to set fd limit" -e "Activating service" -e "Successfully activated" \
                     -e "SpiRegistry daemon is running" >&2)
