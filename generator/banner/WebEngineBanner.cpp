#include "generator/banner/WebEngineBanner.h"

#include "generator/banner/BannerAdjustment.h"
#include "generator/banner/WebEngineBannerDom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// The bundled banner page lives in this static library, so its resources are registered
// explicitly; this has to happen outside any namespace.
static void InitBannerResources()
{
    Q_INIT_RESOURCE(banner_page);
}

namespace kelvora {
namespace {

// Where no paint comes (a window never shown), the browser starts after this long.
constexpr int kLatestStartMs = 1000;

}  // namespace

WebEngineBanner::WebEngineBanner(QWidget* parent, ErrorReporter& errors) : errors_(errors), frame_(new QWidget(parent))
{
    InitBannerResources();
    frame_->setObjectName(QStringLiteral("WebBrowser1"));
    frame_->setFixedSize(470, 62);
}

WebEngineBanner::~WebEngineBanner()
{
    // The adjustment goes first, so that answers the dying page still hands out reach
    // nothing; then the view, unless its parent has already taken it down.
    adjustment_.reset();
    dom_.reset();
    delete frame_.data();
}

void WebEngineBanner::PrepareApplication()
{
    // The banner is a small still page, which Qt Quick's software renderer draws well, so
    // the program does without OpenGL: starting it costs more than showing the whole window.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine's report on its graphics set-up, printed at every start, is of no use here.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

QWidget* WebEngineBanner::Widget()
{
    return frame_;
}

QWebEngineView* WebEngineBanner::View() const
{
    return view_;
}

void WebEngineBanner::Navigate(const QUrl& url)
{
    pendingUrl_ = url;
    if (view_)
        return StartLoading();
    // Creating the view starts the engine, which takes longer than the whole window.
    frame_->installEventFilter(this);
    QTimer::singleShot(kLatestStartMs, this, &WebEngineBanner::StartLoading);
}

bool WebEngineBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_ && event->type() == QEvent::Paint) {
        frame_->removeEventFilter(this);
        // Queued, so the paint under way reaches the screen first.
        QTimer::singleShot(0, this, &WebEngineBanner::StartLoading);
    }
    return false;
}

void WebEngineBanner::WebBrowser1DocumentComplete()
{
    if (adjustment_)
        adjustment_->WebBrowser1DocumentComplete();
}

void WebEngineBanner::StartLoading()
{
    if (pendingUrl_.isEmpty() || !frame_)
        return;
    StartBrowser();
    view_->load(pendingUrl_);
    pendingUrl_.clear();
}

void WebEngineBanner::StartBrowser()
{
    if (view_)
        return;
    view_ = new QWebEngineView(frame_);
    view_->setGeometry(frame_->rect());
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->show();
    QWebEnginePage* page = view_->page();
    dom_ = std::make_unique<WebEngineBannerDom>(page);
    adjustment_ = std::make_unique<BannerAdjustment>(*dom_, errors_);
    // A failed load completes too: the browser then shows its own error page, which is
    // adjusted like any other.
    QObject::connect(page, &QWebEnginePage::loadFinished, this, [this](bool) { WebBrowser1DocumentComplete(); });
}

}  // namespace kelvora
