#pragma once

#include "generation/SkinDocument.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora {

// One file of a finished skin as it goes into the skin folder: its path inside the folder
// ("style.css", "kv_img/logo.gif") and its bytes.
struct SkinFile {
    std::string path;
    std::string bytes;
};

// A picture of the program's own that could not be read, so no whole skin can be sent.
class MissingPictureError : public std::runtime_error {
public:
    MissingPictureError(const std::filesystem::path& picture, int error);
    const std::filesystem::path& Picture() const { return picture_; }

private:
    std::filesystem::path picture_;
};

// The two picture folders of a skin, in the order they are made.
std::vector<std::string> SkinFolderNames();

// Every file of a skin, the bytes a save into a folder writes: the five documents in their
// saving order, then the 34 pictures from assetFolder. Throws MissingPictureError.
std::vector<SkinFile> SkinFiles(const SkinDocumentSet& documents, const std::filesystem::path& assetFolder);

}  // namespace kelvora
