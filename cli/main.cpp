/*
 * Hands the arguments to RunSkinTool and exits with its status, or with 1 once an exception has
 * been reported.
 */
#include "cli/SkinTool.h"
#include "saving/SaveSignals.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    kelvora::IgnoreSignalsThatStopSaves();
    try {
        return kelvora::RunSkinTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "kelvora-skin: " << error.what() << "\n";
        return 1;
    }
}
