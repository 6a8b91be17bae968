// --check, --preview, --preset and --list-presets: in-process where only the output matters,
// as the real program where PHP runs or the PATH matters.

#include "CliTestSupport.h"
#include "ChildProcess.h"

#include "cli/SkinTool.h"
#include "presets/Presets.h"
#include "settings/SettingsFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesStartingWith(const std::string& text, std::string_view start)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(start))
            lines.push_back(line);
    }
    return lines;
}

TEST(Check, TheDefaultsFailWhereTextMeetsItsOwnColour)
{
    const test::ProcessResult result = test::RunToolInProcess({"--check"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> failures = LinesStartingWith(result.out, "FAIL");
    EXPECT_EQ(failures.size(), 19u);
    EXPECT_NE(result.out.find(
                  "FAIL        1.00 (needs 4.50) ListHeadTextColor #000000 on ListHeadColor #000000: nagłówek listy\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find(
                  "FAIL        1.00 (needs 4.50) InputText #FFFFFF on InputBg #FFFFFF: pola formularzy (input)\n"),
              std::string::npos);
    EXPECT_NE(result.out.find(
                  "PASS       21.00 (needs 4.50) TitleText #000000 on LeftBlockTitleBg #FFFFFF: tytuł lewego bloku\n"),
              std::string::npos);
    EXPECT_TRUE(result.out.ends_with("pass, 19 fail, 0 not rated; 0 warnings\n")) << result.out;
}

TEST(Check, ADesignedPresetPasses)
{
    for (const Preset& preset : Presets().subspan(1)) {
        const test::ProcessResult result = test::RunToolInProcess({"--check", "--preset", std::string(preset.name)});
        EXPECT_EQ(result.status, 0) << preset.name << "\n" << result.out;
        EXPECT_TRUE(LinesStartingWith(result.out, "FAIL").empty()) << preset.name;
    }
}

TEST(Check, AsJsonRatesAndWarns)
{
    const test::ProcessResult result =
        test::RunToolInProcess({"--check", "--json", "--preset", "light", "--set", "PageBg=red;}", "--set",
                                "BlockText=#777777", "--set", "MenuText=#000"});
    EXPECT_EQ(result.status, 1);
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_FALSE(json["passed"].get<bool>());
    EXPECT_EQ(json["warnings"], nlohmann::json::parse(R"([
        {"kind": "not a colour", "setting": "PageBg", "value": "red;}"},
        {"kind": "unsafe", "setting": "PageBg", "value": "red;}"}])"));
    int notRated = 0;
    for (const nlohmann::json& pair : json["pairs"]) {
        if (pair["background"] == "PageBg") {
            EXPECT_EQ(pair["result"], "NOT RATED");
            EXPECT_TRUE(pair["ratio"].is_null());
            ++notRated;
        }
        if (pair["text"] == "BlockText" && pair["background"] == "LeftBlockTextBg") {
            EXPECT_EQ(pair["textValue"], "#777777");
            EXPECT_EQ(pair["backgroundValue"], "#FFFFFF");
            EXPECT_DOUBLE_EQ(pair["ratio"].get<double>(), 4.48);
            EXPECT_DOUBLE_EQ(pair["minimum"].get<double>(), 4.5);
            EXPECT_EQ(pair["result"], "FAIL");
            EXPECT_EQ(pair["where"], "treść lewego bloku");
        }
        if (pair["text"] == "MenuText" && pair["background"] == "LeftBlockTextBg") {
            EXPECT_DOUBLE_EQ(pair["ratio"].get<double>(), 21.0);
        }
    }
    EXPECT_EQ(notRated, 5);
}

TEST(Check, SettingsApplyOverThePresetInTheirOrder)
{
    test::TestFolder folder;
    test::WriteBytes(folder / "s.json", R"({"LinkText": "#111111", "PageBg": "#222222"})");
    const test::ProcessResult result =
        test::RunToolInProcess({"--check", "--json", "--preset", "dark", "--settings", (folder / "s.json").string(),
                                "--set", "PageBg=#333333"});
    const nlohmann::json json = nlohmann::json::parse(result.out);
    const SkinSettings dark = PresetSettings(*FindPreset("dark"));
    for (const nlohmann::json& pair : json["pairs"]) {
        if (pair["text"] == "LinkText") {
            EXPECT_EQ(pair["textValue"], "#111111");
        }
        if (pair["background"] == "PageBg") {
            EXPECT_EQ(pair["backgroundValue"], "#333333");
        }
        if (pair["background"] == "NewsTextBg") {
            EXPECT_EQ(pair["backgroundValue"], dark.Text(SettingId::NewsTextBg));
        }
    }
}

TEST(Check, RatesASavedSkinReadBackWithFrom)
{
    test::TestFolder folder;
    const fs::path skin = folder / "skin";
    ASSERT_EQ(test::RunToolInProcess({"--preset", "forest", "--output", skin.string()}).status, 0);
    const test::ProcessResult clean = test::RunToolInProcess({"--check", "--from", skin.string()});
    EXPECT_EQ(clean.status, 0) << clean.out << clean.err;
    const test::ProcessResult failing =
        test::RunToolInProcess({"--check", "--from", skin.string(), "--set", "InputBg=#DCEBD9"});
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(LinesStartingWith(failing.out, "FAIL").size(), 1u) << failing.out;
}

// A value holding control characters, put into a saved skin by hand, is not read as the
// setting; the check shows what it rates with nothing a terminal would obey.
TEST(Check, AHostileSkinPrintsNoControlCharacters)
{
    test::TestFolder folder;
    const fs::path skin = folder / "skin";
    ASSERT_EQ(test::RunToolInProcess({"--preset", "forest", "--output", skin.string()}).status, 0);
    std::string style = test::ReadBytes(skin / "style.css");
    const std::size_t at = style.find("  background-color: ", style.find("body {"));
    style.replace(at, style.find(';', at) - at, "  background-color: \x1B]0;TITLE\x07\x1B[2J#FFFFFF");
    test::WriteBytes(skin / "style.css", style);
    const test::ProcessResult result = test::RunToolInProcess({"--check", "--from", skin.string()});
    for (const std::string* text : {&result.out, &result.err}) {
        for (const char c : *text) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "byte " << static_cast<int>(byte);
        }
    }
    EXPECT_NE(result.err.find("PageBg could not be read"), std::string::npos) << result.err;
}

TEST(PrintSettings, StartsFromThePreset)
{
    const test::ProcessResult result =
        test::RunToolInProcess({"--print-settings", "--preset", "amber", "--set", "SkinName=moja"});
    EXPECT_EQ(result.status, 0);
    SkinSettings expected = PresetSettings(*FindPreset("amber"));
    expected.SetText(SettingId::SkinName, "moja");
    EXPECT_EQ(result.out, SettingsJsonText(expected));
}

// A design, built in or from a colour, gives colours and widths: the names stay the defaults'.
TEST(PrintSettings, ADesignCarriesNoNames)
{
    const SkinSettings defaults;
    for (const std::vector<std::string>& design :
         {std::vector<std::string> {"--preset", "midnight"}, std::vector<std::string> {"--preset", "ocean"},
          std::vector<std::string> {"--design", "#2A9D8F", "--mode", "dark"}}) {
        std::vector<std::string> arguments {"--print-settings"};
        arguments.insert(arguments.end(), design.begin(), design.end());
        const test::ProcessResult result = test::RunToolInProcess(arguments);
        ASSERT_EQ(result.status, 0) << design[1] << result.err;
        SkinSettings printed;
        ApplySettingsJson(result.out, "printed", printed);
        EXPECT_EQ(printed.Text(SettingId::SkinName), defaults.Text(SettingId::SkinName)) << design[1];
        EXPECT_EQ(printed.Text(SettingId::SiteName), defaults.Text(SettingId::SiteName)) << design[1];
        EXPECT_NE(printed.Text(SettingId::PageBg), defaults.Text(SettingId::PageBg)) << design[1];
    }
}

TEST(ListPresets, NamesEveryDesignWithItsLabel)
{
    const test::ProcessResult result = test::RunToolInProcess({"--list-presets"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "defaults\tUstawienia domyślne\nlight\tJasny\ndark\tCiemny\nocean\tMorski\nforest\tLeśny\n"
              "amber\tBursztynowy\nplum\tŚliwkowy\nmidnight\tNocny\n");
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    const char* fragment;
};

class CheckAndPreviewRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CheckAndPreviewRefusal, ExitsWithStatusTwoAndWritesNothing)
{
    test::TestFolder folder;
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument == "DIR")
            argument = (folder / "out").string();
    }
    const test::ProcessResult result = test::RunToolInProcess(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find(GetParam().fragment), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(folder / "out"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAndPreviewRefusal,
    testing::Values(Refusal {"UnknownPreset", {"--check", "--preset", "neon"}, "no design is called \"neon\""},
                    Refusal {"PresetOfTheWrongCase", {"--preview", "DIR", "--preset", "Dark"}, "--list-presets"},
                    Refusal {"CheckAndOutput", {"--check", "--output", "DIR"}, "give one"},
                    Refusal {"CheckAndPreview", {"--check", "--preview", "DIR"}, "give one"},
                    Refusal {"JsonAlone", {"--json", "--output", "DIR"}, "--json goes with --check"},
                    Refusal {"BadSetWithCheck", {"--check", "--set", "NoSuchSetting=1"}, "NoSuchSetting"},
                    Refusal {"BadSetWithPreview", {"--preview", "DIR", "--set", "PageBg"}, "PageBg"},
                    Refusal {"ListPresetsWithMore", {"--list-presets", "--check"}, "--list-presets"},
                    Refusal {"PrintSettingsAndCheck", {"--print-settings", "--check"}, "give one"},
                    Refusal {"FromAndPreset", {"--from", "DIR", "--preset", "dark", "--check"}, "give one"}),
    [](const auto& info) { return std::string(info.param.name); });

class PreviewProgram : public testing::Test {
protected:
    // The program's previews are made in a folder of the test's own ($XDG_RUNTIME_DIR).
    void SetUp() override
    {
        fs::create_directory(runtime_);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            oldRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldRuntime_)
            ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        EXPECT_TRUE(test::EntriesOf(runtime_).empty());
    }
    test::ProcessResult RunTool(const std::vector<std::string>& arguments)
    {
        return test::RunProcess(KELVORA_SKIN_PROGRAM, arguments, folder_.Path());
    }
    test::TestFolder folder_;
    const fs::path runtime_ = folder_ / "runtime";
    std::optional<std::string> oldRuntime_;
};

TEST_F(PreviewProgram, WritesThePagesWithTheirStyleSheetAndPictures)
{
    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = RunTool({"--preset", "ocean", "--preview", out.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(test::EntriesOf(out),
              (std::set<std::string> {"index.html", "normal.html", "no_menu.html", "style.css", "gfx", "kv_img"}));
    EXPECT_EQ(test::EntriesOf(out / "gfx").size(), 6u);
    EXPECT_EQ(test::EntriesOf(out / "kv_img").size(), 28u);
    const std::string index = test::ReadBytes(out / "index.html");
    EXPECT_NE(index.find("<link rel=\"stylesheet\" href=\"theme/../style.css\""), std::string::npos);
    EXPECT_NE(index.find("bgcolor=\"" + PresetSettings(*FindPreset("ocean")).Text(SettingId::NewsTitleBg) + "\""),
              std::string::npos);
    EXPECT_NE(test::ReadBytes(out / "style.css").find("background-color: #E3F1F6;\r\n"), std::string::npos);
    // What PHP said is passed on, each line naming its page.
    for (const std::string& line : LinesStartingWith(result.err, ""))
        EXPECT_TRUE(line.starts_with("kelvora-skin: ") && line.find(".html: PHP Warning: ") != std::string::npos)
            << line;
}

TEST_F(PreviewProgram, AHandEditThatBreaksPhpExitsOneWithPhpsMessage)
{
    const fs::path skin = folder_ / "skin";
    ASSERT_EQ(RunTool({"--preset", "light", "--output", skin.string()}).status, 0);
    std::string normal = test::ReadBytes(skin / "normal.php");
    normal.insert(normal.find("\r\n") + 2, "<? echo 'a' 'b'; ?>\r\n");
    test::WriteBytes(skin / "normal.php", normal);

    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = RunTool({"--from", skin.string(), "--preview", out.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kelvora-skin: normal.html: PHP Parse error: syntax error, unexpected single-quoted "
                              "string \"b\", expecting \",\" or \";\" (normal.php line 2)\n"),
              std::string::npos)
        << result.err;
    // The other pages are whole, and the broken one is written as far as PHP got.
    EXPECT_TRUE(fs::exists(out / "normal.html"));
    EXPECT_NE(test::ReadBytes(out / "index.html").find("</html>"), std::string::npos);
}

// Deep recursion through a function of PHP's own runs out of the processor's stack.
TEST_F(PreviewProgram, APhpThatCrashesIsToldByItsSignal)
{
    const fs::path skin = folder_ / "skin";
    ASSERT_EQ(RunTool({"--preset", "light", "--output", skin.string()}).status, 0);
    std::string functions = test::ReadBytes(skin / "functions.inc.php");
    functions.insert(functions.find("\r\n") + 2, "function f() { array_map('f', [1]); } f();\r\n");
    test::WriteBytes(skin / "functions.inc.php", functions);

    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = RunTool({"--from", skin.string(), "--preview", out.string()});
    EXPECT_EQ(result.status, 1);
    for (const char* page : {"index", "normal", "no_menu"})
        EXPECT_NE(result.err.find("kelvora-skin: " + std::string(page)
                                  + ".html: PHP ended on signal 11 (Segmentation fault)\n"),
                  std::string::npos)
            << result.err;
    EXPECT_EQ(result.err.find("exited with status"), std::string::npos) << result.err;
}

// Links placed under the output names beforehand: each is replaced by the preview's own file
// or folder, and neither the file nor the folder they lead to is touched.
TEST_F(PreviewProgram, LinksUnderTheOutputNamesAreReplacedNeverWrittenThrough)
{
    const fs::path out = folder_ / "podglad";
    const fs::path victim = folder_ / "victim.txt";
    const fs::path victimFolder = folder_ / "victim-folder";
    fs::create_directories(out);
    fs::create_directories(victimFolder);
    test::WriteBytes(victim, "keep me");
    for (const char* name : {"index.html", "normal.html", "no_menu.html", "style.css"})
        fs::create_symlink(victim, out / name);
    fs::create_symlink(victimFolder, out / "gfx");
    fs::create_directories(out / "kv_img");
    fs::create_symlink(victim, out / "kv_img" / "logo.gif");

    const test::ProcessResult result = RunTool({"--preset", "ocean", "--preview", out.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::ReadBytes(victim), "keep me");
    EXPECT_TRUE(test::EntriesOf(victimFolder).empty());
    for (const char* name : {"index.html", "normal.html", "no_menu.html", "style.css", "gfx", "kv_img/logo.gif"})
        EXPECT_FALSE(fs::is_symlink(out / name)) << name;
    EXPECT_NE(test::ReadBytes(out / "index.html").find("</html>"), std::string::npos);
    EXPECT_EQ(test::EntriesOf(out / "gfx").size(), 6u);
    EXPECT_EQ(test::ReadBytes(out / "kv_img" / "logo.gif").substr(0, 3), "GIF");
}

// What a skin's PHP prints reaches the terminal with its control characters as visible escapes,
// so it can neither act on the terminal nor forge a line of its own.
TEST_F(PreviewProgram, PhpMessagesReachTheTerminalWithoutControlCharacters)
{
    const fs::path skin = folder_ / "skin";
    ASSERT_EQ(RunTool({"--preset", "light", "--output", skin.string()}).status, 0);
    std::string functions = test::ReadBytes(skin / "functions.inc.php");
    functions.insert(functions.find("\r\n") + 2,
                     "trigger_error(\"\\x1B]0;TITLE\\x07\\x1B[2J\\x9B" "2Jx\\n"
                     "kelvora-skin: forged (style.css line 1)\", E_USER_WARNING);\r\n");
    test::WriteBytes(skin / "functions.inc.php", functions);

    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = RunTool({"--from", skin.string(), "--preview", out.string()});
    for (const char c : result.err) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte != 0x7F)) << "byte " << static_cast<int>(byte);
    }
    EXPECT_NE(result.err.find("PHP Warning: \\x1B]0;TITLE\\x07\\x1B[2J\\u009B2Jx"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("\nkelvora-skin: forged"), std::string::npos) << result.err;
}

// As from a shell: kelvora-skin --from S --preview O 9< secret.txt, with a skin that reads
// php://fd/9.
TEST_F(PreviewProgram, PhpGetsNoDescriptorTheCallerLeftOpen)
{
    const fs::path skin = folder_ / "skin";
    ASSERT_EQ(RunTool({"--preset", "light", "--output", skin.string()}).status, 0);
    std::string functions = test::ReadBytes(skin / "functions.inc.php");
    functions.insert(functions.find("\r\n") + 2, "echo '[', file_get_contents('php://fd/9'), ']';\r\n");
    test::WriteBytes(skin / "functions.inc.php", functions);
    test::WriteBytes(folder_ / "secret.txt", "the-secret-text");

    const fs::path out = folder_ / "podglad";
    const std::string secret = (folder_ / "secret.txt").string();
    const std::string errors = (folder_ / "err.txt").string();
    const pid_t program = test::StartProcess(
        KELVORA_SKIN_PROGRAM, {"--from", skin.string(), "--preview", out.string()}, [&secret, &errors] {
            const int in = ::open(secret.c_str(), O_RDONLY);
            const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            return in >= 0 && err >= 0 && ::dup2(in, 9) == 9 && ::dup2(err, 2) == 2;
        });
    EXPECT_EQ(test::WaitProcess(program), 0) << test::ReadBytes(errors);
    for (const char* page : {"index.html", "normal.html", "no_menu.html"})
        EXPECT_EQ(test::ReadBytes(out / page).find("the-secret-text"), std::string::npos) << page;
    EXPECT_NE(test::ReadBytes(errors).find("php://fd/9"), std::string::npos) << test::ReadBytes(errors);
}

// A line break in a message's text starts no line of its own on the terminal, with a place of
// its own, and a message holding a carriage return is told too.
TEST_F(PreviewProgram, APhpMessageIsOneLineWhateverItHolds)
{
    const fs::path skin = folder_ / "skin";
    ASSERT_EQ(RunTool({"--preset", "light", "--output", skin.string()}).status, 0);
    std::string functions = test::ReadBytes(skin / "functions.inc.php");
    functions.insert(functions.find("\r\n") + 2,
                     "trigger_error(\"x\\nWarning: forged message in /etc/shadow on line 7\", E_USER_WARNING); "
                     "trigger_error(\"a\\rb\", E_USER_WARNING);\r\n");
    test::WriteBytes(skin / "functions.inc.php", functions);

    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = RunTool({"--from", skin.string(), "--preview", out.string()});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err.find("(/etc/shadow line 7)"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("kelvora-skin: index.html: PHP Warning: x\\x0AWarning: forged message in /etc/shadow "
                              "on line 7 (functions.inc.php line 2)\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("kelvora-skin: index.html: PHP Warning: a\\x0Db (functions.inc.php line 2)\n"),
              std::string::npos)
        << result.err;
}

TEST_F(PreviewProgram, WithoutPhpSaysHowToInstallIt)
{
    const fs::path out = folder_ / "podglad";
    const test::ProcessResult result = test::RunProcess(
        "/usr/bin/env", {"PATH=/nonexistent", KELVORA_SKIN_PROGRAM, "--preview", out.string()}, folder_.Path());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "kelvora-skin: the preview needs PHP, and there is no php on the PATH; install it with: "
              "apt-get install php-cli\n");
    EXPECT_FALSE(fs::exists(out));
    // Nothing else needs PHP.
    const test::ProcessResult check = test::RunProcess(
        "/usr/bin/env", {"PATH=/nonexistent", KELVORA_SKIN_PROGRAM, "--check", "--preset", "dark"}, folder_.Path());
    EXPECT_EQ(check.status, 0) << check.err;
}

}  // namespace
}  // namespace kelvora
