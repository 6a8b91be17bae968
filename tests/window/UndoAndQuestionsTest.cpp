// The person's work in the window: Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y across every page, and
// the questions before anything unsaved would be lost.
#include "WindowFixture.h"

#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/pages/Preview.h"
#include "saving/SkinFolderWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>

#include <functional>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// Runs the generation directly, with no window involved, so that a test has an expected result to
// compare the editors with. The progress log is needed for the call alone and is dropped on
// return.
SkinDocumentSet Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return documents;
}

// An editor's object name is "editor_" followed by the document's name, so "index.php" is looked
// up as "editor_index.php". The lookup goes through Find, which fills the pages not shown yet if
// the editor does not exist.
CodeEditor* EditorOf(const WindowUnderTest& ui, const char* document)
{
    return ui.Find<CodeEditor>(QStringLiteral("editor_") + QString::fromUtf8(document));
}

// Starts from a default set, which already holds the named documents, and replaces their lines
// with what the editors show. The result can therefore be compared directly with Generated, or
// with an empty SkinDocumentSet when nothing was generated.
SkinDocumentSet InEditors(const WindowUnderTest& ui)
{
    SkinDocumentSet documents;
    for (SkinDocument& document : documents.documents)
        document.lines = EditorOf(ui, document.name.c_str())->Lines();
    return documents;
}

// Brings an editor to the front and types at the end of its first line.
void TypeIntoEditor(const WindowUnderTest& ui, CodeEditor* editor, const QString& text)
{
    ui.ShowPageOf(editor);
    // The editor is a tab inside a page, so the page and then the tab must be in front before the
    // editor can take the focus.
    ui.GeneratedTabs()->setCurrentWidget(editor);
    editor->setFocus();
    // This cursor is separate from the editor's own and has no effect until setTextCursor. It
    // stops at the end of the first block, so the typed text ends up in Lines().front().
    QTextCursor cursor(editor->document()->firstBlock());
    cursor.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(cursor);
    // TypeText is used here because some tests type letters outside ASCII, which QTest::keyClicks
    // cannot send.
    testing::TypeText(editor, text);
}

void TypeIntoField(const WindowUnderTest& ui, QLineEdit* field, const QString& text)
{
    ui.ShowPageOf(field);
    field->setFocus();
    // With everything selected the first key replaces the old value, so the field ends up holding
    // exactly the given text.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// The key goes to the widget passed in, which lets a test ask for the undo from a control far from
// the one that changed.
void Undo(QWidget* focus)
{
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
}

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison in the calling test.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the default from fresh settings, so the tests need not repeat its value.
QString DefaultText(SettingId id)
{
    return QString::fromStdString(SkinSettings().Text(id));
}

}  // namespace

