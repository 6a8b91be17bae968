#pragma once

#include "saving/PosixFile.h"

#include <chrono>
#include <filesystem>

namespace kelvora::posix {

// An advisory lock (flock) on a folder itself, held while it lives, so that two saves into
// one folder, from any processes, take turns. No file is added to the folder for it.
class FolderLock {
public:
    // Waits up to `wait` while another holds the folder, then throws FolderBusyError. A folder
    // that cannot be opened, or a file system without such locks, goes unlocked: the writes
    // then report what is wrong with the folder, and Held() is false.
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    bool Held() const { return held_; }

private:
    UniqueFd fd_;
    bool held_ = false;
};

}  // namespace kelvora::posix
