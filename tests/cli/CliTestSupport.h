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

// Runs program with arguments (without its own name), its standard output and error
// caught in files of scratchFolder. With a file size limit, a write past it fails with
// EFBIG instead of killing the child, as on a disk that is full.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratchFolder,
                         std::optional<std::uint64_t> fileSizeLimit = std::nullopt);

}  // namespace kelvora::test
