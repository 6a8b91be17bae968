#!/usr/bin/env bash
# Publishing's libraries (libssh with libcrypto and the Kerberos chain, and libzip) come with
# the plugin kelvora-publishing.so, only when a publish or a zip asks for them: neither the
# window's start nor a local save of the tool maps any of them, and a zip does. What each run
# maps is the dynamic loader's own record of it (LD_DEBUG=files).
#   publishing_on_demand.sh <kelvora-skin> <kelvora-skin-generator> <work folder>
set -euo pipefail
tool=$1
window=$2
work=$3
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

publishing_libraries='kelvora-publishing\.so|libssh\.so|libcrypto\.so|libgssapi_krb5\.so|libkrb5\.so|libk5crypto\.so|libzip\.so'

# Every object the loader mapped, by the name it was asked for.
mapped() {
    sed -nE 's/.*\tfile=([^ ]+) \[[0-9]+\]; +generating link map.*/\1/p' "$1" | sort -u
}

# A local save.
LD_DEBUG=files "$tool" --output "$work/skin" >/dev/null 2>"$work/save.log" || fail "the save failed: $(tail "$work/save.log")"
[[ -s $work/skin/style.css ]] || fail "the save wrote no skin"
mapped "$work/save.log" >"$work/save.mapped"
[[ -s $work/save.mapped ]] || fail "the loader recorded nothing: $(head "$work/save.log")"
if grep -E "$publishing_libraries" "$work/save.mapped"; then fail "a local save maps publishing's libraries, above"; fi

# A zip loads the plugin, and libzip with it.
LD_DEBUG=files "$tool" --zip "$work/my_skin.zip" >/dev/null 2>"$work/zip.log" || fail "the zip failed: $(tail "$work/zip.log")"
mapped "$work/zip.log" >"$work/zip.mapped"
grep -q 'kelvora-publishing\.so$' "$work/zip.mapped" || fail "a zip did not load the plugin"
grep -q 'libzip\.so' "$work/zip.mapped" || fail "a zip did not load libzip"

# The window up to its first web page: the web view plugin is loaded once the window is on
# screen, or it says in one line why not; everything the loader mapped before is the start.
mkfifo "$work/window.pipe"
LD_DEBUG=files QT_QPA_PLATFORM=offscreen "$window" >/dev/null 2>"$work/window.pipe" &
pid=$!
started=
while IFS= read -r line; do
    if [[ $line == *"file="*kelvora-webview.so* || $line == *"shows no web pages"* ]]; then
        started=yes
        break
    fi
    printf '%s\n' "$line" >>"$work/window.log"
done <"$work/window.pipe"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[[ -n $started ]] || fail "the window ended before it was up: $(tail "$work/window.log")"
mapped "$work/window.log" >"$work/window.mapped"
if grep -E "$publishing_libraries" "$work/window.mapped"; then fail "the window's start maps publishing's libraries, above"; fi

echo "a local save maps $(wc -l <"$work/save.mapped") objects, the window's start $(wc -l <"$work/window.mapped"), none of publishing's"
rm -rf "$work"
