#include "files/UniqueFd.h"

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

}  // namespace kelvora::posix
