// The commands "start" and "zapisz skórkę" as a user gives them: what the progress list, the
// editors and the pages show afterwards, and what lands on disk.
#include "WindowFixture.h"

#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "saving/SkinFolderWriter.h"

#include <QApplication>
#include <QPushButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// Each name is also the tail of an editor's object name and a file name in the saved folder, so
// one list serves the window and the disk. Code that loops over it looks texts up by name and does
// not rely on the order.
const QStringList kDocuments {QStringLiteral("index.php"), QStringLiteral("normal.php"), QStringLiteral("no_menu.php"),
                              QStringLiteral("functions.inc.php"), QStringLiteral("style.css")};

// These are the seven rows one run adds, the empty last one included. They hold only while the
// SkinName field keeps its default, because the first row carries the skin's name. Other tests
// count in these sevens: two runs give 14 rows, and a save's own rows begin at index 7.
QStringList FirstRunLog()
{
    return {QStringLiteral("Rozpoczynam generowanie skina no_name_skin"),
            QStringLiteral("Generuje functions.inc.php"),
            QStringLiteral("Generuję index.php"),
            QStringLiteral("Generuję normal.php"),
            QStringLiteral("Generuję no_menu.php"),
            QStringLiteral("Generuję style.css"),
            QString()};
}

// Copying the rows into a list lets one QCOMPARE check number, order and text together.
QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

CodeEditor* EditorOf(const WindowUnderTest& ui, const QString& document)
{
    return ui.Find<CodeEditor>(QStringLiteral("editor_") + document);
}

// The text of every editor, by document name.
std::map<QString, QString> EditorTexts(const WindowUnderTest& ui)
{
    std::map<QString, QString> texts;
    for (const QString& document : kDocuments)
        texts[document] = EditorOf(ui, document)->toPlainText();
    return texts;
}

// A file that cannot be opened gives the same empty array as an empty file, so compare the result
// with expected content rather than using it to prove that a file exists. Without the Text flag
// the CR LF pairs arrive as they are on disk.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Qt counts wheel angles in eighths of a degree, and a negative y turns the wheel towards the
// user, which scrolls down. So 15 degrees become -120, one notch of a common mouse. sendEvent
// delivers at once, so the caller can read the scroll position on the next line.
void Wheel(QWidget* widget, int degreesTowardsUser)
{
    const QPointF at = widget->rect().center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -degreesTowardsUser * 8), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// How many descriptors of this process lead to folder, as the system tells.
int OwnOpensOf(const QString& folder)
{
    // The links under /proc/self/fd lead to resolved paths, so a temporary folder reached through
    // a symbolic link would never match without canonicalFilePath().
    const QString wanted = QFileInfo(folder).canonicalFilePath();
    const QString fds = QStringLiteral("/proc/self/fd/");
    int count = 0;
    // QDir::System also lists links whose target is no ordinary path, such as pipes and sockets.
    // These, and a descriptor closed during the listing, do not match the folder. Two separate
    // opens of the folder count as two.
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        count += QFileInfo(fds + fd).symLinkTarget() == wanted ? 1 : 0;
    return count;
}

}  // namespace

