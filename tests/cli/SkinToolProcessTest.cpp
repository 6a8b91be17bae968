// The real kelvora-skin run as a process: settings reaching the files on disk, refusals that
// leave the disk alone, and a save the disk refuses.

#include "BadInputCases.h"
#include "CliTestSupport.h"

#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;

constexpr const char* kFileNames[] = {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"};

class SkinToolProcessTest : public testing::Test {
protected:
    test::ProcessResult RunTool(const std::vector<std::string>& arguments)
    {
        return test::RunProcess(kProgram, arguments, folder_.Path());
    }

    fs::path Scratch(const char* name) const { return folder_.Path() / name; }

    test::TestFolder folder_;
};

// The documents of a run with these settings, written by the saving code itself.
std::vector<std::string> ExpectedFiles(const SkinSettings& settings, const fs::path& folder)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    std::vector<std::string> files;
    for (const SkinDocument& document : documents.documents) {
        WriteDocumentFile(document, folder / document.name);
        files.push_back(test::ReadBytes(folder / document.name));
    }
    return files;
}

TEST_F(SkinToolProcessTest, SettingsFileThenSetValuesReachTheSavedDocuments)
{
    test::WriteBytes(Scratch("settings.json"), R"({
  "PageBg": "#00FF00",
  "SiteName": "from the file",
  "TopWidth": "007",
  "IndexWidthPercent": true,
  "NormalWidth": 100
})");
    const fs::path out = Scratch("skins") / "new" / "my_skin";

    const test::ProcessResult result = RunTool(
        {"--settings", Scratch("settings.json").string(), "--set", "SiteName=first", "--set", "SiteName=Mój serwis",
         "--set", "NormalWidthPercent=1", "--set", "SkinName=zielony", "--output", out.string()});

    ASSERT_EQ(result.status, 0) << result.err;
    // Standard output is for data: what the save did is one line of talk on standard error.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "kelvora-skin: saved " + out.string() + ": 5 documents, 34 pictures copied, 0 already there\n");

    SkinSettings settings;
    settings.SetText(SettingId::PageBg, "#00FF00");
    settings.SetText(SettingId::SiteName, "Mój serwis");
    settings.SetInteger(SettingId::TopWidth, 7);
    settings.SetFlag(SettingId::IndexWidthPercent, true);
    settings.SetInteger(SettingId::NormalWidth, 100);
    settings.SetFlag(SettingId::NormalWidthPercent, true);
    settings.SetText(SettingId::SkinName, "zielony");
    fs::create_directory(Scratch("expected"));
    const std::vector<std::string> expected = ExpectedFiles(settings, Scratch("expected"));
    for (std::size_t i = 0; i < std::size(kFileNames); ++i)
        EXPECT_EQ(test::ReadBytes(out / kFileNames[i]), expected[i]) << kFileNames[i];

    // The on-disk form itself: ISO-8859-2 bytes and CR LF after every line.
    const std::string functions = test::ReadBytes(out / "functions.inc.php");
    EXPECT_NE(functions.find("<a href=\"index.php\">M\xF3j serwis</a>"), std::string::npos);
    EXPECT_NE(functions.find("width=\"7\r\n"), std::string::npos);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), '\n'), 327);
    EXPECT_EQ(std::count(functions.begin(), functions.end(), '\r'), 327);
    EXPECT_TRUE(functions.ends_with("\r\n"));
    const std::string style = test::ReadBytes(out / "style.css");
    EXPECT_NE(style.find("  background-color: #00FF00;\r\n"), std::string::npos);
    EXPECT_TRUE(style.ends_with("}\r\n\r\n"));
    EXPECT_NE(test::ReadBytes(out / "normal.php").find("width=\"100%"), std::string::npos);
}

TEST_F(SkinToolProcessTest, SavesThePicturesOfTheProgramsAssetFolder)
{
    const fs::path out = Scratch("skin");
    const test::ProcessResult result = RunTool({"--output", out.string()});
    ASSERT_EQ(result.status, 0) << result.err;

    const fs::path assets = AssetFolder(kProgram.parent_path());
    EXPECT_TRUE(fs::is_directory(out / "kv_img"));
    EXPECT_TRUE(fs::is_directory(out / "gfx"));
    for (const SkinAsset& asset : SkinAssetList) {
        const fs::path source = assets / asset.folder / asset.fileName;
        const fs::path copy = out / asset.folder / asset.fileName;
        ASSERT_EQ(fs::exists(copy), fs::exists(source)) << copy;
        if (fs::exists(source)) {
            EXPECT_EQ(test::ReadBytes(copy), test::ReadBytes(source)) << copy;
        }
    }
}

// --- Someone else's documents in the output folder ---------------------------------------

