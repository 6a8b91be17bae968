#!/usr/bin/env bash
# Times publishing a skin to an OpenSSH server on 127.0.0.1 against copying the finished
# skin folder to the same server with scp -r and with an sftp batch: the copies are the floor
# for sending the same files over the same kind of connection, so the ratio shows what the
# atomic switch and the checks cost beyond it. A republish with nothing changed sends no file.
# The server runs as the user running this, on a free port, from a folder of its own.
#
# Usage: bench/publish_vs_scp.sh [path/to/kelvora-skin] [runs]
#   default program: build/default/bin/kelvora-skin; default runs: 20
set -euo pipefail
source "$(dirname "$0")/bench_sshd.sh"

program=${1:-$(dirname "$0")/../build/default/bin/kelvora-skin}
runs=${2:-20}
[[ -x "$program" ]] || { echo "no program at $program; build first or pass its path" >&2; exit 1; }
program=$(realpath "$program")

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora_publish_bench_XXXXXX")
sshd_pid=
cleanup() {
    [[ -n "$sshd_pid" ]] && kill "$sshd_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

port=$(bench_free_port)
bench_sshd_files "$work" 127.0.0.1 "$port"
/usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &
sshd_pid=$!
bench_wait_for_port "$port"
echo "[127.0.0.1]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts"

user=$(id -un)
theme="$work/site/theme"
mkdir -p "$theme"
"$program" --output "$work/finished/my_skin" >/dev/null
echo "skin folder: $(find "$work/finished/my_skin" -type f | wc -l) files, $(du -sk "$work/finished/my_skin" | cut -f1) KiB; server: $(/usr/sbin/sshd -V 2>&1 | head -1)"

ssh_options=(-F /dev/null -i "$work/user_key" -o BatchMode=yes -o StrictHostKeyChecking=yes
             -o UserKnownHostsFile="$work/known_hosts" -o GlobalKnownHostsFile=/dev/null)
address="sftp://$user@127.0.0.1:$port$theme/my_skin"
publish() { "$program" --publish "$address" --known-hosts "$work/known_hosts" --identity "$work/user_key" >/dev/null 2>&1; }
copy_scp() { scp -q -r -P "$port" "${ssh_options[@]}" "$work/finished/my_skin" "$user@127.0.0.1:$theme/" >/dev/null; }
copy_sftp() {
    printf 'put -r %s %s\n' "$work/finished/my_skin" "$theme/my_skin" \
        | sftp -q -b - -P "$port" "${ssh_options[@]}" "$user@127.0.0.1" >/dev/null
}
empty_theme() { rm -rf "$theme" && mkdir -p "$theme"; }
# Start-up, key exchange, login and one listing: what every publish pays before any file.
connect_only() {
    "$program" --rollback "$address" --known-hosts "$work/known_hosts" --identity "$work/user_key" >/dev/null 2>&1 || true
}

median_ms() {  # the median of the numbers (nanoseconds) on standard input, in milliseconds
    sort -n | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1e6 }'
}
time_loop() {  # prepare=$1, command=$2: the median of $runs runs, each after prepare
    local i start end
    for ((i = 0; i < runs; i++)); do
        $1
        start=$(date +%s%N)
        $2
        end=$(date +%s%N)
        echo $((end - start))
    done | median_ms
}

first=$(time_loop empty_theme publish)
scp_ms=$(time_loop empty_theme copy_scp)
sftp_ms=$(time_loop empty_theme copy_sftp)
empty_theme && publish
again=$(time_loop true publish)
fixed=$(time_loop empty_theme connect_only)
# The moment between the switch's two renames, as each publish reports it.
gap=$(for ((i = 0; i < runs; i++)); do
    "$program" --set "PageBg=#10203$((i % 10))" --publish "$address" --known-hosts "$work/known_hosts" \
        --identity "$work/user_key" 2>/dev/null | sed -n 's/.*the switch took \([0-9.]*\) ms.*/\1/p'
done | awk '{ print $1 * 1e6 }' | median_ms)
floor=$(awk -v a="$scp_ms" -v b="$sftp_ms" 'BEGIN { print (a < b) ? a : b }')

printf '%-44s %8s ms\n' "publish into an empty theme folder" "$first" \
    "scp -r of the finished folder" "$scp_ms" \
    "sftp batch put -r of the finished folder" "$sftp_ms" \
    "republish, nothing changed" "$again" \
    "connect and log in only (within each above)" "$fixed" \
    "switch: between the two renames" "$gap"
awk -v p="$first" -v f="$floor" -v r="$again" -v c="$fixed" 'BEGIN {
    printf "publish / fastest copy: %.2f (aim <= 1.5)\n", p / f
    printf "republish / publish:    %.2f (aim <= 0.3); beyond connecting: %.2f\n", r / p, (r - c) / (p - c) }'
