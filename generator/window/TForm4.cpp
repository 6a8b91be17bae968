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
    pages->addTab(BuildColoursPage(), caption(SettingPage::Colours));
    pages->addTab(BuildGeneralPage(), caption(SettingPage::General));
    pages->addTab(BuildFontsPage(), caption(SettingPage::Fonts));
    pages->addTab(BuildFormObjectsPage(), caption(SettingPage::FormObjects));
    pages->addTab(BuildWidthsPage(), caption(SettingPage::Widths));
    pages->addTab(BuildGenerationPage(), caption(SettingPage::Generation));
    generatedPage_ = BuildGeneratedPage();
    pages->addTab(generatedPage_, QStringLiteral("Wygenerowano"));
    pages->setCurrentIndex(0);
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
        targetFolder_->setText(folderPicker_->Directory);
        if (!chosen)
            return;
        chosenFolder_ = folderPicker_->Directory;
        SaveSkin(DocumentsFromEditors(), PathOf(targetFolder_->text()), ProgramFolder());
    });
}

QString TForm4::FieldText(SettingId id) const
{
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
    for (std::size_t i = 0; i < editors_.size(); ++i)
        editors_[i]->SetLines(documents_.documents[i].lines);
}

void TForm4::AppendProgress(std::size_t firstNewLine)
{
    // Rows are added below the visible ones; the list keeps its place.
    for (std::size_t i = firstNewLine; i < progressLog_.size(); ++i)
        progress_->AppendRow(QString::fromStdString(progressLog_[i]));
}

SkinDocumentSet TForm4::DocumentsFromEditors() const
{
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
