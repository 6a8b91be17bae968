// A design from a colour and the contrast repair as a user meets them: shown in "Podgląd"
// before they are taken, taken in one step that undo takes back, or left; and the page as
// seen with a colour-vision deficiency.
#include "WindowFixture.h"

#include "check/SkinCheck.h"
#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"
#include "generator/preview/LivePreview.h"
#include "settings/ColourText.h"
#include "settings/DesignCode.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// In milliseconds. It is an upper limit only, since a wait ends as soon as the expected page
// arrives.
constexpr int kPreviewTimeout = 20000;

// The base window is built with the preview on, because these tests read the pages handed to the
// browser. The helpers are const and only look things up or switch pages; the state stays in the
// base.
struct DesignWindow : WindowUnderTest {
    DesignWindow() : WindowUnderTest(Preview::On) {}

    void ShowPreviewPage() const
    {
        // The page is found by its caption, so a changed order of the pages does no harm. If no
        // caption matches, the current page stays.
        for (int page = 0; page < Pages()->count(); ++page) {
            if (Pages()->tabText(page) == QStringLiteral("Podgląd"))
                Pages()->setCurrentIndex(page);
        }
    }
    QString CurrentTab() const { return Pages()->tabText(Pages()->currentIndex()); }
    QListWidget* Check() const { return Find<QListWidget>(QStringLiteral("colourCheck")); }
    QWidget* ProposalBar() const { return Find(QStringLiteral("proposalBar")); }
    QPushButton* Button(const char* name) const { return Find<QPushButton>(QString::fromUtf8(name)); }
    QComboBox* Combo(const char* name) const { return Find<QComboBox>(QString::fromUtf8(name)); }
    // Waits until a page shown after the pages so far holds text.
    bool PageComes(qsizetype pagesBefore, const QString& text) const
    {
        // qWaitFor keeps the event loop running between its looks, so the preview can go on
        // working. pagesBefore is the index of the first page that counts: take it from
        // PagesSoFar() before the action, or an older page may satisfy the wait.
        return QTest::qWaitFor(
            [&] {
                // The browser may not exist yet, which counts as no pages so far, just as in
                // PagesSoFar().
                if (!browser)
                    return false;
                for (qsizetype i = pagesBefore; i < browser->pages.size(); ++i) {
                    if (browser->pages[i].contains(text))
                        return true;
                }
                return false;
            },
            kPreviewTimeout);
    }
    qsizetype PagesSoFar() const { return browser ? browser->pages.size() : 0; }
};

// Builds the attribute as it stands in the page's HTML: a setting of "#102030" gives
// bgcolor="#102030".
QString Bgcolor(const SkinSettings& settings, SettingId id)
{
    return QStringLiteral("bgcolor=\"") + QString::fromStdString(settings.Text(id)) + u'"';
}

}  // namespace

class DesignAndRepairTest : public QObject {
    Q_OBJECT

private slots:
    void aDesignFromAColourIsPreviewedThenTakenInOneStepThatUndoTakesBack()
    {
        DesignWindow ui;
        const RgbColour blue {0x1E, 0x6F, 0xB8};
        // The answer must be queued before the click, because the dialog asks for it while the
        // click is being handled.
        ui.colourDialog->answers.push_back(ColourValue(blue.red, blue.green, blue.blue));
        ui.Click(ui.Button("designFromColour"));
        QCOMPARE(ui.colourDialog->owners.size(), 1u);
        QCOMPARE(ui.CurrentTab(), QStringLiteral("Podgląd"));
        QVERIFY(ui.ProposalBar()->isVisible());
        // The expected design is computed by MakeDesign from the same colour, so the test holds no
        // list of colours that would have to follow changes in the design rules.
        const SkinSettings light = MakeDesign({blue, std::nullopt, DesignMode::Light, ContrastLevel::AA});
        QVERIFY(ui.PageComes(0, Bgcolor(light, SettingId::LeftBlockTitleBg)));
        // Not taken yet: the fields keep their values.
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QVERIFY(!ui.window->Session().CanUndo());

        // The mode and level chosen beside "Zacznij od:" change the design shown.
        const qsizetype before = ui.PagesSoFar();
        ui.Combo("designMode")->setCurrentIndex(1);  // ciemny
        ui.Combo("designLevel")->setCurrentIndex(1);  // AAA
        const SkinSettings darkAaa = MakeDesign({blue, std::nullopt, DesignMode::Dark, ContrastLevel::AAA});
        QVERIFY(ui.PageComes(before, Bgcolor(darkAaa, SettingId::LeftBlockTitleBg)));
        QVERIFY(ui.Find<QLabel>(QStringLiteral("proposalCaption"))->text().contains(QStringLiteral("#1E6FB8, ciemny, AAA")));

        ui.ShowPreviewPage();
        ui.Click(ui.Button("takeProposal"));
        QCOMPARE(ui.window->Settings(), darkAaa);
        QCOMPARE(ui.window->Session().UndoAction(), std::optional(SessionAction::DesignFromColour));
        QVERIFY(!ui.ProposalBar()->isVisible());
        QCOMPARE(ui.Field("PageBg")->text(), QString::fromStdString(darkAaa.Text(SettingId::PageBg)));
        // One undo restores the defaults and leaves nothing more to undo, so taking the design was
        // a single step, however many settings it changed.
        ui.window->UndoClick();
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QVERIFY(!ui.window->Session().CanUndo());
    }

