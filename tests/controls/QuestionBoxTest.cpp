#include "generator/controls/QuestionBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using kelvora::QuestionBox;

// The question before someone else's files are replaced, as the open box shows it and as
// the keys and buttons answer it.
class QuestionBoxTest : public QObject {
    Q_OBJECT

private slots:
    void replaceQuestionAnswers_data();
    void replaceQuestionAnswers();
};

void QuestionBoxTest::replaceQuestionAnswers_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("replaced");

    QTest::newRow("Escape cancels") << QStringLiteral("escape") << false;
    QTest::newRow("Enter takes the default, cancel") << QStringLiteral("enter") << false;
    QTest::newRow("Anuluj") << QStringLiteral("cancel") << false;
    QTest::newRow("Zastąp") << QStringLiteral("replace") << true;
}

void QuestionBoxTest::replaceQuestionAnswers()
{
    QFETCH(QString, action);
    QFETCH(bool, replaced);
    QString text;
    QStringList captions;
    QString defaultButton;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            captions.push_back(button->text());
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        if (action == QStringLiteral("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (action == QStringLiteral("enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            box->findChild<QPushButton*>(action)->click();
    });

    QuestionBox box;
    const bool answer = box.AskToReplace(nullptr, QStringLiteral("W folderze /tmp/x są dokumenty"));

    QCOMPARE(answer, replaced);
    QCOMPARE(text, QStringLiteral("W folderze /tmp/x są dokumenty"));
    captions.sort();
    QCOMPARE(captions, QStringList({QStringLiteral("&Anuluj"), QStringLiteral("&Zastąp")}));
    QCOMPARE(defaultButton, QStringLiteral("&Anuluj"));
}

QTEST_MAIN(QuestionBoxTest)
#include "QuestionBoxTest.moc"