// Each test builds its own WindowUnderTest, so fields, logs and scripted answers do not carry over
// from one test to the next. The clipboard is the exception, as it belongs to the whole
// application.
class CommandsTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartShowsTheSavePageTheLogAndTheDocuments()
    {
        WindowUnderTest ui;
        ui.ClickStart();
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Wygenerowano"));
        QCOMPARE(ui.GeneratedTabs()->tabText(ui.GeneratedTabs()->currentIndex()), QStringLiteral("Zapisywanie skórki"));
        QCOMPARE(Rows(ui.Find<QListWidget>(QStringLiteral("progress"))), FirstRunLog());

        // The counts are std::size_t because QCOMPARE wants the same type on both sides and
        // Lines().size() gives that type.
        const std::map<QString, std::size_t> lineCounts {{QStringLiteral("index.php"), 48},
                                                         {QStringLiteral("normal.php"), 52},
                                                         {QStringLiteral("no_menu.php"), 34},
                                                         {QStringLiteral("functions.inc.php"), 327},
                                                         {QStringLiteral("style.css"), 228}};
        for (const auto& [document, lines] : lineCounts)
            QCOMPARE(EditorOf(ui, document)->Lines().size(), lines);
        QVERIFY(ui.errorBox->errors.isEmpty());
    }

    void laterStartAppendsBelowScrollsToItAndKeepsTheInnerPage()
    {
        WindowUnderTest ui;
        auto* progress = ui.Find<QListWidget>(QStringLiteral("progress"));
        ui.ClickStart();
        // The first start leaves the save page in front, so another inner page must be chosen here
        // to show that a second start does not jump back.
        ui.GeneratedTabs()->setCurrentIndex(1);
        EditorOf(ui, QStringLiteral("normal.php"))->setPlainText(QStringLiteral("changed"));
        // A clean run, which replaces the edited document once the person agrees.
        ui.Click(ui.Find<QCheckBox>(QStringLiteral("keepHandEdits")));
        // The click must have turned the box off, so this also shows that it starts checked.
        QVERIFY(!ui.Find<QCheckBox>(QStringLiteral("keepHandEdits"))->isChecked());
        ui.questions->answer = true;
        ui.ClickStart();
        QCOMPARE(ui.questions->questions.size(), 1);

        // The second run adds its seven rows below the first seven and clears nothing, which makes
        // 14.
        QCOMPARE(Rows(progress), FirstRunLog() + FirstRunLog());
        // The newest row is in view.
        QVERIFY(progress->verticalScrollBar()->maximum() > 0);
        // This comparison means something only because the maximum was found above zero: with
        // nothing to scroll, 0 would equal 0. The bar then goes back to the top, since
        // visualItemRect() depends on the scroll position and the row checks below start from row
        // 0.
        QCOMPARE(progress->verticalScrollBar()->value(), progress->verticalScrollBar()->maximum());
        progress->verticalScrollBar()->setValue(0);
        QCOMPARE(ui.GeneratedTabs()->currentIndex(), 1);
        // The text "changed" would be a single line, so 52 lines prove that the run made the
        // document anew.
        QCOMPARE(EditorOf(ui, QStringLiteral("normal.php"))->Lines().size(), std::size_t(52));

        // Eight rows in view, the eighth whole and no part of a ninth.
        ui.ShowPageOf(progress);
        int rowsInView = 0;
        // intersects() also counts a row that shows only in part, so a total of 8 rules out a
        // sliver of a ninth. The contains() check on row 7 then shows that the eighth is not cut
        // off. At 17 pixels a row, eight rows take 136 pixels.
        for (int row = 0; row < progress->count(); ++row)
            rowsInView += progress->visualItemRect(progress->item(row)).intersects(progress->viewport()->rect());
        QCOMPARE(rowsInView, 8);
        QCOMPARE(progress->visualItemRect(progress->item(0)).height(), 17);
        QVERIFY(progress->viewport()->rect().contains(progress->visualItemRect(progress->item(7))));

        // No scroll bar, yet the wheel and the keys reach the rows below.
        Wheel(progress->viewport(), 15);
        QVERIFY(progress->verticalScrollBar()->value() > 0);
        // Back to the top, so that the End key and not the wheel before it must bring the list to
        // its end.
        progress->verticalScrollBar()->setValue(0);
        progress->setFocus();
        QTest::keyClick(progress, Qt::Key_End);
        QCOMPARE(progress->verticalScrollBar()->value(), progress->verticalScrollBar()->maximum());
        QVERIFY(progress->verticalScrollBar()->maximum() > 0);
    }

    void startReadsTheFieldsAsTheyStand()
    {
        WindowUnderTest ui;
        QLineEdit* skinName = ui.Field("SkinName");
        skinName->setFocus();
        // Ctrl+A selects the default text, so that the typing replaces it instead of being added
        // to it.
        QTest::keyClick(skinName, Qt::Key_A, Qt::ControlModifier);
        // The name goes through TypeText because QTest::keyClicks turns each character into
        // Latin-1, which has no "ł" or "ą".
        kelvora::testing::TypeText(skinName, QStringLiteral("Zielona łąka"));
        auto* topWidth = ui.Find<NumberField>(QStringLiteral("TopWidth"));
        ui.ShowPageOf(topWidth);
        topWidth->Edit()->setFocus();
        QTest::keyClick(topWidth->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(topWidth->Edit(), QStringLiteral("007"));
        QLineEdit* pageBg = ui.Field("PageBg");
        pageBg->setFocus();
        QTest::keyClick(pageBg, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pageBg, QStringLiteral("red"));

        ui.ClickStart();
        QCOMPARE(ui.Find<QListWidget>(QStringLiteral("progress"))->item(0)->text(),
                 QStringLiteral("Rozpoczynam generowanie skina Zielona łąka"));
        // The field keeps "007" as typed, while the document gets the number without its leading
        // zeros. The "\n" in the text searched for below stands right after the 7, so neither
        // another digit nor a "%" can follow it.
        QCOMPARE(topWidth->Text(), QStringLiteral("007"));
        QVERIFY(
            EditorOf(ui, QStringLiteral("functions.inc.php"))->toPlainText().contains(QStringLiteral("width=\"7\n")));
        QVERIFY(
            EditorOf(ui, QStringLiteral("style.css"))->toPlainText().contains(QStringLiteral("background-color: red")));
    }

    // A single-line field keeps only the first line of pasted text, so the documents keep
    // their lines.
    void pastedLineBreaksAddNoLines()
    {
        WindowUnderTest ui;
        QLineEdit* siteName = ui.Field("SiteName");
        // With the default name selected, the paste replaces it; otherwise the pasted text would
        // be inserted into it.
        siteName->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Moja strona\n<?php system('x'); ?>"));
        siteName->paste();
        QCOMPARE(siteName->text(), QStringLiteral("Moja strona"));

        ui.ClickStart();
        // A start with default settings also gives 327 lines, so a line break that got through
        // from the field would show as a higher count.
        QCOMPARE(EditorOf(ui, QStringLiteral("functions.inc.php"))->Lines().size(), std::size_t(327));
    }

    // Each "%" box reaches the one document its group names.
    void percentBoxReachesOnlyItsDocument_data()
    {
        // Qt Test finds this function by the "_data" ending and runs the test once for each row.
        // QFETCH looks the columns up by name and type, so both must stay the same in the two
        // functions.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("document");
        QTest::newRow("TOP") << QStringLiteral("TopWidthPercent") << QStringLiteral("functions.inc.php");
        QTest::newRow("index") << QStringLiteral("IndexWidthPercent") << QStringLiteral("index.php");
        QTest::newRow("normal") << QStringLiteral("NormalWidthPercent") << QStringLiteral("normal.php");
        QTest::newRow("no_menu") << QStringLiteral("NoMenuWidthPercent") << QStringLiteral("no_menu.php");
    }
    void percentBoxReachesOnlyItsDocument()
    {
        QFETCH(QString, box);
        QFETCH(QString, document);
        WindowUnderTest ui;
        ui.ClickStart();
        // The texts of a run with the box off serve as the baseline: after the second run, the
        // documents outside the box's group must equal them exactly.
        const std::map<QString, QString> before = EditorTexts(ui);

        ui.Click(ui.Find<QCheckBox>(box));
        QVERIFY(ui.Find<QCheckBox>(box)->isChecked());
        ui.ClickStart();
        const std::map<QString, QString> after = EditorTexts(ui);
        // The loop visits all five documents, including style.css, which no row names and which
        // must therefore stay the same in each of the four runs.
        for (const QString& name : kDocuments) {
            if (name == document)
                QVERIFY2(after.at(name).contains(QStringLiteral("760%")), qPrintable(name));
            else
                QVERIFY2(after.at(name) == before.at(name), qPrintable(name));
        }
    }

    void editedDocumentIsSavedAsEdited()
    {
        QTemporaryDir folder;
        WindowUnderTest ui;
        ui.ClickStart();
        CodeEditor* index = EditorOf(ui, QStringLiteral("index.php"));
        // The editor's page has to be in front before the editor can take the focus and the keys.
        ui.GeneratedTabs()->setCurrentWidget(index);
        index->setFocus();
        QTest::keyClick(index, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(index, QStringLiteral("<?php // zmienione "));
        QTest::keyClick(index, Qt::Key_Return);
        kelvora::testing::TypeText(index, QStringLiteral("ę"));

        ui.folderPicker->answer = folder.path();
        ui.ClickSave();
        QVERIFY(ui.errorBox->errors.isEmpty());
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), folder.path());
        QCOMPARE(ui.folderPicker->titlesOnEntry, QStringList {QString()});
        // One Return was typed, yet the file has two CR LF pairs, because the last line is ended
        // as well. The letter "ę" is the single byte EA, where UTF-8 would have two, C4 99.
        QCOMPARE(FileBytes(folder.filePath(QStringLiteral("index.php"))),
                 QByteArray("<?php // zmienione \r\n\xEA\r\n"));
        // The five bytes are the brace and two CR LF pairs, so the empty line that ends the
        // stylesheet survives the save.
        QCOMPARE(FileBytes(folder.filePath(QStringLiteral("style.css"))).right(5), QByteArray("}\r\n\r\n"));
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("kv_img"))).isDir());
    }

    // Empty documents saved over a skin would destroy it: a save makes them first.
    void saveBeforeAnyRunMakesTheDocumentsFirst()
    {
        QTemporaryDir folder;
        WindowUnderTest ui;
        ui.Field("PageBg")->setText(QStringLiteral("#123456"));
        ui.folderPicker->answer = folder.path();
        ui.ClickSave();
        QVERIFY(ui.errorBox->errors.isEmpty());
        // The expected documents come from a direct call of RunGeneration with the same single
        // change, so this test needs no copy of their text. Files and editors are both compared
        // with that run.
        SkinSettings settings;
        settings.SetText(SettingId::PageBg, "#123456");
        SkinDocumentSet run;
        ProgressLog log;
        RunGeneration(settings, run, log);
        for (const SkinDocument& document : run.documents) {
            const QString name = QString::fromStdString(document.name);
            QCOMPARE(FileBytes(folder.filePath(name)), QByteArray::fromStdString(DocumentFileBytes(document)));
            QCOMPARE(EditorOf(ui, name)->Lines(), document.lines);
        }
        // The run and the save are both told.
        const QStringList rows = Rows(ui.Find<QListWidget>(QStringLiteral("progress")));
        QCOMPARE(rows.mid(0, 7), FirstRunLog());
        // The save adds three rows at indices 7 to 9. The second save then starts at index 10 with
        // the folder, and its counts stand at 11. Had it made the documents again, seven rows of a
        // run would stand in between.
        QCOMPARE(rows.mid(7),
                 (QStringList {QStringLiteral("Zapisano skórkę w folderze ") + folder.path(),
                               QStringLiteral("Zapisane dokumenty: 5, skopiowane obrazki: 34, "
                                              "obrazki już obecne: 0"),
                               QString()}));
        ui.ClickSave();
        QCOMPARE(
            Rows(ui.Find<QListWidget>(QStringLiteral("progress"))).mid(11, 1),
            (QStringList {QStringLiteral("Zapisane dokumenty: 5, skopiowane obrazki: 0, obrazki już obecne: 34")}));
    }

    void cancelledPickerWritesNothingAndKeepsTheLastFolder()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        WindowUnderTest ui;
        auto* target = ui.Find<QLineEdit>(QStringLiteral("TargetFolder"));
        // No answer has been given to the picker yet, which stands for a cancelled dialog, as
        // reset() does further down.
        ui.ClickSave();
        QCOMPARE(target->text(), QString());
        QVERIFY(QDir(first.path()).isEmpty());

        ui.folderPicker->answer = first.path();
        ui.ClickSave();
        ui.folderPicker->answer.reset();
        ui.ClickSave();
        QCOMPARE(target->text(), first.path());
        // The picker opened three times. The second opening still starts with no folder, because
        // the first was cancelled; the third starts at the folder saved to before it.
        QCOMPARE(ui.folderPicker->directoriesOnEntry, (QStringList {QString(), QString(), first.path()}));
        QVERIFY(QDir(second.path()).isEmpty());
    }

    void typedTargetFolderHasNoEffect()
    {
        QTemporaryDir chosen;
        QTemporaryDir typed;
        WindowUnderTest ui;
        auto* target = ui.Find<QLineEdit>(QStringLiteral("TargetFolder"));
        ui.ShowPageOf(target);
        ui.GeneratedTabs()->setCurrentIndex(5);
        target->setFocus();
        QTest::keyClicks(target, typed.path());
        ui.folderPicker->answer = chosen.path();
        ui.ClickSave();
        // The typed path does not even serve as the folder the picker starts in.
        QCOMPARE(ui.folderPicker->directoriesOnEntry, QStringList {QString()});
        QCOMPARE(target->text(), chosen.path());
        QVERIFY(QFileInfo::exists(chosen.filePath(QStringLiteral("index.php"))));
        QVERIFY(QDir(typed.path()).isEmpty());
    }

    // The main buttons answer to Alt and the underlined letter of their caption.
    void mainButtonsHaveMnemonics()
    {
        WindowUnderTest ui;
        // The letters s, u, w, z and o all differ. That matters because Qt does not click a button
        // when two enabled ones share a shortcut.
        for (const auto& [name, caption] :
             {std::pair {"start", "&start"}, std::pair {"saveSettings", "zapisz &ustawienia"},
              std::pair {"loadSettings", "&wczytaj ustawienia"}, std::pair {"saveSkin", "&zapisz skórkę"},
              std::pair {"openSkin", "&otwórz skórkę"}})
            QCOMPARE(ui.Find<QPushButton>(QString::fromUtf8(name))->text(), QString::fromUtf8(caption));
        QWidget* start = ui.Find(QStringLiteral("start"));
        ui.ShowPageOf(start);
        ui.window->show();
        ui.window->activateWindow();
        // Qt hands shortcuts only to widgets of the active window, so the key must wait until the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(ui.window.get()));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : ui.window.get(), Qt::Key_S,
                        Qt::AltModifier);
        // A shortcut makes a push button play an animated click, whose clicked signal comes a
        // moment later, so the page is polled instead of read at once.
        QTRY_COMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Wygenerowano"));
    }

    void readOnlyDocumentShowsTheErrorAndTheWindowGoesOn()
    {
        QTemporaryDir folder;
        const QString index = folder.filePath(QStringLiteral("index.php"));
        QFile file(index);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        // Only reading is allowed from here on, so opening the file for writing fails. Mode bits
        // do not hold back root, so the test relies on running as an ordinary user.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));

        WindowUnderTest ui;
        ui.ClickStart();
        ui.folderPicker->answer = folder.path();
        // "old" is no skin's document: the person agrees to replace it.
        ui.questions->answer = true;
        ui.ClickSave();
        QCOMPARE(ui.questions->replaceQuestions.size(), 1);
        QCOMPARE(ui.errorBox->errors,
                 QStringList {QStringLiteral("Nie można utworzyć pliku ") + folder.path() + QStringLiteral("/index.php")});
        // This and the checks below pin down the order of a save: functions.inc.php is written
        // before index.php, the first document that fails ends the save, and the later documents
        // and the pictures are not begun.
        QVERIFY(QFileInfo(folder.filePath(QStringLiteral("functions.inc.php"))).size() > 0);
        QCOMPARE(FileBytes(index), QByteArray("old"));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("normal.php"))));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("kv_img"))));

        ui.ClickStart();
        // Two runs of seven rows make 14, so the failed save added no row, and the window still
        // runs after the error.
        QCOMPARE(ui.Find<QListWidget>(QStringLiteral("progress"))->count(), 14);
    }

    // The documents and the other folder are saved; the box then names every picture missing.
    void picturesThatCouldNotBeCopiedAreShownAfterTheSave()
    {
        QTemporaryDir folder;
        // A plain file takes the name of the picture folder, so that folder cannot be made.
        QFile blocker(folder.filePath(QStringLiteral("kv_img")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        WindowUnderTest ui;
        ui.ClickStart();
        ui.folderPicker->answer = folder.path();
        ui.ClickSave();

        QCOMPARE(ui.errorBox->errors.size(), 1);
        const QStringList lines = ui.errorBox->errors.front().split(QLatin1Char('\n'));
        // One heading and 28 pictures make 29 lines, so the last picture stands at index 28. The
        // other 6 of the 34 go to gfx, as the count below shows.
        QCOMPARE(lines.size(), 29);
        QCOMPARE(lines[0], QStringLiteral("Skórka została zapisana, ale nie skopiowano 28 z 34 obrazków:"));
        QCOMPARE(lines[1],
                 QStringLiteral("kv_img/last.gif: brak folderu ") + folder.filePath(QStringLiteral("kv_img")));
        QCOMPARE(lines[28],
                 QStringLiteral("kv_img/folder_new.gif: brak folderu ") + folder.filePath(QStringLiteral("kv_img")));
        for (const QString& document : kDocuments)
            QVERIFY2(QFileInfo(folder.filePath(document)).size() > 0, qPrintable(document));
        QCOMPARE(QDir(folder.filePath(QStringLiteral("gfx"))).entryList(QDir::Files).size(), 6);

        // Pictures that are there already are no failure.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("kv_img"))));
        ui.ClickSave();
        // Still the one error of the first save: the second adds none, although the six pictures
        // in gfx exist by then.
        QCOMPARE(ui.errorBox->errors.size(), 1);
    }

    // The window's save takes its turn with a save of the tool into the same folder: what the
    // other save writes while it holds the folder is replaced afterwards, not the other way.
    void saveWaitsWhileAnotherSaveHoldsTheFolder()
    {
        QTemporaryDir folder;
        const QString index = folder.filePath(QStringLiteral("index.php"));
        WindowUnderTest ui;
        ui.ClickStart();
        ui.folderPicker->answer = folder.path();

        // A flock lock belongs to the open file description, not to the process. A second open of
        // the folder in this same process therefore has to wait, which lets a thread play the part
        // of another program.
        const int held = ::open(QFile::encodeName(folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QCOMPARE(::flock(held, LOCK_EX), 0);
        // Keep QVERIFY and QCOMPARE out of the stretch from here to join(): they return from the
        // test on failure, and destroying a thread that was not joined ends the whole program.
        std::thread otherSave([&] {
            // The window's save has the folder open beside this hold once it waits at the lock.
            while (OwnOpensOf(folder.path()) < 2)
                std::this_thread::yield();
            QFile file(index);
            if (file.open(QIODevice::WriteOnly))
                file.write("written by the other save");
            // The file is closed first, so its content is complete before closing the held
            // descriptor releases the lock.
            file.close();
            ::close(held);
        });
        // What the other save wrote is no skin's document: the person agrees to replace it.
        ui.questions->answer = true;
        // This call blocks the main thread until the other thread lets go of the folder, so the
        // other save cannot be run from the event loop.
        ui.ClickSave();
        otherSave.join();

        QVERIFY(ui.errorBox->errors.isEmpty());
        // The file begins as a generated index.php does, so the window's save wrote last.
        QVERIFY(FileBytes(index).startsWith("<html>"));
    }
};

// The include below brings in the meta-object code for the class. It is needed because the
// Q_OBJECT class is declared in a .cpp file and not in a header.
QTEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