    // "kopiuj kod wyglądu" puts the design's code on the clipboard; "wklej kod wyglądu" takes
    // every setting but the names from one there, in one step that undo takes back, asking
    // first over settings of one's own; a damaged code changes nothing and says why.
    void aDesignCodeIsCopiedAndPastedIn()
    {
        DesignWindow ui;
        ui.window->Session().ChoosePreset(3);
        const SkinSettings design = ui.window->Settings();
        ui.Click(ui.Button("copyDesignCode"));
        const QString code = QGuiApplication::clipboard()->text();
        QCOMPARE(code, QString::fromLatin1(DesignCode(design)));
        QCOMPARE(ui.Find<QLabel>(QStringLiteral("designCodeResult"))->text(),
                 QStringLiteral("Skopiowano kod wyglądu do schowka"));

        ui.window->Session().ChoosePreset(0);
        // The site name is set to show that a pasted code leaves names alone; the page colour is
        // set to show that the code does replace the rest.
        ui.window->Session().SetText(SettingId::SiteName, "Mój serwis");
        ui.window->Session().SetText(SettingId::PageBg, "#102030");  // settings of one's own
        const SkinSettings own = ui.window->Settings();
        ui.questions->saveAnswer = SaveAnswer::Cancel;
        // The code is broken up as a mail or chat might do it: two spaces in front, then a line
        // break and a space after 30 characters. The same clipboard text serves both clicks, so
        // the second shows that such a code is still read.
        QGuiApplication::clipboard()->setText(QStringLiteral("  ") + code.left(30) + QStringLiteral("\n ") + code.mid(30));
        ui.Click(ui.Button("pasteDesignCode"));
        QCOMPARE(ui.questions->saveQuestions.size(), 1);
        QCOMPARE(ui.window->Settings(), own);

        ui.questions->saveAnswer = SaveAnswer::Discard;
        ui.Click(ui.Button("pasteDesignCode"));
        // The expected result is the copied design with one's own site name put back.
        SkinSettings expected = design;
        expected.SetText(SettingId::SiteName, "Mój serwis");
        QCOMPARE(ui.window->Settings(), expected);
        QCOMPARE(ui.Field("PageBg")->text(), QString::fromStdString(design.Text(SettingId::PageBg)));
        ui.window->Session().Undo();
        QCOMPARE(ui.window->Settings(), own);

        // Only the last character changes, and always to a different one: an "A" becomes "B",
        // anything else becomes "A". The length stays the same, so a check of the length alone
        // would not notice the damage.
        QGuiApplication::clipboard()->setText(code.left(code.size() - 1) + (code.endsWith(u'A') ? u'B' : u'A'));
        ui.Click(ui.Button("pasteDesignCode"));
        QCOMPARE(ui.window->Settings(), own);
        QCOMPARE(ui.errorBox->errors.size(), 1);
        QCOMPARE(ui.errorBox->errors.front(),
                 QStringLiteral("Kod wyglądu jest uszkodzony: jakiegoś znaku brakuje, jest zbędny albo inny; nic nie zmieniono"));
    }

    void aDesignLeftOrNeverPickedChangesNothing()
    {
        DesignWindow ui;
        ui.colourDialog->answers.push_back(std::nullopt);  // cancelled
        ui.Click(ui.Button("designFromColour"));
        QCOMPARE(ui.CurrentTab(), QStringLiteral("Generowanie Skina"));

        ui.colourDialog->answers.push_back(ColourValue(0x2E, 0x7D, 0x32));
        ui.Click(ui.Button("designFromColour"));
        QVERIFY(ui.ProposalBar()->isVisible());
        ui.Click(ui.Button("dropProposal"));
        QVERIFY(!ui.ProposalBar()->isVisible());
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QVERIFY(!ui.window->Session().CanUndo());
        // The check of the settings is back: the defaults fail.
        QTRY_VERIFY(ui.Check()->count() == static_cast<int>(CheckSkin(SkinSettings()).Failures().size()));
    }

