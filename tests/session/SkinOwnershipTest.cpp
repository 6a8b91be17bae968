// Whose documents a save would replace: the folder's own files judged, and the session's save
// refusing, or replacing what the person agreed to, before it writes anything.
#include "TestFolder.h"

#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"
#include "session/SkinOwnership.h"
#include "session/SkinSession.h"

#include <gtest/gtest.h>

#include <functional>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EntriesOf;
using test::ReadBytes;
using test::WriteBytes;

// Folders saved with these settings are checked against documents made from default settings, so a
// skin on disk and the skin about to replace it come from different choices.
SkinSettings OtherSettings()
{
    SkinSettings settings;
    settings.SetText(SettingId::PageBg, "#203040");
    settings.SetText(SettingId::SiteName, "Strona Oli");
    settings.SetInteger(SettingId::IndexWidth, 90);
    return settings;
}

// Runs the generator directly, without a session and without touching the disk. The progress log
// is needed only for the call and is dropped.
SkinDocumentSet Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return documents;
}

// Writes past the session, so the session under test knows nothing of the folder and its ownership
// check has no part in the preparation. The program folder named here is never created, so the
// skin has its documents but no pictures to copy.
void SaveGenerated(const fs::path& folder, const SkinSettings& settings = OtherSettings())
{
    // Creating a folder that already exists is no error, so this serves both a fresh path and the
    // prepared folder of a case.
    fs::create_directories(folder);
    (void)SaveSkin(Generated(settings), folder, folder / "no-program-here");
}

// A line added to a document on disk, after its first line, as a person's editor would.
void AddLineOnDisk(const fs::path& file, std::string_view line)
{
    std::string bytes = ReadBytes(file);
    // The position after the first CR LF is the start of the second line: in "a\r\nb" the pair is
    // found at 1 and the text goes in at 3. The file must therefore hold at least one CR LF, as
    // saved documents do.
    bytes.insert(bytes.find("\r\n") + 2, std::string(line) + "\r\n");
    WriteBytes(file, bytes);
}

// One state of a folder and the verdict expected for it. The folder handed to prepare exists and
// is empty, and an empty foreign list means that a save may go ahead without asking.
struct OwnershipCase {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    std::vector<std::pair<DocumentId, ForeignReason>> foreign;
};

using Reason = ForeignReason;

std::vector<OwnershipCase> OwnershipCases()
{
    // The expected reasons separate two situations: a generated document that was changed
    // afterwards is HandEdits, while a file that cannot be recognised as generated is
    // NotThisGenerators.
    return {
        {"EmptyFolder", [](const fs::path&) {}, {}},
        {"OnlyFilesThatAreNotTheSkins",
         [](const fs::path& folder) {
             WriteBytes(folder / "notatki.txt", "moje notatki");
             WriteBytes(folder / ".htaccess", "Deny from all");
         },
         {}},
        {"ASkinOfThisGenerator", [](const fs::path& folder) { SaveGenerated(folder); }, {}},
        {"SomeDocumentsOfASkinOfThisGenerator",
         [](const fs::path& folder) {
             // Documents missing from the folder are not reported, since a save would replace
             // nothing there.
             SaveGenerated(folder);
             fs::remove(folder / "index.php");
             fs::remove(folder / "style.css");
         },
         {}},
        {"ASkinWithAHandEdit",
         [](const fs::path& folder) {
             SaveGenerated(folder);
             AddLineOnDisk(folder / "normal.php", "<!-- moja zmiana -->");
         },
         {{DocumentId::Normal, Reason::HandEdits}}},
        {"OwnStyleSheetBesideNotes",
         [](const fs::path& folder) {
             // Both files are the person's own, but only style.css bears the name of a document,
             // so only it is in danger.
             WriteBytes(folder / "style.css", "/* my own css */\n");
             WriteBytes(folder / "notatki.txt", "moje notatki");
         },
         {{DocumentId::Style, Reason::NotThisGenerators}}},
        {"OwnIndexOfOneLine", [](const fs::path& folder) { WriteBytes(folder / "index.php", "mine\n"); },
         {{DocumentId::Index, Reason::NotThisGenerators}}},
        {"AnEmptyDocument", [](const fs::path& folder) { WriteBytes(folder / "no_menu.php", ""); },
         {{DocumentId::NoMenu, Reason::NotThisGenerators}}},
        {"ADocumentInUtf8WithAByteOrderMark",
         [](const fs::path& folder) {
             // The three bytes in front are the only difference from a generated document, yet the
             // verdict is NotThisGenerators and not HandEdits.
             SaveGenerated(folder);
             WriteBytes(folder / "index.php", "\xEF\xBB\xBF" + ReadBytes(folder / "index.php"));
         },
         {{DocumentId::Index, Reason::NotThisGenerators}}},
        {"ALinkUnderADocumentsName",
         [](const fs::path& folder) {
             // Reading through the link would give exactly the generated bytes. The document is
             // still reported, so the verdict has to look at the link itself and not just at what
             // it leads to.
             SaveGenerated(folder);
             fs::rename(folder / "functions.inc.php", folder / "functions-copy.php");
             fs::create_symlink("functions-copy.php", folder / "functions.inc.php");
         },
         {{DocumentId::FunctionsInc, Reason::NotThisGenerators}}},
        {"AnotherSkinAndOwnFiles",
         [](const fs::path& folder) {
             // One folder gives both reasons at once. Index is expected before Style although
             // style.css is changed first here, so the order of the result does not follow the
             // order of the changes.
             SaveGenerated(folder);
             AddLineOnDisk(folder / "style.css", "body { margin: 0 }");
             WriteBytes(folder / "index.php", "<?php echo 'my portal'; ?>\n");
         },
         {{DocumentId::Index, Reason::NotThisGenerators}, {DocumentId::Style, Reason::HandEdits}}},
    };
}

