#include "generator/window/TForm4.h"

#include "generation/BuildConstants.h"
#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/ErrorBox.h"
#include "generator/controls/Fonts.h"
#include "generator/controls/Hints.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/ProgramIcon.h"
#include "generator/controls/ProgramTitle.h"
#include "generator/controls/ProgressList.h"
#include "generator/controls/QtColourDialog.h"
#include "generator/controls/TFolderBrowse.h"
#include "generator/window/SaveMessages.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ColourText.h"
#include "settings/SkinSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>

#include <exception>
#include <filesystem>
#include <stdexcept>

namespace kelvora {
namespace {

constexpr int kClientWidth = 886;
constexpr int kClientHeight = 594;
constexpr int kHeaderHeight = 73;
constexpr int kPagesHeight = 502;
constexpr int kStatusBarHeight = 19;
constexpr QPoint kDesignedPlace {98, 90};
constexpr QRect kBannerGeometry {408, 1, 470, 62};

std::filesystem::path PathOf(const QString& folder)
{
    return std::filesystem::path(folder.toStdU16String());
}

}  // namespace

TForm4::TForm4(WindowServices services, QWidget* parent) : QMainWindow(parent)
{
    TakeServices(services);
    FormCreate();
}

TForm4::~TForm4() = default;

void TForm4::TakeServices(WindowServices& services)
{
    colourDialog_ = services.colourDialog ? std::move(services.colourDialog) : std::make_unique<QtColourDialog>();
    folderPicker_ = services.folderPicker ? std::move(services.folderPicker) : std::make_unique<TFolderBrowse>();
    errorBox_ = services.errorBox ? std::move(services.errorBox) : std::make_unique<ErrorBox>(this);
    makeBanner_ = std::move(services.makeBanner);
}

void TForm4::FormCreate()
{
    SetUpFrame();
    // Every part is made inside its parent, so labels measure their text in the window's font.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    QWidget* header = BuildHeader(client);
    header->setGeometry(0, 0, kClientWidth, kHeaderHeight);
    BuildPages(client);
    pages_->setGeometry(0, kHeaderHeight, kClientWidth, kPagesHeight);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->setFixedHeight(kStatusBarHeight);
    setStatusBar(status);

    RelayInheritedHints(this);
    BuildBanner(header);
}

void TForm4::SetUpFrame()
{
    setWindowTitle(QString::fromUtf8(build::kProgramName) + QLatin1Char(' ') + QString::fromUtf8(build::kVersion));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(kClientWidth, kClientHeight);
    move(kDesignedPlace);
    setFont(WindowFont());
    setWindowIcon(QIcon(ProgramIconPixmap()));
}

QWidget* TForm4::BuildHeader(QWidget* client)
{
    auto* header = new QWidget(client);
    header->setObjectName(QStringLiteral("header"));

    iconLabel_ = new QLabel(header);
    iconLabel_->setObjectName(QStringLiteral("headerIcon"));
    iconLabel_->setPixmap(ProgramIconPixmap());
    iconLabel_->setGeometry(0, 16, 32, 32);
    iconLabel_->installEventFilter(this);

    titleLabel_ = MakeProgramTitle(header);
    titleLabel_->setObjectName(QStringLiteral("headerTitle"));
    titleLabel_->move(40, 14);
    titleLabel_->adjustSize();
    titleLabel_->installEventFilter(this);
    return header;
}

void TForm4::BuildBanner(QWidget* header)
{
    if (!makeBanner_) {
        auto* placeholder = new QWidget(header);
        placeholder->setObjectName(QStringLiteral("WebBrowser1"));
        placeholder->setGeometry(kBannerGeometry);
        return;
    }
    banner_ = makeBanner_(header, *errorBox_);
    banner_->Widget()->setGeometry(kBannerGeometry);
    banner_->Navigate(QUrl(QString::fromUtf8(build::kBannerPageUrl)));
}

void TForm4::BuildPages(QWidget* client)
{
    pages_ = new QTabWidget(client);
    QTabWidget* pages = pages_;
    pages->setObjectName(QStringLiteral("pages"));
    const auto caption = [](SettingPage page) { return QString::fromUtf8(PageCaption(page).data()); };
    // The tab pages in the order of SettingPage, then "Wygenerowano".
    for (SettingPage page : {SettingPage::Colours, SettingPage::General, SettingPage::Fonts, SettingPage::FormObjects,
                             SettingPage::Widths, SettingPage::Generation})
        pages->addTab(new QWidget(pages), caption(page));
    generatedPage_ = new QWidget(pages);
    pages->addTab(generatedPage_, QStringLiteral("Wygenerowano"));
    pages->setCurrentIndex(0);
    EnsurePage(0);
    // Switching pages signals after the page has come to the front.
    connect(pages, &QTabWidget::currentChanged, this, &TForm4::EnsurePage);
}

void TForm4::EnsurePage(int index)
{
    if (index < 0 || index >= static_cast<int>(pageBuilt_.size()) || pageBuilt_[static_cast<std::size_t>(index)])
        return;
    pageBuilt_[static_cast<std::size_t>(index)] = true;
    QWidget* page = pages_->widget(index);
    using Step = void (TForm4::*)(QWidget*);
    constexpr std::array<Step, 7> steps {&TForm4::BuildColoursPage,  &TForm4::BuildGeneralPage,
                                         &TForm4::BuildFontsPage,    &TForm4::BuildFormObjectsPage,
                                         &TForm4::BuildWidthsPage,   &TForm4::BuildGenerationPage,
                                         &TForm4::BuildGeneratedPage};
    (this->*steps[static_cast<std::size_t>(index)])(page);
    // Controls made inside a page already on screen stay hidden until shown.
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    }
}