    void theDesignFollowsTheColoursTriedInTheDialog()
    {
        DesignWindow ui;
        const RgbColour green {0x2E, 0x7D, 0x32};
        const SkinSettings design = MakeDesign({green, std::nullopt});
        bool shownWhileOpen = false;
        // Two colours are tried in turn, and the wait in whileOpen is for the design of the
        // second, so the preview must follow the dialog beyond its first colour.
        ui.colourDialog->tries = {ColourValue(0xC2, 0x41, 0x0C), ColourValue(green.red, green.green, green.blue)};
        // The result goes into a flag because a QVERIFY in here would return only from the lambda,
        // and the test would run on. The wait works during the open dialog because it keeps the
        // event loop running.
        ui.colourDialog->whileOpen = [&] {
            shownWhileOpen = ui.CurrentTab() == QStringLiteral("Podgląd")
                && ui.PageComes(0, Bgcolor(design, SettingId::LeftBlockTitleBg)) && ui.ProposalBar()->isVisible();
        };
        ui.colourDialog->answers.push_back(std::nullopt);  // and then cancelled
        ui.Click(ui.Button("designFromColour"));
        QVERIFY(shownWhileOpen);
        // Cancelling also undoes the switch to the preview page, not just the proposal.
        QCOMPARE(ui.CurrentTab(), QStringLiteral("Generowanie Skina"));
        QVERIFY(!ui.ProposalBar()->isVisible());
        QCOMPARE(ui.window->Settings(), SkinSettings());
    }

    void theRepairShowsEachChangeAndIsTakenInOneStep()
    {
        DesignWindow ui;
        ui.ShowPreviewPage();
        // The button depends on a check that finishes later, so the test waits for it before
        // clicking.
        QTRY_VERIFY(ui.Button("repairContrast")->isEnabled());
        ui.Click(ui.Button("repairContrast"));
        QVERIFY(ui.ProposalBar()->isVisible());
        const ContrastRepairResult repair = RepairContrast(SkinSettings());
        // While the repair is on offer, the list shows its changes in place of the check's
        // failures, one row for each change and in the same order, which lets the loop pair them
        // by index.
        QCOMPARE(ui.Check()->count(), static_cast<int>(repair.changes.size()));
        for (int row = 0; row < ui.Check()->count(); ++row) {
            const ContrastChange& change = repair.changes[static_cast<std::size_t>(row)];
            const QString text = ui.Check()->item(row)->text();
            QVERIFY2(text.contains(QString::fromStdString(change.oldValue + " → " + change.newValue)), qPrintable(text));
            QVERIFY(!ui.Check()->item(row)->icon().isNull());
        }
        QVERIFY(ui.Check()->item(0)->text().contains(QStringLiteral("poprawia: ")));
        QCOMPARE(ui.window->Settings(), SkinSettings());

        ui.Click(ui.Button("takeProposal"));
        QCOMPARE(ui.window->Settings(), repair.settings);
        QCOMPARE(ui.window->Session().UndoAction(), std::optional(SessionAction::RepairContrast));
        QVERIFY(CheckSkin(ui.window->Settings()).Clean());
        // After the repair nothing is left to fix, so the button goes off; undo brings the failing
        // defaults back, and the button with them.
        QTRY_VERIFY(!ui.Button("repairContrast")->isEnabled());
        ui.window->UndoClick();
        QCOMPARE(ui.window->Settings(), SkinSettings());
        QTRY_VERIFY(ui.Button("repairContrast")->isEnabled());
    }

    void thePageIsShownAsAColourVisionDeficiencySeesIt()
    {
        DesignWindow ui;
        ui.ShowPreviewPage();
        QVERIFY(ui.PageComes(0, QStringLiteral("</html>")));
        QVERIFY(!ui.browser->LastPage().contains(QStringLiteral("feColorMatrix")));
        auto* vision = ui.Combo("colourVision");
        QCOMPARE(vision->count(), 5);
        const qsizetype before = ui.PagesSoFar();
        vision->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the test sends it by hand.
        emit vision->activated(2);  // deuteranopia, as a click in the list gives it
        // The three factors add up to 1 (0.367322 + 0.860646 - 0.227968), so equal red, green and
        // blue keep their value in this row.
        QVERIFY(ui.PageComes(before, QStringLiteral("values=\"0.367322 0.860646 -0.227968 ")));
        QVERIFY(!ui.browser->LastPage().contains(QStringLiteral("<script")));
        const qsizetype seen = ui.PagesSoFar();
        emit vision->activated(0);
        // Waiting for a newer page comes first, because LastPage() would otherwise still be the
        // filtered one.
        QTRY_VERIFY(ui.PagesSoFar() > seen);
        QVERIFY(!ui.browser->LastPage().contains(QStringLiteral("feColorMatrix")));
    }
};

// As in any .cpp file that declares a Q_OBJECT class, the .moc include must follow the class.
QTEST_MAIN(DesignAndRepairTest)
#include "DesignAndRepairTest.moc"
