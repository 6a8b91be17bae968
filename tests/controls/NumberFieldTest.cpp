/*
 * Drives a NumberField inside a shown window with simulated keys, mouse clicks and the clipboard,
 * then reads back its text, its value and the number of beeps. A handler installed through
 * SetBeepForTests counts beeps in place of sound, so a refused key is seen as one beep with
 * unchanged text. Typing is filtered by character, but SetText and paste can bring in text that is
 * no number, and the tests fix how Value and stepping read such text. Window, field and counter
 * start afresh for every test and data row.
 */
#include "generator/controls/NumberField.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QToolButton>

#include <memory>

using kelvora::NumberField;

// These let the data tables hold key values in a column and fetch them with QFETCH.
Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

// Checks the number field as the user meets it: which keys it takes, its arrows and
// cursor keys, paste, leaving the field and the disabled state.
class NumberFieldTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedKeysBeepAndChangeNothing_data();
    void refusedKeysBeepAndChangeNothing();
    void allowedKeysAreTyped_data();
    void allowedKeysAreTyped();
    void editingKeysWork();
    void steppingStartsFromTheShownText_data();
    void steppingStartsFromTheShownText();
    void pasteTakesAnyText();
    void leavingRewritesNothing();
    void disabledFieldCannotBeChanged();
    void valueReadsTheShownText();
    void upArrowIsAboveDownArrow();

private:
    QToolButton* Arrow(Qt::ArrowType arrow) const;

    std::unique_ptr<QWidget> window_;
    NumberField* field_ = nullptr;
    int beeps_ = 0;
};

void NumberFieldTest::init()
{
    beeps_ = 0;
    // The handler is static, so it belongs to the class and not to one field. It captures this
    // test object, and cleanup therefore takes it out again.
    NumberField::SetBeepForTests([this] { ++beeps_; });
    window_ = std::make_unique<QWidget>();
    field_ = new NumberField(window_.get());
    field_->setGeometry(0, 0, 121, 20);
    new QLineEdit(window_.get());  // somewhere for the focus to go
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    // The inner line edit gets the focus and the keys, not the field around it.
    field_->Edit()->setFocus();
    window_->activateWindow();
}

void NumberFieldTest::cleanup()
{
    // Deleting the window deletes the field too, through Qt's parent link, so field_ must not be
    // used until init sets it again.
    window_.reset();
    NumberField::SetBeepForTests({});
}

QToolButton* NumberFieldTest::Arrow(Qt::ArrowType arrow) const
{
    // Finds a button by the direction of its arrow, so the tests need no access to the field's
    // members. The result is null when there is no such button.
    for (QToolButton* button : field_->findChildren<QToolButton*>()) {
        if (button->arrowType() == arrow)
            return button;
    }
    return nullptr;
}

void NumberFieldTest::refusedKeysBeepAndChangeNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("typed");

    // A separator that is not the system's; the system's own is allowed below.
    const bool commaIsSeparator = QLocale::system().decimalPoint() == QStringLiteral(",");
    const QString otherSeparator = commaIsSeparator ? QStringLiteral(".") : QStringLiteral(",");
    const Qt::Key otherKey = commaIsSeparator ? Qt::Key_Period : Qt::Key_Comma;

    QTest::newRow("letter a") << QStringLiteral("12") << Qt::Key_A << QStringLiteral("a");
    QTest::newRow("letter X") << QStringLiteral("12") << Qt::Key_X << QStringLiteral("X");
    QTest::newRow("space") << QStringLiteral("12") << Qt::Key_Space << QStringLiteral(" ");
    QTest::newRow("other separator") << QStringLiteral("12") << otherKey << otherSeparator;
    QTest::newRow("dollar") << QStringLiteral("12") << Qt::Key_Dollar << QStringLiteral("$");
    // The key code says nothing here and the letter arrives only as the event's text, so the
    // refusal has to look at the text.
    QTest::newRow("Polish letter") << QStringLiteral("12") << Qt::Key_unknown << QString::fromUtf8("ż");
    // Return and Enter count as refused keys as well: they beep and leave the text alone.
    QTest::newRow("Return") << QStringLiteral("12") << Qt::Key_Return << QStringLiteral("\r");
    QTest::newRow("Enter") << QStringLiteral("12") << Qt::Key_Enter << QStringLiteral("\r");
}

