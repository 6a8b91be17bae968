/*
 * Keeps passwords out of core dumps and out of freed memory. NoCoreDumps turns the process's
 * dumpable flag off and puts the earlier value back when it goes. Secret owns a heap buffer that
 * it overwrites before freeing, and a move passes the pointer on, so the bytes are not duplicated.
 */
#include "publishing/Secret.h"

#include <cstring>
#include <string.h>
#include <sys/prctl.h>
#include <utility>

namespace kelvora {

NoCoreDumps::NoCoreDumps() : before_(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0))
{
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

NoCoreDumps::~NoCoreDumps()
{
    // 0 means dumps were already off, as under an outer guard, and -1 that the flag could not be
    // read; neither is put back.
    if (before_ > 0)
        ::prctl(PR_SET_DUMPABLE, before_, 0, 0, 0);
}

void WipeString(std::string& text) noexcept
{
    // The short-string buffer inside the object too: a move out of it leaves its bytes behind.
    text.resize(text.capacity());
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

Secret::Secret(std::string_view bytes) : bytes_(new char[bytes.size() + 1]), size_(bytes.size())
{
    std::memcpy(bytes_, bytes.data(), bytes.size());
    bytes_[size_] = '\0';
}

Secret::Secret(std::string&& text) : Secret(std::string_view(text))
{
    WipeString(text);
}

Secret::Secret(Secret&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)), size_(std::exchange(other.size_, 0))
{
}

Secret& Secret::operator=(Secret&& other) noexcept
{
    // Without this test a self-move would wipe the bytes it is meant to keep.
    if (this != &other) {
        Wipe();
        bytes_ = std::exchange(other.bytes_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

Secret::~Secret()
{
    Wipe();
}

void Secret::Wipe() noexcept
{
    if (bytes_ == nullptr)
        return;
    ::explicit_bzero(bytes_, size_ + 1);
    delete[] bytes_;
    bytes_ = nullptr;
    size_ = 0;
}

}  // namespace kelvora
