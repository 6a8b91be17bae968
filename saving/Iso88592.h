#pragma once

#include <string>
#include <string_view>

namespace kelvora {

// Turns UTF-8 text into the documents' 8-bit character set, ISO-8859-2. A character the set
// cannot hold becomes the HTML reference "&#N;" (N its decimal code point), so a page still
// shows it and nothing typed is lost. Bytes that are not valid UTF-8 count as U+FFFD, one
// for each maximal ill-formed subsequence, as Unicode recommends for replacement.
std::string EncodeIso88592(std::string_view utf8);

// The way back: ISO-8859-2 bytes as UTF-8 text, with each reference "&#N;" that
// EncodeIso88592 writes (N without leading zeros, a character the set cannot hold) turned
// back into its character, so EncodeIso88592(DecodeIso88592(bytes)) == bytes.
std::string DecodeIso88592(std::string_view bytes);

}  // namespace kelvora
