// Hints as the pointer finds them (tooltip and status bar, a group's hint on its fields) and
// the number fields of the window under the keyboard and their arrows.
#include "WindowFixture.h"

#include "generator/controls/NumberField.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QToolTip>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// What the tooltip shows while the pointer rests on widget.
QString ToolTipOver(QWidget* widget)
{
    QToolTip::hideText();
    const QPoint at = widget->rect().center();
    // The event goes straight to the widget, so there is no hover delay to wait for. A widget
    // without a hint ends in an empty string, as the rows for PageBg and MenuText expect.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// What the status bar shows once the pointer has entered widget.
QString StatusOver(const WindowUnderTest& ui, QWidget* widget)
{
    // Clears the bar, so a message left from before can't pass for the hint of this widget.
    ui.window->statusBar()->clearMessage();
    const QPointF at = widget->rect().center();
    // The event carries the same point three times: within the widget, within the window and on
    // the screen. Qt answers the entering pointer by sending the widget's status tip up to the
    // main window, which shows it in the bar.
    QEnterEvent enter(at, widget->mapTo(ui.window.get(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
    return ui.window->statusBar()->currentMessage();
}

// The arrows of a number field are told apart by their direction, not by name. The callers click
// the result without looking at it, so the field must have both an up and a down arrow.
QToolButton* Arrow(NumberField* field, Qt::ArrowType type)
{
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        if (button->arrowType() == type)
            return button;
    }
    return nullptr;
}

}  // namespace

// The number fields are driven by real key and mouse events, because refusing keys and stepping
// are answers to events that setting a text from code would bypass.
class FieldsAndHintsTest : public QObject {
    Q_OBJECT

private slots:
    void hintsShowAsTooltipAndInTheStatusBar_data()
    {
        // Tooltip and status are separate columns because the two differ for some controls, such
        // as the background of today's date. The texts are compared letter for letter, so their
        // spelling has to stay the same as in the window.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("status");
        const QString title = QStringLiteral("Wykorzystywana w tytulach... nagłówkach bloków, newsów, maina");
        const QString uni = QStringLiteral("Wykorzystaywana w sondzie i stopce");
        const QString block = QStringLiteral("Wykorzystywana w treści bloku menu");
        // This row and the next three name a plain field, yet expect the hint of the group around
        // it, and the same text in both places.
        QTest::newRow("field in the group title") << QStringLiteral("TitleText") << title << title;
        QTest::newRow("field in the group uni1") << QStringLiteral("Uni1Text") << uni << uni;
        QTest::newRow("field in the group uni2") << QStringLiteral("Uni2Text") << uni << uni;
        QTest::newRow("field in the group block") << QStringLiteral("BlockText") << block << block;
        QTest::newRow("today's background")
            << QStringLiteral("CalendarTodayBg") << QStringLiteral("Kolor tła aktualnej daty")
            << QStringLiteral("Tu zmień kolor tła aktualnej daty!");
        QTest::newRow("today's text") << QStringLiteral("CalendarTodayText")
                                      << QStringLiteral("Kolor tekstu aktualnej daty")
                                      << QStringLiteral("Tu zmień kolor tekstu aktualnej daty");
        QTest::newRow("weekday background")
            << QStringLiteral("CalendarWeekdayBg") << QStringLiteral("Kolor tła naglówka z dniami tygodnia")
            << QStringLiteral("Kolor tła naglówka z dniami tygodnia");
        QTest::newRow("skin name") << QStringLiteral("SkinName") << QStringLiteral("Nazwa skina")
                                   << QStringLiteral("Nazwa skina");
        QTest::newRow("scroll-bar picture")
            << QStringLiteral("scrollbarPicture") << QStringLiteral("Podopowiedź")
            << QStringLiteral("To tylko podpowiedź, koloru tutaj nie będą sie zmieniać po zmienie ustawień!");
        QTest::newRow("field without hint") << QStringLiteral("PageBg") << QString() << QString();
        QTest::newRow("field in a group without hint") << QStringLiteral("MenuText") << QString() << QString();
    }
    void hintsShowAsTooltipAndInTheStatusBar()
    {
        QFETCH(QString, control);
        QFETCH(QString, tooltip);
        QFETCH(QString, status);
        WindowUnderTest ui;
        QWidget* widget = ui.Find(control);
        QVERIFY(widget);
        // The page must be in front before the pointer events: a hidden widget has no meaningful
        // place on the screen for a tooltip.
        ui.ShowPageOf(widget);
        QCOMPARE(ToolTipOver(widget), tooltip);
        QCOMPARE(StatusOver(ui, widget), status);
    }

    void numberFieldRefusesKeysWithABeep()
    {
        int beeps = 0;
        // Replaces the beep for the whole class of number fields, not for one field. The function
        // refers to the local counter, so the last line of the test takes it out again before the
        // counter goes away.
        NumberField::SetBeepForTests([&beeps] { ++beeps; });
        WindowUnderTest ui;
        auto* field = ui.Find<NumberField>(QStringLiteral("IndexWidth"));
        ui.ShowPageOf(field);
        field->Edit()->setFocus();
        // Puts the cursor behind "760", so that accepted keys are added at the end.
        QTest::keyClick(field->Edit(), Qt::Key_End);
        QTest::keyClicks(field->Edit(), QStringLiteral("a x"));
        QTest::keyClick(field->Edit(), Qt::Key_Return);
        // "a", the blank, "x" and Return are refused one by one, which makes four beeps, and the
        // text stays "760".
        QCOMPARE(beeps, 4);
        QCOMPARE(field->Text(), QStringLiteral("760"));
        // Keys are judged singly: minus, plus and digits pass wherever they stand. The field can
        // thus hold "760-+5", which is no number, without a further beep.
        QTest::keyClicks(field->Edit(), QStringLiteral("-+5"));
        QCOMPARE(field->Text(), QStringLiteral("760-+5"));
        QCOMPARE(beeps, 4);
        NumberField::SetBeepForTests({});
    }

    void numberFieldStepsWithArrowsAndCursorKeys()
    {
        WindowUnderTest ui;
        auto* field = ui.Find<NumberField>(QStringLiteral("NormalWidth"));
        ui.ShowPageOf(field);
        // The field starts at 760: one click up gives 761, and two presses of the Down key then
        // give 759. Arrows and keys work on the same value.
        QTest::mouseClick(Arrow(field, Qt::UpArrow), Qt::LeftButton);
        QCOMPARE(field->Text(), QStringLiteral("761"));
        field->Edit()->setFocus();
        QTest::keyClick(field->Edit(), Qt::Key_Down);
        QTest::keyClick(field->Edit(), Qt::Key_Down);
        QCOMPARE(field->Text(), QStringLiteral("759"));

        QTest::keyClick(field->Edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->Edit(), QStringLiteral("0"));
        // From 0 the arrow goes on to -1, so stepping does not stop at zero.
        QTest::mouseClick(Arrow(field, Qt::DownArrow), Qt::LeftButton);
        QCOMPARE(field->Text(), QStringLiteral("-1"));
    }
};

// As the test class is declared in this file, its moc output is included right after it.
QTEST_MAIN(FieldsAndHintsTest)
#include "FieldsAndHintsTest.moc"
