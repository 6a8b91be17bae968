// The banner browser when the web view plugin is missing or is no plugin of ours: the
// header keeps an empty banner frame, and the loader says which file failed and why.
#include "generator/WebViewLoader.h"
#include "generator/WindowServices.h"
#include "generator/banner/BannerBrowser.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace kelvora;

namespace {

// Keeps the messages in the order they arrive, so the test can require that nothing was shown.
class RecordingErrors : public ErrorReporter {
public:
    void ShowError(const QString& text) override { shown << text; }
    QStringList shown;
};

}  // namespace

class BannerWithoutPluginTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QFile garbage(folder_.filePath(QStringLiteral("garbage.so")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file exists and has a library's name, so the load gets past a missing file and fails
        // on the contents instead.
        garbage.write("not a library");
    }

    void TheHeaderKeepsAnEmptyFrame_data()
    {
        QTest::addColumn<QString>("plugin");
        // Holds the start of the failure message, with %1 for the plugin's path. It is matched as
        // a prefix because the message for an unloadable file goes on after its colon.
        QTest::addColumn<QString>("failure");
        QTest::newRow("no plugin file") << folder_.filePath(QStringLiteral("kelvora-webview.so"))
                                        << QStringLiteral("no web view plugin at %1");
        QTest::newRow("a file that is no library")
            << folder_.filePath(QStringLiteral("garbage.so")) << QStringLiteral("%1 cannot be loaded: ");
        QTest::newRow("a Qt plugin of another kind")
            << QStringLiteral(KELVORA_OTHER_QT_PLUGIN) << QStringLiteral("%1 is no web view plugin of this program");
    }

    void TheHeaderKeepsAnEmptyFrame()
    {
        QFETCH(QString, plugin);
        QFETCH(QString, failure);
        const WebViewPluginLoad load = LoadWebViewPlugin({plugin});
        QVERIFY(!load.factory);
        QVERIFY2(load.failure.startsWith(failure.arg(plugin)), qPrintable(load.failure));

        RecordingErrors errors;
        QWidget header;
        header.resize(886, 73);
        int asked = 0;
        // The factory callback stands in for the default loader and counts its calls. The errors
        // and the header are declared first because the banner refers to both and must be
        // destroyed before them.
        BannerBrowser banner(&header, errors, [&] {
            ++asked;
            return LoadWebViewPlugin({plugin}).factory;
        });
        banner.Widget()->move(408, 1);
        header.show();
        banner.Navigate(QUrl(QStringLiteral("qrc:/banner/banner.html")));
        // The plugin is not asked for inside Navigate but later from the event loop, so the count
        // is waited for.
        QTRY_COMPARE(asked, 1);
        // Time for a browser that did start to show itself.
        QTest::qWait(200);
        // A second address after the failed start must not ask for the plugin again, so asked is
        // still 1 below.
        banner.Navigate(QUrl(QStringLiteral("about:blank")));
        QTest::qWait(50);

        QCOMPARE(asked, 1);
        QVERIFY(!banner.View());
        QCOMPARE(banner.Widget()->parentWidget(), &header);
        QCOMPARE(banner.Widget()->geometry(), QRect(408, 1, 470, 62));
        QVERIFY(banner.Widget()->isVisible());
        // A started browser would have put its view into this frame as a child.
        QVERIFY(banner.Widget()->children().isEmpty());
        QCOMPARE(errors.shown, QStringList());
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(BannerWithoutPluginTest)

#include "BannerWithoutPluginTest.moc"
