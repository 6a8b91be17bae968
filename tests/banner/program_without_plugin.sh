#!/usr/bin/env bash
# The program started from a folder where its web view plugin is missing or broken, or,
# as root, with the browser's sandbox on, or with a /dev/shm it cannot write into, either
# of which would make the engine end the whole process: it keeps running, with an empty
# banner, and says on standard error in one line what failed.
#   program_without_plugin.sh <program> <another Qt plugin> <work folder> <its own plugin>
set -euo pipefail
program=$1
other_plugin=$2
work=$3
own_plugin=$4
rm -rf "$work"
mkdir -p "$work"
printf 'not a library' >"$work/not-a-library"

# Becomes a command in a mount namespace of its own where /dev/shm is read-only.
read_only_shm() {
    exec unshare -m sh -c 'mount -t tmpfs -o ro tmpfs /dev/shm && exec "$@"' sh "$@"
}

# check <case> <text expected on standard error> [file placed as the plugin] [runner]
check() {
    local bin=$work/$1/bin
    mkdir -p "$bin"
    cp "$program" "$bin/"
    [[ -z ${3:-} ]] || cp "$3" "$bin/kelvora-webview.so"
    ${4:-} env -u QTWEBENGINE_DISABLE_SANDBOX -u QTWEBENGINE_CHROMIUM_FLAGS QT_QPA_PLATFORM=offscreen \
        "$bin/$(basename "$program")" 2>"$work/$1/stderr" &
    local pid=$!
    # The message comes once the window has been painted and the banner starts; the program
    # must still be running a moment later.
    local said=
    for _ in $(seq 150); do
        sleep 0.2
        if grep -qF -- "$2" "$work/$1/stderr"; then said=yes; break; fi
        kill -0 "$pid" 2>/dev/null || break
    done
    [[ -z $said ]] || sleep 1
    if ! kill "$pid" 2>/dev/null; then
        local status=0
        wait "$pid" || status=$?
        echo "$1: the program ended by itself, status $status"
        cat "$work/$1/stderr"
        exit 1
    fi
    wait "$pid" 2>/dev/null || true
    if [[ -z $said ]]; then
        echo "$1: standard error lacks: $2"
        cat "$work/$1/stderr"
        exit 1
    fi
    if [[ $(grep -c "^$(basename "$program"): " "$work/$1/stderr") -ne 1 ]]; then
        echo "$1: not one line of the program's own on standard error:"
        cat "$work/$1/stderr"
        exit 1
    fi
    echo "$1: still running, and said: $(grep -F -- "$2" "$work/$1/stderr")"
}

# The three cases side by side, each in a folder of its own.
check missing "no web view plugin at $work/missing/bin/kelvora-webview.so" &
missing=$!
check garbage "$work/garbage/bin/kelvora-webview.so cannot be loaded" "$work/not-a-library" &
garbage=$!
check other-plugin "$work/other-plugin/bin/kelvora-webview.so is no web view plugin of this program" "$other_plugin" &
other=$!
jobs_started=("$missing" "$garbage" "$other")
if [[ $(id -u) -eq 0 ]]; then
    check sandbox "the browser engine cannot start as root with its sandbox on" "$own_plugin" &
    jobs_started+=($!)
    # A chroot has no mount namespace of its own to give (its root is no mount point).
    if unshare -m true 2>/dev/null; then
        check no-shm "the browser engine cannot make its shared memory in /dev/shm (Read-only file system)" \
            "$own_plugin" read_only_shm &
        jobs_started+=($!)
    else
        echo "no-shm: skipped, no mount namespace can be made here"
    fi
fi
failed=0
for job in "${jobs_started[@]}"; do wait "$job" || failed=1; done
[[ $failed -eq 0 ]] || exit 1
rm -rf "$work"
