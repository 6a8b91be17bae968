#!/usr/bin/env bash
# The bash completion of kelvora-skin, loaded into a real bash and asked as the shell asks it
# on Tab: every option of the tool's --help, the setting names after --set, the built-in
# designs after --preset, the choices of --mode, folders after --output.
#   completion.sh <completion file> <kelvora-skin>
set -euo pipefail
completion=$1
tool=$2
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# shellcheck source=/dev/null
source "$completion"
[[ $(complete -p kelvora-skin) == "complete -F _kelvora_skin kelvora-skin" ]] || fail "not registered for kelvora-skin"

# Completes the last word of a command line split as the shell splits it ("=" a word of its own).
complete_words() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kelvora_skin
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

# Every option --help lists, and no other.
"$tool" --help | grep -oE '^  (-[a-z],)?--[a-z-]+' | tr ',' '\n' | sed 's/^ *//' | sort >"${TMPDIR:-/tmp}/help-options.$$"
complete_words kelvora-skin - >"${TMPDIR:-/tmp}/completed-options.$$"
differences=$(diff "${TMPDIR:-/tmp}/help-options.$$" "${TMPDIR:-/tmp}/completed-options.$$" || true)
rm -f "${TMPDIR:-/tmp}/help-options.$$" "${TMPDIR:-/tmp}/completed-options.$$"
[[ -z $differences ]] || fail "the options completed are not those of --help: $differences"

[[ $(complete_words kelvora-skin --out) == "--output" ]] || fail "--out: $(complete_words kelvora-skin --out)"
[[ $(complete_words kelvora-skin --se) == $'--set\n--settings' ]] || fail "--se: $(complete_words kelvora-skin --se)"

# Setting names after --set, each with its "=".
[[ $(complete_words kelvora-skin --set PageB) == "PageBg=" ]] || fail "--set PageB: $(complete_words kelvora-skin --set PageB)"
settings=$("$tool" --print-settings | grep -oE '^  "[A-Za-z0-9]+"' | tr -d ' "' | sed 's/$/=/' | sort)
[[ $(complete_words kelvora-skin --set '') == "$settings" ]] || fail "--set does not offer every setting"
[[ -z $(complete_words kelvora-skin --set PageBg = '') ]] || fail "a value after NAME= is completed"

# The designs after --preset, as --list-presets names them.
presets=$("$tool" --list-presets | cut -f1 | sort)
[[ $(complete_words kelvora-skin --preset '') == "$presets" ]] || fail "--preset: $(complete_words kelvora-skin --preset '')"
[[ $(complete_words kelvora-skin --preset oc) == "ocean" ]] || fail "--preset oc"
[[ $(complete_words kelvora-skin --mode '') == $'dark\nlight' ]] || fail "--mode: $(complete_words kelvora-skin --mode '')"
[[ $(complete_words kelvora-skin --contrast '') == $'aa\naaa' ]] || fail "--contrast"

# Folders after --output, files after --settings.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/skins"
touch "$work/skins.json"
cd "$work"
[[ $(complete_words kelvora-skin --output sk) == "skins" ]] || fail "--output sk: $(complete_words kelvora-skin --output sk)"
[[ $(complete_words kelvora-skin --settings sk) == $'skins\nskins.json' ]] || fail "--settings sk: $(complete_words kelvora-skin --settings sk)"
[[ -z $(complete_words kelvora-skin --design '') ]] || fail "a colour is completed"
echo "completion answered"
