#pragma once

// The web views of the window come from a plugin of the program's own, so that the program
// itself links no browser engine and starts without loading one: the engine is loaded with
// the plugin, after the window has been painted. This header is all the program and the
// plugin share; it needs Qt Core and Qt Widgets only.
//
// Using it:
//
//     PrepareApplicationForWebViews();          // once, before the QApplication
//     QApplication application(argc, argv);
//     ...
//     if (WebViewFactory* factory = SharedWebViewFactory()) {   // WebViewLoader.h
//         WebViewOptions options;
//         options.javaScript = false;
//         options.onlyInsideFolder = folder;
//         if (std::unique_ptr<WebView> view = factory->CreateView(parent, options)) {
//             view->OnLoadFinished([](bool ok) { ... });
//             view->SetHtml(html, QUrl::fromLocalFile(folder + "/"));
//         }
//     }
//
// The plugin is never unloaded, so its views and their callbacks may live until the end.

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtPlugin>

#include <functional>
#include <memory>
#include <utility>

class QWidget;

namespace kelvora {

// What a view may do; the defaults suit a page from the web, such as the header's banner.
struct WebViewOptions {
    // Whether the page's own scripts run. Scripts of the program (WebView::RunScript) run
    // either way.
    bool javaScript = true;
    // When not empty, an absolute folder: the view then loads only files inside it (and
    // pages given with SetHtml), and refuses every other request, the web included.
    QString onlyInsideFolder;
    // Whether a click on a link or a form of the page takes the view to another page.
    bool followLinks = true;
    // How large the pages are drawn; 1 is their own size.
    double zoom = 1.0;
};

// One browser view. Its widget is a child of the parent it was created with and has no
// context menu; the parent's end takes the widget down, after which the operations below
// do nothing. Destroying the view destroys its widget.
//
// The view's events (the signals of a Qt view) are reported through the callbacks set with
// the On... operations, always on the window thread; a callback set again replaces the one
// before, an empty one reports nothing.
class WebView {
public:
    virtual ~WebView() = default;

    // The view's widget; null once its parent has taken it down.
    virtual QWidget* Widget() const = 0;
    // Starts loading url; returns at once.
    virtual void Load(const QUrl& url) = 0;
    // Shows html as a page at baseUrl, against which its relative links resolve.
    virtual void SetHtml(const QString& html, const QUrl& baseUrl = {}) = 0;
    // Runs script in the current page, in a world of its own apart from the page's scripts,
    // and hands its result to done. done is never called when the page goes away first.
    virtual void RunScript(const QString& script, std::function<void(const QVariant& result)> done) = 0;

    // A load has ended: ok is false when it failed, and the view then shows the engine's
    // own error page. A page made of frames reports once, when the whole page has loaded.
    void OnLoadFinished(std::function<void(bool ok)> callback) { loadFinished_ = std::move(callback); }

protected:
    // For the plugin: report the events.
    void ReportLoadFinished(bool ok) const
    {
        if (loadFinished_)
            loadFinished_(ok);
    }

private:
    std::function<void(bool)> loadFinished_;
};

// What the plugin offers: the QObject its QPluginLoader instance() returns implements this.
class WebViewFactory {
public:
    virtual ~WebViewFactory() = default;

    // A new view inside parent, empty until it is told to load something; null when the
    // engine cannot start in this process, which the plugin then says on standard error.
    virtual std::unique_ptr<WebView> CreateView(QWidget* parent, const WebViewOptions& options) = 0;
};

// Sets what the browser engine needs from the application before the QApplication exists,
// without loading the engine: contexts shared between windows, and no OpenGL for the
// window system, since the engine's pages are drawn by Qt Quick's software renderer (the
// plugin chooses it as it loads), which is quicker to start than OpenGL and draws the
// window's small still pages well.
//
// Kept off OpenGL on purpose, the toolkit says at every start that it found no OpenGL context
// ("Cannot create platform OpenGL context, neither GLX nor EGL are enabled") and no graphics
// backend ("No suitable graphics backend found"). Neither line tells the user of anything to
// mend, so these two, and only these, are not passed on.
namespace detail {
inline QtMessageHandler passedOn = nullptr;

inline void LeaveOutOpenGlNotices(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg
        && (message.contains(QLatin1String("Cannot create platform OpenGL context"))
            || message.trimmed() == QLatin1String("No suitable graphics backend found")))
        return;
    passedOn(type, context, message);
}
}  // namespace detail

inline void PrepareApplicationForWebViews()
{
    if (!detail::passedOn)
        detail::passedOn = qInstallMessageHandler(detail::LeaveOutOpenGlNotices);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    // The engine's report on its graphics set-up, printed at every start, is of no use here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

}  // namespace kelvora

#define KELVORA_WEB_VIEW_FACTORY_IID "org.kelvora.SkinGenerator.WebViewFactory/1"
Q_DECLARE_INTERFACE(kelvora::WebViewFactory, KELVORA_WEB_VIEW_FACTORY_IID)
