// Skins saved, then edited on disk as a person would, then read back and run again.
#include "SavedSkin.h"
#include "TestFolder.h"
#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <tuple>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EditSavedLines;
using Lines = std::vector<std::string>;

// One hand edit a case expects from the reading, compared field by field with the HandEdit found
// at the same position in the list.
struct ExpectedEdit {
    DocumentId document;
    HandEditKind kind;
    std::size_t line;
    // For a removed line this is the text that was taken out.
    std::string text;  // empty: not checked
};

// A line the merged document must hold, with its number counted from 1 after the merge, so lines
// inserted or removed above it are already counted in.
struct ExpectedLine {
    DocumentId document;
    std::size_t line;
    std::string text;
};

// A skin saved with some settings, edited on disk, read back, and run again with changed settings.
struct HandEditCase {
    // Becomes part of the test's name, so it has to be unique in the suite and made of characters
    // GoogleTest accepts there.
    const char* name;
    // Applied to default settings before the skin is saved; these are the values that settings not
    // listed in readings are compared with.
    std::function<void(SkinSettings&)> madeWith;
    // Gets the skin folder and changes its files, after the save and before the first reading.
    std::function<void(const fs::path&)> edit;
    // In the order of the DocumentId values and, within a document, in the order the reading
    // reports them, since the lists are compared position by position.
    std::vector<ExpectedEdit> edits;
    // Settings whose status or value the edit affects, or that the case wants checked by name. A
    // setting left out must read back as it was made or have kept its default. For a setting that
    // was not read, the value listed is the one the settings fall back to.
    std::vector<std::tuple<SettingId, ReadStatus, std::string>> readings;  // status and value read
    // Applied to the settings as read, not as made, so a value edited on disk is the starting
    // point of the second run.
    std::function<void(SkinSettings&)> change;
    std::vector<ExpectedLine> merged;  // lines after the run
    // Document and line, counted from 1 in the merged document. The texts of a conflict are not
    // compared here.
    std::vector<std::pair<DocumentId, std::size_t>> conflicts;
    // Lines in conflict count as kept too, since the person's line stays. A value edited cleanly
    // in its place counts as a setting and not as an edit, so such a case expects 0.
    std::size_t keptEdits;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const HandEditCase& c, std::ostream* out)
{
    *out << c.name;
}

// Stands for both "made with the defaults" and "run again with nothing changed".
void None(SkinSettings&) {}

// The id and the text are captured by value because the returned function is stored in the case
// table and runs long after this call has ended. The value goes in as field text, so a flag can be
// set the same way, with "true".
std::function<void(SkinSettings&)> Set(SettingId id, std::string value)
{
    return [=](SkinSettings& settings) { settings.SetFromFieldText(id, value); };
}

// Defers the edit until the test has a folder: the returned function joins the document's name to
// the skin folder it is given and hands the lines of that file to edit.
std::function<void(const fs::path&)> EditLines(const char* document, std::function<void(Lines&)> edit)
{
    return [=](const fs::path& folder) { EditSavedLines(folder / document, edit); };
}

std::function<void(Lines&)> Replace(std::size_t line, std::string text)
{
    return [=](Lines& lines) { lines.at(line - 1) = text; };
}

constexpr const char* kMainTitleLine =
    "echo '<table align=\"center\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
    "border=\"0\"><tr><td class=\"title\" bgcolor=\"";

// Builds the whole line as the document holds it, so a case can both write it to disk and expect
// it after the merge.
std::string MainTitleLine(const std::string& colour)
{
    return kMainTitleLine + colour + "\"><b>';";
}

// The name goes in as PHP source inside a single-quoted string: a quote or backslash in it has to
// be escaped by the caller already.
std::string SiteNameLine(const std::string& phpText)
{
    return "\"><tr><td width=\"100%\" class=\"bigtitle\"><center><a href=\"index.php\">" + phpText + "</a></center>';";
}

// Holds no state; each case gets its own folder inside the test body.
class HandEditTest : public testing::TestWithParam<HandEditCase> {};

