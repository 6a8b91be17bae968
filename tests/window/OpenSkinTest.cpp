// "otwórz skórkę" on a saved skin, and "start" keeping the hand edits of its documents or of
// the editors while "zachowaj ręczne zmiany" is ticked; all on real saved folders.
#include "WindowFixture.h"
#include "files/UniqueFd.h"
#include "generation/DocumentKind.h"

#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/pages/Preview.h"
#include "reading/SkinReader.h"
#include "saving/SkinFolderWriter.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// The row that names the settings no document holds, as the window names them.
const QString kKeptDefaultRow = QStringLiteral("Nie ma ich w dokumentach, zostają domyślne: Kolory › Wygląd bloków - lewe "
                                               "› Obramowanie, Form Objects › TextArea › Kolor obramowania, "
                                               "Form Objects › Input › Kolor obramowania");

// The name goes over as UTF-16, which std::filesystem::path converts by itself. A narrow string
// would be read in the system's own encoding on some platforms, and a folder with Polish letters
// in its name could then become another path.
std::filesystem::path PathOf(const QString& folder)
{
    return std::filesystem::path(folder.toStdU16String());
}

// The settings of the saved skin the tests open: a few values away from the defaults.
SkinSettings SavedSettings(const QString& folder)
{
    SkinSettings settings;
    settings.SetText(SettingId::LeftBlockTitleBg, "#3366CC");
    settings.SetText(SettingId::CalendarTodayBg, "#00FF00");
    // A colour given by name instead of as #RRGGBB. It lets the opening test tell a setting that
    // was read back from a preview that was repainted.
    settings.SetText(SettingId::InputText, "navy");
    settings.SetText(SettingId::SiteName, "Strona Oli");
    settings.SetInteger(SettingId::IndexWidth, 90);
    settings.SetFlag(SettingId::IndexWidthPercent, true);
    // An opened skin takes its name from its folder, and the tests compare whole SkinSettings
    // objects. The name expected here must therefore be the last part of the path, for example
    // "niebieska" for ".../niebieska".
    settings.SetText(SettingId::SkinName, QDir(folder).dirName().toStdString());
    return settings;
}

// Generates and saves a skin into folder, as the window would.
void SaveSkinWith(const SkinSettings& settings, const QString& folder)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    const SaveReport report = SaveSkin(documents, PathOf(folder), ProgramFolder());
    // A failed QVERIFY marks the running test as failed but returns from this helper alone, so the
    // caller goes on with its next line.
    QVERIFY(report.missingPictures.empty());
}

// Gives the lines as raw bytes without their line ends. "a\r\nb\r\n" splits at the line feeds into
// "a\r", "b\r" and an empty piece; the empty piece goes and one byte is cut from each of the
// others, leaving "a" and "b". Every line, the last one too, must therefore end in CR LF. A file
// that does not open gives an empty list.
QList<QByteArray> FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    lines.removeLast();  // after the last line end
    for (QByteArray& line : lines)
        line.chop(1);  // the carriage return
    return lines;
}

// The inverse of FileLines: it replaces the whole file and puts CR LF after each line, so writing
// back an unchanged list gives the same bytes. The file is opened without QIODevice::Text, which
// on Windows would turn each "\n" into "\r\n" once more.
void WriteFileLines(const QString& path, const QList<QByteArray>& lines)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& line : lines)
        file.write(line + "\r\n");
}

// Puts a line of one's own into a saved document, after its line `after` (1-based).
void InsertLineOnDisk(const QString& folder, const QString& document, int after, const QByteArray& line)
{
    QList<QByteArray> lines = FileLines(QDir(folder).filePath(document));
    // The 1-based number of the line before is also the 0-based index of the new one. With `after`
    // 1 the new line lands at index 1, the second line of the file, which is where the tests look
    // for it.
    lines.insert(after, line);
    WriteFileLines(QDir(folder).filePath(document), lines);
}

