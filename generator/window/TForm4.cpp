#include "generator/window/TForm4.h"

#include "generation/BuildConstants.h"
#include "generator/controls/Fonts.h"
#include "generator/controls/Hints.h"
#include "generator/controls/ProgramIcon.h"
#include "generator/controls/ProgramTitle.h"
#include "generator/pages/GeneratedPage.h"
#include "generator/pages/GenerationPage.h"
#include "generator/pages/PreviewPage.h"
#include "generator/pages/SessionSignals.h"
#include "generator/pages/SettingFields.h"
#include "generator/pages/SettingsLayouts.h"
#include "generator/pages/SettingsPage.h"
#include "generator/window/FrameFilters.h"
#include "generator/window/UndoKeys.h"
#include "generator/window/WindowCommands.h"
#include "generator/words/SessionMessages.h"
#include "generator/words/SettingCaptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

namespace kelvora {
namespace {

constexpr int kClientWidth = 886;
constexpr int kClientHeight = 594;
constexpr int kHeaderHeight = 73;
constexpr int kPagesHeight = 502;
constexpr int kStatusBarHeight = 19;
constexpr QPoint kDesignedPlace {98, 90};
constexpr QRect kBannerGeometry {408, 1, 470, 62};
// A result stays in the status bar until the next hint or result, at most this long.
constexpr int kResultShownMs = 10000;

using Tab = TForm4::Tab;

// The tab of the settings page a setting's field stands on.
Tab TabOf(SettingPage page)
{
    switch (page) {
    case SettingPage::Colours:
        return Tab::Colours;
    case SettingPage::General:
        return Tab::General;
    case SettingPage::Fonts:
        return Tab::Fonts;
    case SettingPage::FormObjects:
        return Tab::FormObjects;
    case SettingPage::Widths:
        return Tab::Widths;
    case SettingPage::Generation:
        return Tab::Generation;
    }
    return Tab::Colours;
}

}  // namespace

TForm4::TForm4(WindowServices services, QWidget* parent) : QMainWindow(parent)
{
    makeBanner_ = std::move(services.makeBanner);
    makePreviewBrowser_ = std::move(services.makePreviewBrowser);
    publishServices_ = std::move(services.publish);
    sessionSignals_ = std::make_unique<SessionSignals>(session_, nullptr);
    commands_ = new WindowCommands(session_, services, this);
    fields_ = new SettingFields(session_, *sessionSignals_, this);
    connect(sessionSignals_.get(), &SessionSignals::stateChanged, this, &TForm4::ShowSessionState);
    // Typing into a field or an editor is one step until the focus moves on.
    connect(qApp, &QApplication::focusChanged, this, [this] { session_.EndTyping(); });

    SetUpFrame();
    undoKeys_ = new UndoKeys(this);
    connect(undoKeys_, &UndoKeys::undoRequested, this, &TForm4::UndoClick);
    connect(undoKeys_, &UndoKeys::redoRequested, this, &TForm4::RedoClick);
    // Every part is made inside its parent, so labels measure their text in the window's font.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    header_ = BuildHeader(client);
    header_->setGeometry(0, 0, kClientWidth, kHeaderHeight);
    BuildPages(client);
    pages_->setGeometry(0, kHeaderHeight, kClientWidth, kPagesHeight);
    client->installEventFilter(this);
    setAcceptDrops(true);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->setFixedHeight(kStatusBarHeight);
    setStatusBar(status);

    ConnectPages();
    ConnectResults();
    RelayInheritedHints(this);
    BuildBanner(header_, commands_->Errors());
}

TForm4::~TForm4()
{
    // The pages go while the session still stands: what they signal on their way may reach it.
    disconnect(qApp, nullptr, this, nullptr);
    delete takeCentralWidget();
}

void TForm4::SetUpFrame()
{
    setWindowTitle(QString::fromUtf8(build::kProgramName) + QLatin1Char(' ') + QString::fromUtf8(build::kVersion));
    // The window may be enlarged: at its start size everything stands where it was designed,
    // and the room gained goes to the editors and the preview's view.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setMinimumSize(kClientWidth, kClientHeight);
    resize(kClientWidth, kClientHeight);
    move(kDesignedPlace);
    setFont(WindowFont());
    setWindowIcon(QIcon(ProgramIconPixmap()));
}

QWidget* TForm4::BuildHeader(QWidget* client)
{
    auto* header = new QWidget(client);
    header->setObjectName(QStringLiteral("header"));
    auto* about = new ClickWatch(this);
    connect(about, &ClickWatch::clicked, this, &TForm4::aboutRequested);

    auto* icon = new QLabel(header);
    icon->setObjectName(QStringLiteral("headerIcon"));
    icon->setPixmap(ProgramIconPixmap());
    icon->setGeometry(0, 16, 32, 32);
    about->Watch(icon);

    QLabel* title = MakeProgramTitle(header);
    title->setObjectName(QStringLiteral("headerTitle"));
    title->move(40, 14);
    title->adjustSize();
    about->Watch(title);
    return header;
}

void TForm4::BuildBanner(QWidget* header, ErrorReporter& errors)
{
    if (!makeBanner_) {
        auto* placeholder = new QWidget(header);
        placeholder->setObjectName(QStringLiteral("WebBrowser1"));
        placeholder->setGeometry(kBannerGeometry);
        return;
    }
    banner_ = makeBanner_(header, errors);
    banner_->Widget()->setGeometry(kBannerGeometry);
    banner_->Navigate(QUrl(QString::fromUtf8(build::kBannerPageUrl)));
}

void TForm4::BuildPages(QWidget* client)
{
    pages_ = new QTabWidget(client);
    pages_->setObjectName(QStringLiteral("pages"));
    const auto add = [this](Tab tab, WindowPage* page, const QString& caption) {
        pageOf_[static_cast<std::size_t>(tab)] = page;
        pages_->addTab(page, caption);
        connect(page, &WindowPage::built, this, [this, page] { WirePage(page); });
    };
    const auto caption = [](SettingPage page) { return QString::fromUtf8(PageCaption(page).data()); };
    for (SettingPage page : {SettingPage::Colours, SettingPage::General, SettingPage::Fonts, SettingPage::FormObjects,
                             SettingPage::Widths})
        add(TabOf(page), new SettingsPage(SettingsLayoutOf(page), *fields_, pages_), caption(page));
    generationPage_ = new GenerationPage(session_, *sessionSignals_, *fields_, pages_);
    add(Tab::Generation, generationPage_, caption(SettingPage::Generation));
    generatedPage_ =
        new GeneratedPage(session_, *sessionSignals_, std::move(publishServices_), commands_->Errors(), pages_);
    add(Tab::Generated, generatedPage_, QStringLiteral("Wygenerowano"));
    previewPage_ = new PreviewPage(session_, *sessionSignals_, makePreviewBrowser_, commands_->ColourDialog(),
                                   commands_->Errors(), pages_);
    add(Tab::Preview, previewPage_, QStringLiteral("Podgląd"));
    pages_->setCurrentIndex(0);
    EnsurePage(0);
    // Switching pages signals after the page has come to the front.
    connect(pages_, &QTabWidget::currentChanged, this, &TForm4::EnsurePage);
}

void TForm4::ConnectPages()
{
    connect(fields_, &SettingFields::pickRequested, this,
            [this](SettingId id) { PickColour(id, fields_->Previews().PreviewOf(id)); });
    connect(generationPage_, &GenerationPage::startRequested, this, &TForm4::FlatSpeedButton1Click);
    connect(generationPage_, &GenerationPage::saveSettingsRequested, commands_, &WindowCommands::SaveSettings);
    connect(generationPage_, &GenerationPage::loadSettingsRequested, commands_, &WindowCommands::LoadSettings);
    connect(generationPage_, &GenerationPage::presetChosen, commands_, &WindowCommands::StartFromPreset);
    connect(generationPage_, &GenerationPage::designFromColourRequested, this, &TForm4::DesignFromColour);
    connect(generationPage_, &GenerationPage::copyDesignCodeRequested, commands_, &WindowCommands::CopyDesignCode);
    connect(generationPage_, &GenerationPage::pasteDesignCodeRequested, commands_, &WindowCommands::PasteDesignCode);
    connect(generatedPage_, &GeneratedPage::saveRequested, this, &TForm4::SaveSkinClick);
    connect(generatedPage_, &GeneratedPage::openRequested, commands_, &WindowCommands::OpenSkin);
    connect(generatedPage_, &GeneratedPage::liveSkinRead, commands_, &WindowCommands::OpenLiveSkin);
    connect(generatedPage_, &GeneratedPage::publishTold, this,
            [this](const QString& status) { statusBar()->showMessage(status, kResultShownMs); });
    connect(previewPage_, &PreviewPage::settingChosen, this, &TForm4::BringSettingToFront);
    connect(previewPage_, &PreviewPage::messageChosen, this, &TForm4::OpenMessageLine);
    // The inner page stays as the user left it.
    connect(commands_, &WindowCommands::runFinished, this, [this] {
        ShowTab(Tab::Generated);
        previewPage_->MakePreview();
    });
}

void TForm4::ConnectResults()
{
    // A result shows beside the button that started it and in the status bar; the progress
    // list has it from the session's log.
    connect(commands_, &WindowCommands::resultTold, this,
            [this](WindowCommands::Command command, const QString& result) {
                statusBar()->showMessage(result, kResultShownMs);
                switch (command) {
                case WindowCommands::Command::SaveSkin:
                case WindowCommands::Command::OpenSkin:
                    return generatedPage_->ShowSkinResult(result);
                case WindowCommands::Command::SaveSettings:
                    return generationPage_->ShowSaveSettingsResult(result);
                case WindowCommands::Command::LoadSettings:
                    return generationPage_->ShowLoadSettingsResult(result);
                case WindowCommands::Command::DesignCode:
                    return generationPage_->ShowDesignCodeResult(result);
                }
            });
}

QSize TForm4::Growth() const
{
    // The status bar keeps its height, so the client area grows as the window does.
    const QWidget* client = centralWidget();
    return {std::max(0, client->width() - kClientWidth),
            std::max(0, client->height() + kStatusBarHeight - kClientHeight)};
}

void TForm4::FitToClient()
{
    const QSize growth = Growth();
    header_->setGeometry(0, 0, kClientWidth + growth.width(), kHeaderHeight);
    pages_->setGeometry(0, kHeaderHeight, kClientWidth + growth.width(), kPagesHeight + growth.height());
    previewPage_->SetGrowth(growth);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == centralWidget())
        FitToClient();
    return QMainWindow::eventFilter(watched, event);
}