// Takes a case through the whole round: save, edit on disk, read, run with changed settings, save
// the merged documents and read them again. The later steps build on the earlier ones, so a
// failure near the top often brings others with it.
TEST_P(HandEditTest, ReadsBackAndKeepsTheEdits)
{
    const HandEditCase& c = GetParam();
    test::TestFolder folder;
    const fs::path skin = folder / "my_skin";
    SkinSettings made;
    c.madeWith(made);
    test::SaveGenerated(made, skin);
    c.edit(skin);

    const SkinReading reading = ReadSkin(skin);
    // Reading takes the alignment it found against the template where it can; a fresh diff
    // against the filled template finds the same edits.
    const std::array<std::vector<HandEdit>, 5> diffed = FindHandEdits(reading.documents, reading.settings);
    // HandEdits gives the edits the reading found by its own alignment; they must match the fresh
    // diff for each of the five documents, including those the case did not touch.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(reading.HandEdits(static_cast<DocumentId>(i)), diffed[i]) << reading.documents.documents[i].name;
    // The edits of the five documents are joined into one list, so an edit in a document the case
    // does not mention shows up as a wrong count.
    std::vector<ExpectedEdit> edits;
    for (std::size_t i = 0; i < 5; ++i) {
        for (const HandEdit& edit : reading.HandEdits(static_cast<DocumentId>(i)))
            edits.push_back({static_cast<DocumentId>(i), edit.kind, edit.line, edit.text});
    }
    // Stops the test here on a different count, since the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(edits.size(), c.edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        SCOPED_TRACE("hand edit " + std::to_string(i + 1));
        EXPECT_EQ(edits[i].document, c.edits[i].document);
        EXPECT_EQ(edits[i].kind, c.edits[i].kind);
        EXPECT_EQ(edits[i].line, c.edits[i].line);
        if (!c.edits[i].text.empty()) {
            EXPECT_EQ(edits[i].text, c.edits[i].text);
        }
    }
    // The value is compared in the form in which it is inserted into a document, and also for
    // settings that were not read, where it shows what the settings fell back to.
    for (const auto& [id, status, value] : c.readings) {
        EXPECT_EQ(reading.Reading(id).status, status) << InfoOf(id).name;
        EXPECT_EQ(reading.settings.InsertionText(id), value) << InfoOf(id).name;
    }
    // Every setting not named reads back as it was made.
    for (const SettingInfo& info : SettingTable()) {
        // The name is left out of the check below because it comes from the folder, here my_skin,
        // and not from the settings the skin was made with.
        const bool named = std::any_of(c.readings.begin(), c.readings.end(),
                                       [&](const auto& reading) { return std::get<0>(reading) == info.id; });
        if (named || info.id == SettingId::SkinName)
            continue;
        // A setting may be absent from the documents as made, and then it can only keep its
        // default. Other outcomes, such as NotRead or Conflict, have to be listed by the case, so
        // an edit that disturbs an unrelated setting fails here.
        if (reading.Reading(info.id).status == ReadStatus::Read) {
            EXPECT_EQ(reading.settings.InsertionText(info.id), made.InsertionText(info.id)) << info.name;
        } else {
            EXPECT_EQ(reading.Reading(info.id).status, ReadStatus::KeptDefault) << info.name;
        }
    }

    // The merge needs the settings the documents were read with as its base: a line that differs
    // from what they generate is a hand edit, and a value that differs between them and next is a
    // change to apply.
    SkinSettings next = reading.settings;
    c.change(next);
    const MergedRun run = MergeRun(reading.settings, reading.documents, next);
    for (const ExpectedLine& line : c.merged) {
        const DocumentLines& lines = run.documents[line.document].lines;
        // Has to stop the test when the merged document is too short, because the next line
        // indexes without a check.
        ASSERT_LE(line.line, lines.size());
        EXPECT_EQ(lines[line.line - 1], line.text) << run.documents[line.document].name << " line " << line.line;
    }
    // Reduced to document and line for the comparison, and used again further down to find
    // settings whose place is a conflicting line.
    std::vector<std::pair<DocumentId, std::size_t>> conflicts;
    for (const MergeConflict& conflict : run.conflicts)
        conflicts.emplace_back(conflict.document, conflict.line);
    EXPECT_EQ(conflicts, c.conflicts);
    EXPECT_EQ(run.keptEdits, c.keptEdits);
    // Merged from where the reading lined the documents up, the run is the same.
    ProgressLog log;
    // This overload takes the whole reading in place of settings and documents, and so can use the
    // alignment already found. Documents, conflicts and the edit count must not depend on which
    // way was taken.
    const MergedRun fromReading = MergeRun(reading, next, log);
    EXPECT_EQ(fromReading.documents, run.documents);
    EXPECT_EQ(fromReading.conflicts, run.conflicts);
    EXPECT_EQ(fromReading.keptEdits, run.keptEdits);

    // Saved and read again, the new settings come back with the same hand edits.
    test::SaveDocuments(run.documents, skin);
    // Read from the same folder, now overwritten with the merged documents. The number of hand
    // edits must stay the same, which shows that the merge neither lost an edit nor left lines
    // that look like new ones.
    const SkinReading again = ReadSkin(skin);
    EXPECT_EQ(again.HandEditCount(), reading.HandEditCount());
    // True if a place of the setting lies on a line that ended in conflict. Such a line holds the
    // person's text and not the new value, so what is read from it need not equal next.
    const auto onAConflict = [&](SettingId id) {
        return std::any_of(again.Reading(id).places.begin(), again.Reading(id).places.end(), [&](const auto& place) {
            return std::find(conflicts.begin(), conflicts.end(), std::pair(place.document, place.line))
                != conflicts.end();
        });
    };
    // Compared only where both readings took the value from the documents; a setting that was not
    // read in one of them has nothing to show about the merge.
    for (const SettingInfo& info : SettingTable()) {
        if (again.Reading(info.id).status == ReadStatus::Read && reading.Reading(info.id).status == ReadStatus::Read
            && !onAConflict(info.id)) {
            EXPECT_EQ(again.settings.InsertionText(info.id), next.InsertionText(info.id)) << info.name;
        }
    }
}

