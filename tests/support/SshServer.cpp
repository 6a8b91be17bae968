/*
 * Runs a private sshd on the loopback address for as long as its object lives. The constructor
 * makes the keys and the configuration first and only then starts the server, which is ready once
 * its port takes a connection. The chosen port is kept over a kill and a restart, so known hosts
 * lines handed out earlier still fit. A listener id of -1 means that nothing runs, and each path
 * that ends or loses the process sets it back to that.
 */
#include "SshServer.h"

#include "ChildProcess.h"
#include "TestFolder.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/wait.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <pwd.h>
#include <set>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;

// The path is absolute because sshd refuses to run when called by a bare name: it executes itself
// again for its connections.
constexpr char kSshd[] = "/usr/sbin/sshd";
constexpr char kKeygen[] = "/usr/bin/ssh-keygen";

// The port stays 0 in the zeroed address, so bind lets the kernel choose one and getsockname tells
// which. The socket is closed before the return, so another process may take the port before sshd
// binds it; Start therefore tries several.
int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port on 127.0.0.1");
    ::close(fd);
    return ntohs(address.sin_port);
}

// A completed TCP connection is the whole test; no SSH handshake is made, and the connection is
// closed at once.
bool Accepts(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Gives an empty string when the file cannot be opened or is empty, without an error.
std::string FirstLine(const fs::path& file)
{
    std::string line;
    std::ifstream in(file);
    std::getline(in, line);
    return line;
}

// The parent of a process, or 0 when it has gone; read with plain system calls, since a
// process may end while its entry in /proc is read.
pid_t ParentOf(const std::string& pid)
{
    const int fd = ::open(("/proc/" + pid + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[512];
    const ssize_t length = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (length <= 0)
        return 0;
    text[length] = '\0';
    // The program name stands in brackets and may itself hold blanks and brackets, so the fields
    // are counted from the last closing one. "42 (a) b) S 7" gives state S and parent 7, where a
    // search for the first bracket would go wrong.
    const char* close = std::strrchr(text, ')');
    char state = 0;
    pid_t parent = 0;
    if (close == nullptr || std::sscanf(close + 1, " %c %d", &state, &parent) != 2)
        return 0;
    return parent;
}

// The processes started by `root`, through any depth of children.
std::set<pid_t> Descendants(pid_t root)
{
    std::set<pid_t> found {root};
    std::error_code error;
    // One pass is not enough, because /proc may list a child before its parent. With root 100, its
    // child 300 and grandchild 200, a pass in number order meets 200 while 300 is still unknown
    // and adds only 300; the second pass adds 200 and the third, which adds none, ends the loop.
    // The root itself is part of the result.
    for (bool grew = true; grew;) {
        grew = false;
        for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const pid_t pid = std::stoi(name);
            if (!found.contains(pid) && found.contains(ParentOf(name))) {
                found.insert(pid);
                grew = true;
            }
        }
    }
    return found;
}

}  // namespace

int RunQuietly(const std::string& program, const std::vector<std::string>& arguments)
{
    // Input comes from /dev/null as well, so a program that reads its standard input meets the end
    // of the file instead of waiting for someone to type.
    const pid_t child = StartProcess(program, arguments, [] {
        const int null = ::open("/dev/null", O_RDWR);
        return null >= 0 && ::dup2(null, 0) >= 0 && ::dup2(null, 1) >= 0 && ::dup2(null, 2) >= 0;
    });
    return WaitProcess(child);
}

// The folder must not hold an authorized_keys file yet, as copy_file throws rather than overwrite
// one. A throw from here skips the destructor, which leaves no server behind because a failed
// TryStart has already ended its own.
SshServer::SshServer(const fs::path& folder, const std::string& sftpOptions) : folder_(folder)
{
    fs::create_directories(folder_);
    for (const char* key : {"host_key", "user_key", "other_host_key"}) {
        if (RunQuietly(kKeygen, {"-q", "-t", "ed25519", "-N", "", "-C", "kelvora-test", "-f", (folder_ / key).string()})
            != 0)
            throw std::runtime_error("ssh-keygen failed");
    }
    if (RunQuietly(kKeygen, {"-q", "-t", "ed25519", "-N", "kelvora", "-C", "kelvora-test", "-f",
                             LockedUserKey().string()})
        != 0)
        throw std::runtime_error("ssh-keygen failed");
    // Both public keys are accepted for the login: the copy brings the first and the append adds
    // the second below it.
    fs::copy_file(folder_ / "user_key.pub", folder_ / "authorized_keys");
    std::ofstream(folder_ / "authorized_keys", std::ios::app) << FirstLine(folder_ / "locked_key.pub") << "\n";
    // As root the server needs its privilege separation folder, which a system service would make.
    if (::geteuid() == 0)
        ::mkdir("/run/sshd", 0755);
    Configure(sftpOptions);
    Start();
}

SshServer::~SshServer()
{
    Kill();
}

// Looks up the effective user id, and gives an empty string when the system has no entry for it.
std::string SshServer::User() const
{
    const passwd* entry = ::getpwuid(::geteuid());
    return entry ? entry->pw_name : "";
}

// The brackets are the known hosts form for a port other than 22. Cutting at the last blank drops
// the key's comment: "ssh-ed25519 KEY kelvora-test" becomes "ssh-ed25519 KEY". The port is 0 until
// Start has chosen one, so the line is of use only after that.
std::string SshServer::KnownHostsLine() const
{
    const std::string key = FirstLine(folder_ / "host_key.pub");
    return "[127.0.0.1]:" + std::to_string(port_) + " " + key.substr(0, key.rfind(' '));
}

std::string SshServer::ForeignKnownHostsLine() const
{
    const std::string key = FirstLine(folder_ / "other_host_key.pub");
    return "[127.0.0.1]:" + std::to_string(port_) + " " + key.substr(0, key.rfind(' '));
}

// The port is left out on purpose of the rules below: TryStart passes it on the command line, so
// one file serves for any port. The stream closes on return, which puts the whole file on disk
// before the server reads it.
void SshServer::Configure(const std::string& sftpOptions)
{
    std::ofstream config(folder_ / "sshd_config");
    // Quoted: a temporary folder's name may hold blanks.
    config << "HostKey \"" << (folder_ / "host_key").string() << "\"\n"
           << "AuthorizedKeysFile \"" << (folder_ / "authorized_keys").string() << "\"\n"
           << "PidFile none\n"
           // The test's folders belong to the test, not to a home with a login's strict rules.
           << "StrictModes no\n"
           << "UsePAM no\n"
           << "PermitRootLogin yes\n"
           << "PasswordAuthentication yes\n"
           << "KbdInteractiveAuthentication no\n"
           << "UseDNS no\n"
           << "MaxStartups 100\n"
           << "MaxSessions 100\n"
           << "LogLevel ERROR\n"
           << "Subsystem sftp internal-sftp " << sftpOptions << "\n";
}

bool SshServer::TryStart()
{
    // With -D the server stays in the foreground, so the id from StartProcess is the listener
    // itself and can be waited for and killed. With -e its messages go to standard error, which is
    // sent to the log below.
    const std::vector<std::string> arguments {"-D", "-e", "-f", (folder_ / "sshd_config").string(), "-o",
                                              "ListenAddress=127.0.0.1:" + std::to_string(port_)};
    const fs::path log = folder_ / "sshd.log";
    listener_ = StartProcess(kSshd, arguments, [&log] {
        // A test that dies, however, takes its server with it.
        if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
            return false;
        const int null = ::open("/dev/null", O_RDONLY);
        // Appending keeps the messages of earlier attempts and of the runs before a restart.
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        return null >= 0 && out >= 0 && ::dup2(null, 0) >= 0 && ::dup2(out, 1) >= 0 && ::dup2(out, 2) >= 0;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Accepts(port_))
            return true;
        int status = 0;
        // A server that cannot use the port ends early, and this notices it without waiting for
        // the deadline. The call also reaps the process, so its id must be forgotten at once: the
        // system may give it to another process, which Kill would then hit.
        if (::waitpid(listener_, &status, WNOHANG) == listener_) {
            listener_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still running after ten seconds but taking no connections; it is ended so that the next
    // attempt does not leave two servers.
    Kill();
    return false;
}

void SshServer::Start()
{
    // After a Kill the old port is tried first, and on success the known hosts file is left as it
    // is. On the very first start the port is 0 and this is skipped.
    if (port_ != 0 && TryStart())
        return;
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreePort();
        if (TryStart()) {
            // Opening the file this way empties it, so it holds one line, for the port now in use.
            std::ofstream(KnownHosts()) << KnownHostsLine() << "\n";
            return;
        }
    }
    throw std::runtime_error("sshd did not start; see " + (folder_ / "sshd.log").string());
}

// Does nothing when no server runs, so the destructor may follow an earlier Kill.
void SshServer::Kill()
{
    if (listener_ <= 0)
        return;
    // The whole set is gathered before the first signal. Once the listener is dead its children
    // get another parent and could no longer be found, and their connections would live on.
    for (pid_t pid : Descendants(listener_))
        ::kill(pid, SIGKILL);
    // Only the listener is a direct child of this process, so it alone is waited for here.
    WaitProcess(listener_);
    listener_ = -1;
}

}  // namespace kelvora::test
