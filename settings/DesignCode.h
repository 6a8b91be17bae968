#pragma once

#include "settings/SkinSettings.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

// A design as one short code that a person can paste into a mail or a chat: every setting but
// the skin's and the site's names. It starts with "K" and its version ("K1"), then base64url
// (letters, digits, "-" and "_") of the settings packed in bits and a CRC-24 of them. Colours
// written #RRGGBB (in one case) take 24 bits each once, however many settings share them;
// any other colour text is carried as written.
std::string DesignCode(const SkinSettings& settings);

// Why a code was refused.
enum class DesignCodeFault {
    Empty,
    Foreign,  // it does not begin with "K" and a version: no code of this generator
    OtherVersion,  // a version this generator does not read
    BadCharacter,  // a character no code holds
    Damaged,  // the checksum does not match: a character wrong, missing or extra
    Unreadable,  // the checksum matches but the settings do not read: a code made by hand
};

// The facts of a refusal, for each front end to word.
struct DesignCodeProblem {
    DesignCodeFault fault = DesignCodeFault::Empty;
    int version = 0;  // OtherVersion: the code's
    std::string character;  // BadCharacter: the first one, as UTF-8
};

// A code that gives no design: Problem() holds the facts, what() is the tool's English.
class DesignCodeError : public std::runtime_error {
public:
    DesignCodeError(DesignCodeProblem problem, const std::string& english)
        : std::runtime_error(english), problem_(std::move(problem))
    {}

    const DesignCodeProblem& Problem() const { return problem_; }

private:
    DesignCodeProblem problem_;
};

// The version DesignCode writes and ApplyDesignCode reads.
inline constexpr int kDesignCodeVersion = 1;

// The code that carries these packed settings: the mark, the version, and base64url of the
// bits followed by their checksum. DesignCode ends in it; a fuzz target seals any bytes with it
// to reach the reading of the settings behind the checksum.
std::string SealedDesignCode(std::string_view packed);

// Gives every setting but the names the code's value; whitespace anywhere in the code (a mail
// that wrapped it) is passed over. Throws DesignCodeError, and then changes nothing.
void ApplyDesignCode(std::string_view code, SkinSettings& settings);

}  // namespace kelvora