// The literal is split because a hexadecimal escape takes as many hex digits as follow it:
// unsplit, the d of "dzane" would become part of the escape.
const std::string kLatin2Napedzane = "Nap\xEA"
                                     "dzane";  // "Napędzane" in ISO-8859-2

INSTANTIATE_TEST_SUITE_P(
    SavedSkins, HandEditTest,
    testing::Values(
        HandEditCase {"ChangedLine",
                      None,
                      EditLines("index.php", Replace(7, "header_open(); // mine")),
                      {{DocumentId::Index, HandEditKind::Changed, 7, "header_open(); // mine"}},
                      {},
                      Set(SettingId::IndexBodyText, "#102030"),
                      {{DocumentId::Index, 7, "header_open(); // mine"}, {DocumentId::Index, 14, "<table width=\"760"}},
                      {},
                      1},
        HandEditCase {"InsertedLinesNearGeneratedOnes",
                      None,
                      EditLines("style.css",
                                [](Lines& lines) {
                                    lines.insert(lines.begin() + 137, {"  /* mine */", "  color: red;"});
                                }),
                      {{DocumentId::Style, HandEditKind::Inserted, 138, "  /* mine */"},
                       {DocumentId::Style, HandEditKind::Inserted, 139, "  color: red;"}},
                      {},
                      Set(SettingId::PageBg, "#0A0B0C"),
                      {{DocumentId::Style, 137, "  background-color: #0A0B0C;"},
                       {DocumentId::Style, 138, "  /* mine */"},
                       {DocumentId::Style, 139, "  color: red;"},
                       {DocumentId::Style, 140, "  scrollbar-face-color: #FFFFFF;"}},
                      {},
                      2},
        HandEditCase {
            "RemovedLinesNearGeneratedOnes",
            None,
            EditLines("style.css", [](Lines& lines) { lines.erase(lines.begin() + 133, lines.begin() + 136); }),
            {{DocumentId::Style, HandEditKind::Removed, 134, ""},
             {DocumentId::Style, HandEditKind::Removed, 134, ""},
             {DocumentId::Style, HandEditKind::Removed, 134, "body { "}},
            {},
            Set(SettingId::PageBg, "#0A0B0C"),
            {{DocumentId::Style, 133, "/* ================================================================ */"},
             {DocumentId::Style, 134, "  background-color: #0A0B0C;"}},
            {},
            3},
        // A value whose surroundings stand unchanged is read from a hand-edited line, and the
        // new value goes into the person's line.
        HandEditCase {"EditBesideAValueWhoseSettingChanges",
                      None,
                      EditLines("style.css", Replace(137, "  background-color: #ABCDEF; /* mine */")),
                      {{DocumentId::Style, HandEditKind::Changed, 137, "  background-color: #ABCDEF; /* mine */"}},
                      {{SettingId::PageBg, ReadStatus::Read, "#ABCDEF"}},
                      Set(SettingId::PageBg, "#0A0B0C"),
                      {{DocumentId::Style, 137, "  background-color: #0A0B0C; /* mine */"}},
                      {},
                      1},
        HandEditCase {"SiteNameLineEditedAroundTheName",
                      Set(SettingId::SiteName, "Strona Oli"),
                      EditLines("functions.inc.php",
                                [](Lines& lines) {
                                    const std::size_t at = lines.at(19).find("<center>");
                                    lines.at(19).replace(at, 8, "<center class=\"moja\">");
                                }),
                      {{DocumentId::FunctionsInc, HandEditKind::Changed, 20, ""}},
                      {{SettingId::SiteName, ReadStatus::Read, "Strona Oli"}},
                      Set(SettingId::SiteName, "Nowa"),
                      {{DocumentId::FunctionsInc, 20,
                        "\"><tr><td width=\"100%\" class=\"bigtitle\"><center class=\"moja\"><a "
                        "href=\"index.php\">Nowa</a></center>';"}},
                      {},
                      1},
        // Where the value's own surroundings were edited too, it is a conflict.
        HandEditCase {"EditRightAtAValueWhoseSettingChanges",
                      None,
                      EditLines("style.css", Replace(137, "  background-color:#ABCDEF; /* mine */")),
                      {{DocumentId::Style, HandEditKind::Changed, 137, "  background-color:#ABCDEF; /* mine */"}},
                      {{SettingId::PageBg, ReadStatus::NotRead, "#FFFFFF"}},
                      Set(SettingId::PageBg, "#0A0B0C"),
                      {{DocumentId::Style, 137, "  background-color:#ABCDEF; /* mine */"}},
                      {{DocumentId::Style, 137}},
                      1},
        HandEditCase {"ValueEditedInTheDocumentIsTheSetting",
                      None,
                      EditLines("style.css", Replace(137, "  background-color: #ABCDEF;")),
                      {},
                      {{SettingId::PageBg, ReadStatus::Read, "#ABCDEF"}},
                      Set(SettingId::PageBg, "#0A0B0C"),
                      {{DocumentId::Style, 137, "  background-color: #0A0B0C;"}},
                      {},
                      0},
        HandEditCase {"EditedPhpStrings",
                      None,
                      EditLines("functions.inc.php",
                                [](Lines& lines) {
                                    lines.at(19) = SiteNameLine("Kasia\\'s \\\\ place");
                                    // The 10 characters of "Powered by" give way to bytes in
                                    // ISO-8859-2, as the document is stored. This text belongs to
                                    // no setting, so the line is reported as changed.
                                    const std::size_t at = lines.at(293).find("Powered by");
                                    lines.at(293).replace(at, 10, kLatin2Napedzane + " przez");
                                }),
                      {{DocumentId::FunctionsInc, HandEditKind::Changed, 294, ""}},
                      {{SettingId::SiteName, ReadStatus::Read, "Kasia's \\ place"}},
                      Set(SettingId::SiteName, "Nowa"),
                      {{DocumentId::FunctionsInc, 20, SiteNameLine("Nowa")}},
                      {},
                      1},
        HandEditCase {"SavedWithLfOnly",
                      Set(SettingId::IndexWidth, "90"),
                      [](const fs::path& folder) {
                          // Works on the raw bytes and not on lines, because here the line ends
                          // themselves are what changes.
                          std::string bytes = test::ReadBytes(folder / "index.php");
                          // Erases the CR of one pair at a time until no pair is left. The case
                          // expects no hand edits: a document with bare LF ends must read the same
                          // as one with CRLF.
                          for (std::size_t at; (at = bytes.find("\r\n")) != std::string::npos;)
                              bytes.erase(at, 1);
                          test::WriteBytes(folder / "index.php", bytes);
                      },
                      {},
                      {{SettingId::IndexWidth, ReadStatus::Read, "90"}},
                      Set(SettingId::IndexWidthPercent, "true"),
                      {{DocumentId::Index, 14, "<table width=\"90%"}},
                      {},
                      0},
        HandEditCase {
            "HoldsCharacterReferences",
            Set(SettingId::SiteName, "\u017B\u00F3\u0142\u0107 \u20AC \u4E2D"),
            EditLines("normal.php", [](Lines& lines) { lines.insert(lines.begin() + 1, "<!-- &#8364; &#65; -->"); }),
            {{DocumentId::Normal, HandEditKind::Inserted, 2, "<!-- \u20AC &#65; -->"}},
            {{SettingId::SiteName, ReadStatus::Read, "\u017B\u00F3\u0142\u0107 \u20AC \u4E2D"}},
            None,
            {{DocumentId::Normal, 2, "<!-- \u20AC &#65; -->"},
             {DocumentId::FunctionsInc, 20, SiteNameLine("\u017B\u00F3\u0142\u0107 \u20AC \u4E2D")}},
            {},
            1},
        HandEditCase {"PlacesOfOneSettingDisagree",
                      Set(SettingId::MainBlockTitleBg, "#111111"),
                      EditLines("functions.inc.php", Replace(189, MainTitleLine("#222222"))),
                      {{DocumentId::FunctionsInc, HandEditKind::Changed, 189, MainTitleLine("#222222")}},
                      {{SettingId::MainBlockTitleBg, ReadStatus::Conflict, "#111111"}},
                      Set(SettingId::MainBlockTitleBg, "#333333"),
                      {{DocumentId::FunctionsInc, 143, MainTitleLine("#333333")},
                       {DocumentId::FunctionsInc, 189, MainTitleLine("#222222")}},
                      {{DocumentId::FunctionsInc, 189}},
                      1},
        HandEditCase {"BorderTheWindowCannotSet",
                      None,
                      EditLines("functions.inc.php",
                                [](Lines& lines) {
                                    const std::size_t at = lines.at(65).find("border=\"0\"");
                                    lines.at(65).replace(at, 10, "border=\"3\"");
                                }),
                      {{DocumentId::FunctionsInc, HandEditKind::Changed, 66, ""}},
                      {{SettingId::LeftBlockBorder, ReadStatus::KeptDefault, "0"}},
                      Set(SettingId::LeftBlockBorderColor, "#445566"),
                      {{DocumentId::FunctionsInc, 66,
                        "echo '<table align=\"center\" width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" "
                        "border=\"3\" style=\"border-collapse: collapse\" bordercolor=\"#445566\"><tr><td "
                        "class=\"title\" bgcolor=\"#FFFFFF\"><b><center>';"}},
                      {},
                      1},
        // A value no setting takes is no setting's value: its line is a hand edit.
        HandEditCase {"ControlCharactersInAValue",
                      None,
                      EditLines("style.css", Replace(137, "  background-color: \x1B]0;TITLE\x07\x1B[2J#FFFFFF;")),
                      {{DocumentId::Style, HandEditKind::Changed, 137, ""}},
                      {{SettingId::PageBg, ReadStatus::NotRead, "#FFFFFF"}},
                      None,
                      {{DocumentId::Style, 137, "  background-color: \x1B]0;TITLE\x07\x1B[2J#FFFFFF;"}},
                      {},
                      1},
        HandEditCase {"ValueLongerThanItsSettingTakes",
                      None,
                      EditLines("functions.inc.php", Replace(20, SiteNameLine(std::string(257, 'a')))),
                      {{DocumentId::FunctionsInc, HandEditKind::Changed, 20, ""}},
                      {{SettingId::SiteName, ReadStatus::NotRead, "YOUR WWW"}},
                      None,
                      {{DocumentId::FunctionsInc, 20, SiteNameLine(std::string(257, 'a'))}},
                      {},
                      1},
        HandEditCase {"SettingLineRemoved",
                      None,
                      EditLines("style.css", [](Lines& lines) { lines.erase(lines.begin() + 136); }),
                      {{DocumentId::Style, HandEditKind::Removed, 137, "  background-color: #FFFFFF;"}},
                      {{SettingId::PageBg, ReadStatus::NotRead, "#FFFFFF"}},
                      Set(SettingId::PageBg, "#0A0B0C"),
                      {{DocumentId::Style, 137, "  scrollbar-face-color: #FFFFFF;"}},
                      {{DocumentId::Style, 137}},
                      1}),
    [](const auto& info) { return std::string(info.param.name); });

