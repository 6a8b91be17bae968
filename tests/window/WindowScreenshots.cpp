// Takes a picture of every page of the real main window, for the documentation:
//   window-screenshots <output folder>
// Run it under a real display (Xvfb will do) so the window has its true frame and fonts.
#include "generator/window/TForm4.h"

#ifdef KELVORA_SCREENSHOTS_WITH_BANNER
#include "app/ProgramWindows.h"
#include "generator/WebViewPlugin.h"
#endif

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>

#include <array>

namespace {

constexpr std::array kPageFiles {"kolory",      "ogolne", "czcionki", "form-objects", "szerokosc", "generowanie-skina",
                                 "wygenerowano"};

// Lets the banner page load before the pictures are taken.
void WaitForBanner()
{
    QEventLoop loop;
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    loop.exec();
}

bool SavePicture(QWidget& window, const QDir& folder, const char* name)
{
    QApplication::processEvents();
    const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (window.grab().save(file))
        return true;
    QTextStream(stderr) << "cannot write " << file << '\n';
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
#ifdef KELVORA_SCREENSHOTS_WITH_BANNER
    kelvora::PrepareApplicationForWebViews();
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    if (argc != 2) {
        QTextStream(stderr) << "usage: window-screenshots <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));

#ifdef KELVORA_SCREENSHOTS_WITH_BANNER
    kelvora::ProgramWindows windows(kelvora::ProgramServices());
    kelvora::TForm4& window = windows.MainWindow();
#else
    kelvora::TForm4 window;
#endif
    window.show();
    WaitForBanner();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    bool saved = true;
    for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        saved = SavePicture(window, folder, kPageFiles[static_cast<std::size_t>(page)]) && saved;
    }

    // The generated documents after a run with the defaults, in the first editor.
    window.findChild<QPushButton*>(QStringLiteral("start"))->click();
    auto* documents = window.findChild<QTabWidget*>(QStringLiteral("generatedTabs"));
    documents->setCurrentIndex(0);
    saved = SavePicture(window, folder, "wygenerowano-index") && saved;
    pages->setCurrentIndex(5);
    saved = SavePicture(window, folder, "generowanie-skina-po-starcie") && saved;
    return saved ? 0 : 1;
}