// Reads the progress list from top to bottom, empty rows included. The empty row that closes a run
// counts as well, which is why the tests below expect 7 rows and not 6 after a plain run.
QStringList Rows(const WindowUnderTest& ui)
{
    auto* list = ui.Find<QListWidget>(QStringLiteral("progress"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// An editor is found by its object name, "editor_" and the document's file name, for example
// "editor_index.php". The file name must be spelled exactly as the generator names the document.
CodeEditor* EditorOf(const WindowUnderTest& ui, const char* document)
{
    return ui.Find<CodeEditor>(QStringLiteral("editor_") + QString::fromUtf8(document));
}

std::vector<std::string> LinesOf(const WindowUnderTest& ui, const char* document)
{
    return EditorOf(ui, document)->Lines();
}

// Compares whole lines, indentation included. "  background-color: #332211;" is found only with
// its two leading spaces, and text that is merely part of a longer line does not count.
bool HoldsLine(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The expected side of the comparisons: a run on the settings alone, outside any window, so no
// hand edit and no earlier document can enter it.
SkinDocumentSet Generated(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    return documents;
}

// Starts from a new SkinDocumentSet to get the documents' names and order, then fills in the lines
// the editors hold. The result can so be compared as a whole with Generated or with an earlier
// call.
SkinDocumentSet InEditors(const WindowUnderTest& ui)
{
    SkinDocumentSet documents;
    for (SkinDocument& document : documents.documents)
        document.lines = EditorOf(ui, document.name.c_str())->Lines();
    return documents;
}

// Replaces the editor's line that holds `holding` with `replacement`, as typed by hand.
void EditLineInEditor(CodeEditor* editor, const QString& holding, const QString& replacement)
{
    // Replaces every line that contains `holding`, not just the first. The replacement has to be a
    // single line: the line count then stays the same, and line numbers checked later, such as 20
    // in functions.inc.php, still point at the same place.
    QStringList lines = editor->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.contains(holding))
            line = replacement;
    }
    editor->setPlainText(lines.join(QLatin1Char('\n')));
}

// Sends the two events straight to the window, as Qt does when a folder is dropped on it. Qt
// delivers a drop only where the drag was accepted, so that is checked first. The events keep just
// a pointer to `data`, which must live until both are handled.
void Drop(QWidget* window, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

// Plain ASCII, so the same bytes stand in the file and in the editor's text. The tests can compare
// it with either side without converting between encodings.
const QByteArray kHandLine = "<!-- moja zmiana: licznik odwiedzin -->";

}  // namespace

class OpenSkinTest : public QObject {
    Q_OBJECT

private slots:
    // The whole round: open a saved skin with a hand edit, change a colour, start, save,
    // and read the folder back.
    void openChangeStartSaveKeepsTheHandEdit()
    {
        QTemporaryDir temporary;
        // The skin goes into a named subfolder, because the temporary folder's own name is random
        // and the folder's name becomes the skin's name checked below.
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("niebieska"));
        QVERIFY(QDir().mkpath(folder));
        const SkinSettings saved = SavedSettings(folder);
        SaveSkinWith(saved, folder);
        // Written after the save, so the file on disk differs in exactly one line from what its
        // settings generate. That is the one hand edit counted further down.
        InsertLineOnDisk(folder, QStringLiteral("index.php"), 1, kHandLine);

        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        ui.ClickOpen();
        QCOMPARE(ui.errorBox->errors, QStringList());

        // Every field shows the setting read back; the skin's name is the folder's.
        QCOMPARE(ui.window->Settings(), saved);
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Strona Oli"));
        QCOMPARE(ui.Field("SkinName")->text(), QStringLiteral("niebieska"));
        QVERIFY(ui.Find<QCheckBox>(QStringLiteral("IndexWidthPercent"))->isChecked());
        // The previews show the colours as picking them would; text no picker writes
        // leaves its preview alone.
        QCOMPARE(ui.Find<PreviewRect>(QStringLiteral("leftTitleStrip"))->Fill(), QColor(0x33, 0x66, 0xCC));
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("calendarToday"))->palette().color(QPalette::Window),
                 QColor(0, 0xFF, 0));
        // SavedSettings has "navy" here. The setting itself was read back, as the comparison of
        // whole settings above shows, yet the sample still has its black text.
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("sampleInput"))->palette().color(QPalette::Text), QColor(Qt::black));
        // The editors hold the documents as they stand on disk, hand edit included.
        const std::vector<std::string> index = LinesOf(ui, "index.php");
        // The 48 generated lines and the one inserted on disk.
        QCOMPARE(index.size(), std::size_t(49));
        QCOMPARE(index[1], kHandLine.toStdString());
        // Nobody edited style.css, so it has to match a run with the saved settings line for line.
        QCOMPARE(LinesOf(ui, "style.css"), Generated(saved)[DocumentId::Style].lines);
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), folder);
        QCOMPARE(
            Rows(ui),
            (QStringList {QStringLiteral("Otwieram skórkę ") + folder, QStringLiteral("Odczytane ustawienia: 58 z 62"),
                          QStringLiteral("Ręcznie zmienione linie: 1"),
                          kKeptDefaultRow,
                          QString()}));

        // Change a colour and start: the hand edit stays, the new colour arrives.
        ui.colourDialog->answers.push_back(0x112233u);
        // The colour dialog's number holds red in its lowest byte. 0x112233 is red 0x33, green
        // 0x22 and blue 0x11, so the field and style.css get #332211.
        ui.Click(ui.Field("PageBg"));
        ui.ClickStart();
        const std::vector<std::string> merged = LinesOf(ui, "index.php");
        // Still 49 lines: the run neither dropped the hand-edited line nor added it a second time.
        QCOMPARE(merged.size(), std::size_t(49));
        QCOMPARE(merged[1], kHandLine.toStdString());
        QVERIFY(HoldsLine(LinesOf(ui, "style.css"), "  background-color: #332211;"));
        QVERIFY2(Rows(ui).contains(QStringLiteral("Zachowuję ręcznie zmienione linie: 1")),
                 qPrintable(Rows(ui).join(QLatin1Char('|'))));
        QCOMPARE(Rows(ui).back(), QString());

        // Save back into the folder, which the picker now starts on, and read it back.
        ui.ClickSave();
        // The picker notes the folder it starts on at each call, and the last entry belongs to the
        // save just made.
        QCOMPARE(ui.folderPicker->directoriesOnEntry.back(), folder);
        QCOMPARE(ui.errorBox->errors, QStringList());
        const SkinReading reading = ReadSkin(PathOf(folder));
        QCOMPARE(reading.settings, ui.window->Settings());
        QCOMPARE(reading.settings.Text(SettingId::PageBg), std::string("#332211"));
        // Counted from the files alone. The new colour was saved as a setting and does not count
        // as a hand edit; the inserted comment line still does.
        QCOMPARE(reading.HandEditCount(), std::size_t(1));
        QCOMPARE(FileLines(QDir(folder).filePath(QStringLiteral("index.php")))[1], kHandLine);
    }

    // A large skin (100 000 lines a document) is read off the window's thread: the window's own
    // events go on meanwhile, the progress box follows the reading and can cancel it, and a
    // cancel changes nothing.
    void largeSkinIsReadOffTheWindowThreadAndCanBeCancelled()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("duza"));
        QVERIFY(QDir().mkpath(folder));
        for (const DocumentKind& kind : DocumentKinds()) {
            QFile file(QDir(folder).filePath(QString::fromUtf8(kind.fileName.data(), kind.fileName.size())));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(100 * 1000, '\n'));
        }
        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        const SkinSettings before = ui.window->Settings();

        for (const bool cancelling : {true, false}) {
            // The folder held as a save holds it keeps the reading at its start until the box
            // is up: the cancel comes while the reading is under way, however the threads run.
            posix::UniqueFd held {::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
            QVERIFY(held.IsOpen() && ::flock(held.Get(), LOCK_EX) == 0);
            int ticks = 0;
            int mostShown = 0;
            QTimer watcher;
            watcher.setInterval(0);
            connect(&watcher, &QTimer::timeout, [&] {
                ++ticks;
                auto* box = ui.window->findChild<QProgressDialog*>(QStringLiteral("openProgress"));
                if (!box || !held.IsOpen())
                    return;
                connect(box->findChild<QProgressBar*>(), &QProgressBar::valueChanged, box,
                        [&mostShown](int shown) { mostShown = std::max(mostShown, shown); });
                if (cancelling)
                    box->findChild<QPushButton*>()->click();
                held = posix::UniqueFd();
            });
            watcher.start();
            ui.ClickOpen();
            watcher.stop();
            QVERIFY2(ticks > 0, "the window's events waited for the reading");
            QCOMPARE(ui.errorBox->errors, QStringList());
            if (cancelling) {
                QCOMPARE(ui.window->Settings(), before);
                QVERIFY(Rows(ui).isEmpty());
            } else {
                QVERIFY(mostShown > 0);
                QCOMPARE(ui.Field("SkinName")->text(), QStringLiteral("duza"));
                QCOMPARE(Rows(ui).front(), QStringLiteral("Otwieram skórkę ") + folder);
            }
        }
    }

    // A skin changed on disk by someone else after it was opened: the save asks before it
    // overwrites, and a "no" leaves the other change in place; after "yes" and a save of its
    // own, the next save asks nothing.
    void saveAsksWhenTheSkinChangedOnDisk()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("wspolna"));
        QVERIFY(QDir().mkpath(folder));
        SaveSkinWith(SavedSettings(folder), folder);

        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        ui.ClickOpen();
        QCOMPARE(ui.errorBox->errors, QStringList());
        // Nothing has touched the folder since it was opened, so this save must go through without
        // a question. It also makes the window's own files the state that the next save compares
        // with.
        ui.ClickSave();
        QCOMPARE(ui.questions->questions, QStringList());

        InsertLineOnDisk(folder, QStringLiteral("normal.php"), 1, kHandLine);
        ui.questions->answer = false;
        ui.ClickSave();
        QCOMPARE(ui.questions->questions.size(), 1);
        QVERIFY(ui.questions->questions.back().contains(QStringLiteral("została zmieniona na dysku")));
        // The line put in from outside is still on disk, so the refused save wrote nothing over
        // normal.php.
        QCOMPARE(FileLines(QDir(folder).filePath(QStringLiteral("normal.php")))[1], kHandLine);

        ui.questions->answer = true;
        ui.ClickSave();
        QCOMPARE(ui.questions->questions.size(), 2);
        // The window never read the foreign line, so the agreed save writes normal.php without it.
        QVERIFY(FileLines(QDir(folder).filePath(QStringLiteral("normal.php")))[1] != kHandLine);
        ui.ClickSave();
        // The list of questions grows over the whole test. Staying at 2 means that the window did
        // not take the files it had just written for someone else's change.
        QCOMPARE(ui.questions->questions.size(), 2);
        QCOMPARE(ui.errorBox->errors, QStringList());
    }

    // A picture folder that is a link out of the skin: opening names it, saving says where
    // the pictures went.
    void pictureFolderLinkedOutsideIsNamedOnOpenAndSave()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("z_dowiazaniem"));
        const QString shared = QDir(temporary.path()).filePath(QStringLiteral("wspolne_gfx"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(shared));
        SaveSkinWith(SavedSettings(folder), folder);
        // The skin is saved with an ordinary gfx folder first. That folder has to go before a link
        // of the same name can take its place.
        QVERIFY(QDir(QDir(folder).filePath(QStringLiteral("gfx"))).removeRecursively());
        // The first argument is the target, the second the name of the new link.
        QVERIFY(QFile::link(shared, QDir(folder).filePath(QStringLiteral("gfx"))));

        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        ui.ClickOpen();
        QVERIFY2(Rows(ui).contains(QStringLiteral("Dowiązanie: gfx prowadzi do ") + shared
                                   + QStringLiteral(", poza folder skórki")),
                 qPrintable(Rows(ui).join(QLatin1Char('|'))));
        ui.ClickSave();
        // The save reports where the pictures went through the error box, although they were
        // written.
        QCOMPARE(ui.errorBox->errors.size(), 1);
        QVERIFY2(ui.errorBox->errors[0].contains(QStringLiteral("gfx (dowiązanie): 6 do folderu ") + shared),
                 qPrintable(ui.errorBox->errors[0]));
        // The shared folder was empty before, so these six files all came through the link.
        QCOMPARE(QDir(shared).entryList(QDir::Files).size(), 6);
    }

    // Settings whose places disagree or whose line was edited past recognition are named;
    // the run after keeps both edits.
    void openingNamesSettingsInConflictAndNotRead()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("sporna"));
        QVERIFY(QDir().mkpath(folder));
        SkinSettings saved = SavedSettings(folder);
        saved.SetText(SettingId::MainBlockTitleBg, "#3C78B4");
        SaveSkinWith(saved, folder);
        const QString functions = QDir(folder).filePath(QStringLiteral("functions.inc.php"));
        QList<QByteArray> lines = FileLines(functions);
        QVERIFY(lines[188].contains("#3C78B4"));
        lines[188].replace("#3C78B4", "#AA0000");
        WriteFileLines(functions, lines);
        const QString style = QDir(folder).filePath(QStringLiteral("style.css"));
        lines = FileLines(style);
        // The line is replaced and not removed, so the ones after it keep their numbers. Without
        // the property name the reader cannot find the scrollbar's colour, and that setting falls
        // back to its default.
        for (QByteArray& line : lines) {
            if (line.startsWith("  scrollbar-face-color:"))
                line = "  /* suwaki bez koloru */";
        }
        WriteFileLines(style, lines);

        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        ui.ClickOpen();
        QCOMPARE(ui.errorBox->errors, QStringList());
        QCOMPARE(
            Rows(ui),
            (QStringList {QStringLiteral("Otwieram skórkę ") + folder, QStringLiteral("Odczytane ustawienia: 57 z 62"),
                          QStringLiteral("Ręcznie zmienione linie: 2"),
                          QStringLiteral("Nie odczytano, zostają domyślne: Ogólne › Ciało dokumentu › Face"),
                          QStringLiteral("Niezgodne Kolory › Wygląd bloku maina › Tło nagłówka, wzięto pierwsze: "
                                         "„#3C78B4” (functions.inc.php, wiersz 143), „#AA0000” "
                                         "(functions.inc.php, wiersz 189)"),
                          kKeptDefaultRow,
                          QString()}));
        QCOMPARE(ui.Field("MainBlockTitleBg")->text(), QStringLiteral("#3C78B4"));
        QCOMPARE(ui.Field("ScrollbarFace")->text(), QStringLiteral("#FFFFFF"));

        ui.ClickStart();
        QVERIFY(QString::fromStdString(LinesOf(ui, "functions.inc.php")[188]).contains(QStringLiteral("#AA0000")));
        QVERIFY(HoldsLine(LinesOf(ui, "style.css"), "  /* suwaki bez koloru */"));
    }

    // An edit typed into an editor after a run survives the next run; where the settings
    // change the same line, the person's line stays and the conflict is listed.
    void editorEditsSurviveAndConflictsAreListed()
    {
        WindowUnderTest ui;
        ui.ClickStart();
        CodeEditor* functions = EditorOf(ui, "functions.inc.php");
        // "YOUR WWW" is the default site name, so the line edited here is one that a setting
        // writes. Changing SiteName further down then makes both sides change the same line.
        EditLineInEditor(functions, QStringLiteral("YOUR WWW"),
                         QStringLiteral("\"><tr><td class=\"bigtitle\"><a href=\"/\">Moja</a>';"));
        // No setting changed below writes this line. It is a hand edit without a conflict, to be
        // merged quietly with the new background.
        EditLineInEditor(EditorOf(ui, "style.css"), QStringLiteral("scrollbar-face-color"),
                         QStringLiteral("  scrollbar-face-color: #CAFE00; /* moje */"));
        // Counted from 1, as the conflict row names it, hence the minus one where Lines() is
        // indexed.
        const std::size_t conflictLine = 20;
        QCOMPARE(functions->Lines()[conflictLine - 1],
                 std::string("\"><tr><td class=\"bigtitle\"><a href=\"/\">Moja</a>';"));

        QLineEdit* siteName = ui.Field("SiteName");
        ui.ShowPageOf(siteName);
        siteName->setText(QStringLiteral("Nowa strona"));
        ui.colourDialog->answers.push_back(0x0000FFu);
        ui.Click(ui.Field("PageBg"));
        ui.ClickStart();

        // In a conflict the whole line of the person wins: "Nowa strona" does not appear here,
        // even though the field holds it.
        QCOMPARE(functions->Lines()[conflictLine - 1],
                 std::string("\"><tr><td class=\"bigtitle\"><a href=\"/\">Moja</a>';"));
        QVERIFY(HoldsLine(LinesOf(ui, "style.css"), "  scrollbar-face-color: #CAFE00; /* moje */"));
        QVERIFY(HoldsLine(LinesOf(ui, "style.css"), "  background-color: #FF0000;"));
        // Skips the first run's 7 rows: the opening row, one for each of the five documents and
        // the closing empty row. The conflicting line is among the 2 that were kept and is listed
        // once more on its own.
        QCOMPARE(Rows(ui).mid(7),
                 (QStringList {
                     QStringLiteral("Rozpoczynam generowanie skina no_name_skin"),
                     QStringLiteral("Generuje functions.inc.php"), QStringLiteral("Generuję index.php"),
                     QStringLiteral("Generuję normal.php"), QStringLiteral("Generuję no_menu.php"),
                     QStringLiteral("Generuję style.css"), QStringLiteral("Zachowuję ręcznie zmienione linie: 2"),
                     QStringLiteral("Konflikt: functions.inc.php, linia 20 zostaje zmieniona ręcznie"), QString()}));
    }

    // Without the tick a run replaces every document as a plain run does, once the person
    // agrees to lose the hand edits.
    void untickedBoxGivesACleanRun()
    {
        WindowUnderTest ui;
        auto* keep = ui.Find<QCheckBox>(QStringLiteral("keepHandEdits"));
        QVERIFY(keep->isChecked());
        QCOMPARE(keep->text(), QStringLiteral("zachowaj ręczne zmiany"));
        ui.ClickStart();
        EditorOf(ui, "no_menu.php")->appendPlainText(QStringLiteral("<?php // moje ?>"));
        const SkinDocumentSet edited = InEditors(ui);
        ui.Click(keep);
        ui.questions->answer = false;
        ui.ClickStart();
        QCOMPARE(ui.questions->questions,
                 QStringList {QStringLiteral("Dokumenty mają ręczne zmiany. Zastąpić je dokumentami z ustawień? "
                                             "(Ctrl+Z je przywróci.)")});
        // The answer was no, so the editors keep the added line and, as the next check shows, the
        // progress list gets no new rows.
        QCOMPARE(InEditors(ui), edited);
        QCOMPARE(Rows(ui).size(), 7);
        ui.questions->answer = true;
        ui.ClickStart();
        QCOMPARE(InEditors(ui), Generated(SkinSettings()));
        // Two plain runs of 7 rows each. The second has no row about kept lines, because with the
        // box unticked nothing is kept.
        QCOMPARE(Rows(ui).size(), 14);
        // Without hand edits there is nothing to ask about.
        ui.ClickStart();
        // One question for the refused run and one for the agreed run; this third start added
        // none.
        QCOMPARE(ui.questions->questions.size(), 2);
    }

    void notASkinShowsTheErrorAndChangesNothing_data()
    {
        // The first column says whether a link takes the place of the removed normal.php, the
        // second which part of the error message must appear.
        QTest::addColumn<bool>("linkToAFileOutside");
        QTest::addColumn<QString>("why");
        QTest::newRow("document missing") << false << QStringLiteral("nie jest skórką: brak pliku ");
        // A folder from someone else must not bring a file of this machine into the editors.
        QTest::newRow("document a link") << true
                                         << QStringLiteral("normal.php jest dowiązaniem symbolicznym, a nie plikiem");
    }

    void notASkinShowsTheErrorAndChangesNothing()
    {
        QFETCH(bool, linkToAFileOutside);
        QFETCH(QString, why);
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("skin"));
        QVERIFY(QDir().mkpath(folder));
        SaveSkinWith(SkinSettings(), folder);
        const QString normal = QDir(folder).filePath(QStringLiteral("normal.php"));
        QVERIFY(QFile::remove(normal));
        if (linkToAFileOutside) {
            // The target lies beside the skin folder and not in it, so the link leads out of the
            // skin.
            const QString secret = QDir(temporary.path()).filePath(QStringLiteral("secret.txt"));
            WriteFileLines(secret, {"tajne"});
            QVERIFY(QFile::link(secret, normal));
        }

        WindowUnderTest ui;
        // Gives the window a setting and documents of its own before the failed opening. On an
        // untouched window a reset to the defaults would look the same as no change.
        ui.Field("SiteName")->setText(QStringLiteral("moja"));
        ui.ClickStart();
        const SkinDocumentSet before = InEditors(ui);
        const SkinSettings settingsBefore = ui.window->Settings();
        ui.folderPicker->answer = folder;
        ui.ClickOpen();
        QCOMPARE(ui.errorBox->errors.size(), 1);
        QVERIFY2(ui.errorBox->errors.front().contains(why), qPrintable(ui.errorBox->errors.front()));
        QCOMPARE(ui.window->Settings(), settingsBefore);
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("moja"));
        QCOMPARE(InEditors(ui), before);
        // A refused folder does not become the target of the next save.
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), QString());
        // These are the 7 rows of the run above; the failed opening adds none.
        QCOMPARE(Rows(ui).size(), 7);
    }

    void cancelledPickerOpensNothing()
    {
        WindowUnderTest ui;
        ui.ClickOpen();
        // The picker was given no answer, which counts as cancelled. The single entry shows that
        // it was asked once, and the empty text that no folder was known to start on.
        QCOMPARE(ui.folderPicker->directoriesOnEntry, QStringList {QString()});
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QVERIFY(ui.errorBox->errors.isEmpty());
    }

    void droppedSkinFolderOpens()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("upuszczona"));
        QVERIFY(QDir().mkpath(folder));
        SaveSkinWith(SavedSettings(folder), folder);
        WindowUnderTest ui;
        // The picker has no answer here, so the skin can only have come from the dropped path.
        Drop(ui.window.get(), folder);
        QCOMPARE(ui.errorBox->errors, QStringList());
        QCOMPARE(ui.window->Settings(), SavedSettings(folder));
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), folder);
    }
};

// The class with Q_OBJECT stands in this .cpp file, so its meta-object code has to be included
// below; without it the test does not link.
QTEST_MAIN(OpenSkinTest)
#include "OpenSkinTest.moc"
