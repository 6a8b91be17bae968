/*
 * Checks how the text of a number field becomes a 32-bit integer and how a step changes it.
 * ReadNumberText takes decimal digits with an optional sign, or hexadecimal digits after a prefix,
 * and gives 0 for text it can't read. StepNumberText is tried on the same kinds of text, so both
 * must read alike, while IsNumberFieldCharacter judges single characters. Reading and stepping run
 * over tables of parameters, so a new case is one more entry.
 */
#include "settings/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace kelvora {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ReadCase {
    const char* text;
    std::int32_t number;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. The quotes keep blanks visible in a failure, as in "42 ".
void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ReadNumberTextTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTextTest, ReadsTheFieldText)
{
    EXPECT_EQ(ReadNumberText(GetParam().text), GetParam().number) << "text: \"" << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(Decimal, ReadNumberTextTest,
                         testing::Values(ReadCase {"760", 760}, ReadCase {"0", 0}, ReadCase {"007", 7},
                                         ReadCase {"+5", 5}, ReadCase {"-5", -5}, ReadCase {"-0", 0},
                                         ReadCase {"   42", 42}, ReadCase {"100000", 100000},
                                         ReadCase {"0000000000000000000001", 1}, ReadCase {"2147483647", kMax},
                                         ReadCase {"-2147483648", kMin}));

// The digits fill the 32 bits as a pattern, so a set top bit makes the number negative: $80000000
// reads as -2147483648 and $FFFFFFFF as -1. Zeros in front don't count, but a ninth significant
// digit, as in $100000000, gives 0.
INSTANTIATE_TEST_SUITE_P(Hexadecimal, ReadNumberTextTest,
                         testing::Values(ReadCase {"$10", 16}, ReadCase {"x1F", 31}, ReadCase {"X1f", 31},
                                         ReadCase {"0x10", 16}, ReadCase {"0X10", 16}, ReadCase {"  $a", 10},
                                         ReadCase {"$7FFFFFFF", kMax}, ReadCase {"$80000000", kMin},
                                         ReadCase {"$FFFFFFFF", -1}, ReadCase {"$000000000001", 1}));

// Every text that is no number of the rule reads as 0.
INSTANTIATE_TEST_SUITE_P(ReadsAsZero, ReadNumberTextTest,
                         testing::Values(ReadCase {"", 0}, ReadCase {"   ", 0}, ReadCase {"-", 0}, ReadCase {"+", 0},
                                         ReadCase {"1,5", 0}, ReadCase {"1.5", 0}, ReadCase {"7-", 0},
                                         ReadCase {"42 ", 0}, ReadCase {"4 2", 0}, ReadCase {"+-1", 0},
                                         ReadCase {"abc", 0}, ReadCase {"2147483648", 0}, ReadCase {"-2147483649", 0},
                                         ReadCase {"99999999999999999999", 0}, ReadCase {"$", 0}, ReadCase {"0x", 0},
                                         ReadCase {"$G", 0}, ReadCase {"-$10", 0}, ReadCase {"+0x10", 0},
                                         ReadCase {"$100000000", 0}, ReadCase {"0x1 ", 0}, ReadCase {"\xC5\xBC", 0}));

struct StepCase {
    const char* text;
    int delta;
    const char* result;
};

void PrintTo(const StepCase& c, std::ostream* out)
{
    *out << '"' << c.text << "\" " << std::showpos << c.delta;
}

class StepNumberTextTest : public testing::TestWithParam<StepCase> {};

TEST_P(StepNumberTextTest, StepsFromTheShownText)
{
    EXPECT_EQ(StepNumberText(GetParam().text, GetParam().delta), GetParam().result);
}

// The text is read first and the result is written in plain decimal: "$FF" reads as 255 and steps
// to "256", "7-" reads as 0 and steps to "1". A step past either end of the range stays on that
// end instead of wrapping.
INSTANTIATE_TEST_SUITE_P(Steps, StepNumberTextTest,
                         testing::Values(StepCase {"760", 1, "761"}, StepCase {"760", -1, "759"},
                                         StepCase {"0", -1, "-1"}, StepCase {"", -1, "-1"}, StepCase {"007", 1, "8"},
                                         StepCase {"7-", 1, "1"}, StepCase {"+5", -1, "4"}, StepCase {"$FF", 1, "256"},
                                         StepCase {"2147483647", 1, "2147483647"},
                                         StepCase {"-2147483648", -1, "-2147483648"},
                                         StepCase {"2147483646", 1, "2147483647"}));

TEST(NumberFieldCharacters, TakesDigitsSignsAndTheDecimalSeparatorOnly)
{
    for (char32_t c : std::u32string_view(U"0123456789+-,"))
        EXPECT_TRUE(IsNumberFieldCharacter(c, U',')) << static_cast<int>(c);
    // The filter is narrower than the reader: "$" and "x" start a hexadecimal number there but are
    // refused here.
    for (char32_t c : std::u32string_view(U"a xX$.\r\n\u0119"))
        EXPECT_FALSE(IsNumberFieldCharacter(c, U',')) << static_cast<int>(c);
    // The same point was refused above with a comma as the separator, so the answer follows the
    // argument.
    EXPECT_TRUE(IsNumberFieldCharacter(U'.', U'.'));
}

}  // namespace
}  // namespace kelvora
