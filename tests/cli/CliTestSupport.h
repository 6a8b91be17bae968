#pragma once

#include "TestFolder.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::test {

// What a finished child process left behind.
struct ProcessResult {
    int status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs kelvora-skin's run in this process on arguments (without the program's name), its
// output and error caught as text.
ProcessResult RunToolInProcess(const std::vector<std::string>& arguments);

// Where a child's standard output goes: a file; a pipe this process reads to its end, as for
// `kelvora-skin ... | cat`; a pipe whose reader has gone already, as for
// `kelvora-skin ... | head -1`; or /dev/full, where every write fails for want of space.
enum class StandardOutput { File, Pipe, ClosedPipe, DevFull };

// Runs program with arguments (without its own name), its standard output and error
// caught in files of scratchFolder. The child starts with SIGPIPE and SIGXFSZ at their
// defaults, as from a shell, so a program that does not guard against them dies of them.
// With input, standard input is a pipe that carries it and then ends.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratchFolder,
                         std::optional<std::uint64_t> fileSizeLimit = std::nullopt,
                         StandardOutput output = StandardOutput::File,
                         const std::optional<std::string>& input = std::nullopt);

}  // namespace kelvora::test