void TForm4::EnsurePage(int index)
{
    if (index < 0 || index >= pages_->count())
        return;
    pageOf_[static_cast<std::size_t>(index)]->Ensure();
}

void TForm4::WirePage(WindowPage* page)
{
    auto* drops = new PathDrops(page);
    drops->Catch(page);
    connect(drops, &PathDrops::dropped, commands_, &WindowCommands::OpenDropped);
    for (QWidget* control : page->findChildren<QLineEdit*>())
        undoKeys_->Watch(control);
    for (QWidget* control : page->findChildren<QPlainTextEdit*>())
        undoKeys_->Watch(control);
}

void TForm4::BuildAllPages()
{
    for (int index = 0; index < pages_->count(); ++index)
        EnsurePage(index);
}

void TForm4::ShowTab(Tab tab)
{
    // Showing a page fills it first, when it has never been shown.
    pages_->setCurrentWidget(PageAt(tab));
    EnsurePage(static_cast<int>(tab));
}

void TForm4::PickColour(SettingId id, const Preview& preview)
{
    // The preview takes the accepted colour itself, also when the field held its text already.
    if (const std::optional<QColor> picked = commands_->PickColour(id))
        fields_->Previews().ShowPicked(id, preview, *picked);
}

void TForm4::FlatSpeedButton1Click()
{
    commands_->Start();
}

