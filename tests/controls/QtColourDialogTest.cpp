#include "generator/controls/QtColourDialog.h"

#include "settings/ColourText.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using kelvora::ColourValue;
using kelvora::QtColourDialog;

// Checks the shared colour dialog: the colour it opens on and which colours it keeps after
// accepting and cancelling. The dialog is driven while it is open, from the event loop of
// its own exec.
class QtColourDialogTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstOpensOnBlack();
    void acceptReturnsTheColourAndOpensOnItNext();
    void cancelKeepsThePreviousColour();
    void acceptKeepsCustomColours();
    void cancelRestoresCustomColours();
    void isQtsOwnDialogWithoutAlpha();
    void opensModallyOverItsOwner();
    void tellsEachColourTriedOnTheWay();
    void standsClearOfWhatItMustNotCover_data();
    void standsClearOfWhatItMustNotCover();
    void followingDialogCoversNoneOfThePreview();

private:
    // What the user does in the open dialog.
    using Action = std::function<void(QColorDialog&)>;

    // Runs Execute and, once the dialog is up, notes the colour it opened on and does act.
    std::optional<std::uint32_t> Run(const Action& act, QWidget* owner = nullptr);

    // The same object serves all the openings within one test, as it carries the last accepted
    // colour from one to the next.
    std::unique_ptr<QtColourDialog> dialog_;
    // Colour and options are copied while the dialog is open, so the tests can compare them after
    // Run has returned.
    QColor openedOn_;
    QColorDialog::ColorDialogOptions options_;
};

void QtColourDialogTest::init()
{
    // A new object per test brings back the black start. The custom colours are static in
    // QColorDialog and outlive it, so they have to be reset to white by hand.
    dialog_ = std::make_unique<QtColourDialog>();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::white);
}

std::optional<std::uint32_t> QtColourDialogTest::Run(const Action& act, QWidget* owner)
{
    openedOn_ = QColor();
    bool acted = false;
    // Declared before it is assigned so that the lambda can name itself and be queued again.
    std::function<void()> actWhenOpen;
    actWhenOpen = [&] {
        auto* open = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!open) {
            // No colour dialog is up yet, so it looks again in 10 ms and does not give up.
            QTimer::singleShot(10, actWhenOpen);
            return;
        }
        // Must be read before act runs, because the action may change the current colour.
        openedOn_ = open->currentColor();
        options_ = open->options();
        acted = true;
        act(*open);
    };
    // Queued before Execute, which blocks. The callback refers to local variables of Run, and
    // these stay alive because Execute returns only after the dialog has closed.
    QTimer::singleShot(0, actWhenOpen);
    const std::optional<std::uint32_t> result = dialog_->Execute(owner);
    // On failure QVERIFY does a plain return, which a function with a result does not allow, so it
    // sits in a lambda that returns nothing. The failure is recorded and Run still returns its
    // result.
    [&] { QVERIFY(acted); }();
    return result;
}

namespace {

void Accept(QColorDialog& dialog, const QColor& colour)
{
    dialog.setCurrentColor(colour);
    dialog.accept();
}

void Cancel(QColorDialog& dialog, const QColor& colour)
{
    dialog.setCurrentColor(colour);
    dialog.reject();
}

}  // namespace

void QtColourDialogTest::firstOpensOnBlack()
{
    Run([](QColorDialog& open) { open.reject(); });
    QCOMPARE(openedOn_, QColor(Qt::black));
}

void QtColourDialogTest::acceptReturnsTheColourAndOpensOnItNext()
{
    const auto accepted = Run([](QColorDialog& open) { Accept(open, QColor(0, 128, 128)); });
    QCOMPARE(accepted, std::optional<std::uint32_t>(ColourValue(0, 128, 128)));

    // Accepting without choosing returns the colour the dialog opened on, so the earlier colour
    // comes back a second time.
    const auto again = Run([](QColorDialog& open) { open.accept(); });
    QCOMPARE(openedOn_, QColor(0, 128, 128));
    QCOMPARE(again, std::optional<std::uint32_t>(ColourValue(0, 128, 128)));
}

void QtColourDialogTest::cancelKeepsThePreviousColour()
{
    Run([](QColorDialog& open) { Accept(open, QColor(255, 0, 0)); });

    // Blue is chosen and then cancelled, so there is no result, and the third opening must start
    // on red, the last accepted colour.
    const auto cancelled = Run([](QColorDialog& open) { Cancel(open, QColor(0, 0, 255)); });
    QCOMPARE(cancelled, std::nullopt);

    Run([](QColorDialog& open) { open.reject(); });
    QCOMPARE(openedOn_, QColor(255, 0, 0));
}

void QtColourDialogTest::acceptKeepsCustomColours()
{
    Run([](QColorDialog& open) {
        QColorDialog::setCustomColor(3, QColor(1, 2, 3));
        open.accept();
    });
    QCOMPARE(QColorDialog::customColor(3), QColor(1, 2, 3));
}

