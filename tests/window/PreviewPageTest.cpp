// The page "Podgląd" as a user meets it: previews made by the real PHP from the fields or the
// editors, PHP's messages and the colour check leading back to what causes them, the
// starting designs, and a machine without PHP.
#include "WindowFixture.h"
#include "generation/DocumentKind.h"

#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/Utf8.h"
#include "generator/preview/LivePreview.h"
#include "saving/SkinFolderWriter.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// PHP starts in well under this even on a loaded machine; the wait ends as soon as it is there.
constexpr int kPreviewTimeout = 20000;

// Gathers what the tests of this page share: its widgets, found by object name, and the list of
// pages handed to the browser. A preview arrives some time after its cause, so a test notes how
// many pages there are, acts, and waits for the list to grow past that number.
struct PreviewWindow : WindowUnderTest {
    PreviewWindow() : WindowUnderTest(Preview::On) {}

    // The page is filled when first shown, so it is found by its tab.
    void ShowPreviewPage() const
    {
        // The tab is found by its visible title, so a changed title leaves the current page as it
        // is and the tests then fail on what the page should have brought.
        for (int page = 0; page < Pages()->count(); ++page) {
            if (Pages()->tabText(page) == QStringLiteral("Podgląd"))
                Pages()->setCurrentIndex(page);
        }
    }
    QListWidget* Messages() const { return Find<QListWidget>(QStringLiteral("phpMessages")); }
    QListWidget* Check() const { return Find<QListWidget>(QStringLiteral("colourCheck")); }
    QLabel* Notice() const { return Find<QLabel>(QStringLiteral("previewNotice")); }
    CodeEditor* Editor(const char* document) const
    {
        // The object name is the prefix and the document's file name: "index.php" gives
        // "editor_index.php".
        return Find<CodeEditor>(QStringLiteral("editor_") + QString::fromUtf8(document));
    }
    // Waits for the page shown after the pages so far, and gives it.
    QString NextPage(qsizetype pagesBefore) const
    {
        // The browser pointer may still be null before the page is filled, so it is tested inside
        // the condition. The comparison is with the count taken earlier, so a page that came
        // between the count and this call is accepted at once.
        if (!QTest::qWaitFor([&] { return browser && browser->pages.size() > pagesBefore; }, kPreviewTimeout))
            return QStringLiteral("no page came");
        // This is the newest page, not necessarily the one right after pagesBefore: with a count
        // of 1 and three pages there by now, the third is given.
        return browser->pages.back();
    }
    // Counts 0 while there is no browser, so it can be asked before the page was ever shown.
    qsizetype PagesSoFar() const { return browser ? browser->pages.size() : 0; }
};

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

