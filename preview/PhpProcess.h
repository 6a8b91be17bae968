#pragma once

#include "preview/PhpCommand.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <signal.h>
#include <sys/types.h>

namespace kelvora {

// How one run of PHP ended.
struct PhpOutcome {
    std::string output;  // standard output, bytes as printed
    std::vector<std::string> errorWrites;  // the error output, write by write (see PhpErrorChannel)
    int exitCode = -1;  // -1 when it did not end by itself
    bool stopped = false;  // killed: still running after the allowed time
    bool outputCut = false;  // killed: it printed more than kPhpOutputLimit
    int signal = 0;  // the signal that ended it, when it was not killed for a limit (a crash)
};

// "11 (Segmentation fault)": a signal as a message names it, the same in any locale.
std::string SignalText(int signal);

// More output than any page of the stand-in prints by far.
inline constexpr std::size_t kPhpOutputLimit = 16 * 1024 * 1024;

// The address space PHP may map: the program with its libraries take about 60 MB, the page's
// memory_limit 64 MB more. Some libraries allocate past PHP's own count (libsodium, libargon2);
// beyond this the kernel refuses them.
inline constexpr std::uint64_t kPhpAddressSpaceLimit = 256ull * 1024 * 1024;

// PHP's error output as the writes PHP made, each kept whole: a socket of packets, whose child
// end PHP gets as its standard error. PHP writes each message as three writes, its kind, its
// text and its place, so a text that holds line breaks, or what looks like another message,
// stays one text (see ParsePhpMessages). A text longer than the socket takes (1 MiB is asked
// for, as far as net.core.wmem_max allows) is lost, its kind and place are not.
class PhpErrorChannel {
public:
    // Throws std::system_error.
    PhpErrorChannel();
    PhpErrorChannel(const PhpErrorChannel&) = delete;
    PhpErrorChannel& operator=(const PhpErrorChannel&) = delete;
    ~PhpErrorChannel();

    // The end for the child's standard error; closes on exec unless made descriptor 2.
    int ChildEnd() const { return child_; }
    // Once the child has started: only it holds its end then, so its end is seen.
    void CloseChildEnd();
    // This program's end, to wait on.
    int Fd() const { return own_; }
    // Appends the writes waiting, without blocking, and counts their bytes. False once the
    // child's end is closed and everything is read.
    bool Take(std::vector<std::string>& writes, std::size_t& bytes);

private:
    int own_ = -1;
    int child_ = -1;
};

// For a child between fork and exec (async-signal-safe), once its standard streams are in
// place: what every PHP of a preview starts with, whoever starts it. It dies with the thread
// of parent that forked it (DieWithParent), starts with default signals, keeps no descriptor
// but its standard streams across exec, whatever the caller of the program left open, and its
// address space is bounded by kPhpAddressSpaceLimit. False when any of it cannot be set up.
bool PrepareChildForPhp(pid_t parent);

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
