#include "saving/FolderLock.h"

#include "saving/SkinFolderWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>

namespace kelvora::posix {

FolderLock::FolderLock(const std::filesystem::path& folder, std::chrono::milliseconds wait)
    : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!fd_.IsOpen())
        return;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0) {
            held_ = true;
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return;
        if (std::chrono::steady_clock::now() >= deadline)
            throw FolderBusyError(folder, wait);
        // A save takes a few milliseconds, so a short pause loses little time.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace kelvora::posix