// A document of the person's own, or a skin's with hand edits no --from read, stops the save
// before anything is written, each named with why; --force replaces them and nothing else.
TEST_F(SkinToolProcessTest, SomeoneElsesDocumentsAreNamedAndLeftUnlessForced)
{
    const fs::path busy = Scratch("busy");
    ASSERT_EQ(RunTool({"--output", busy.string()}).status, 0);
    std::string edited = test::ReadBytes(busy / "style.css");
    edited.insert(0, "/* moja zmiana */\r\n");
    test::WriteBytes(busy / "style.css", edited);
    test::WriteBytes(busy / "index.php", "mine\n");
    test::WriteBytes(busy / "notatki.txt", "moje notatki");
    test::WriteBytes(busy / ".htaccess", "Deny from all");
    fs::remove_all(busy / "gfx");
    const std::set<std::string> before = test::EntriesOf(busy);

    const test::ProcessResult refused = RunTool({"--output", busy.string()});

    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "kelvora-skin: " + (busy / "index.php").string() + ": not a skin made by this generator\n"
                               "kelvora-skin: " + (busy / "style.css").string()
                               + ": holds hand edits: --from DIR keeps them\n"
                                 "kelvora-skin: nothing was written into " + busy.string()
                               + "; --force replaces these documents\n");
    EXPECT_EQ(test::EntriesOf(busy), before);
    EXPECT_EQ(test::ReadBytes(busy / "index.php"), "mine\n");
    EXPECT_EQ(test::ReadBytes(busy / "style.css"), edited);

    const test::ProcessResult forced = RunTool({"--output", busy.string(), "--force"});

    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.err, "kelvora-skin: saved " + busy.string() + ": 5 documents, 6 pictures copied, 28 already there\n");
    EXPECT_GT(fs::file_size(busy / "index.php"), 900u);
    EXPECT_NE(test::ReadBytes(busy / "style.css"), edited);
    EXPECT_EQ(test::ReadBytes(busy / "notatki.txt"), "moje notatki");
    EXPECT_EQ(test::ReadBytes(busy / ".htaccess"), "Deny from all");
    EXPECT_EQ(test::EntriesOf(busy / "gfx").size(), 6u);
}

// The documents --from read are replaced in the same folder, hand edits merged; a skin of this
// generator without hand edits, and a folder of other files, take a save without a word.
TEST_F(SkinToolProcessTest, OwnSkinsAndFoldersWithoutDocumentsTakeTheSaveWithoutAWord)
{
    const fs::path skin = Scratch("skin");
    ASSERT_EQ(RunTool({"--set", "SiteName=Pierwsza", "--output", skin.string()}).status, 0);
    const test::ProcessResult again = RunTool({"--set", "SiteName=Druga", "--output", skin.string()});
    EXPECT_EQ(again.status, 0) << again.err;

    std::string edited = test::ReadBytes(skin / "normal.php");
    edited.insert(0, "<!-- moja zmiana -->\r\n");
    test::WriteBytes(skin / "normal.php", edited);
    const test::ProcessResult back =
        RunTool({"--from", skin.string(), "--set", "PageBg=#203040", "--output", skin.string()});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(test::ReadBytes(skin / "normal.php").rfind("<!-- moja zmiana -->\r\n", 0), 0u);

    const fs::path notes = Scratch("notes");
    fs::create_directory(notes);
    test::WriteBytes(notes / "notatki.txt", "moje notatki");
    EXPECT_EQ(RunTool({"--output", notes.string()}).status, 0);
    EXPECT_EQ(test::ReadBytes(notes / "notatki.txt"), "moje notatki");
}

