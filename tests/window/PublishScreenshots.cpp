// Takes the documentation's pictures of publishing from the window, against an OpenSSH server
// of its own: the question about the server's key, the window while it publishes, and after.
//   publish-screenshots <output folder>
// Run it under a real display (Xvfb will do) so the window has its true frame and fonts.
#include "SshServer.h"
#include "generator/controls/PublishDialogBoxes.h"
#include "generator/controls/QtTranslations.h"
#include "generator/window/LiveSkinDialogBoxes.h"
#include "generator/window/TForm4.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <filesystem>

namespace {

QString g_folder;
bool g_saved = true;

void Save(const QPixmap& picture, const char* name)
{
    const QString file = QDir(g_folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!picture.save(file)) {
        QTextStream(stderr) << "cannot write " << file << '\n';
        g_saved = false;
    }
}

// The screen around the window, so a question shows over the window it belongs to.
void SaveScreen(QWidget& window, const char* name)
{
    QApplication::processEvents();
    const QRect area = window.frameGeometry().adjusted(-10, -10, 10, 10);
    Save(QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()), name);
}

// The real question about the key, pictured before it is answered yes.
class PicturedDialogs : public kelvora::PublishDialogBoxes {
public:
    explicit PicturedDialogs(QWidget*& window) : window_(window) {}

    bool TrustNewHost(QWidget* owner, const QString& host, const QString& keyType, const QString& fingerprint) override
    {
        QTimer::singleShot(800, [this] {
            SaveScreen(*window_, "publikacja-pytanie-o-klucz");
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Yes)->click();
        });
        return PublishDialogBoxes::TrustNewHost(owner, host, keyType, fingerprint);
    }

private:
    QWidget*& window_;
};

// "Co się zmieni" is pictured by live-skin-screenshots; here it is confirmed at once.
class Confirming : public kelvora::LiveSkinDialogBoxes {
public:
    bool ConfirmChanges(QWidget*, const kelvora::PublishChanges&) override { return true; }
};

class NoStore : public kelvora::PublishAddressStore {
public:
    QString Load() override { return {}; }
    void Save(const QString&) override {}
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora Skin Generator"));
    kelvora::LoadQtTranslations();
    if (argc != 2) {
        QTextStream(stderr) << "usage: publish-screenshots <output folder>\n";
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);

    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("kelvora-publish-XXXXXX")));
    const std::filesystem::path root = work.path().toStdString();
    kelvora::test::SshServer server(root / "server");
    const std::filesystem::path theme = root / "var" / "www" / "portal" / "theme";
    std::filesystem::create_directories(theme);

    QWidget* shown = nullptr;
    kelvora::WindowServices services;
    services.publish.dialogs = std::make_unique<PicturedDialogs>(shown);
    services.publish.address = std::make_unique<NoStore>();
    services.publish.live = std::make_unique<Confirming>();
    services.publish.knownHostsFile = QString::fromStdString((root / "known_hosts").string());
    services.publish.keyFile = QString::fromStdString(server.UserKey().string());
    services.publish.useAgent = false;
    kelvora::TForm4 window(std::move(services));
    shown = &window;
    window.show();
    window.BuildAllPages();
    window.findChild<QLineEdit*>(QStringLiteral("SiteName"))->setText(QStringLiteral("Portal Zimowy"));
    window.findChild<QPushButton*>(QStringLiteral("start"))->click();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    auto* documents = window.findChild<QTabWidget*>(QStringLiteral("generatedTabs"));
    pages->setCurrentIndex(6);
    documents->setCurrentIndex(documents->count() - 1);
    window.findChild<QLineEdit*>(QStringLiteral("publishAddress"))
        ->setText(QStringLiteral("sftp://%1@127.0.0.1:%2%3/zimowa")
                      .arg(QString::fromStdString(server.User()))
                      .arg(server.Port())
                      .arg(QString::fromStdString(theme.string())));

    // Most of the way, the window as it publishes.
    auto* progress = window.findChild<QProgressBar*>(QStringLiteral("publishProgress"));
    bool pictured = false;
    QObject::connect(progress, &QProgressBar::valueChanged, [&](int value) {
        if (!pictured && progress->maximum() > 1 && value * 4 >= progress->maximum() * 3) {
            pictured = true;
            // Drawn at once: the events still to come must wait, as they would on screen.
            Save(window.grab(), "publikacja-w-toku");
        }
    });
    QEventLoop loop;
    QObject::connect(window.findChild<QWidget*>(QStringLiteral("publishPanel")), SIGNAL(finished()), &loop,
                     SLOT(quit()));
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    window.findChild<QPushButton*>(QStringLiteral("publishSkin"))->click();
    loop.exec();
    SaveScreen(window, "publikacja-gotowa");
    return g_saved && pictured ? 0 : 1;
}
