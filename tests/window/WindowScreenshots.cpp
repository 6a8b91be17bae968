// Takes a picture of every page of the real main window, for the documentation:
//   window-screenshots <output folder>
// Run it under a real display (Xvfb will do) so the window has its true frame and fonts.
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

#include <array>

namespace {

constexpr std::array kPageFiles{"kolory", "ogolne", "czcionki", "form-objects", "szerokosc",
                                "generowanie-skina", "wygenerowano"};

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
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    if (argc != 2) {
        QTextStream(stderr) << "usage: window-screenshots <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));

    kelvora::TForm4 window;
    window.show();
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
