/*
 * Puts a SingleLineValidator on a QLineEdit and reads back the text the field ends up with, so the
 * validator is tested through the widget. Text arrives as key clicks or through the clipboard and
 * paste(). A text is cut at its first line break or at the length bound, while an edit with a
 * control character is refused and the old text stays. The tests share nothing but the clipboard,
 * which is set before each paste.
 */
#include "generator/controls/SingleLineValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace kelvora;

// Checks that a single-line field never takes a line break, however the text arrives.
class SingleLineValidatorTest : public QObject {
    Q_OBJECT

private slots:
    void pasteEndsAtTheFirstLineBreak_data();
    void pasteEndsAtTheFirstLineBreak();
    void textWithoutBreaksIsKeptAsIs();
    void controlCharactersAreRefused_data();
    void controlCharactersAreRefused();
    void longPasteIsCutAtTheBound();
};

void SingleLineValidatorTest::pasteEndsAtTheFirstLineBreak_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed") << QStringLiteral("#FF0000\n#00FF00") << QStringLiteral("#FF0000");
    QTest::newRow("CR LF") << QStringLiteral("Kasia's Place\r\nx") << QStringLiteral("Kasia's Place");
    QTest::newRow("paragraph separator") << QString::fromUtf8("ab\u2029cd") << QStringLiteral("ab");
    QTest::newRow("line separator") << QString::fromUtf8("ab\u2028cd") << QStringLiteral("ab");
    // Nothing stands before the break, so the field ends up empty; red is not moved up.
    QTest::newRow("break first") << QStringLiteral("\nred") << QString();
    // Vertical tab, form feed and next line are control characters too, but here they cut the text
    // like a line feed and do not refuse it.
    QTest::newRow("vertical tab") << QStringLiteral("ab\vcd") << QStringLiteral("ab");
    QTest::newRow("form feed") << QStringLiteral("ab\fcd") << QStringLiteral("ab");
    QTest::newRow("next line") << QString::fromUtf8("ab\u0085cd") << QStringLiteral("ab");
}

void SingleLineValidatorTest::pasteEndsAtTheFirstLineBreak()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit field;
    // setValidator takes no ownership, so the field is given as parent and deletes the validator.
    // The bound of 64 is longer than the rows, so only the break can shorten them.
    field.setValidator(new SingleLineValidator(64, &field));
    QApplication::clipboard()->setText(pasted);
    field.paste();
    QCOMPARE(field.text(), shown);
}

void SingleLineValidatorTest::textWithoutBreaksIsKeptAsIs()
{
    QLineEdit field;
    field.setValidator(new SingleLineValidator(64, &field));
    // The keys arrive one by one, so each partial text has to be accepted as well, starting with a
    // single blank.
    QTest::keyClicks(&field, QStringLiteral("  red <b> "));
    QCOMPARE(field.text(), QStringLiteral("  red <b> "));
    QApplication::clipboard()->setText(QString::fromUtf8("ąę'"));
    // The cursor stands at the end after typing, so the paste is appended.
    field.paste();
    QCOMPARE(field.text(), QString::fromUtf8("  red <b> ąę'"));
}

void SingleLineValidatorTest::controlCharactersAreRefused_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::newRow("tab") << QStringLiteral("a\tb");
    QTest::newRow("escape") << QStringLiteral("\x1B]0;TITLE\x07");
    QTest::newRow("NUL") << QString(QChar(0)) + QStringLiteral("b");
    QTest::newRow("delete") << QStringLiteral("#FFFFFF\x7F");
    QTest::newRow("C1 CSI") << QString(QChar(0x9B)) + QStringLiteral("2J");
    // Cutting at the break would still leave a and \x01, so the edit is refused.
    QTest::newRow("before a line break") << QStringLiteral("a\x01\nb");
}

// An edit that would bring a control character in is refused whole; the field keeps its text.
void SingleLineValidatorTest::controlCharactersAreRefused()
{
    QFETCH(QString, pasted);
    QLineEdit field;
    field.setValidator(new SingleLineValidator(64, &field));
    // With text already there, a refused paste can be told from one that emptied the field.
    QTest::keyClicks(&field, QStringLiteral("red"));
    QApplication::clipboard()->setText(pasted);
    field.paste();
    QCOMPARE(field.text(), QStringLiteral("red"));
}

void SingleLineValidatorTest::longPasteIsCutAtTheBound()
{
    QLineEdit field;
    // The pasted text has five characters in six UTF-16 units. The first four, ż, the symbol, a
    // and b, fit and c is dropped.
    field.setValidator(new SingleLineValidator(4, &field));
    // Characters, not UTF-16 units: the musical symbol takes two.
    QApplication::clipboard()->setText(QString::fromUtf8("ż\U0001D11Eabc"));
    field.paste();
    QCOMPARE(field.text(), QString::fromUtf8("ż\U0001D11Eab"));
    QTest::keyClicks(&field, QStringLiteral("x"));
    QCOMPARE(field.text(), QString::fromUtf8("ż\U0001D11Eab"));
}

QTEST_MAIN(SingleLineValidatorTest)
#include "SingleLineValidatorTest.moc"