void NumberFieldTest::refusedKeysBeepAndChangeNothing()
{
    QFETCH(QString, text);
    QFETCH(Qt::Key, key);
    QFETCH(QString, typed);
    field_->SetText(text);

    // sendKeyEvent allows the key and its text to be given separately, which the rows with an
    // unknown key need. A click is a press and a release, and the pair must give exactly one beep.
    QTest::sendKeyEvent(QTest::Click, field_->Edit(), key, typed, Qt::NoModifier);

    QCOMPARE(field_->Text(), text);
    QCOMPARE(beeps_, 1);
}

void NumberFieldTest::allowedKeysAreTyped_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("typed");

    const QString separator = QLocale::system().decimalPoint();
    QTest::newRow("digit 0") << Qt::Key_0 << QStringLiteral("0");
    QTest::newRow("digit 9") << Qt::Key_9 << QStringLiteral("9");
    QTest::newRow("plus") << Qt::Key_Plus << QStringLiteral("+");
    QTest::newRow("minus") << Qt::Key_Minus << QStringLiteral("-");
    QTest::newRow("system separator") << Qt::Key_unknown << separator;
}

void NumberFieldTest::allowedKeysAreTyped()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, typed);
    field_->SetText(QStringLiteral("1"));
    // Puts the cursor after the "1" without selecting anything, so the typed character is added at
    // the end and replaces nothing.
    field_->Edit()->end(false);

    QTest::sendKeyEvent(QTest::Click, field_->Edit(), key, typed, Qt::NoModifier);

    // The filter judges single characters, not the whole text, so "1-" and "1+" are accepted
    // although neither is a finished number.
    QCOMPARE(field_->Text(), QStringLiteral("1") + typed);
    QCOMPARE(beeps_, 0);
}

void NumberFieldTest::editingKeysWork()
{
    QLineEdit* edit = field_->Edit();
    // The text goes from "1234" to "123" with Backspace and to "23" with Home and Delete. End and
    // Left put the cursor between the digits, and the minus makes it "2-3".
    QTest::keyClicks(edit, QStringLiteral("1234"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Minus);
    QCOMPARE(field_->Text(), QStringLiteral("2-3"));

    // A plain "a" is refused with a beep, but together with Control the letters are editing
    // commands and must pass without one.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(field_->Text(), QString());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field_->Text(), QStringLiteral("2-3"));
    QCOMPARE(beeps_, 0);
}

void NumberFieldTest::steppingStartsFromTheShownText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("delta");
    QTest::addColumn<QString>("stepped");

    // The text is read as a number first, so "007" steps from 7 to 8 and the zeros are not kept.
    QTest::newRow("leading zeros up") << QStringLiteral("007") << +1 << QStringLiteral("8");
    QTest::newRow("empty down") << QString() << -1 << QStringLiteral("-1");
    QTest::newRow("zero down") << QStringLiteral("0") << -1 << QStringLiteral("-1");
    // "7-" is not a number and counts as 0, as empty text does, so one step up gives 1 and not 8.
    QTest::newRow("sign after digits up") << QStringLiteral("7-") << +1 << QStringLiteral("1");
    // A leading dollar sign marks hexadecimal: "$10" is 16, and one step up is written in decimal
    // as 17. The sign cannot be typed, as its key is refused above, but SetText takes it.
    QTest::newRow("hexadecimal up") << QStringLiteral("$10") << +1 << QStringLiteral("17");
    QTest::newRow("plus sign down") << QStringLiteral("+5") << -1 << QStringLiteral("4");
    // At the limits of a 32-bit int a step changes nothing. The value must not wrap round to the
    // other end.
    QTest::newRow("upper limit up") << QStringLiteral("2147483647") << +1 << QStringLiteral("2147483647");
    QTest::newRow("lower limit down") << QStringLiteral("-2147483648") << -1 << QStringLiteral("-2147483648");
}

