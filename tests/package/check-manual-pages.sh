#!/usr/bin/env bash
# The two manual pages as man shows them (man -l on the built pages): no warnings from groff,
# the sections a user looks for, the synopsis the same forms as --help, every setting listed
# with its kind.
#   check-manual-pages.sh <kelvora-skin> <kelvora-skin.1.gz> <kelvora-skin-generator> <kelvora-skin-generator.1>
set -euo pipefail
tool=$1
tool_page=$2
window=$3
window_page=$4
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# One section of a page, its heading left out; wide, so every synopsis form is one line.
section() { sed -n "/^$2\$/,/^[A-Z]/p" <<<"$1" | sed '1d;$d'; }

for page in "$tool_page" "$window_page"; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "$(basename "$page"): $warnings"
done

shown=$(LC_ALL=C.UTF-8 MANWIDTH=400 man -l "$tool_page" 2>/dev/null)
synopsis=$(section "$shown" SYNOPSIS | sed 's/^ *//; /^$/d')
usage=$("$tool" --help | sed -n 's/^Usage: //p; s/^   or: //p')
[[ $synopsis == "$usage" ]] || fail "kelvora-skin(1)'s SYNOPSIS is not --help's forms: $(diff <(echo "$synopsis") <(echo "$usage"))"
statuses=$(section "$shown" 'EXIT STATUS' | grep -oE '^ +[0-9] ' | tr -d ' ' | tr '\n' ' ')
[[ $statuses == "0 1 2 3 4 5 6 " ]] || fail "kelvora-skin(1)'s EXIT STATUS lists: $statuses"
environment=$(section "$shown" ENVIRONMENT)
for variable in PATH XDG_RUNTIME_DIR TMPDIR SSH_AUTH_SOCK; do
    grep -q "$variable" <<<"$environment" || fail "kelvora-skin(1)'s ENVIRONMENT lacks $variable"
done
files=$(section "$shown" FILES)
for file in '~/.ssh/known_hosts' '~/.ssh/config' '~/.ssh/id_ed25519' '~/.config/kelvora-skin-generator/'; do
    grep -qF "$file" <<<"$files" || fail "kelvora-skin(1)'s FILES lacks $file"
done
settings=$(section "$shown" SETTINGS)
kinds=$("$tool" --print-settings | sed -n 's/^  "\([A-Za-z0-9]*\)": \(.\).*/\1 \2/p')
while read -r name first; do
    case $first in
    \") expected='(colour|text)' ;;
    t | f) expected=flag ;;
    *) expected=number ;;
    esac
    grep -qE "^ +$name +$expected " <<<"$settings" || fail "kelvora-skin(1) does not list $name as a $expected"
done <<<"$kinds"
[[ $(wc -l <<<"$kinds") -eq 62 ]] || fail "not 62 settings printed"

shown=$(LC_ALL=C.UTF-8 MANWIDTH=400 man -l "$window_page" 2>/dev/null)
[[ $(section "$shown" SYNOPSIS | sed 's/^ *//; /^$/d') == "$("$window" --help | sed -n 's/^Usage: //p')" ]] ||
    fail "kelvora-skin-generator(1)'s SYNOPSIS is not its --help's"
options=$(section "$shown" OPTIONS)
for option in --help --version -platform --no-sandbox; do
    grep -qe "$option" <<<"$options" || fail "kelvora-skin-generator(1)'s OPTIONS lack $option"
done
statuses=$(section "$shown" 'EXIT STATUS' | grep -oE '^ +[0-9] ' | tr -d ' ' | tr '\n' ' ')
[[ $statuses == "0 1 2 " ]] || fail "kelvora-skin-generator(1)'s EXIT STATUS lists: $statuses"
files=$(section "$shown" FILES)
for file in kelvora-skin-generator.conf kelvora-skin-generator/kelvora-webview.so '~/.ssh/known_hosts'; do
    grep -qF "$file" <<<"$files" || fail "kelvora-skin-generator(1)'s FILES lacks $file"
done
grep -q QTWEBENGINE_DISABLE_SANDBOX <<<"$(section "$shown" 'RUN AS ROOT')" ||
    fail "kelvora-skin-generator(1) does not say what changes as root"
echo "manual pages checked"
