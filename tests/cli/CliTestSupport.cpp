/*
 * Runs the skin tool for tests and hands back its status, output and error text in one form. In
 * process, the tool writes into string streams. As a child, its descriptors are redirected in a
 * setup callback, and the files that caught its output are read only after it has been waited for.
 */
#include "CliTestSupport.h"

#include "ChildProcess.h"

#include "cli/SkinTool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kelvora::test {

namespace fs = std::filesystem;

ProcessResult RunToolInProcess(const std::vector<std::string>& arguments)
{
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunSkinTool(arguments, out, err);
    return {status, out.str(), err.str()};
}

ProcessResult RunProcess(const fs::path& program, const std::vector<std::string>& arguments,
                         const fs::path& scratchFolder, std::optional<std::uint64_t> fileSizeLimit,
                         StandardOutput output)
{
    const fs::path outFile = scratchFolder / "stdout.txt";
    const fs::path errFile = scratchFolder / "stderr.txt";
    int pipeOut[2] = {-1, -1};
    if (output == StandardOutput::ClosedPipe) {
        // The read end is closed before the child starts, so even its first write finds no reader.
        if (::pipe(pipeOut) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        ::close(pipeOut[0]);
    }
    const pid_t child = StartProcess(program, arguments, [&] {
        const int out = output == StandardOutput::ClosedPipe
            ? pipeOut[1]
            : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            return false;
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        // Soft and hard limit are the same. The limit holds for stdout.txt and stderr.txt as well,
        // as they are files the child writes.
        if (fileSizeLimit) {
            const rlimit limit {*fileSizeLimit, *fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return false;
        }
        return true;
    });
    if (pipeOut[1] >= 0)
        ::close(pipeOut[1]);

    ProcessResult result;
    result.status = WaitProcess(child);
    // With a closed pipe, stdout.txt is not written by this run; one left by an earlier run in the
    // same folder must not be taken for its output.
    result.out = output == StandardOutput::File ? ReadBytes(outFile) : std::string();
    result.err = ReadBytes(errFile);
    return result;
}

}  // namespace kelvora::test
