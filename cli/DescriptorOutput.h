#pragma once

#include <streambuf>

namespace kelvora {

// A stream buffer over a file descriptor that keeps the reason of a write that failed, so
// "cannot write to standard output" can say why (a full disk, a reader gone). After a failed
// write it takes nothing more.
class DescriptorOutput : public std::streambuf {
public:
    explicit DescriptorOutput(int fd);
    ~DescriptorOutput() override;

    // The system's error number of the write that failed, 0 while none has.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Drain();

    int fd_;
    int error_ = 0;
    char buffer_[8192];
};

}  // namespace kelvora
