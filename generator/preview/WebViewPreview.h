#pragma once

#include "generator/WindowServices.h"

#include <memory>

namespace kelvora {

class WebViewFactory;

// The preview's browser on a view of the web view plugin: the page's scripts off, its links
// going nowhere, nothing loaded from outside folder, the portal's pages zoomed to fit.
// None when there is no plugin; the plugin is loaded on the first call.
std::unique_ptr<PreviewBrowser> MakeWebViewPreview(QWidget* parent, const QString& folder);
// The same with a given factory.
std::unique_ptr<PreviewBrowser> MakeWebViewPreview(QWidget* parent, const QString& folder, WebViewFactory& factory);

}  // namespace kelvora
