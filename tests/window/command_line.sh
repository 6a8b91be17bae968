#!/usr/bin/env bash
# The window program answers --help and --version without a display, fails when its answer
# cannot be written, and refuses arguments it does not take with status 2.
#   command_line.sh <kelvora-skin-generator>
set -euo pipefail
program=$1
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)

help=$("${no_display[@]}" "$program" --help) || fail "--help without a display exited $?"
grep -q '^Usage: kelvora-skin-generator \[OPTION\]... \[FOLDER\]$' <<<"$help" || fail "--help: $help"
grep -q 'otwórz skórkę' <<<"$help" || fail "--help does not name the open command"
version=$("${no_display[@]}" "$program" --version) || fail "--version without a display exited $?"
[[ $version == "kelvora-skin-generator 0.8 RC1" ]] || fail "--version: $version"

status=0
"${no_display[@]}" "$program" --help >/dev/full 2>"${TMPDIR:-/tmp}/window-full.$$" || status=$?
message=$(cat "${TMPDIR:-/tmp}/window-full.$$")
rm -f "${TMPDIR:-/tmp}/window-full.$$"
[[ $status -eq 1 ]] || fail "--help >/dev/full exited $status"
[[ $message == "kelvora-skin-generator: cannot write to standard output: No space left on device" ]] ||
    fail "--help >/dev/full said: $message"

for arguments in "a b" "--bogus"; do
    status=0
    # shellcheck disable=SC2086
    message=$(QT_QPA_PLATFORM=offscreen "$program" $arguments 2>&1 >/dev/null) || status=$?
    [[ $status -eq 2 ]] || fail "$arguments: exited $status: $message"
    grep -q '^kelvora-skin-generator: ' <<<"$message" || fail "$arguments: $message"
done
echo "command line answered"
