// The program's own windows and services with the real web view plugin, in a process that
// does not link Qt WebEngine, as the program does not: the banner page comes up in the
// header after the first paint and is adjusted, and the program shuts down cleanly with the
// engine loaded, down to the end of the process.
#include "app/ProgramWindows.h"
#include "generator/WebViewPlugin.h"
#include "generator/banner/BannerReference.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QtTest>

using namespace kelvora;

class ProgramWithPluginTest : public QObject {
    Q_OBJECT

private slots:
    void TheBannerComesUpAndTheProgramShutsDown()
    {
        {
            ProgramWindows windows(ProgramServices());
            windows.MainWindow().show();
            QVERIFY(QTest::qWaitForWindowExposed(&windows.MainWindow()));
            auto* frame = windows.MainWindow().findChild<QWidget*>(QStringLiteral("WebBrowser1"));
            QVERIFY(frame);
            QTRY_VERIFY_WITH_TIMEOUT(!frame->findChildren<QWidget*>().isEmpty(), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(BannerBody.Description().startsWith(QStringLiteral("BODY of qrc:")), 60000);
            QVERIFY(BannerDocument.Description().startsWith(QStringLiteral("HTML document qrc:/banner/")));
            windows.MainWindow().close();
        }
        QVERIFY(BannerBody.IsEmpty());
        QVERIFY(BannerDocument.IsEmpty());
    }
};

int main(int argc, char* argv[])
{
    PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    SetUpApplication();
    ProgramWithPluginTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProgramWithPluginTest.moc"
