#pragma once

#include "generation/SkinDocument.h"

#include <filesystem>
#include <sys/types.h>

namespace kelvora {

// Where preview folders go: a folder in memory when the system has one ($XDG_RUNTIME_DIR,
// /dev/shm), since a refresh writes the five documents anew and a disk makes it wait for
// them; the system's temporary folder otherwise.
std::filesystem::path DefaultPreviewParent();

// A private folder that one preview at a time runs in: the skin as the save writes it in
// skin/, and the stand-in portal beside it, so PHP can be kept to this folder alone.
class PreviewFolder {
public:
    // Creates a fresh folder that only the user may enter, under parent, named for this
    // process; first removes those there that processes now gone left behind. Throws
    // std::system_error.
    explicit PreviewFolder(const std::filesystem::path& parent = DefaultPreviewParent());
    PreviewFolder(const PreviewFolder&) = delete;
    PreviewFolder& operator=(const PreviewFolder&) = delete;
    // Removes the folder with everything in it. A program killed before leaves it to the
    // watching process it started, which removes it at once.
    ~PreviewFolder();

    // The folder itself, with no symbolic link in its path, as PHP names it in messages.
    const std::filesystem::path& Root() const { return root_; }
    // The skin: the five documents, kv_img and gfx. A page is meant to be opened from here.
    std::filesystem::path SkinFolder() const { return root_ / "skin"; }
    std::filesystem::path PortalFile() const { return root_ / "portal.php"; }

    // Writes the documents as the save does (each file replaced whole), the pictures from
    // the program's asset folder when they are not there yet, and the stand-in portal.
    // Throws SaveError.
    void Write(const SkinDocumentSet& documents, const std::filesystem::path& programFolder);

private:
    void WatchForTheProgramsEnd();

    std::filesystem::path root_;
    // The other end is held by a small process that removes the folder once this end closes,
    // which it does when the program ends in any way, SIGKILL included.
    int watcherPipe_ = -1;
    pid_t watcher_ = -1;
};

}  // namespace kelvora