// The name is not stored in the documents, so the reading takes it from the path and reports a
// status of its own for it.
TEST(ReadSkin, TakesTheSkinNameFromTheFolder)
{
    test::TestFolder folder;
    test::SaveGenerated(SkinSettings(), folder / "zielona");
    EXPECT_EQ(ReadSkin(folder / "zielona").settings.Text(SettingId::SkinName), "zielona");
    // For a path ending in a slash, filename() is empty, and for one ending in "/." it is a dot.
    // Both spellings must still give the folder's own name.
    EXPECT_EQ(ReadSkin(folder.Path() / "zielona/").settings.Text(SettingId::SkinName), "zielona");
    EXPECT_EQ(ReadSkin(folder.Path() / "zielona/.").settings.Text(SettingId::SkinName), "zielona");
    EXPECT_EQ(ReadSkin(folder / "zielona").Reading(SettingId::SkinName).status, ReadStatus::FromFolderName);
}

// A setting that stands in more than one line must list each place, in document order, with the
// text found there.
TEST(ReadSkin, ReportsEveryPlaceOfASetting)
{
    test::TestFolder folder;
    test::SaveGenerated(SkinSettings(), folder / "skin");
    const SkinReading reading = ReadSkin(folder / "skin");
    const std::vector<SettingPlace> places = {{DocumentId::FunctionsInc, 143, "#FFFFFF"},
                                              {DocumentId::FunctionsInc, 189, "#FFFFFF"}};
    EXPECT_EQ(reading.Reading(SettingId::MainBlockTitleBg).places, places);
    // The text at this place is empty with default settings. An empty value is still a place, so
    // its line has to be reported.
    EXPECT_EQ(reading.Reading(SettingId::TopWidthPercent).places,
              std::vector<SettingPlace>({{DocumentId::FunctionsInc, 19, ""}}));
}

