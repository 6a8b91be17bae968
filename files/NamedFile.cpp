/*
 * Tells what a path leads to through stat or lstat, and opens it only when that is a regular file.
 * Both looks pass their result to one helper that reads errno, so no other call may come between.
 * Opening checks the name first and the descriptor second, and either check can end it with the
 * reason in the look.
 */
#include "files/NamedFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvora {
namespace {

FileKind KindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::Pipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISLNK(mode))
        return FileKind::Link;
    // Character and block devices end here, as does a mode none of the tests above matches.
    return FileKind::Device;
}

FileLook LookedAt(int result, const struct stat& status)
{
    if (result == 0)
        return {KindOf(status.st_mode), 0};
    const int error = errno;
    // ENOTDIR comes from a path such as "notes.txt/x", where a parent is no folder, so nothing can
    // have that name.
    if (error == ENOENT || error == ENOTDIR)
        return {FileKind::Missing, error};
    return {FileKind::Unreadable, error};
}

}  // namespace

FileLook LookAtNamedFile(const std::filesystem::path& path)
{
    struct stat status {};
    return LookedAt(::stat(path.c_str(), &status), status);
}

FileLook LookAtName(const std::filesystem::path& path)
{
    struct stat status {};
    return LookedAt(::lstat(path.c_str(), &status), status);
}

NamedFile OpenRegularFile(const std::filesystem::path& path)
{
    NamedFile file;
    file.look = LookAtNamedFile(path);
    if (file.look.kind != FileKind::Regular)
        return file;
    posix::UniqueFd fd {::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (!fd.IsOpen()) {
        const int error = errno;
        file.look = {error == ENOENT ? FileKind::Missing : FileKind::Unreadable, error};
        return file;
    }
    struct stat status {};
    if (::fstat(fd.Get(), &status) != 0) {
        file.look = {FileKind::Unreadable, errno};
        return file;
    }
    // The descriptor's kind replaces the name's, so a refusal reports what was really opened.
    file.look.kind = KindOf(status.st_mode);
    if (file.look.kind != FileKind::Regular)
        return file;
    const int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK);
    // Handed over only here: on the earlier returns file.fd stays empty and the local fd closes
    // itself.
    file.fd = std::move(fd);
    return file;
}

std::string_view FileKindText(FileKind kind)
{
    switch (kind) {
    case FileKind::Folder:
        return "a folder";
    case FileKind::Pipe:
        return "a pipe";
    case FileKind::Device:
        return "a device";
    case FileKind::Socket:
        return "a socket";
    case FileKind::Link:
        return "a symbolic link";
    case FileKind::Regular:
    case FileKind::Missing:
    case FileKind::Unreadable:
        break;
    }
    return {};
}

}  // namespace kelvora
