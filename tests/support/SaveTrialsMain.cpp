// save-trials: many killed and concurrent saves of kelvora-skin, with the figures.
//   save-trials PROGRAM WORK_FOLDER KILLS PAIRS [SEED]

#include "SaveTrials.h"

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

// The exit status tells the caller which kind of end it was: 2 for a call with too few arguments,
// 1 when a trial broke a rule, 0 when every judged figure is zero. The four trials run one after
// another, each in a folder of its own below WORK_FOLDER, so that files left by one cannot be
// counted by the next.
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
    // The seed goes to the kill trials alone. It is printed with their figures, so a run that drew
    // its seed at random can be repeated by passing that number as the fifth argument.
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

    std::filesystem::create_directories(work / "read-modify-write");
    const kelvora::test::ReadModifyWriteTrials r =
        kelvora::test::RunReadModifyWrites(program, work / "read-modify-write", pairs);
    std::cout << "read-modify-write pairs " << r.pairs << "\n"
              << "lost updates " << r.lostUpdates << "\n"
              << "runs that failed " << r.failedRuns << "\n";

    std::filesystem::create_directories(work / "reads");
    // Reads get five times the count of the pairs: PAIRS 20 asks for 100 reads.
    const kelvora::test::MixedReadTrials m = kelvora::test::RunReadsDuringSaves(program, work / "reads", pairs * 5);
    std::cout << "reads during saves " << m.reads << "\n"
              << "mixed reads " << m.mixedReads << "\n"
              << "reads that failed " << m.failedReads << "\n";

    // Temporary files left by the kills are printed but not judged, since a killed process cannot
    // tidy up after itself. What counts is that the next save clears them and makes the skin
    // whole. A new figure that must be zero has to be added here as well as to the output.
    const bool safe = r.lostUpdates == 0 && r.failedRuns == 0 && m.mixedReads == 0 && m.failedReads == 0 && k.partialPictures == 0 && k.partialDocuments == 0 && k.temporariesAfterNextSave == 0
        && k.incompleteAfterNextSave == 0 && c.mixedSkins == 0 && c.brokenDocuments == 0 && c.failedSaves == 0;
    return safe ? 0 : 1;
}
