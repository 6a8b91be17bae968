#pragma once

#include "generator/WebViewPlugin.h"

#include <QObject>

namespace kelvora {

// The web view plugin: views on Qt WebEngine, drawn by Qt Quick's software renderer.
class WebEngineViewPlugin : public QObject, public WebViewFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELVORA_WEB_VIEW_FACTORY_IID)
    Q_INTERFACES(kelvora::WebViewFactory)

public:
    WebEngineViewPlugin();

    std::unique_ptr<WebView> CreateView(QWidget* parent, const WebViewOptions& options) override;

private:
    // Whether the engine can start in this process; says why not on standard error, once.
    static bool EngineCanStart();
};

}  // namespace kelvora
