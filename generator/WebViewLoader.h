#pragma once

#include "generator/WebViewPlugin.h"

#include <QString>
#include <QStringList>

namespace kelvora {

// The plugin's file name, the same in the build tree and installed.
inline constexpr char kWebViewPluginFile[] = "kelvora-webview.so";

// Where the program looks for the plugin, in this order: beside the program (the build
// tree), then in the program's own library folder beside bin/ (installed, under any prefix).
QStringList WebViewPluginPaths();

// The result of looking for the plugin: the factory, or null and why not.
struct WebViewPluginLoad {
    WebViewFactory* factory = nullptr;
    QString failure;
};

// Loads the first of paths that exists as the web view plugin. A missing plugin, a file
// that is no plugin of ours, or one that cannot be loaded gives a failure naming the file.
WebViewPluginLoad LoadWebViewPlugin(const QStringList& paths);

// Why the browser engine would end this very process if it started here, or an empty text:
// it needs a /dev/shm it can write into for its shared memory, or it ends the whole program,
// not just its views. (That it cannot start as root with its sandbox on, the plugin checks.)
QString EngineStartProblem();

// The program's plugin, loaded from WebViewPluginPaths() on the first call and kept for
// the rest of the run; null when it cannot be loaded, or when the engine could not start
// (EngineStartProblem, and then the plugin is not loaded at all), which the first call
// reports on standard error in one line.
WebViewFactory* SharedWebViewFactory();

}  // namespace kelvora
