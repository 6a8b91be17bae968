#include "generator/WebViewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTextStream>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace kelvora {

QStringList WebViewPluginPaths()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString file = QString::fromLatin1(kWebViewPluginFile);
    return {programFolder.filePath(file),
            QDir::cleanPath(programFolder.filePath(QStringLiteral(KELVORA_PLUGIN_DIR_FROM_BIN "/") + file))};
}

WebViewPluginLoad LoadWebViewPlugin(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded, not even at the exit: its views and the engine live until the
        // program ends, and the engine's own clean-up runs after the application object's.
        auto* loader = new QPluginLoader(path, QCoreApplication::instance());
        loader->setLoadHints(QLibrary::PreventUnloadHint);
        QObject* instance = loader->instance();
        if (!instance)
            return {nullptr, QStringLiteral("%1 cannot be loaded: %2").arg(path, loader->errorString())};
        if (auto* factory = qobject_cast<WebViewFactory*>(instance))
            return {factory, {}};
        return {nullptr, QStringLiteral("%1 is no web view plugin of this program").arg(path)};
    }
    return {nullptr, QStringLiteral("no web view plugin at %1").arg(paths.join(QStringLiteral(" or ")))};
}

namespace {

// The engine makes its shared memory as files in /dev/shm and ends the process when it cannot;
// the same is tried here, with a file of its own that is removed at once.
QString SharedMemoryProblem()
{
    char name[] = "/dev/shm/.kelvora-skin-generator.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return QStringLiteral("the browser engine cannot make its shared memory in /dev/shm (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    ::unlink(name);
    ::close(fd);
    return {};
}

}  // namespace

QString EngineStartProblem()
{
    return SharedMemoryProblem();
}

WebViewFactory* SharedWebViewFactory()
{
    static const WebViewPluginLoad load = [] {
        const QString problem = EngineStartProblem();
        WebViewPluginLoad result = problem.isEmpty() ? LoadWebViewPlugin(WebViewPluginPaths())
                                                     : WebViewPluginLoad {nullptr, problem};
        if (!result.factory)
            QTextStream(stderr) << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << ": "
                                << result.failure << "; the window shows no web pages\n";
        return result;
    }();
    return load.factory;
}

}  // namespace kelvora
