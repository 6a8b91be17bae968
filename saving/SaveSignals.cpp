/*
 * Sets process-wide dispositions; while these signals are ignored, write() fails with EPIPE or
 * EFBIG.
 */
#include "saving/SaveSignals.h"

#include <csignal>

namespace kelvora {

void IgnoreSignalsThatStopSaves()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

void RestoreSignalsForChild()
{
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
}

}  // namespace kelvora
