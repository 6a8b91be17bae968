/*
 * Waits for a child to end, and counts through /proc the descriptors a process holds on a file.
 */
#include "ChildProcess.h"

#include <sys/wait.h>

#include <system_error>

namespace kelvora::test {

int WaitProcess(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs, so EINTR waits again.
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int OpensOf(pid_t process, const std::filesystem::path& file)
{
    std::error_code error;
    const std::filesystem::path wanted = std::filesystem::canonical(file, error);
    int count = 0;
    const std::filesystem::path fds = "/proc/" + std::to_string(process) + "/fd";
    for (std::filesystem::directory_iterator entry(fds, error), end; !error && entry != end; entry.increment(error)) {
        // A descriptor may close between the listing and this read; a separate error code keeps
        // that from ending the loop.
        std::error_code unreadable;
        if (std::filesystem::read_symlink(entry->path(), unreadable) == wanted && !unreadable)
            ++count;
    }
    return count;
}

}  // namespace kelvora::test
