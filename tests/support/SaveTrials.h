#pragma once

// Saves of the real kelvora-skin put under stress: killed at random moments, or run two at a
// time into one folder. The tests run a few of each; the save-trials program runs many.

#include <filesystem>

namespace kelvora::test {

struct KillTrials {
    int tried = 0;
    int killed = 0;  // the others had ended before the signal came
    int partialPictures = 0;  // present after a kill but not byte for byte the program's picture
    int partialDocuments = 0;  // present after a kill but not the whole document
    int temporariesAfterKill = 0;  // files a kill left beside the skin; the next save's to remove
    int temporariesAfterNextSave = 0;  // any of them, or anything else, still there after it
    int incompleteAfterNextSave = 0;  // skins that the next save did not make whole
};

// Starts `count` saves of program, each into a fresh folder under work, and kills each after a
// random delay up to the length of a whole save; then saves once more into the same folder.
KillTrials RunKillTrials(const std::filesystem::path& program, const std::filesystem::path& work, int count,
                         unsigned seed);

struct ConcurrentTrials {
    int pairs = 0;
    int mixedSkins = 0;  // folders holding documents of both saves
    int brokenDocuments = 0;  // documents that are neither save's
    int failedSaves = 0;  // saves that did not exit with status 0
};

// Starts two saves of program with different settings into one folder at the same moment,
// `pairs` times, each pair into a fresh folder under work.
ConcurrentTrials RunConcurrentSaves(const std::filesystem::path& program, const std::filesystem::path& work, int pairs);

struct ReadModifyWriteTrials {
    int pairs = 0;
    int lostUpdates = 0;  // pairs after which one of the two changes is missing
    int failedRuns = 0;  // runs that did not exit with status 0
};

// Starts two runs of program that read a skin back and save it into the same folder at the
// same moment, one changing PageBg and the other SiteName, `pairs` times.
ReadModifyWriteTrials RunReadModifyWrites(const std::filesystem::path& program, const std::filesystem::path& work,
                                          int pairs);

struct MixedReadTrials {
    int reads = 0;
    int mixedReads = 0;  // reads that gave one design's PageBg with the other's SiteName
    int failedReads = 0;  // reads that did not exit with status 0
};

// Reads a skin back `reads` times (--from, --print-settings) while saves of two designs
// into its folder follow one another without a pause.
MixedReadTrials RunReadsDuringSaves(const std::filesystem::path& program, const std::filesystem::path& work,
                                    int reads);

}  // namespace kelvora::test
