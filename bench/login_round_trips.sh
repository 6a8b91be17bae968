#!/usr/bin/env bash
# Counts the round trips of connecting, checking the host key, logging in with a key and
# listing a theme folder, as every publish begins (kelvora_login_trips), through a relay that counts each time the client waits for an answer,
# beside OpenSSH's own sftp doing the same (connect, log in with the same key, ls) through the
# same relay, and beside the protocol's minimum:
#   1 TCP handshake; 1 version lines and key exchange offers (sent by both at once);
#   1 ECDH key exchange; 1 new keys with the service request; 1 public key login, signed at
#   once; 1 session channel opened; 1 SFTP subsystem with SFTP's version sent behind it;
#   1 folder opened; 1 folder read; 1 read ending the folder (its close needs no answer)
#   = 10.
# A count is of the client's turns: a request sent without waiting adds none.
#
# Usage: bench/login_round_trips.sh [path/to/kelvora_login_trips] [runs]
#   default program: build/default/bin/kelvora_login_trips; default runs: 5
set -euo pipefail
source "$(dirname "$0")/bench_sshd.sh"

program=${1:-$(dirname "$0")/../build/default/bin/kelvora_login_trips}
runs=${2:-5}
[[ -x "$program" ]] || { echo "no program at $program; build first or pass its path" >&2; exit 1; }
program=$(realpath "$program")
relay=$(realpath "$(dirname "$0")/turns_relay.py")

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora_round_trips_XXXXXX")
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
user=$(id -un)
theme="$work/site/theme"
mkdir -p "$theme"
mkdir -p "$theme/my_skin"
: > "$work/ssh_config"

# One run of a command through a fresh relay: the relay's count of turns.
through_relay() {  # command... (RELAY_PORT is set for it)
    local relay_port out
    relay_port=$(bench_free_port)
    coproc RELAY { python3 "$relay" "$relay_port" "$port"; }
    read -r _ <&"${RELAY[0]}"
    RELAY_PORT=$relay_port "$@" >/dev/null 2>&1 || true
    read -r out <&"${RELAY[0]}"
    wait "$RELAY_PID" 2>/dev/null || true
    echo "$out"
}
known_hosts_for() { echo "[127.0.0.1]:$1 $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts_$1"; }
list_ours() {
    known_hosts_for "$RELAY_PORT"
    "$program" "$RELAY_PORT" "$user" "$work/user_key" "$work/known_hosts_$RELAY_PORT" "$work/ssh_config" "$theme"
}
list_sftp() {
    known_hosts_for "$RELAY_PORT"
    echo "ls $theme" | sftp -q -b - -P "$RELAY_PORT" -F /dev/null -i "$work/user_key" -o BatchMode=yes \
        -o StrictHostKeyChecking=yes -o UserKnownHostsFile="$work/known_hosts_$RELAY_PORT" \
        -o GlobalKnownHostsFile=/dev/null "$user@127.0.0.1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
count() { for ((i = 0; i < runs; i++)); do echo $(($(through_relay "$1") + 1)); done | median; }

ours=$(count list_ours)
theirs=$(count list_sftp)
printf '%-52s %5s\n' "connect, log in, list: kelvora_login_trips" "$ours" \
    "the same with OpenSSH's sftp (ls)" "$theirs" \
    "the protocol's minimum" "10"
awk -v o="$ours" 'BEGIN { printf "ours / minimum: %.2f (aim 1.0)\n", o / 10 }'
