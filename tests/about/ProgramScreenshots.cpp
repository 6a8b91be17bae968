// Takes the documentation's pictures of the program as it starts: the main window with its
// header banner, and the About window opened by a click on the header's title.
//   program-screenshots <output folder>
// Run it under a real display (Xvfb will do); the pictures are taken from the screen.
#include "about/Unit2.h"
#include "app/ProgramWindows.h"
#include "generator/WebViewPlugin.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextStream>

namespace {

bool SaveScreen(const QRect& area, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name);
    if (QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file))
        return true;
    QTextStream(stderr) << "cannot write " << file << '\n';
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    kelvora::PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    if (argc != 2) {
        QTextStream(stderr) << "usage: program-screenshots <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    kelvora::ProgramWindows windows(kelvora::ProgramServices());
    kelvora::TForm4& main = windows.MainWindow();
    main.show();
    // Time for the browser to start and the banner page to load and be adjusted.
    QTest::qWait(5000);
    bool saved = SaveScreen(main.frameGeometry(), folder, QStringLiteral("main-window.png"));

    QTest::mouseClick(main.findChild<QWidget*>(QStringLiteral("headerTitle")), Qt::LeftButton);
    QTest::qWait(500);
    saved = SaveScreen(windows.AboutWindow().frameGeometry(), folder, QStringLiteral("about.png")) && saved;
    return saved ? 0 : 1;
}
