// WriteDocumentFile: one document to disk in the on-disk form, replacing the old file only
// once the new one is complete.
#include "saving/DocumentFile.h"

#include "saving/Iso88592.h"
#include "saving/PendingSave.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowCannotCreate(const fs::path& fullPath)
{
    throw CannotCreateError(fullPath);
}

[[noreturn]] void ThrowStreamWriteError(const fs::path& fullPath)
{
    throw WriteFailedError(fullPath);
}

std::string OnDiskForm(const SkinDocument& document)
{
    std::string bytes;
    for (const std::string_view line : document.lines) {
        bytes += EncodeIso88592(line);
        bytes += "\r\n";
    }
    return bytes;
}

// The file under this very name in folder: a symbolic link is a file of its own here, not its target.
std::optional<struct stat> LinkStatusOf(const posix::Folder& folder, const std::string& name)
{
    struct stat status {};
    if (::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return status;
}

// As for a read-only document, the kernel would let root write into a folder without any
// write permission bit; the writer refuses that itself.
bool FolderRefusesWrites(const posix::Folder& folder)
{
    struct stat status {};
    return ::fstat(folder.Fd(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Replacing goes by the folder's permissions, but a document is only replaced where it could
// have been written: a file this user may not write is refused. The kernel lets root write
// anything, so a file without any write bit is refused here explicitly, for root too.
bool MayReplace(const posix::Folder& folder, const std::string& name, const struct stat& status)
{
    if (S_ISDIR(status.st_mode) || (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return false;
    return ::faccessat(folder.Fd(), name.c_str(), W_OK, AT_EACCESS) == 0;
}

// The replacement keeps the old file's permission bits and, where allowed, its owner.
void TakeOver(int fd, const struct stat& old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away; others keep their own ownership, which is fine.
    }
    ::fchmod(fd, old.st_mode & 07777);
}

}  // namespace

SaveError CannotCreateError(const fs::path& fullPath)
{
    return SaveError(SaveFailure::CannotCreate, fullPath, "Cannot create file " + fullPath.string());
}

SaveError WriteFailedError(const fs::path& fullPath)
{
    return SaveError(SaveFailure::WriteFailed, fullPath, "Stream write error");
}

// The path the message names: the full path, even when the caller gave a relative one.
fs::path FullPath(const fs::path& path)
{
    std::error_code error;
    fs::path full = fs::absolute(path, error);
    return error ? path : full;
}

std::string DocumentFileBytes(const SkinDocument& document)
{
    return OnDiskForm(document);
}

std::size_t DocumentFileSize(const SkinDocument& document)
{
    std::size_t bytes = 0;
    for (const std::string_view line : document.lines)
        bytes += EncodeIso88592(line).size() + 2;
    return bytes;
}

// The new text goes to a temporary file beside the document, which is renamed over it only
// after every byte has reached the disk: a short write, a full disk or a failed flush leave
// the old document as it was. A symbolic link under the document's name is replaced by the
// document like any file, and what it points to is never opened.
posix::TemporaryFile WriteDocumentInto(const SkinDocument& document, const posix::Folder& folder,
                                       const fs::path& fullPath)
{
    const std::string name = fullPath.filename().string();
    if (FolderRefusesWrites(folder))
        ThrowCannotCreate(fullPath);
    std::optional<struct stat> old = LinkStatusOf(folder, name);
    if (old && S_ISLNK(old->st_mode))
        old.reset();  // nothing of the link's target is taken over
    else if (old && !MayReplace(folder, name, *old))
        ThrowCannotCreate(fullPath);

    std::optional<posix::TemporaryFile> temporary = posix::TemporaryFile::CreateIn(folder, name);
    if (!temporary)
        ThrowCannotCreate(fullPath);
    if (old)
        TakeOver(temporary->Fd(), *old);
    if (!posix::WriteAll(temporary->Fd(), OnDiskForm(document)))
        ThrowStreamWriteError(fullPath);
    return std::move(*temporary);
}

void WriteDocumentFile(const SkinDocument& document, const fs::path& path)
{
    const fs::path fullPath = FullPath(path);
    const std::optional<posix::Folder> folder = posix::Folder::Open(fullPath.parent_path());
    if (!folder)
        ThrowCannotCreate(fullPath);
    PendingSave save;
    save.AddDocument(WriteDocumentInto(document, *folder, fullPath), fullPath);
    (void)save.Place({*folder});
}

}  // namespace kelvora