class FolderOwnership : public testing::TestWithParam<OwnershipCase> {};

TEST_P(FolderOwnership, NamesTheDocumentsOfSomeoneElseWithWhy)
{
    test::TestFolder scratch;
    const fs::path folder = scratch / "skin";
    fs::create_directories(folder);
    GetParam().prepare(folder);

    std::vector<std::pair<DocumentId, ForeignReason>> found;
    // The stamp stands for what a save would write: a skin of default settings.
    for (const ForeignDocument& document : FindForeignDocuments(folder, nullptr, StampOf(Generated(SkinSettings()))))
        found.emplace_back(document.document, document.reason);

    // Vectors are compared, so an extra document, a repeated one or another order fails the case
    // too.
    EXPECT_EQ(found, GetParam().foreign);
}

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, which a new case has to respect.
INSTANTIATE_TEST_SUITE_P(Cases, FolderOwnership, testing::ValuesIn(OwnershipCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same edit is reported as HandEdits in the cases above. Here the stamp to write is given the
// fingerprint of the edited file, so replacing it would change no byte and there is nothing to ask
// about.
TEST(FolderOwnership, ADocumentHoldingTheBytesTheSaveWritesLosesNothing)
{
    test::TestFolder scratch;
    SaveGenerated(scratch.Path());
    AddLineOnDisk(scratch / "normal.php", "<!-- moja zmiana -->");
    FolderStamp toWrite = StampOf(Generated(SkinSettings()));
    // The stamp's documents are indexed by the enumerator's value, so this replaces the entry of
    // normal.php and leaves the others generated.
    toWrite.documents[static_cast<std::size_t>(DocumentId::Normal)] = DocumentFingerprint(ReadBytes(scratch / "normal.php"));

    EXPECT_EQ(FindForeignDocuments(scratch.Path(), nullptr, toWrite), std::vector<ForeignDocument> {});
}

// --- The session's save ---------------------------------------------------------------------

class SaveOwnership : public testing::Test {
protected:
    // Without an argument the person has agreed to nothing. The missing program folder keeps
    // pictures out of these tests.
    SaveResult Save(const ReplaceConsent& consent = {})
    {
        return session_.Save(skin_, skin_ / "no-program-here", consent);
    }

    // skin_ is built from scratch_, so scratch_ has to be declared first. The fixture only names
    // the skin folder; each test creates it.
    test::TestFolder scratch_;
    const fs::path skin_ = scratch_ / "skin";
    SkinSession session_;
};

TEST_F(SaveOwnership, SomeoneElsesDocumentStopsTheSaveBeforeAnythingIsWritten)
{
    fs::create_directories(skin_);
    WriteBytes(skin_ / "style.css", "/* my own css */\n");
    WriteBytes(skin_ / "notatki.txt", "moje notatki");

    // A try block instead of EXPECT_THROW, because the contents of the error are checked as well:
    // a caller needs the folder, the documents and the reasons to put the question.
    try {
        (void)Save();
        FAIL() << "saved over someone else's style.css";
    } catch (const ForeignDocumentsError& refused) {
        EXPECT_EQ(refused.Folder(), skin_);
        ASSERT_EQ(refused.Documents().size(), 1u);
        EXPECT_EQ(refused.Documents()[0].document, DocumentId::Style);
        EXPECT_EQ(refused.Documents()[0].reason, ForeignReason::NotThisGenerators);
        EXPECT_EQ(refused.Failure(), SaveFailure::ForeignDocuments);
    }
    // The listing also shows that no kv_img folder and no other document was left behind by the
    // refused save.
    EXPECT_EQ(EntriesOf(skin_), (std::set<std::string> {"notatki.txt", "style.css"}));
    EXPECT_EQ(ReadBytes(skin_ / "style.css"), "/* my own css */\n");
    // A refused save does not make the folder the session's target, which a completed one does.
    EXPECT_TRUE(session_.TargetFolder().empty());
}

TEST_F(SaveOwnership, WhatThePersonAgreedToIsReplacedAndNothingElseOfTheirs)
{
    fs::create_directories(skin_);
    WriteBytes(skin_ / "style.css", "/* my own css */\n");
    WriteBytes(skin_ / "notatki.txt", "moje notatki");
    WriteBytes(skin_ / ".htaccess", "Deny from all");
    // The answer is handed back as the consent, so it covers exactly the documents the person was
    // shown.
    const std::vector<ForeignDocument> asked = session_.ForeignDocumentsIn(skin_);
    ASSERT_EQ(asked.size(), 1u);

    (void)Save({false, asked});

    EXPECT_NE(ReadBytes(skin_ / "style.css"), "/* my own css */\n");
    EXPECT_EQ(ReadBytes(skin_ / "notatki.txt"), "moje notatki");
    EXPECT_EQ(ReadBytes(skin_ / ".htaccess"), "Deny from all");
    EXPECT_TRUE(fs::is_directory(skin_ / "kv_img"));
}

TEST_F(SaveOwnership, ADocumentChangedAfterTheQuestionIsAskedAboutAgain)
{
    fs::create_directories(skin_);
    WriteBytes(skin_ / "style.css", "/* my own css */\n");
    const std::vector<ForeignDocument> asked = session_.ForeignDocumentsIn(skin_);
    // Document and reason are the same as when the question was asked; only the bytes differ.
    // Consent by name or reason alone would let this save through and lose the added line.
    WriteBytes(skin_ / "style.css", "/* my own css, a line more */\n");

    EXPECT_THROW((void)Save({false, asked}), ForeignDocumentsError);
    EXPECT_EQ(ReadBytes(skin_ / "style.css"), "/* my own css, a line more */\n");
}

TEST_F(SaveOwnership, ASkinOpenedWithItsHandEditsGoesBackWithoutAWordUntilSomeoneElseChangesIt)
{
    SaveGenerated(skin_);
    AddLineOnDisk(skin_ / "index.php", "<!-- moja zmiana -->");
    // Before the open the edit is foreign to this session. Opening reads it in, so afterwards a
    // save would carry it along and not lose it.
    EXPECT_EQ(session_.ForeignDocumentsIn(skin_).size(), 1u);
    (void)session_.OpenSkinFolder(skin_);
    EXPECT_TRUE(session_.ForeignDocumentsIn(skin_).empty());
    // The changed colour makes the first save write new bytes. The second then finds files that
    // match neither the opened skin nor a default one, and must know them as its own.
    session_.SetText(SettingId::PageBg, "#102030");
    (void)Save();
    (void)Save();

    // This edit arrives after the session's last save, so neither the open nor the saves account
    // for it.
    AddLineOnDisk(skin_ / "normal.php", "<!-- czyjaś zmiana -->");
    const std::string changed = ReadBytes(skin_ / "normal.php");
    EXPECT_THROW((void)Save(), ForeignDocumentsError);
    EXPECT_EQ(ReadBytes(skin_ / "normal.php"), changed);
    (void)Save(ReplaceConsent::Anything());
    // The blanket consent needs no list of documents, and the foreign line is gone afterwards.
    EXPECT_NE(ReadBytes(skin_ / "normal.php"), changed);
}

TEST_F(SaveOwnership, AnotherSkinOfThisGeneratorIsReplacedWithoutAWord)
{
    SaveGenerated(skin_);
    // This session never opened the folder. The unedited documents in it are recognised as
    // generated, which is enough to replace them without consent.
    session_.SetText(SettingId::SiteName, "Inna strona");
    (void)Save();
    EXPECT_NE(ReadBytes(skin_ / "functions.inc.php").find("Inna strona"), std::string::npos);
}

}  // namespace
}  // namespace kelvora
