#!/usr/bin/env bash
# Publishing over a link with a real round trip, against rsync -a --delete and scp -r over the
# same link in the same run. Two network namespaces are joined through vde2: a vde_switch on a
# tap device in each, and wirefilter between them holding every frame 20 ms (±2) each way, so
# a round trip takes about 40 ms (the kernel here has no netem). An OpenSSH server runs in the
# far namespace as the user running this; the programs run in the near one.
#
# Each round runs, by turns: a first publish into an empty theme folder, a republish with one
# document changed and a republish with nothing changed, each beside rsync and scp doing the
# same. Times are min–median over the rounds. The round trips are counted once per operation
# from a packet capture of the near tap: a turn is the client sending again after the server
# has answered, connecting and logging in included. A publish's turns after the login are its
# own count (kelvora-skin -v); connecting and logging in alone are measured as a rollback to a
# theme folder that is not there (connect, log in, start SFTP, one status asked).
#
# Needs root (namespaces, tap devices); where namespaces can't be made it says why and skips.
# Usage: bench/publish_over_link.sh [path/to/kelvora-skin] [rounds]
#   default program: build/default/bin/kelvora-skin; default rounds: 7
set -euo pipefail
source "$(dirname "$0")/bench_sshd.sh"

program=${1:-$(dirname "$0")/../build/default/bin/kelvora-skin}
rounds=${2:-7}
[[ -x "$program" ]] || { echo "no program at $program; build first or pass its path" >&2; exit 1; }
program=$(realpath "$program")

skip() { echo "skipped: $*" >&2; exit 0; }
[[ $(id -u) -eq 0 ]] || skip "network namespaces and tap devices need root"
for tool in ip vde_switch wirefilter rsync scp tcpdump /usr/sbin/sshd; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup-deps.sh installs it)"
done
[[ -c /dev/net/tun ]] || skip "no /dev/net/tun for the tap devices"

