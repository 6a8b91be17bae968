#pragma once

#include "saving/PosixFile.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace kelvora::posix {

// An advisory lock (flock) on a folder itself, held while it lives, so that saves and reads of
// one folder, from any processes, take turns. No file is added to the folder for it.
// Saves hold it exclusive, reads shared, so each read sees one whole skin. A folder this
// process holds exclusive already is held for any lock of this process on it that follows,
// so a read-modify-write can hold it from the read to the end of the write.
class FolderLock {
public:
    enum class Mode { Shared, Exclusive };

    // Waits up to `wait` while another holds the folder, then throws FolderBusyError (the
    // action is "save into" or "read" as its message says). A folder that cannot be opened,
    // or a file system without such locks, goes unlocked: the reads and writes then report
    // what is wrong with the folder, and Held() is false.
    FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait, Mode mode = Mode::Exclusive);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    bool Held() const { return held_; }
    // The folder as the lock opened it, -1 when it could not: reading through it reads the
    // very folder locked, even if its name is replaced meanwhile.
    int FolderFd() const { return fd_.Get(); }

private:
    UniqueFd fd_;
    bool held_ = false;
    bool registered_ = false;  // this lock is the one this process holds the folder by
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace kelvora::posix
