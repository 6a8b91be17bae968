// Takes the documentation's pictures of the program as it starts: the main window with its
// header banner, the About window opened by a click on the header's title, and Qt's colour
// dialog and folder picker as the program opens them, in Polish.
//   program-screenshots <output folder>
// Run it under a real display (Xvfb will do); the pictures are taken from the screen.
#include "about/Unit2.h"
#include "app/ProgramWindows.h"
#include "generator/WebViewPlugin.h"
#include "generator/controls/TFolderBrowse.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

bool SaveScreen(const QRect& area, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name);
    if (QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file))
        return true;
    QTextStream(stderr) << "cannot write " << file << '\n';
    return false;
}

// The program's folder picker, opening on the given folder the first time.
class PickerOnSamples : public kelvora::TFolderBrowse {
public:
    explicit PickerOnSamples(QString samples) : samples_(std::move(samples)) {}
    bool Execute(QWidget* owner) override
    {
        if (Directory.isEmpty())
            Directory = samples_;
        return TFolderBrowse::Execute(owner);
    }

private:
    QString samples_;
};

// Clicks the control and, once the modal dialog it opens is on screen, takes its picture and
// cancels it.
bool SaveDialogOpenedBy(QWidget* control, const QDir& folder, const QString& name)
{
    bool saved = false;
    QTimer::singleShot(1500, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) {
            QTextStream(stderr) << "no dialog for " << name << '\n';
            return;
        }
        saved = SaveScreen(dialog->frameGeometry(), folder, name);
        dialog->close();
    });
    control->window()->activateWindow();
    QTest::mouseClick(control, Qt::LeftButton);
    return saved;
}

}  // namespace

int main(int argc, char* argv[])
{
    kelvora::PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    kelvora::SetUpApplication();
    if (argc != 2) {
        QTextStream(stderr) << "usage: program-screenshots <output folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));

    // The folder picker opens on a folder of sample skins rather than on this machine's own
    // folders; it opens at the top of the file system only when no folder was chosen yet.
    QTemporaryDir temporary;
    const QString samples = temporary.filePath(QString::fromUtf8("skórki"));
    for (const char* name : {"moja_skórka", "niebieska", "zielona_wiosna"})
        QDir(samples).mkpath(QString::fromUtf8(name));
    kelvora::WindowServices services = kelvora::ProgramServices();
    services.folderPicker = std::make_unique<PickerOnSamples>(samples);
    kelvora::ProgramWindows windows(std::move(services));
    kelvora::TForm4& main = windows.MainWindow();
    main.show();
    // Time for the browser to start and the banner page to load and be adjusted.
    QTest::qWait(5000);
    bool saved = SaveScreen(main.frameGeometry(), folder, QStringLiteral("main-window.png"));

    QTest::mouseClick(main.findChild<QWidget*>(QStringLiteral("headerTitle")), Qt::LeftButton);
    QTest::qWait(500);
    saved = SaveScreen(windows.AboutWindow().frameGeometry(), folder, QStringLiteral("about.png")) && saved;
    windows.AboutWindow().close();

    auto* pages = main.findChild<QTabWidget*>(QStringLiteral("pages"));
    pages->setCurrentIndex(0);
    saved = SaveDialogOpenedBy(main.findChild<QWidget*>(QStringLiteral("pick_LeftBlockTitleBg")), folder,
                               QStringLiteral("colour-dialog.png"))
        && saved;
    // A page is filled when first shown, so the save button exists once its page has been.
    QWidget* save = nullptr;
    for (int page = 0; page < pages->count() && !save; ++page) {
        pages->setCurrentIndex(page);
        save = main.findChild<QWidget*>(QStringLiteral("saveSkin"));
    }
    if (!save) {
        QTextStream(stderr) << "no page holds the save button\n";
        return 1;
    }
    saved = SaveDialogOpenedBy(save, folder, QStringLiteral("folder-picker.png")) && saved;
    return saved ? 0 : 1;
}
