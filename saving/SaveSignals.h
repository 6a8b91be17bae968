#pragma once

namespace kelvora {

// Makes the two signals that would end a program in the middle of a save harmless: SIGPIPE
// (standard output is a pipe whose reader has gone, as in `kelvora-skin ... | head -1`) and
// SIGXFSZ (a write past the file-size limit). The write concerned then fails instead, and the
// save reports it or goes on. Each program calls this first thing in main().
void IgnoreSignalsThatStopSaves();

// Gives a child process the two signals back at their defaults, as a shell would start it:
// it is no save, and an ignored disposition would pass on through exec. Safe to call
// between fork and exec.
void RestoreSignalsForChild();

}  // namespace kelvora