// Clicks with a real mouse event, so the list's own handling of clicks is what gets tested. The
// row is scrolled into view first, because the rectangle is in viewport coordinates and a row
// outside the viewport would not be hit. The row must exist and not be hidden.
void ClickRow(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Every slot makes its own PreviewWindow, so
// no settings, edits or messages pass from one to the next; only the process environment is
// shared, which matters to the last test.
class PreviewPageTest : public QObject {
    Q_OBJECT

private slots:
    void theFirstLookShowsTheDefaultsInTheIndexLayout()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        // Counting from 0 takes the first page even if it came before this wait began.
        const QString page = ui.NextPage(0);
        QVERIFY2(page.contains(QStringLiteral("</html>")), qPrintable(page.left(400)));
        QVERIFY(ui.Find<QPushButton>(QStringLiteral("previewLayout_index.php"))->isChecked());
        // The defaults give only the templates' own warnings, shown apart under one row that
        // says every skin gives them, and no error.
        const QColor apart = ui.Messages()->palette().color(QPalette::Disabled, QPalette::Text);
        QTRY_VERIFY_WITH_TIMEOUT(ui.Messages()->count() > 0, kPreviewTimeout);
        // Row 0 is the heading of the group and not a message, hence the count less one: with 5
        // rows the heading must say 4.
        QCOMPARE(ui.Messages()->item(0)->text(),
                 QStringLiteral("▸ %1 komunikaty z linii samego szablonu, takie same w każdej skórce")
                     .arg(ui.Messages()->count() - 1));
        for (int row = 0; row < ui.Messages()->count(); ++row) {
            QListWidgetItem* message = ui.Messages()->item(row);
            QVERIFY2(message->foreground().color() == apart, qPrintable(message->text()));
            QVERIFY2(!message->text().contains(QStringLiteral("error"), Qt::CaseInsensitive),
                     qPrintable(message->text()));
            // While the group is closed only the heading shows; the messages are in the list
            // already, but hidden.
            QCOMPARE(message->isHidden(), row > 0);
        }
        // A click opens them, another closes them again.
        ClickRow(ui.Messages(), 0);
        QVERIFY(!ui.Messages()->item(1)->isHidden());
        QVERIFY(ui.Messages()->item(0)->text().startsWith(QStringLiteral("▾ ")));
        ClickRow(ui.Messages(), 0);
        QVERIFY(ui.Messages()->item(1)->isHidden());
    }

    // A message from a line the person edited is the person's: it comes first, in view.
    void aMessageOfAnEditedLineComesFirst()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        // Two rows at least are needed: the heading at 0 and a message at 1.
        QTRY_VERIFY_WITH_TIMEOUT(ui.Messages()->count() > 1, kPreviewTimeout);
        // A message row carries its document under Qt::UserRole and its line, counted from 1,
        // under the role after it. These and the text are copied now, since the list is filled
        // anew by later previews.
        const auto document = static_cast<DocumentId>(ui.Messages()->item(1)->data(Qt::UserRole).toInt());
        const int line = ui.Messages()->item(1)->data(Qt::UserRole + 1).toInt();
        const QString text = ui.Messages()->item(1)->text();
        ui.ClickStart();
        CodeEditor* editor = ui.Editor(KindOf(document).fileName.data());
        QTextCursor cursor(editor->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        // A comment at the end of the line marks it as edited but changes neither what PHP does
        // nor any line number. The message therefore comes back with exactly the same text, which
        // the wait below relies on.
        cursor.insertText(QStringLiteral(" /* moja */"));
        ui.ShowPreviewPage();
        // The list can be empty for a moment, and item(0) is null then, so it is tested before its
        // text is read.
        QTRY_VERIFY_WITH_TIMEOUT(ui.Messages()->item(0) && ui.Messages()->item(0)->text() == text, kPreviewTimeout);
        // The message or messages of that line stand in view, then the row of the others.
        int row = 0;
        // One line can give the same message several times; all of them must lead the list and be
        // visible. The loop stops at the first row with another text, which has to be the heading
        // of the rest.
        for (; row < ui.Messages()->count() && ui.Messages()->item(row)->text() == text; ++row)
            QVERIFY(!ui.Messages()->item(row)->isHidden());
        QVERIFY(row < ui.Messages()->count());
        QVERIFY2(ui.Messages()->item(row)->text().startsWith(QStringLiteral("▸ ")),
                 qPrintable(ui.Messages()->item(row)->text()));
    }

    void aPickedColourReachesThePreviewWithoutTouchingTheEditors()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        // The comma makes the order certain: first wait for the opening preview, then count.
        // Counted earlier, that preview could arrive late and pass for the answer to the change
        // below.
        const qsizetype before = (ui.NextPage(0), ui.PagesSoFar());
        ui.colourDialog->answers.push_back(0x563412);  // red 0x12, green 0x34, blue 0x56
        ui.Click(ui.Find(QStringLiteral("pick_LeftBlockTitleBg")));
        QCOMPARE(ui.Field("LeftBlockTitleBg")->text(), QStringLiteral("#123456"));
        const QString page = ui.NextPage(before);
        QVERIFY2(page.contains(QStringLiteral("bgcolor=\"#123456\"")), qPrintable(page.left(400)));
        // No run has been made, so the colour can only have reached the page from the settings,
        // and the empty editor shows that previewing did not fill it.
        QVERIFY(ui.Editor("index.php")->toPlainText().isEmpty());
    }

    void typingGivesOnePreviewWhenItPauses()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        const qsizetype before = (ui.NextPage(0), ui.PagesSoFar());
        QLineEdit* siteName = ui.Field("SiteName");
        // The field is on another page and must be shown to receive keys. Selecting all of it
        // makes the first key replace the old name.
        ui.ShowPageOf(siteName);
        siteName->selectAll();
        testing::TypeText(siteName, QStringLiteral("Zażółć"));
        ui.ShowPreviewPage();
        const QString page = ui.NextPage(before);
        QVERIFY2(page.contains(QStringLiteral(">Zażółć</a>")), qPrintable(page.left(600)));
        // Six keys within the pause make one preview, not six.
        QTest::qWait(600);
        // The extra wait gives a surplus preview time to arrive. If one page was there before the
        // typing, there must be exactly two now.
        QCOMPARE(ui.PagesSoFar(), before + 1);
    }

    void startAndHandEditsArePreviewedFromTheEditors()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        const qsizetype first = (ui.NextPage(0), ui.PagesSoFar());
        ui.ClickStart();
        ui.ShowPreviewPage();
        // The run is made from unchanged settings, so its page can look like the first; the grown
        // count is what shows that it was previewed anew.
        QVERIFY(ui.NextPage(first).contains(QStringLiteral("</html>")));
        const qsizetype afterStart = ui.PagesSoFar();

        CodeEditor* index = ui.Editor("index.php");
        // Blocks count from 0, so the last one is blockCount() - 1. The paragraph lands at the
        // very end of the document, which is why a failure prints the end of the page.
        QTextCursor cursor(index->document()->findBlockByNumber(index->document()->blockCount() - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("<p>Ręczna zmiana</p>"));
        const QString page = ui.NextPage(afterStart);
        QVERIFY2(page.contains(QStringLiteral("<p>Ręczna zmiana</p>")), qPrintable(page.right(400)));
    }

    // After a run with hand edits, a changed field is previewed as a save writes it: the new
    // value and the hand edit together.
    void theFieldsAfterARunArePreviewedAsASaveWritesThem()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        ui.NextPage(0);
        ui.ClickStart();
        CodeEditor* index = ui.Editor("index.php");
        QTextCursor cursor(index->document()->findBlockByNumber(index->document()->blockCount() - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QStringLiteral("<p>Ręczna zmiana</p>"));
        // The field changes after the run and no second run follows, so the editors alone cannot
        // supply the new name.
        ui.Field("SiteName")->setText(QStringLiteral("Nowa nazwa"));
        // Waits for the content and not for the next page, because a preview with only the hand
        // edit may come first.
        QTRY_VERIFY_WITH_TIMEOUT(ui.browser->LastPage().contains(QStringLiteral(">Nowa nazwa</a>")), kPreviewTimeout);
        QVERIFY(ui.browser->LastPage().contains(QStringLiteral("<p>Ręczna zmiana</p>")));

        // The preview renders what a save would write now, and the save writes exactly that.
        const SkinDocumentSet previewed = ui.window->Session().DocumentsToSave();
        QTemporaryDir folder;
        ui.folderPicker->answer = folder.path();
        ui.ClickSave();
        for (const SkinDocument& document : previewed.documents) {
            QFile file(folder.filePath(QString::fromStdString(document.name)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Whole files are compared as bytes, so a difference in encoding or line ends fails
            // too, not only one in the text.
            QCOMPARE(file.readAll(), QByteArray::fromStdString(DocumentFileBytes(document)));
        }
        // The letter ę is the single byte 0xEA in the saved file, where UTF-8 would have two. The
        // literal is broken after it because a hex escape swallows every hex digit that follows,
        // and the c of "czna" is one.
        QVERIFY(DocumentFileBytes(previewed[DocumentId::Index])
                    .find("<p>R\xEA"
                          "czna zmiana</p>")
                != std::string::npos);
        // The two changes live in different documents: the name is written to this one, the hand
        // edit stays in index.php.
        QVERIFY(DocumentFileBytes(previewed[DocumentId::FunctionsInc]).find("Nowa nazwa") != std::string::npos);
    }

    void anOpenedSkinIsPreviewedWithItsHandEdits()
    {
        // The skin is generated and saved without any window, so the window opened below can know
        // the hand edit only from the folder.
        SkinSettings settings;
        settings.SetText(SettingId::SiteName, "Portal Niebieski");
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        std::vector<std::string> index = documents[DocumentId::Index].lines;
        // Inserts before the last line, so the document must have at least one line; the end of
        // the page stays where it was.
        index.insert(index.end() - 1, "<p>Licznik odwiedzin dopisany ręcznie</p>");
        documents[DocumentId::Index].lines = index;
        QTemporaryDir skin;
        (void)SaveSkin(documents, skin.path().toStdU16String(), ProgramFolder());

        PreviewWindow ui;
        ui.ShowPreviewPage();
        ui.NextPage(0);
        ui.window->OpenSkinFolder(skin.path());
        QCOMPARE(ui.errorBox->errors, QStringList());
        // Pages made from the defaults may still be coming when the folder is opened, so the wait
        // is for the skin's own text and not for a count.
        QTRY_VERIFY_WITH_TIMEOUT(
            ui.browser->LastPage().contains(QStringLiteral("<p>Licznik odwiedzin dopisany ręcznie</p>")),
            kPreviewTimeout);
        QVERIFY(ui.browser->LastPage().contains(QStringLiteral(">Portal Niebieski</a>")));
        // No later preview of the settings alone takes the hand edit away.
        QTest::qWait(600);
        QVERIFY(ui.browser->LastPage().contains(QStringLiteral("<p>Licznik odwiedzin dopisany ręcznie</p>")));
    }

    void aLoadedSettingsFileIsPreviewed()
    {
        // The name fields' page is not filled yet, so no field changes as the file loads.
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("design.json"));
        QFile json(file);
        QVERIFY(json.open(QIODevice::WriteOnly));
        // Only one setting is given, and the file must load without an error all the same.
        json.write(R"({"SiteName": "Z pliku"})");
        // Closing writes out what QFile still buffers; without it the window could read an empty
        // file.
        json.close();
        PreviewWindow ui;
        ui.ShowPreviewPage();
        ui.NextPage(0);
        ui.window->LoadSettingsFile(file);
        QCOMPARE(ui.errorBox->errors, QStringList());
        QTRY_VERIFY_WITH_TIMEOUT(ui.browser->LastPage().contains(QStringLiteral(">Z pliku</a>")), kPreviewTimeout);
    }

    void theButtonsChooseTheLayout()
    {
        PreviewWindow ui;
        // Three different widths make each layout recognisable in its page. They are set before
        // the page is shown, so the first preview already has them.
        ui.Find<NumberField>(QStringLiteral("IndexWidth"))->SetText(QStringLiteral("761"));
        ui.Find<NumberField>(QStringLiteral("NormalWidth"))->SetText(QStringLiteral("762"));
        ui.Find<NumberField>(QStringLiteral("NoMenuWidth"))->SetText(QStringLiteral("763"));
        ui.ShowPreviewPage();
        QTRY_VERIFY_WITH_TIMEOUT(ui.browser && ui.browser->LastPage().contains(QStringLiteral("761")), kPreviewTimeout);
        // The index layout comes last because it is the one chosen at the start: after the other
        // two, clicking it is a change again and must bring a new page.
        for (const auto& [button, width] :
             {std::pair {"previewLayout_normal.php", "762"}, std::pair {"previewLayout_no_menu.php", "763"},
              std::pair {"previewLayout_index.php", "761"}}) {
            const qsizetype before = ui.PagesSoFar();
            QTest::mouseClick(ui.Find(QString::fromUtf8(button)), Qt::LeftButton);
            const QString page = ui.NextPage(before);
            // The closing quote is left out of the search, so only the beginning of the
            // attribute's value is fixed.
            QVERIFY2(page.contains(QStringLiteral("width=\"") + QString::fromUtf8(width)), button);
        }
    }

    void aMessageOfPhpOpensItsDocumentAtItsLine()
    {
        PreviewWindow ui;
        ui.ClickStart();
        CodeEditor* functions = ui.Editor("functions.inc.php");
        QTextCursor cursor(functions->document()->findBlockByNumber(9));
        cursor.insertText(QStringLiteral("$broken = ;"));
        ui.ShowPreviewPage();
        // Looks for the beginning of the row only, as PHP's own wording of the error follows it.
        // It gives -1 while the row is not there, so it can be polled, and is asked again before
        // the click in case the rows have moved.
        const auto rowOfTheError = [&] {
            for (int row = 0; row < ui.Messages()->count(); ++row) {
                if (ui.Messages()->item(row)->text().startsWith(
                        QStringLiteral("functions.inc.php, wiersz 10: Błąd składni")))
                    return row;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowOfTheError() >= 0, kPreviewTimeout);

        // Puts the cursor far from the error first, so that finding it in block 9 afterwards
        // proves that the click moved it.
        functions->moveCursor(QTextCursor::Start);
        ClickRow(ui.Messages(), rowOfTheError());
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Wygenerowano"));
        QCOMPARE(ui.GeneratedTabs()->currentWidget(), functions);
        QCOMPARE(functions->textCursor().blockNumber(), 9);
    }

    void aMessageBeforeAnyRunOpensTheEditorAllTheSame()
    {
        // The templates' own warnings come with the first look, before any run has made the
        // editors or their page.
        PreviewWindow ui;
        ui.ShowPreviewPage();
        QTRY_VERIFY_WITH_TIMEOUT(ui.Messages()->count() > 1, kPreviewTimeout);
        // The messages are hidden until their heading is clicked, and a hidden row has no place on
        // screen to click.
        ClickRow(ui.Messages(), 0);  // opens the templates' own
        ClickRow(ui.Messages(), 1);
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Wygenerowano"));
        QCOMPARE(ui.GeneratedTabs()->currentWidget(), ui.Editor("functions.inc.php"));
    }

    // Before any run the editors are empty; a message of the preview opens the document the
    // preview was made of, at its line, as a run would make it.
    void aMessageClickedBeforeAnyRunOpensThePreviewsDocument()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        // The heading carries no document, so its data is invalid; the first row with valid data
        // is the first real message, whether shown or hidden.
        const auto rowWithADocument = [&] {
            for (int row = 0; row < ui.Messages()->count(); ++row) {
                if (ui.Messages()->item(row)->data(Qt::UserRole).isValid())
                    return row;
            }
            return -1;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowWithADocument() >= 0, kPreviewTimeout);
        if (ui.Messages()->item(rowWithADocument())->isHidden())
            ClickRow(ui.Messages(), 0);
        // Fetched only after the group was opened, so the pointer is to the list as it stands now.
        QListWidgetItem* item = ui.Messages()->item(rowWithADocument());
        const auto document = static_cast<DocumentId>(item->data(Qt::UserRole).toInt());
        const int line = item->data(Qt::UserRole + 1).toInt();
        QVERIFY(line > 0);
        ClickRow(ui.Messages(), rowWithADocument());
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Wygenerowano"));
        CodeEditor* editor = ui.Editor(KindOf(document).fileName.data());
        QCOMPARE(ui.GeneratedTabs()->currentWidget(), editor);
        // A separate run of the default settings gives the text to expect, since this window was
        // never told to generate. Equal lines also mean that the message's line number points to
        // the right place in the editor.
        SkinDocumentSet generated;
        ProgressLog log;
        RunGeneration(SkinSettings(), generated, log);
        QCOMPARE(editor->Lines(), generated[document].lines);
        QCOMPARE(editor->textCursor().blockNumber(), line - 1);
    }

    void failingPairsOfTheDefaultsAreListedAndAClickShowsTheField()
    {
        PreviewWindow ui;
        ui.ShowPreviewPage();
        // Black on black in the list header, white on white in the input.
        const auto rowOf = [&](const QString& text, const QString& background) {
            // The rows are read without waiting for a preview: the colour check has to be complete
            // as soon as the page is shown, whatever PHP is doing.
            const QStringList rows = Rows(ui.Check());
            for (int row = 0; row < rows.size(); ++row) {
                // A row begins with the contrast found and the one needed, then names the text and
                // the background. Equal colours give 1:1, the lowest ratio possible. The line
                // break after the text's name keeps a longer name with the same beginning from
                // matching.
                if (rows[row].startsWith(QStringLiteral("1,00:1, potrzeba 4,50:1"))
                    && rows[row].contains(QStringLiteral("tekst: ") + text + u'\n')
                    && rows[row].endsWith(QStringLiteral("tło: ") + background))
                    return row;
            }
            return -1;
        };
        const int listHead =
            rowOf(QStringLiteral("Ogólne › Kolory systemu 2 › kolor czcionki naglowkow listy"),
                  QStringLiteral("Ogólne › Kolory systemu 2 › naglowek listy (opis kolumn na forum itp.)"));
        const int input = rowOf(QStringLiteral("Form Objects › Input › Kolor tekstu"),
                                QStringLiteral("Form Objects › Input › Kolor wnętrza"));
        QVERIFY2(listHead >= 0 && input >= 0, qPrintable(Rows(ui.Check()).join(QStringLiteral("\n---\n"))));
        QVERIFY(!ui.Check()->item(listHead)->icon().isNull());

        ClickRow(ui.Check(), listHead);
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Ogólne"));
        // Focus is given through the event loop, so it is waited for.
        QTRY_VERIFY(ui.Field("ListHeadTextColor")->hasFocus());
        QVERIFY(ui.colourDialog->owners.empty());  // showing the field opens no dialog

        // The click left this page, so it has to be shown again. No setting has changed, so the
        // row number found before still holds.
        ui.ShowPreviewPage();
        ClickRow(ui.Check(), input);
        QCOMPARE(ui.Pages()->tabText(ui.Pages()->currentIndex()), QStringLiteral("Form Objects"));
        QTRY_VERIFY(ui.Field("InputText")->hasFocus());
    }

    void aValueThatIsNoColourIsListedByItsField()
    {
        PreviewWindow ui;
        // Besides being no colour, this text would end a CSS declaration and its block if it were
        // written out as it is.
        ui.Field("PageBg")->setText(QStringLiteral("red;}"));
        ui.ShowPreviewPage();
        // The defaults already fail on at least two pairs, the list header and the input, so more
        // than two rows are expected here.
        QTRY_VERIFY(Rows(ui.Check()).size() > 2);
        int row = -1;
        for (int i = 0; i < ui.Check()->count(); ++i) {
            if (ui.Check()->item(i)->text().contains(QStringLiteral("red;}")))
                row = i;
        }
        QVERIFY2(row >= 0, qPrintable(Rows(ui.Check()).join(QLatin1Char('\n'))));
        ClickRow(ui.Check(), row);
        QTRY_VERIFY(ui.Field("PageBg")->hasFocus());
    }

    void aStartingDesignAsksOnlyOverSettingsOfOnesOwn()
    {
        PreviewWindow ui;
        ui.ShowPageOf(ui.Find(QStringLiteral("start")));
        auto* presets = ui.Find<QComboBox>(QStringLiteral("presets"));
        QVERIFY(presets->count() >= 6);
        QCOMPARE(presets->currentText(), QStringLiteral("Ustawienia domyślne"));
        // The list stands clear of every other control of its page.
        for (QWidget* other : presets->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other != presets && other->isVisible())
                QVERIFY2(!other->geometry().intersects(presets->geometry()), qPrintable(other->objectName()));
        }

        ui.window->StartFromPreset(1);
        QVERIFY(ui.questions->questions.isEmpty());
        // Kept to show later that a cancelled choice changed nothing. It must differ from the
        // default #FFFFFF, or that comparison would prove nothing.
        const QString designed = ui.Field("PageBg")->text();
        QVERIFY(designed != QStringLiteral("#FFFFFF"));
        // A designed start passes the check, and the page says so.
        ui.ShowPreviewPage();
        // With nothing to report the list is not empty but holds this one sentence, so the whole
        // list is compared.
        QTRY_COMPARE(Rows(ui.Check()),
                     QStringList {QStringLiteral("Każdy tekst jest czytelny na swoim tle, a każda "
                                                 "wartość jest kolorem.")});

        // A design that is still as chosen is left without a question.
        ui.window->StartFromPreset(2);
        // Design 1 was replaced by design 2 with nothing changed in between, so there was nothing
        // to ask about.
        QVERIFY(ui.questions->saveQuestions.isEmpty());
        ui.window->StartFromPreset(1);
        QCOMPARE(presets->currentIndex(), 1);

        // The names are the person's, no part of a design: a design keeps them.
        ui.Field("SiteName")->setText(QStringLiteral("Moja strona"));
        // The list still names design 1 although a field was edited, so the site name does not
        // count when the settings are compared with the design.
        QCOMPARE(presets->currentText(), QStringLiteral("Jasny"));
        QCOMPARE(ui.Field("SkinName")->text(), QStringLiteral("no_name_skin"));

        // Settings of one's own show as such, and choosing a design over them asks.
        ui.Field("LinkText")->setText(QStringLiteral("#010203"));
        QCOMPARE(presets->currentText(), QStringLiteral("własne"));
        // The answer must be in place before the call, which asks and acts on it at once.
        ui.questions->saveAnswer = SaveAnswer::Cancel;
        // Puts the list on the new design first, as a person's choice would. After the cancel it
        // must have gone back to "własne", so the window has to undo this as well as leave the
        // fields alone.
        presets->setCurrentIndex(2);
        ui.window->StartFromPreset(2);
        QCOMPARE(ui.questions->saveQuestions,
                 QStringList {QStringLiteral("Zapisać zmiany w skórce „no_name_skin”?")});
        QCOMPARE(ui.Field("PageBg")->text(), designed);
        QCOMPARE(ui.Field("LinkText")->text(), QStringLiteral("#010203"));
        QCOMPARE(presets->currentText(), QStringLiteral("własne"));

        ui.questions->saveAnswer = SaveAnswer::Discard;
        ui.window->StartFromPreset(0);
        // The count includes the question that was cancelled above: one from then and one from
        // now.
        QCOMPARE(ui.questions->saveQuestions.size(), 2);
        QCOMPARE(ui.Field("PageBg")->text(), QStringLiteral("#FFFFFF"));
        // The expected value is read from fresh settings, so the test holds if the default link
        // colour is ever changed.
        QCOMPARE(ui.Field("LinkText")->text(), Utf8(SkinSettings().Text(SettingId::LinkText)));
        // Even discarding the changes keeps the name, as it is no part of a design.
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Moja strona"));
        QCOMPARE(presets->currentIndex(), 0);
        QVERIFY(ui.questions->questions.isEmpty());
    }

    void withoutPhpThePageSaysHowToInstallIt()
    {
        // An empty folder as the whole PATH means that no php can be found by name, whatever the
        // machine has installed.
        QTemporaryDir emptyPath;
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", emptyPath.path().toLocal8Bit());
        {
            // The window lives in a block of its own, so it is gone before PATH is put back and
            // never sees PHP turn up.
            PreviewWindow ui;
            ui.ShowPreviewPage();
            QTRY_VERIFY_WITH_TIMEOUT(ui.Notice()->isVisible(), kPreviewTimeout);
            QTRY_VERIFY2(ui.Notice()->text().contains(QStringLiteral("apt-get install php-cli")),
                         qPrintable(ui.Notice()->text()));
            // The browser is there, but nothing was handed to it: the notice stands in place of a
            // page.
            QVERIFY(ui.browser->pages.isEmpty());
            // Nothing else is affected: the run and the check work as ever.
            ui.ClickStart();
            QVERIFY(!ui.Editor("index.php")->toPlainText().isEmpty());
            QVERIFY(ui.Check()->count() > 0);
        }
        qputenv("PATH", path);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PreviewPageTest)
#include "PreviewPageTest.moc"
