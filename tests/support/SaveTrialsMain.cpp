// save-trials: many killed and concurrent saves of kelvora-skin, with the figures.
//   save-trials PROGRAM WORK_FOLDER KILLS PAIRS [SEED]

#include "SaveTrials.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::cerr << "usage: save-trials PROGRAM WORK_FOLDER KILLS PAIRS [SEED]\n";
        return 2;
    }
    const std::filesystem::path program = argv[1];
    const std::filesystem::path work = argv[2];
    const int kills = std::atoi(argv[3]);
    const int pairs = std::atoi(argv[4]);
    const unsigned seed = argc > 5 ? static_cast<unsigned>(std::stoul(argv[5])) : std::random_device()();

    std::filesystem::create_directories(work / "kills");
    const kelvora::test::KillTrials k = kelvora::test::RunKillTrials(program, work / "kills", kills, seed);
    std::cout << "seed " << seed << "\n"
              << "kills tried " << k.tried << ", of them before the save ended " << k.killed << "\n"
              << "partial pictures left " << k.partialPictures << "\n"
              << "partial documents left " << k.partialDocuments << "\n"
              << "temporary files left by the kills " << k.temporariesAfterKill << "\n"
              << "temporary or stray files after the next save " << k.temporariesAfterNextSave << "\n"
              << "skins the next save did not make whole " << k.incompleteAfterNextSave << "\n";

    std::filesystem::create_directories(work / "pairs");
    const kelvora::test::ConcurrentTrials c = kelvora::test::RunConcurrentSaves(program, work / "pairs", pairs);
    std::cout << "concurrent save pairs " << c.pairs << "\n"
              << "mixed skins " << c.mixedSkins << "\n"
              << "documents of neither save " << c.brokenDocuments << "\n"
              << "saves that failed " << c.failedSaves << "\n";

    const bool safe = k.partialPictures == 0 && k.partialDocuments == 0 && k.temporariesAfterNextSave == 0
        && k.incompleteAfterNextSave == 0 && c.mixedSkins == 0 && c.brokenDocuments == 0 && c.failedSaves == 0;
    return safe ? 0 : 1;
}