void TForm4::SaveSkinClick()
{
    (void)commands_->SaveSkin();
}

void TForm4::OpenSkinFolder(const QString& folder)
{
    commands_->OpenSkinFolder(folder);
}

void TForm4::LoadSettingsFile(const QString& file)
{
    commands_->LoadSettingsFile(file);
}

void TForm4::StartFromPreset(int index)
{
    commands_->StartFromPreset(index);
    // A choice not taken leaves the list showing the settings as they stand.
    generationPage_->ShowDesign();
}

void TForm4::UndoClick()
{
    commands_->Undo();
}

void TForm4::RedoClick()
{
    commands_->Redo();
}

void TForm4::DesignFromColour()
{
    const int pageBefore = pages_->currentIndex();
    // "Podgląd" behind the dialog follows the colours tried in it.
    ShowTab(Tab::Preview);
    previewPage_->DesignFromColour(this);
    if (!session_.CurrentProposal())
        pages_->setCurrentIndex(pageBefore);
}

void TForm4::ProposeDesign(std::uint32_t brand)
{
    ShowTab(Tab::Preview);
    previewPage_->ProposeDesign(brand);
}

void TForm4::BringSettingToFront(SettingId id)
{
    ShowTab(TabOf(CaptionOf(id).page));
    QWidget* field = fields_->FieldOf(id);
    // Focus alone would open the colour dialog of a click-to-pick field: it opens on a click only.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void TForm4::OpenMessageLine(DocumentId document, int line)
{
    // The preview shows what a save would write: before a run, or with settings changed since,
    // the editors hold other lines, so the run the preview made comes into them first.
    if (!session_.HasDocuments() || !session_.DocumentsUpToDate())
        commands_->Run([&] { (void)session_.Run(KeepHandEdits::Yes); });
    ShowDocumentLine(document, line);
}

void TForm4::ShowDocumentLine(DocumentId document, int line)
{
    ShowTab(Tab::Generated);
    generatedPage_->ShowDocumentLine(document, line);
}

void TForm4::ShowSessionState()
{
    const auto caption = [](std::optional<SessionAction> step) {
        return step ? SessionActionCaption(*step) : QString();
    };
    undoKeys_->Describe(caption(session_.UndoAction()), caption(session_.RedoAction()));
}

void TForm4::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedPath(event->mimeData()))
        event->acceptProposedAction();
}

void TForm4::dropEvent(QDropEvent* event)
{
    const std::optional<QString> path = DroppedPath(event->mimeData());
    if (!path)
        return;
    event->acceptProposedAction();
    commands_->OpenDropped(*path);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    if (commands_->MaySetWorkAside())
        event->accept();
    else
        event->ignore();
}

}  // namespace kelvora
