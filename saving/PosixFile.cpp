#include "saving/PosixFile.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kelvora::posix {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

UniqueFd::~UniqueFd()
{
    Close();
}

int UniqueFd::Release()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool UniqueFd::Close()
{
    if (fd_ < 0)
        return true;
    // Linux releases the descriptor even when close() fails, so it is never retried.
    return ::close(Release()) == 0;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

namespace {

bool CopyContent(int from, int to)
{
    std::array<char, 64 * 1024> buffer;
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

}  // namespace

bool CopyToNewFile(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    UniqueFd from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.IsOpen())
        return false;
    // O_EXCL makes "never over an existing file" hold even against a file that appears meanwhile.
    UniqueFd to(::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!to.IsOpen())
        return false;
    if (CopyContent(from.Get(), to.Get()) && to.Close())
        return true;
    to.Close();
    ::unlink(destination.c_str());  // a half picture would block every later save's copy
    return false;
}

}  // namespace kelvora::posix
