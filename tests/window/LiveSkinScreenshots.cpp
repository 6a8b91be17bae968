// Takes the documentation's pictures of the live skin from the window, against an OpenSSH
// server of its own holding a skin of each built-in design: "Co się zmieni" before a publish
// over a skin opened from the server, and the gallery of the server's skins with their pictures.
//   live-skin-screenshots <output folder>
// Run it under a real display (Xvfb will do) so the windows have their true frames and fonts.
#include "PublishTestSupport.h"
#include "generation/GenerationRun.h"
#include "generator/controls/QtTranslations.h"
#include "generator/window/LiveSkinDialogBoxes.h"
#include "generator/window/ServerGallery.h"
#include "generator/window/TForm4.h"
#include "presets/Presets.h"
#include "publishing/PublishingService.h"
#include "saving/SkinFolderWriter.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <filesystem>

namespace {

// Set once by main before the first picture is taken; SaveScreen builds each file's path from it.
QString g_folder;
// Goes from true to false only, at the first picture that cannot be written. The later pictures
// are still taken, and main turns the flag into its exit code.
bool g_saved = true;

// Grabs the screen instead of rendering the widget, so the picture has the window's real frame and
// whatever lies close around it. The name comes without ".png" and is read as Latin-1.
void SaveScreen(QWidget& shown, const char* name)
{
    QApplication::processEvents();
    // The frame's geometry takes in the title bar and borders. Ten pixels are added on each side:
    // a frame at (100, 50) of 800 x 600 is grabbed at (90, 40) as 820 x 620.
    const QRect area = shown.frameGeometry().adjusted(-10, -10, 10, 10);
    const QString file = QDir(g_folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(file)) {
        QTextStream(stderr) << "cannot write " << file << '\n';
        g_saved = false;
    }
}

// The real "Co się zmieni", pictured, then confirmed.
class PicturedLiveDialogs : public kelvora::LiveSkinDialogBoxes {
public:
    bool ConfirmChanges(QWidget* owner, const kelvora::PublishChanges& changes) override
    {
        // The timer is set first because the base class's call below returns only when the dialog
        // is closed. It fires inside the dialog's own event loop, with 800 ms left for the dialog
        // to be drawn.
        QTimer::singleShot(800, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                SaveScreen(*dialog, "co-sie-zmieni");
                // Clicked after the picture, since the click closes the dialog; its yes then comes
                // back through the base class and the publish goes on.
                dialog->findChild<QPushButton*>(QStringLiteral("confirmPublish"))->click();
            }
        });
        return LiveSkinDialogBoxes::ConfirmChanges(owner, changes);
    }
};

// Answers with nobody at the keyboard: any host key is accepted and no password or passphrase is
// given, so signing in rests on the key file main sets.
class Trusting : public kelvora::PublishDialogs {
public:
    bool TrustNewHost(QWidget*, const QString&, const QString&, const QString&) override { return true; }
    std::optional<QString> Password(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> Passphrase(QWidget*, const QString&) override { return std::nullopt; }
    bool ConfirmRollBack(QWidget*, const QString&) override { return false; }
    std::optional<QString> ZipFileName(QWidget*, const QString&) override { return std::nullopt; }
};

class NoStore : public kelvora::PublishAddressStore {
public:
    QString Load() override { return {}; }
    void Save(const QString&) override {}
};

// Waits for the panel to end what a click started.
void ClickAndWait(QWidget& window, const QString& button)
{
    QEventLoop loop;
    // Connected by signal name because the panel is found as a plain QWidget, which declares no
    // finished(). The compiler does not check such names.
    QObject::connect(window.findChild<QWidget*>(QStringLiteral("publishPanel")), SIGNAL(finished()), &loop,
                     SLOT(quit()));
    // Bounds the wait: after 30 seconds the loop ends even if finished() has not come.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    window.findChild<QPushButton*>(button)->click();
    loop.exec();
}

// One skin of each built-in design, each under its design's name.
void PublishDesigns(const kelvora::PublishTarget& themeFolder, const kelvora::PublishOptions& options)
{
    kelvora::test::ScriptedQuestions questions;
    for (const kelvora::Preset& preset : kelvora::Presets()) {
        kelvora::SkinSettings settings = kelvora::PresetSettings(preset);
        settings.SetText(kelvora::SettingId::SkinName, std::string(preset.name));
        kelvora::SkinDocumentSet documents;
        kelvora::ProgressLog log;
        kelvora::RunGeneration(settings, documents, log);
        // A copy, so that only the name differs between designs; the server and the theme folder
        // stay those of the caller's target.
        kelvora::PublishTarget target = themeFolder;
        target.name = std::string(preset.name);
        (void)kelvora::ProgramPublishing().Publish(
            kelvora::SkinFiles(documents, kelvora::AssetFolder(KELVORA_TEST_PROGRAM_FOLDER)), target, options, questions);
    }
}

}  // namespace

