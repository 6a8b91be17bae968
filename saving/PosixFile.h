#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

// Small helpers over POSIX file descriptors for the core's writers and readers of skin folders.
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

// Writes every byte, going on after short writes and interruptions; false on any failure,
// with errno telling why.
bool WriteAll(int fd, std::string_view bytes);

// A new file written beside the one it is to become, so that moving it into place stays
// within one file system. Its name, ".<name>.<pid>.<n>.tmp", is hidden from folder listings
// and tells a later save whose it was (see RemoveLeftTemporaries). It removes itself unless
// it was moved into place.
class TemporaryFile {
public:
    // Creates it with mode 0666 less the umask; nothing, with errno set, when that fails.
    static std::optional<TemporaryFile> CreateBeside(const std::filesystem::path& destination);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile();

    int Fd() const { return fd_.Get(); }
    const std::filesystem::path& Path() const { return path_; }
    // Flushes and closes the file: true only when every byte reached the file system.
    bool Finish();
    // Takes the place of destination, replacing whatever has that name.
    bool ReplaceTo(const std::filesystem::path& destination);
    // Takes the name destination only when nothing has it yet; false with errno EEXIST when
    // something, a dangling link too, already does.
    bool MoveToNewName(const std::filesystem::path& destination);

private:
    TemporaryFile(std::filesystem::path path, UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    std::filesystem::path path_;
    UniqueFd fd_;
    bool placed_ = false;
};

// A temporary file's name taken apart: the name of the file it was to become, and the
// process that made it.
struct TemporaryName {
    std::string_view of;
    pid_t writer = 0;
};

// Nothing when entry is not of the form ".<name>.<pid>.<n>.tmp".
std::optional<TemporaryName> ParseTemporaryName(std::string_view entry);

// How copying one picture ended.
struct CopyOutcome {
    enum class Result {
        Copied,
        Existed,  // the destination's name was taken, by anything, a link too: kept as it was
        ReadFailed,  // the source could not be opened or read
        WriteFailed,  // the copy could not be made
    };
    Result result = Result::Copied;
    int error = 0;  // errno of a failure
};

// Copies source to the new file destination without ever overwriting anything: the copy is
// written whole under a temporary name and only then given the destination's name, so that
// no process, even one killed half way, leaves a partial picture under that name.
CopyOutcome CopyToNewFile(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace kelvora::posix
