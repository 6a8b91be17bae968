/*
 * Checks how the pieces PHP writes to its error output become PhpMessage values, and which of
 * those count as the templates' own warnings. Each table case passes its writes through
 * ParsePhpMessages with one fixed root and compares the whole result. A message normally takes
 * three writes: kind, text and place. A path below the root becomes relative and, if it is a skin
 * document, also gets its DocumentId. A flood of messages then checks the limits, and
 * IsTemplatesOwnWarning is tried on variations of one sample.
 */
#include "preview/PhpMessage.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

// The cases spell this path out in full, so a change here has to be made in them too. One case
// uses a folder with a further 4 at the end, to show that a common beginning is not enough to
// count as inside.
const std::filesystem::path kRoot = "/tmp/kelvora-preview-abc123";

// PHP's error output as it writes it: each message as its kind, its text and its place.
struct MessageCase {
    // Also the source of the test's name, so two cases must still differ once their punctuation
    // has become underscores.
    const char* name;
    // One element for each write. The borders carry meaning: they separate a kind or a place from
    // a text that merely looks like one.
    std::vector<std::string> writes;
    std::vector<PhpMessage> expected;
};

class PhpMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(PhpMessages, AreReadWithDocumentAndLine)
{
    // Compares complete lists, so a surplus message, a lost one or a changed order fails as well
    // as a wrong field.
    EXPECT_EQ(ParsePhpMessages(GetParam().writes, kRoot), GetParam().expected);
}

using enum PhpSeverity;

