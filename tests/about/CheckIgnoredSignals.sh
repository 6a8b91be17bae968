#!/usr/bin/env bash
# The window program ignores SIGPIPE and SIGXFSZ from its start, so that neither a closed
# output nor a file-size limit can end a save half way. It starts with both at their
# defaults, and the test reads what the running program ignores from the kernel.
# Usage: CheckIgnoredSignals.sh PROGRAM
set -euo pipefail
program=$1

QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
    env --default-signal=PIPE,XFSZ "$program" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

wanted=$(((1 << (13 - 1)) | (1 << (25 - 1))))  # SIGPIPE is 13, SIGXFSZ 25
mask=none
for _ in $(seq 200); do
    mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status" 2>/dev/null) || break
    [[ -n "$mask" ]] || break
    # Until env has run the program, the mask is env's own.
    if [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$(realpath "$program")" ]] &&
        (((16#$mask & wanted) == wanted)); then
        exit 0
    fi
    sleep 0.05
done
echo "the window program does not ignore SIGPIPE and SIGXFSZ; its ignored signals: $mask" >&2
exit 1
