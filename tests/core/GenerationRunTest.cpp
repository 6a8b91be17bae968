#include "TestDocuments.h"

#include "settings/NumberText.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace kelvora {
namespace {

using test::Generate;

// SettingsCaseTest goes through this list, so a document that is not in it is never compared with
// the defaults there.
constexpr DocumentId kAllDocuments[] = {DocumentId::FunctionsInc, DocumentId::Index, DocumentId::Normal,
                                        DocumentId::NoMenu, DocumentId::Style};

// Made on first use and kept for the whole run. It is the baseline of the settings cases, and the
// golden folder "default" in turn checks what default settings give.
const SkinDocumentSet& DefaultDocuments()
{
    static const SkinDocumentSet documents = Generate(SkinSettings());
    return documents;
}

// A golden folder holds the five expected documents and, unless the case is the defaults,
// the settings.json they were made from. "distinct" gives every setting a value of its own
// (51 different colours, four different widths, every flag set), so a placeholder that
// names the wrong setting shows there although all colour defaults look alike.
class GoldenFolderTest : public testing::TestWithParam<const char*> {};

TEST_P(GoldenFolderTest, GivesTheGoldenDocumentsLineForLine)
{
    // The path stays relative because ReadGoldenLines is given it in that form; only the settings
    // file gets the data folder put in front here.
    const std::filesystem::path folder = std::filesystem::path("golden") / GetParam();
    const std::filesystem::path settingsFile = std::filesystem::path(KELVORA_TEST_DATA_DIR) / folder / "settings.json";
    SkinSettings settings;
    // With no file the settings stay as constructed, which is how the case "default" runs.
    if (std::filesystem::exists(settingsFile))
        ApplySettingsFile(settingsFile, settings);
    const SkinDocumentSet documents = Generate(settings);
    for (const SkinDocument& document : documents.documents) {
        SCOPED_TRACE(document.name);
        const std::vector<std::string> golden = test::ReadGoldenLines(folder / document.name);
        // A different number of lines ends the test here, because the loop below uses one index
        // for both lists.
        ASSERT_EQ(document.lines.size(), golden.size());
        for (std::size_t i = 0; i < golden.size(); ++i)
            EXPECT_EQ(document.lines[i], golden[i]) << "line " << i + 1;
    }
}

// Each value is both a folder name and the end of the test's name. GoogleTest takes only letters,
// digits and underscores there, so a new folder has to be named that way.
INSTANTIATE_TEST_SUITE_P(Cases, GoldenFolderTest, testing::Values("default", "distinct"),
                         [](const auto& info) { return std::string(info.param); });

TEST(GenerationRun, DistinctGoldenCaseGivesEverySettingItsOwnValue)
{
    // The case is only as strong as its values are different.
    SkinSettings settings;
    ApplySettingsFile(std::filesystem::path(KELVORA_TEST_DATA_DIR) / "golden/distinct/settings.json", settings);
    // Equal texts fall together in the set, so its size drops as soon as two colour settings share
    // a value.
    std::set<std::string> colours;
    for (const SettingInfo& info : SettingTable()) {
        if (info.type == SettingType::Colour)
            colours.insert(settings.Text(info.id));
        // Flags have only two values and cannot all differ, so each is simply required to be set.
        if (info.type == SettingType::Flag) {
            EXPECT_TRUE(settings.Flag(info.id)) << info.name;
        }
    }
    // A new colour setting needs a value of its own in settings.json and a higher number here.
    EXPECT_EQ(colours.size(), 51u);
    std::set<std::int32_t> widths;
    // The loop over the table passes over integer settings, so the four widths are named one by
    // one.
    for (SettingId id : {SettingId::TopWidth, SettingId::IndexWidth, SettingId::NormalWidth, SettingId::NoMenuWidth})
        widths.insert(settings.Integer(id));
    EXPECT_EQ(widths.size(), 4u);
}

TEST(GenerationRun, WritesSevenProgressLinesPerRunAndReplacesTheDocuments)
{
    SkinSettings settings;
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log, test::GoldenAddresses());
    // Stands for a change made between two runs. The second run must replace these lines, neither
    // keeping them nor adding to them.
    documents[DocumentId::Index].lines = {"edited by the user"};
    RunGeneration(settings, documents, log, test::GoldenAddresses());

