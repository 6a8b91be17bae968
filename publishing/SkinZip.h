#pragma once

#include "publishing/SkinFiles.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora {

// A zip that could not be made or written; what() names the file and why.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The zip's name is held by something that is not a regular file nor a link, a device or a
// pipe or a folder: it is left as it was, and the zip is not written.
class ZipNameTakenError : public ZipError {
public:
    using ZipError::ZipError;
};

// The archive's bytes: the folder folderName/ holding every file of the skin, as a web file
// manager unpacks it into the portal's theme folder: files readable by all and written by their
// owner (0644), folders 0755, as a save and a publish leave them. Needs libzip: the program
// reaches it through PublishingService::WriteZip. Throws ZipError.
std::string SkinZipBytes(const std::vector<SkinFile>& files, const std::string& folderName);

// The folder inside the zip: the file's name without ".zip" ("my_skin.zip" holds my_skin/).
// Empty when that is no single folder name.
std::string ZipFolderName(const std::filesystem::path& zipFile);

// Writes bytes whole under a temporary name beside zipFile, then renames it over zipFile,
// so an old zip of that name stays as it was until the new one is complete. A name held by
// anything but a regular file or a link is refused with ZipNameTakenError; between that look
// and the rename another program could still put something there. Throws ZipError.
void WriteZipFile(const std::string& bytes, const std::filesystem::path& zipFile);

}  // namespace kelvora
