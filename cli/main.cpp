/*
 * Hands the arguments after the program's name to the tool and returns its status; a standard
 * exception that escapes it becomes a message on standard error and status 1.
 */
#include "cli/DescriptorOutput.h"
#include "cli/SkinTool.h"
#include "saving/SaveSignals.h"

#include <exception>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv)
{
    kelvora::IgnoreSignalsThatStopSaves();
    // Standard output through a buffer that remembers why a write failed.
    kelvora::DescriptorOutput standardOutput(STDOUT_FILENO);
    std::ostream out(&standardOutput);
    try {
        return kelvora::RunSkinTool(std::vector<std::string>(argv + 1, argv + argc), out, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "kelvora-skin: " << error.what() << "\n";
        return 1;
    }
}
