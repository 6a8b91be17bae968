// The one rule for what ends a line in a setting's value.

#include "settings/LineEnd.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

TEST(LineEndTest, FindsEveryLineEndInUtf8)
{
    const struct {
        std::string text;
        std::size_t position;
    } cases[] = {
        {"", std::string::npos},
        {"plain text\twith a tab", std::string::npos},
        {"a\rb", 1},
        {"a\nb", 1},
        {"a\vb", 1},
        {"a\fb", 1},
        {"ab\xC2\x85", 2},  // U+0085
        {"\xE2\x80\xA8", 0},  // U+2028
        {"x\xE2\x80\xA9", 1},  // U+2029
        {"\xC4\x99\xC2\xA0\xE2\x80\xA7", std::string::npos},  // ę, no-break space, U+2027: no ends
        {"\xC2", std::string::npos},  // cut short: no line end
        {"\xE2\x80", std::string::npos},
        {"ok\xC2\x85\n", 2},  // the first of two
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstLineEnd(c.text), c.position) << testing::PrintToString(c.text);
}

TEST(LineEndTest, NamesExactlySevenCharacters)
{
    int count = 0;
    for (char32_t c = 0; c < 0x110000; ++c)
        count += IsLineEnd(c) ? 1 : 0;
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(IsLineEnd(U'\t'));
}

}  // namespace
}  // namespace kelvora