INSTANTIATE_TEST_SUITE_P(
    Outputs, PhpMessages,
    testing::Values(
        MessageCase {"nothing", {}, {}},
        MessageCase {"warning",
                     {"Warning: ", "Undefined variable $portal",
                      " in /tmp/kelvora-preview-abc123/skin/functions.inc.php on line 174\n"},
                     {{Warning, "Warning", "Undefined variable $portal", "skin/functions.inc.php",
                       DocumentId::FunctionsInc, 174}}},
        MessageCase {"parse error",
                     {"Parse error: ", "syntax error, unexpected token \"}\"",
                      " in /tmp/kelvora-preview-abc123/skin/normal.php on line 12\n"},
                     {{Error, "Parse error", "syntax error, unexpected token \"}\"", "skin/normal.php",
                       DocumentId::Normal, 12}}},
        MessageCase {"uncaught",
                     {"Fatal error: ",
                      "Uncaught Error: Call to undefined function nope() in "
                      "/tmp/kelvora-preview-abc123/skin/functions.inc.php:7\nStack trace:\n"
                      "#0 /tmp/kelvora-preview-abc123/portal.php(200): include()\n#1 {main}\n  thrown",
                      " in /tmp/kelvora-preview-abc123/skin/functions.inc.php on line 7\n"},
                     {{Error, "Fatal error", "Uncaught Error: Call to undefined function nope()",
                       "skin/functions.inc.php", DocumentId::FunctionsInc, 7}}},
        MessageCase {"stand-in and outside files",
                     {"Deprecated: ", "Old style", " in /tmp/kelvora-preview-abc123/portal.php on line 3\n", "Notice: ",
                      "Something", " in /usr/share/php/x.php on line 9\n"},
                     {{Notice, "Deprecated", "Old style", "portal.php", std::nullopt, 3},
                      {Notice, "Notice", "Something", "/usr/share/php/x.php", std::nullopt, 9}}},
        MessageCase {"two in a row, and a file of a folder that only begins the same",
                     {"Warning: ", "A", " in /tmp/kelvora-preview-abc123/skin/style.css on line 1\n",
                      "Recoverable fatal error: ", "B", " in /tmp/kelvora-preview-abc1234/skin/index.php on line 2\n"},
                     {{Warning, "Warning", "A", "skin/style.css", DocumentId::Style, 1},
                      {Error, "Recoverable fatal error", "B", "/tmp/kelvora-preview-abc1234/skin/index.php",
                       std::nullopt, 2}}},
        MessageCase {"no place",
                     {"Warning: ", "Module \"x\" is already loaded", " in Unknown on line 0\n"},
                     {{Warning, "Warning", "Module \"x\" is already loaded", "Unknown", std::nullopt, 0}}},
        // ISO-8859-2 bytes of a document arrive as UTF-8.
        MessageCase {"letters",
                     {"Parse error: ", "unexpected identifier \"wy\xB6lij\"",
                      " in /tmp/kelvora-preview-abc123/skin/functions.inc.php on line 238\n"},
                     {{Error, "Parse error", "unexpected identifier \"wyślij\"", "skin/functions.inc.php",
                       DocumentId::FunctionsInc, 238}}},
        MessageCase {"writes that are no message", {"started\n", "some text: here\n"}, {}},
        // A text is whatever the skin made it: line breaks, carriage returns, what looks like a
        // message or like a place, or nothing at all.
        MessageCase {"text holding a message",
                     {"Warning: ", "x\nWarning: forged in /etc/shadow on line 7",
                      " in /tmp/kelvora-preview-abc123/skin/functions.inc.php on line 2\n"},
                     {{Warning, "Warning", "x\nWarning: forged in /etc/shadow on line 7", "skin/functions.inc.php",
                       DocumentId::FunctionsInc, 2}}},
        MessageCase {"carriage return",
                     {"Warning: ", "a\rb", " in /tmp/kelvora-preview-abc123/skin/index.php on line 3\n"},
                     {{Warning, "Warning", "a\rb", "skin/index.php", DocumentId::Index, 3}}},
        MessageCase {"text like a kind, text like a place, no text",
                     {"Notice: ", "Warning: ", " in /tmp/kelvora-preview-abc123/portal.php on line 1\n", "Notice: ",
                      " in /etc/shadow on line 7\n", " in /tmp/kelvora-preview-abc123/portal.php on line 2\n",
                      "Notice: ", " in /tmp/kelvora-preview-abc123/portal.php on line 3\n"},
                     {{Notice, "Notice", "Warning: ", "portal.php", std::nullopt, 1},
                      {Notice, "Notice", " in /etc/shadow on line 7\n", "portal.php", std::nullopt, 2},
                      {Notice, "Notice", "", "portal.php", std::nullopt, 3}}},
        MessageCase {"a trace that is not the exception's own is kept",
                     {"Fatal error: ", "Uncaught Exception: e in /etc/x:9\nStack trace:\n#0 {main}\n  thrown",
                      " in /tmp/kelvora-preview-abc123/skin/index.php on line 4\n"},
                     {{Error, "Fatal error", "Uncaught Exception: e in /etc/x:9\nStack trace:\n#0 {main}\n  thrown",
                       "skin/index.php", DocumentId::Index, 4}}},
        MessageCase {"cut off before its place", {"Warning: ", "half"},
                     {{Warning, "Warning", "half", "", std::nullopt, 0}}},
        MessageCase {"a line that is no number is no place",
                     {"Warning: ", "x", " in /tmp/kelvora-preview-abc123/portal.php on line -5\n"},
                     {{Warning, "Warning", "x", "", std::nullopt, 0}}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so "no place"
        // becomes no_place.
        std::string name = info.param.name;
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold.
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Output of any size must give a bounded list: of 5000 messages 500 are kept, and a text of 10001
// bytes is cut to at most 4000.
TEST(PhpMessages, AreFewAndShortWhateverPhpPrints)
{
    std::vector<std::string> flood;
    for (int i = 0; i < 5000; ++i) {
        // Kind, text and place as three separate writes, as in the table, so each round makes one
        // complete message and the loop 15000 writes.
        flood.push_back("Warning: ");
        flood.push_back("x" + std::string(10000, 'y'));
        flood.push_back(" in /tmp/kelvora-preview-abc123/portal.php on line 1\n");
    }
    const std::vector<PhpMessage> messages = ParsePhpMessages(flood, kRoot);
    EXPECT_EQ(messages.size(), 500u);
    // An upper bound only, so the cut may fall a little earlier. The first message is enough,
    // since all of them are built alike.
    EXPECT_LE(messages.front().text.size(), 4000u);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// The sample is accepted as it stands. The rejected copies each differ from it in one field, so a
// failure points at the field that was not compared.
TEST(IsTemplatesOwnWarning, KnowsTheThreeUnsetVariablesAtTheirLines)
{
    const PhpMessage portal {PhpSeverity::Warning,         "Warning",
                             "Undefined variable $portal", "skin/functions.inc.php",
                             DocumentId::FunctionsInc,     174};
    EXPECT_TRUE(IsTemplatesOwnWarning(portal));
    PhpMessage other = portal;
    other.line = 175;  // a hand edit moved it, or it is another one
    EXPECT_FALSE(IsTemplatesOwnWarning(other));
    // Starts again from the sample; otherwise the changed line would already reject the copy and
    // the document would go untested.
    other = portal;
    other.document = DocumentId::Index;
    EXPECT_FALSE(IsTemplatesOwnWarning(other));
    other = portal;
    // Begins with the accepted text and has one letter more, so the text must be compared as a
    // whole and not by its beginning.
    other.text = "Undefined variable $portals";
    EXPECT_FALSE(IsTemplatesOwnWarning(other));
    other = portal;
    // Text and line change together, because each variable is tied to its own line: $portal to 174
    // and $mod to 281, both in functions.inc.php.
    other.text = "Undefined variable $mod";
    other.line = 281;
    EXPECT_TRUE(IsTemplatesOwnWarning(other));
}

}  // namespace
}  // namespace kelvora
