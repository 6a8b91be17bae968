#include "saving/FolderStamp.h"

#include "saving/DocumentFile.h"
#include "saving/FolderLock.h"
#include "saving/SkinFolderWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <string_view>

namespace kelvora {
namespace {

// FNV-1a over eight bytes at a time, the last few one by one: each step is a bijection of
// the hash, so a change of any byte changes it; it guards against edits, not against an
// attacker. A byte at a time took a tenth of reading a skin back.
std::uint64_t Fingerprint(std::string_view bytes)
{
    constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t hash = 14695981039346656037ULL;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof word);
        hash = (hash ^ word) * kPrime;
    }
    for (; at < bytes.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * kPrime;
    return hash ^ bytes.size();
}

// A plain file's bytes, up to one past what a document may hold; nothing for anything else,
// a link, a pipe or a device, which is never opened for reading.
std::optional<std::string> PlainFileBytes(const std::filesystem::path& path)
{
    const posix::UniqueFd file {::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY)};
    struct stat status {};
    if (!file.IsOpen() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string bytes(kMaxDocumentBytes + 1, '\0');
    std::size_t length = 0;
    while (length < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + length, bytes.size() - length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        length += static_cast<std::size_t>(got);
    }
    bytes.resize(length);
    return bytes;
}

}  // namespace

FolderStamp StampOf(const std::filesystem::path& folder)
{
    const posix::FolderLock lock(folder, kFolderLockWait, posix::FolderLock::Mode::Shared);
    FolderStamp stamp;
    const SkinDocumentSet names;
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        if (const std::optional<std::string> bytes = PlainFileBytes(folder / names.documents[i].name))
            stamp.documents[i] = Fingerprint(*bytes);
    }
    return stamp;
}

std::uint64_t DocumentFingerprint(std::string_view bytes)
{
    return Fingerprint(bytes);
}

FolderStamp StampOf(const SkinDocumentSet& documents)
{
    FolderStamp stamp;
    for (std::size_t i = 0; i < kDocumentCount; ++i)
        stamp.documents[i] = Fingerprint(DocumentFileBytes(documents.documents[i]));
    return stamp;
}

}  // namespace kelvora
