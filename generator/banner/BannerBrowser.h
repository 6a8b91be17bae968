#pragma once

#include "generator/WebViewLoader.h"
#include "generator/WindowServices.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <memory>

namespace kelvora {

class BannerAdjustment;
class ScriptBannerDom;

// The header's banner browser: a 470 by 62 frame that holds a view of the web view plugin
// once the window around it has been painted, so the window never waits for the browser
// engine. Every completed load, an error page included, goes through the banner adjustment.
// Without a plugin the frame stays empty.
class BannerBrowser : public QObject, public BannerView {
public:
    using FactorySource = std::function<WebViewFactory*()>;

    // factory is asked for the plugin when the browser starts.
    BannerBrowser(QWidget* parent, ErrorReporter& errors, FactorySource factory = SharedWebViewFactory);
    ~BannerBrowser() override;

    // The banner's place in the header; the browser view fills it once it has started.
    QWidget* Widget() override;
    // The browser starts, and loads url, once the frame has been painted.
    void Navigate(const QUrl& url) override;

    // The browser view; null until the browser has started, and without a plugin.
    WebView* View() const;

    // The adjustment run on each completed load.
    void WebBrowser1DocumentComplete();

    // Called each time an adjustment has run to its end, so the page is shown as it stays.
    void OnPageAdjusted(std::function<void()> callback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartLoading();
    // Makes the view and its page, which starts the browser's engine; false without a plugin.
    bool StartBrowser();

    ErrorReporter& errors_;
    FactorySource factory_;
    QPointer<QWidget> frame_;
    std::unique_ptr<WebView> view_;
    bool started_ = false;
    QUrl pendingUrl_;
    std::function<void()> pageAdjusted_;
    std::unique_ptr<ScriptBannerDom> dom_;
    std::unique_ptr<BannerAdjustment> adjustment_;
};

}  // namespace kelvora
