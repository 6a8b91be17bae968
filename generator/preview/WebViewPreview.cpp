#include "generator/preview/WebViewPreview.h"

#include "generator/WebViewLoader.h"
#include "generator/WebViewPlugin.h"

#include <QDir>
#include <QSaveFile>

namespace kelvora {
namespace {

// The portal's pages are laid out for 760 pixels and a margin; at this zoom they fit the
// view's width beside its scroll bar.
constexpr double kZoom = 0.75;

class WebViewPreview : public PreviewBrowser {
public:
    explicit WebViewPreview(std::unique_ptr<WebView> view) : view_(std::move(view))
    {
        view_->OnLoadFinished([this](bool ok) { emit loaded(ok); });
    }

    QWidget* Widget() override { return view_->Widget(); }

    // A page given as text travels as a data: URL, which the engine refuses past 2 MB of
    // percent-encoding: a long page would show as nothing. So the page goes into the skin
    // folder, where its style sheet and pictures are, and is loaded from there.
    void ShowPage(const QString& html, const QString& skinFolder) override
    {
        const QDir skin(skinFolder);
        const QString path = skin.absoluteFilePath(QStringLiteral(".kelvora-preview.html"));
        QSaveFile file(path);
        // The mark of UTF-8 first: it outweighs the character set the page declares.
        if (file.open(QIODevice::WriteOnly) && file.write("\xEF\xBB\xBF") == 3 && file.write(html.toUtf8()) >= 0
            && file.commit()) {
            view_->Load(QUrl::fromLocalFile(path));
            return;
        }
        view_->SetHtml(html, QUrl::fromLocalFile(skin.absolutePath() + u'/'));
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
    // An engine that cannot start here gives no view, and the page says it has no browser.
    std::unique_ptr<WebView> view = factory.CreateView(parent, options);
    if (!view)
        return nullptr;
    return std::make_unique<WebViewPreview>(std::move(view));
}

std::unique_ptr<PreviewBrowser> MakeWebViewPreview(QWidget* parent, const QString& folder)
{
    WebViewFactory* factory = SharedWebViewFactory();
    if (!factory)
        return nullptr;
    return MakeWebViewPreview(parent, folder, *factory);
}

}  // namespace kelvora
