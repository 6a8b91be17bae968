#include "generator/preview/WebViewPreview.h"

#include "generator/WebViewLoader.h"
#include "generator/WebViewPlugin.h"

#include <QDir>

namespace kelvora {
namespace {

// The portal's pages are laid out for 760 pixels and a margin; at this zoom they fit the
// view's width beside its scroll bar.
constexpr double kZoom = 0.75;

class WebViewPreview : public PreviewBrowser {
public:
    explicit WebViewPreview(std::unique_ptr<WebView> view) : view_(std::move(view))
    {
        view_->OnLoadFinished([this](bool ok) {
            if (loaded)
                loaded(ok);
        });
    }

    QWidget* Widget() override { return view_->Widget(); }

    void ShowPage(const QString& html, const QString& skinFolder) override
    {
        view_->SetHtml(html, QUrl::fromLocalFile(QDir(skinFolder).absolutePath() + u'/'));
    }

private:
    std::unique_ptr<WebView> view_;
};

}  // namespace

std::unique_ptr<PreviewBrowser> MakeWebViewPreview(QWidget* parent, const QString& folder, WebViewFactory& factory)
{
    WebViewOptions options;
    options.javaScript = false;
    options.onlyInsideFolder = folder;
    options.followLinks = false;
    options.zoom = kZoom;
    return std::make_unique<WebViewPreview>(factory.CreateView(parent, options));
}

std::unique_ptr<PreviewBrowser> MakeWebViewPreview(QWidget* parent, const QString& folder)
{
    WebViewFactory* factory = SharedWebViewFactory();
    if (!factory)
        return nullptr;
    return MakeWebViewPreview(parent, folder, *factory);
}

}  // namespace kelvora
