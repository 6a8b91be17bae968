// The window's one copy of the settings, and the settings files that "zapisz ustawienia" and
// "wczytaj ustawienia" write and read, by button and by dropping a file onto the window.
#include "WindowFixture.h"

#include "generator/controls/NumberField.h"
#include "generator/pages/Preview.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QListWidget>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// Goes through UTF-16 rather than a narrow string, so a path with Polish letters does not depend
// on the platform's narrow encoding.
std::filesystem::path PathOf(const QString& file)
{
    return std::filesystem::path(file.toStdU16String());
}

// Opening for writing empties an existing file, so a second call on one path replaces its content.
// The QFile closes as the function returns, which puts the bytes on disk before the window reads
// them. QVERIFY ends this helper only: if the open fails, the failure is recorded but the calling
// test runs on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// What every field shows, by setting, so a test sees that no field changed.
QStringList FieldTexts(const WindowUnderTest& ui)
{
    QStringList texts;
    // The texts come in table order, so lists taken from two windows, or from one window before
    // and after a step, match entry by entry.
    for (const SettingInfo& info : SettingTable()) {
        const QString name = QString::fromUtf8(info.name.data(), static_cast<qsizetype>(info.name.size()));
        // The kind of field is found by trying: a number field first, then a tick box, and what is
        // neither is read as a line edit. A new kind of field needs its own branch before the last
        // one.
        if (auto* number = ui.Find<NumberField>(name))
            texts << number->Text();
        else if (auto* box = ui.Find<QCheckBox>(name))
            texts << (box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"));
        else
            texts << ui.Field(info.name.data())->text();
    }
    return texts;
}

// Ctrl+A selects the old text, so the first key typed replaces it. The change arrives as key
// presses, as a person's would, and not through setText, which does not emit textEdited.
void ReplaceText(QLineEdit* field, const QString& text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    kelvora::testing::TypeText(field, text);
}

// Drops the local file or folder path onto target, as a file manager does: the path as a
// link and as text.
void Drop(QWidget* target, const QString& path)
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter has to come before the drop, because Qt hands a drop to the widget that accepted
    // the drag. A target that does not take drops passes the enter on to its parents, which is how
    // the window can answer for a field inside it.
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns only after the event has been handled, so a caller can check the fields
    // straight after Drop.
    QApplication::sendEvent(target, &drop);
}

// The message the command-line tool gives for a settings file.
}  // namespace

