// The readers of the settings file and of --set: what they accept and how a value lands.

#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace kelvora {
namespace {

// One accepted input and the text the documents then receive for one setting.
struct AcceptedCase {
    // Becomes the last part of the test's name through the lambda at the end of the suite, so it
    // must be unique among the cases and hold only letters, digits and underscores.
    std::string name;
    // Either input may be absent, and a case may give both to show how the second acts on what the
    // first left.
    std::optional<std::string> json;  // a settings file's text, or
    std::optional<std::string> setArgument;  // one --set argument
    SettingId setting;
    // What InsertionText gives, not the input as typed: "007" is expected as "7", and a set
    // percent flag as "%".
    std::string insertion;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it stays in
// the namespace of AcceptedCase. A failure then shows the case's name instead of the raw bytes of
// the struct.
std::ostream& operator<<(std::ostream& stream, const AcceptedCase& acceptedCase)
{
    return stream << acceptedCase.name;
}

class SettingsInputAcceptedTest : public testing::TestWithParam<AcceptedCase> {};

TEST_P(SettingsInputAcceptedTest, ValueReachesTheSetting)
{
    const AcceptedCase& accepted = GetParam();
    SkinSettings settings;
    // The file goes first and the argument second, on the same settings. SetOverridesFile rests on
    // this order: SiteName becomes "from file", then "from set"; the other way round the file's
    // text would win.
    if (accepted.json)
        ApplySettingsJson(*accepted.json, "test", settings);
    if (accepted.setArgument)
        ApplySetArgument(*accepted.setArgument, settings);
    EXPECT_EQ(settings.InsertionText(accepted.setting), accepted.insertion);
}

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// An absent input that already has the type of the AcceptedCase members, for the source a case
// does not use.
std::optional<std::string> None()
{
    return std::nullopt;
}

// The bounds reached here are 64 characters for a colour ("#" and 63 digits), 256 for a text and
// 32 for a number's text (31 blanks and "7"). In the two AfterFile cases the file first sets the
// flag, so the empty insertion can come only from the argument that clears it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsInputAcceptedTest,
    testing::Values(
        // Number fields in a file: a string is a field's text, read by the reading rule.
        AcceptedCase {"FileLeadingZeros", R"({"TopWidth": "007"})", None(), SettingId::TopWidth, "7"},
        AcceptedCase {"FileSignAfterDigits", R"({"TopWidth": "7-"})", None(), SettingId::TopWidth, "0"},
        AcceptedCase {"FileDecimalComma", R"({"IndexWidth": "1,5"})", None(), SettingId::IndexWidth, "0"},
        AcceptedCase {"FileHexText", R"({"NormalWidth": "$FF"})", None(), SettingId::NormalWidth, "255"},
        AcceptedCase {"FileEmptyNumberText", R"({"NoMenuWidth": ""})", None(), SettingId::NoMenuWidth, "0"},
        AcceptedCase {"FileNegativeInteger", R"({"TopWidth": -5})", None(), SettingId::TopWidth, "-5"},
        AcceptedCase {"FileLargestInteger", R"({"TopWidth": 2147483647})", None(), SettingId::TopWidth, "2147483647"},
        AcceptedCase {"FileSmallestInteger", R"({"TopWidth": -2147483648})", None(), SettingId::TopWidth,
                      "-2147483648"},
        AcceptedCase {"FileBorderZero", R"({"LeftBlockBorder": 0})", None(), SettingId::LeftBlockBorder, "0"},
        AcceptedCase {"FileBorderZeroText", R"({"LeftBlockBorder": "00"})", None(), SettingId::LeftBlockBorder, "0"},
        AcceptedCase {"SetBorderZero", None(), "LeftBlockBorder=0", SettingId::LeftBlockBorder, "0"},
        // Colours and texts stand as written; flags are booleans.
        AcceptedCase {"FileEmptyColour", R"({"PageBg": ""})", None(), SettingId::PageBg, ""},
        AcceptedCase {"FileColourWord", R"({"PageBg": "red"})", None(), SettingId::PageBg, "red"},
        AcceptedCase {"FileTextWithBlanks", R"({"SiteName": " Mój serwis "})", None(), SettingId::SiteName,
                      " Mój serwis "},
        AcceptedCase {"FileEscapedLetter", R"({"SiteName": "\u0119"})", None(), SettingId::SiteName, "ę"},
        AcceptedCase {"FileFlagSet", R"({"NormalWidthPercent": true})", None(), SettingId::NormalWidthPercent, "%"},
        AcceptedCase {"FileFlagClear", R"({"NormalWidthPercent": false})", None(), SettingId::NormalWidthPercent, ""},
        AcceptedCase {"FileEmptyObject", "{}", None(), SettingId::SiteName, "YOUR WWW"},
        // The longest values each type takes, counted in characters, not bytes.
        AcceptedCase {"FileColourAtBound", "{\"PageBg\": \"#" + std::string(63, 'F') + "\"}", None(), SettingId::PageBg,
                      "#" + std::string(63, 'F')},
        AcceptedCase {"SetPolishTextAtBound", None(), "SiteName=" + Repeated("\u017C", 256), SettingId::SiteName,
                      Repeated("\u017C", 256)},
        AcceptedCase {"SetNumberTextAtBound", None(), "TopWidth=" + std::string(31, ' ') + "7", SettingId::TopWidth,
                      "7"},
        AcceptedCase {"FileWithByteOrderMark", "\xEF\xBB\xBF{\"SkinName\": \"a\"}", None(), SettingId::SkinName, "a"},
        // --set: the text after the first "=", blanks included; flags take four words.
        AcceptedCase {"SetTextAfterFirstEquals", None(), "SiteName= a=b ", SettingId::SiteName, " a=b "},
        AcceptedCase {"SetEmptyColour", None(), "PageBg=", SettingId::PageBg, ""},
        AcceptedCase {"SetNumberLeadingBlanks", None(), "TopWidth=  12", SettingId::TopWidth, "12"},
        AcceptedCase {"SetNumberPlus", None(), "TopWidth=+5", SettingId::TopWidth, "5"},
        AcceptedCase {"SetFlagTrue", None(), "TopWidthPercent=true", SettingId::TopWidthPercent, "%"},
        AcceptedCase {"SetFlagOne", None(), "TopWidthPercent=1", SettingId::TopWidthPercent, "%"},
        AcceptedCase {"SetFlagZeroAfterFile", R"({"TopWidthPercent": true})", "TopWidthPercent=0",
                      SettingId::TopWidthPercent, ""},
        AcceptedCase {"SetFlagFalseAfterFile", R"({"TopWidthPercent": true})", "TopWidthPercent=false",
                      SettingId::TopWidthPercent, ""},
        AcceptedCase {"SetOverridesFile", R"({"SiteName": "from file"})", "SiteName=from set", SettingId::SiteName,
                      "from set"}),
    [](const auto& info) { return info.param.name; });

// --set takes for a number setting what the number rule reads as a number, and refuses every
// other text, where the window's field would read it as 0: a script hears of its slip.
struct SetNumberCase {
    // The text put after "TopWidth=", and also what the error must carry back unchanged, blanks
    // included.
    std::string value;
    std::optional<std::string> insertion;  // what the documents receive; nothing when refused
};

// GoogleTest calls this to print a parameter. The quotes make the empty value and the one of
// blanks alone visible in a failure.
void PrintTo(const SetNumberCase& c, std::ostream* out)
{
    *out << '"' << c.value << '"';
}

class SetNumberTest : public testing::TestWithParam<SetNumberCase> {};

// One body serves both lists below: a case with an insertion must be taken, and one without must
// throw InputError.
TEST_P(SetNumberTest, TakesOnlyANumber)
{
    SkinSettings settings;
    const std::string argument = "TopWidth=" + GetParam().value;
    if (GetParam().insertion) {
        ApplySetArgument(argument, settings);
        EXPECT_EQ(settings.InsertionText(SettingId::TopWidth), *GetParam().insertion);
        // Ends the accepted case here; going on would apply the argument again and reach the FAIL
        // meant for refused values.
        return;
    }
    try {
        ApplySetArgument(argument, settings);
        // Reached only when nothing was thrown. The message shows what the setting became, which
        // tells a misread number from a default left in place.
        FAIL() << "taken: " << settings.InsertionText(SettingId::TopWidth);
    } catch (const InputError& error) {
        // The fault, setting and value are checked apart from the sentence, so a failure shows
        // whether the structured problem or only its wording differs.
        EXPECT_EQ(error.Problem().fault, InputFault::NotANumber);
        EXPECT_EQ(error.Problem().setting, SettingId::TopWidth);
        EXPECT_EQ(error.Problem().value, GetParam().value);
        EXPECT_EQ(std::string(error.what()),
                  "--set TopWidth: \"" + GetParam().value
                      + "\" is no number; a number is decimal digits after optional blanks and a sign (760, -5), or "
                        "hexadecimal digits after $, x or 0x (0x2F8), from -2147483648 to 2147483647");
    }
    // A refused argument must leave all settings equal to fresh defaults, not just TopWidth.
    EXPECT_EQ(settings, SkinSettings());
}

// Decimal text is bound by the signed 32-bit range, while hexadecimal text gives the 32 bits
// themselves: $FFFFFFFF is 4294967295, which less 4294967296 is -1. Blanks may also stand before a
// prefix, as in " $a".
INSTANTIATE_TEST_SUITE_P(
    Numbers, SetNumberTest,
    testing::Values(SetNumberCase {"760", "760"}, SetNumberCase {"0", "0"}, SetNumberCase {"-0", "0"},
                    SetNumberCase {"007", "7"}, SetNumberCase {"+5", "5"}, SetNumberCase {"  12", "12"},
                    // Negative and large widths are the person's to choose.
                    SetNumberCase {"-120", "-120"}, SetNumberCase {"2147483647", "2147483647"},
                    SetNumberCase {"-2147483648", "-2147483648"}, SetNumberCase {"$FF", "255"},
                    SetNumberCase {"x1f", "31"}, SetNumberCase {"X1F", "31"}, SetNumberCase {"0x10", "16"},
                    SetNumberCase {"0X10", "16"}, SetNumberCase {" $a", "10"}, SetNumberCase {"$FFFFFFFF", "-1"}));

// Each text breaks one part of the rule. "2147483648" and "-2147483649" lie one step outside the
// range, and "$100000000" needs a 33rd bit. Blanks may lead but not follow ("42 "), a sign may not
// precede a hexadecimal prefix ("-$10"), and a prefix needs digits after it ("0x"). The last value
// is a digit outside ASCII, written as its two UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    NoNumbers, SetNumberTest,
    testing::Values(SetNumberCase {"", std::nullopt}, SetNumberCase {"   ", std::nullopt},
                    SetNumberCase {"-", std::nullopt}, SetNumberCase {"+", std::nullopt},
                    SetNumberCase {"abc", std::nullopt}, SetNumberCase {"wide", std::nullopt},
                    SetNumberCase {"1e9", std::nullopt}, SetNumberCase {"50;}body{", std::nullopt},
                    SetNumberCase {"42 ", std::nullopt}, SetNumberCase {"4 2", std::nullopt},
                    SetNumberCase {"1.5", std::nullopt}, SetNumberCase {"1,5", std::nullopt},
                    SetNumberCase {"7px", std::nullopt}, SetNumberCase {"+-1", std::nullopt},
                    SetNumberCase {"2147483648", std::nullopt}, SetNumberCase {"-2147483649", std::nullopt},
                    SetNumberCase {"99999999999", std::nullopt}, SetNumberCase {"$", std::nullopt},
                    SetNumberCase {"0x", std::nullopt}, SetNumberCase {"$G", std::nullopt},
                    SetNumberCase {"-$10", std::nullopt}, SetNumberCase {"+0x10", std::nullopt},
                    SetNumberCase {"$100000000", std::nullopt}, SetNumberCase {"\xD9\xA1", std::nullopt}));

