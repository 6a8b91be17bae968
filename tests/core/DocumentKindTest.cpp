// The table of document kinds: each kind's template, and each escaping undone by its reverse.
#include "generation/DocumentKind.h"
#include "settings/Utf8.h"
#include "templates/EmbeddedTemplates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelvora {
namespace {

TEST(DocumentKinds, EachHasItsTemplateAndItsOwnEditorTab)
{
    // insert reports false for a number already in the set, so two kinds with the same tab fail at
    // the second one.
    std::set<int> tabs;
    for (const DocumentKind& kind : DocumentKinds()) {
        EXPECT_EQ(TemplateOf(kind.id).fileName, kind.fileName);
        EXPECT_EQ(FindDocument(kind.fileName), kind.id);
        EXPECT_EQ(SkinDocumentSet()[kind.id].name, kind.fileName);
        EXPECT_TRUE(tabs.insert(kind.editorTab).second) << kind.fileName;
    }
    // The loop goes from kinds to templates; the equal count rules out a template that has no
    // kind.
    EXPECT_EQ(EmbeddedTemplates().size(), kDocumentCount);
    EXPECT_EQ(tabs, (std::set<int> {0, 1, 2, 3, 4}));
    // The lookup takes the bare file name, so a name with a folder in front finds nothing.
    EXPECT_FALSE(FindDocument("skin/index.php"));
}

TEST(DocumentKinds, ThePageLayoutsAreTheThreePhpPages)
{
    ASSERT_EQ(PageLayouts().size(), 3u);
    EXPECT_EQ(PageLayouts()[0], DocumentId::Index);
    EXPECT_EQ(PageLayouts()[1], DocumentId::Normal);
    EXPECT_EQ(PageLayouts()[2], DocumentId::NoMenu);
    EXPECT_EQ(KindOf(DocumentId::NoMenu).pageFile, "no_menu.html");
    EXPECT_FALSE(KindOf(DocumentId::Style).IsPageLayout());
}

struct EscapeCase {
    Escaping escaping;
    std::string value;
    std::string escaped;
};

class EscapingRoundTrip : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapingRoundTrip, TheReverseGivesTheValueBack)
{
    const EscapeCase& c = GetParam();
    // The escaped form is compared as well, because a round trip alone would also pass if neither
    // function changed anything.
    EXPECT_EQ(Escaped(c.escaping, c.value), c.escaped);
    EXPECT_EQ(Unescaped(c.escaping, c.escaped), c.value);
}

// For PHP a backslash goes before each backslash and apostrophe, so \' becomes \\\'. For CSS each
// < becomes \3C and a blank that ends the escape; backslashes stay.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EscapingRoundTrip,
    testing::Values(EscapeCase {Escaping::None, "a\\'<b", "a\\'<b"},
                    EscapeCase {Escaping::PhpSingleQuoted, "it's C:\\", "it\\'s C:\\\\"},
                    EscapeCase {Escaping::PhpSingleQuoted, "\\'", "\\\\\\'"},
                    EscapeCase {Escaping::CssLessThan, "<?php", "\\3C ?php"},
                    EscapeCase {Escaping::CssLessThan, "a<<b'\\", "a\\3C \\3C b'\\"}));

TEST(Utf8, DecodesWellFormedTextAndReplacesEachIllFormedRun)
{
    EXPECT_TRUE(IsValidUtf8("zażółć \xEF\xBF\xBD \xF0\x9F\x98\x80"));
    // In order: an overlong form, a surrogate, a value above U+10FFFF, a sequence cut short, and a
    // byte UTF-8 never uses.
    for (const std::string bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
    // E2 82 starts a three-byte sequence that z breaks off. Both bytes give one replacement, and
    // pos then stands at z.
    const std::string text = "\xE2\x82z";
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8At(text, pos), kUtf8Replacement);
    EXPECT_EQ(DecodeUtf8At(text, pos), U'z');
    std::string encoded;
    AppendUtf8(encoded, U'ę');
    AppendUtf8(encoded, 0x1F600);
    EXPECT_EQ(encoded, "ę\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8CharacterCount(encoded), 2u);
}

}  // namespace
}  // namespace kelvora