TEST_F(SkinToolProcessTest, ForceGoesWithOutput)
{
    const test::ProcessResult result = RunTool({"--check", "--force"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "kelvora-skin: --force goes with --output\n");
}

TEST_F(SkinToolProcessTest, ReadOnlyDocumentFailsTheSaveWithExitStatusOne)
{
    const fs::path out = Scratch("skin");
    fs::create_directory(out);
    test::WriteBytes(out / "index.php", "old index");
    fs::permissions(out / "index.php", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Forced: "old index" is no skin's document, which the save would otherwise not replace.
    const test::ProcessResult result = RunTool({"--output", out.string(), "--force"});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kelvora-skin: Cannot create file " + (out / "index.php").string() + "\n");
    EXPECT_GT(fs::file_size(out / "functions.inc.php"), 0u);
    EXPECT_EQ(test::ReadBytes(out / "index.php"), "old index");
    EXPECT_FALSE(fs::exists(out / "normal.php"));
    EXPECT_FALSE(fs::exists(out / "kv_img"));
}

TEST_F(SkinToolProcessTest, FailedWriteKeepsTheOldDocumentAndExitsWithStatusOne)
{
    // A file size limit below the size of functions.inc.php: its write fails for real.
    const fs::path out = Scratch("skin");
    fs::create_directory(out);
    test::WriteBytes(out / "functions.inc.php", "old functions");

    const test::ProcessResult result =
        test::RunProcess(kProgram, {"--output", out.string(), "--force"}, folder_.Path(), 4096);

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kelvora-skin: Stream write error\n");
    EXPECT_EQ(test::ReadBytes(out / "functions.inc.php"), "old functions");
    std::vector<fs::path> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<fs::path> {"functions.inc.php"});
}

TEST_F(SkinToolProcessTest, OutputThatIsAFileFailsWithExitStatusOne)
{
    test::WriteBytes(Scratch("taken"), "a file");
    const test::ProcessResult result = RunTool({"--output", (Scratch("taken") / "skin").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("Cannot create folder " + (Scratch("taken") / "skin").string()), std::string::npos)
        << result.err;
    EXPECT_EQ(test::ReadBytes(Scratch("taken")), "a file");
}

TEST_F(SkinToolProcessTest, SettingsFromAnEndlessPipeAreRefusedAtTheLimit)
{
    // The writer never stops; the tool must stop reading at the limit and refuse.
    const fs::path out = Scratch("skin");
    const std::string command =
        "yes '{' | '" + kProgram.string() + "' --settings - --output '" + out.string() + "'";
    const test::ProcessResult result = test::RunProcess("/bin/sh", {"-c", command}, folder_.Path());
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("standard input is larger than 1 MiB"), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(out));
}

// "-" is standard input; a pipe under a name, /dev/stdin too, is refused before it is opened.
TEST_F(SkinToolProcessTest, SettingsFromStandardInputOnlyAsDash)
{
    const fs::path out = Scratch("skin");
    const std::string tool = "'" + kProgram.string() + "' --print-settings --settings ";
    const test::ProcessResult dash =
        test::RunProcess("/bin/sh", {"-c", "echo '{\"SiteName\": \"z potoku\"}' | " + tool + "-"}, folder_.Path());
    EXPECT_EQ(dash.status, 0) << dash.err;
    EXPECT_NE(dash.out.find("\"SiteName\": \"z potoku\""), std::string::npos) << dash.out;

    const test::ProcessResult named =
        test::RunProcess("/bin/sh", {"-c", "echo '{}' | " + tool + "/dev/stdin"}, folder_.Path());
    EXPECT_EQ(named.status, 2);
    EXPECT_NE(named.err.find("settings file \"/dev/stdin\" is a pipe, not a regular file; give a settings file, or - "
                             "for standard input"),
              std::string::npos)
        << named.err;
}

TEST_F(SkinToolProcessTest, FromASkinWithALinkedDocumentRefusesAndWritesNothing)
{
    // Someone's skin folder whose normal.php leads to a file of this machine.
    const fs::path skin = Scratch("skin");
    ASSERT_EQ(RunTool({"--output", skin.string()}).status, 0);
    const fs::path secret = Scratch("secret.txt");
    test::WriteBytes(secret, "root:tajne\n");
    fs::remove(skin / "normal.php");
    fs::create_symlink(secret, skin / "normal.php");
    const std::set<std::string> entries = test::EntriesOf(skin);
    const std::string style = test::ReadBytes(skin / "style.css");

    const std::string refusal = "kelvora-skin: " + skin.string() + " is not a skin: " + (skin / "normal.php").string()
        + " is a symbolic link, not a file\n";
    const fs::path out = Scratch("out");
    for (const fs::path& target : {out, skin}) {
        SCOPED_TRACE(target.string());
        const test::ProcessResult result = RunTool({"--from", skin.string(), "--output", target.string()});
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, refusal);
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(test::EntriesOf(skin), entries);
    EXPECT_TRUE(fs::is_symlink(skin / "normal.php"));
    EXPECT_EQ(test::ReadBytes(secret), "root:tajne\n");
    EXPECT_EQ(test::ReadBytes(skin / "style.css"), style);
}

class SkinToolProcessBadInputTest : public testing::TestWithParam<test::BadInputCase> {
protected:
    test::TestFolder folder_;
};

TEST_P(SkinToolProcessBadInputTest, ExitsWithStatusTwoAndWritesNothing)
{
    const test::BadInputCase& badCase = GetParam();
    const fs::path file = folder_.Path() / "settings.json";
    const fs::path out = folder_.Path() / "skin";
    if (badCase.settingsJson)
        test::WriteBytes(file, *badCase.settingsJson);

    const test::ProcessResult result =
        test::RunProcess(kProgram, test::ExpandArguments(badCase, file.string(), out.string()), folder_.Path());

    EXPECT_EQ(result.status, badCase.status);
    EXPECT_NE(result.err.find(badCase.messageFragment), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(out));
}

INSTANTIATE_TEST_SUITE_P(Cases, SkinToolProcessBadInputTest, testing::ValuesIn(test::BadInputCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kelvora