// A settings file's text for a number is read as a window field reads it: "7-" is 0 there.
TEST(SetNumberTest, WindowRuleStaysForTheField)
{
    SkinSettings settings;
    // The same "wide" is refused in the NoNumbers list; the field's reader turns it into 0 and
    // throws nothing.
    settings.SetFromFieldText(SettingId::TopWidth, "wide");
    EXPECT_EQ(settings.InsertionText(SettingId::TopWidth), "0");
}

TEST(SettingsInputTest, RefusedFileChangesNoSetting)
{
    // The good value before the bad one must not slip in.
    SkinSettings settings;
    // The text is valid JSON, so the refusal comes from the type of TopWidth's value and not from
    // a syntax error that would stop the reading before SiteName.
    EXPECT_THROW(ApplySettingsJson(R"({"SiteName": "changed", "TopWidth": true})", "test", settings), InputError);
    EXPECT_EQ(settings, SkinSettings());
}

TEST(SettingsInputTest, MessageNamesTheSource)
{
    SkinSettings settings;
    try {
        ApplySettingsJson(R"({"PageBg": 1})", "settings file \"my.json\"", settings);
        FAIL() << "no error";
    } catch (const InputError& error) {
        // Searching backwards from position 0 can match only at the very start, so the result is 0
        // when the message begins with the source and the setting's name, and npos otherwise.
        EXPECT_EQ(std::string(error.what()).rfind("settings file \"my.json\": PageBg ", 0), 0u) << error.what();
    }
}

