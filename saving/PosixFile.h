#pragma once

#include <filesystem>
#include <string_view>

// Small helpers over POSIX file descriptors for the skin folder writer; internal to saving/.
namespace kelvora::posix {

// Owns one open file descriptor and closes it when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.Release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    int Release();
    // Closes the descriptor and tells whether the kernel took every byte written through it.
    bool Close();

private:
    int fd_ = -1;
};

// Writes every byte, going on after short writes and interruptions; false on any failure.
bool WriteAll(int fd, std::string_view bytes);

// Copies source to a new file destination; false when destination exists already or
// anything fails, and then no part of a copy is left behind.
bool CopyToNewFile(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace kelvora::posix
