#include "generator/window/TForm4.h"

#include "generation/BuildConstants.h"
#include "generation/DocumentKind.h"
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
#include "generator/controls/QtSettingsFileDialog.h"
#include "generator/controls/QuestionBox.h"
#include "generator/controls/TFolderBrowse.h"
#include "generator/controls/Utf8.h"
#include "generator/window/SettingCaptions.h"
#include "generator/window/SaveMessages.h"
#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "saving/FolderStamp.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ColourText.h"
#include "settings/SettingsFile.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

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

// The colour a setting's text names when it is one the picker could have written.
std::optional<QColor> PickedColourOf(const std::string& text)
{
    static const QRegularExpression picked(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString colour = Utf8(text);
    if (!picked.match(colour).hasMatch())
        return std::nullopt;
    return QColor::fromString(colour);
}

// The one local file or folder a drag carries, if it carries exactly one.
std::optional<QString> DroppedPath(const QMimeData* data)
{
    if (!data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return std::nullopt;
    return data->urls().constFirst().toLocalFile();
}

// Setting names joined for one row of the progress list.
std::string NamesOf(const std::vector<SettingId>& ids)
{
    std::string names;
    for (const SettingId id : ids) {
        if (!names.empty())
            names += ", ";
        names += InfoOf(id).name;
    }
    return names;
}

std::string DocumentName(DocumentId id)
{
    return std::string(KindOf(id).fileName);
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
    settingsFileDialog_ =
        services.settingsFileDialog ? std::move(services.settingsFileDialog) : std::make_unique<QtSettingsFileDialog>();
    errorBox_ = services.errorBox ? std::move(services.errorBox) : std::make_unique<ErrorBox>(this);
    makeBanner_ = std::move(services.makeBanner);
    questions_ = services.questions ? std::move(services.questions) : std::make_unique<QuestionBox>();
    makePreviewBrowser_ = std::move(services.makePreviewBrowser);
}

void TForm4::FormCreate()
{
    SetUpFrame();
    SetUpPreviewTimer();
    // Every part is made inside its parent, so labels measure their text in the window's font.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    QWidget* header = BuildHeader(client);
    header->setGeometry(0, 0, kClientWidth, kHeaderHeight);
    BuildPages(client);
    pages_->setGeometry(0, kHeaderHeight, kClientWidth, kPagesHeight);
    setAcceptDrops(true);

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
    pages->addTab(new QWidget(pages), QStringLiteral("Podgląd"));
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
    constexpr std::array<Step, 8> steps {&TForm4::BuildColoursPage,   &TForm4::BuildGeneralPage,
                                         &TForm4::BuildFontsPage,     &TForm4::BuildFormObjectsPage,
                                         &TForm4::BuildWidthsPage,    &TForm4::BuildGenerationPage,
                                         &TForm4::BuildGeneratedPage, &TForm4::BuildPreviewPage};
    (this->*steps[static_cast<std::size_t>(index)])(page);
    CatchPathDrops(page);
    // Controls made inside a page already on screen stay hidden until shown.
    if (page->isVisible()) {
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    }
}

void TForm4::EnsurePageOf(SettingId id)
{
    EnsurePage(static_cast<int>(CaptionOf(id).page));
}

void TForm4::BuildAllPages()
{
    for (int index = 0; index < pages_->count(); ++index)
        EnsurePage(index);
}

void TForm4::CatchPathDrops(QWidget* page)
{
    // Fields and editors take dropped text themselves; a dropped folder or file goes past
    // them to the window, wherever it lands.
    for (QWidget* child : page->findChildren<QWidget*>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

bool TForm4::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && watched != this
        && DroppedPath(static_cast<QDropEvent*>(event)->mimeData())) {
        if (type == QEvent::Drop)
            dropEvent(static_cast<QDropEvent*>(event));
        else
            static_cast<QDropEvent*>(event)->acceptProposedAction();
        return true;
    }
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
        settings_.SetText(id, ColourToText(*colour));
        ShowSetting(id);
        // The preview takes the accepted colour itself, not one read back from the text.
        const QColor picked(*colour & 0xFF, (*colour >> 8) & 0xFF, (*colour >> 16) & 0xFF);
        if (preview.element == previews_[static_cast<std::size_t>(id)].element)
            previewColours_[static_cast<std::size_t>(id)] = picked;
        ApplyPreviewColour(preview, picked);
    });
}

