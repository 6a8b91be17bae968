// --from: a saved skin read back, changed by --settings and --set, saved with its hand edits.
#include "CliTestSupport.h"

#include "cli/SkinTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Exercises reading a saved skin back and saving or printing it again. The fixture saves a small
// skin before each test; a test then edits, damages or reuses its files and runs the tool with
// --from on that folder. Checks rest on the exit status, the messages and the bytes on disk: 0 for
// success, 2 for a refusal that must write nothing, 3 for a save that met a conflict. Line helpers
// split and rejoin documents at CR LF, so tests can address lines by a zero-based index, one less
// than the line number in the tool's messages.
std::vector<std::string> CrLfLines(const fs::path& file)
{
    std::string bytes = test::ReadBytes(file);
    std::vector<std::string> lines;
    for (std::size_t end; !bytes.empty(); bytes.erase(0, end + 2)) {
        end = bytes.find("\r\n");
        lines.push_back(bytes.substr(0, end));
    }
    return lines;
}

// Puts back the line ends that CrLfLines strips, so a document whose lines all end in CR LF
// changes only where the test changed the vector.
void WriteCrLfLines(const fs::path& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    test::WriteBytes(file, bytes);
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class SkinToolFromTest : public testing::Test {
protected:
    // Both values are passed explicitly so that later runs, which leave them out, can show that
    // they came back from the saved documents. A fatal failure here keeps the test body from
    // running.
    void SetUp() override
    {
        ASSERT_EQ(
            test::RunToolInProcess({"--set", "PageBg=#102030", "--set", "SiteName=Zielona", "--output", skin_.string()})
                .status,
            0);
    }

    test::TestFolder folder_;
    // Must stay declared after folder_, because members are initialised in declaration order and
    // this path is built from it.
    const fs::path skin_ = folder_ / "zielona";
};

TEST_F(SkinToolFromTest, RegeneratesKeepingHandEditsAndReportsThem)
{
    std::vector<std::string> style = CrLfLines(skin_ / "style.css");
    // Pins the layout the edits rely on: index 136 holds the page background, so the insertion at
    // 137 lands directly below it. If the generated style sheet gains or loses lines above, this
    // stops the test before it edits the wrong place.
    ASSERT_EQ(style.at(136), "  background-color: #102030;");
    style.insert(style.begin() + 137, "  /* moja linia */");
    // Index 17 lies before the insertion, so it still names the same line. The run below sets this
    // colour to a new value too, which makes the two changes collide.
    style.at(17) = "  color:#000000; /* mine */";  // CalendarTitleText
    WriteCrLfLines(skin_ / "style.css", style);

    const test::ProcessResult run =
        test::RunToolInProcess({"--from", skin_.string(), "--set", "PageBg=#405060", "--set",
                                "CalendarTitleText=#FF0000", "--output", skin_.string()});
    // Saved, with a conflict: a status of its own, so a script notices.
    ASSERT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(Contains(run.err, "kelvora-skin: saved " + skin_.string() + ": 5 documents")) << run.err;

    const std::vector<std::string> saved = CrLfLines(skin_ / "style.css");
    // The count includes the inserted comment line; a dropped or doubled hand edit would change
    // it.
    ASSERT_EQ(saved.size(), 229u);
    EXPECT_EQ(saved[17], "  color:#000000; /* mine */");
    EXPECT_EQ(saved[136], "  background-color: #405060;");
    EXPECT_EQ(saved[137], "  /* moja linia */");
    EXPECT_TRUE(Contains(run.err, "kelvora-skin: 2 hand-edited lines kept\n")) << run.err;
    EXPECT_TRUE(Contains(run.err,
                         "kelvora-skin: conflict in style.css line 18: the hand-edited line is kept; "
                         "the new settings give:   color: #FF0000;\n"))
        << run.err;
    EXPECT_TRUE(Contains(run.err, "kelvora-skin: CalendarTitleText could not be read from " + skin_.string()))
        << run.err;
    // Settings that reach no document, or that the window holds fixed, are never missed.
    EXPECT_FALSE(Contains(run.err, "not read back")) << run.err;
    EXPECT_FALSE(Contains(run.err, "InputBorder")) << run.err;
    // This run never passes SiteName, so the name can only be here if it was read back from the
    // skin.
    EXPECT_EQ(CrLfLines(skin_ / "functions.inc.php").at(19).find("Zielona") != std::string::npos, true);
}

TEST_F(SkinToolFromTest, HandEditsWithoutConflictsExitWithStatusZero)
{
    std::vector<std::string> style = CrLfLines(skin_ / "style.css");
    // The inserted line touches the background line that the new setting changes, yet a change
    // next to a hand edit is not a conflict.
    style.insert(style.begin() + 137, "  /* moja linia */");
    WriteCrLfLines(skin_ / "style.css", style);
    const test::ProcessResult run =
        test::RunToolInProcess({"--from", skin_.string(), "--set", "PageBg=#405060", "--output", skin_.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(Contains(run.err, "conflict")) << run.err;
}

// A document read with LF line ends grows by a byte a line when saved with CR LF; one that
// would pass what reading takes back is refused before anything is written.
TEST_F(SkinToolFromTest, DocumentTooLargeToReadBackIsRefusedBeforeWriting)
{
    std::string functions = test::ReadBytes(skin_ / "functions.inc.php");
    // Erases only the CR of each pair, leaving the LF, so every pass removes one match and the
    // loop ends.
    for (std::size_t at; (at = functions.find("\r\n")) != std::string::npos;)
        functions.erase(at, 1);
    // 600 * 1024 adds 614,400 bytes as LF, which stays below 1 MiB when read. Written as CR LF the
    // same lines take 1,228,800 bytes, past the limit of 1,048,576 on their own.
    functions += std::string(600 * 1024, '\n');
    ASSERT_LT(functions.size(), 1024u * 1024u);
    test::WriteBytes(skin_ / "functions.inc.php", functions);
    const std::string style = test::ReadBytes(skin_ / "style.css");

    const fs::path out = folder_ / "out";
    // A new folder and the skin's own folder are both tried; since the first refusal leaves the
    // skin untouched, the second run starts from the same input.
    for (const fs::path& target : {out, skin_}) {
        const test::ProcessResult run =
            test::RunToolInProcess({"--from", skin_.string(), "--set", "PageBg=#405060", "--output", target.string()});
        EXPECT_EQ(run.status, 2);
        // The expected size adds one CR for each line end: 327 for the document's own lines and
        // 614,400 for the appended ones.
        EXPECT_TRUE(Contains(run.err, "kelvora-skin: Cannot save functions.inc.php: it would be "
                                      + std::to_string(functions.size() + 327 + 600 * 1024)
                                      + " bytes on disk, more than the 1 MiB (1048576 bytes)"))
            << run.err;
    }
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(test::ReadBytes(skin_ / "functions.inc.php"), functions);
    // The new PageBg would alter this small document, so unchanged bytes show that the size check
    // comes before the first write, not just before the oversized file.
    EXPECT_EQ(test::ReadBytes(skin_ / "style.css"), style);
}

TEST_F(SkinToolFromTest, PrintsTheSettingsReadBackWithSettingsAndSetOnTop)
{
    const fs::path file = folder_ / "extra.json";
    test::WriteBytes(file, R"({"TopWidth": 900, "SiteName": "z pliku"})");
    // SiteName is given at three levels: Zielona in the skin, "z pliku" in the file, Nowa in
    // --set, and the last wins. TopWidth comes from the file alone and PageBg from the skin alone,
    // so each source is seen to count.
    const test::ProcessResult run = test::RunToolInProcess(
        {"--from", skin_.string(), "--settings", file.string(), "--set", "SiteName=Nowa", "--print-settings"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto printed = nlohmann::json::parse(run.out);
    EXPECT_EQ(printed["PageBg"], "#102030");
    EXPECT_EQ(printed["SkinName"], "zielona");
    EXPECT_EQ(printed["TopWidth"], 900);
    EXPECT_EQ(printed["SiteName"], "Nowa");
    EXPECT_FALSE(Contains(run.err, "hand-edited")) << run.err;
}

TEST_F(SkinToolFromTest, PrintedDesignRebuildsTheSameSkin)
{
    const test::ProcessResult printed = test::RunToolInProcess({"--from", skin_.string(), "--print-settings"});
    ASSERT_EQ(printed.status, 0);
    const fs::path design = folder_ / "design.json";
    test::WriteBytes(design, printed.out);
    // The folder name differs from the original's on purpose: the documents must still match byte
    // for byte, so the printed design has to carry everything they depend on.
    const fs::path copy = folder_ / "copy";
    ASSERT_EQ(test::RunToolInProcess({"--settings", design.string(), "--output", copy.string()}).status, 0);
    for (const char* name : {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"})
        EXPECT_EQ(test::ReadBytes(copy / name), test::ReadBytes(skin_ / name)) << name;
}

TEST_F(SkinToolFromTest, FolderThatIsNoSkinWritesNothing)
{
    fs::remove(skin_ / "normal.php");
    const fs::path out = folder_ / "out";
    const test::ProcessResult run = test::RunToolInProcess({"--from", skin_.string(), "--output", out.string()});
    EXPECT_EQ(run.status, 2);
    // Comparing the whole error text, not a part of it, also rules out further messages after the
    // refusal.
    EXPECT_EQ(run.err,
              "kelvora-skin: " + skin_.string() + " is not a skin: " + (skin_ / "normal.php").string()
                  + " is missing\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(SkinToolFromTest, BadSetOnTopOfASkinWritesNothing)
{
    const std::string before = test::ReadBytes(skin_ / "style.css");
    // PageBG differs from the real name only in the case of its last letter, so names are matched
    // case-sensitively. Saving onto the source skin lets the byte comparison below reveal any
    // write.
    const test::ProcessResult run =
        test::RunToolInProcess({"--from", skin_.string(), "--set", "PageBG=#000000", "--output", skin_.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "did you mean \"PageBg\"?")) << run.err;
    EXPECT_EQ(test::ReadBytes(skin_ / "style.css"), before);
}

}  // namespace
}  // namespace kelvora