// Every way of stepping (the arrow buttons and the cursor keys) from the same text.
void NumberFieldTest::steppingStartsFromTheShownText()
{
    QFETCH(QString, text);
    QFETCH(int, delta);
    QFETCH(QString, stepped);

    field_->SetText(text);
    QTest::mouseClick(Arrow(delta > 0 ? Qt::UpArrow : Qt::DownArrow), Qt::LeftButton);
    QCOMPARE(field_->Text(), stepped);

    // The text is set again because the arrow click has just changed it.
    field_->SetText(text);
    QTest::keyClick(field_->Edit(), delta > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(field_->Text(), stepped);
    // One check covers both ways of stepping, so a step that stops at a limit must not beep
    // either.
    QCOMPARE(beeps_, 0);
}

void NumberFieldTest::pasteTakesAnyText()
{
    const QString pasted = QString::fromUtf8("1,5 zł x");
    // This text holds letters and blanks that would be refused as keys, so it shows that paste
    // does not go through the key filter.
    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(field_->Edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field_->Text(), pasted);
    // Text that is not a whole number reads as 0, not as the digits before the comma.
    QCOMPARE(field_->Value(), 0);
    QCOMPARE(beeps_, 0);
    // Any text but control characters, and no more than a number field's setting takes.
    QGuiApplication::clipboard()->setText(QStringLiteral("\t7"));
    QTest::keyClick(field_->Edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field_->Text(), pasted);
    // The field is emptied first so that the full limit is open to the paste. Of the 40 digits the
    // first 32 stay, so too long a text is cut and not refused.
    field_->SetText(QString());
    QGuiApplication::clipboard()->setText(QString(40, QLatin1Char('7')));
    QTest::keyClick(field_->Edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field_->Text(), QString(32, QLatin1Char('7')));
}

void NumberFieldTest::leavingRewritesNothing()
{
    QTest::keyClicks(field_->Edit(), QStringLiteral("007"));
    // Tab moves the focus to the other line edit made in init.
    QTest::keyClick(field_->Edit(), Qt::Key_Tab);
    QVERIFY(!field_->Edit()->hasFocus());
    // Leaving the field does not tidy the text, so the zeros stay while Value already reads 7.
    QCOMPARE(field_->Text(), QStringLiteral("007"));
    QCOMPARE(field_->Value(), 7);
}

void NumberFieldTest::disabledFieldCannotBeChanged()
{
    field_->SetText(QStringLiteral("0"));
    // Disabling the field disables its child widgets as well in Qt, so the line edit and both
    // arrows have to ignore what follows.
    field_->setEnabled(false);

    QTest::keyClicks(field_->Edit(), QStringLiteral("5"));
    QTest::keyClick(field_->Edit(), Qt::Key_Up);
    QTest::mouseClick(Arrow(Qt::UpArrow), Qt::LeftButton);
    QTest::mouseClick(Arrow(Qt::DownArrow), Qt::LeftButton);

    QCOMPARE(field_->Text(), QStringLiteral("0"));
}

void NumberFieldTest::valueReadsTheShownText()
{
    // Blanks before the sign are skipped when the text is read.
    field_->SetText(QStringLiteral("  -42"));
    QCOMPARE(field_->Value(), -42);
    field_->SetText(QStringLiteral("1,5"));
    QCOMPARE(field_->Value(), 0);
}

void NumberFieldTest::upArrowIsAboveDownArrow()
{
    QToolButton* up = Arrow(Qt::UpArrow);
    QToolButton* down = Arrow(Qt::DownArrow);
    QVERIFY(up && down);
    // A widget's geometry is relative to its parent, so these comparisons hold only while the line
    // edit and both arrows are direct children of the field.
    QVERIFY(up->geometry().bottom() < down->geometry().top());
    QVERIFY(up->geometry().left() > field_->Edit()->geometry().left());
    QVERIFY(field_->rect().contains(down->geometry()));
}

QTEST_MAIN(NumberFieldTest)
#include "NumberFieldTest.moc"
