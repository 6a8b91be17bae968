#pragma once

#include "generation/SkinDocument.h"
#include "saving/DocumentFile.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {


// A save or a read that gave up because a save into the same folder held it for too long.
class FolderBusyError : public SaveError {
public:
    // action: "save into" or "read", as the message says "Cannot <action> <folder>".
    FolderBusyError(const std::filesystem::path& folder, std::chrono::milliseconds waited,
                    std::string_view action = "save into");

    const std::filesystem::path& Folder() const { return folder_; }
    std::chrono::milliseconds Waited() const { return waited_; }
    // Whether a read gave up, else a save.
    bool Reading() const { return reading_; }

private:
    std::filesystem::path folder_;
    bool reading_ = false;
    std::chrono::milliseconds waited_;
};

// The most a skin's document may hold on disk: a larger one is no skin this generator wrote,
// and reading a skin back refuses it. Saving refuses a document that would grow past it.
inline constexpr std::size_t kMaxDocumentBytes = 1024 * 1024;

// A save refused before anything was written: a document (hand edits and all) would be
// larger on disk than kMaxDocumentBytes, so the skin could not be read back.
class DocumentTooLargeError : public SaveError {
public:
    DocumentTooLargeError(std::string document, std::size_t bytes);

    const std::string& Document() const { return document_; }
    std::size_t Bytes() const { return bytes_; }

private:
    std::string document_;
    std::size_t bytes_;
};

// Throws DocumentTooLargeError for the first document larger on disk than kMaxDocumentBytes.
void RequireReadableSizes(const SkinDocumentSet& documents);

// One picture of a skin: its file name and the picture folder it lies in ("kv_img" or "gfx"),
// both in the program's asset folder and in the saved skin.
struct SkinAsset {
    std::string_view folder;
    std::string_view fileName;
};

// The 34 pictures every skin gets, in the order they are copied.
extern const std::array<SkinAsset, 34> SkinAssetList;

// A picture that a save could not copy, and why.
struct PictureFailure {
    SkinAsset asset;
    bool reading = false;  // the program's own picture could not be read, else the copy not made
    std::filesystem::path path;  // the file that could not be read, or not be written
    int error = 0;  // the system's error number
};

// What a save did with the pictures: how many it copied, how many were there already (as a
// file or a link, which is no failure), and those it could not copy, in list order.
// A picture folder or picture of a skin folder that is a symbolic link, and where it leads.
// Following one stays allowed (several skins may share one picture folder), but never silently.
struct PictureLink {
    std::string inSkin;  // "gfx", or "kv_img/logo.gif" for a picture
    std::filesystem::path target;  // where it leads, resolved as far as it goes
    bool outside = false;  // it leads out of the skin folder
    bool leadsNowhere = false;  // nothing is where it leads
};

// The picture folders and pictures of the skin in skinFolder that are links, in list order.
std::vector<PictureLink> FindPictureLinks(const std::filesystem::path& skinFolder);
// The same with the skin folder open already as folderFd, which is not closed.
std::vector<PictureLink> FindPictureLinks(int folderFd, const std::filesystem::path& skinFolder);

// Pictures a save copied into a folder outside the skin folder, through a link.
struct PicturesOutside {
    std::string folder;  // "kv_img" or "gfx"
    std::filesystem::path where;  // the folder they went into
    std::size_t copied = 0;
};

struct SaveReport {
    std::size_t copiedPictures = 0;
    std::size_t picturesAlreadyThere = 0;
    std::vector<PictureFailure> missingPictures;
    std::vector<PicturesOutside> writtenOutside;  // by picture folder
};

// How long a save waits for another save into the same folder before it gives up.
inline constexpr std::chrono::milliseconds kFolderLockWait {10'000};

// The folder of the running program's own file; empty when the system cannot tell.
std::filesystem::path ProgramFolder();

// The folder "generator" that holds a program's pictures, given the program's own folder:
// beside the program, or for an installed program <prefix>/share/kelvora-skin-generator/generator.
// When neither exists it is the folder beside the program, so that the pictures are missing.
std::filesystem::path AssetFolder(const std::filesystem::path& programFolder);

// Saves a skin into targetFolder: the five documents (an error ends the save at once, after
// those before it were saved; a document too large to be read back again ends it before
// anything is written), then the folders kv_img and gfx, then the pictures, none copied over
// an existing name. Every file is written under a temporary name first; all are flushed to
// the disk together, then take their names, and then the folders are flushed: each appears
// only once whole and on the disk, and the save waits for the disk about twice in all. The whole save holds targetFolder's lock, waiting up to lockWait
// for another save's (FolderBusyError). Temporary files that an earlier, killed save left are
// removed. The pictures not copied are returned, for the caller to report; the save is not
// undone for them. The folder picker is the caller's: this starts once a folder has been chosen.
[[nodiscard]] SaveReport SaveSkin(const SkinDocumentSet& documents, const std::filesystem::path& targetFolder,
                                  const std::filesystem::path& programFolder,
                                  std::chrono::milliseconds lockWait = kFolderLockWait);

// Called by a save under the folder's lock, with the folder open as folderFd (-1 when it could
// not be opened), before anything is written: a guard that throws stops the save there.
using SaveGuard = std::function<void(int folderFd)>;

// SaveSkin that asks guard first, so what it judged of the folder still holds when it writes.
[[nodiscard]] SaveReport SaveSkin(const SkinDocumentSet& documents, const std::filesystem::path& targetFolder,
                                  const std::filesystem::path& programFolder, std::chrono::milliseconds lockWait,
                                  const SaveGuard& guard);

}  // namespace kelvora
