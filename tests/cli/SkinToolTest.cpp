// The tool's run called in-process: its refusals, --print-settings, --help and --version.

#include "BadInputCases.h"
#include "CliTestSupport.h"

#include "cli/SkinTool.h"
#include "generation/BuildConstants.h"
#include "settings/SettingTable.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Google Test builds a new fixture object for each parameter, so one bad-input case never uses the
// TestFolder object of another.
class SkinToolBadInputTest : public testing::TestWithParam<test::BadInputCase> {
protected:
    test::TestFolder folder_;
};

TEST_P(SkinToolBadInputTest, RefusesWithMessageBeforeWritingAnything)
{
    const test::BadInputCase& badCase = GetParam();
    const fs::path file = folder_.Path() / "settings.json";
    const fs::path out = folder_.Path() / "skin";
    // A case without settingsJson leaves settings.json unwritten, so arguments that name it then
    // point to a file this test has not made.
    if (badCase.settingsJson)
        test::WriteBytes(file, *badCase.settingsJson);

    const test::ProcessResult result =
        test::RunToolInProcess(test::ExpandArguments(badCase, file.string(), out.string()));

    EXPECT_EQ(result.status, badCase.status);
    EXPECT_NE(result.err.find(badCase.messageFragment), std::string::npos) << result.err;
    // Searching backwards from position 0 can match at index 0 alone, so this is a starts-with
    // check. A plain find would also accept the prefix further into the message.
    EXPECT_EQ(result.err.rfind("kelvora-skin: ", 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
    // The refusal has to come before even the output path is created, not just before the skin's
    // files are filled in.
    EXPECT_FALSE(fs::exists(out));
}

// The case's own name becomes the test's suffix. Google Test wants these names unique, not empty,
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SkinToolBadInputTest, testing::ValuesIn(test::BadInputCases()),
                         [](const auto& info) { return info.param.name; });

// --print-design-code and --design-code carry a design from one run to another: every built-in
// design there and back, --set on top of either, the names of the run that reads it.
TEST(SkinToolDesignCodeTest, CarriesTheDesignBetweenRuns)
{
    for (const std::string preset : {"defaults", "ocean", "midnight"}) {
        SCOPED_TRACE(preset);
        const test::ProcessResult coded = test::RunToolInProcess(
            {"--preset", preset, "--set", "TopWidth=-7", "--set", "SiteName=Stary", "--print-design-code"});
        ASSERT_EQ(coded.status, 0) << coded.err;
        EXPECT_EQ(coded.err, "");
        ASSERT_TRUE(coded.out.ends_with("\n"));
        const std::string code = coded.out.substr(0, coded.out.size() - 1);
        EXPECT_LE(code.size(), 160u);

        const test::ProcessResult fromCode =
            test::RunToolInProcess({"--design-code", code, "--set", "SiteName=Nowy", "--print-settings"});
        const test::ProcessResult fromPreset = test::RunToolInProcess(
            {"--preset", preset, "--set", "TopWidth=-7", "--set", "SiteName=Nowy", "--print-settings"});
        ASSERT_EQ(fromCode.status, 0) << fromCode.err;
        EXPECT_EQ(fromCode.out, fromPreset.out);

        // A mail that wrapped the code.
        const std::string wrapped = code.substr(0, 40) + "\n   " + code.substr(40);
        EXPECT_EQ(test::RunToolInProcess({"--design-code", wrapped, "--print-design-code"}).out, coded.out);
    }
}

TEST(SkinToolPrintSettingsTest, PrintsEverySettingInRecordOrderWithItsDefaultAndJsonType)
{
    const test::ProcessResult result = test::RunToolInProcess({"--print-settings"});
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");

    // ordered_json keeps the keys as they stand in the text. The ordinary json type sorts them by
    // name, and the order check below would then compare the wrong pairs.
    const auto printed = nlohmann::ordered_json::parse(result.out);
    // This must stop the test on failure, because the loop indexes SettingTable() once per printed
    // entry and a surplus entry would read past the table.
    ASSERT_EQ(printed.size(), kSettingCount);
    std::size_t index = 0;
    for (const auto& [name, value] : printed.items()) {
        const SettingInfo& info = SettingTable()[index++];
        EXPECT_EQ(name, info.name);
        switch (info.type) {
        case SettingType::Colour:
        case SettingType::Text:
            EXPECT_EQ(value, std::string(info.defaultText)) << name;
            break;
        case SettingType::Integer:
            // The comparison is with a JSON number, so a default printed as a quoted string fails
            // even when its digits are right.
            EXPECT_EQ(value, std::stoi(std::string(info.defaultText))) << name;
            break;
        case SettingType::Flag:
            EXPECT_EQ(value, info.defaultText == "true") << name;
            break;
        }
    }
}

TEST(SkinToolPrintSettingsTest, PrintedSettingsReadBackAsTheSameSettings)
{
    SkinSettings changed;
    // Blanks at both ends, a letter outside ASCII, quotes and a backslash are what trimming or
    // faulty escaping would damage.
    changed.SetText(SettingId::SiteName, " Mój \"serwis\" \\ ");
    changed.SetText(SettingId::PageBg, "");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not be an int expression.
    changed.SetInteger(SettingId::TopWidth, -2147483647 - 1);
    changed.SetFlag(SettingId::NoMenuWidthPercent, true);

    SkinSettings readBack;
    ApplySettingsJson(SettingsJsonText(changed), "printed settings", readBack);
    EXPECT_EQ(readBack, changed);
}

TEST(SkinToolPrintSettingsTest, OutputThatCannotBeWrittenFailsWithStatusOne)
{
    std::ostream brokenOut(nullptr);  // every write fails, as on a full disk
    std::ostringstream err;
    EXPECT_EQ(RunSkinTool(std::vector<std::string> {"--print-settings"}, brokenOut, err), 1);
    EXPECT_EQ(err.str(), "kelvora-skin: cannot write to standard output\n");
}

TEST(SkinToolHelpTest, HelpNamesEveryOptionAndVersionNamesTheBuild)
{
    const test::ProcessResult help = test::RunToolInProcess({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"--from", "--settings", "--set", "--output", "--force", "--print-settings", "--version"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // The exit statuses say what the refusal of someone else's documents gives.
    EXPECT_NE(help.out.find("someone else's without --force: nothing written"), std::string::npos) << help.out;

    const test::ProcessResult version = test::RunToolInProcess({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kelvora-skin 0.8 RC1\n");
}

}  // namespace
}  // namespace kelvora
