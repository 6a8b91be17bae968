// The preview's browser on the web view plugin and the real Qt WebEngine: what a page from
// anyone may and may not do.
#include "generator/WebViewLoader.h"
#include "generator/preview/WebViewPreview.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>

#include <optional>

using namespace kelvora;

namespace {

// Reaches behind the PreviewBrowser interface to the engine's page, so tests can read the
// document. This relies on the preview's widget being the QWebEngineView itself.
QWebEnginePage* PageOf(PreviewBrowser& preview)
{
    return qobject_cast<QWebEngineView*>(preview.Widget())->page();
}

// The browser for pages inside folder, on the program's plugin.
std::unique_ptr<PreviewBrowser> MakePreview(QWidget* parent, const QString& folder)
{
    std::unique_ptr<PreviewBrowser> preview = MakeWebViewPreview(parent, folder);
    // A Qt Test check cannot be used here, since it would return without a value. Without the
    // plugin no test can run, so the whole process is ended.
    if (!preview)
        qFatal("the web view plugin cannot be loaded");
    return preview;
}

// Runs script in a world of the test's own, which works with the page's scripts off.
QVariant Evaluate(QWebEnginePage* page, const QString& script)
{
    // Stays empty until the callback runs, which tells a script that answered with an invalid
    // value from one that gave no answer.
    std::optional<QVariant> result;
    QEventLoop loop;
    page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    // Ends the wait after 10 seconds. The caller then gets an invalid QVariant, which reads as an
    // empty string or list and fails the comparison that follows.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // If the answer has already arrived, quit was called on a loop not yet running and has no
    // effect, so exec would wait out the full timeout.
    if (!result)
        loop.exec();
    return result.value_or(QVariant());
}

void WritePicture(const QString& path)
{
    // The width of 7 is what the page later reports as naturalWidth. A picture that was refused
    // reports 0, so the two cannot be confused.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(path, "PNG"));
}

void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A failure here is recorded but returns from this helper alone, and the calling test goes on.
    // The file is flushed and closed when the helper ends, before a page asks for it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

}  // namespace

class PreviewBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void pageSeesOnlyItsSkinFolderAndRunsNoScript()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The browser sees the previews' folder, which holds each preview's skin folder.
        const QString previews = root.filePath(QStringLiteral("previews"));
        // The skin lies one level below the folder the browser is limited to, so the page's own
        // folder and the permitted folder differ in this test.
        const QString skin = previews + QStringLiteral("/skin");
        const QString outside = root.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(skin + QStringLiteral("/gfx")) && QDir().mkpath(outside));
        WritePicture(skin + QStringLiteral("/gfx/inside.png"));
        WritePicture(outside + QStringLiteral("/outside.png"));
        WriteText(skin + QStringLiteral("/style.css"), "body { background-color: #123456 }");
        // A link out of the folder by "..", which a plain prefix test of the path would pass.
        QVERIFY(QFile::link(outside + QStringLiteral("/outside.png"), skin + QStringLiteral("/gfx/link.png")));
        // A listening server makes the web picture a real test: if the page did ask for it, the
        // connection would be seen here. The system picks a free port, which goes into the page as
        // %2.
        QTcpServer web;
        QVERIFY(web.listen(QHostAddress::LocalHost));

        // Five pictures, one for each way to a file. The dotted one climbs from gfx to the skin,
        // to previews and to the root, then down into outside, so it names an existing file. The
        // others use a full file address, a symbolic link and the network.
        const QString html = QStringLiteral("<html><head><link rel='stylesheet' href='style.css'></head><body>"
                                            "<img id='inside' src='gfx/inside.png'>"
                                            "<img id='dotdot' src='gfx/../../../outside/outside.png'>"
                                            "<img id='absolute' src='%1'>"
                                            "<img id='link' src='gfx/link.png'>"
                                            "<img id='web' src='http://127.0.0.1:%2/picture.png'>"
                                            "<script>document.title = 'script ran';</script>"
                                            "<p>Zażółć gęślą jaźń</p></body></html>")
                                 .arg(QUrl::fromLocalFile(outside + QStringLiteral("/outside.png")).toString())
                                 .arg(web.serverPort());

        QWidget parent;
        parent.resize(640, 400);
        std::unique_ptr<PreviewBrowser> preview = MakePreview(&parent, previews);
        preview->Widget()->resize(parent.size());
        parent.show();
        int loads = 0;
        bool lastOk = false;
        // Connected before ShowPage so that the first load cannot be missed. The count also shows
        // whether a page reports itself loaded more than once.
        QObject::connect(preview.get(), &PreviewBrowser::loaded, [&](bool ok) {
            ++loads;
            lastOk = ok;
        });
        // The skin folder is the base that relative addresses such as style.css resolve against.
        preview->ShowPage(html, skin);
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 60000);
        QVERIFY(lastOk);

        QWebEnginePage* page = PageOf(*preview);
        QCOMPARE(qobject_cast<QWebEngineView*>(preview->Widget())->zoomFactor(), 0.75);
        // One script gathers everything in a single list: the five widths at 0 to 4 in the order
        // of the ids, then the title, the background colour and the visible text at 5, 6 and 7.
        // naturalWidth is the picture's own size, so the zoom does not change it.
        const QVariantList look =
            Evaluate(page,
                     QStringLiteral("['inside', 'dotdot', 'absolute', 'link', 'web']"
                                    ".map(id => document.getElementById(id).naturalWidth)"
                                    ".concat([document.title, getComputedStyle(document.body).backgroundColor,"
                                    " document.body.innerText])"))
                .toList();
        // Checked before any element is read, since a script that timed out gives an empty list.
        QCOMPARE(look.size(), 8);
        QCOMPARE(look[0].toInt(), 7);  // the skin's own picture
        QCOMPARE(look[1].toInt(), 0);
        QCOMPARE(look[2].toInt(), 0);
        QCOMPARE(look[3].toInt(), 0);
        QCOMPARE(look[4].toInt(), 0);
        // An inline script runs while the page is parsed, so by the end of the load it would have
        // changed the title.
        QVERIFY(look[5].toString() != QStringLiteral("script ran"));
        // 0x12, 0x34 and 0x56 are 18, 52 and 86, so the style sheet beside the page was loaded
        // although the files outside were not.
        QCOMPARE(look[6].toString(), QStringLiteral("rgb(18, 52, 86)"));
        QVERIFY(look[7].toString().contains(QStringLiteral("Zażółć gęślą jaźń")));
        // First looks for a connection that has already come in, then gives a late one 200 ms to
        // arrive.
        QVERIFY(!web.hasPendingConnections());
        QVERIFY(!web.waitForNewConnection(200));
    }

    void aPageShownAgainTakesTheFilesAsTheyAreNow()
    {
        // A preview folder serves one refresh after another: the style sheet and pictures of
        // the last refresh must never stand in for the new ones.
        QTemporaryDir skin;
        WriteText(skin.filePath(QStringLiteral("style.css")), "body { background-color: #FF0000 }");
        QWidget parent;
        std::unique_ptr<PreviewBrowser> preview = MakePreview(&parent, skin.path());
        parent.show();
        int loads = 0;
        QObject::connect(preview.get(), &PreviewBrowser::loaded, [&](bool) { ++loads; });
        const QString html =
            QStringLiteral("<html><head><link rel='stylesheet' href='style.css'></head><body>x</body></html>");
        const QString colour = QStringLiteral("getComputedStyle(document.body).backgroundColor");
        preview->ShowPage(html, skin.path());
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 60000);
        QCOMPARE(Evaluate(PageOf(*preview), colour).toString(), QStringLiteral("rgb(255, 0, 0)"));
        // Same file name, same page text and even the same file length: just the colour differs,
        // so a cached copy would still show red.
        WriteText(skin.filePath(QStringLiteral("style.css")), "body { background-color: #0000FF }");
        preview->ShowPage(html, skin.path());
        // Waiting for the second load matters, because until then the script could still read the
        // first page.
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 60000);
        QCOMPARE(Evaluate(PageOf(*preview), colour).toString(), QStringLiteral("rgb(0, 0, 255)"));
    }

    // Past 2 MB a page given as text shows as nothing; the preview's must show whole, in the
    // character set it declares or not.
    void aLongPageShowsWhole()
    {
        QTemporaryDir skin;
        QWidget parent;
        std::unique_ptr<PreviewBrowser> preview = MakePreview(&parent, skin.path());
        parent.show();
        int loads = 0;
        bool lastOk = false;
        QObject::connect(preview.get(), &PreviewBrowser::loaded, [&](bool ok) {
            ++loads;
            lastOk = ok;
        });
        // The declared character set differs from the UTF-8 a Qt string is often sent in, so
        // Polish letters decoded by the wrong one would come out garbled in the comparison below.
        QString html = QStringLiteral("<html><head><meta http-equiv='Content-Type' content='text/html; "
                                      "charset=iso-8859-2'></head><body>");
        // Counts UTF-16 units, so the page reaches 3,145,728 characters before its last row, well
        // past the 2 MB limit in any encoding.
        while (html.size() < 3 * 1024 * 1024)
            html += QStringLiteral("<p class='row'>Zażółć gęślą jaźń</p>\n");
        // The marker is the last element, so finding it with its text intact shows that the page
        // was not cut short.
        html += QStringLiteral("<p id='last'>ostatni wiersz: łódź</p></body></html>");
        preview->ShowPage(html, skin.path());
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 60000);
        QVERIFY(lastOk);
        QCOMPARE(Evaluate(PageOf(*preview), QStringLiteral("document.getElementById('last').innerText")).toString(),
                 QStringLiteral("ostatni wiersz: łódź"));
        // A shorter page after it replaces it.
        preview->ShowPage(QStringLiteral("<p id='last'>krótka</p>"), skin.path());
        // This page declares no character set and reuses the id, so the new text proves both the
        // decoding and the replacement.
        QTRY_COMPARE_WITH_TIMEOUT(loads, 2, 60000);
        QCOMPARE(Evaluate(PageOf(*preview), QStringLiteral("document.getElementById('last').innerText")).toString(),
                 QStringLiteral("krótka"));
    }

    void linksOfThePageGoNowhere()
    {
        QTemporaryDir skin;
        // The target exists inside the permitted folder, so if the page stays put it is because
        // links are refused and not because the file is missing or out of reach.
        WriteText(skin.filePath(QStringLiteral("other.html")), "<html><body>other</body></html>");
        QWidget parent;
        std::unique_ptr<PreviewBrowser> preview = MakePreview(&parent, skin.path());
        parent.show();
        int loads = 0;
        QObject::connect(preview.get(), &PreviewBrowser::loaded, [&](bool) { ++loads; });
        preview->ShowPage(QStringLiteral("<a id='away' href='other.html'>dalej</a>"), skin.path());
        QTRY_COMPARE_WITH_TIMEOUT(loads, 1, 60000);
        QWebEnginePage* page = PageOf(*preview);
        // The click comes from the test's own script world, so it works although the page's
        // scripts are off. Its result is of no interest; the outcome is read from the page
        // afterwards.
        Evaluate(page, QStringLiteral("document.getElementById('away').click()"));
        // A followed link would load within this time, many times over.
        QTest::qWait(1500);
        // A refused link reports a failed load and leaves the page as it was.
        QCOMPARE(Evaluate(page, QStringLiteral("document.body.innerText")).toString(), QStringLiteral("dalej"));
    }
};

int main(int argc, char* argv[])
{
    // Must come before the QApplication is built, since Qt WebEngine needs application-wide
    // settings in place by then. That is why main is written out instead of using QTEST_MAIN.
    PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    PreviewBrowserTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PreviewBrowserTest.moc"
