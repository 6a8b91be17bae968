// The skin session without a window: every action of the person, undone and done again,
// what the runs and saves report, and the history's bounds.
#include "TestFolder.h"

#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"
#include "generation/DocumentKind.h"
#include "generation/GenerationRun.h"
#include "presets/Presets.h"
#include "saving/DocumentFile.h"
#include "saving/SkinFolderWriter.h"
#include "session/SkinSession.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The yardstick of these tests: what the settings give with no session, no hand edits and no
// merge. Comparing with it shows that a session's documents hold nothing else.
SkinDocumentSet Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return documents;
}

// The line of style.css that holds the page's background.
constexpr std::size_t kPageBgLine = 136;

// A skin saved by a session, for opening.
void SaveSkinWith(const SkinSettings& settings, const fs::path& folder)
{
    // A session of its own does the saving, so the fixture's session meets the folder as a
    // stranger and has to learn it by opening it.
    SkinSession session;
    session.SetSettings(settings);
    fs::create_directories(folder);
    (void)session.Save(folder, folder / "no-program-here");
}

// Everything of a session that an undo must bring back exactly.
struct Snapshot {
    // Settings and documents are held by value and compared in full. Whether the session is
    // modified, its target folder and its log are left out, because undo is not expected to
    // restore all of those.
    SkinSettings settings;
    SkinDocumentSet documents;
    bool hasDocuments;
    bool handEdits;
    SessionOrigin origin;
    std::string originName;
    std::size_t design;

    // Takes its copies at once, so a snapshot stays as it was while the session goes on changing.
    // A new member has to be filled here as well, or it would not be compared with the session's
    // state.
    explicit Snapshot(const SkinSession& session)
        : settings(session.Settings()),
          documents(session.Documents()),
          hasDocuments(session.HasDocuments()),
          handEdits(session.HasHandEdits()),
          origin(session.Origin()),
          originName(session.OriginName()),
          design(session.ChosenDesign())
    {}
    bool operator==(const Snapshot&) const = default;
};

class SkinSessionTest : public testing::Test {
protected:
    // A session that has run once and has a hand edit in style.css.
    void RunAndEdit()
    {
        // Leaves three steps in the history: the colour, the run and the edit. Tests that count
        // undos after this helper build on that.
        session_.SetText(SettingId::PageBg, "#102030");
        (void)session_.Run(KeepHandEdits::No);
        std::vector<std::string> lines = session_.Document(DocumentId::Style).lines;
        // The line goes in at index 3, so everything below moves down by one. The background, at
        // index 136 in a generated style.css, is then at 137, which is why tests look at
        // kPageBgLine + 1.
        lines.insert(lines.begin() + 3, "/* moja linia */");
        session_.EditDocument(DocumentId::Style, lines);
        // Closes the edit as a step, so an edit made by the test itself would not be joined to
        // this one.
        session_.EndTyping();
    }

    test::TestFolder folder_;
    SkinSession session_;
};

TEST_F(SkinSessionTest, StartsWithDefaultsAndNoDocumentsNothingToUndoAndNothingToSave)
{
    EXPECT_EQ(session_.Settings(), SkinSettings());
    EXPECT_FALSE(session_.HasDocuments());
    EXPECT_FALSE(session_.HasHandEdits());
    EXPECT_FALSE(session_.Modified());
    EXPECT_FALSE(session_.CanUndo());
    EXPECT_FALSE(session_.CanRedo());
    EXPECT_EQ(session_.Origin(), SessionOrigin::Defaults);
    EXPECT_TRUE(session_.SettingsAreChosenDesign());
    // HasDocuments is false and the set equals an empty one, so a caller that reads the documents
    // before any run gets empty documents and no error.
    EXPECT_EQ(session_.Documents(), SkinDocumentSet());
    // A save now writes a run's documents, never five empty ones.
    EXPECT_EQ(session_.DocumentsToSave(), Generated(SkinSettings()));
}