// --- Folders that are no skin ---

struct NotASkinCase {
    const char* name;
    // Runs on a complete, freshly saved skin, so what it changes is the one reason for the
    // refusal.
    std::function<void(const fs::path&)> spoil;
    // Parts of the message and not the whole, each searched for on its own. Where two files are at
    // fault, a case gives them in one part, which also fixes their order and the "; " between
    // them.
    std::vector<std::string> messageParts;  // "@" stands for the skin folder
};

// Serves the same purpose as the overload for HandEditCase: a failure shows the case by name.
void PrintTo(const NotASkinCase& c, std::ostream* out)
{
    *out << c.name;
}

class NotASkinTest : public testing::TestWithParam<NotASkinCase> {};

// ReadSkin must throw SkinReadError, name the file at fault and leave the names in the folder as
// they were. An exception of another type is not caught here and fails the test as well.
TEST_P(NotASkinTest, IsRefusedNamingTheFile)
{
    test::TestFolder folder;
    const fs::path skin = folder / "skin";
    test::SaveGenerated(SkinSettings(), skin);
    GetParam().spoil(skin);
    // Two of the cases leave no folder at this path, either nothing or a plain file, so the
    // listing is asked for only when there is a folder; otherwise the set is empty both before and
    // after.
    const auto entries = [&] { return fs::is_directory(skin) ? test::EntriesOf(skin) : std::set<std::string>(); };
    const auto before = entries();
    try {
        ReadSkin(skin);
        // Reached only if ReadSkin returned. Without it a skin wrongly accepted would pass, since
        // the message checks are in the handler.
        FAIL() << "read as a skin";
    } catch (const SkinReadError& error) {
        const std::string message = error.what();
        // A copy of the part, because the placeholder is replaced in it and the parameter is
        // constant.
        for (std::string part : GetParam().messageParts) {
            for (std::size_t at; (at = part.find('@')) != std::string::npos;)
                part.replace(at, 1, skin.string());
            EXPECT_NE(message.find(part), std::string::npos) << message << "\nlacks: " << part;
        }
    }
    EXPECT_EQ(entries(), before);
}

