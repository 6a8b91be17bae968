#include "generator/banner/BannerBrowser.h"

#include "generator/banner/BannerAdjustment.h"
#include "generator/banner/ScriptBannerDom.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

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

BannerBrowser::BannerBrowser(QWidget* parent, ErrorReporter& errors, FactorySource factory)
    : errors_(errors), factory_(std::move(factory)), frame_(new QWidget(parent))
{
    InitBannerResources();
    frame_->setObjectName(QStringLiteral("WebBrowser1"));
    frame_->setFixedSize(470, 62);
}

BannerBrowser::~BannerBrowser()
{
    // The adjustment goes first, so that answers the dying page still hands out reach
    // nothing; then the view, unless its parent has already taken it down.
    adjustment_.reset();
    dom_.reset();
    view_.reset();
    delete frame_.data();
}

QWidget* BannerBrowser::Widget()
{
    return frame_;
}

WebView* BannerBrowser::View() const
{
    return view_.get();
}

void BannerBrowser::Navigate(const QUrl& url)
{
    pendingUrl_ = url;
    if (started_)
        return StartLoading();
    // Creating the view starts the engine, which takes longer than the whole window.
    frame_->installEventFilter(this);
    QTimer::singleShot(kLatestStartMs, this, &BannerBrowser::StartLoading);
}

bool BannerBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_ && event->type() == QEvent::Paint) {
        frame_->removeEventFilter(this);
        // Queued, so the paint under way reaches the screen first.
        QTimer::singleShot(0, this, &BannerBrowser::StartLoading);
    }
    return false;
}

void BannerBrowser::WebBrowser1DocumentComplete()
{
    if (adjustment_)
        adjustment_->WebBrowser1DocumentComplete();
}

void BannerBrowser::OnPageAdjusted(std::function<void()> callback)
{
    pageAdjusted_ = std::move(callback);
}

void BannerBrowser::StartLoading()
{
    if (pendingUrl_.isEmpty() || !frame_)
        return;
    if (StartBrowser())
        view_->Load(pendingUrl_);
    pendingUrl_.clear();
}

bool BannerBrowser::StartBrowser()
{
    if (started_)
        return view_ != nullptr;
    started_ = true;
    WebViewFactory* factory = factory_ ? factory_() : nullptr;
    if (!factory)
        return false;
    view_ = factory->CreateView(frame_, WebViewOptions {});
    if (!view_)
        return false;
    QWidget* widget = view_->Widget();
    widget->setGeometry(frame_->rect());
    widget->show();
    dom_ = std::make_unique<ScriptBannerDom>(*view_);
    adjustment_ = std::make_unique<BannerAdjustment>(*dom_, errors_);
    adjustment_->OnAdjusted([this] {
        if (pageAdjusted_)
            pageAdjusted_();
    });
    // A failed load completes too: the browser then shows its own error page, which is
    // adjusted like any other.
    view_->OnLoadFinished([this](bool) { WebBrowser1DocumentComplete(); });
    return true;
}

}  // namespace kelvora
