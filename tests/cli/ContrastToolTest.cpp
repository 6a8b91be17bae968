// --design, --fix-contrast and --contrast: what the tool makes of them and how it words the
// changes, in process.

#include "CliTestSupport.h"

#include "cli/SkinTool.h"
#include "design/BrandDesign.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelvora {
namespace {

nlohmann::json SettingsOf(const test::ProcessResult& result)
{
    // Parsing throws on anything but one JSON document, so a stray progress line on standard
    // output fails the test.
    return nlohmann::json::parse(result.out);
}

TEST(DesignOption, StartsFromTheDesignBeforeSettingsAndSet)
{
    const test::ProcessResult result = test::RunToolInProcess(
        {"--design", "#1E6FB8", "--mode", "dark", "--contrast", "aaa", "--set", "SiteName=Moja", "--print-settings"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json settings = SettingsOf(result);
    // The same design made directly, without the command line: #1E6FB8 is split into its three
    // bytes, and the accent stays empty because no --accent was given.
    const SkinSettings design = MakeDesign({{0x1E, 0x6F, 0xB8}, std::nullopt, DesignMode::Dark, ContrastLevel::AAA});
    EXPECT_EQ(settings["PageBg"], design.Text(SettingId::PageBg));
    EXPECT_EQ(settings["ScrollbarFace"], "#1E6FB8");
    EXPECT_EQ(settings["SiteName"], "Moja");
    EXPECT_EQ(settings["TopWidth"], 760);
    EXPECT_EQ(test::RunToolInProcess({"--design", "#1E6FB8", "--mode", "dark", "--contrast", "aaa", "--check"}).status,
              0);
    // A CSS name and an accent.
    const test::ProcessResult named =
        test::RunToolInProcess({"--design", "teal", "--accent", "rgb(200, 60, 0)", "--print-settings"});
    ASSERT_EQ(named.status, 0) << named.err;
    // The CSS colour teal is rgb(0, 128, 128), hence #008080. The accent must not take the place
    // of the brand colour here.
    EXPECT_EQ(SettingsOf(named)["ScrollbarFace"], "#008080");
}

TEST(CheckOption, RatesAtTheLevelAskedFor)
{
    // #5A5A5A on white is 6.90:1: enough for AA, not for AAA.
    const std::vector<std::string> design {"--preset", "light", "--set", "BlockText=#5A5A5A"};
    std::vector<std::string> aa = design;
    aa.push_back("--check");
    EXPECT_EQ(test::RunToolInProcess(aa).status, 0);
    // Built on aa, so --check is already among the arguments; only the level and the output format
    // are added.
    std::vector<std::string> aaa = aa;
    aaa.insert(aaa.end(), {"--contrast", "aaa", "--json"});
    const test::ProcessResult result = test::RunToolInProcess(aaa);
    EXPECT_EQ(result.status, 1);
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["level"], "AAA");
    // The key belongs to --fix-contrast; a plain check leaves it out altogether, rather than
    // giving an empty list.
    EXPECT_FALSE(json.contains("contrastChanges"));
    for (const nlohmann::json& pair : json["pairs"]) {
        if (pair["text"] == "BlockText" && pair["background"] == "LeftBlockTextBg") {
            EXPECT_EQ(pair["result"], "FAIL");
            // #5A5A5A has a relative luminance of about 0.102, so on white it reaches 1.05 / 0.152
            // = 6.90, which lies between the 4.5 of AA and this 7.0.
            EXPECT_DOUBLE_EQ(pair["minimum"].get<double>(), 7.0);
        }
    }
}

TEST(FixContrastOption, RepairsTheDefaultsAndSaysWhatChanged)
{
    // No preset is given, so the defaults are repaired. The check rates the repaired colours,
    // which is why it exits with 0.
    const test::ProcessResult result = test::RunToolInProcess({"--fix-contrast", "--check"});
    EXPECT_EQ(result.status, 0) << result.out;
    // For a grey, OKLab lightness is the cube root of its linear value. White has 1 and #767676
    // has the cube root of 0.181, about 0.566, so the move is 1 - 0.566 = 0.434.
    EXPECT_NE(result.err.find("kelvora-skin: contrast: InputText \"#FFFFFF\" -> #767676 (moved 0.434 in OKLab; "
                              "mends InputText on InputBg)\n"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.ends_with("kelvora-skin: contrast at AA: 9 colours changed\n")) << result.err;
    EXPECT_TRUE(result.out.ends_with("68 pairs at AA: 68 pass, 0 fail, 0 not rated; 0 warnings\n"));
}

TEST(FixContrastOption, PutsTheChangesIntoTheJsonOfTheCheck)
{
    const test::ProcessResult result =
        test::RunToolInProcess({"--fix-contrast", "--contrast", "aaa", "--check", "--json"});
    EXPECT_EQ(result.status, 0);
    // With --json the changes go into the document on standard output, so the lines that the test
    // above finds on standard error must not appear.
    EXPECT_EQ(result.err, "");
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_TRUE(json["passed"].get<bool>());
    ASSERT_EQ(json["contrastChanges"].size(), 6u);
    const nlohmann::json& first = json["contrastChanges"][0];
    EXPECT_EQ(first["setting"], "CommentHeadColor");
    EXPECT_EQ(first["oldValue"], "#000000");
    // Here a background moves, not a text. Against black, #959595 gives (0.3005 + 0.05) / 0.05 =
    // 7.01, just above the 7.0 of AAA.
    EXPECT_EQ(first["newValue"], "#959595");
    EXPECT_EQ(first["mends"], nlohmann::json::parse(R"([{"text": "TitleText", "background": "CommentHeadColor"}])"));
}

TEST(FixContrastOption, SavesTheRepairedDesign)
{
    const test::TestFolder folder;
    const std::filesystem::path skin = folder.Path() / "skin";
    const test::ProcessResult saved =
        test::RunToolInProcess({"--preset", "ocean", "--set", "MenuText=#9AB", "--fix-contrast", "--output", skin.string()});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // The repair comes after --set, and the message quotes the old value as it was typed, in its
    // three-digit form. The new colour is left open: only its # is matched.
    EXPECT_NE(saved.err.find("contrast: MenuText \"#9AB\" -> #"), std::string::npos) << saved.err;
    // Reading the folder back shows that the repaired colours reached the saved files and not just
    // the messages.
    EXPECT_EQ(test::RunToolInProcess({"--from", skin.string(), "--check"}).status, 0);
    // A design that passes: nothing changes.
    const test::ProcessResult passing = test::RunToolInProcess({"--preset", "ocean", "--fix-contrast", "--print-settings"});
    EXPECT_EQ(passing.err, "kelvora-skin: contrast at AA: 0 colours changed\n");
    // Both outputs are compared as parsed JSON, so the repair may not touch even one setting of a
    // passing design.
    EXPECT_EQ(nlohmann::json::parse(passing.out), nlohmann::json::parse(test::RunToolInProcess({"--preset", "ocean", "--print-settings"}).out));
}

}  // namespace
}  // namespace kelvora
