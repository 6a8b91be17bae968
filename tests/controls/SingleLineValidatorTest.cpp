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
};

void SingleLineValidatorTest::pasteEndsAtTheFirstLineBreak_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("line feed") << QStringLiteral("#FF0000\n#00FF00") << QStringLiteral("#FF0000");
    QTest::newRow("CR LF") << QStringLiteral("Kasia's Place\r\nx") << QStringLiteral("Kasia's Place");
    QTest::newRow("paragraph separator") << QString::fromUtf8("ab\u2029cd") << QStringLiteral("ab");
    QTest::newRow("line separator") << QString::fromUtf8("ab\u2028cd") << QStringLiteral("ab");
    QTest::newRow("break first") << QStringLiteral("\nred") << QString();
    QTest::newRow("vertical tab") << QStringLiteral("ab\vcd") << QStringLiteral("ab");
    QTest::newRow("form feed") << QStringLiteral("ab\fcd") << QStringLiteral("ab");
    QTest::newRow("next line") << QString::fromUtf8("ab\u0085cd") << QStringLiteral("ab");
}

void SingleLineValidatorTest::pasteEndsAtTheFirstLineBreak()
{
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QLineEdit field;
    field.setValidator(new SingleLineValidator(&field));
    QApplication::clipboard()->setText(pasted);
    field.paste();
    QCOMPARE(field.text(), shown);
}

void SingleLineValidatorTest::textWithoutBreaksIsKeptAsIs()
{
    QLineEdit field;
    field.setValidator(new SingleLineValidator(&field));
    QTest::keyClicks(&field, QStringLiteral("  red <b> "));
    QCOMPARE(field.text(), QStringLiteral("  red <b> "));
    QApplication::clipboard()->setText(QString::fromUtf8("ąę\t'"));
    field.paste();
    QCOMPARE(field.text(), QString::fromUtf8("  red <b> ąę\t'"));
}

QTEST_MAIN(SingleLineValidatorTest)
#include "SingleLineValidatorTest.moc"
