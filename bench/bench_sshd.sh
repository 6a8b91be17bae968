# Sourced by the publishing benchmarks: the keys and configuration of an sshd of their own,
# run as the user, and the wait until it answers.

# A free TCP port of 127.0.0.1.
bench_free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# Writes into WORK the server's and the user's keys, authorized_keys and sshd_config for an
# sshd listening on ADDRESS:PORT.
bench_sshd_files() {
    local work=$1 address=$2 port=$3
    ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
    ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
    cp "$work/user_key.pub" "$work/authorized_keys"
    cat > "$work/sshd_config" <<CONFIG
ListenAddress $address:$port
HostKey $work/host_key
AuthorizedKeysFile $work/authorized_keys
PidFile none
StrictModes no
UsePAM no
PermitRootLogin prohibit-password
UseDNS no
MaxStartups 100
LogLevel ERROR
Subsystem sftp internal-sftp
CONFIG
    if [[ $(id -u) -eq 0 ]]; then mkdir -p /run/sshd; fi
}

# Waits until something accepts connections on 127.0.0.1:PORT, five seconds at the most.
bench_wait_for_port() {
    local port=$1
    for _ in $(seq 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.05
    done
    return 1
}
