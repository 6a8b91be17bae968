// Takes a picture of every page of the real main window, for the documentation:
//   window-screenshots <output folder>
// Run it under a real display (Xvfb will do) so the window has its true frame and fonts.
#include "generation/GenerationRun.h"
#include "generator/preview/LivePreview.h"
#include "generator/window/TForm4.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ColourText.h"

#ifdef KELVORA_SCREENSHOTS_WITH_BANNER
#include "app/ProgramWindows.h"
#include "generator/WebViewPlugin.h"
#endif

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <array>

namespace {

constexpr std::array kPageFiles {"kolory",      "ogolne", "czcionki", "form-objects", "szerokosc", "generowanie-skina",
                                 "wygenerowano"};
// The starting designs shown on the page "Podgląd" besides the defaults, by their place in
// the list "Zacznij od:", and the pictures' names.
constexpr std::array<std::pair<int, const char*>, 2> kPresetPictures {{{1, "podglad-light"}, {2, "podglad-dark"}}};

// The pictures go from one design to the next without saving: every question is answered so.
class GoOnWithoutSaving : public kelvora::QuestionAsker {
public:
    bool Ask(QWidget*, const QString&) override { return true; }
    kelvora::SaveAnswer AskToSave(QWidget*, const QString&) override { return kelvora::SaveAnswer::Discard; }
    bool AskToReplace(QWidget*, const QString&) override { return true; }
};

// Lets the banner page load before the pictures are taken.
void WaitForBanner()
{
    QEventLoop loop;
    QTimer::singleShot(4000, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits until the page "Podgląd" shows its newest preview, and a moment for it to be drawn.
void WaitForPreview(kelvora::LivePreview& page)
{
    QEventLoop loop;
    QObject::connect(&page, &kelvora::LivePreview::previewShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(15000, &loop, &QEventLoop::quit);
    loop.exec();
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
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

// Saves a blue skin into folder and edits two of its documents by hand, as a person
// touching up a theme would: a line of their own in index.php, another colour in style.css.
bool SaveEditedSkin(const QString& folder)
{
    using kelvora::SettingId;
    kelvora::SkinSettings settings;
    for (const auto& [id, colour] :
         std::initializer_list<std::pair<SettingId, const char*>> {{SettingId::LeftBlockTitleBg, "#2F5D8A"},
                                                                   {SettingId::LeftBlockTextBg, "#EAF1F8"},
                                                                   {SettingId::RightBlockTitleBg, "#2F5D8A"},
                                                                   {SettingId::RightBlockTextBg, "#EAF1F8"},
                                                                   {SettingId::MainBlockTitleBg, "#3C78B4"},
                                                                   {SettingId::MainBlockTextBg, "#F7FAFD"},
                                                                   {SettingId::NewsTitleBg, "#3C78B4"},
                                                                   {SettingId::NewsTextBg, "#F7FAFD"},
                                                                   {SettingId::NewsPosterBg, "#C9DCEE"},
                                                                   {SettingId::PageBg, "#DDE7F0"}})
        settings.SetText(id, colour);
    settings.SetText(SettingId::SiteName, "Portal Niebieski");
    kelvora::SkinDocumentSet documents;
    kelvora::ProgressLog log;
    kelvora::RunGeneration(settings, documents, log);
    std::vector<std::string> index = documents[kelvora::DocumentId::Index].lines;
    index.insert(index.begin() + 1, "<!-- licznik odwiedzin: dopisany ręcznie -->");
    documents[kelvora::DocumentId::Index].lines = index;
    std::vector<std::string> style = documents[kelvora::DocumentId::Style].lines;
    for (std::string& line : style) {
        if (line.rfind("  scrollbar-face-color:", 0) == 0)
            line = "  scrollbar-face-color: #2F5D8A; /* poprawione ręcznie */";
    }
    documents[kelvora::DocumentId::Style].lines = style;
    QDir().mkpath(folder);
    const kelvora::SaveReport report =
        kelvora::SaveSkin(documents, std::filesystem::path(folder.toStdU16String()), kelvora::ProgramFolder());
    return report.missingPictures.empty();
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
    kelvora::WindowServices services = kelvora::ProgramServices();
    services.questions = std::make_unique<GoOnWithoutSaving>();
    kelvora::ProgramWindows windows(std::move(services));
    kelvora::TForm4& window = windows.MainWindow();
#else
    kelvora::TForm4 window;
#endif
    window.show();
    WaitForBanner();
    auto* pages = window.findChild<QTabWidget*>(QStringLiteral("pages"));
    bool saved = true;
    for (int page = 0; page < static_cast<int>(kPageFiles.size()); ++page) {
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

    // The preview of the defaults, then of two starting designs.
    pages->setCurrentIndex(7);
    auto* preview = window.findChild<kelvora::LivePreview*>(QStringLiteral("previewPage"));
    WaitForPreview(*preview);
    saved = SavePicture(window, folder, "podglad") && saved;
    auto* presets = window.findChild<QComboBox*>(QStringLiteral("presets"));
    for (const auto& [index, name] : kPresetPictures) {
        if (index >= presets->count())
            continue;
        presets->setCurrentIndex(index);
        window.StartFromPreset(index);
        WaitForPreview(*preview);
        saved = SavePicture(window, folder, name) && saved;
    }

    // Designs from one brand colour, light and dark, shown before they are taken; a view as
    // with protanopia; then the defaults and the changes their contrast repair would make.
    auto* mode = window.findChild<QComboBox*>(QStringLiteral("designMode"));
    auto* level = window.findChild<QComboBox*>(QStringLiteral("designLevel"));
    window.ProposeDesign(kelvora::ColourValue(0x1E, 0x6F, 0xB8));
    WaitForPreview(*preview);
    saved = SavePicture(window, folder, "projekt-z-koloru-jasny") && saved;
    mode->setCurrentIndex(1);
    level->setCurrentIndex(1);
    window.ProposeDesign(kelvora::ColourValue(0xC2, 0x41, 0x0C));
    WaitForPreview(*preview);
    saved = SavePicture(window, folder, "projekt-z-koloru-ciemny") && saved;
    preview->ChooseVision(kelvora::ColourVision::Protanopia);
    WaitForPreview(*preview);
    saved = SavePicture(window, folder, "podglad-protanopia") && saved;
    preview->ChooseVision(kelvora::ColourVision::Normal);
    window.findChild<QPushButton*>(QStringLiteral("dropProposal"))->click();
    presets->setCurrentIndex(0);
    window.StartFromPreset(0);
    WaitForPreview(*preview);
    window.findChild<QPushButton*>(QStringLiteral("repairContrast"))->click();
    WaitForPreview(*preview);
    saved = SavePicture(window, folder, "popraw-kontrast") && saved;
    window.findChild<QPushButton*>(QStringLiteral("dropProposal"))->click();

    // A saved skin with hand edits, opened again: the save page, the progress list's report
    // and the previews repainted from the settings read back.
    QTemporaryDir skins;
    const QString skin = QDir(skins.path()).filePath(QStringLiteral("niebieska"));
    saved = SaveEditedSkin(skin) && saved;
    window.OpenSkinFolder(skin);
    pages->setCurrentIndex(6);
    documents->setCurrentIndex(documents->count() - 1);
    saved = SavePicture(window, folder, "otworz-skorke") && saved;
    pages->setCurrentIndex(5);
    window.findChild<QListWidget*>(QStringLiteral("progress"))->scrollToBottom();
    saved = SavePicture(window, folder, "otworz-skorke-postep") && saved;
    pages->setCurrentIndex(0);
    saved = SavePicture(window, folder, "otworz-skorke-kolory") && saved;
    return saved ? 0 : 1;
}
