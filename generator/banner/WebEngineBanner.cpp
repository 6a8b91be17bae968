#include "generator/banner/WebEngineBanner.h"

#include "generator/banner/BannerAdjustment.h"
#include "generator/banner/WebEngineBannerDom.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// The bundled banner page lives in this static library, so its resources are registered
// explicitly; this has to happen outside any namespace.
static void InitBannerResources() { Q_INIT_RESOURCE(banner_page); }

namespace kelvora {

WebEngineBanner::WebEngineBanner(QWidget* parent, ErrorReporter& errors)
    : errors_(errors), view_(new QWebEngineView(parent)) {
    InitBannerResources();
    view_->setObjectName(QStringLiteral("WebBrowser1"));
    view_->setFixedSize(470, 62);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
}

WebEngineBanner::~WebEngineBanner() {
    // The adjustment goes first, so that answers the dying page still hands out reach
    // nothing; then the view, unless its parent has already taken it down.
    adjustment_.reset();
    dom_.reset();
    delete view_.data();
}

void WebEngineBanner::PrepareApplication() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

QWidget* WebEngineBanner::Widget() { return view_; }

void WebEngineBanner::Navigate(const QUrl& url) {
    QTimer::singleShot(0, view_, [this, url] {
        StartBrowser();
        view_->load(url);
    });
}

void WebEngineBanner::WebBrowser1DocumentComplete() {
    if (adjustment_) adjustment_->WebBrowser1DocumentComplete();
}

void WebEngineBanner::StartBrowser() {
    if (dom_) return;
    QWebEnginePage* page = view_->page();
    dom_ = std::make_unique<WebEngineBannerDom>(page);
    adjustment_ = std::make_unique<BannerAdjustment>(*dom_, errors_);
    // A failed load completes too: the browser then shows its own error page, which is
    // adjusted like any other.
    QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this](bool) { WebBrowser1DocumentComplete(); });
}

}  // namespace kelvora