void TForm4::FlatSpeedButton1Click()
{
    RunCommand([&] {
        const std::size_t firstNewLine = progressLog_.size();
        // The tick box is checked at start, so a page never shown keeps the edits too.
        const bool keepHandEdits = keepHandEdits_ == nullptr || keepHandEdits_->isChecked();
        if (keepHandEdits && documentsMadeFrom_) {
            MergedRun run = madeFromDocuments_
                ? MergeRun(*madeFromDocuments_, DocumentsFromEditors(), settings_, progressLog_)
                : MergeRun(*documentsMadeFrom_, DocumentsFromEditors(), settings_, progressLog_);
            documents_ = std::move(run.documents);
            madeFromDocuments_.reset();
            ReportKeptEdits(run);
        } else {
            RunGeneration(settings_, documents_, progressLog_);
            madeFromDocuments_ = documents_;
        }
        documentsMadeFrom_ = settings_;
        ShowDocuments();
        AppendProgress(firstNewLine);
        // The inner page stays as the user left it.
        pages_->setCurrentWidget(generatedPage_);
        previewSource_ = PreviewSource::Editors;
        MakePreview();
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
        const std::filesystem::path target = PathOf(targetFolder_->text());
        const SkinDocumentSet documents = DocumentsFromEditors();
        // Someone else's save since this window opened or saved the skin is not overwritten
        // without a question, as editors do for a file changed on disk.
        if (ChangedOnDisk(target) && !questions_->Ask(this, ChangedOnDiskQuestion(targetFolder_->text())))
            return;
        SaveReport report;
        try {
            report = SaveSkin(documents, target, ProgramFolder());
            stamped_ = Stamped {target, StampOf(documents)};
        } catch (const FolderBusyError& busy) {
            throw std::runtime_error(BusyFolderMessage(busy).toStdString());
        } catch (const DocumentTooLargeError& tooLarge) {
            throw std::runtime_error(TooLargeDocumentMessage(tooLarge).toStdString());
        }
        // The documents and folders are written by now; the missing pictures are told after.
        if (!report.missingPictures.empty())
            errorBox_->ShowError(MissingPicturesMessage(report));
    });
}

void TForm4::OpenSkinClick()
{
    RunCommand([&] {
        folderPicker_->Directory = chosenFolder_;
        folderPicker_->Title.clear();
        if (folderPicker_->Execute(this))
            OpenSkin(folderPicker_->Directory);
    });
}

void TForm4::OpenSkinFolder(const QString& folder)
{
    RunCommand([&] { OpenSkin(FolderPathOf(folder)); });
}

bool TForm4::ChangedOnDisk(const std::filesystem::path& folder) const
{
    std::error_code error;
    return stamped_ && std::filesystem::equivalent(stamped_->folder, folder, error) && StampOf(folder) != stamped_->stamp;
}

void TForm4::OpenSkin(const QString& folder)
{
    // Reading comes first: a folder that is not a skin changes nothing in the window. The
    // stamp taken before it makes a save between the two count as a change on disk.
    std::optional<SkinReading> read;
    FolderStamp stamp;
    try {
        stamp = StampOf(PathOf(folder));
        read = ReadSkin(PathOf(folder));
    } catch (const FolderBusyError& busy) {
        throw std::runtime_error(BusyFolderMessage(busy).toStdString());
    }
    const SkinReading& skin = *read;
    stamped_ = Stamped {PathOf(folder), stamp};
    settings_ = skin.settings;
    ShowSettings();
    ShowSettingPreviews();
    documents_ = skin.documents;
    documentsMadeFrom_ = skin.settings;
    madeFromDocuments_ = skin.generated;
    ShowDocuments();
    chosenFolder_ = folder;
    targetFolder_->setText(folder);

    const std::size_t firstNewLine = progressLog_.size();
    progressLog_.push_back("Otwieram skórkę " + folder.toStdString());
    progressLog_.push_back("Odczytane ustawienia: " + std::to_string(skin.ReadCount()) + " z "
                           + std::to_string(kSettingCount));
    progressLog_.push_back("Ręcznie zmienione linie: " + std::to_string(skin.HandEditCount()));
    std::vector<SettingId> notRead;
    std::vector<SettingId> keptDefault;
    for (const SettingId id : skin.SettingsNotRead()) {
        const ReadStatus status = skin.Reading(id).status;
        if (status == ReadStatus::NotRead)
            notRead.push_back(id);
        else if (status == ReadStatus::KeptDefault)
            keptDefault.push_back(id);
    }
    if (!notRead.empty())
        progressLog_.push_back("Nie odczytano, zostają domyślne: " + NamesOf(notRead));
    for (const SettingId id : skin.SettingsInConflict()) {
        std::string places;
        for (const SettingPlace& place : skin.Reading(id).places) {
            places += places.empty() ? " " : ", ";
            places +=
                "\"" + place.value + "\" (" + DocumentName(place.document) + ":" + std::to_string(place.line) + ")";
        }
        progressLog_.push_back("Niezgodne " + std::string(InfoOf(id).name) + ", wzięto pierwsze:" + places);
    }
    if (!keptDefault.empty())
        progressLog_.push_back("Nie ma ich w dokumentach, zostają domyślne: " + NamesOf(keptDefault));
    progressLog_.emplace_back();
    AppendProgress(firstNewLine);
}

