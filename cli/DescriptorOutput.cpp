/*
 * Collects stream output in a fixed buffer and writes it to the descriptor when the buffer is
 * full, on a flush and on destruction, until a write fails.
 */
#include "cli/DescriptorOutput.h"

#include <cerrno>
#include <unistd.h>

namespace kelvora {

DescriptorOutput::DescriptorOutput(int fd) : fd_(fd)
{
    setp(buffer_, buffer_ + sizeof buffer_);
}

DescriptorOutput::~DescriptorOutput()
{
    Drain();
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c)
{
    if (!Drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int DescriptorOutput::sync()
{
    return Drain() ? 0 : -1;
}

bool DescriptorOutput::Drain()
{
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so it counts as EIO; otherwise the loop would spin.
        if (written <= 0)
            error_ = written < 0 ? errno : EIO;
        else
            next += written;
    }
    // Emptied after a failure too: the unwritten bytes are dropped.
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

}  // namespace kelvora