void QtColourDialogTest::cancelRestoresCustomColours()
{
    // The first opening accepts a custom colour, so slot 0 has a value other than the white from
    // init. The cancelled opening then has to put back exactly that value in slot 0, and white in
    // slot 15.
    Run([](QColorDialog& open) {
        QColorDialog::setCustomColor(0, QColor(10, 20, 30));
        open.accept();
    });
    Run([](QColorDialog& open) {
        QColorDialog::setCustomColor(0, QColor(99, 99, 99));
        QColorDialog::setCustomColor(15, QColor(1, 1, 1));
        open.reject();
    });
    QCOMPARE(QColorDialog::customColor(0), QColor(10, 20, 30));
    QCOMPARE(QColorDialog::customColor(15), QColor(Qt::white));
}

void QtColourDialogTest::isQtsOwnDialogWithoutAlpha()
{
    Run([](QColorDialog& open) { open.reject(); });
    QVERIFY(options_.testFlag(QColorDialog::DontUseNativeDialog));
    QVERIFY(!options_.testFlag(QColorDialog::ShowAlphaChannel));
}

void QtColourDialogTest::opensModallyOverItsOwner()
{
    QWidget owner;
    owner.setGeometry(100, 100, 886, 594);
    // The owner needs a window of its own before the dialog opens, since windowHandle() is
    // compared below and is null until the native window exists.
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QWindow* transientParent = nullptr;
    bool modal = false;
    Run(
        [&](QColorDialog& open) {
            transientParent = open.windowHandle()->transientParent();
            modal = open.isModal();
            open.reject();
        },
        &owner);
    QCOMPARE(transientParent, owner.windowHandle());
    QVERIFY(modal);
}

// A preview can follow the choice: every colour passed through is told, and after the dialog
// closes nothing more is.
void QtColourDialogTest::tellsEachColourTriedOnTheWay()
{
    std::vector<std::uint32_t> tried;
    // Run always calls Execute, so this test queues its own callback for ExecuteFollowing.
    QTimer::singleShot(0, [] {
        auto* open = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!open)
            return;
        // Red is only passed through and blue is accepted. Both must be told in that order, and
        // accepting must not tell blue a second time.
        open->setCurrentColor(QColor(255, 0, 0));
        Accept(*open, QColor(0, 0, 255));
    });
    const auto accepted = dialog_->ExecuteFollowing(nullptr, [&](std::uint32_t colour) { tried.push_back(colour); });
    QCOMPARE(accepted, std::optional<std::uint32_t>(ColourValue(0, 0, 255)));
    QCOMPARE(tried, (std::vector<std::uint32_t> {ColourValue(255, 0, 0), ColourValue(0, 0, 255)}));
    // Green is chosen in a later opening through plain Execute. The count stays at 2, so the
    // listener from the earlier call is no longer attached.
    Run([](QColorDialog& open) { Accept(open, QColor(0, 255, 0)); });
    QCOMPARE(tried.size(), 2u);
}

// The box goes right of what it must leave in view, else left, else under, else over it.
void QtColourDialogTest::standsClearOfWhatItMustNotCover_data()
{
    QTest::addColumn<QRect>("keepClear");
    QTest::addColumn<QPoint>("expected");
    // A box of 400 by 300 on a screen of 1600 by 900.
    QTest::newRow("room on the right") << QRect(100, 100, 600, 400) << QPoint(700, 149);
    QTest::newRow("room on the left only") << QRect(900, 100, 600, 400) << QPoint(500, 149);
    QTest::newRow("room under it only") << QRect(0, 0, 1600, 500) << QPoint(599, 500);
    QTest::newRow("room over it only") << QRect(0, 400, 1600, 500) << QPoint(599, 100);
    QTest::newRow("kept to the screen's edge") << QRect(100, 0, 600, 100) << QPoint(700, 0);
    QTest::newRow("no room anywhere: the middle") << QRect(0, 0, 1600, 900) << QPoint(600, 300);
}

void QtColourDialogTest::standsClearOfWhatItMustNotCover()
{
    QFETCH(QRect, keepClear);
    QFETCH(QPoint, expected);
    QCOMPARE(kelvora::PlaceClearOf(QSize(400, 300), keepClear, QRect(0, 0, 1600, 900)), expected);
}

void QtColourDialogTest::followingDialogCoversNoneOfThePreview()
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A strip at the left of the screen stands for the preview.
    const QRect keepClear(screen.topLeft(), QSize(screen.width() / 5, screen.height()));
    QRect shownAt;
    QTimer::singleShot(0, [&shownAt] {
        auto* open = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!open)
            return;
        shownAt = open->frameGeometry();
        open->reject();
    });
    (void)dialog_->ExecuteFollowing(nullptr, [](std::uint32_t) {}, keepClear);
    QVERIFY(shownAt.isValid());
    QVERIFY2(!shownAt.intersects(keepClear), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                            .arg(shownAt.x())
                                                            .arg(shownAt.y())
                                                            .arg(shownAt.width())
                                                            .arg(shownAt.height())));
}

QTEST_MAIN(QtColourDialogTest)
#include "QtColourDialogTest.moc"