void TForm4::ReportKeptEdits(const MergedRun& run)
{
    if (run.keptEdits == 0 && run.conflicts.empty())
        return;
    // The rows go inside the run's block, before the empty line that closes it.
    if (!progressLog_.empty() && progressLog_.back().empty())
        progressLog_.pop_back();
    progressLog_.push_back("Zachowuję ręcznie zmienione linie: " + std::to_string(run.keptEdits));
    for (const MergeConflict& conflict : run.conflicts) {
        progressLog_.push_back("Konflikt: " + DocumentName(conflict.document) + ", linia "
                               + std::to_string(conflict.line) + " zostaje zmieniona ręcznie");
    }
    progressLog_.emplace_back();
}

void TForm4::SaveSettingsClick()
{
    RunCommand([&] {
        const std::optional<QString> file = settingsFileDialog_->SaveFileName(this, settingsFile_);
        if (!file)
            return;
        settingsFile_ = *file;
        WriteSettingsFile(PathOf(*file), settings_);
    });
}

void TForm4::LoadSettingsClick()
{
    RunCommand([&] {
        if (const std::optional<QString> file = settingsFileDialog_->OpenFileName(this, settingsFile_))
            LoadSettings(*file);
    });
}

void TForm4::LoadSettingsFile(const QString& file)
{
    RunCommand([&] { LoadSettings(file); });
}

void TForm4::LoadSettings(const QString& file)
{
    // Like the command-line tool, a file starts from the defaults; a bad one changes nothing.
    SkinSettings loaded;
    ApplySettingsFile(PathOf(file), loaded);
    settingsFile_ = file;
    settings_ = loaded;
    ShowSettings();
    ShowSettingPreviews();
    // Fields of pages not filled yet change no field now, so the preview is told here.
    SettingsChanged();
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
    if (QFileInfo(*path).isDir())
        OpenSkinFolder(*path);
    else
        LoadSettingsFile(*path);
}

void TForm4::ShowSettings()
{
    for (const SettingInfo& info : SettingTable())
        ShowSetting(info.id);
}

void TForm4::ShowSetting(SettingId id)
{
    // A page not filled yet takes the settings when it is, see MakeSettingControl.
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    if (field == nullptr)
        return;
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        static_cast<NumberField*>(field)->SetText(QString::number(settings_.Integer(id)));
        return;
    case SettingType::Flag:
        static_cast<QCheckBox*>(field)->setChecked(settings_.Flag(id));
        return;
    case SettingType::Colour:
    case SettingType::Text:
        static_cast<QLineEdit*>(field)->setText(Utf8(settings_.Text(id)));
        return;
    }
}

void TForm4::StoreField(SettingId id)
{
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        settings_.SetInteger(id, static_cast<NumberField*>(field)->Value());
        break;
    case SettingType::Flag:
        settings_.SetFlag(id, static_cast<QCheckBox*>(field)->isChecked());
        break;
    case SettingType::Colour:
    case SettingType::Text:
        settings_.SetText(id, static_cast<QLineEdit*>(field)->text().toStdString());
        break;
    }
    SettingsChanged();
}

void TForm4::ShowSettingPreviews()
{
    for (const SettingInfo& info : SettingTable()) {
        if (info.type != SettingType::Colour)
            continue;
        const std::size_t index = static_cast<std::size_t>(info.id);
        if (const std::optional<QColor> colour = PickedColourOf(settings_.Text(info.id))) {
            // A preview on a page not filled yet takes it when it is made, see SetPreview.
            previewColours_[index] = *colour;
            ApplyPreviewColour(previews_[index], *colour);
        }
    }
}

void TForm4::ShowDocuments()
{
    EnsurePage(pages_->indexOf(generatedPage_));
    // The editors' own change signals would ask for a preview five times over.
    fillingEditors_ = true;
    for (std::size_t i = 0; i < editors_.size(); ++i)
        editors_[i]->SetLines(documents_.documents[i].lines);
    fillingEditors_ = false;
    // New documents in the editors, an opened skin's hand edits included, are what the
    // preview shows next; they stand for the settings as they are now, so a page filled
    // later with these settings changes nothing.
    followedSettings_ = settings_;
    previewSource_ = PreviewSource::Editors;
    previewTimer_->start();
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