// Qt Test runs the private slots one after another, and a slot ending in _data supplies the rows
// for the slot of the same name. The tests make their own windows, so no undo history or scripted
// answer passes from one to the next. Expected documents come from a separate generation, and the
// window's are read back from its editors.
class UndoAndQuestionsTest : public QObject {
    Q_OBJECT

private slots:
    // Four actions on three pages come back one by one, whichever control has the focus,
    // and go forward again.
    void undoAndRedoWalkEveryPageInOrder()
    {
        WindowUnderTest ui;
        QLineEdit* leftTitle = ui.Field("LeftBlockTitleBg");
        const Preview leftStrip {ui.Find(QStringLiteral("leftTitleStrip")), PreviewProperty::Fill};
        const QColor stripBefore = PreviewColour(leftStrip);
        // The dialog's answer has red in its lowest byte: 0x563412 is red 0x12, green 0x34 and
        // blue 0x56, which the field shows as #123456.
        ui.colourDialog->answers = {0x563412};
        ui.Click(ui.Find(QStringLiteral("pick_LeftBlockTitleBg")));
        QCOMPARE(leftTitle->text(), QStringLiteral("#123456"));
        QLineEdit* siteName = ui.Field("SiteName");
        TypeIntoField(ui, siteName, QStringLiteral("Moja"));
        ui.ClickStart();
        CodeEditor* index = EditorOf(ui, "index.php");
        TypeIntoEditor(ui, index, QStringLiteral("xyz"));
        // The same two changes are made in separate settings, so comparing with this run also
        // shows that the window generated from what its fields held.
        SkinSettings settings;
        settings.SetText(SettingId::LeftBlockTitleBg, "#123456");
        settings.SetText(SettingId::SiteName, "Moja");
        const SkinDocumentSet run = Generated(settings);
        const SkinDocumentSet edited = InEditors(ui);
        QCOMPARE(edited[DocumentId::Index].lines.front(), std::string(run[DocumentId::Index].lines.front()) + "xyz");

        // Three keys typed into the editor are one step; the editor's own undo plays no part.
        Undo(index);
        QCOMPARE(InEditors(ui), run);
        Undo(index);
        // The second undo takes back the run itself, which leaves the editors empty as they were
        // before it.
        QCOMPARE(InEditors(ui), SkinDocumentSet());
        // Four keys typed into the field are one step.
        Undo(index);
        QCOMPARE(siteName->text(), DefaultText(SettingId::SiteName));
        QCOMPARE(leftTitle->text(), QStringLiteral("#123456"));
        // The undone pick takes its preview back too; the key works from a field of another page.
        Undo(siteName);
        QCOMPARE(leftTitle->text(), DefaultText(SettingId::LeftBlockTitleBg));
        QCOMPARE(PreviewColour(leftStrip), stripBefore);
        // Four actions have been undone, so the history is at its start. The extra key press after
        // this must change nothing.
        QVERIFY(!ui.window->Session().CanUndo());
        Undo(siteName);
        QCOMPARE(leftTitle->text(), DefaultText(SettingId::LeftBlockTitleBg));

        // Redo goes forward from the oldest step: first the pick, then the site name, the run and
        // the hand edit. Both key combinations are used along the way.
        QTest::keyClick(siteName, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(leftTitle->text(), QStringLiteral("#123456"));
        QCOMPARE(PreviewColour(leftStrip), QColor(0x12, 0x34, 0x56));
        QTest::keyClick(index, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(siteName->text(), QStringLiteral("Moja"));
        // From the window itself, with no text control in focus.
        ui.ShowPageOf(ui.Find(QStringLiteral("start")));
        ui.Find(QStringLiteral("start"))->setFocus();
        QVERIFY(ui.PressInFront(ui.Find(QStringLiteral("start")), Qt::Key_Y, Qt::ControlModifier));
        QCOMPARE(InEditors(ui), run);
        QVERIFY(ui.PressInFront(ui.Find(QStringLiteral("start")), Qt::Key_Y, Qt::ControlModifier));
        QCOMPARE(InEditors(ui), edited);
        QVERIFY(!ui.window->Session().CanRedo());
    }

    void typingIntoAnotherFieldIsAStepOfItsOwn()
    {
        WindowUnderTest ui;
        TypeIntoField(ui, ui.Field("SiteName"), QStringLiteral("Ab"));
        TypeIntoField(ui, ui.Field("SkinName"), QStringLiteral("cd"));
        TypeIntoField(ui, ui.Field("SiteName"), QStringLiteral("Ef"));
        // Typing joins one step only while it stays in the same field. SiteName is typed into
        // twice, but SkinName comes between, which makes three steps instead of two.
        QCOMPARE(ui.window->Session().History().UndoSteps(), std::size_t(3));
        Undo(ui.Field("SiteName"));
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Ab"));
        QCOMPARE(ui.Field("SkinName")->text(), QStringLiteral("cd"));
    }

    // A run without the hand edits, agreed to, is undone to the edited documents byte for byte.
    void anUndoneCleanRunBringsTheHandEditsBack()
    {
        WindowUnderTest ui;
        ui.ClickStart();
        TypeIntoEditor(ui, EditorOf(ui, "style.css"), QStringLiteral(" /* moje: ąę */"));
        const SkinDocumentSet edited = InEditors(ui);
        // The click unticks the box, so the next run drops the hand edits and has to ask first.
        ui.Click(ui.Find<QCheckBox>(QStringLiteral("keepHandEdits")));
        ui.questions->answer = true;
        ui.ClickStart();
        // The count covers both runs, so it also shows that the first one, with no hand edits to
        // lose, asked nothing.
        QCOMPARE(ui.questions->questions.size(), 1);
        QCOMPARE(InEditors(ui), Generated(SkinSettings()));
        QVERIFY(ui.PressInFront(ui.window.get(), Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(InEditors(ui), edited);
    }

    // Closing, opening a skin, loading a settings file: each asks about unsaved work, and each
    // answer does what it says.
    void everyWayOfLosingWorkAsksFirst_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("close") << 0;
        QTest::newRow("open a skin") << 1;
        QTest::newRow("load a settings file") << 2;
    }
    void everyWayOfLosingWorkAsksFirst()
    {
        QFETCH(int, way);
        QTemporaryDir folder;
        const QString skin = folder.filePath(QStringLiteral("inna"));
        QDir().mkpath(skin);
        {
            // The skin gets #0A0A0A and the settings file #0B0B0B, so the colour in the PageBg
            // field later tells whether the load took place.
            SkinSettings other;
            other.SetText(SettingId::PageBg, "#0A0A0A");
            (void)SaveSkin(Generated(other), std::filesystem::path(skin.toStdU16String()), ProgramFolder());
        }
        const QString settingsFile = folder.filePath(QStringLiteral("ustawienia.json"));
        QFile json(settingsFile);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write("{\"PageBg\": \"#0B0B0B\"}");
        // Closing writes out what is still buffered; the window reads this file by its path later
        // on.
        json.close();

        WindowUnderTest ui;
        // Returns whether the action went through. close() gives false when the window refuses to
        // close; for the other two, the field shows the new colour only if the load went ahead.
        const auto act = [&]() -> bool {
            switch (way) {
            case 0:
                return ui.window->close();
            case 1:
                ui.window->OpenSkinFolder(skin);
                return ui.Field("PageBg")->text() == QStringLiteral("#0A0A0A");
            default:
                ui.window->LoadSettingsFile(settingsFile);
                return ui.Field("PageBg")->text() == QStringLiteral("#0B0B0B");
            }
        };
        ui.ClickStart();
        TypeIntoEditor(ui, EditorOf(ui, "normal.php"), QStringLiteral("<!-- moje -->"));
        const SkinDocumentSet edited = InEditors(ui);

        ui.questions->saveAnswer = SaveAnswer::Cancel;
        QVERIFY(!act());
        // Comparing the whole list checks the wording and also that the question was put just
        // once.
        QCOMPARE(ui.questions->saveQuestions, QStringList {QStringLiteral("Zapisać zmiany w skórce „no_name_skin”?")});
        QCOMPARE(InEditors(ui), edited);
        QVERIFY(ui.window->isVisible());

        // "Zapisz" with the picker cancelled saves nothing and so loses nothing.
        ui.questions->saveAnswer = SaveAnswer::Save;
        // The picker has no answer yet, which it reports as cancelled, so the action must stop
        // just as it does for Cancel.
        QVERIFY(!act());
        QCOMPARE(InEditors(ui), edited);

        const QString target = folder.filePath(QStringLiteral("zapisana"));
        QDir().mkpath(target);
        ui.folderPicker->answer = target;
        // The save answer is still Save, but now the picker names a folder, so the work is saved
        // and the action goes on.
        QVERIFY(act());
        // One question for each of the three calls of act.
        QCOMPARE(ui.questions->saveQuestions.size(), 3);
        // The file is compared with the copy taken earlier, because opening a skin may already
        // have replaced what the editors hold.
        QCOMPARE(FileBytes(target + QStringLiteral("/normal.php")),
                 QByteArray::fromStdString(DocumentFileBytes(edited[DocumentId::Normal])));
        QVERIFY(ui.errorBox->errors.isEmpty());
    }

    void nothingIsAskedWithoutUnsavedWork()
    {
        WindowUnderTest ui;
        QVERIFY(ui.window->close());
        WindowUnderTest saved;
        QTemporaryDir folder;
        saved.ClickStart();
        // The folder must be set before the click, since the fake picker cancels without one.
        saved.folderPicker->answer = folder.path();
        saved.ClickSave();
        QVERIFY(saved.window->close());
        // FakeQuestions answers Discard by default, so a close would succeed even after a
        // question. Only the empty lists prove that nothing was asked.
        QVERIFY(ui.questions->saveQuestions.isEmpty());
        QVERIFY(saved.questions->saveQuestions.isEmpty());
    }

    void discardingLetsTheActionGoOn()
    {
        WindowUnderTest ui;
        // The text is set without any key press, and it still has to count as unsaved work.
        ui.Field("SiteName")->setText(QStringLiteral("Porzucona"));
        ui.questions->saveAnswer = SaveAnswer::Discard;
        QVERIFY(ui.window->close());
        QCOMPARE(ui.questions->saveQuestions.size(), 1);
    }

    // "Zacznij od:" tells a design's settings from one's own, after any action.
    void theStartingDesignShowsWhetherTheSettingsAreItsOwn()
    {
        WindowUnderTest ui;
        auto* presets = ui.Find<QComboBox>(QStringLiteral("presets"));
        QCOMPARE(presets->currentIndex(), 0);
        ui.window->StartFromPreset(3);
        QCOMPARE(presets->currentIndex(), 3);
        TypeIntoField(ui, ui.Field("PageBg"), QStringLiteral("#ABCDEF"));
        QCOMPARE(presets->currentText(), QStringLiteral("własne"));
        // One undo takes back the typed colour, so the settings match design 3 again and the list
        // must return to it.
        Undo(ui.Field("PageBg"));
        QCOMPARE(presets->currentIndex(), 3);
    }

    // Opening a skin is one step too: undone, the window shows the work from before it.
    void anUndoneOpenBringsBackTheWorkBeforeIt()
    {
        QTemporaryDir folder;
        SkinSettings other;
        other.SetText(SettingId::PageBg, "#0A0A0A");
        (void)SaveSkin(Generated(other), std::filesystem::path(folder.path().toStdU16String()), ProgramFolder());
        WindowUnderTest ui;
        auto* presets = ui.Find<QComboBox>(QStringLiteral("presets"));
        TypeIntoField(ui, ui.Field("SiteName"), QStringLiteral("Moja"));
        ui.ClickStart();
        const SkinDocumentSet before = InEditors(ui);
        // There is unsaved work here, so the window asks first; the fake's default answer,
        // Discard, lets the opening go on.
        ui.window->OpenSkinFolder(folder.path());
        QCOMPARE(ui.Field("PageBg")->text(), QStringLiteral("#0A0A0A"));
        QCOMPARE(presets->currentText(), QStringLiteral("własne"));
        QCOMPARE(InEditors(ui), Generated(other));
        // A single undo must restore the fields and the editors together.
        QVERIFY(ui.PressInFront(ui.window.get(), Qt::Key_Z, Qt::ControlModifier));
        QCOMPARE(ui.Field("PageBg")->text(), DefaultText(SettingId::PageBg));
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Moja"));
        QCOMPARE(InEditors(ui), before);
    }
};

// Supplies main with a QApplication and runs the slots. The .moc file has to be included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(UndoAndQuestionsTest)
#include "UndoAndQuestionsTest.moc"
