#include "saving/PosixFile.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace kelvora::posix {

namespace fs = std::filesystem;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so one is given here for the caller to report.
        if (written == 0)
            errno = ENOSPC;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {

// Flushes that run at once join one journal commit and one flush of the device's cache; a few
// threads are enough for that, and beyond them starting a thread costs more than it gains (39
// files: one thread each took 13 ms, eight threads 5 to 10 ms, bench/DurabilityBench). Never
// more threads than the machine has cores.
constexpr std::size_t kMostFlushThreads = 8;

std::size_t FlushThreads(std::size_t files)
{
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    return std::min({files, cores, kMostFlushThreads});
}

}  // namespace

std::vector<int> FlushTogether(std::span<const int> fds)
{
    std::vector<int> errors(fds.size(), 0);
    std::atomic<std::size_t> next {0};
    // Each thread takes the next file not taken yet, so a slow flush holds up no other file.
    const auto flushNext = [&fds, &errors, &next] {
        for (std::size_t i = next++; i < fds.size(); i = next++) {
            if (::fsync(fds[i]) != 0)
                errors[i] = errno;
        }
    };
    // This thread flushes too, and alone when no thread could be had.
    std::vector<std::thread> helpers;
    const std::size_t threads = FlushThreads(fds.size());
    helpers.reserve(threads);
    try {
        while (helpers.size() + 1 < threads)
            helpers.emplace_back(flushNext);
    } catch (const std::system_error&) {
    }
    flushNext();
    for (std::thread& helper : helpers)
        helper.join();
    return errors;
}

// --- Folders --------------------------------------------------------------------------

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

}  // namespace

std::optional<Folder> Folder::Open(const fs::path& path)
{
    UniqueFd fd(::open(path.c_str(), kFolderFlags));
    if (!fd.IsOpen())
        return std::nullopt;
    return Adopt(std::move(fd), path);
}

Folder Folder::Adopt(UniqueFd fd, fs::path path)
{
    return Folder(std::make_shared<const UniqueFd>(std::move(fd)), std::move(path));
}

