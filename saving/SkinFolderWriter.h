#pragma once

#include "generation/SkinDocument.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace kelvora {

// A document that could not be saved. what() is the text the user sees:
// "Cannot create file <full path>" or "Stream write error".
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One picture of a skin: its file name and the picture folder it lies in ("kv_img" or "gfx"),
// both in the program's asset folder and in the saved skin.
struct SkinAsset {
    std::string_view folder;
    std::string_view fileName;
};

// The 34 pictures every skin gets, in the order they are copied.
extern const std::array<SkinAsset, 34> SkinAssetList;

// Writes one document: each line as ISO-8859-2 bytes followed by CR LF. The file is replaced
// only once it has been written whole. Throws SaveError.
// The new text goes to a hidden file beside the old one, which is renamed over it only after
// every byte has been written and flushed, so a failed write (a full disk, a quota) leaves the
// old document as it was and nothing beside it. The replacement keeps the old file's
// permission bits. An old file without any write permission bit is refused, even for root.
void WriteDocumentFile(const SkinDocument& document, const std::filesystem::path& path);

// The folder of the running program's own file; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// The folder "generator" that holds a program's pictures, given the program's own folder:
// beside the program, or for an installed program <prefix>/share/kelvora-skin-generator/generator.
// When neither exists it is the folder beside the program, so that the pictures are missing.
std::filesystem::path AssetFolder(const std::filesystem::path& programFolder);

// Saves a skin into targetFolder: the five documents (an error ends the save at once),
// then the folders kv_img and gfx, then the pictures, none copied over an existing file.
// Failures of folders and pictures are not reported. The folder picker is the caller's: this
// starts once a folder has been chosen.
void SaveSkin(const SkinDocumentSet& documents, const std::filesystem::path& targetFolder,
              const std::filesystem::path& programFolder);

}  // namespace kelvora
