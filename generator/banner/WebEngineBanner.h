#pragma once

#include "generator/WindowServices.h"

#include <QPointer>
#include <QUrl>

#include <memory>

class QWebEngineView;

namespace kelvora {

class BannerAdjustment;
class WebEngineBannerDom;

// The header's banner browser on Qt WebEngine: a 470 by 62 view without a context menu,
// whose every completed load, an error page included, goes through the banner adjustment.
class WebEngineBanner : public BannerView {
public:
    WebEngineBanner(QWidget* parent, ErrorReporter& errors);
    ~WebEngineBanner() override;

    // Sets what Qt WebEngine needs from the application; call before QApplication exists.
    static void PrepareApplication();

    QWidget* Widget() override;
    // Loading starts once the event loop runs, so the window it sits in is shown first.
    void Navigate(const QUrl& url) override;

    // The adjustment run on each completed load, reached here for tests.
    void WebBrowser1DocumentComplete();

private:
    // Creates the page, which starts the browser's engine, and connects its events.
    void StartBrowser();

    ErrorReporter& errors_;
    QPointer<QWebEngineView> view_;
    std::unique_ptr<WebEngineBannerDom> dom_;
    std::unique_ptr<BannerAdjustment> adjustment_;
};

}  // namespace kelvora
