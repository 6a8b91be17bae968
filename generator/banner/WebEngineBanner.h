#pragma once

#include "generator/WindowServices.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QWebEngineView;

namespace kelvora {

class BannerAdjustment;
class WebEngineBannerDom;

// The header's banner browser on Qt WebEngine: a 470 by 62 view without a context menu,
// whose every completed load, an error page included, goes through the banner adjustment.
class WebEngineBanner : public QObject, public BannerView {
public:
    WebEngineBanner(QWidget* parent, ErrorReporter& errors);
    ~WebEngineBanner() override;

    // Sets what Qt WebEngine needs from the application; call before QApplication exists.
    static void PrepareApplication();

    // The banner's place in the header; the browser view fills it once it has started.
    QWidget* Widget() override;
    // The browser starts, and loads url, once the window around the banner has been
    // painted, so the window never waits for the browser.
    void Navigate(const QUrl& url) override;

    // The browser view; null until the browser has started.
    QWebEngineView* View() const;

    // The adjustment run on each completed load.
    void WebBrowser1DocumentComplete();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartLoading();
    // Creates the view and its page, which starts the browser's engine, and connects the
    // page's events.
    void StartBrowser();

    ErrorReporter& errors_;
    QPointer<QWidget> frame_;
    QPointer<QWebEngineView> view_;
    QUrl pendingUrl_;
    std::unique_ptr<WebEngineBannerDom> dom_;
    std::unique_ptr<BannerAdjustment> adjustment_;
};

}  // namespace kelvora
