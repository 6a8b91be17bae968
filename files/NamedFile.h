#pragma once

#include "files/UniqueFd.h"

#include <filesystem>
#include <string_view>

namespace kelvora {

// What a name given to the program leads to, links followed.
enum class FileKind {
    Regular,
    Missing,  // nothing has the name, or it is a link that leads nowhere
    Folder,
    Pipe,  // a FIFO, or a pipe of a shell's process substitution
    Device,  // a character or block device
    Socket,
    Link,  // the name itself is a symbolic link: only from LookAtName
    Unreadable,  // the name could not be looked at; error says why
};

struct FileLook {
    FileKind kind = FileKind::Missing;
    int error = 0;  // the system's error number for Unreadable
};

// Looks at what path leads to without opening it: opening a pipe without a writer blocks,
// and opening a terminal or a tape drive acts on it. For a name handed to a library that
// opens it itself (libssh's known hosts and key files); a name swapped between this look and
// the library's open is not caught.
FileLook LookAtNamedFile(const std::filesystem::path& path);

// What the name itself is, a link not followed: for a name that is to be replaced.
FileLook LookAtName(const std::filesystem::path& path);

// A regular file opened for reading, or why there is none.
struct NamedFile {
    FileLook look;
    posix::UniqueFd fd;  // open only when look.kind is Regular
};

// Opens path for reading only when it leads to a regular file: looked at first, then opened
// without blocking (O_NONBLOCK, O_NOCTTY) and looked at again through the descriptor, so that
// a pipe or a device put under the name in between is refused too. The descriptor then reads
// as any other.
NamedFile OpenRegularFile(const std::filesystem::path& path);

// The kind in the tool's English, for "... is a pipe, not a regular file": "a folder",
// "a pipe", "a device", "a socket", "a symbolic link"; empty for the others.
std::string_view FileKindText(FileKind kind);

}  // namespace kelvora