void TForm4::EnsurePageOf(SettingId id)
{
    EnsurePage(static_cast<int>(InfoOf(id).page));
}

void TForm4::BuildAllPages()
{
    for (int index = 0; index < pages_->count(); ++index)
        EnsurePage(index);
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    const bool leftPress =
        event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
    if (leftPress && (watched == titleLabel_ || watched == iconLabel_)) {
        emit aboutRequested();
        return true;
    }
    if (const auto pick = clickToPick_.find(watched); leftPress && pick != clickToPick_.end()) {
        static_cast<QWidget*>(watched)->setFocus(Qt::MouseFocusReason);
        const SettingId id = pick->second;
        PickColour(id, previews_[static_cast<std::size_t>(id)]);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm4::PickColour(SettingId id, const Preview& preview)
{
    RunCommand([&] {
        const std::optional<std::uint32_t> colour = colourDialog_->Execute(this);
        if (!colour)
            return;
        SetFieldText(id, QString::fromStdString(ColourToText(*colour)));
        // The preview takes the accepted colour itself, not one read back from the text.
        ApplyPreviewColour(preview, QColor(*colour & 0xFF, (*colour >> 8) & 0xFF, (*colour >> 16) & 0xFF));
    });
}

void TForm4::FlatSpeedButton1Click()
{
    RunCommand([&] {
        SkinSettings settings;
        for (const SettingInfo& info : SettingTable())
            settings.SetFromFieldText(info.id, FieldText(info.id).toStdString());
        const std::size_t firstNewLine = progressLog_.size();
        RunGeneration(settings, documents_, progressLog_);
        ShowDocuments();
        AppendProgress(firstNewLine);
        // The inner page stays as the user left it.
        pages_->setCurrentWidget(generatedPage_);
    });
}

void TForm4::SaveSkinClick()
{
    RunCommand([&] {
        folderPicker_->Directory = chosenFolder_;
        folderPicker_->Title.clear();
        const bool chosen = folderPicker_->Execute(this);
        EnsurePage(pages_->indexOf(generatedPage_));
        targetFolder_->setText(folderPicker_->Directory);
        if (!chosen)
            return;
        chosenFolder_ = folderPicker_->Directory;
        SaveReport report;
        try {
            report = SaveSkin(DocumentsFromEditors(), PathOf(targetFolder_->text()), ProgramFolder());
        } catch (const FolderBusyError& busy) {
            throw std::runtime_error(BusyFolderMessage(busy).toStdString());
        }
        // The documents and folders are written by now; the missing pictures are told after.
        if (!report.missingPictures.empty())
            errorBox_->ShowError(MissingPicturesMessage(report));
    });
}

QString TForm4::FieldText(SettingId id)
{
    EnsurePageOf(id);
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        return static_cast<NumberField*>(field)->Text();
    case SettingType::Flag:
        return static_cast<QCheckBox*>(field)->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    case SettingType::Colour:
    case SettingType::Text:
        break;
    }
    return static_cast<QLineEdit*>(field)->text();
}

void TForm4::SetFieldText(SettingId id, const QString& text)
{
    EnsurePageOf(id);
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        static_cast<NumberField*>(field)->SetText(text);
        return;
    case SettingType::Flag:
        static_cast<QCheckBox*>(field)->setChecked(text == QStringLiteral("true"));
        return;
    case SettingType::Colour:
    case SettingType::Text:
        static_cast<QLineEdit*>(field)->setText(text);
        return;
    }
}

void TForm4::ShowDocuments()
{
    EnsurePage(pages_->indexOf(generatedPage_));
    for (std::size_t i = 0; i < editors_.size(); ++i)
        editors_[i]->SetLines(documents_.documents[i].lines);
}

void TForm4::AppendProgress(std::size_t firstNewLine)
{
    EnsurePage(static_cast<int>(SettingPage::Generation));
    // Rows are added below the visible ones; the list keeps its place.
    for (std::size_t i = firstNewLine; i < progressLog_.size(); ++i)
        progress_->AppendRow(QString::fromStdString(progressLog_[i]));
}

SkinDocumentSet TForm4::DocumentsFromEditors()
{
    EnsurePage(pages_->indexOf(generatedPage_));
    SkinDocumentSet documents;
    for (std::size_t i = 0; i < editors_.size(); ++i)
        documents.documents[i].lines = editors_[i]->Lines();
    return documents;
}

void TForm4::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        errorBox_->ShowError(QString::fromUtf8(error.what()));
    }
}

}  // namespace kelvora
