#include "generator/WebViewLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QTextStream>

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

WebViewFactory* SharedWebViewFactory()
{
    static const WebViewPluginLoad load = [] {
        WebViewPluginLoad result = LoadWebViewPlugin(WebViewPluginPaths());
        if (!result.factory)
            QTextStream(stderr) << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << ": "
                                << result.failure << "; the window shows no web pages\n";
        return result;
    }();
    return load.factory;
}

}  // namespace kelvora