TEST(SettingsInputTest, HugeUnknownNameGivesAShortMessage)
{
    // The name is cut in the message and not compared with every setting.
    const std::string name(1000000, 'x');
    SkinSettings settings;
    try {
        ApplySettingsJson("{\"" + name + "\": 1}", "test", settings);
        FAIL() << "no error";
    } catch (const InputError& error) {
        // A bound far below the name's million bytes: it fails if the message repeats the name in
        // full, yet leaves the wording free.
        EXPECT_LT(std::string(error.what()).size(), 200u);
        EXPECT_EQ(std::string(error.what()).find("did you mean"), std::string::npos) << error.what();
    }
}

TEST(SettingsInputTest, ShortenedNameEndsOnACharacter)
{
    // 63 letters and a two-byte "ę" at bytes 64-65: the cut falls before the "ę".
    SkinSettings settings;
    try {
        // The name is 63 + 2 + 4 = 69 bytes. A cut at 64 bytes would keep only the first byte of
        // "ę" and leave broken UTF-8. The "t" after \x99 is no hexadecimal digit, so the escape
        // ends where it should.
        ApplySetArgument(std::string(63, 'a') + "\xC4\x99tail=1", settings);
        FAIL() << "no error";
    } catch (const InputError& error) {
        // The count in brackets is that of the whole name, not of the 63 letters shown.
        EXPECT_NE(std::string(error.what()).find("\"" + std::string(63, 'a') + "...\" (69 bytes)"), std::string::npos)
            << error.what();
    }
}

