#pragma once

#include "publishing/LiveSkin.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kelvora {

// What is read from a server goes through a private folder of the local disk, so that it
// reads back as any skin folder does; the tool and the window share these steps.

// A new private folder (0700) under the temporary folder. Throws std::system_error.
std::filesystem::path MakePrivateFolder();

// Writes files into folder, making it and the folders on the way. Throws std::system_error.
void WriteFilesInto(const std::filesystem::path& folder, const std::vector<SkinFile>& files);

// How a skin listed on a server reads back.
struct ReadBack {
    bool generatorSkin = false;  // most of its settings where this generator's templates put them
    std::size_t documents = 0;
    std::size_t settingsRead = 0;
    std::size_t settingsReadable = 0;  // those the documents hold
    std::size_t handEditedLines = 0;
};

// Reads the listed skin's documents back in a folder of its name under scratch.
ReadBack ReadBackListed(const ListedSkin& skin, const std::filesystem::path& scratch);

}  // namespace kelvora
