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

// Throws when the output is not JSON, so the callers assert the status first and show the tool's
// error text instead.
nlohmann::json SettingsOf(const test::ProcessResult& result)
{
    return nlohmann::json::parse(result.out);
}

TEST(DesignOption, StartsFromTheDesignBeforeSettingsAndSet)
{
    const test::ProcessResult result = test::RunToolInProcess(
        {"--design", "#1E6FB8", "--mode", "dark", "--contrast", "aaa", "--set", "SiteName=Moja", "--print-settings"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json settings = SettingsOf(result);
    // The expected design is built directly from the same colour, mode and level, so the test
    // follows the design code and pins no derived colour. 0x1E, 0x6F, 0xB8 is the #1E6FB8 of the
    // command line, and nullopt stands for the accent that was not given.
    const SkinSettings design = MakeDesign({{0x1E, 0x6F, 0xB8}, std::nullopt, DesignMode::Dark, ContrastLevel::AAA});
    EXPECT_EQ(settings["PageBg"], design.Text(SettingId::PageBg));
    EXPECT_EQ(settings["ScrollbarFace"], "#1E6FB8");
    EXPECT_EQ(settings["SiteName"], "Moja");
    // Compared as a number: a setting written as the text "760" would fail here.
    EXPECT_EQ(settings["TopWidth"], 760);
    EXPECT_EQ(test::RunToolInProcess({"--design", "#1E6FB8", "--mode", "dark", "--contrast", "aaa", "--check"}).status,
              0);
    // A CSS name and an accent.
    const test::ProcessResult named =
        test::RunToolInProcess({"--design", "teal", "--accent", "rgb(200, 60, 0)", "--print-settings"});
    ASSERT_EQ(named.status, 0) << named.err;
    // The name comes out as its hex value: teal is 0, 128, 128, so #008080.
    EXPECT_EQ(SettingsOf(named)["ScrollbarFace"], "#008080");
}

TEST(CheckOption, RatesAtTheLevelAskedFor)
{
    // #5A5A5A on white is 6.90:1: enough for AA, not for AAA.
    const std::vector<std::string> design {"--preset", "light", "--set", "BlockText=#5A5A5A"};
    // The second run is built on the first, so both check the same design and differ only in the
    // level and the form of the output.
    std::vector<std::string> aa = design;
    aa.push_back("--check");
    EXPECT_EQ(test::RunToolInProcess(aa).status, 0);
    std::vector<std::string> aaa = aa;
    aaa.insert(aaa.end(), {"--contrast", "aaa", "--json"});
    const test::ProcessResult result = test::RunToolInProcess(aaa);
    // Status 1 tells that the check ran and found failing pairs, as against 0 when they pass.
    EXPECT_EQ(result.status, 1);
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["level"], "AAA");
    // The key belongs to a repair, and this run asked for none.
    EXPECT_FALSE(json.contains("contrastChanges"));
    for (const nlohmann::json& pair : json["pairs"]) {
        if (pair["text"] == "BlockText" && pair["background"] == "LeftBlockTextBg") {
            EXPECT_EQ(pair["result"], "FAIL");
            // AAA asks 7:1 of normal text where AA asks 4.5:1, so the 6.90 of this pair lies
            // between the two.
            EXPECT_DOUBLE_EQ(pair["minimum"].get<double>(), 7.0);
        }
    }
}

TEST(FixContrastOption, RepairsTheDefaultsAndSaysWhatChanged)
{
    // The check rates the colours as they are after the repair, which is why the status is 0
    // although the message below names a pair that needed mending.
    const test::ProcessResult result = test::RunToolInProcess({"--fix-contrast", "--check"});
    EXPECT_EQ(result.status, 0) << result.out;
    // The numbers can be followed by hand. #767676 has 4.54:1 against white, just over the 4.5 of
    // AA. White has lightness 1 in OKLab and this grey about 0.566, so the move is 0.434. The old
    // value stands in quotes as it was set, the new one without.
    EXPECT_NE(result.err.find("kelvora-skin: contrast: InputText \"#FFFFFF\" -> #767676 (moved 0.434 in OKLab; "
                              "mends InputText on InputBg)\n"),
              std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.ends_with("kelvora-skin: contrast at AA: 9 colours changed\n")) << result.err;
    // The counts must add up: 68 passed, none failed and none unrated make the 68 pairs.
    EXPECT_TRUE(result.out.ends_with("68 pairs at AA: 68 pass, 0 fail, 0 not rated; 0 warnings\n"));
}

TEST(FixContrastOption, PutsTheChangesIntoTheJsonOfTheCheck)
{
    const test::ProcessResult result =
        test::RunToolInProcess({"--fix-contrast", "--contrast", "aaa", "--check", "--json"});
    EXPECT_EQ(result.status, 0);
    // With --json the changes go into the document, so standard error stays empty, unlike in the
    // run above.
    EXPECT_EQ(result.err, "");
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_TRUE(json["passed"].get<bool>());
    ASSERT_EQ(json["contrastChanges"].size(), 6u);
    const nlohmann::json& first = json["contrastChanges"][0];
    EXPECT_EQ(first["setting"], "CommentHeadColor");
    EXPECT_EQ(first["oldValue"], "#000000");
    // #959595 gives black text about 7.01:1, while #949494 gives 6.92:1, so this is the darkest
    // grey on which black reaches AAA.
    EXPECT_EQ(first["newValue"], "#959595");
    // The whole list is compared, so the change must name this one pair and no other.
    EXPECT_EQ(first["mends"], nlohmann::json::parse(R"([{"text": "TitleText", "background": "CommentHeadColor"}])"));
}

// At AAA this design leaves TitleText no colour: it must stay dark on the fixed #C0C0C0 of the
// block titles and LinkText light on the black ListRowColor2, while PageBg carries both. The
// one background that passed with all its texts and moved all the same is marked, and said so.
TEST(FixContrastOption, NamesABackgroundMovedOnlyBecauseNoRepairKeepsIt)
{
    const std::string design = KELVORA_TEST_DATA_DIR "/contrast/no-repair-keeps-every-background.json";
    const test::ProcessResult told =
        test::RunToolInProcess({"--settings", design, "--fix-contrast", "--contrast", "aaa", "--check"});
    EXPECT_EQ(told.status, 0) << told.out;
    // The old value keeps the spelling of the settings file, "black", while the new one is written
    // in hex. From black to white is the full range of OKLab lightness, hence 1.000.
    EXPECT_NE(told.err.find("kelvora-skin: contrast: ListRowColor2 \"black\" -> #FFFFFF (moved 1.000 in OKLab; passed "
                            "with all its texts; moved because no repair that keeps it exists)\n"),
              std::string::npos)
        << told.err;

    const test::ProcessResult json =
        test::RunToolInProcess({"--settings", design, "--fix-contrast", "--contrast", "aaa", "--check", "--json"});
    const nlohmann::json document = nlohmann::json::parse(json.out);
    EXPECT_TRUE(document["passed"].get<bool>());
    std::vector<std::string> forced;
    for (const nlohmann::json& change : document["contrastChanges"]) {
        if (change["forced"].get<bool>())
            forced.push_back(change["setting"].get<std::string>());
    }
    // Comparing the whole list also fails when a second background is marked as forced.
    EXPECT_EQ(forced, std::vector<std::string>({"ListRowColor2"}));

    // At AA a grey passes on black and white alike: nothing in no failing pair moves, and the
    // black ListRowColor2, which the repair once turned white here, stays.
    const test::ProcessResult aa = test::RunToolInProcess({"--settings", design, "--fix-contrast", "--check", "--json"});
    EXPECT_EQ(aa.status, 0);
    const nlohmann::json aaDocument = nlohmann::json::parse(aa.out);
    // A colour's contrast with white times its contrast with black is always 21. AA on both needs
    // 4.5 × 4.5 = 20.25, which fits: #767676 has 4.54 and 4.62. AAA needs 7 × 7 = 49, which no
    // colour can give, and so the same design forces a move there and none here.
    for (const nlohmann::json& change : aaDocument["contrastChanges"]) {
        EXPECT_FALSE(change["forced"].get<bool>()) << change["setting"];
        EXPECT_NE(change["setting"], "ListRowColor2");
    }
}

TEST(FixContrastOption, SavesTheRepairedDesign)
{
    const test::TestFolder folder;
    const std::filesystem::path skin = folder.Path() / "skin";
    // The repair must come after --set, or the MenuText given here would be saved unrepaired.
    const test::ProcessResult saved =
        test::RunToolInProcess({"--preset", "ocean", "--set", "MenuText=#9AB", "--fix-contrast", "--output", skin.string()});
    ASSERT_EQ(saved.status, 0) << saved.err;
    // Only the start of the new value is pinned, as the test is about saving and not about which
    // colour is chosen.
    EXPECT_NE(saved.err.find("contrast: MenuText \"#9AB\" -> #"), std::string::npos) << saved.err;
    // Reads the saved folder back, so this passes only if the repaired colours, and not the ones
    // asked for, were written.
    EXPECT_EQ(test::RunToolInProcess({"--from", skin.string(), "--check"}).status, 0);
    // A design that passes: nothing changes.
    const test::ProcessResult passing = test::RunToolInProcess({"--preset", "ocean", "--fix-contrast", "--print-settings"});
    // Compared whole, so a passing design may report the summary and no single change.
    EXPECT_EQ(passing.err, "kelvora-skin: contrast at AA: 0 colours changed\n");
    // Compared as parsed JSON, so the settings count and the layout of the text does not.
    EXPECT_EQ(nlohmann::json::parse(passing.out), nlohmann::json::parse(test::RunToolInProcess({"--preset", "ocean", "--print-settings"}).out));
}

}  // namespace
}  // namespace kelvora
