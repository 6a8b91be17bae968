// Text from documents and PHP as the terminal and the window show it.
#include "settings/ValueRules.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

TEST(WithVisibleControls, EscapesControlCharactersAndBytesThatAreNoUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"plain #FFFFFF, ż and \u20AC", "plain #FFFFFF, ż and \u20AC"},
        {"\x1B]0;TITLE\x07\x1B[2J", "\\x1B]0;TITLE\\x07\\x1B[2J"},
        {"a\nb\r\tc", "a\\x0Ab\\x0D\\x09c"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x7F", "\\x7F"},
        {"\xC2\x9B" "2J \xC2\x85", "\\u009B2J \\u0085"},
        {"\xC2\xA0 stays", "\xC2\xA0 stays"},
        {"M\xF3j \xC2", "M\\xF3j \\xC2"},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(WithVisibleControls(text), shown) << text;
}

}  // namespace
}  // namespace kelvora