    // One line for the start, one for each of the five documents and an empty one at the end. The
    // texts are compared byte for byte, so this is exactly the spelling the program writes.
    const ProgressLog oneRun = {"Rozpoczynam generowanie skina no_name_skin",
                                "Generuje functions.inc.php",
                                "Generuję index.php",
                                "Generuję normal.php",
                                "Generuję no_menu.php",
                                "Generuję style.css",
                                ""};
    ProgressLog twoRuns = oneRun;
    // The log is not cleared between runs, so the same seven lines are expected twice. They are
    // copied from oneRun because a vector must not be given its own elements as the range to
    // insert.
    twoRuns.insert(twoRuns.end(), oneRun.begin(), oneRun.end());
    EXPECT_EQ(log, twoRuns);
    // Compares the whole set, so the edited line is gone and no other document has changed. The
    // style sheet contains an address, so this also needs both sides to be made with addresses
    // that give the same text.
    EXPECT_EQ(documents, DefaultDocuments());
}

TEST(GenerationRun, NamesAnEmptySkinWithTheMessagesTrailingBlank)
{
    SkinSettings settings;
    settings.SetText(SettingId::SkinName, "");
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    // The skin name is the end of this message, so with an empty name the blank before it becomes
    // the last character.
    EXPECT_EQ(log.front(), "Rozpoczynam generowanie skina ");
}

// One change of settings and what it must do to the documents.
struct SettingsCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    // Is applied to freshly made default settings, so a case depends on no other.
    std::function<void(SkinSettings&)> change;
    // Has to be complete: a document named here must differ from its default, and one left out
    // must be equal to it.
    std::set<DocumentId> changedDocuments;
    // Line numbers count from 1. A case may list fewer lines than it changes:
    // ColourNamesAndCaseKept names two documents but gives a line for the style sheet only.
    std::vector<std::tuple<DocumentId, std::size_t, std::string>> lines;  // document, line number, text
};