// Every action, undone and done again, brings the session back exactly, documents byte for byte.
TEST_F(SkinSessionTest, EveryActionIsUndoneAndRedoneExactly)
{
    const fs::path settingsFile = folder_ / "ustawienia.json";
    SkinSettings fromFile;
    fromFile.SetText(SettingId::SiteName, "Z pliku");
    WriteSettingsFile(settingsFile, fromFile);
    const fs::path skin = folder_ / "skorka";
    SkinSettings saved;
    saved.SetText(SettingId::PageBg, "#ABCDEF");
    // The files are prepared once, before the loop, because the cases only read them.
    SaveSkinWith(saved, skin);

    // The action is what the session must name for undo and redo, so a case also fails if the
    // change is right but recorded under another action.
    struct Case {
        const char* name;
        SessionAction action;
        std::function<void(SkinSession&)> act;
    };
    // An act has to change the state prepared in the loop below, since a change that alters
    // nothing could not pass the checks there. The lambdas that capture by reference use the file,
    // folder and settings above, which outlive the loop.
    const std::vector<Case> cases {
        {"colour", SessionAction::SetSetting, [](SkinSession& s) { s.SetText(SettingId::PageBg, "#00FF00"); }},
        {"width", SessionAction::SetSetting, [](SkinSession& s) { s.SetInteger(SettingId::TopWidth, 100); }},
        {"flag", SessionAction::SetSetting, [](SkinSession& s) { s.SetFlag(SettingId::TopWidthPercent, true); }},
        {"all settings", SessionAction::SetSettings, [&](SkinSession& s) { s.SetSettings(fromFile); }},
        {"design", SessionAction::ChoosePreset, [](SkinSession& s) { s.ChoosePreset(2); }},
        {"settings file", SessionAction::LoadSettingsFile, [&](SkinSession& s) { s.LoadSettingsFile(settingsFile); }},
        {"open skin", SessionAction::OpenSkin, [&](SkinSession& s) { (void)s.OpenSkinFolder(skin); }},
        {"plain run", SessionAction::Run, [](SkinSession& s) { (void)s.Run(KeepHandEdits::No); }},
        {"run keeping edits", SessionAction::Run, [](SkinSession& s) { (void)s.Run(KeepHandEdits::Yes); }},
        {"edit", SessionAction::EditDocument,
         [](SkinSession& s) { s.EditDocument(DocumentId::Index, {"<?php /* cała nowa treść */ ?>"}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each case keeps the history of one action out of the next.
        SkinSession session;
        // From a state with documents, a hand edit and a changed setting, so that each action
        // has something to replace.
        session.SetText(SettingId::SiteName, "Przed");
        (void)session.Run(KeepHandEdits::No);
        std::vector<std::string> lines = session.Document(DocumentId::Style).lines;
        lines.front() += " /* ręcznie */";
        session.EditDocument(DocumentId::Style, lines);
        // The colour is set after the run, so the documents are behind the settings. That gives
        // both kinds of run something to do: one replaces the hand edit, the other keeps it and
        // still brings in #FEDCBA.
        session.SetText(SettingId::PageBg, "#FEDCBA");
        const Snapshot before(session);
        // Counted after the preparation, so only the step of the action itself is measured.
        const std::size_t steps = session.History().UndoSteps();

        c.act(session);
        const Snapshot after(session);
        // Without this, an action that did nothing would pass the undo and redo checks below.
        EXPECT_FALSE(after == before);
        EXPECT_EQ(session.History().UndoSteps(), steps + 1);
        EXPECT_EQ(session.UndoAction(), c.action);

        // Undo must return to the exact state before, and the action undone must then be the one
        // offered for redo.
        session.Undo();
        EXPECT_EQ(Snapshot(session), before);
        EXPECT_EQ(session.RedoAction(), c.action);
        session.Redo();
        EXPECT_EQ(Snapshot(session), after);
        // The redone step was the only one waiting, so nothing may be left to redo.
        EXPECT_FALSE(session.CanRedo());
    }
}

TEST_F(SkinSessionTest, TypingIntoOneFieldIsOneStepUntilAnotherFieldOrAction)
{
    for (const char* text : {"#", "#1", "#12", "#123"})
        session_.SetText(SettingId::PageBg, text, StepKind::Typing);
    // Four changes of one field, one step: an undo takes back the whole word and not its last key.
    EXPECT_EQ(session_.History().UndoSteps(), 1u);
    session_.SetText(SettingId::SiteName, "A", StepKind::Typing);
    session_.SetText(SettingId::SiteName, "Ab", StepKind::Typing);
    // Ends the joining although the field stays the same, so "Abc" below becomes a step apart from
    // "Ab".
    session_.EndTyping();
    session_.SetText(SettingId::SiteName, "Abc", StepKind::Typing);
    // A picked colour is a step of its own, even in the field typed into.
    session_.SetText(SettingId::PageBg, "#00FF00");
    session_.SetText(SettingId::PageBg, "#0000FF");
    // The five steps are "#123", "Ab", "Abc", "#00FF00" and "#0000FF".
    EXPECT_EQ(session_.History().UndoSteps(), 5u);

    // The last rows of the table need the values from before any typing, read from fresh settings
    // so that the test does not repeat the defaults.
    const std::string pageBg = SkinSettings().Text(SettingId::PageBg);
    const std::string siteName = SkinSettings().Text(SettingId::SiteName);
    // Each row is the state after one more undo, newest first. The session stands at "#0000FF" and
    // "Abc", so the first undo gives "#00FF00" and "Abc", and the fifth gives both defaults.
    const std::vector<std::pair<std::string, std::string>> expected {
        {"#00FF00", "Abc"}, {"#123", "Abc"}, {"#123", "Ab"}, {"#123", siteName}, {pageBg, siteName}};
    for (const auto& [pageBg, siteName] : expected) {
        session_.Undo();
        EXPECT_EQ(session_.Settings().Text(SettingId::PageBg), pageBg);
        EXPECT_EQ(session_.Settings().Text(SettingId::SiteName), siteName);
    }
    EXPECT_FALSE(session_.CanUndo());
}

TEST_F(SkinSessionTest, TypingInADocumentIsOneStepAndAnUndoneStepIsNotJoined)
{
    (void)session_.Run(KeepHandEdits::No);
    const SkinDocumentSet run = session_.Documents();
    std::vector<std::string> lines = run[DocumentId::Normal].lines;
    // Each key hands over the whole document again, as an editor would. The three edits of one
    // document join without being marked as typing.
    for (char key : std::string("abc")) {
        lines.front() += key;
        session_.EditDocument(DocumentId::Normal, lines);
    }
    // One step for the run and one for all of "abc".
    EXPECT_EQ(session_.History().UndoSteps(), 2u);
    session_.Undo();
    EXPECT_EQ(session_.Documents(), run);
    // Typing after an undo starts a step of its own, and the undone one cannot come back.
    session_.EditDocument(DocumentId::Normal, {"x"});
    // A new edit discards the undone step, so redo cannot put "abc" over the new text.
    EXPECT_FALSE(session_.CanRedo());
    // Had "x" been joined to an earlier step, this undo would go further back than the run's
    // documents.
    session_.Undo();
    EXPECT_EQ(session_.Documents(), run);
}

TEST_F(SkinSessionTest, HandEditsAreKeptOrReplacedAndAnUndoneRunBringsThemBack)
{
    RunAndEdit();
    EXPECT_TRUE(session_.HasHandEdits());
    const SkinDocumentSet edited = session_.Documents();

    session_.SetText(SettingId::PageBg, "#405060");
    // The edit at index 3 and the colour line far below do not touch, so the run can take the new
    // colour and keep the edit with no conflict.
    const RunResult kept = session_.Run(KeepHandEdits::Yes);
    EXPECT_TRUE(kept.merged);
    EXPECT_EQ(kept.keptEdits, 1u);
    EXPECT_TRUE(kept.conflicts.empty());
    // A run that merges reports as many log entries as the run of a first save does in a later
    // test.
    EXPECT_EQ(kept.log.size(), 7u);
    EXPECT_EQ(session_.Document(DocumentId::Style).lines.at(3), "/* moja linia */");
    EXPECT_EQ(session_.Document(DocumentId::Style).lines.at(kPageBgLine + 1), "  background-color: #405060;");
    EXPECT_TRUE(session_.HasHandEdits());
    // Hand edits and being up to date do not exclude each other: the documents differ from
    // generated ones, but they match the current settings.
    EXPECT_TRUE(session_.DocumentsUpToDate());

    const SkinDocumentSet merged = session_.Documents();
    const RunResult plain = session_.Run(KeepHandEdits::No);
    EXPECT_FALSE(plain.merged);
    // A plain run gives exactly the generator's documents, so no trace of the edit may stay.
    EXPECT_EQ(session_.Documents(), Generated(session_.Settings()));
    EXPECT_FALSE(session_.HasHandEdits());

    // Takes back the plain run, which brings back the merged documents along with the hand edit.
    session_.Undo();
    EXPECT_EQ(session_.Documents(), merged);
    // These two take back the merging run and then the colour #405060. The colour step touches no
    // document, so the documents are already the edited ones after the first.
    session_.Undo();
    session_.Undo();
    EXPECT_EQ(session_.Documents(), edited);
}

TEST_F(SkinSessionTest, AConflictNamesItsDocumentAndLine)
{
    (void)session_.Run(KeepHandEdits::No);
    std::vector<std::string> lines = session_.Document(DocumentId::Style).lines;
    // The person and the generator now change the same line in different ways, which a merge
    // cannot settle by itself.
    lines.at(kPageBgLine) = "  background-color: #010101; /* moje */";
    session_.EditDocument(DocumentId::Style, lines);
    session_.SetText(SettingId::PageBg, "#202020");
    const RunResult run = session_.Run(KeepHandEdits::Yes);
    ASSERT_EQ(run.conflicts.size(), 1u);
    EXPECT_EQ(run.conflicts[0].document, DocumentId::Style);
    EXPECT_EQ(run.conflicts[0].line, kPageBgLine + 1);
    // The conflict carries the line the generator wanted, so it can be shown beside the person's
    // own.
    EXPECT_EQ(run.conflicts[0].generated, "  background-color: #202020;");
}

TEST_F(SkinSessionTest, TextTypedBeforeAnyRunIsAHandEditThatARunKeeps)
{
    // No generated text exists yet to compare with, and the typed line must still count as the
    // person's.
    session_.EditDocument(DocumentId::Index, {"<!-- moje -->"});
    EXPECT_TRUE(session_.HasHandEdits());
    (void)session_.Run(KeepHandEdits::Yes);
    EXPECT_EQ(session_.Document(DocumentId::Index).lines.front(), "<!-- moje -->");
}

TEST_F(SkinSessionTest, SavedIsWhatDocumentsToSaveGaveAndNotModifiedUntilTheNextChange)
{
    RunAndEdit();
    // A setting changed after the run is saved too, with the hand edit kept.
    session_.SetText(SettingId::PageBg, "#0A0B0C");
    // Only works out what a save would write. The session stays as it is, which is why it is still
    // modified below and its save has to make the run itself.
    const SkinDocumentSet toSave = session_.DocumentsToSave();
    EXPECT_EQ(toSave[DocumentId::Style].lines.at(3), "/* moja linia */");
    EXPECT_EQ(toSave[DocumentId::Style].lines.at(kPageBgLine + 1), "  background-color: #0A0B0C;");
    EXPECT_TRUE(session_.Modified());

    const SaveResult saved = session_.Save(folder_.Path(), ProgramFolder());
    // The setting changed after the last run, so the save starts with a run, and reports it. The
    // run merges because there is a hand edit to keep.
    ASSERT_TRUE(saved.run.has_value());
    EXPECT_TRUE(saved.run->merged);
    EXPECT_EQ(saved.documentsWritten, 5u);
    EXPECT_EQ(saved.folder, folder_.Path());
    // The folder held no pictures before, so the whole list is copied and none is counted as
    // already there.
    EXPECT_EQ(saved.pictures.copiedPictures, SkinAssetList.size());
    EXPECT_EQ(saved.pictures.picturesAlreadyThere, 0u);
    EXPECT_TRUE(saved.pictures.missingPictures.empty());
    for (const SkinDocument& document : toSave.documents)
        EXPECT_EQ(test::ReadBytes(folder_ / document.name), DocumentFileBytes(document)) << document.name;
    // The save's run becomes the session's documents, so what is on screen and what is on disk are
    // the same afterwards.
    EXPECT_EQ(session_.Documents(), toSave);
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.TargetFolder(), folder_.Path());

    // Nothing changed since the first save, so there is no run to report, and pictures already in
    // the folder are not copied again.
    const SaveResult again = session_.Save(folder_.Path(), ProgramFolder());
    EXPECT_FALSE(again.run.has_value());
    EXPECT_EQ(again.pictures.copiedPictures, 0u);
    EXPECT_EQ(again.pictures.picturesAlreadyThere, SkinAssetList.size());

    session_.SetText(SettingId::SiteName, "Inna");
    EXPECT_TRUE(session_.Modified());
    // Being modified is judged against the saved state. This undo returns to that state, and the
    // next one goes behind it, so the session is modified again although nothing new was done.
    session_.Undo();
    EXPECT_FALSE(session_.Modified());
    session_.Undo();
    EXPECT_TRUE(session_.Modified());
}

TEST_F(SkinSessionTest, ASaveBeforeAnyRunMakesTheDocumentsFirst)
{
    session_.SetText(SettingId::PageBg, "#00AA00");
    // Missing pictures do not stop a save: the documents are written and the whole picture list is
    // reported as missing.
    const SaveResult saved = session_.Save(folder_.Path(), folder_ / "no-program-here");
    ASSERT_TRUE(saved.run.has_value());
    // A run takes place, but with no hand edits there is nothing to merge.
    EXPECT_FALSE(saved.run->merged);
    EXPECT_EQ(saved.run->log.size(), 7u);
    EXPECT_EQ(saved.pictures.missingPictures.size(), SkinAssetList.size());
    EXPECT_EQ(test::ReadBytes(folder_ / "style.css"),
              DocumentFileBytes(Generated(session_.Settings())[DocumentId::Style]));
    EXPECT_TRUE(session_.HasDocuments());
}

TEST_F(SkinSessionTest, AnOpenedSkinIsUnmodifiedWithItsHandEditsAndGoesBackToItsFolder)
{
    const fs::path skin = folder_ / "moja";
    SkinSettings settings;
    settings.SetText(SettingId::PageBg, "#121212");
    SaveSkinWith(settings, skin);
    {
        std::string bytes = test::ReadBytes(skin / "index.php");
        // The line is put in front with a CR LF, the line ending of the saved documents, so it
        // reads as one whole line added by hand.
        test::WriteBytes(skin / "index.php", "<!-- recznie -->\r\n" + bytes);
    }

    const SkinReading reading = session_.OpenSkinFolder(skin);
    EXPECT_EQ(reading.HandEditCount(), 1u);
    EXPECT_EQ(session_.Settings().Text(SettingId::PageBg), "#121212");
    // The name was not set in the settings that were saved, and after the open it is the name of
    // the folder.
    EXPECT_EQ(session_.Settings().Text(SettingId::SkinName), "moja");
    EXPECT_TRUE(session_.HasDocuments());
    EXPECT_TRUE(session_.HasHandEdits());
    // The opened settings and documents belong together, hand edit included, so no run is needed
    // before a save.
    EXPECT_TRUE(session_.DocumentsUpToDate());
    EXPECT_FALSE(session_.Modified());
    EXPECT_EQ(session_.Origin(), SessionOrigin::SkinFolder);
    EXPECT_EQ(session_.TargetFolder(), skin);
    EXPECT_FALSE(session_.SettingsAreChosenDesign());
    // Saving straight after opening would write back what was read, with the hand edit still in
    // it.
    EXPECT_EQ(session_.DocumentsToSave(), ReadSkin(skin).documents);
    // A run that keeps the hand edits and changes no setting makes the same documents.
    (void)session_.Run(KeepHandEdits::Yes);
    EXPECT_FALSE(session_.Modified());
    session_.SetText(SettingId::PageBg, "#131313");
    EXPECT_TRUE(session_.Modified());
    // Two more steps are in the history, but the values are those of the opened skin again. Being
    // modified therefore depends on the content and not on how many actions were taken.
    session_.SetText(SettingId::PageBg, "#121212");
    EXPECT_FALSE(session_.Modified());
}

TEST_F(SkinSessionTest, ASaveOfSomeoneElseSinceTheOpenOrTheLastSaveIsNoticed)
{
    const fs::path skin = folder_ / "wspolna";
    SaveSkinWith(SkinSettings(), skin);
    // A folder this session has neither opened nor saved to has no known state, so nothing in it
    // can count as changed.
    EXPECT_FALSE(session_.ChangedOnDisk(skin));
    (void)session_.OpenSkinFolder(skin);
    EXPECT_FALSE(session_.ChangedOnDisk(skin));
    test::WriteBytes(skin / "normal.php", test::ReadBytes(skin / "normal.php") + "<!-- inny -->\r\n");
    EXPECT_TRUE(session_.ChangedOnDisk(skin));
    // What is known belongs to one folder, so a change there says nothing about another.
    EXPECT_FALSE(session_.ChangedOnDisk(folder_.Path()));
    // The line someone else added is replaced once the person agrees to it.
    (void)session_.Save(skin, skin / "no-program-here", ReplaceConsent {false, session_.ForeignDocumentsIn(skin)});
    // The save renews what the session knows of the folder, so its own writing is not taken for
    // someone else's.
    EXPECT_FALSE(session_.ChangedOnDisk(skin));
}

// A publish to the address a live skin was read from must find what was read there, and after
// it what it sent; a publish to any other address is not held to it.
TEST_F(SkinSessionTest, ALiveSkinReadGuardsItsOwnAddressOnly)
{
    const fs::path skin = folder_ / "na_serwerze";
    SaveSkinWith(SkinSettings(), skin);
    const std::string address = "sftp://anna@example.org/var/www/theme/na_serwerze";
    const PublishTarget target = ParsePublishTarget(address);
    // Before a live skin is read there is no stamp for the address, and a publish there has
    // nothing to be compared with.
    EXPECT_FALSE(session_.LiveStampAt(target));

    // The fingerprints 1 and 2 are invented and do not match the folder's files. Getting them back
    // below shows that the session keeps the stamp it was handed and does not work out one of its
    // own.
    const LiveSkinStamp read {{{"index.php", 1}, {"style.css", 2}}, {}};
    (void)session_.TakeLiveSkin(address, read, SkinSession::ReadSkinFolder(skin));
    EXPECT_EQ(session_.LiveStampAt(target), read);
    // 22 is the standard port of SFTP, so an address that spells it out means the same place as
    // one that leaves it away.
    EXPECT_EQ(session_.LiveStampAt(ParsePublishTarget("sftp://anna@example.org:22/var/www/theme/na_serwerze")), read);
    // Each address differs from the one read in a single part: user, port, host, parent folder or
    // skin folder. One difference is enough to make it another place.
    for (const char* other : {"sftp://ola@example.org/var/www/theme/na_serwerze",
                              "sftp://anna@example.org:2222/var/www/theme/na_serwerze",
                              "sftp://anna@example.net/var/www/theme/na_serwerze",
                              "sftp://anna@example.org/srv/theme/na_serwerze",
                              "sftp://anna@example.org/var/www/theme/inna"})
        EXPECT_FALSE(session_.LiveStampAt(ParsePublishTarget(other))) << other;

    const std::vector<SkinFile> sent {{"index.php", "nowy"}};
    // Publishing somewhere else must not replace the stamp of the address that was read, or a
    // change made there by someone else would go unnoticed.
    session_.NotePublished(ParsePublishTarget("sftp://anna@example.org/var/www/theme/inna"), LiveStampOf(sent));
    EXPECT_EQ(session_.LiveStampAt(target), read);
    // After a publish to the same address the live skin is what was sent, so the next publish has
    // to find that and not the older reading.
    session_.NotePublished(target, LiveStampOf(sent));
    EXPECT_EQ(session_.LiveStampAt(target), LiveStampOf(sent));
}

// A publish or a zip sends what a save would write: the settings changed since the open are
// in the documents, the hand edit too, then the program's pictures.
TEST_F(SkinSessionTest, WhatIsPublishedIsWhatASaveWouldWrite)
{
    const fs::path skin = folder_ / "do_wyslania";
    SaveSkinWith(SkinSettings(), skin);
    test::WriteBytes(skin / "index.php", "<!-- recznie -->\r\n" + test::ReadBytes(skin / "index.php"));
    (void)session_.OpenSkinFolder(skin);
    session_.SetText(SettingId::PageBg, "#102030");
    const std::vector<SkinFile> files = session_.FilesToPublish(ProgramFolder());
    // The documents come first and the pictures after them, an order the loop below relies on when
    // it takes the first kDocumentCount entries as documents.
    ASSERT_EQ(files.size(), kDocumentCount + SkinAssetList.size());
    const SkinDocumentSet documents = session_.DocumentsToSave();
    std::map<std::string, std::string> sent;
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        // The position of a document within the list is not relied on: it is looked up by its
        // path, and a path that is no document's stops the test.
        const std::optional<DocumentId> id = FindDocument(files[i].path);
        ASSERT_TRUE(id) << files[i].path;
        EXPECT_EQ(files[i].bytes, DocumentFileBytes(documents[*id])) << files[i].path;
        sent[files[i].path] = files[i].bytes;
    }
    // The two finds prove both halves: the edit read from disk survived, and the colour set after
    // the open reached the style sheet.
    EXPECT_NE(sent["index.php"].find("<!-- recznie -->"), std::string::npos);
    EXPECT_NE(sent["style.css"].find("#102030"), std::string::npos);
    // The files are made from the new colour, but the session's own documents still lag behind its
    // settings.
    EXPECT_FALSE(session_.DocumentsUpToDate()) << "nothing of the session changes";
    // Unlike a save, which only lists missing pictures, this throws when they cannot be found.
    EXPECT_THROW((void)session_.FilesToPublish(folder_ / "no-program-here"), MissingPictureError);
}

TEST_F(SkinSessionTest, BadInputChangesNothingAndAddsNoStep)
{
    session_.SetText(SettingId::PageBg, "#333333");
    const Snapshot before(session_);
    // A number stands where the setting holds text, so the file is valid JSON but not a valid
    // settings file.
    test::WriteBytes(folder_ / "zly.json", "{\"PageBg\": 5}");
    EXPECT_THROW(session_.LoadSettingsFile(folder_ / "zly.json"), InputError);
    EXPECT_THROW((void)session_.OpenSkinFolder(folder_ / "nie-ma"), SkinReadError);
    // Both calls throw, and the settings, documents and origin must be untouched by whatever had
    // been read before the failure.
    EXPECT_EQ(Snapshot(session_), before);
    // The one step is the colour set at the start.
    EXPECT_EQ(session_.History().UndoSteps(), 1u);
}

TEST_F(SkinSessionTest, ADesignIsTheSettingsOwnUntilOneChanges)
{
    session_.ChoosePreset(3);
    EXPECT_EQ(session_.ChosenDesign(), 3u);
    EXPECT_EQ(session_.Origin(), SessionOrigin::Preset);
    EXPECT_EQ(session_.OriginName(), Presets()[3].name);
    // Holds exactly because the session started from defaults, so the names that a design leaves
    // alone are the default ones too.
    EXPECT_EQ(session_.Settings(), PresetSettings(Presets()[3]));
    EXPECT_TRUE(session_.SettingsAreChosenDesign());
    // The names are no part of a design.
    session_.SetText(SettingId::SiteName, "Moja");
    EXPECT_TRUE(session_.SettingsAreChosenDesign());
    session_.SetText(SettingId::PageBg, "#010203");
    EXPECT_FALSE(session_.SettingsAreChosenDesign());
    // The answer follows the values, so taking back the colour makes the settings the design's own
    // again without choosing it anew.
    session_.Undo();
    EXPECT_TRUE(session_.SettingsAreChosenDesign());
}

// A design, chosen or made from a colour, changes colours and widths; the names stay.
TEST_F(SkinSessionTest, ADesignLeavesTheSkinsAndTheSitesNames)
{
    session_.SetText(SettingId::SkinName, "moja_skorka");
    session_.SetText(SettingId::SiteName, "Moja strona");
    // Shared by the loop over the designs and the proposal below, so both ways to a design are
    // held to the same rule.
    const auto namesKept = [this] {
        EXPECT_EQ(session_.Settings().Text(SettingId::SkinName), "moja_skorka");
        EXPECT_EQ(session_.Settings().Text(SettingId::SiteName), "Moja strona");
    };
    // Every design is applied on top of the one before, in one session, so a single design that
    // overwrote a name would show up, with its own name in the trace.
    for (std::size_t design = 0; design < Presets().size(); ++design) {
        SCOPED_TRACE(Presets()[design].name);
        session_.ChoosePreset(design);
        namesKept();
    }
    session_.Propose(DesignRequest {{0x1E, 0x6F, 0xB8}, std::nullopt, DesignMode::Dark, ContrastLevel::AAA});
    // The proposal changes nothing until it is taken, so the names can only be checked in earnest
    // after this.
    EXPECT_TRUE(session_.TakeProposal());
    namesKept();
}

// A settings file applies over the settings as they stand, as the tool's --settings does.
TEST_F(SkinSessionTest, ASettingsFileAppliesOverTheSettingsAsTheyStand)
{
    test::WriteBytes(folder_ / "czesc.json", "{\"PageBg\": \"#123456\", \"TopWidth\": 100}");
    session_.SetText(SettingId::SiteName, "Moja strona");
    session_.SetText(SettingId::LinkText, "#0000AA");
    session_.LoadSettingsFile(folder_ / "czesc.json");

    // Built from both sources: the site name and the link colour come from the session, since the
    // file does not mention them, and the background and the width come from the file.
    SkinSettings expected;
    expected.SetText(SettingId::SiteName, "Moja strona");
    expected.SetText(SettingId::LinkText, "#0000AA");
    expected.SetText(SettingId::PageBg, "#123456");
    expected.SetInteger(SettingId::TopWidth, 100);
    EXPECT_EQ(session_.Settings(), expected);
    EXPECT_EQ(session_.SettingsFile(), folder_ / "czesc.json");
    EXPECT_EQ(session_.UndoAction(), SessionAction::LoadSettingsFile);
    // Read alone, a file changes nothing.
    session_.Undo();
    const SkinSettings before = session_.Settings();
    // Reading returns the same mixture as loading did, but as a value: the session's settings are
    // compared before and after.
    EXPECT_EQ(session_.ReadSettingsFile(folder_ / "czesc.json"), expected);
    EXPECT_EQ(session_.Settings(), before);
}

// Typing that brings a value back to what it was before leaves the history, as an obsolete
// command does; the step before it stays as it was.
TEST_F(SkinSessionTest, TypingBackToTheValueBeforeIsNoStep)
{
    session_.SetText(SettingId::SiteName, "Moja");
    const std::string pageBg = session_.Settings().Text(SettingId::PageBg);
    // The last text is the starting value, so the joined typing step has no effect any more and is
    // removed. Only the site name's step remains.
    for (const std::string& text : {pageBg + "1", pageBg + "12", pageBg + "1", pageBg})
        session_.SetText(SettingId::PageBg, text, StepKind::Typing);
    EXPECT_EQ(session_.History().UndoSteps(), 1u);
    EXPECT_EQ(session_.UndoAction(), SessionAction::SetSetting);
    // Typing on starts a step of its own, and does not join the one before.
    session_.SetText(SettingId::PageBg, pageBg + "9", StepKind::Typing);
    // Had the typing joined an earlier step, the count would have stayed at 1 and the undo below
    // would have taken the site name with it.
    EXPECT_EQ(session_.History().UndoSteps(), 2u);
    session_.Undo();
    EXPECT_EQ(session_.Settings().Text(SettingId::PageBg), pageBg);
    EXPECT_EQ(session_.Settings().Text(SettingId::SiteName), "Moja");

    (void)session_.Run(KeepHandEdits::No);
    // The same rule for documents: one character is added to the first line and removed again, and
    // the run must be the newest step afterwards.
    const std::size_t steps = session_.History().UndoSteps();
    std::vector<std::string> lines = session_.Document(DocumentId::Index).lines;
    const std::string first = lines.front();
    lines.front() += "x";
    session_.EditDocument(DocumentId::Index, lines);
    lines.front() = first;
    session_.EditDocument(DocumentId::Index, lines);
    EXPECT_EQ(session_.History().UndoSteps(), steps);
    EXPECT_EQ(session_.UndoAction(), SessionAction::Run);
}

// A proposal is made once, from the settings as they stand; taken it is one step, dropped it
// leaves everything as it was, and new settings under it make it again.
TEST_F(SkinSessionTest, AProposalIsMadeOnceAndTakenAsOneStepOrDropped)
{
    const ContrastRepairResult repair = RepairContrast(SkinSettings(), ContrastLevel::AA);
    // If the default settings needed no repair, the comparisons that follow would hold for a
    // proposal that did nothing.
    ASSERT_FALSE(repair.changes.empty());
    const Proposal& proposed = session_.Propose(RepairRequest {ContrastLevel::AA});
    EXPECT_EQ(proposed.settings, repair.settings);
    EXPECT_EQ(proposed.changes.size(), repair.changes.size());
    EXPECT_EQ(proposed.Action(), SessionAction::RepairContrast);
    // Proposing is no action: settings and history stay as they are until the proposal is taken.
    EXPECT_EQ(session_.Settings(), SkinSettings());
    EXPECT_FALSE(session_.CanUndo());
    // Its documents are those of its settings, and the session's are still none.
    EXPECT_EQ(session_.ProposalDocuments(), Generated(repair.settings));
    EXPECT_FALSE(session_.HasDocuments());

    session_.DropProposal();
    EXPECT_FALSE(session_.CurrentProposal());
    // With no proposal there is nothing to take, which is told by the return value, and no step is
    // added.
    EXPECT_FALSE(session_.TakeProposal());
    EXPECT_FALSE(session_.CanUndo());

    const DesignRequest design {{0x8E, 0x3B, 0x76}, std::nullopt, DesignMode::Light, ContrastLevel::AA};
    // Set before the proposal, so that the undo at the end can show it taking back the design and
    // not this step.
    session_.SetInteger(SettingId::TopWidth, 900);
    session_.Propose(design);
    SkinSettings expected = session_.Settings();
    // A design is laid over the settings as they stand, so the expectation starts from a copy of
    // the session's.
    ApplyDesign(design, expected);
    EXPECT_EQ(session_.CurrentProposal()->settings, expected);
    // The settings change under it: it is made again from them.
    session_.SetText(SettingId::SiteName, "Inna");
    // The design does not touch the site name, so the expected settings need only this one value
    // added and not the whole design applied again.
    expected.SetText(SettingId::SiteName, "Inna");
    EXPECT_EQ(session_.CurrentProposal()->settings, expected);
    // The documents must be made again as well; those from before the new name would be out of
    // date.
    EXPECT_EQ(session_.ProposalDocuments(), Generated(expected));

    const std::size_t steps = session_.History().UndoSteps();
    EXPECT_TRUE(session_.TakeProposal());
    EXPECT_EQ(session_.Settings(), expected);
    EXPECT_EQ(session_.History().UndoSteps(), steps + 1);
    EXPECT_EQ(session_.UndoAction(), SessionAction::DesignFromColour);
    EXPECT_FALSE(session_.CurrentProposal());
    // The whole design is one step. The width goes back to the 900 from before it, and the
    // background to its default.
    session_.Undo();
    EXPECT_EQ(session_.Settings().Integer(SettingId::TopWidth), 900);
    EXPECT_EQ(session_.Settings().Text(SettingId::PageBg), SkinSettings().Text(SettingId::PageBg));
}

// The log says what each action did, in order; undo takes back the work, not the log.
TEST_F(SkinSessionTest, TheLogHoldsWhatTheActionsDidAndUndoLeavesIt)
{
    const fs::path file = folder_ / "ustawienia.json";
    session_.SaveSettingsFile(file);
    // The file holds the settings the session already has, so the load changes no value, but it is
    // still an action the log must tell of.
    session_.LoadSettingsFile(file);
    (void)session_.Run(KeepHandEdits::No);
    fs::create_directories(folder_ / "skorka");
    (void)session_.Save(folder_ / "skorka", folder_ / "no-program-here");
    (void)session_.OpenSkinFolder(folder_ / "skorka");
    // These take back work that the log has told of, and the five entries below must stay all the
    // same.
    session_.Undo();
    session_.Undo();

    const std::vector<LogEntry>& log = session_.Log();
    // One entry for each of the five calls before the undos. The size is asserted first because
    // the entries are then read by index.
    ASSERT_EQ(log.size(), 5u);
    ASSERT_TRUE(std::holds_alternative<SettingsFileEntry>(log[0]));
    EXPECT_EQ(std::get<SettingsFileEntry>(log[0]).kind, SettingsFileEntry::Kind::Saved);
    EXPECT_EQ(std::get<SettingsFileEntry>(log[1]).kind, SettingsFileEntry::Kind::Loaded);
    EXPECT_EQ(std::get<SettingsFileEntry>(log[1]).file, file);
    ASSERT_TRUE(std::holds_alternative<RunResult>(log[2]));
    EXPECT_EQ(std::get<RunResult>(log[2]).log.size(), 7u);
    ASSERT_TRUE(std::holds_alternative<SaveResult>(log[3]));
    EXPECT_EQ(std::get<SaveResult>(log[3]).documentsWritten, 5u);
    ASSERT_TRUE(std::holds_alternative<OpenedEntry>(log[4]));
    const OpenedEntry& opened = std::get<OpenedEntry>(log[4]);
    EXPECT_EQ(opened.folder, folder_ / "skorka");
    // The counts of the reading stay in the entry even though its documents are emptied.
    EXPECT_GT(opened.reading.ReadCount(), 0u);
    // The log keeps what was said, not a second copy of the documents.
    EXPECT_EQ(opened.reading.documents, SkinDocumentSet());
}

// The options and places of the work are the session's, outside the history.
TEST_F(SkinSessionTest, TheTargetFolderAndTheKeepOptionAreNoSteps)
{
    EXPECT_EQ(session_.KeepsHandEdits(), KeepHandEdits::Yes);
    // Neither this option nor the target folder adds a step, so an undo later on cannot quietly
    // switch them back.
    session_.SetKeepHandEdits(KeepHandEdits::No);
    session_.ChooseTargetFolder(folder_ / "tu");
    EXPECT_EQ(session_.KeepsHandEdits(), KeepHandEdits::No);
    EXPECT_EQ(session_.TargetFolder(), folder_ / "tu");
    EXPECT_FALSE(session_.CanUndo());
    // A run without an option given follows the session's.
    RunAndEdit();
    // With the option set to No, the edit from RunAndEdit is replaced and not merged.
    const RunResult run = session_.Run();
    EXPECT_FALSE(run.merged);
    EXPECT_FALSE(session_.HasHandEdits());
}

// Tells what changed, so a window shows only that.
class RecordingObserver : public SkinSession::Observer {
public:
    void SettingsChanged(const std::vector<SettingId>& ids) override
    {
        settings.insert(settings.end(), ids.begin(), ids.end());
    }
    void DocumentChanged(DocumentId id) override { documents.push_back(id); }
    void StateChanged() override { ++states; }

    std::vector<SettingId> settings;
    std::vector<DocumentId> documents;
    int states = 0;
};

TEST_F(SkinSessionTest, TheObserverHearsWhatChangedOnActionsUndoAndRedo)
{
    RecordingObserver observer;
    // The session keeps a pointer to the local observer, so the observer has to outlive its use
    // and is taken off at the end of the test. Assigning {} empties it in place, and the pointer
    // stays good.
    session_.SetObserver(&observer);
    (void)session_.Run(KeepHandEdits::No);
    // A first run fills all five documents, and each is told once.
    EXPECT_EQ(observer.documents.size(), 5u);
    observer = {};
    session_.SetText(SettingId::PageBg, "#FF0000");
    EXPECT_EQ(observer.settings, std::vector<SettingId> {SettingId::PageBg});
    EXPECT_TRUE(observer.documents.empty());
    (void)session_.Run(KeepHandEdits::Yes);
    // Only the documents that hold PageBg changed.
    const std::vector<DocumentId> changed = observer.documents;
    EXPECT_FALSE(changed.empty());
    EXPECT_LT(changed.size(), 5u);
    observer = {};
    session_.Undo();
    // Undoing the run touches the same documents as the run did, told in the same order.
    EXPECT_EQ(observer.documents, changed);
    session_.Undo();
    EXPECT_EQ(observer.settings, std::vector<SettingId> {SettingId::PageBg});
    // Two undos since the last reset, with one change of state for each, however many documents or
    // settings were involved.
    EXPECT_EQ(observer.states, 2);
    // The fixture's session lives longer than the observer, so it must not keep the pointer beyond
    // this test.
    session_.SetObserver(nullptr);
}

TEST_F(SkinSessionTest, TheHistoryKeepsItsNewestStepsWithinItsBounds)
{
    // Fifty steps more than the history holds, so the oldest fifty have to go.
    const std::size_t total = SessionHistory::kMaxSteps + 50;
    for (std::size_t i = 0; i < total; ++i)
        session_.SetInteger(SettingId::TopWidth, static_cast<std::int32_t>(i + 1));
    EXPECT_EQ(session_.History().UndoSteps(), SessionHistory::kMaxSteps);
    while (session_.CanUndo())
        session_.Undo();
    // The steps set the width to 1, 2, 3 and so on. With the first fifty dropped, the oldest one
    // kept changed 50 to 51, so undoing everything ends at 50 and not at the default.
    EXPECT_EQ(session_.Settings().Integer(SettingId::TopWidth),
              static_cast<std::int32_t>(total - SessionHistory::kMaxSteps));

    // Documents of 4 MB each: the history drops old steps to stay within its memory.
    SkinSession big;
    // 4096 lines of 1024 characters are 4 MB, so the forty edits below would need about 160 MB if
    // the history kept a full copy for each.
    const std::vector<std::string> large(4096, std::string(1024, 'x'));
    for (int i = 0; i < 40; ++i) {
        std::vector<std::string> lines = large;
        lines.front() = std::to_string(i);
        // Marked as a step of its own, because edits of one document would otherwise join into a
        // single step and the memory bound would not be tested.
        big.EditDocument(DocumentId::Style, lines, StepKind::Own);
    }
    EXPECT_LE(big.History().Bytes(), SessionHistory::kMaxBytes);
    // The bound must not be met by throwing nearly everything away: at least ten steps have to
    // remain.
    EXPECT_GE(big.History().UndoSteps(), 10u);
    big.Undo();
    // The edits are numbered 0 to 39, so one undo from the newest shows 38. Dropping old steps has
    // not disturbed the recent ones.
    EXPECT_EQ(big.Document(DocumentId::Style).lines.front(), "38");
}

TEST_F(SkinSessionTest, TwoHundredStepsOfRunsShareTheDocumentsThatDidNotChange)
{
    for (int i = 0; i < 100; ++i) {
        // Holds '#', six hexadecimal digits and the ending null. The last colour, from 99, is
        // #000063.
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X", i);
        session_.SetText(SettingId::PageBg, colour);
        (void)session_.Run(KeepHandEdits::Yes);
    }
    // A hundred rounds of one colour and one run, none of them dropped or joined.
    EXPECT_EQ(session_.History().UndoSteps(), 200u);
    // One style.css a run and the rest shared: far less than 200 copies of five documents.
    const std::size_t oneSet = [] {
        SkinSession one;
        (void)one.Run(KeepHandEdits::No);
        return one.History().Bytes();
    }();
    // Full copies in every step would come to about 200 sets. Staying under 60 is possible only if
    // steps share the documents they have in common.
    EXPECT_LT(session_.History().Bytes(), 60 * oneSet);
}

}  // namespace
}  // namespace kelvora
