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

// Where a child's standard output goes: a file, or a pipe whose reader has gone already,
// as for `kelvora-skin ... | head -1`.
enum class StandardOutput { File, ClosedPipe };

// Runs program with arguments (without its own name), its standard output and error
// caught in files of scratchFolder. The child starts with SIGPIPE and SIGXFSZ at their
// defaults, as from a shell, so a program that does not guard against them dies of them.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratchFolder,
                         std::optional<std::uint64_t> fileSizeLimit = std::nullopt,
                         StandardOutput output = StandardOutput::File);

}  // namespace kelvora::test
