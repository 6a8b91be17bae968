// "zapisz skórkę" into a folder holding someone else's files: the question naming them, its
// cancel and its replace, and the files that are no skin's left alone.
#include "WindowFixture.h"

#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList Rows(const WindowUnderTest& ui)
{
    auto* list = ui.Find<QListWidget>(QStringLiteral("progress"));
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

class SaveOwnershipTest : public QObject {
    Q_OBJECT

private slots:
    // A folder with the person's own style sheet and notes: the save asks, naming style.css;
    // cancel leaves the folder as it was, replace writes the skin and leaves the notes.
    void someoneElsesDocumentIsReplacedOnlyAfterTheQuestion()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("moj_portal"));
        QVERIFY(QDir().mkpath(folder));
        WriteAll(QDir(folder).filePath(QStringLiteral("style.css")), "/* my own css */\n");
        WriteAll(QDir(folder).filePath(QStringLiteral("notatki.txt")), "moje notatki");
        WriteAll(QDir(folder).filePath(QStringLiteral(".htaccess")), "Deny from all");
        const QStringList before = Entries(folder);

        WindowUnderTest ui;
        ui.folderPicker->answer = folder;
        ui.questions->answer = false;
        ui.ClickSave();

        QCOMPARE(ui.questions->replaceQuestions,
                 QStringList {QStringLiteral("W folderze ") + folder
                              + QStringLiteral(" są dokumenty, które nie są tej skórki:\n"
                                               "style.css – nie jest skórką z tego generatora\n"
                                               "Zastąpić je? Pozostałe pliki folderu zostaną nietknięte.")});
        QCOMPARE(Entries(folder), before);
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("style.css"))), QByteArray("/* my own css */\n"));
        QVERIFY(!Rows(ui).contains(QStringLiteral("Zapisano skórkę w folderze ") + folder));
        QCOMPARE(ui.errorBox->errors, QStringList());

        ui.questions->answer = true;
        ui.ClickSave();

        QCOMPARE(ui.questions->replaceQuestions.size(), 2);
        QVERIFY(Rows(ui).contains(QStringLiteral("Zapisano skórkę w folderze ") + folder));
        QVERIFY(ReadAll(QDir(folder).filePath(QStringLiteral("style.css"))).contains("body"));
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral("notatki.txt"))), QByteArray("moje notatki"));
        QCOMPARE(ReadAll(QDir(folder).filePath(QStringLiteral(".htaccess"))), QByteArray("Deny from all"));
        QCOMPARE(ui.errorBox->errors, QStringList());

        // The skin is the window's own now: the next save asks nothing.
        ui.ClickSave();
        QCOMPARE(ui.questions->replaceQuestions.size(), 2);
        QCOMPARE(ui.questions->questions.size(), 2);
    }

    // A skin of this generator, someone else's save without hand edits, and an empty folder
    // take the save without a question.
    void ownSkinsAndEmptyFoldersAreNotAskedAbout()
    {
        QTemporaryDir temporary;
        const QString other = QDir(temporary.path()).filePath(QStringLiteral("inna"));
        QVERIFY(QDir().mkpath(other));
        SkinSettings settings;
        settings.SetText(SettingId::PageBg, "#203040");
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        (void)SaveSkin(documents, std::filesystem::path(other.toStdU16String()), ProgramFolder());
        const QString empty = QDir(temporary.path()).filePath(QStringLiteral("pusta"));
        QVERIFY(QDir().mkpath(empty));

        WindowUnderTest ui;
        for (const QString& folder : {other, empty}) {
            ui.folderPicker->answer = folder;
            ui.ClickSave();
            QVERIFY(Rows(ui).contains(QStringLiteral("Zapisano skórkę w folderze ") + folder));
        }
        QCOMPARE(ui.questions->questions, QStringList());
        QCOMPARE(ui.errorBox->errors, QStringList());
    }
};

QTEST_MAIN(SaveOwnershipTest)
#include "SaveOwnershipTest.moc"
