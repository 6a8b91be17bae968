#include "saving/FolderLock.h"

#include "saving/SkinFolderWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace kelvora::posix {
namespace {

// The folders this process holds exclusive, by device and inode. flock() sees two opens of
// one folder in one process as two holders, so a nested lock would wait for its own.
std::mutex heldMutex;
std::set<std::pair<dev_t, ino_t>>& HeldExclusive()
{
    static std::set<std::pair<dev_t, ino_t>> held;
    return held;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait, Mode mode)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    struct stat status {};
    if (!fd_.IsOpen() || ::fstat(fd_.Get(), &status) != 0)
        return;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    {
        const std::lock_guard guard(heldMutex);
        if (HeldExclusive().contains({device_, inode_})) {
            held_ = true;
            return;
        }
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const int operation = mode == Mode::Exclusive ? LOCK_EX : LOCK_SH;
    for (;;) {
        if (::flock(fd_.Get(), operation | LOCK_NB) == 0) {
            held_ = true;
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw FolderBusyError(folder, wait, mode == Mode::Exclusive ? "save into" : "read");
        // A save takes a few milliseconds, so a short pause loses little time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (mode == Mode::Exclusive) {
        const std::lock_guard guard(heldMutex);
        registered_ = HeldExclusive().insert({device_, inode_}).second;
    }
}

FolderLock::~FolderLock()
{
    if (registered_) {
        const std::lock_guard guard(heldMutex);
        HeldExclusive().erase({device_, inode_});
    }
}

}  // namespace kelvora::posix
