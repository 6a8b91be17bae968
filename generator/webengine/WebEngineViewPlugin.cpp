#include "generator/webengine/WebEngineViewPlugin.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QQuickWindow>
#include <QTextStream>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

namespace kelvora {
namespace {

// Lets a view load the files inside one folder and nothing else. Paths are compared with
// their links resolved, so neither "..", nor a link inside the folder, leads out of it.
class FolderOnly : public QWebEngineUrlRequestInterceptor {
public:
    FolderOnly(const QString& folder, QObject* parent)
        : QWebEngineUrlRequestInterceptor(parent), folder_(QFileInfo(folder).canonicalFilePath() + u'/')
    {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        // A page given as text arrives as a data: address.
        if (url.scheme() == QStringLiteral("data"))
            return;
        // A file that does not exist has no canonical path, and is refused like one outside.
        const QString file = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
        info.block(folder_.size() == 1 || !file.startsWith(folder_));
    }

private:
    QString folder_;
};

// A page that stays where the program puts it: links and forms of the page lead nowhere.
class StayingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool) override
    {
        return type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted
            && type != NavigationTypeBackForward;
    }
};

class WebEngineView : public WebView {
public:
    WebEngineView(QWidget* parent, const WebViewOptions& options)
        : view_(new QWebEngineView(parent)), zoom_(options.zoom)
    {
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        if (!options.followLinks)
            view_->setPage(new StayingPage(view_));
        QWebEnginePage* page = view_->page();
        page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, options.javaScript);
        if (!options.onlyInsideFolder.isEmpty())
            page->setUrlRequestInterceptor(new FolderOnly(options.onlyInsideFolder, page));
        // The view is the connections' context, so they end with it, before this object.
        QObject::connect(page, &QWebEnginePage::loadFinished, view_, [this](bool ok) { ReportLoadFinished(ok); });
    }

    ~WebEngineView() override { delete view_.data(); }

    QWidget* Widget() const override { return view_; }

    void Load(const QUrl& url) override
    {
        if (!view_)
            return;
        view_->setZoomFactor(zoom_);
        view_->load(url);
    }

    void SetHtml(const QString& html, const QUrl& baseUrl) override
    {
        if (!view_)
            return;
        // The engine keeps a zoom per site, and a page given as text is a site of its own.
        view_->setZoomFactor(zoom_);
        view_->setHtml(html, baseUrl);
    }

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (!view_)
            return;
        // The engine drops the callback, uncalled, when the page goes away first.
        view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                     [done = std::move(done)](const QVariant& result) {
                                         if (done)
                                             done(result);
                                     });
    }

private:
    QPointer<QWebEngineView> view_;
    double zoom_;
};

}  // namespace

WebEngineViewPlugin::WebEngineViewPlugin()
{
    // Before the first view, which makes the engine's first Qt Quick window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

std::unique_ptr<WebView> WebEngineViewPlugin::CreateView(QWidget* parent, const WebViewOptions& options)
{
    // The engine ends the whole process when it is started as root with its sandbox on.
    if (!EngineCanStart())
        return nullptr;
    return std::make_unique<WebEngineView>(parent, options);
}

bool WebEngineViewPlugin::EngineCanStart()
{
    static const bool canStart = [] {
        const bool sandboxOff = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")
            || qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").contains(QStringLiteral("--no-sandbox"))
            || QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
        if (geteuid() != 0 || sandboxOff)
            return true;
        QTextStream(stderr) << QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                            << ": the browser engine cannot start as root with its sandbox on"
                               " (QTWEBENGINE_DISABLE_SANDBOX=1 turns it off); the window shows no web pages\n";
        return false;
    }();
    return canStart;
}

}  // namespace kelvora
