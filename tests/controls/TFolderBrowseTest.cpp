#include "generator/controls/TFolderBrowse.h"

#include <QDir>
#include <QTest>

using kelvora::TFolderBrowse;

// Checks what the folder picker gives the save command: where it starts, its caption, and
// Directory after a choice and after a cancel. The dialog itself is replaced by a script.
class TFolderBrowseTest : public QObject {
    Q_OBJECT

private slots:
    void init();

    void startsEmptyAndAsksWithoutPrompt();
    void chosenFolderIsKeptAndStartsTheNext();
    void cancelLeavesDirectoryUnchanged();
    void emptyChoiceCountsAsCancel();
    void titleIsTheCaption();
    void chosenPathIsCleaned_data();
    void chosenPathIsCleaned();

private:
    TFolderBrowse MakePicker();

    std::optional<QString> answer_;
    QString askedStart_;
    QString askedCaption_;
    int asks_ = 0;
};

void TFolderBrowseTest::init()
{
    answer_.reset();
    askedStart_ = QStringLiteral("not asked");
    askedCaption_ = QStringLiteral("not asked");
    asks_ = 0;
}

TFolderBrowse TFolderBrowseTest::MakePicker()
{
    return TFolderBrowse([this](QWidget*, const QString& start, const QString& caption) {
        ++asks_;
        askedStart_ = start;
        askedCaption_ = caption;
        return answer_;
    });
}

void TFolderBrowseTest::startsEmptyAndAsksWithoutPrompt()
{
    TFolderBrowse picker = MakePicker();
    QVERIFY(picker.Directory.isEmpty());
    QVERIFY(picker.Title.isEmpty());
    picker.Execute(nullptr);
    QCOMPARE(asks_, 1);
    QCOMPARE(askedStart_, QString());
    QCOMPARE(askedCaption_, QString());
}

void TFolderBrowseTest::chosenFolderIsKeptAndStartsTheNext()
{
    TFolderBrowse picker = MakePicker();
    answer_ = QStringLiteral("/tmp/skins");
    QVERIFY(picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/skins"));

    answer_ = QStringLiteral("/tmp/other");
    QVERIFY(picker.Execute(nullptr));
    QCOMPARE(askedStart_, QStringLiteral("/tmp/skins"));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/other"));
}

void TFolderBrowseTest::cancelLeavesDirectoryUnchanged()
{
    TFolderBrowse picker = MakePicker();
    picker.Directory = QStringLiteral("/tmp/skins");
    answer_.reset();
    QVERIFY(!picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QStringLiteral("/tmp/skins"));
}

void TFolderBrowseTest::emptyChoiceCountsAsCancel()
{
    TFolderBrowse picker = MakePicker();
    answer_ = QString();
    QVERIFY(!picker.Execute(nullptr));
    QCOMPARE(picker.Directory, QString());
}

void TFolderBrowseTest::titleIsTheCaption()
{
    TFolderBrowse picker = MakePicker();
    picker.Title = QString::fromUtf8("Wybierz folder skórki");
    picker.Execute(nullptr);
    QCOMPARE(askedCaption_, QString::fromUtf8("Wybierz folder skórki"));
}

void TFolderBrowseTest::chosenPathIsCleaned_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("directory");

    QTest::newRow("plain") << QStringLiteral("/home/user/skin") << QStringLiteral("/home/user/skin");
    QTest::newRow("trailing separator") << QStringLiteral("/home/user/skin/") << QStringLiteral("/home/user/skin");
    QTest::newRow("root stays") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("dot steps") << QStringLiteral("/home/./user/../skin") << QStringLiteral("/home/skin");
    QTest::newRow("Polish letters") << QString::fromUtf8("/tmp/skórka") << QString::fromUtf8("/tmp/skórka");
    QTest::newRow("relative is made full")
        << QStringLiteral("skin") << QDir::current().absoluteFilePath(QStringLiteral("skin"));
}

void TFolderBrowseTest::chosenPathIsCleaned()
{
    QFETCH(QString, chosen);
    QFETCH(QString, directory);
    TFolderBrowse picker = MakePicker();
    answer_ = chosen;
    QVERIFY(picker.Execute(nullptr));
    QCOMPARE(picker.Directory, directory);
}

QTEST_MAIN(TFolderBrowseTest)
#include "TFolderBrowseTest.moc"
