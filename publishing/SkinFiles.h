#pragma once

#include "generation/SkinDocument.h"

#include <algorithm>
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

// The folders inside the skin folder that hold files, each before what it holds, in the order
// of their first file: for the files SkinFiles gives, the two picture folders.
inline std::vector<std::string> FoldersOf(const std::vector<SkinFile>& files)
{
    std::vector<std::string> folders;
    for (const SkinFile& file : files) {
        for (std::size_t slash = file.path.find('/'); slash != std::string::npos;
             slash = file.path.find('/', slash + 1)) {
            std::string folder = file.path.substr(0, slash);
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(std::move(folder));
        }
    }
    return folders;
}

// Every file of a skin, the bytes a save into a folder writes: the five documents in their
// saving order, then the 34 pictures from assetFolder. Throws MissingPictureError.
std::vector<SkinFile> SkinFiles(const SkinDocumentSet& documents, const std::filesystem::path& assetFolder);

// The paths of the files SkinFiles gives, in its order; of the five documents alone.
std::vector<std::string> SkinFilePaths();
std::vector<std::string> DocumentFilePaths();

// Whether a path in the skin folder is one of its documents, not a picture in a folder.
inline bool IsDocumentPath(const std::string& path)
{
    return path.find('/') == std::string::npos;
}

}  // namespace kelvora
