#pragma once

#include "publishing/LiveSkin.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kelvora {

// What is read from a server goes through a private folder of the local disk, so that it
// reads back as any skin folder does; the tool and the window share these steps.

// Writes files into folder (made when missing) and the folders their paths name: each a new
// regular file, every name looked up in the folder as opened, never through a link. Throws
// std::system_error.
void WriteFilesInto(const std::filesystem::path& folder, const std::vector<SkinFile>& files);

// The program's own pictures, from assetFolder, that files read from a server lack or hold
// otherwise, which a publish sends; none when the program's own are missing (a publish or a
// save says so).
std::vector<std::string> PicturesDiffering(const std::vector<SkinFile>& files, const std::filesystem::path& assetFolder);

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
