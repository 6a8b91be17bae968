/*
 * Checks the text rule of ErrorBoxText on its own, then opens a real ErrorBox and looks at the
 * message box on screen. ShowError blocks until the box is closed, so the second test queues a
 * timer callback beforehand, which runs inside the box's event loop, copies what it sees and
 * closes the box. The copied values are compared after ShowError has returned.
 */
#include "generator/controls/ErrorBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using kelvora::ErrorBox;
using kelvora::ErrorBoxText;

// Checks the error box: the full stop rule on its text and what the open box shows.
class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void fullStopIsAddedAfterLaterCharacters_data();
    void fullStopIsAddedAfterLaterCharacters();
    void showsACriticalBoxWithOneOkButton();
};

// The rule goes by the last character's code: one that sorts after the full stop (46) gets a stop
// added, others leave the text as it is. So "path/" ends in 47 and becomes "path/.", while "a-"
// ends in 45 and stays. Letters and digits sort later; blank, exclamation mark, quote and comma
// sort earlier. Empty text stays empty.
void ErrorBoxTest::fullStopIsAddedAfterLaterCharacters_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << QStringLiteral("Stream write error") << QStringLiteral("Stream write error.");
    QTest::newRow("digit") << QStringLiteral("Error 5") << QStringLiteral("Error 5.");
    QTest::newRow("slash sorts after the stop") << QStringLiteral("path/") << QStringLiteral("path/.");
    QTest::newRow("Polish letter") << QString::fromUtf8("Błąd zapisu: plik") << QString::fromUtf8("Błąd zapisu: plik.");
    QTest::newRow("Polish letter at the end") << QString::fromUtf8("zażółć") << QString::fromUtf8("zażółć.");
    QTest::newRow("stop itself") << QStringLiteral("x.") << QStringLiteral("x.");
    QTest::newRow("exclamation mark") << QStringLiteral("a!") << QStringLiteral("a!");
    QTest::newRow("closing quote") << QStringLiteral("Cannot create file \"a\"")
                                   << QStringLiteral("Cannot create file \"a\"");
    QTest::newRow("comma") << QStringLiteral("a,") << QStringLiteral("a,");
    QTest::newRow("minus") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("blank") << QStringLiteral("a ") << QStringLiteral("a ");
    QTest::newRow("empty") << QString() << QString();
}

void ErrorBoxTest::fullStopIsAddedAfterLaterCharacters()
{
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(error), shown);
}

void ErrorBoxTest::showsACriticalBoxWithOneOkButton()
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    qsizetype buttons = 0;
    bool wasModal = false;
    // The timer must be started before ShowError, since no line after that call runs while the box
    // is open.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->buttons().size();
        wasModal = box->isModal();
        // Return presses the box's default button. This closes the box and lets ShowError return.
        QTest::keyClick(box, Qt::Key_Return);
    });

    ErrorBox box;
    // The text is passed without a full stop, so the comparison below also shows that ShowError
    // applies the rule of ErrorBoxText.
    box.ShowError(QStringLiteral("Cannot create file /x/index.php"));

    QCOMPARE(title, QStringLiteral("Kelvora Skin Generator"));
    QCOMPARE(text, QStringLiteral("Cannot create file /x/index.php."));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, qsizetype(1));
    QVERIFY(wasModal);
}

QTEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