// Each test makes its own window, so no test sees settings left by another. The window's dialogs
// are scripted through the fixture: a test sets the answer first, then clicks, and afterwards
// reads what the error box, the questions and the dialogs recorded. An answer set after the click
// would come too late, since the checks follow the click directly.
class SettingsFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Typed values keep their types: a number field's text read by its rule, a tick box as
    // a flag, a name as the text typed.
    void fieldsFillTheWindowsSettingsDirectly()
    {
        WindowUnderTest ui;
        // A new window has to start from the defaults, because the expected values further down
        // are built as defaults plus changes.
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QCOMPARE(ui.Find<NumberField>(QStringLiteral("TopWidth"))->Text(), QStringLiteral("760"));
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("YOUR WWW"));

        auto* width = ui.Find<NumberField>(QStringLiteral("NormalWidth"));
        // A field on a hidden page cannot take the focus, so its page is brought up before any key
        // is sent.
        ui.ShowPageOf(width);
        // The text and its value differ on purpose: "-012" has to be stored as the integer -12,
        // while the field goes on showing "-012" as typed.
        ReplaceText(width->Edit(), QStringLiteral("-012"));
        ui.Click(ui.Find<QCheckBox>(QStringLiteral("NoMenuWidthPercent")));
        ReplaceText(ui.Field("SkinName"), QStringLiteral("Zielona łąka"));
        // The colour is queued before the click that asks for it. 0x00FF00 has to end up as the
        // text "#00FF00".
        ui.colourDialog->answers.push_back(0x00FF00u);
        ui.Click(ui.Field("PageBg"));

        // Starts from the defaults and changes four settings, so the comparison also fails if
        // typing in one field disturbed a setting that was not touched.
        SkinSettings expected;
        expected.SetInteger(SettingId::NormalWidth, -12);
        expected.SetFlag(SettingId::NoMenuWidthPercent, true);
        expected.SetText(SettingId::SkinName, "Zielona łąka");
        expected.SetText(SettingId::PageBg, "#00FF00");
        QCOMPARE(ui.window->Settings(), expected);
        QCOMPARE(width->Text(), QStringLiteral("-012"));
    }

    // The new commands stand beside the old ones and keep out of the fields' column.
    void commandsStandBesideTheirNeighbours()
    {
        WindowUnderTest ui;
        // geometry() is relative to the parent widget, so these positions can be compared only
        // while the two buttons share a parent.
        const QRect save = ui.Find(QStringLiteral("saveSkin"))->geometry();
        const QRect open = ui.Find(QStringLiteral("openSkin"))->geometry();
        QCOMPARE(open.size(), save.size());
        QCOMPARE(open.top(), save.top());
        QVERIFY(open.left() > save.right());
        // The ampersand marks the letter that works with Alt, here O. It is part of the text, so
        // moving it to another letter fails this check.
        QCOMPARE(qobject_cast<QPushButton*>(ui.Find(QStringLiteral("openSkin")))->text(),
                 QStringLiteral("&otwórz skórkę"));

        const QRect start = ui.Find(QStringLiteral("start"))->geometry();
        const QRect keep = ui.Find(QStringLiteral("keepHandEdits"))->geometry();
        QVERIFY(keep.top() > start.bottom());
        // One pixel of difference is allowed because QRect rounds its centre to whole pixels, so
        // widgets of odd and even width cannot always line up exactly.
        QVERIFY(qAbs(keep.center().x() - start.center().x()) <= 1);
        // The right edge of the SkinName field stands for the edge of the whole column of fields;
        // both buttons have to begin beyond it.
        const int column = ui.Field("SkinName")->geometry().right();
        for (const char* name : {"saveSettings", "loadSettings"}) {
            auto* button = ui.Find<QPushButton>(QString::fromLatin1(name));
            QVERIFY2(button->geometry().left() > column, name);
            ui.ShowPageOf(button);
            // The button has to lie wholly inside its parent; one that is pushed partly over the
            // edge would be cut off on screen.
            QVERIFY2(button->parentWidget()->rect().contains(button->geometry()), name);
        }
        QCOMPARE(ui.Find<QPushButton>(QStringLiteral("saveSettings"))->text(), QStringLiteral("zapisz &ustawienia"));
        QCOMPARE(ui.Find<QPushButton>(QStringLiteral("loadSettings"))->text(), QStringLiteral("&wczytaj ustawienia"));
    }

    // Takes settings from one window through a file into a second one. The file is also read
    // directly in between, so a fault in saving shows up apart from a fault in loading.
    void savedSettingsLoadIntoAnotherWindow()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("projekt.json"));
        WindowUnderTest first;
        // The quotation marks have to be escaped in JSON and the Polish letters have to survive
        // the encoding, so this one name tests both.
        ReplaceText(first.Field("SiteName"), QStringLiteral("Strona \"Ola\" ąę"));
        first.Click(first.Find<QCheckBox>(QStringLiteral("TopWidthPercent")));
        // The dialog's number holds red in its lowest byte: 0x0000FF is pure red, which the
        // preview check below expects as QColor(0xFF, 0, 0). A green such as 0x00FF00 would read
        // the same in either byte order and prove nothing about it.
        first.colourDialog->answers.push_back(0x0000FFu);
        first.Click(first.Find(QStringLiteral("pick_MainBlockTitleBg")));
        first.settingsFileDialog->answer = file;
        first.Click(first.Find(QStringLiteral("saveSettings")));
        QVERIFY(first.errorBox->errors.isEmpty());

        // Begins as defaults, and the file is applied over it. Equality with the first window
        // therefore means that every setting that differs from its default reached the file.
        SkinSettings onDisk;
        ApplySettingsFile(PathOf(file), onDisk);
        QCOMPARE(onDisk, first.window->Settings());

        WindowUnderTest second;
        second.settingsFileDialog->answer = file;
        second.Click(second.Find(QStringLiteral("loadSettings")));
        QVERIFY(second.errorBox->errors.isEmpty());
        QCOMPARE(second.window->Settings(), first.window->Settings());
        // Equal settings do not prove that the fields were refreshed, so the shown texts are
        // compared as well.
        QCOMPARE(FieldTexts(second), FieldTexts(first));
        // The preview shows the loaded colour as picking it would.
        auto* strip = second.Find<PreviewRect>(QStringLiteral("mainTitleStrip"));
        QCOMPARE(strip->Fill(), QColor(0xFF, 0, 0));

        // The dialog starts on the file used last.
        second.settingsFileDialog->answer.reset();
        second.Click(second.Find(QStringLiteral("saveSettings")));
        // The first open had no earlier file to start from, so its start is empty. The save then
        // starts on the file that was loaded, which shows that both commands share one last-used
        // path.
        QCOMPARE(second.settingsFileDialog->startsOnOpen, QStringList {QString()});
        QCOMPARE(second.settingsFileDialog->startsOnSave, QStringList {file});
    }

    // A file changes the settings it names and leaves the others as they stand, as the
    // tool's --settings does.
    void loadedFileAppliesOverTheSettingsAsTheyStand()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("czesc.json"));
        // Names just two settings, a text and a number, so that the rest have to come from the
        // window.
        WriteFile(file, "{\"PageBg\": \"#123456\", \"TopWidth\": 100}");
        WindowUnderTest ui;
        // The edit does two jobs: it is a value the load must leave alone, and it is the unsaved
        // change that the window has to ask about.
        ReplaceText(ui.Field("SiteName"), QStringLiteral("zmieniona"));
        ui.settingsFileDialog->answer = file;
        ui.Click(ui.Find(QStringLiteral("loadSettings")));

        SkinSettings expected;
        expected.SetText(SettingId::SiteName, "zmieniona");
        expected.SetText(SettingId::PageBg, "#123456");
        expected.SetInteger(SettingId::TopWidth, 100);
        QCOMPARE(ui.window->Settings(), expected);
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("zmieniona"));
        QCOMPARE(ui.Field("PageBg")->text(), QStringLiteral("#123456"));
        // A good file is taken after the question about the unsaved changes, and the
        // progress list says where it came from.
        QCOMPARE(ui.questions->saveQuestions.size(), 1);
        auto* progress = ui.Find<QListWidget>(QStringLiteral("progress"));
        QVERIFY(!progress->findItems(QStringLiteral("Wczytano ustawienia z pliku ") + file, Qt::MatchExactly).isEmpty());
    }

    // The window's own Polish, the settings named as the window shows them; %1 is the file.
    void badFileShowsItsMessageInPolishAndChangesNoField_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mistyped setting")
            << QByteArray("{\"PageBgg\": \"#000000\"}")
            << QStringLiteral("Plik ustawień „%1”: nieznane ustawienie „PageBgg”; czy chodziło o "
                              "Ogólne › Ciało dokumentu › Tło wszystkich podstron („PageBg”)?");
        // The first setting here is valid and the second is not. If the file were applied setting
        // by setting, PageBg would already have changed when the error came, and the checks for no
        // change would catch it.
        QTest::newRow("wrong type") << QByteArray("{\"PageBg\": \"#000000\", \"TopWidthPercent\": \"yes\"}")
                                    << QStringLiteral("Plik ustawień „%1”: Szerokość › Szerokość TOPu › pole „%” musi "
                                                      "być true albo false, a nie: tekst");
        // The text has 11 characters and breaks off where a value should follow, so the error is
        // reported in column 12, just past the end.
        QTest::newRow("not JSON")
            << QByteArray("{\"PageBg\": ")
            << QStringLiteral("Plik ustawień „%1” nie jest poprawnym plikiem JSON: błąd w wierszu 1, w kolumnie 12");
        QTest::newRow("not an object")
            << QByteArray("[1, 2]")
            << QStringLiteral("Plik ustawień „%1” musi zawierać obiekt JSON z ustawieniami, a zawiera: tablica");
        // 4294967296 is 2 to the power 32, while the largest signed 32-bit integer is 2147483647.
        // Cut down to 32 bits it would become 0, a width that looks valid, so it has to be refused
        // instead.
        QTest::newRow("integer out of range")
            << QByteArray("{\"TopWidth\": 4294967296}")
            << QStringLiteral("Plik ustawień „%1”: Szerokość › Szerokość TOPu to „4294967296”, liczba spoza zakresu "
                              "32 bitów");
        // Empty content is the mark for a file that is not written at all, so a row for an
        // existing but empty file would need another mark.
        QTest::newRow("missing file") << QByteArray() << QStringLiteral("Plik ustawień „%1” nie istnieje");
    }
    void badFileShowsItsMessageInPolishAndChangesNoField()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("zly.json"));
        if (!content.isEmpty())
            WriteFile(file, content);
        WindowUnderTest ui;
        // With an edit in place, a load that failed and fell back to the defaults would be
        // noticed; on an untouched window it would look like no change. It also leaves an unsaved
        // change that a question could be asked about.
        ReplaceText(ui.Field("SiteName"), QStringLiteral("moja"));
        const QStringList before = FieldTexts(ui);
        const SkinSettings settingsBefore = ui.window->Settings();

        ui.settingsFileDialog->answer = file;
        ui.Click(ui.Find(QStringLiteral("loadSettings")));
        // Compares the whole list, so a second error box fails too. arg() fills in %1 only; the
        // lone percent sign in the message about the tick box stays as it is.
        QCOMPARE(ui.errorBox->errors, QStringList {expected.arg(file)});
        QCOMPARE(FieldTexts(ui), before);
        QCOMPARE(ui.window->Settings(), settingsBefore);
        // The file is read and checked first: a file that cannot be taken asks nothing.
        QCOMPARE(ui.questions->saveQuestions, QStringList());
    }

    // Each command says what it did beside its button and in the status bar, a failure too;
    // the progress list has it as well, each row whole in its tooltip.
    void resultsShowBesideTheButtonAndInTheStatusBar()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("moje.json"));
        const QString skin = folder.filePath(QStringLiteral("skorka"));
        // The skin folder is made beforehand, as the folder picker's answer below names a folder
        // that exists.
        QVERIFY(QDir().mkpath(skin));
        WindowUnderTest ui;
        // Reads the tooltip and not the label's text, because the tooltip carries the whole
        // message. It looks the label up anew on each call.
        const auto result = [&ui](const char* name) { return ui.Find<QLabel>(QString::fromUtf8(name))->toolTip(); };

        ui.settingsFileDialog->answer = file;
        ui.Click(ui.Find(QStringLiteral("saveSettings")));
        QCOMPARE(result("saveSettingsResult"), QStringLiteral("Zapisano ustawienia w ") + file);
        QCOMPARE(ui.window->statusBar()->currentMessage(), result("saveSettingsResult"));

        // The dialog's answer is still the file just saved, so this loads it back.
        ui.Click(ui.Find(QStringLiteral("loadSettings")));
        QCOMPARE(result("loadSettingsResult"), QStringLiteral("Wczytano ustawienia z ") + file);
        QCOMPARE(ui.window->statusBar()->currentMessage(), result("loadSettingsResult"));
        // Overwrites the good file with a setting that does not exist, so the same click now fails
        // and the earlier success message has to give way.
        WriteFile(file, "{\"PageBgg\": 1}");
        ui.Click(ui.Find(QStringLiteral("loadSettings")));
        // Only the beginning is checked, since the full messages have their own test with one row
        // for each kind of error.
        QVERIFY2(result("loadSettingsResult").startsWith(QStringLiteral("Nie udało się: Plik ustawień")),
                 qPrintable(result("loadSettingsResult")));
        QCOMPARE(ui.errorBox->errors.size(), 1);

        ui.folderPicker->answer = skin;
        ui.ClickSave();
        QCOMPARE(result("skinResult"), QStringLiteral("Zapisano w ") + skin);
        QCOMPARE(ui.window->statusBar()->currentMessage(), result("skinResult"));
        // The folder picker still answers with the folder saved a moment ago, so what is opened is
        // a skin that the window itself wrote.
        ui.ClickOpen();
        QCOMPARE(result("skinResult"), QStringLiteral("Otwarto ") + skin);

        auto* progress = ui.Find<QListWidget>(QStringLiteral("progress"));
        for (int row = 0; row < progress->count(); ++row)
            QCOMPARE(progress->item(row)->toolTip(), progress->item(row)->text());
        // The list has its own wording, "w pliku" before the path, where the label beside the
        // button says only "w".
        QVERIFY(!progress->findItems(QStringLiteral("Zapisano ustawienia w pliku ") + file, Qt::MatchExactly).isEmpty());
    }

    // A new fixture has no answer set for the settings dialog, and that counts as cancelling. Both
    // commands then have to end without an error, with the defaults still in place.
    void cancelledDialogsReadAndWriteNothing()
    {
        QTemporaryDir folder;
        WindowUnderTest ui;
        ui.Click(ui.Find(QStringLiteral("saveSettings")));
        ui.Click(ui.Find(QStringLiteral("loadSettings")));
        QVERIFY(QDir(folder.path()).isEmpty());
        QVERIFY(ui.errorBox->errors.isEmpty());
        QCOMPARE(ui.window->Settings(), SkinSettings());
    }

    void unwritableFileShowsTheError()
    {
        QTemporaryDir folder;
        WindowUnderTest ui;
        // The folder "brak" is never created, so the file cannot be opened for writing, whatever
        // the rights of the user who runs the test.
        ui.settingsFileDialog->answer = folder.filePath(QStringLiteral("brak/projekt.json"));
        ui.Click(ui.Find(QStringLiteral("saveSettings")));
        QCOMPARE(ui.errorBox->errors.size(), 1);
        // Looks only for the file's name, because the rest of the message may depend on the
        // system's reason.
        QVERIFY2(ui.errorBox->errors.front().contains(QStringLiteral("projekt.json")),
                 qPrintable(ui.errorBox->errors.front()));
    }

    void droppedSettingsFileLoads()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("upuszczony.json"));
        WriteFile(file, "{\"InputBg\": \"#00FF00\", \"NormalWidthPercent\": true}");
        WindowUnderTest ui;
        // Dropped on the window itself and not on a child. No dialog answer is set, since the path
        // comes with the drop.
        Drop(ui.window.get(), file);
        QVERIFY(ui.errorBox->errors.isEmpty());
        QCOMPARE(ui.window->Settings().Text(SettingId::InputBg), std::string("#00FF00"));
        QVERIFY(ui.Find<QCheckBox>(QStringLiteral("NormalWidthPercent"))->isChecked());
    }

    // A field or an editor under the pointer does not swallow the path as text.
    void settingsFileDroppedOnAFieldOrAnEditorLoads()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("upuszczony.json"));
        WriteFile(file, "{\"SiteName\": \"Z pliku\"}");
        WindowUnderTest ui;
        QLineEdit* siteName = ui.Field("SiteName");
        // The field is brought into view first, as a person could only drop on a field that is
        // showing.
        ui.ShowPageOf(siteName);
        Drop(siteName, file);
        QCOMPARE(siteName->text(), QStringLiteral("Z pliku"));

        // The editor for index.php is looked up only after generation, which the start button
        // runs.
        ui.ClickStart();
        auto* editor = ui.Find<QPlainTextEdit>(QStringLiteral("editor_index.php"));
        ui.GeneratedTabs()->setCurrentWidget(editor);
        const QString before = editor->toPlainText();
        // The first drop already left "Z pliku" in the field. Without another value here, the
        // check after the second drop would pass even if that drop did nothing.
        siteName->setText(QStringLiteral("inna"));
        // A QPlainTextEdit receives drags through its viewport, the inner widget that shows the
        // text, so that is where the drop has to go.
        Drop(editor->viewport(), file);
        QCOMPARE(siteName->text(), QStringLiteral("Z pliku"));
        QCOMPARE(editor->toPlainText(), before);
        QVERIFY(ui.errorBox->errors.isEmpty());
    }

    // Only one local path can be dropped; anything else is refused at the door.
    void dragOfTextOrSeveralFilesIsRefused()
    {
        WindowUnderTest ui;
        QMimeData text;
        text.setText(QStringLiteral("#00FF00"));
        QMimeData two;
        two.setUrls(
            {QUrl::fromLocalFile(QStringLiteral("/tmp/a.json")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
        QMimeData remote;
        remote.setUrls({QUrl(QStringLiteral("https://example.invalid/a.json"))});
        // The three kinds refused are text without a link, two local links at once, and a single
        // link that is not a local file. The paths need not exist, since the refusal comes before
        // a drop.
        for (QMimeData* data : {&text, &two, &remote}) {
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
            // Starts the event as refused, so it can end up accepted only if a handler accepts it.
            enter.setAccepted(false);
            QApplication::sendEvent(ui.window.get(), &enter);
            QVERIFY(!enter.isAccepted());
        }
    }
};

QTEST_MAIN(SettingsFilesTest)
#include "SettingsFilesTest.moc"
