#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvora {

// While one lives, the process cannot be dumped: no core file, no debugger of the same user.
// It is held from the first question for a password until the last secret is gone; each gives
// back, when it goes, what was there before it, so they nest within one another.
class NoCoreDumps {
public:
    NoCoreDumps();
    NoCoreDumps(const NoCoreDumps&) = delete;
    NoCoreDumps& operator=(const NoCoreDumps&) = delete;
    ~NoCoreDumps();

private:
    int before_;
};

// A password or passphrase: its bytes in a buffer of its own, which a move hands over without
// copying and which is wiped when it goes. Held while a NoCoreDumps lives.
class Secret {
public:
    Secret() = default;
    // Takes the bytes of text and wipes text, the whole of its buffer.
    explicit Secret(std::string&& text);
    // Copies the bytes; their owner wipes them.
    explicit Secret(std::string_view bytes);
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    ~Secret();

    const char* CString() const { return bytes_ ? bytes_ : ""; }
    std::string_view Text() const { return {CString(), size_}; }

private:
    void Wipe() noexcept;

    char* bytes_ = nullptr;  // size_ bytes and a NUL
    std::size_t size_ = 0;
};

// Overwrites every byte of text's buffer, beyond its end too, and empties it.
void WipeString(std::string& text) noexcept;

}  // namespace kelvora
