/*
 * Waits for one given child, calling waitpid again whenever a signal handler interrupts it before
 * the child ends.
 */
#include "ChildProcess.h"

#include <sys/wait.h>

namespace kelvora::test {

int WaitProcess(pid_t child)
{
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kelvora::test
