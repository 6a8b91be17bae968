// The real banner browser on the web view plugin and Qt WebEngine: pages loaded, adjusted
// and read back from the page.
#include "generator/banner/BannerBrowser.h"
#include "generator/WindowServices.h"
#include "generator/banner/BannerReference.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <optional>

using namespace kelvora;

namespace {

constexpr int kLoadTimeout = 60000;

class RecordingErrors : public ErrorReporter {
public:
    void ShowError(const QString& text) override { shown << text; }
    QStringList shown;
};

// Runs script in the page's own world and waits for its result.
std::optional<QVariant> Evaluate(QWebEnginePage* page, const QString& script)
{
    std::optional<QVariant> result;
    QEventLoop loop;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (!result)
        loop.exec();
    return result;
}

// How the page's body looks now: its computed overflow, its own border style and its
// computed border, and the document's address.
QStringList BodyLook(QWebEnginePage* page)
{
    const auto look = Evaluate(
        page,
        QStringLiteral(
            "document.body ? [getComputedStyle(document.body).overflowX, getComputedStyle(document.body).overflowY,"
            " document.body.style.borderStyle, getComputedStyle(document.body).borderTopStyle] : ['no body']"));
    return look ? look->toStringList() : QStringList {QStringLiteral("no answer")};
}

// The engine's page behind a view of the plugin.
QWebEnginePage* PageOf(WebView* view)
{
    auto* engineView = view ? qobject_cast<QWebEngineView*>(view->Widget()) : nullptr;
    return engineView ? engineView->page() : nullptr;
}

const QStringList kAdjustedLook = {QStringLiteral("hidden"), QStringLiteral("hidden"), QStringLiteral("none"),
                                   QStringLiteral("none")};

}  // namespace

class BannerBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(pages_.isValid());
        // A page taller and wider than the banner, with a sunken border, so every step shows.
        Write(QStringLiteral("tall.html"),
              "<!DOCTYPE html><html><body style='border: 4px inset gray; margin: 0'>"
              "<div style='width: 900px; height: 400px'>Banner</div></body></html>");
        Write(QStringLiteral("frames.html"),
              "<!DOCTYPE html><html><body><iframe src='tall.html' width='600' height='200'></iframe>"
              "<iframe src='tall.html'></iframe></body></html>");
    }

    void init()
    {
        ReleaseBannerReferences();
        errors_ = std::make_unique<RecordingErrors>();
        header_ = std::make_unique<QWidget>();
        header_->resize(886, 73);
        banner_ = std::make_unique<BannerBrowser>(header_.get(), *errors_);
        banner_->Widget()->move(408, 1);
        header_->show();
    }

    void cleanup()
    {
        banner_.reset();
        header_.reset();
    }

    void TheBannerIsTheHeadersBrowser()
    {
        QWidget* place = banner_->Widget();
        QCOMPARE(place->parentWidget(), header_.get());
        QCOMPARE(place->size(), QSize(470, 62));
        QVERIFY(!banner_->View());

        // The browser starts once the header has been painted.
        banner_->Navigate(QUrl(QStringLiteral("about:blank")));
        QTRY_VERIFY_WITH_TIMEOUT(banner_->View(), kLoadTimeout);
        QWidget* view = banner_->View()->Widget();
        QVERIFY(qobject_cast<QWebEngineView*>(view));
        QCOMPARE(view->parentWidget(), place);
        QCOMPARE(view->geometry(), place->rect());
        QVERIFY(view->isVisible());
        QCOMPARE(view->contextMenuPolicy(), Qt::NoContextMenu);
    }

    void APageIsLoadedAndAdjusted_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<bool>("loads");
        QTest::newRow("the bundled banner page") << QUrl(QStringLiteral("qrc:/banner/banner.html")) << true;
        QTest::newRow("a local page with scroll bars and a border") << PageUrl(QStringLiteral("tall.html")) << true;
        QTest::newRow("a page with frames") << PageUrl(QStringLiteral("frames.html")) << true;
        // Port 9 is the discard service, closed on any machine that runs tests.
        QTest::newRow("an address that cannot be reached") << QUrl(QStringLiteral("http://127.0.0.1:9/")) << false;
    }

    void APageIsLoadedAndAdjusted()
    {
        QFETCH(QUrl, url);
        QFETCH(bool, loads);
        QWebEnginePage* page = StartedPage();
        QVERIFY(page);
        int adjusted = 0;
        banner_->OnPageAdjusted([&] { ++adjusted; });
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        banner_->Navigate(url);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kLoadTimeout);
        QCOMPARE(finished.first().first().toBool(), loads);
        QTRY_COMPARE_WITH_TIMEOUT(BodyLook(page), kAdjustedLook, kLoadTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(adjusted, 1, kLoadTimeout);

        QCOMPARE(errors_->shown, QStringList());
        QVERIFY(BannerDocument.Description().startsWith(QStringLiteral("HTML document ")));
        QVERIFY(BannerBody.Description().startsWith(QStringLiteral("BODY of ")));
        if (!loads) {
            // The browser's own error page, which has text to show.
            const auto text = Evaluate(page, QStringLiteral("document.body.innerText"));
            QVERIFY(text && !text->toString().trimmed().isEmpty());
        }
    }

    void ADocumentWithoutBodyShowsTheErrorAndTheNextPageIsAdjusted()
    {
        banner_->Navigate(QUrl(
            QStringLiteral("data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>")));
        QTRY_COMPARE_WITH_TIMEOUT(errors_->shown.size(), 1, kLoadTimeout);
        QWebEnginePage* page = PageOf(banner_->View());
        QVERIFY2(errors_->shown.first().contains(QStringLiteral("null")), qPrintable(errors_->shown.first()));
        QVERIFY(BannerDocument.IsEmpty());

        banner_->Navigate(PageUrl(QStringLiteral("tall.html")));
        QTRY_COMPARE_WITH_TIMEOUT(BodyLook(page), kAdjustedLook, kLoadTimeout);
        QCOMPARE(errors_->shown.size(), 1);
        QVERIFY(BannerDocument.Description().contains(QStringLiteral("tall.html")));
    }

    void TheBannerGoesAwayWhileItLoads()
    {
        banner_->Navigate(PageUrl(QStringLiteral("frames.html")));
        QTest::qWait(50);
        banner_.reset();
        QTest::qWait(500);
        QCOMPARE(errors_->shown, QStringList());
    }

    // The plugin's other kind of view: a page shown from a folder of its own, whose scripts
    // do not run and which loads nothing from outside the folder.
    void AViewKeptToItsFolder_data()
    {
        QTest::addColumn<bool>("keptToFolder");
        QTest::addColumn<QStringList>("seen");
        // The title, then the widths of a picture inside the folder, one outside it, one
        // reached through ".." and one through a link inside the folder to the outside one.
        QTest::newRow("a view with the defaults")
            << false
            << QStringList {QStringLiteral("ran"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"),
                            QStringLiteral("10")};
        QTest::newRow("a view without scripts, kept to its folder")
            << true
            << QStringList {QStringLiteral("before"), QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
                            QStringLiteral("0")};
    }

    void AViewKeptToItsFolder()
    {
        QFETCH(bool, keptToFolder);
        QFETCH(QStringList, seen);
        QTemporaryDir inside;
        QTemporaryDir outside;
        const char svg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
        WriteTo(inside.filePath(QStringLiteral("in.svg")), svg);
        WriteTo(outside.filePath(QStringLiteral("out.svg")), svg);
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("out.svg")), inside.filePath(QStringLiteral("link.svg"))));
        const QString upAndOut = QStringLiteral("../%1/out.svg").arg(QFileInfo(outside.path()).fileName());

        WebViewFactory* factory = SharedWebViewFactory();
        QVERIFY(factory);
        WebViewOptions options;
        if (keptToFolder) {
            options.javaScript = false;
            options.onlyInsideFolder = inside.path();
        }
        std::unique_ptr<WebView> view = factory->CreateView(header_.get(), options);
        std::optional<bool> finished;
        view->OnLoadFinished([&](bool ok) { finished = ok; });
        view->SetHtml(QStringLiteral("<html><head><title>before</title></head><body>"
                                     "<img id='in' src='in.svg'><img id='out' src='%1'>"
                                     "<img id='up' src='%2'><img id='link' src='link.svg'>"
                                     "<script>document.title = 'ran';</script></body></html>")
                          .arg(QUrl::fromLocalFile(outside.filePath(QStringLiteral("out.svg"))).toString(), upAndOut),
                      QUrl::fromLocalFile(inside.path() + u'/'));
        QTRY_VERIFY_WITH_TIMEOUT(finished.has_value(), kLoadTimeout);

        std::optional<QStringList> result;
        view->RunScript(QStringLiteral("[document.title].concat(['in', 'out', 'up', 'link'].map("
                                       "(id) => String(document.getElementById(id).naturalWidth)))"),
                        [&](const QVariant& value) { result = value.toStringList(); });
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), kLoadTimeout);
        QCOMPARE(*result, seen);
    }

private:
    // Starts the browser on an empty page and returns its page once that page is adjusted,
    // so that what a test loads next is the only load under way.
    QWebEnginePage* StartedPage()
    {
        banner_->Navigate(QUrl(QStringLiteral("about:blank")));
        [&] {
            QTRY_VERIFY_WITH_TIMEOUT(banner_->View(), kLoadTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(BodyLook(PageOf(banner_->View())), kAdjustedLook, kLoadTimeout);
        }();
        return PageOf(banner_->View());
    }
    QUrl PageUrl(const QString& name) const { return QUrl::fromLocalFile(pages_.filePath(name)); }
    void Write(const QString& name, const char* html) { WriteTo(pages_.filePath(name), html); }
    static void WriteTo(const QString& path, const char* text)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QTemporaryDir pages_;
    std::unique_ptr<RecordingErrors> errors_;
    std::unique_ptr<QWidget> header_;
    std::unique_ptr<BannerBrowser> banner_;
};

int main(int argc, char* argv[])
{
    PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    BannerBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "BannerBrowserTest.moc"
