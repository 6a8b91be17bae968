#!/usr/bin/env bash
# Installs what the project needs from Debian's packages: with "run", only what building and
# running the two programs needs (scripts/run.sh); without it, the test tools as well
# (scripts/test.sh). Packages already installed are skipped, so a second run is quick.
#   setup-deps.sh [run]
set -euo pipefail

# Building kelvora-skin, the window program and its web view plugin, and running them (PHP
# for the preview page).
run_packages=(
    build-essential cmake ninja-build pkg-config
    libcli11-dev nlohmann-json3-dev libssh-dev libssl-dev libzip-dev
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools libgl-dev
    qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra php-cli
)
# The tests, the benchmarks, the fuzz targets, the manual pages and the package and its checks.
test_packages=(
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-dev
    xvfb xauth x11-utils xdotool imagemagick hyperfine python3 util-linux time desktop-file-utils
    dbus-daemon at-spi2-core gir1.2-atspi-2.0 python3-gi
    dpkg-dev file help2man appstream man-db lintian git faketime
    openssh-server unzip
    # bench/publish_over_link.sh: namespaces, a link through vde2, rsync and a packet capture
    iproute2 vde2 rsync tcpdump openssh-client
)

packages=("${run_packages[@]}")
if [[ ${1:-} != run ]]; then packages+=("${test_packages[@]}"); fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
    exit 1
fi
"${as_root[@]}" apt-get update -qq
# openssh-server is there for its sshd, which the publishing tests start themselves on a port of
# their own; its system service must not start on the way in. policy-rc.d tells the package's
# scripts so, for the time of this install only, unless the machine has one already.
policy=/usr/sbin/policy-rc.d
if [[ " ${missing[*]} " == *" openssh-server "* && ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' | "${as_root[@]}" tee "$policy" >/dev/null
    "${as_root[@]}" chmod 755 "$policy"
    trap '"${as_root[@]}" rm -f "$policy"' EXIT
fi
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
