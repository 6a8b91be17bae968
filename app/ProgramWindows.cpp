#include "app/ProgramWindows.h"

#include "about/Unit2.h"
#include "app/DisplayCheck.h"
#include "app/StartArguments.h"
#include "generation/BuildConstants.h"
#include "generator/WebViewPlugin.h"
#include "generator/banner/BannerBrowser.h"
#include "generator/banner/BannerReference.h"
#include "generator/controls/QtTranslations.h"
#include "generator/preview/WebViewPreview.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace kelvora {

namespace {

// The folders the toolkit looks for its window platforms in, before the application exists.
QStringList PlatformFolders()
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Whether a platform plugin of this name is installed: its usual file name is looked for
// first, which is all a normal start costs; otherwise the names the plugins declare are read
// (some plugins serve names other than their file's, as the Wayland ones do).
bool PlatformInstalled(const std::string& name)
{
    const QString wanted = QString::fromStdString(name);
    const QStringList folders = PlatformFolders();
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/libq") + wanted + QStringLiteral(".so")))
            return true;
    }
    for (const QString& folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files);
        for (const QFileInfo& file : files) {
            const QJsonArray keys = QPluginLoader(file.filePath())
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys) {
                if (key.toString().compare(wanted, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

ProgramWindows::ProgramWindows(WindowServices services)
    // The About window is a tool window of the main window, so it stays in front of it.
    : form4_(std::make_unique<TForm4>(std::move(services))), form2_(std::make_unique<TForm2>(form4_.get()))
{
    QObject::connect(form4_.get(), &TForm4::aboutRequested, form2_.get(), &TForm2::ShowAbout);
}

ProgramWindows::~ProgramWindows()
{
    form2_.reset();
    form4_.reset();
    ReleaseBannerReferences();
}

WindowServices ProgramServices()
{
    WindowServices services;
    services.makeBanner = [](QWidget* parent, ErrorReporter& errors) -> std::unique_ptr<BannerView> {
        return std::make_unique<BannerBrowser>(parent, errors);
    };
    services.makePreviewBrowser = [](QWidget* parent, const QString& folder) -> std::unique_ptr<PreviewBrowser> {
        return MakeWebViewPreview(parent, folder);
    };
    return services;
}

void OpenAtStart(TForm4& window, const QString& path)
{
    // As a drop onto the window: a file is a settings file, anything else a skin folder,
    // whose reading says what is wrong with it.
    if (QFileInfo(path).isFile())
        window.LoadSettingsFile(path);
    else
        window.OpenSkinFolder(path);
}

int RunProgram(int argc, char* argv[], const StartupHooks& hooks)
{
    // --help and --version need no display.
    if (const auto answer = AnswerWithoutWindow(std::vector<std::string>(argv, argv + argc))) {
        errno = 0;
        if (WriteAnswer(std::cout, answer->kind == StartRequest::Kind::Help ? StartHelpText() : StartVersionText()))
            return 0;
        const int reason = errno;
        std::fprintf(stderr, "kelvora-skin-generator: cannot write to standard output%s%s\n", reason ? ": " : "",
                     reason ? std::strerror(reason) : "");
        return 1;
    }
    // Without a display the toolkit aborts with a core dump; a clear word is kinder.
    DisplayConnection checked;
    if (const auto missing = MissingDisplay(
            std::vector<std::string>(argv, argv + argc),
            [](const char* name) -> const char* { return std::getenv(name); }, PlatformInstalled, &checked)) {
        std::fprintf(stderr,
                     "kelvora-skin-generator: cannot open its window: %s. The window needs a display; "
                     "kelvora-skin builds skins without one.\n",
                     missing->c_str());
        return 1;
    }
    PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    checked.Close();  // the toolkit's own connection is open now
    // What the toolkit left of the arguments, once it took its own options.
    const StartRequest request = ReadStartArguments(std::vector<std::string>(argv, argv + argc));
    if (request.kind == StartRequest::Kind::Refused) {
        std::fprintf(stderr, "kelvora-skin-generator: %s\n", request.refusal.c_str());
        return 2;
    }
    SetUpApplication();

    WindowServices services = ProgramServices();
    if (hooks.services)
        hooks.services(services);
    ProgramWindows windows(std::move(services));
    if (hooks.windows)
        hooks.windows(windows);
    windows.MainWindow().show();
    if (request.open)
        OpenAtStart(windows.MainWindow(), QString::fromLocal8Bit(request.open->c_str()));
    return QApplication::exec();
}

void SetUpApplication()
{
    // The name, not the display name: Qt appends a display name to every window title,
    // and the captions already say who they are. The error box reads it as its caption.
    QApplication::setApplicationName(QString::fromUtf8(build::kProgramName));
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvora-skin-generator"));
    if (!LoadQtTranslations())
        QTextStream(stderr) << "kelvora-skin-generator: Qt's Polish translations are not installed;"
                               " Qt's dialogs stay in English\n";
}

}  // namespace kelvora
