/*
 * Checks the embedded document templates and the parser that turns a template's text into lines of
 * segments. A segment is literal text or a placeholder between « and », which names a setting or a
 * value of the build. The first tests pin the line counts and letters of the real templates; the
 * others feed short texts to ParseTemplate, both well formed and broken. Adding or removing a
 * template line means changing its count here.
 */
#include "templates/Template.h"
#include "templates/EmbeddedTemplates.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvora {
namespace {

TEST(DocumentTemplates, HaveTheLinesOfTheirDocuments)
{
    const std::vector<Template>& templates = DocumentTemplates();
    // Stops the test on a wrong count, since the loop below uses the same index for expected,
    // which has five entries.
    ASSERT_EQ(templates.size(), 5u);
    const std::pair<const char*, std::size_t> expected[] = {
        {"functions.inc.php", 327}, {"index.php", 48}, {"normal.php", 52}, {"no_menu.php", 34}, {"style.css", 228}};
    for (std::size_t i = 0; i < templates.size(); ++i) {
        EXPECT_EQ(templates[i].fileName, expected[i].first);
        EXPECT_EQ(templates[i].lines.size(), expected[i].second) << expected[i].first;
    }
}

// The documents are saved as ISO-8859-2; every letter they carry must be one it holds.
TEST(DocumentTemplates, CarryOnlyLettersOfTheDocumentsCharacterSet)
{
    const std::u32string polish = U"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    for (const EmbeddedTemplate& embedded : EmbeddedTemplates()) {
        std::string text(embedded.text);
        for (const char* mark : {"\u00AB", "\u00BB"}) {
            // The marks are not among the allowed letters, so they must go before the scan. Each
            // takes two bytes in UTF-8, hence the 2.
            for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.erase(at, 2);
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte < 0x80)
                continue;
            ASSERT_LT(i + 1, text.size());
            // Joins the two bytes of a UTF-8 sequence: "ą" is C4 85, which gives (4 << 6) | 5 =
            // 0x105. The extra ++i below then steps over the second byte.
            const char32_t letter = ((byte & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu);
            EXPECT_NE(polish.find(letter), std::u32string::npos) << embedded.fileName << " at byte " << i;
            ++i;
        }
    }
}

TEST(ParseTemplate, SplitsLinesAndPlaceholders)
{
    const Template parsed = ParseTemplate("t", "a\u00ABPageBg\u00BBb\n\n\u00ABPortalSiteUrl\u00BB\n");
    // The last line break ends the third line and opens no fourth. The empty line in the middle
    // counts, but has no segments.
    ASSERT_EQ(parsed.lines.size(), 3u);
    ASSERT_EQ(parsed.lines[0].size(), 3u);
    EXPECT_EQ(parsed.lines[0][0].literal, "a");
    EXPECT_EQ(parsed.lines[0][1].kind, TemplateSegment::Kind::Setting);
    EXPECT_EQ(parsed.lines[0][1].setting, SettingId::PageBg);
    EXPECT_EQ(parsed.lines[0][2].literal, "b");
    EXPECT_TRUE(parsed.lines[1].empty());
    ASSERT_EQ(parsed.lines[2].size(), 1u);
    EXPECT_EQ(parsed.lines[2][0].build, BuildValue::PortalSiteUrl);
}

struct BrokenTemplate {
    const char* text;
    const char* message;
};

void PrintTo(const BrokenTemplate& c, std::ostream* out)
{
    *out << c.message;
}

class BrokenTemplateTest : public testing::TestWithParam<BrokenTemplate> {};

TEST_P(BrokenTemplateTest, IsRefusedNamingTheFault)
{
    try {
        ParseTemplate("style.css", GetParam().text);
        FAIL() << "parsed";
    } catch (const TemplateError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenTemplateTest,
    testing::Values(BrokenTemplate {"ok\n\u00ABPageBgColour\u00BB\n",
                                    "style.css:2: placeholder \u00ABPageBgColour\u00BB names no setting"},
                    BrokenTemplate {"x \u00ABPageBg\n", "style.css:1: a placeholder is not closed by \u00BB"},
                    BrokenTemplate {"line", "style.css: the last line is not ended by a line break"}));

}  // namespace
}  // namespace kelvora
