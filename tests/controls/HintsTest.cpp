/*
 * Builds a small main window in which a group box and one of its two fields have hints, and checks
 * which hint each control shows. The pure functions are tested by splitting stored strings and by
 * asking for a control's effective hint. The display is tested by sending tooltip, enter and leave
 * events straight to a field and reading the tooltip or the status bar, so no real mouse is
 * needed. The window is built anew for every test and data row, with RelayInheritedHints called on
 * it after the hints are applied.
 */
#include "generator/controls/Hints.h"

#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QToolTip>

#include <memory>

using namespace kelvora;

// Checks the hint rules: the two parts of a stored hint, and that a control without a hint
// shows its enclosing group's hint as tooltip and in the status bar.
class HintsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void partsOfAStoredHint_data();
    void partsOfAStoredHint();
    void applyHintSetsTooltipAndStatusTip();
    void nearestEnclosingHintCounts();
    void fieldShowsItsGroupsTooltip();
    void fieldShowsItsGroupsLongHintInTheStatusBar();
    void ownHintWinsOverTheGroups();

private:
    // Owns the whole tree through Qt's parent links. The raw pointers below refer into it and are
    // valid only between init and cleanup.
    std::unique_ptr<QMainWindow> window_;
    QGroupBox* group_ = nullptr;
    QLineEdit* plainField_ = nullptr;
    QLineEdit* hintedField_ = nullptr;
};

void HintsTest::init()
{
    window_ = std::make_unique<QMainWindow>();
    auto* page = new QWidget;
    window_->setCentralWidget(page);
    // The first call creates the status bar, whose message the enter and leave tests read.
    window_->statusBar();
    group_ = new QGroupBox(QStringLiteral("title"), page);
    group_->setGeometry(10, 10, 200, 100);
    plainField_ = new QLineEdit(group_);
    plainField_->setGeometry(10, 20, 80, 20);
    hintedField_ = new QLineEdit(group_);
    hintedField_->setGeometry(10, 50, 80, 20);
    // plainField_ and the page get no hint on purpose. The field has to take the group's hint, and
    // the page has no hint above it to take.
    ApplyHint(group_, QString::fromUtf8("Tytuł strony|Kolor tła paska tytułu"));
    ApplyHint(hintedField_, QStringLiteral("Nazwa skina"));
    RelayInheritedHints(window_.get());
    window_->resize(300, 200);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void HintsTest::cleanup()
{
    window_.reset();
}

void HintsTest::partsOfAStoredHint_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shortPart");
    QTest::addColumn<QString>("longPart");

    QTest::newRow("two parts") << QStringLiteral("short|long") << QStringLiteral("short") << QStringLiteral("long");
    // Without a bar the whole text serves as both parts.
    QTest::newRow("no bar") << QStringLiteral("Nazwa skina") << QStringLiteral("Nazwa skina")
                            << QStringLiteral("Nazwa skina");
    // Only the first bar separates, so a later bar belongs to the long part: "a|b|c" gives "a" and
    // "b|c".
    QTest::newRow("split at the first bar") << QStringLiteral("a|b|c") << QStringLiteral("a") << QStringLiteral("b|c");
    QTest::newRow("empty short part") << QStringLiteral("|long") << QString() << QStringLiteral("long");
    // A bar with nothing after it gives an empty long part. It does not fall back to the short
    // part as text without a bar does.
    QTest::newRow("empty long part") << QStringLiteral("short|") << QStringLiteral("short") << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("Polish letters") << QString::fromUtf8("Tło|Kolor tła treści") << QString::fromUtf8("Tło")
                                    << QString::fromUtf8("Kolor tła treści");
}

void HintsTest::partsOfAStoredHint()
{
    QFETCH(QString, stored);
    QFETCH(QString, shortPart);
    QFETCH(QString, longPart);
    QCOMPARE(ShortHint(stored), shortPart);
    QCOMPARE(LongHint(stored), longPart);
}

void HintsTest::applyHintSetsTooltipAndStatusTip()
{
    QCOMPARE(group_->toolTip(), QString::fromUtf8("Tytuł strony"));
    QCOMPARE(group_->statusTip(), QString::fromUtf8("Kolor tła paska tytułu"));
    QCOMPARE(StoredHint(group_), QString::fromUtf8("Tytuł strony|Kolor tła paska tytułu"));
}

void HintsTest::nearestEnclosingHintCounts()
{
    QCOMPARE(EffectiveHint(plainField_), StoredHint(group_));
    QCOMPARE(EffectiveHint(hintedField_), QStringLiteral("Nazwa skina"));
    // The search ends with an empty string when neither the control nor anything around it has a
    // hint. The group's hint lies below the page and does not count for it.
    QCOMPARE(EffectiveHint(window_->centralWidget()), QString());
}

void HintsTest::fieldShowsItsGroupsTooltip()
{
    const QPoint inside(5, 5);
    // The event takes the position twice, within the field and on the screen, since tooltips are
    // placed in screen coordinates.
    QHelpEvent help(QEvent::ToolTip, inside, plainField_->mapToGlobal(inside));
    QApplication::sendEvent(plainField_, &help);
    // Waits for a while instead of checking once, as the tooltip need not be visible as soon as
    // the event has been handled.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QString::fromUtf8("Tytuł strony"));
    // The tooltip is shared by the whole application, so it is dismissed here and not left for the
    // next test.
    QToolTip::hideText();
}

void HintsTest::fieldShowsItsGroupsLongHintInTheStatusBar()
{
    // Coming from a field with a hint of its own, the group is not entered again.
    QEnterEvent enterOwn(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(hintedField_, &enterOwn);
    QCOMPARE(window_->statusBar()->currentMessage(), QStringLiteral("Nazwa skina"));
    QEvent leaveOwn(QEvent::Leave);
    // Leaving the first field comes before entering the second, the order a real mouse would
    // produce.
    QApplication::sendEvent(hintedField_, &leaveOwn);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(plainField_, &enter);
    // The status bar shows the long part of the group's hint, whereas the tooltip shows the short
    // part.
    QCOMPARE(window_->statusBar()->currentMessage(), QString::fromUtf8("Kolor tła paska tytułu"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plainField_, &leave);
    // Leaving must also empty the status bar for a field that only borrowed its hint.
    QCOMPARE(window_->statusBar()->currentMessage(), QString());
}

void HintsTest::ownHintWinsOverTheGroups()
{
    const QPoint inside(5, 5);
    QHelpEvent help(QEvent::ToolTip, inside, hintedField_->mapToGlobal(inside));
    QApplication::sendEvent(hintedField_, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    // The group has a hint too, so this fails if the search began at the enclosing group and not
    // at the field itself.
    QCOMPARE(QToolTip::text(), QStringLiteral("Nazwa skina"));
    QToolTip::hideText();
}

QTEST_MAIN(HintsTest)
#include "HintsTest.moc"