// Makes GoogleTest show the name of the case in its messages; a struct holding a std::function has
// no readable form of its own.
void PrintTo(const SettingsCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsCaseTest : public testing::TestWithParam<SettingsCase> {};

// Works in two steps: first each document is compared as a whole with its default, then the listed
// lines are compared with their text. For the rest of a changed document only the number of lines
// is checked.
TEST_P(SettingsCaseTest, ChangesExactlyItsLines)
{
    SkinSettings settings;
    GetParam().change(settings);
    const SkinDocumentSet documents = Generate(settings);

    for (DocumentId id : kAllDocuments) {
        const bool changed = documents[id] != DefaultDocuments()[id];
        // Comparing two truth values catches both a change that is missing and one that was not
        // expected.
        EXPECT_EQ(changed, GetParam().changedDocuments.contains(id)) << documents[id].name;
        // A setting may change the text within lines but must not add or remove any, otherwise the
        // line numbers of the other cases would no longer fit.
        EXPECT_EQ(documents[id].lines.size(), DefaultDocuments()[id].lines.size()) << documents[id].name;
    }
    // at() throws for a number beyond the end, which fails the test and avoids a read outside the
    // list.
    for (const auto& [id, number, text] : GetParam().lines)
        EXPECT_EQ(documents[id].lines.at(number - 1), text) << documents[id].name << " line " << number;
}

// Hands the text over as it would stand in an edit field, so the cases that use it also test how a
// number is read from what was typed.
void SetField(SkinSettings& settings, SettingId id, const char* text)
{
    settings.SetFromFieldText(id, text);
}

constexpr const char* kHeaderTableStart =
    "echo '<table border=\"0\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\" width=\"";

// Text that is not a whole number gives 0: "7-", "1,5" and an empty field. So does 2147483648, one
// more than a 32-bit signed integer can hold. "007" gives 7, and "$1F" is hexadecimal, 1 * 16 + 15
// = 31. One step down from 0 gives -1, which is written as it is. A percent flag on its own puts %
// after the default width, so 760 becomes 760%.
INSTANTIATE_TEST_SUITE_P(
    Widths, SettingsCaseTest,
    testing::Values(SettingsCase {"TopWidthInPerCent",
                                  [](SkinSettings& s) {
                                      // The number and its unit are separate settings; the
                                      // document joins them to 100%.
                                      SetField(s, SettingId::TopWidth, "100");
                                      s.SetFlag(SettingId::TopWidthPercent, true);
                                  },
                                  {DocumentId::FunctionsInc},
                                  {{DocumentId::FunctionsInc, 19, std::string(kHeaderTableStart) + "100%"}}},
                    SettingsCase {
                        "TopWidthSteppedBelowZero",
                        [](SkinSettings& s) { SetField(s, SettingId::TopWidth, StepNumberText("0", -1).c_str()); },
                        {DocumentId::FunctionsInc},
                        {{DocumentId::FunctionsInc, 19, std::string(kHeaderTableStart) + "-1"}}},
                    SettingsCase {"IndexWidthInPerCent",
                                  [](SkinSettings& s) {
                                      SetField(s, SettingId::IndexWidth, "100");
                                      s.SetFlag(SettingId::IndexWidthPercent, true);
                                  },
                                  {DocumentId::Index},
                                  {{DocumentId::Index, 14, "<table width=\"100%"},
                                   {DocumentId::Index, 15,
                                    "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\">"}}},
                    SettingsCase {"NormalPercentOnly",
                                  [](SkinSettings& s) { s.SetFlag(SettingId::NormalWidthPercent, true); },
                                  {DocumentId::Normal},
                                  {{DocumentId::Normal, 24, "<table width=\"760%"}}},
                    SettingsCase {"NoMenuPercentOnly",
                                  [](SkinSettings& s) { s.SetFlag(SettingId::NoMenuWidthPercent, true); },
                                  {DocumentId::NoMenu},
                                  {{DocumentId::NoMenu, 21, "<table width=\"760%"}}},
                    SettingsCase {"LeadingZerosRead",
                                  [](SkinSettings& s) { SetField(s, SettingId::IndexWidth, "007"); },
                                  {DocumentId::Index},
                                  {{DocumentId::Index, 14, "<table width=\"7"}}},
                    SettingsCase {"SignAfterDigitsReadsZero",
                                  [](SkinSettings& s) { SetField(s, SettingId::NormalWidth, "7-"); },
                                  {DocumentId::Normal},
                                  {{DocumentId::Normal, 24, "<table width=\"0"}}},
                    SettingsCase {"DecimalSeparatorReadsZero",
                                  [](SkinSettings& s) { SetField(s, SettingId::NoMenuWidth, "1,5"); },
                                  {DocumentId::NoMenu},
                                  {{DocumentId::NoMenu, 21, "<table width=\"0"}}},
                    SettingsCase {"HexadecimalRead",
                                  [](SkinSettings& s) { SetField(s, SettingId::IndexWidth, "$1F"); },
                                  {DocumentId::Index},
                                  {{DocumentId::Index, 14, "<table width=\"31"}}},
                    SettingsCase {"OutOfRangeReadsZero",
                                  [](SkinSettings& s) { SetField(s, SettingId::IndexWidth, "2147483648"); },
                                  {DocumentId::Index},
                                  {{DocumentId::Index, 14, "<table width=\"0"}}},
                    SettingsCase {"EmptiedWidthReadsZero",
                                  [](SkinSettings& s) { SetField(s, SettingId::TopWidth, ""); },
                                  {DocumentId::FunctionsInc},
                                  {{DocumentId::FunctionsInc, 19, std::string(kHeaderTableStart) + "0"}}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Colours, SettingsCaseTest,
    testing::Values(SettingsCase {"EmptiedStyleColour",
                                  [](SkinSettings& s) { s.SetText(SettingId::CalendarTitleText, ""); },
                                  {DocumentId::Style},
                                  {{DocumentId::Style, 18, "  color: ;"}}},
                    SettingsCase {"EmptiedSlotColour",
                                  [](SkinSettings& s) { s.SetText(SettingId::CommentHeadColor, ""); },
                                  {DocumentId::FunctionsInc},
                                  {{DocumentId::FunctionsInc, 2, "$color[1] = '';   // kolor uzytkownika - nagłówek"}}},
                    SettingsCase {"ColourNamesAndCaseKept",
                                  [](SkinSettings& s) {
                                      // Two settings for two documents: PageBg goes to the style
                                      // sheet and IndexBodyText to index.php. Neither the name red
                                      // nor the small letters of #ffcc00 may be turned into the
                                      // form #RRGGBB.
                                      s.SetText(SettingId::PageBg, "red");
                                      s.SetText(SettingId::IndexBodyText, "#ffcc00");
                                  },
                                  {DocumentId::Style, DocumentId::Index},
                                  {{DocumentId::Style, 137, "  background-color: red;"}}},
                    SettingsCase {"SameColourInBothMainBoxes",
                                  [](SkinSettings& s) { s.SetText(SettingId::MainBlockTitleBg, "#123456"); },
                                  {DocumentId::FunctionsInc},
                                  {{DocumentId::FunctionsInc, 143,
                                    "echo '<table align=\"center\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                                    "border=\"0\"><tr><td class=\"title\" bgcolor=\"#123456\"><b>';"},
                                   {DocumentId::FunctionsInc, 189,
                                    "echo '<table align=\"center\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                                    "border=\"0\"><tr><td class=\"title\" bgcolor=\"#123456\"><b>';"}}},
                    SettingsCase {"BorderColoursReachNoDocument",
                                  [](SkinSettings& s) {
                                      // With no document listed, all five have to equal the
                                      // defaults although both settings have changed.
                                      s.SetText(SettingId::TextAreaBorder, "#123456");
                                      s.SetText(SettingId::InputBorder, "#654321");
                                  },
                                  {},
                                  {}},
                    SettingsCase {"LinkColourWithoutSemicolon",
                                  [](SkinSettings& s) { s.SetText(SettingId::LinkText, "#0000FF"); },
                                  {DocumentId::Style},
                                  {{DocumentId::Style, 226, "a:link    { text-decoration: none; color: #0000FF}"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values inside the PHP strings of functions.inc.php are escaped so PHP prints them as typed;
// every other document takes them unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsCaseTest,
    testing::Values(
        SettingsCase {
            "SkinNameReachesNoDocument", [](SkinSettings& s) { s.SetText(SettingId::SkinName, "x"); }, {}, {}},
        SettingsCase {"ApostropheInSiteName",
                      [](SkinSettings& s) { s.SetText(SettingId::SiteName, "Kasia's Place"); },
                      {DocumentId::FunctionsInc},
                      {{DocumentId::FunctionsInc, 20,
                        "\"><tr><td width=\"100%\" class=\"bigtitle\"><center><a href=\"index.php\">Kasia\\'s "
                        "Place</a></center>';"}}},
        SettingsCase {
            "BackslashEndingSiteName",
            [](SkinSettings& s) { s.SetText(SettingId::SiteName, "C:\\"); },
            {DocumentId::FunctionsInc},
            {{DocumentId::FunctionsInc, 20,
              "\"><tr><td width=\"100%\" class=\"bigtitle\"><center><a href=\"index.php\">C:\\\\</a></center>';"}}},
        SettingsCase {"HtmlInSiteNameKept",
                      [](SkinSettings& s) { s.SetText(SettingId::SiteName, "<b>\"A&B\"</b>"); },
                      {DocumentId::FunctionsInc},
                      {{DocumentId::FunctionsInc, 20,
                        "\"><tr><td width=\"100%\" class=\"bigtitle\"><center><a "
                        "href=\"index.php\"><b>\"A&B\"</b></a></center>';"}}},
        SettingsCase {"ApostropheInSlotColour",
                      [](SkinSettings& s) { s.SetText(SettingId::ListRowColor1, "#FF'\\"); },
                      {DocumentId::FunctionsInc},
                      {{DocumentId::FunctionsInc, 6,
                        "$color[5] = '#FF\\'\\\\';   // 1 kolor listy (forum, panel admina, itp.)"}}},
        SettingsCase {"ApostropheInStyleColourUnchanged",
                      [](SkinSettings& s) { s.SetText(SettingId::PageBg, "it's\\"); },
                      {DocumentId::Style},
                      {{DocumentId::Style, 137, "  background-color: it's\\;"}}},
        SettingsCase {
            "ApostropheInLayoutColourUnchanged",
            [](SkinSettings& s) { s.SetText(SettingId::NoMenuBodyText, "'"); },
            {DocumentId::NoMenu},
            {{DocumentId::NoMenu, 10,
              ".text     { font-family: Verdana; font-size: 12px; text-align: justify; padding-top: 3px; "
              "padding-right: 5px; padding-bottom: 3px; padding-left: 5px; color: '; font-weight: normal} "}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layouts are run as PHP: a "<" of a value must not open PHP code there or end the
// style element, so it becomes the CSS escape; functions.inc.php and style.css keep it.
constexpr const char* kPayload = "red;}</style><?php system('id'); ?><style>";
// The three < of the payload each become \3C and a blank, while > and the apostrophes stay. The
// blank belongs to the escape: CSS would otherwise read a following hexadecimal digit as part of
// it.
constexpr const char* kEscapedPayload = "red;}\\3C /style>\\3C ?php system('id'); ?>\\3C style>";

// Each layout gets a value with <, and the last two cases show the documents that keep it. In
// "<<?=" both signs are replaced, which gives "\3C \3C ?=". In "<? a \3C" only the real < changes;
// the \3C that was typed stays as it is, so its backslash is not doubled.
INSTANTIATE_TEST_SUITE_P(
    LessThan, SettingsCaseTest,
    testing::Values(
        SettingsCase {"IndexBodyTextEscaped",
                      [](SkinSettings& s) { s.SetText(SettingId::IndexBodyText, kPayload); },
                      {DocumentId::Index},
                      {{DocumentId::Index, 3,
                        std::string(".text     { font-family: Verdana; font-size: 11px; text-align: justify; "
                                    "padding-top: 3px; padding-right: 5px; padding-bottom: 3px; padding-left: 5px; "
                                    "color: ")
                            + kEscapedPayload + "; font-weight: normal} --></style></head>"}}},
        SettingsCase {"NormalBodyTextEscaped",
                      [](SkinSettings& s) { s.SetText(SettingId::NormalBodyText, "<<?="); },
                      {DocumentId::Normal},
                      {{DocumentId::Normal, 10,
                        ".text     { font-family: Verdana; font-size: 12px; text-align: justify; padding-top: 3px; "
                        "padding-right: 5px; padding-bottom: 3px; padding-left: 5px; color: \\3C \\3C ?=; "
                        "font-weight: normal}"}}},
        SettingsCase {"NoMenuBodyTextEscaped",
                      [](SkinSettings& s) { s.SetText(SettingId::NoMenuBodyText, "<? a \\3C"); },
                      {DocumentId::NoMenu},
                      {{DocumentId::NoMenu, 10,
                        ".text     { font-family: Verdana; font-size: 12px; text-align: justify; padding-top: 3px; "
                        "padding-right: 5px; padding-bottom: 3px; padding-left: 5px; color: \\3C ? a \\3C; "
                        "font-weight: normal} "}}},
        SettingsCase {"StyleSheetKeepsLessThan",
                      [](SkinSettings& s) { s.SetText(SettingId::PageBg, kPayload); },
                      {DocumentId::Style},
                      {{DocumentId::Style, 137, std::string("  background-color: ") + kPayload + ";"}}},
        SettingsCase {"FunctionsKeepLessThan",
                      [](SkinSettings& s) { s.SetText(SettingId::CommentHeadColor, "<?php"); },
                      {DocumentId::FunctionsInc},
                      {{DocumentId::FunctionsInc, 2, "$color[1] = '<?php';   // kolor uzytkownika - nagłówek"}}}),
    [](const auto& info) { return std::string(info.param.name); });

std::size_t Characters(std::string_view utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

TEST(GenerationRun, LaysOutTheStyleSheetHeaderFromTheAddress)
{
    // The text before the address takes 31 characters and the bracket with the comment end takes
    // 3, so a line of 70 leaves 36 for the address. An address of 19 characters is followed by 17
    // blanks and one of 36 by none. One of 40 is not cut; the line grows to 74.
    const struct {
        std::string url;
        std::string line;
    } cases[] = {
        {"https://example.org", "/* oficjalnej stronie KELVORA (https://example.org)                 */"},
        {std::string(36, 'u'), "/* oficjalnej stronie KELVORA (" + std::string(36, 'u') + ")*/"},
        {std::string(40, 'u'), "/* oficjalnej stronie KELVORA (" + std::string(40, 'u') + ")*/"},
        // Letters beyond ASCII are one character each, as on disk: "żółw" is 4, not 7 bytes' worth.
        {"https://żółw.example", "/* oficjalnej stronie KELVORA (https://żółw.example)                */"},
        {"https://" + std::string(24, 'u') + "ęęęę",
         "/* oficjalnej stronie KELVORA (https://" + std::string(24, 'u') + "ęęęę)*/"},
    };
    for (const auto& c : cases) {
        SkinDocumentSet documents;
        ProgressLog log;
        // Of the two addresses, the second is the one the header shows.
        RunGeneration(SkinSettings(), documents, log, {"https://g.example/", c.url});
        EXPECT_EQ(documents[DocumentId::Style].lines[3], c.line);
        // Longer addresses push the line past 70 characters, so only those that fit are held to
        // the width.
        if (Characters(c.url) <= 36) {
            // Counted in characters: the last case has 70 of them but 74 bytes, since each ę takes
            // two. Padding by bytes would come out too short for żółw.
            EXPECT_EQ(Characters(documents[DocumentId::Style].lines[3]), 70u);
        }
    }
}

}  // namespace
}  // namespace kelvora
