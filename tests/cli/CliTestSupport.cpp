/*
 * Gives the tests two ways to run the tool: as a function call whose streams are string buffers,
 * or as a real child process whose standard descriptors are redirected before it starts. For a
 * child, the pipes are made first, then the child is started, and then this process drops its own
 * writing end, reads the pipe if there is one, and waits. Output sent to a file, and standard
 * error, are read back only after the wait, when the child has finished writing.
 */
#include "CliTestSupport.h"

#include "ChildProcess.h"

#include "cli/SkinTool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <optional>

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

namespace {

// Both ends of a new pipe, closed when done with; -1 once closed.
struct Pipe {
    int ends[2] = {-1, -1};

    Pipe()
    {
        // With O_CLOEXEC the ends do not survive exec in the child. Only the copies that dup2
        // makes on descriptors 0 and 1 do, as dup2 clears the flag.
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
    }
    ~Pipe()
    {
        Close(0);
        Close(1);
    }
    void Close(int end)
    {
        if (ends[end] >= 0)
            ::close(ends[end]);
        // Marking the end closed lets the destructor run after an explicit Close without closing a
        // number that may by then belong to another file.
        ends[end] = -1;
    }
};

int OpenStandardOutput(StandardOutput output, const fs::path& outFile, const std::optional<Pipe>& pipeOut)
{
    switch (output) {
    case StandardOutput::File:
        return ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    case StandardOutput::DevFull:
        return ::open("/dev/full", O_WRONLY);
    case StandardOutput::Pipe:
    case StandardOutput::ClosedPipe:
        // The caller must have filled pipeOut for these two cases, as it is dereferenced
        // unchecked.
        return pipeOut->ends[1];
    }
    return -1;
}

std::string ReadToEnd(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that interrupts the read is no end of the text, so the read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

ProcessResult RunProcess(const fs::path& program, const std::vector<std::string>& arguments,
                         const fs::path& scratchFolder, std::optional<std::uint64_t> fileSizeLimit,
                         StandardOutput output, const std::optional<std::string>& input)
{
    const fs::path outFile = scratchFolder / "stdout.txt";
    const fs::path errFile = scratchFolder / "stderr.txt";
    std::optional<Pipe> pipeOut;
    if (output == StandardOutput::Pipe || output == StandardOutput::ClosedPipe)
        pipeOut.emplace();
    // With no reader left before the child starts, its very first write already meets a broken
    // pipe, whatever the timing.
    if (output == StandardOutput::ClosedPipe)
        pipeOut->Close(0);
    std::optional<Pipe> pipeIn;
    if (input) {
        // Small enough for the pipe's buffer: there whole, and ended, before the child starts.
        pipeIn.emplace();
        if (::write(pipeIn->ends[1], input->data(), input->size()) != static_cast<ssize_t>(input->size()))
            throw std::system_error(errno, std::generic_category(), "write to the child's standard input");
        pipeIn->Close(1);
    }
    const pid_t child = StartProcess(program, arguments, [&] {
        const int out = OpenStandardOutput(output, outFile, pipeOut);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            return false;
        if (pipeIn && ::dup2(pipeIn->ends[0], 0) < 0)
            return false;
        ::signal(SIGPIPE, SIG_DFL);
        ::signal(SIGXFSZ, SIG_DFL);
        // The limit holds for each file the child writes, stderr.txt included, but not for pipes.
        if (fileSizeLimit) {
            const rlimit limit {*fileSizeLimit, *fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return false;
        }
        return true;
    });
    // While this process held a writing end, ReadToEnd would never see the end of the pipe and
    // would block for good.
    if (pipeOut)
        pipeOut->Close(1);

    ProcessResult result;
    // Read to the end before waiting, so a child that writes more than the pipe holds goes on.
    if (output == StandardOutput::Pipe)
        result.out = ReadToEnd(pipeOut->ends[0]);
    result.status = WaitProcess(child);
    if (output == StandardOutput::File)
        result.out = ReadBytes(outFile);
    result.err = ReadBytes(errFile);
    return result;
}

}  // namespace kelvora::test
