#pragma once

#include "preview/PhpCommand.h"

#include <chrono>
#include <cstddef>
#include <string>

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
// when no process can be started; a program that cannot be run exits 127.
PhpOutcome RunPhp(const PhpCommand& command, std::chrono::milliseconds killAfter = kPhpKillAfter);

}  // namespace kelvora
