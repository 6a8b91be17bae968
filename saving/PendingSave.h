#pragma once

#include "saving/PosixFile.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kelvora {

// The files of one save, written under temporary names and waiting for their own. Placing
// them flushes them all together, then gives each its name, then flushes their folders: a
// save waits for the disk twice, not twice for every file, and no name shows a file before
// its bytes are on the disk.
class PendingSave {
public:
    // A document that replaces whatever has its name.
    void AddDocument(posix::TemporaryFile file, std::filesystem::path path);
    // A picture that takes its name only when nothing has it yet; `asset` is its place in the
    // caller's list, to tell failures by.
    void AddPicture(posix::TemporaryFile file, std::filesystem::path path, std::size_t asset);

    // How a picture's placing ended: with its name, or kept out by something of that name
    // (kept, and no failure), or with the system's error number.
    struct PlacedPicture {
        std::size_t asset = 0;
        bool existed = false;
        int error = 0;
    };

    // Places the documents in the order they were added, then the pictures, then flushes
    // `folders` (those the names were made in, and any whose entries are new). A document
    // that cannot be placed throws SaveError ("Stream write error" when its bytes did not
    // reach the disk, else "Cannot create file <path>"), after those before it were placed and
    // their folders flushed; the pictures are then not placed. Gives how each picture ended.
    std::vector<PlacedPicture> Place(const std::vector<posix::Folder>& folders);

private:
    struct Pending {
        posix::TemporaryFile file;
        std::filesystem::path path;
        bool isPicture = false;
        std::size_t asset = 0;
    };

    std::vector<Pending> pending_;
};

}  // namespace kelvora
