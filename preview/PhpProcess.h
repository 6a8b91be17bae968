#pragma once

#include "preview/PhpCommand.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <signal.h>
#include <sys/types.h>

namespace kelvora {

// How one run of PHP ended.
struct PhpOutcome {
    std::string output;  // standard output, bytes as printed
    std::string errorOutput;
    int exitCode = -1;  // -1 when it did not end by itself
    bool stopped = false;  // killed: still running after the allowed time
    bool outputCut = false;  // killed: it printed more than kPhpOutputLimit
    int signal = 0;  // the signal that ended it, when it was not killed for a limit (a crash)
};

// "11 (Segmentation fault)": a signal as a message names it, the same in any locale.
std::string SignalText(int signal);

// More output than any page of the stand-in prints by far.
inline constexpr std::size_t kPhpOutputLimit = 16 * 1024 * 1024;

// Runs command and waits for it, killing it after killAfter. Throws std::system_error
// when no process can be started; a program that cannot be run exits 127. PHP runs in a
// process group of its own and is killed when the thread that started it ends, however the
// program ends; see also EndPhpOnTerminatingSignals.
PhpOutcome RunPhp(const PhpCommand& command, std::chrono::milliseconds killAfter = kPhpKillAfter);

// For a child between fork and exec (async-signal-safe): the kernel kills the child with
// SIGKILL when the thread that forked it ends. False when that cannot be set up, or when
// parent, the process that forked, is gone already.
bool DieWithParent(pid_t parent);

// While it lives, SIGTERM, SIGHUP and SIGINT first end the process group of the PHP that
// RunPhp runs, then end the program as they would have, so a preview that is stopped leaves
// no PHP behind. For a program that runs RunPhp on one thread at a time.
class EndPhpOnTerminatingSignals {
public:
    EndPhpOnTerminatingSignals();
    EndPhpOnTerminatingSignals(const EndPhpOnTerminatingSignals&) = delete;
    EndPhpOnTerminatingSignals& operator=(const EndPhpOnTerminatingSignals&) = delete;
    ~EndPhpOnTerminatingSignals();

private:
    static constexpr std::array<int, 3> kSignals {SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, 3> previous_ {};
};

}  // namespace kelvora
