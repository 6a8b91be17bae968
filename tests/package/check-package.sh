#!/usr/bin/env bash
# Builds the Debian package from a finished build and checks it as apt and a user would see
# it: the control fields, the files it installs, and both programs run from the unpacked
# files under another prefix, finding their pictures and the plugin relative to themselves.
#   check-package.sh <build folder> <work folder>
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack failed"
}
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package, found: ${debs[*]}"
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[[ $(basename "$deb") == "kelvora-skin-generator_0.8~rc1_${arch}.deb" ]] || fail "package file named $(basename "$deb")"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == kelvora-skin-generator ]] || fail "Package: $(field Package)"
[[ $(field Version) == 0.8~rc1 ]] || fail "Version: $(field Version)"
[[ $(field Architecture) == "$arch" ]] || fail "Architecture: $(field Architecture)"
[[ -n $(field Maintainer) && -n $(field Description) && -n $(field Homepage) ]] || fail "Maintainer, Description or Homepage missing"
depends=$(field Depends)
# Worked out from the binaries, and what they only find at run time.
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6webenginewidgets6 \
    libqt6webenginecore6-bin qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra; do
    grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done
[[ $(sort <<<"$names" | uniq -d) == "" ]] || fail "Depends names a package twice: $depends"
[[ $(field Recommends) == *php-cli* ]] || fail "Recommends: $(field Recommends)"

# Contents.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents"
expected=(
    usr/bin/kelvora-skin-generator
    usr/bin/kelvora-skin
    usr/share/applications/kelvora-skin-generator.desktop
    usr/share/metainfo/kelvora-skin-generator.metainfo.xml
    usr/share/man/man1/kelvora-skin.1.gz
    usr/share/man/man1/kelvora-skin-generator.1.gz
    usr/share/bash-completion/completions/kelvora-skin
    usr/share/doc/kelvora-skin-generator/copyright
    usr/share/doc/kelvora-skin-generator/changelog.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/kelvora-skin-generator.png")
done
for path in "${expected[@]}"; do
    grep -qx "$path" "$work/contents" || fail "the package lacks $path"
done
[[ $(grep -c '^usr/share/kelvora-skin-generator/generator/kv_img/.*\.gif$' "$work/contents") -eq 28 ]] || fail "not 28 icons"
[[ $(grep -c '^usr/share/kelvora-skin-generator/generator/gfx/.*\.gif$' "$work/contents") -eq 6 ]] || fail "not 6 pictures"
plugin_dir=usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/kelvora-skin-generator
grep -qx "$plugin_dir/kelvora-webview.so" "$work/contents" || fail "the package lacks the web view plugin"
grep -qx "$plugin_dir/kelvora-publishing.so" "$work/contents" || fail "the package lacks the publishing plugin"

# Debian's own checks, where lintian is installed (the set-up installs it): no error and no
# warning, pedantic tags included. Only of the package as shipped, not of a sanitizer build.
if command -v lintian >/dev/null && [[ ${KELVORA_SANITIZED:-OFF} == OFF ]]; then
    lintian --pedantic --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
        fail "lintian: $(grep -v 'running with root privileges' "$work/lintian.log")"
fi
if grep -v '^usr/' "$work/contents" | grep -q .; then fail "files outside /usr: $(grep -v '^usr/' "$work/contents")"; fi

# Unpacked under another prefix, the way the files lie after installation.
root=$work/elsewhere/opt/kelvora
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
prefix=$root/usr

readelf -d "$prefix/bin/kelvora-skin" | grep -q 'NEEDED.*libstdc++' || fail "kelvora-skin links the C++ runtime statically"
[[ $("$prefix/bin/kelvora-skin" --version) == "kelvora-skin 0.8 RC1" ]] || fail "--version: $("$prefix/bin/kelvora-skin" --version)"
"$prefix/bin/kelvora-skin" --set SiteName=Paczka --output "$work/skin" >/dev/null || fail "kelvora-skin could not save a skin"
for document in functions.inc.php index.php normal.php no_menu.php style.css; do
    [[ -s $work/skin/$document ]] || fail "the skin lacks $document"
done
pictures=$(find "$work/skin/kv_img" "$work/skin/gfx" -name '*.gif' | wc -l)
[[ $pictures -eq 34 ]] || fail "the unpacked kelvora-skin copied $pictures pictures, not 34"
# Zips come from the publishing plugin, found relative to the program too.
"$prefix/bin/kelvora-skin" --zip "$work/my_skin.zip" >/dev/null || fail "kelvora-skin could not write a zip"
zip_contents=$(unzip -l "$work/my_skin.zip")
grep -q ' my_skin/style\.css$' <<<"$zip_contents" || fail "the zip lacks my_skin/style.css: $zip_contents"

man -l "$prefix/share/man/man1/kelvora-skin.1.gz" 2>/dev/null | grep -q -- '--print-settings' || fail "the manual page lacks the options"
# Usage lines and example commands one to a line, as typed, not filled into one paragraph.
tool_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$prefix/share/man/man1/kelvora-skin.1.gz" 2>/dev/null)
grep -qx ' *kelvora-skin --list-presets' <<<"$tool_page" || fail "a usage line of kelvora-skin(1) is not a line of its own"
grep -qx ' *kelvora-skin --print-settings > my-skin.json' <<<"$tool_page" ||
    fail "an example of kelvora-skin(1) is not a line of its own"
# The window's page under a UTF-8 locale: its Polish captions as such, and all eight pages.
window_page=$(LC_ALL=C.UTF-8 man -l "$prefix/share/man/man1/kelvora-skin-generator.1.gz" 2>/dev/null)
grep -q 'zapisz skórkę' <<<"$window_page" || fail "kelvora-skin-generator(1) lacks its Polish letters"
grep -q 'eight tab pages' <<<"$window_page" || fail "kelvora-skin-generator(1) does not say eight pages"
man -l "$prefix/share/man/man1/kelvora-skin-generator.1.gz" 2>/dev/null | grep -q '0.8 RC1' || fail "the window's manual page lacks the version"
# The completion as shipped, in a real bash: the options and a setting name.
completion_of() {
    bash -c 'source "$1"; COMP_WORDS=(kelvora-skin "${@:2}"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kelvora_skin; echo "${COMPREPLY[*]}"' \
        _ "$prefix/share/bash-completion/completions/kelvora-skin" "$@"
}
[[ $(completion_of --print-set) == "--print-settings" ]] || fail "the shipped completion does not complete options"
[[ $(completion_of --set SiteN) == "SiteName=" ]] || fail "the shipped completion does not complete settings"
appstreamcli validate --no-net "$prefix/share/metainfo/kelvora-skin-generator.metainfo.xml" >"$work/appstream.log" ||
    fail "metainfo: $(cat "$work/appstream.log")"
desktop-file-validate "$prefix/share/applications/kelvora-skin-generator.desktop" || fail "menu entry invalid"

# The window program stays up with its window (offscreen) until stopped, and finds the
# plugin and Qt's translations: it names neither as missing.
status=0
QT_QPA_PLATFORM=offscreen timeout 8 "$prefix/bin/kelvora-skin-generator" 2>"$work/window.log" || status=$?
[[ $status -eq 124 ]] || fail "the window program ended by itself with status $status: $(cat "$work/window.log")"
if grep -E 'web pages|translations' "$work/window.log"; then fail "the window program misses part of its installation"; fi
rm -rf "$work"
echo "package checked: $(basename "$deb")"