TEST(SettingsFileTest, WrittenFileReadsBackTheSameSettings)
{
    // mkdtemp writes the unique name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char folder[] = "/tmp/kelvora-settings-XXXXXX";
    // Fatal on failure, since everything after it needs the folder.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path file = std::filesystem::path(folder) / "skin.json";
    SkinSettings changed;
    // One value of each kind goes through the file: a text with a letter outside ASCII, a negative
    // integer and a flag.
    changed.SetText(SettingId::SiteName, "Mój serwis");
    changed.SetInteger(SettingId::TopWidth, -7);
    changed.SetFlag(SettingId::TopWidthPercent, true);
    WriteSettingsFile(file, changed);
    // Starts from the defaults, so the three changed values can reach it only through the file.
    SkinSettings readBack;
    ApplySettingsFile(file, readBack);
    EXPECT_EQ(readBack, changed);

    // A folder in the file's place: the write fails and says where.
    try {
        WriteSettingsFile(folder, changed);
        FAIL() << "no error";
    } catch (const std::system_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::string("Cannot write file ") + folder), std::string::npos)
            << error.what();
    }
    std::filesystem::remove_all(folder);
}

struct NearestCase {
    std::string typed;
    // The name to be suggested, spelled as the setting is; nothing when no name is close enough.
    std::optional<std::string> nearest;
};

class NearestSettingNameTest : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestSettingNameTest, SuggestsOnlyCloseNames)
{
    const auto nearest = NearestSettingName(GetParam().typed);
    // The streamed *nearest is evaluated only if the comparison with nullopt fails, which is when
    // there is a name to read.
    if (GetParam().nearest)
        EXPECT_EQ(nearest, *GetParam().nearest);
    else
        EXPECT_EQ(nearest, std::nullopt) << *nearest;
}

// The close names differ by letter case, two swapped letters, or one letter missing or added. "x"
// and the empty text get no suggestion, and neither do 65 letters, the short counterpart of the
// million-letter name above.
INSTANTIATE_TEST_SUITE_P(Cases, NearestSettingNameTest,
                         testing::Values(NearestCase {"pagebg", "PageBg"}, NearestCase {"TopWidht", "TopWidth"},
                                         NearestCase {"SiteNam", "SiteName"}, NearestCase {"OTex", "OText"},
                                         NearestCase {"Scrollbar3DLight", "Scrollbar3dLight"},
                                         NearestCase {"InputBorders", "InputBorder"},
                                         NearestCase {"Wallpaper", std::nullopt}, NearestCase {"x", std::nullopt},
                                         NearestCase {"", std::nullopt},
                                         NearestCase {std::string(65, 'x'), std::nullopt}));

}  // namespace
}  // namespace kelvora
