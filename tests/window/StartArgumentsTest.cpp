// The window program's command line: a skin folder or a settings file named at start opens as
// "otwórz skórkę" and "wczytaj ustawienia" do, and the arguments the toolkit leaves are read.
#include "WindowFixture.h"

#include "app/ProgramWindows.h"
#include "app/StartArguments.h"
#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::testing::WindowUnderTest;

namespace {

// One command line and what has to be read from it.
struct ArgumentsCase {
    const char* name;
    // The program's own name comes first, as in argv.
    std::vector<std::string> arguments;
    StartRequest::Kind kind;
    // Empty when the window starts with nothing to open, and also when the arguments are refused.
    std::optional<std::string> open;
    // The exact message of a refusal, compared word for word; empty for arguments that are
    // accepted.
    std::string refusal;
};

}  // namespace

// The first three tests give OpenAtStart a path and a live window. The last one needs no window,
// as it only checks how arguments are read.
class StartArgumentsTest : public QObject {
    Q_OBJECT

private slots:
    void skinFolderNamedAtStartOpensAsTheOpenCommandDoes()
    {
        QTemporaryDir temporary;
        const QString folder = QDir(temporary.path()).filePath(QStringLiteral("zielona"));
        QVERIFY(QDir().mkpath(folder));
        SkinSettings settings;
        settings.SetText(SettingId::SiteName, "Strona Oli");
        settings.SetText(SettingId::SkinName, "zielona");
        SkinDocumentSet documents;
        ProgressLog log;
        // The skin is made by the generator and the writer directly, without a window, so the
        // window opens a complete skin that it has no earlier knowledge of.
        RunGeneration(settings, documents, log);
        // A skin with missing pictures would be a poor start for the test, so it stops here and
        // not at a confusing failure later.
        QVERIFY(SaveSkin(documents, folder.toStdString(), ProgramFolder()).missingPictures.empty());

        WindowUnderTest ui;
        OpenAtStart(*ui.window, folder);
        QCOMPARE(ui.errorBox->errors, QStringList());
        QVERIFY(ui.folderPicker->directoriesOnEntry.empty());  // named, not asked for
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Strona Oli"));
        QCOMPARE(ui.Field("SkinName")->text(), QStringLiteral("zielona"));
        // The next save goes back to it.
        QCOMPARE(ui.Find<QLineEdit>(QStringLiteral("TargetFolder"))->text(), folder);
    }

    void settingsFileNamedAtStartIsLoaded()
    {
        QTemporaryDir temporary;
        const QString file = QDir(temporary.path()).filePath(QStringLiteral("projekt.json"));
        QFile json(file);
        QVERIFY(json.open(QIODevice::WriteOnly));
        json.write("{\"SiteName\": \"Z pliku\", \"PageBg\": \"#102030\"}");
        // Closing flushes the written bytes; without it the window might read an empty or partial
        // file, as the QFile lives until the end of the test.
        json.close();

        WindowUnderTest ui;
        OpenAtStart(*ui.window, file);
        QCOMPARE(ui.errorBox->errors, QStringList());
        QCOMPARE(ui.Field("SiteName")->text(), QStringLiteral("Z pliku"));
        QCOMPARE(ui.window->Settings().Text(SettingId::PageBg), std::string("#102030"));
    }

    // The folder exists but is empty, so the refusal is about its content and not about a wrong
    // path. It takes one error and leaves the settings as they were.
    void folderThatIsNoSkinIsRefusedAsTheOpenCommandRefusesIt()
    {
        QTemporaryDir temporary;
        WindowUnderTest ui;
        const SkinSettings before = ui.window->Settings();
        OpenAtStart(*ui.window, temporary.path());
        QCOMPARE(ui.errorBox->errors.size(), 1);
        QCOMPARE(ui.window->Settings(), before);
    }

    void argumentsLeftByTheToolkit()
    {
        // After "--" even "-x" is a path. In the browser engine's row, "--no-sandbox" is passed
        // over and "--disable-gpu" after "--webEngineArgs" is not taken as an unknown option,
        // which leaves "skin" as the one folder.
        const std::vector<ArgumentsCase> cases {
            {"nothing", {"kelvora-skin-generator"}, StartRequest::Kind::Window, std::nullopt, ""},
            {"folder", {"kelvora-skin-generator", "skins/blue"}, StartRequest::Kind::Window, "skins/blue", ""},
            {"folder after --", {"kelvora-skin-generator", "--", "-x"}, StartRequest::Kind::Window, "-x", ""},
            {"browser engine's options",
             {"kelvora-skin-generator", "--no-sandbox", "skin", "--webEngineArgs", "--disable-gpu"},
             StartRequest::Kind::Window,
             "skin",
             ""},
            {"two folders",
             {"kelvora-skin-generator", "a", "b"},
             StartRequest::Kind::Refused,
             std::nullopt,
             "one skin folder at a time: a and b were given"},
            {"unknown option",
             {"kelvora-skin-generator", "--bogus"},
             StartRequest::Kind::Refused,
             std::nullopt,
             "unknown option --bogus; run with --help for the options"},
        };
        for (const ArgumentsCase& argumentsCase : cases) {
            const StartRequest request = ReadStartArguments(argumentsCase.arguments);
            // The row's name is the failure message, since all rows share these lines. The first
            // failure ends the test, so later rows are not tried.
            QVERIFY2(request.kind == argumentsCase.kind, argumentsCase.name);
            QVERIFY2(request.open == argumentsCase.open, argumentsCase.name);
            QCOMPARE(request.refusal, argumentsCase.refusal);
        }
        // These lines still hold the toolkit's own options: "-platform" and its value "xcb" have
        // to be passed over to reach "--help".
        QVERIFY(AnswerWithoutWindow({"kelvora-skin-generator", "-platform", "xcb", "--help"})->kind
                == StartRequest::Kind::Help);
        QVERIFY(AnswerWithoutWindow({"kelvora-skin-generator", "--version"})->kind == StartRequest::Kind::Version);
        // After "--" the word "--help" is a path to open, so there is no answer without a window
        // and the result is empty.
        QVERIFY(!AnswerWithoutWindow({"kelvora-skin-generator", "--", "--help"}));
    }
};

QTEST_MAIN(StartArgumentsTest)
#include "StartArgumentsTest.moc"
