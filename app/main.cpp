/*
 * Prepares signal handling first, then returns the program's exit status.
 */
#include "app/ProgramWindows.h"
#include "saving/SaveSignals.h"

int main(int argc, char* argv[])
{
    kelvora::IgnoreSignalsThatStopSaves();
    return kelvora::RunProgram(argc, argv);
}
