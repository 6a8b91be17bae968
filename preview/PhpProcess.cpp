#include "preview/PhpProcess.h"

#include "saving/SaveSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace kelvora {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void ThrowErrno(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// A pipe whose ends close on exec, so no other process the program starts holds them.
struct Pipe {
    int read = -1;
    int write = -1;

    Pipe()
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            ThrowErrno("Cannot make a pipe for PHP");
        read = ends[0];
        write = ends[1];
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe()
    {
        CloseRead();
        CloseWrite();
    }
    void CloseRead()
    {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void CloseWrite()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The PHP running now, by its process group, for the handler of the signals that end the program.
std::atomic<pid_t> runningPhp {0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

// Ends the running PHP's whole group, then ends the program by the same signal, as it would
// have ended without the handler.
void EndPhpAndDie(int signal)
{
    if (const pid_t group = runningPhp.load(); group > 0) {
        ::kill(-group, SIGKILL);
        ::kill(group, SIGKILL);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Every descriptor above the standard streams closes on exec, and none is closed before it:
// a runner may still need its own to tell that the exec failed.
bool CloseOnExecAboveStandardStreams()
{
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return true;
    // Kernels before 5.11 lack the flag.
    rlimit open {};
    if (::getrlimit(RLIMIT_NOFILE, &open) != 0)
        return false;
    for (int fd = 3; static_cast<rlim_t>(fd) < open.rlim_cur; ++fd) {
        if (::fcntl(fd, F_SETFD, FD_CLOEXEC) != 0 && errno != EBADF)
            return false;
    }
    return true;
}

// In the child between fork and exec only async-signal-safe calls are allowed.
[[noreturn]] void BecomePhp(const PhpCommand& command, char* const* argv, char* const* envp, int out, int err,
                            pid_t parent)
{
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
        ::_exit(127);
    // PHP ends with the program however the program ends, SIGKILL included.
    if (!PrepareChildForPhp(parent))
        ::_exit(127);
    // Its own process group, so a kill reaches everything it might have started.
    ::setpgid(0, 0);
    if (::chdir(command.workingFolder.c_str()) != 0)
        ::_exit(127);
    ::execve(command.program.c_str(), argv, envp);
    constexpr char kCannotRun[] = "Cannot run PHP\n";
    [[maybe_unused]] const ssize_t written = ::write(2, kCannotRun, sizeof kCannotRun - 1);
    ::_exit(127);
}

}  // namespace

PhpOutcome RunPhp(const PhpCommand& command, std::chrono::milliseconds killAfter)
{
    std::vector<std::string> arguments = {command.program};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> environment = command.environment;
    const std::vector<char*> argv = Pointers(arguments);
    const std::vector<char*> envp = Pointers(environment);

    Pipe out;
    PhpErrorChannel err;
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0)
        ThrowErrno("Cannot start PHP");
    if (pid == 0)
        BecomePhp(command, argv.data(), envp.data(), out.write, err.ChildEnd(), parent);
    // Both sides set the group, so it exists whichever runs first.
    ::setpgid(pid, pid);
    runningPhp.store(pid);
    out.CloseWrite();
    err.CloseChildEnd();

    PhpOutcome outcome;
    const Clock::time_point deadline = Clock::now() + killAfter;
    std::array<char, 65536> buffer;
    std::size_t errorBytes = 0;
    bool errorsOpen = true;
    bool killed = false;
    while (out.read >= 0 || errorsOpen) {
        std::array<pollfd, 2> watched = {{{out.read, POLLIN, 0}, {errorsOpen ? err.Fd() : -1, POLLIN, 0}}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = left.count() > 0 ? ::poll(watched.data(), watched.size(), static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            outcome.stopped = true;
            break;
        }
        if (watched[0].fd >= 0 && watched[0].revents != 0) {
            const ssize_t got = ::read(out.read, buffer.data(), buffer.size());
            if (got > 0)
                outcome.output.append(buffer.data(), static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                out.CloseRead();
        }
        if (watched[1].fd >= 0 && watched[1].revents != 0)
            errorsOpen = err.Take(outcome.errorWrites, errorBytes);
        if (outcome.output.size() + errorBytes > kPhpOutputLimit) {
            outcome.outputCut = true;
            break;
        }
    }
    if (outcome.stopped || outcome.outputCut) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        killed = true;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    runningPhp.store(0);
    if (!killed && WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    if (!killed && WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    return outcome;
}

PhpErrorChannel::PhpErrorChannel()
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        ThrowErrno("Cannot make a socket for PHP's messages");
    own_ = ends[0];
    child_ = ends[1];
    // As much as the system lets a user have: the longest text that comes whole.
    const int size = 1 << 20;
    ::setsockopt(child_, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
    ::shutdown(own_, SHUT_WR);
}

PhpErrorChannel::~PhpErrorChannel()
{
    CloseChildEnd();
    ::close(own_);
}

void PhpErrorChannel::CloseChildEnd()
{
    if (child_ >= 0)
        ::close(child_);
    child_ = -1;
}

bool PhpErrorChannel::Take(std::vector<std::string>& writes, std::size_t& bytes)
{
    // The messages are read for their first few thousand bytes (ParsePhpMessages); the rest
    // of a longer write is counted, not kept.
    std::array<char, 65536> buffer;
    while (true) {
        const ssize_t got = ::recv(own_, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (got > 0) {
            const auto length = static_cast<std::size_t>(got);
            writes.emplace_back(buffer.data(), std::min(length, buffer.size()));
            bytes += length;
        } else if (got == 0) {
            return false;
        } else if (errno != EINTR) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

bool PrepareChildForPhp(pid_t parent)
{
    if (!DieWithParent(parent))
        return false;
    RestoreSignalsForChild();
    const rlimit addressSpace {kPhpAddressSpaceLimit, kPhpAddressSpaceLimit};
    return CloseOnExecAboveStandardStreams() && ::setrlimit(RLIMIT_AS, &addressSpace) == 0;
}

bool DieWithParent(pid_t parent)
{
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    // A parent that died before the call has left this process to another already.
    return ::getppid() == parent;
}

EndPhpOnTerminatingSignals::EndPhpOnTerminatingSignals()
{
    struct sigaction action {};
    action.sa_handler = EndPhpAndDie;
    ::sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &action, &previous_[i]);
}

EndPhpOnTerminatingSignals::~EndPhpOnTerminatingSignals()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &previous_[i], nullptr);
}

std::string SignalText(int signal)
{
    std::string text = std::to_string(signal);
    if (const char* description = ::sigdescr_np(signal))
        text += std::string(" (") + description + ")";
    return text;
}

}  // namespace kelvora