// remove_all takes a file or a whole folder and does not fail if the path is missing.
void Remove(const fs::path& file)
{
    fs::remove_all(file);
}

// Most cases replace one document by something else. In Utf8Text the message names byte 0x82 and
// not the 0xC5 before it: 0xC5 is a letter in ISO-8859-2, while 0x82 falls in the range of control
// codes. The last case is a single byte over the limit, the counterpart of
// TakesADocumentOfOneMebibyte.
INSTANTIATE_TEST_SUITE_P(
    Folders, NotASkinTest,
    testing::Values(
        NotASkinCase {
            "NoFolder", [](const fs::path& skin) { fs::remove_all(skin); }, {"@ is not a skin: it is not a folder"}},
        NotASkinCase {"PlainFile",
                      [](const fs::path& skin) {
                          // The folder has to go first, since a file cannot be written at a path
                          // where a folder stands.
                          fs::remove_all(skin);
                          test::WriteBytes(skin, "x");
                      },
                      {"@ is not a skin: it is not a folder"}},
        NotASkinCase {"DocumentMissing",
                      [](const fs::path& skin) { Remove(skin / "normal.php"); },
                      {"@ is not a skin: @/normal.php is missing"}},
        NotASkinCase {"TwoDocumentsMissing",
                      [](const fs::path& skin) {
                          // One message must name both files, so the reading may not stop at the
                          // first one missing.
                          Remove(skin / "index.php");
                          Remove(skin / "style.css");
                      },
                      {"@/index.php is missing; @/style.css is missing"}},
        NotASkinCase {"FolderInsteadOfDocument",
                      [](const fs::path& skin) {
                          // The name exists but is a folder, so the message must differ from that
                          // for a missing file.
                          Remove(skin / "style.css");
                          fs::create_directory(skin / "style.css");
                      },
                      {"@/style.css is not a file"}},
        NotASkinCase {"PipeInsteadOfDocument",
                      [](const fs::path& skin) {
                          Remove(skin / "index.php");
                          // Opening a pipe for reading normally waits until somebody opens it for
                          // writing, and nobody does here. A reading that opened it before looking
                          // at its type would hang instead of failing.
                          ASSERT_EQ(mkfifo((skin / "index.php").c_str(), 0600), 0);
                      },
                      {"@/index.php is not a file"}},
        // A skin folder may come from anyone: a link in a document's place is never followed,
        // whatever it leads to.
        NotASkinCase {"LinkToAFileOutside",
                      [](const fs::path& skin) {
                          // The target lies beside the skin folder, inside the test folder. It is
                          // an ordinary readable file, so the link is the only ground for refusing
                          // it.
                          test::WriteBytes(skin.parent_path() / "secret.txt", "hasło\r\n");
                          Remove(skin / "normal.php");
                          fs::create_symlink(skin.parent_path() / "secret.txt", skin / "normal.php");
                      },
                      {"@ is not a skin: @/normal.php is a symbolic link, not a file"}},
        NotASkinCase {"LinkToAnotherDocument",
                      [](const fs::path& skin) {
                          // The relative target is resolved from the folder of the link, so it
                          // leads to the skin's own index.php. Even a valid document inside the
                          // same skin is refused when reached through a link.
                          Remove(skin / "no_menu.php");
                          fs::create_symlink("index.php", skin / "no_menu.php");
                      },
                      {"@ is not a skin: @/no_menu.php is a symbolic link, not a file"}},
        NotASkinCase {"DanglingLink",
                      [](const fs::path& skin) {
                          // The target was never created. The message must still speak of a link
                          // and not of a missing file, which means the name itself is examined and
                          // not what it leads to.
                          Remove(skin / "style.css");
                          fs::create_symlink(skin / "gone.css", skin / "style.css");
                      },
                      {"@ is not a skin: @/style.css is a symbolic link, not a file"}},
        NotASkinCase {"LinkToADevice",
                      [](const fs::path& skin) {
                          // The device never runs out of bytes, so reading it to its end would not
                          // finish.
                          Remove(skin / "functions.inc.php");
                          fs::create_symlink("/dev/zero", skin / "functions.inc.php");
                      },
                      {"@ is not a skin: @/functions.inc.php is a symbolic link, not a file"}},
        NotASkinCase {"TwoLinks",
                      [](const fs::path& skin) {
                          // As with two missing documents, both have to appear in one message, in
                          // document order.
                          Remove(skin / "index.php");
                          Remove(skin / "normal.php");
                          fs::create_symlink("/etc/hostname", skin / "index.php");
                          fs::create_symlink("/etc/passwd", skin / "normal.php");
                      },
                      {"@/index.php is a symbolic link, not a file; @/normal.php is a symbolic link, not a file"}},
        NotASkinCase {"Utf8Text",
                      [](const fs::path& skin) {
                          // "nagłówek" on line 2, as UTF-8: ł is 0xC5 0x82
                          EditSavedLines(
                              skin / "functions.inc.php",
                              Replace(2, "$color[1] = '#000000';   // kolor uzytkownika - nag\u0142\u00F3wek"));
                      },
                      {"@/functions.inc.php is not ISO-8859-2 text: byte 0x82 on line 2"}},
        NotASkinCase {"ByteOrderMark",
                      [](const fs::path& skin) {
                          // The three bytes of the mark are put before an otherwise valid
                          // document. They get a message of their own, without a byte and a line
                          // number.
                          test::WriteBytes(skin / "style.css", "\xEF\xBB\xBF" + test::ReadBytes(skin / "style.css"));
                      },
                      {"@/style.css is not ISO-8859-2 text: it begins with a UTF-8 byte-order mark"}},
        NotASkinCase {"NulByte",
                      [](const fs::path& skin) {
                          test::WriteBytes(skin / "no_menu.php",
                                           "a\r\nb\r\n" + std::string(1, '\0') + test::ReadBytes(skin / "no_menu.php"));
                      },
                      {"@/no_menu.php is not ISO-8859-2 text: byte 0x00 on line 3"}},
        NotASkinCase {
            "DocumentOverOneMebibyte",
            [](const fs::path& skin) { test::WriteBytes(skin / "index.php", std::string(kMaxDocumentBytes + 1, 'x')); },
            {"@/index.php is larger than 1 MiB"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadSkin, ReadsAFolderGivenAsALinkToAFolder)
{
    // The folder is the user's choice: a link to it is followed, only its documents must not be links.
    test::TestFolder folder;
    SkinSettings settings;
    // A colour other than the default shows that the documents behind the link were really read,
    // and not just replaced by default settings.
    settings.SetText(SettingId::PageBg, "#102030");
    test::SaveGenerated(settings, folder / "real");
    fs::create_symlink(folder / "real", folder / "linked");
    const SkinReading reading = ReadSkin(folder / "linked");
    EXPECT_EQ(reading.HandEditCount(), 0u);
    EXPECT_EQ(reading.settings.Text(SettingId::PageBg), "#102030");
    // The name is that of the link the user gave and not "real", the folder it leads to.
    EXPECT_EQ(reading.settings.Text(SettingId::SkinName), "linked");
}

// The limit itself is allowed: a document of exactly kMaxDocumentBytes is read.
TEST(ReadSkin, TakesADocumentOfOneMebibyte)
{
    test::TestFolder folder;
    test::SaveGenerated(SkinSettings(), folder / "skin");
    std::string bytes = test::ReadBytes(folder / "skin/index.php");
    // Fills the document up to the limit with one long line; the 2 leaves room for its CRLF, so
    // the final size is exactly kMaxDocumentBytes. This works as long as the generated document is
    // at least 2 bytes under the limit.
    bytes += std::string(kMaxDocumentBytes - bytes.size() - 2, 'x') + "\r\n";
    test::WriteBytes(folder / "skin/index.php", bytes);
    const SkinReading reading = ReadSkin(folder / "skin");
    const std::vector<HandEdit> edits = reading.HandEdits(DocumentId::Index);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].kind, HandEditKind::Inserted);
    EXPECT_EQ(edits[0].line, 49u);
}

TEST(ReadSkin, RefusesADocumentItCannotRead)
{
    test::TestFolder folder;
    test::SaveGenerated(SkinSettings(), folder / "skin");
    // Takes all access from the one document, while the others stay readable, so the error can be
    // expected to name this file.
    fs::permissions(folder / "skin/normal.php", fs::perms::none);
    fs::permissions(folder.Path(), fs::perms::all);  // the child may enter the test folder
    // The skin folder has to be open as well, or the child would fail on entering it and not on
    // the document.
    fs::permissions(folder / "skin", fs::perms::all);
    // Root reads files whatever their permissions say, so the reading is done in a child that
    // first gives up root. The test process keeps its own rights for the tests that follow.
    const test::ChildOutcome outcome = test::InChild([&] {
        // Going on as root would read the file without an error. The exception ends the child with
        // another message, so the check for the expected one fails and shows the cause.
        if (!test::DropRootPrivileges())
            throw std::runtime_error("cannot drop privileges");
        ReadSkin(folder / "skin");
    });
    // The failed reading must end as an ordinary error with a message and not as a crash of the
    // child.
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_NE(outcome.error.find("Cannot read file " + (folder / "skin/normal.php").string()), std::string::npos)
        << outcome.error;
}

}  // namespace
}  // namespace kelvora