// Returns 0 when each picture was written, 1 when one was not or the gallery did not appear, and 2
// for a wrong number of arguments.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    kelvora::LoadQtTranslations();
    if (argc != 2) {
        QTextStream(stderr) << "usage: live-skin-screenshots <output folder>\n";
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    // Declared before the site and the window, so it is destroyed after them and its files last as
    // long as they are in use.
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("kelvora-live-shots-XXXXXX")));
    kelvora::test::PublishedSite site(work.path().toStdString());
    PublishDesigns(site.target, site.options);
    // Drops the address's last part, the skin's name: "a/b/c" becomes "a/b". Below, a design's
    // name is added to open one skin, or a bare slash to list the whole folder.
    const QString themeAddress = QString::fromStdString(site.Address()).section(QLatin1Char('/'), 0, -2);
    const QString firstDesign = QString::fromUtf8(kelvora::Presets().front().name.data(),
                                                  static_cast<qsizetype>(kelvora::Presets().front().name.size()));

    kelvora::WindowServices services;
    services.publish.dialogs = std::make_unique<Trusting>();
    services.publish.live = std::make_unique<PicturedLiveDialogs>();
    services.publish.address = std::make_unique<NoStore>();
    services.publish.knownHostsFile = QString::fromStdString(site.options.knownHosts.string());
    services.publish.keyFile = QString::fromStdString(site.server.UserKey().string());
    services.publish.useAgent = false;
    kelvora::TForm4 window(std::move(services));
    window.show();
    // Pages are otherwise filled only when first shown, and the lookups of fields by name below
    // would find nothing on an unfilled page.
    window.BuildAllPages();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    auto* documents = window.findChild<QTabWidget*>(QStringLiteral("generatedTabs"));
    pages->setCurrentIndex(6);
    documents->setCurrentIndex(documents->count() - 1);
    auto* address = window.findChild<QLineEdit*>(QStringLiteral("publishAddress"));

    // A skin opened from the server, two colours changed, and the publish that would follow.
    address->setText(themeAddress + QLatin1Char('/') + firstDesign);
    // Opened before the colours are changed: the two new values must differ from the server's for
    // the publish to have changes to show.
    ClickAndWait(window, QStringLiteral("openFromServer"));
    SaveScreen(window, "otworz-z-serwera");
    window.findChild<QLineEdit*>(QStringLiteral("PageBg"))->setText(QStringLiteral("#F4F8FC"));
    window.findChild<QLineEdit*>(QStringLiteral("LeftBlockTitleBg"))->setText(QStringLiteral("#1F5E8C"));
    pages->setCurrentIndex(6);
    ClickAndWait(window, QStringLiteral("publishSkin"));

    // The gallery, its pictures made.
    address->setText(themeAddress + QLatin1Char('/'));
    ClickAndWait(window, QStringLiteral("listServerSkins"));
    auto* gallery = window.findChild<kelvora::ServerGallery*>(QStringLiteral("serverGallery"));
    if (!gallery)
        return 1;
    QEventLoop loop;
    // Connected before ShowPictures starts the work, and bounded by the 60-second timer below. The
    // gallery is pictured in either case, with what it has by then.
    QObject::connect(gallery, &kelvora::ServerGallery::picturesMade, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    gallery->ShowPictures();
    loop.exec();
    SaveScreen(*gallery, "skorki-na-serwerze");
    return g_saved ? 0 : 1;
}