work=$(mktemp -d "${TMPDIR:-/tmp}/kelvora_link_bench_XXXXXX")
near=kvnear$$
far=kvfar$$
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for file in "$work"/*.pid; do [[ -s $file ]] && kill "$(cat "$file")" 2>/dev/null || true; done
    ip netns del "$near" 2>/dev/null || true
    ip netns del "$far" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

ip netns add "$near" 2>"$work/netns.err" || skip "ip netns add failed: $(cat "$work/netns.err")"
ip netns add "$far"
in_near() { ip netns exec "$near" "$@"; }
in_far() { ip netns exec "$far" "$@"; }
for side in near far; do
    ns=${!side}
    ip netns exec "$ns" vde_switch -t "tap$side" -s "$work/$side.switch" -p "$work/$side.switch.pid" -d \
        || skip "vde_switch could not make a tap device in a namespace"
done
wirefilter -v "$work/near.switch:$work/far.switch" -d 20+2 -p "$work/wire.pid" --daemon
in_near ip addr add 10.77.0.1/24 dev tapnear
in_far ip addr add 10.77.0.2/24 dev tapfar
for side in near far; do
    ip netns exec "${!side}" ip link set lo up
    ip netns exec "${!side}" ip link set "tap$side" up
done

port=2222
bench_sshd_files "$work" 10.77.0.2 "$port"
ip netns exec "$far" /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>"$work/sshd.log" &  # its own pid, to end it by
pids+=($!)
for _ in $(seq 200); do
    in_near bash -c "exec 3<>/dev/tcp/10.77.0.2/$port" 2>/dev/null && break
    sleep 0.05
done
echo "[10.77.0.2]:$port $(cut -d' ' -f1,2 "$work/host_key.pub")" > "$work/known_hosts"

user=$(id -un)
theme="$work/site/theme"
mkdir -p "$theme"
"$program" --output "$work/one/my_skin" >/dev/null
"$program" --set "PageBg=#102031" --output "$work/two/my_skin" >/dev/null
changed=$( (diff -rq "$work/one/my_skin" "$work/two/my_skin" || true) | wc -l)
rtt=$(in_near python3 -c '
import socket, time
best = 1e9
for _ in range(5):
    start = time.monotonic()
    try:
        socket.create_connection(("10.77.0.2", 9)).close()
    except OSError:
        pass
    best = min(best, time.monotonic() - start)
print("%.1f" % (best * 1000))')
echo "skin: $(find "$work/one/my_skin" -type f | wc -l) files, $(du -sk "$work/one/my_skin" | cut -f1) KiB;" \
    "the second skin differs in $changed file(s); round trip ${rtt} ms; $(/usr/sbin/sshd -V 2>&1 | head -1)"

touch "$work/ssh_config"
ssh_options=(-F /dev/null -i "$work/user_key" -o BatchMode=yes -o StrictHostKeyChecking=yes
             -o UserKnownHostsFile="$work/known_hosts" -o GlobalKnownHostsFile=/dev/null)
host=10.77.0.2
address="sftp://$user@$host:$port$theme/my_skin"
kelvora() {
    in_near "$program" -v --ssh-config "$work/ssh_config" --known-hosts "$work/known_hosts" \
        --identity "$work/user_key" "$@" >/dev/null 2>"$work/last.err"
}
publish_one() { kelvora --from "$work/one/my_skin" --publish "$address"; }
publish_two() { kelvora --from "$work/two/my_skin" --publish "$address"; }
rsync_from() { in_near rsync -a --delete -e "ssh -p $port ${ssh_options[*]}" "$1/my_skin/" "$user@$host:$theme/my_skin/"; }
rsync_one() { rsync_from "$work/one"; }
rsync_two() { rsync_from "$work/two"; }
scp_from() { in_near scp -q -r -P "$port" "${ssh_options[@]}" "$1/my_skin" "$user@$host:$theme/" >/dev/null; }
scp_one() { scp_from "$work/one"; }
scp_two() { scp_from "$work/two"; }
empty_theme() { rm -rf "$theme" && mkdir -p "$theme"; }
# A folder that is not there: connect, log in, start SFTP and ask one status.
login_only() { kelvora --rollback "sftp://$user@$host:$port$work/nowhere/theme/my_skin" || true; }

# Each case: the tool, what makes the server ready (untimed) and what is timed.
cases=(
    "first publish|publish|empty_theme|publish_one"
    "first publish|rsync|empty_theme|rsync_one"
    "first publish|scp|empty_theme|scp_one"
    "one changed|publish|publish_one|publish_two"
    "one changed|rsync|rsync_one|rsync_two"
    "one changed|scp|scp_one|scp_two"
    "nothing changed|publish|publish_one|publish_one"
    "nothing changed|rsync|rsync_one|rsync_one"
    "nothing changed|scp|scp_one|scp_one"
)

# Turns of the client: data it sends after data came from the server.
count_turns() {
    tcpdump -r "$1" -n -tt 'tcp and greater 1' 2>/dev/null | awk -v me="10.77.0.1." '
        / length [1-9]/ { from_me = index($3, me) == 1
                          if (from_me && answered) { turns++; answered = 0 }
                          if (!from_me) answered = 1 }
        END { print turns + 0 }'
}
turns_of() {  # prepare=$1 command=$2
    $1
    rm -f "$work/tcpdump.log" "$work/last.err"
    ip netns exec "$near" tcpdump --immediate-mode -Z root -i tapnear -w "$work/capture.pcap" -U -s 128 "tcp port $port" \
        >/dev/null 2>"$work/tcpdump.log" &
    local dump=$!
    for _ in $(seq 200); do grep -qs listening "$work/tcpdump.log" && break; sleep 0.05; done
    $2 || true
    sleep 0.3  # the last frames through the wire before the capture stops
    kill -INT "$dump"
    wait "$dump" 2>/dev/null || true
    echo "$(count_turns "$work/capture.pcap") $(sed -n 's/.*: \([0-9]*\) round trips to the server after the login/\1/p' "$work/last.err" 2>/dev/null)"
}

declare -A times turns after
# A capture that caught nothing (the first frames can be missed while it starts) is taken again.
counted() {  # prepare=$1 command=$2: "turns [publish's own count after the login]"
    local result
    for _ in 1 2 3; do
        result=$(turns_of "$1" "$2")
        [[ ${result%% *} -gt 0 ]] && break
    done
    echo "$result"
}
read -r login_turns _ <<< "$(counted true login_only)"
for entry in "${cases[@]}"; do
    IFS='|' read -r what tool prepare timed <<< "$entry"
    read -r turns["$what|$tool"] after["$what|$tool"] <<< "$(counted "$prepare" "$timed")"
done
for ((round = 0; round < rounds; round++)); do
    for entry in "${cases[@]}"; do
        IFS='|' read -r what tool prepare timed <<< "$entry"
        $prepare
        start=$(date +%s%N)
        $timed
        end=$(date +%s%N)
        times["$what|$tool"]+="$(((end - start) / 1000)) "
    done
done

stat() {  # min and median of the microseconds given, in ms
    tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.0f %.0f", v[1] / 1e3, m / 1e3 }'
}
echo "connect + log in + start SFTP + one status: $login_turns turns"
printf '%-16s %-8s %16s %7s %12s\n' case tool "ms min–median" turns "after login"
for what in "first publish" "one changed" "nothing changed"; do
    for tool in publish rsync scp; do
        read -r low mid <<< "$(echo "${times["$what|$tool"]}" | stat)"
        count=${turns["$what|$tool"]}
        printf '%-16s %-8s %16s %7s %12s\n' "$what" "$tool" "$low–$mid" "$count" "${after["$what|$tool"]:--}"
        eval "${tool}_low=$low ${tool}_mid=$mid"
    done
    aim=$(case $what in "first publish") echo 1.00;; "one changed") echo 0.85;; *) echo 0.75;; esac)
    awk -v w="$what" -v pl="$publish_low" -v pm="$publish_mid" -v rl="$rsync_low" -v rm="$rsync_mid" -v a="$aim" \
        'BEGIN { printf "  %s: publish ÷ rsync %.2f (min) %.2f (median), aim <= %s\n", w, pl / rl, pm / rm, a }'
done
