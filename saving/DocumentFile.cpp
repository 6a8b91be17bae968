// WriteDocumentFile: one document to disk in the on-disk form, replacing the old file only
// once the new one is complete.
#include "saving/Iso88592.h"
#include "saving/PosixFile.h"
#include "saving/SkinFolderWriter.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowCannotCreate(const fs::path& fullPath)
{
    throw SaveError("Cannot create file " + fullPath.string());
}

[[noreturn]] void ThrowStreamWriteError()
{
    throw SaveError("Stream write error");
}

std::string OnDiskForm(const SkinDocument& document)
{
    std::string bytes;
    for (const std::string& line : document.lines) {
        bytes += EncodeIso88592(line);
        bytes += "\r\n";
    }
    return bytes;
}

// The path the message names: the full path, even when the caller gave a relative one.
fs::path FullPath(const fs::path& path)
{
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    return error ? path : full;
}

// A document saved over a symbolic link goes where the link points, as writing into the
// old file would; the link itself stays.
fs::path FileToReplace(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_symlink(path, error))
        return path;
    fs::path target = fs::canonical(path, error);
    return error ? path : target;
}

std::optional<struct stat> StatusOf(const fs::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return status;
}

// Replacing goes by the folder's permissions, but a document is only replaced where it could
// have been written: a file this user may not write is refused. The kernel lets root write
// anything, so a file without any write bit is refused here explicitly, for root too.
bool MayReplace(const fs::path& path, const struct stat& status)
{
    if (S_ISDIR(status.st_mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The new document, written beside the file it replaces so that the final rename stays in
// one file system; it removes itself unless it was moved into place.
class TemporaryDocument {
public:
    static std::optional<TemporaryDocument> CreateBeside(const fs::path& destination);

    TemporaryDocument(TemporaryDocument&& other) noexcept
        : path_(std::move(other.path_)), fd_(std::move(other.fd_)), placed_(std::exchange(other.placed_, true))
    {}
    TemporaryDocument& operator=(TemporaryDocument&&) = delete;
    ~TemporaryDocument();

    void TakeOver(const struct stat& old);
    bool Write(std::string_view bytes);
    bool MoveTo(const fs::path& destination);

private:
    TemporaryDocument(fs::path path, posix::UniqueFd fd) : path_(std::move(path)), fd_(std::move(fd)) {}

    fs::path path_;
    posix::UniqueFd fd_;
    bool placed_ = false;
};

std::optional<TemporaryDocument> TemporaryDocument::CreateBeside(const fs::path& destination)
{
    static std::atomic<unsigned> counter {0};
    // A hidden name, so that a folder listing does not show it while it is being written.
    std::string stem(".");
    stem += destination.filename().string();
    stem += '.';
    stem += std::to_string(::getpid());
    stem += '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path path = destination.parent_path() / (stem + std::to_string(counter++) + ".tmp");
        // Mode 0666 lets the umask decide, as for any newly created file.
        posix::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.IsOpen())
            return TemporaryDocument(std::move(path), std::move(fd));
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

TemporaryDocument::~TemporaryDocument()
{
    if (placed_)
        return;
    fd_.Close();
    ::unlink(path_.c_str());
}

// The replacement keeps the old file's permission bits and, where allowed, its owner.
void TemporaryDocument::TakeOver(const struct stat& old)
{
    if (::fchown(fd_.Get(), old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away; others keep their own ownership, which is fine.
    }
    ::fchmod(fd_.Get(), old.st_mode & 07777);
}

// Every byte must have reached the file system before the old document is given up: a
// short write, a full disk or a failed flush all count as failure.
bool TemporaryDocument::Write(std::string_view bytes)
{
    if (!posix::WriteAll(fd_.Get(), bytes))
        return false;
    if (::fsync(fd_.Get()) != 0)
        return false;
    return fd_.Close();
}

// The folder itself is not flushed after the rename: its entry then names either the old or
// the new document, both complete, and flushing it would double the cost of a save.
bool TemporaryDocument::MoveTo(const fs::path& destination)
{
    if (::rename(path_.c_str(), destination.c_str()) != 0)
        return false;
    placed_ = true;
    return true;
}

}  // namespace

void WriteDocumentFile(const SkinDocument& document, const fs::path& path)
{
    const fs::path fullPath = FullPath(path);
    const fs::path destination = FileToReplace(fullPath);
    const std::optional<struct stat> old = StatusOf(destination);
    if (old && !MayReplace(destination, *old))
        ThrowCannotCreate(fullPath);

    std::optional<TemporaryDocument> temporary = TemporaryDocument::CreateBeside(destination);
    if (!temporary)
        ThrowCannotCreate(fullPath);
    if (old)
        temporary->TakeOver(*old);
    if (!temporary->Write(OnDiskForm(document)))
        ThrowStreamWriteError();
    if (!temporary->MoveTo(destination))
        ThrowCannotCreate(fullPath);
}

}  // namespace kelvora