std::optional<Folder> Folder::Child(std::string_view name) const
{
    const std::string entry(name);
    UniqueFd fd(::openat(Fd(), entry.c_str(), kFolderFlags | O_NOFOLLOW));
    if (!fd.IsOpen()) {
        // With O_DIRECTORY, Linux tells a link as ENOTDIR.
        struct stat status {};
        if (errno == ENOTDIR && ::fstatat(Fd(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(status.st_mode))
            errno = ELOOP;
        return std::nullopt;
    }
    return Adopt(std::move(fd), path_ / entry);
}

std::optional<Folder> Folder::ChildFollowingLink(std::string_view name, bool& linked) const
{
    linked = false;
    if (std::optional<Folder> child = Child(name); child || errno != ELOOP)
        return child;
    linked = true;
    const std::string entry(name);
    UniqueFd fd(::openat(Fd(), entry.c_str(), kFolderFlags));
    if (!fd.IsOpen())
        return std::nullopt;
    return Adopt(std::move(fd), path_ / entry);
}

bool Folder::MakeChild(std::string_view name) const
{
    return ::mkdirat(Fd(), std::string(name).c_str(), 0777) == 0;
}

fs::path Folder::Where() const
{
    std::error_code error;
    fs::path where = fs::read_symlink("/proc/self/fd/" + std::to_string(Fd()), error);
    if (!error && where.is_absolute())
        return where;
    // Without /proc, the path resolved as it stands now.
    where = fs::weakly_canonical(fs::absolute(path_, error), error);
    return error ? path_ : where;
}

// --- Temporary files --------------------------------------------------------------------

std::optional<TemporaryFile> TemporaryFile::CreateIn(const Folder& folder, std::string_view name)
{
    static std::atomic<unsigned> counter {0};
    std::string stem(".");
    stem += name;
    stem += '.';
    stem += std::to_string(::getpid());
    stem += '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporaryName = stem + std::to_string(counter++) + ".tmp";
        UniqueFd fd(::openat(folder.Fd(), temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             0666));
        if (fd.IsOpen())
            return TemporaryFile(folder, std::string(name), std::move(temporaryName), std::move(fd));
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

std::optional<TemporaryFile> TemporaryFile::CreateBeside(const fs::path& destination)
{
    std::optional<Folder> folder = Folder::Open(destination.has_parent_path() ? destination.parent_path() : ".");
    if (!folder)
        return std::nullopt;
    return CreateIn(*folder, destination.filename().string());
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : folder_(other.folder_),
      name_(std::move(other.name_)),
      temporaryName_(std::move(other.temporaryName_)),
      fd_(std::move(other.fd_)),
      placed_(std::exchange(other.placed_, true))
{}

TemporaryFile::~TemporaryFile()
{
    if (placed_)
        return;
    const int error = errno;  // callers read the errno of the failure that brought them here
    fd_.Close();
    ::unlinkat(folder_.Fd(), temporaryName_.c_str(), 0);
    errno = error;
}

bool TemporaryFile::Finish()
{
    if (::fsync(fd_.Get()) != 0)
        return false;
    return fd_.Close();
}

// Flush first: once closed, Fd() gives -1 and there is nothing left to fsync.
bool TemporaryFile::Close()
{
    return fd_.Close();
}

bool TemporaryFile::ReplaceTo()
{
    if (::renameat(folder_.Fd(), temporaryName_.c_str(), folder_.Fd(), name_.c_str()) != 0)
        return false;
    placed_ = true;
    return true;
}

bool TemporaryFile::ReplaceTo(const fs::path& destination)
{
    if (destination.filename() != name_) {
        errno = EINVAL;
        return false;
    }
    return ReplaceTo();
}

bool TemporaryFile::MoveToNewName()
{
    const int fd = folder_.Fd();
    if (::renameat2(fd, temporaryName_.c_str(), fd, name_.c_str(), RENAME_NOREPLACE) == 0) {
        placed_ = true;
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
    // A file system that cannot rename without replacing: a second name, which link() never
    // gives over an existing one, then the temporary name goes.
    if (::linkat(fd, temporaryName_.c_str(), fd, name_.c_str(), 0) != 0)
        return false;
    ::unlinkat(fd, temporaryName_.c_str(), 0);
    placed_ = true;
    return true;
}

std::optional<TemporaryName> ParseTemporaryName(std::string_view entry)
{
    constexpr std::string_view kEnd = ".tmp";
    if (entry.size() < 2 || entry.front() != '.' || !entry.ends_with(kEnd))
        return std::nullopt;
    entry.remove_prefix(1);
    entry.remove_suffix(kEnd.size());
    // The two numbers at the end, each after a dot: the counter, then before it the pid.
    const auto takeNumber = [&entry](long& number) {
        // Numbers are taken from the end because the file's own name may hold dots: "a.php.12.3"
        // gives counter 3, then pid 12, and leaves "a.php".
        const std::size_t dot = entry.rfind('.');
        if (dot == std::string_view::npos || dot + 1 == entry.size())
            return false;
        const std::string_view digits = entry.substr(dot + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-'
            || digits.front() == '+')
            return false;
        entry = entry.substr(0, dot);
        return true;
    };
    long counter = 0;
    long pid = 0;
    if (!takeNumber(counter) || !takeNumber(pid) || entry.empty() || pid <= 0)
        return std::nullopt;
    // The name is a view into the caller's characters and lasts only as long as they do.
    return TemporaryName {entry, static_cast<pid_t>(pid)};
}

// --- Copying pictures -------------------------------------------------------------------

namespace {

// Sets readFailed only when reading fails, so the caller must start it at false to tell the two
// failures apart.
bool CopyContent(int from, int to, bool& readFailed)
{
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            readFailed = true;
            return false;
        }
        if (got == 0)
            return true;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

PendingCopy Failed(CopyOutcome::Result result, int error)
{
    return {{result, error}, std::nullopt};
}

}  // namespace

PendingCopy WriteCopyInto(const fs::path& source, const Folder& folder, std::string_view name)
{
    using Result = CopyOutcome::Result;
    // Whatever has the name already is kept, a link even when it leads nowhere; looking first
    // spares a second save the copies. The final move checks again, against one made meanwhile.
    struct stat existing {};
    if (::fstatat(folder.Fd(), std::string(name).c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0)
        return {{Result::Existed}, std::nullopt};

    UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.IsOpen())
        return Failed(Result::ReadFailed, errno);
    std::optional<TemporaryFile> copy = TemporaryFile::CreateIn(folder, name);
    if (!copy)
        return Failed(Result::WriteFailed, errno);
    bool readFailed = false;
    if (!CopyContent(from.Get(), copy->Fd(), readFailed))
        return Failed(readFailed ? Result::ReadFailed : Result::WriteFailed, errno);
    return {{Result::Copied}, std::move(copy)};
}

}  // namespace kelvora::posix
