// The number field's reading rule against a plain model of it: blanks, then a sign and
// decimal digits to the end, or a hexadecimal prefix and up to 32 bits; all else reads 0.

#include "settings/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace {

std::int32_t Model(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            const std::string_view digits = text.substr(prefix.size());
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
            const bool whole = !digits.empty() && error == std::errc() && end == digits.data() + digits.size()
                && digits.find_first_of("+-") == std::string_view::npos;
            if (!whole || value > std::numeric_limits<std::uint32_t>::max())
                return 0;
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        }
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    std::int64_t value = 0;
    for (const char digit : text) {
        value = value * 10 + (digit - '0');
        if (value > 2147483648LL)
            return 0;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t read = kelvora::ReadNumberText(text);
    if (read != Model(text))
        std::abort();
    // What the arrows write back reads as the stepped number, held at the limits.
    if (kelvora::ReadNumberText(std::to_string(read)) != read)
        std::abort();
    const std::int64_t up =
        std::min<std::int64_t>(static_cast<std::int64_t>(read) + 1, std::numeric_limits<std::int32_t>::max());
    if (kelvora::ReadNumberText(kelvora::StepNumberText(text, 1)) != up)
        std::abort();
    return 0;
}
