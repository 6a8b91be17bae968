#include "generator/window/TForm4.h"

#include "generation/BuildConstants.h"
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
#include "generator/words/SaveMessages.h"
#include "generator/words/WindowMessages.h"
#include "generator/window/SessionMessages.h"
#include "generator/window/SessionSignals.h"
#include "generator/window/UndoKeys.h"
#include "generator/words/SettingCaptions.h"
#include "check/CssColour.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ColourText.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

#include <atomic>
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

// The keys that open the colour dialog from a click-to-pick field, as a click does.
bool IsPickKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

}  // namespace

TForm4::TForm4(WindowServices services, QWidget* parent) : QMainWindow(parent)
{
    TakeServices(services);
    SetUpSession();
    FormCreate();
}

TForm4::~TForm4()
{
    // The pages go while the session still stands: what they signal on their way may reach it.
    disconnect(qApp, nullptr, this, nullptr);
    delete takeCentralWidget();
}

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
    publishServices_ = std::move(services.publish);
}

void TForm4::SetUpSession()
{
    sessionSignals_ = std::make_unique<SessionSignals>(session_, nullptr);
    connect(sessionSignals_.get(), &SessionSignals::settingChanged, this, &TForm4::SettingChanged);
    connect(sessionSignals_.get(), &SessionSignals::documentChanged, this, &TForm4::ShowDocument);
    connect(sessionSignals_.get(), &SessionSignals::stateChanged, this, &TForm4::ShowSessionState);
    connect(sessionSignals_.get(), &SessionSignals::logAppended, this, &TForm4::ShowNewLogEntry);
    connect(sessionSignals_.get(), &SessionSignals::proposalChanged, this, &TForm4::AskForPreview);
    // Typing into a field or an editor is one step until the focus moves on.
    connect(qApp, &QApplication::focusChanged, this, [this] { session_.EndTyping(); });
}

void TForm4::FormCreate()
{
    SetUpFrame();
    undoKeys_ = new UndoKeys(this);
    connect(undoKeys_, &UndoKeys::undoRequested, this, &TForm4::UndoClick);
    connect(undoKeys_, &UndoKeys::redoRequested, this, &TForm4::RedoClick);
    SetUpPreviewTimer();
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

    RelayInheritedHints(this);
    BuildBanner(header_);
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
    if (previewPage_)
        previewPage_->SetGrowth(growth);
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
    for (QWidget* control : page->findChildren<QLineEdit*>())
        undoKeys_->Watch(control);
    for (QWidget* control : page->findChildren<QPlainTextEdit*>())
        undoKeys_->Watch(control);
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
    if (type == QEvent::Resize && watched == centralWidget()) {
        FitToClient();
        return false;
    }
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
    if (const auto pick = clickToPick_.find(watched);
        (leftPress || IsPickKey(event)) && pick != clickToPick_.end()) {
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
        session_.SetText(id, ColourToText(*colour));
        // The preview takes the accepted colour itself, also when the field held its text already.
        const RgbColour rgb = RgbOfValue(*colour);
        const QColor picked(rgb.red, rgb.green, rgb.blue);
        if (preview.element == previews_[static_cast<std::size_t>(id)].element)
            previewColours_[static_cast<std::size_t>(id)] = picked;
        ApplyPreviewColour(preview, picked);
    });
}

void TForm4::FlatSpeedButton1Click()
{
    RunCommand([&] {
        const bool keepHandEdits = session_.KeepsHandEdits() == KeepHandEdits::Yes;
        if (!keepHandEdits && session_.HasHandEdits()
            && !questions_->Ask(this,
                                QStringLiteral("Dokumenty mają ręczne zmiany. Zastąpić je dokumentami "
                                               "z ustawień? (Ctrl+Z je przywróci.)")))
            return;
        (void)session_.Run();
        // The inner page stays as the user left it.
        pages_->setCurrentWidget(generatedPage_);
        MakePreview();
    });
}

void TForm4::SaveSkinClick()
{
    RunCommand([&] { SaveSkin(); });
}

bool TForm4::SaveSkin()
{
    folderPicker_->Directory = PathText(session_.TargetFolder());
    folderPicker_->Title.clear();
    folderPicker_->MakesTypedFolder = true;
    const bool picked = folderPicker_->Execute(this);
    folderPicker_->MakesTypedFolder = false;
    if (!picked)
        return false;
    const QString chosen = folderPicker_->Directory;
    const std::filesystem::path folder = PathOf(chosen);
    session_.ChooseTargetFolder(folder);
    // Someone else's work is not replaced without a question naming it, nor someone else's
    // save since this window opened or saved the skin, as editors do for a file changed on disk.
    const bool changedOnDisk = session_.ChangedOnDisk(folder);
    ReplaceConsent consent;
    consent.agreed = session_.ForeignDocumentsIn(folder);
    if (!consent.agreed.empty()) {
        if (!questions_->AskToReplace(this, ReplaceQuestion(chosen, consent.agreed, changedOnDisk)))
            return false;
    } else if (changedOnDisk && !questions_->Ask(this, ChangedOnDiskQuestion(chosen))) {
        return false;
    }
    const SaveResult saved = session_.Save(folder, ProgramFolder(), consent);
    // The documents and folders are written by now; the missing pictures are told after.
    if (!saved.pictures.missingPictures.empty())
        errorBox_->ShowError(MissingPicturesMessage(saved.pictures));
    if (!saved.pictures.writtenOutside.empty())
        errorBox_->ShowError(PicturesOutsideMessage(saved.pictures));
    return true;
}

bool TForm4::MaySetWorkAside()
{
    if (!session_.Modified())
        return true;
    const QString question =
        QStringLiteral("Zapisać zmiany w skórce „%1”?").arg(Utf8(Settings().Text(SettingId::SkinName)));
    switch (questions_->AskToSave(this, question)) {
    case SaveAnswer::Save:
        try {
            return SaveSkin();
        } catch (const std::exception& error) {
            errorBox_->ShowError(ErrorText(error));
            return false;
        }
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    }
    return false;
}

void TForm4::closeEvent(QCloseEvent* event)
{
    if (MaySetWorkAside())
        event->accept();
    else
        event->ignore();
}

void TForm4::UndoClick()
{
    RunCommand([&] { session_.Undo(); });
}

void TForm4::RedoClick()
{
    RunCommand([&] { session_.Redo(); });
}

void TForm4::OpenSkinClick()
{
    RunCommand([&] {
        folderPicker_->Directory = PathText(session_.TargetFolder());
        folderPicker_->Title.clear();
        if (folderPicker_->Execute(this) && MaySetWorkAside())
            OpenSkin(folderPicker_->Directory);
    });
}

void TForm4::OpenSkinFolder(const QString& folder)
{
    RunCommand([&] {
        if (MaySetWorkAside())
            OpenSkin(FolderPathOf(folder));
    });
}

std::optional<SkinSession::OpenedSkin> TForm4::ReadSkinAside(const std::filesystem::path& folder)
{
    // The reading runs on a thread of its own while the window goes on drawing itself; the
    // progress box, modal to the window, keeps other commands out until it ends and offers
    // to cancel. A skin read quickly never shows it.
    QProgressDialog progress(QStringLiteral("Otwieram skórkę…"), QStringLiteral("Anuluj"), 0,
                             static_cast<int>(ReadWatch::kSteps), this);
    progress.setObjectName(QStringLiteral("openProgress"));
    progress.setWindowTitle(QString::fromUtf8(build::kProgramName));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);

    std::atomic<bool> cancel {false};
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    ReadWatch watch;
    watch.cancel = &cancel;
    watch.progress = [&progress](std::size_t done) {
        QMetaObject::invokeMethod(&progress, [&progress, done] { progress.setValue(static_cast<int>(done)); });
    };
    std::optional<SkinSession::OpenedSkin> opened;
    std::exception_ptr failure;
    QEventLoop waiting;
    std::unique_ptr<QThread> reading {QThread::create([&] {
        try {
            opened = SkinSession::ReadSkinFolder(folder, watch);
        } catch (...) {
            failure = std::current_exception();
        }
    })};
    connect(reading.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    reading->start();
    waiting.exec();
    reading->wait();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ReadCancelled&) {
            return std::nullopt;  // the window stays as it was
        }
    }
    return opened;
}

void TForm4::OpenSkin(const QString& folder)
{
    // Reading comes first: a folder that is not a skin changes nothing in the window.
    std::optional<SkinSession::OpenedSkin> opened = ReadSkinAside(PathOf(folder));
    if (!opened)
        return;
    (void)session_.TakeOpenedSkin(PathOf(folder), std::move(*opened));
}

void TForm4::SaveSettingsClick()
{
    RunCommand([&] {
        const std::optional<QString> file = settingsFileDialog_->SaveFileName(this, PathText(session_.SettingsFile()));
        if (file)
            session_.SaveSettingsFile(PathOf(*file));
    });
}

void TForm4::LoadSettingsClick()
{
    RunCommand([&] {
        const std::optional<QString> file = settingsFileDialog_->OpenFileName(this, PathText(session_.SettingsFile()));
        if (file)
            LoadSettings(*file);
    });
}

void TForm4::LoadSettingsFile(const QString& file)
{
    RunCommand([&] { LoadSettings(file); });
}

void TForm4::LoadSettings(const QString& file)
{
    // Like the command-line tool, a file applies over the settings as they stand. It is read
    // and checked first: a bad one changes nothing and asks nothing.
    const SkinSettings loaded = session_.ReadSettingsFile(PathOf(file));
    if (MaySetWorkAside())
        session_.TakeSettingsFile(PathOf(file), loaded);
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

void TForm4::SettingChanged(SettingId id)
{
    ShowSetting(id);
    if (typingInto_ != id)
        ShowSettingPreview(id);
    for (const SampleText& sample : samples_)
        ShowSampleText(sample);
    AskForPreview();
}

void TForm4::ShowSetting(SettingId id)
{
    // A page not filled yet takes the settings when it is, see MakeSettingControl. A field
    // that shows its value already keeps its text and its cursor.
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    if (field == nullptr)
        return;
    switch (InfoOf(id).type) {
    case SettingType::Integer: {
        auto* number = static_cast<NumberField*>(field);
        if (number->Text().isEmpty() || number->Value() != Settings().Integer(id))
            number->SetText(QString::number(Settings().Integer(id)));
        return;
    }
    case SettingType::Flag:
        static_cast<QCheckBox*>(field)->setChecked(Settings().Flag(id));
        return;
    case SettingType::Colour:
    case SettingType::Text: {
        auto* edit = static_cast<QLineEdit*>(field);
        const QString text = Utf8(Settings().Text(id));
        if (edit->text() != text)
            edit->setText(text);
        return;
    }
    }
}

void TForm4::StoreField(SettingId id)
{
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    typingInto_ = id;
    switch (InfoOf(id).type) {
    case SettingType::Integer:
        session_.SetInteger(id, static_cast<NumberField*>(field)->Value(), StepKind::Typing);
        break;
    case SettingType::Flag:
        session_.SetFlag(id, static_cast<QCheckBox*>(field)->isChecked());
        break;
    case SettingType::Colour:
    case SettingType::Text:
        session_.SetText(id, static_cast<QLineEdit*>(field)->text().toStdString(), StepKind::Typing);
        break;
    }
    typingInto_.reset();
}

void TForm4::ShowSettingPreview(SettingId id)
{
    if (InfoOf(id).type != SettingType::Colour)
        return;
    const std::size_t index = static_cast<std::size_t>(id);
    if (const std::optional<QColor> colour = PickedColourOf(Settings().Text(id))) {
        // A preview on a page not filled yet takes it when it is made, see SetPreview.
        previewColours_[index] = *colour;
        ApplyPreviewColour(previews_[index], *colour);
    }
}

void TForm4::ShowDocument(DocumentId id)
{
    AskForPreview();
    // Editors not made yet are filled from the session when they are.
    CodeEditor* editor = editors_[static_cast<std::size_t>(id)];
    if (editor == nullptr)
        return;
    const std::vector<std::string>& lines = session_.Document(id).lines;
    if (editor->Lines() == lines)
        return;
    // An undone edit leaves the cursor where it was, as far as the text still reaches.
    const int line = editor->textCursor().blockNumber();
    const int column = editor->textCursor().positionInBlock();
    const int scrolled = editor->verticalScrollBar()->value();
    fillingEditors_ = true;
    editor->SetLines(lines);
    fillingEditors_ = false;
    const QTextBlock block =
        editor->document()->findBlockByNumber(std::min(line, editor->document()->blockCount() - 1));
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(column, block.length() - 1));
    editor->setTextCursor(cursor);
    editor->verticalScrollBar()->setValue(scrolled);
}

void TForm4::ShowSessionState()
{
    ShowDesign();
    ShowTargetFolder();
    const auto caption = [](std::optional<SessionAction> step) {
        return step ? SessionActionCaption(*step) : QString();
    };
    undoKeys_->Describe(caption(session_.UndoAction()), caption(session_.RedoAction()));
}

void TForm4::ShowTargetFolder()
{
    if (targetFolder_)
        targetFolder_->setText(PathText(session_.TargetFolder()));
}

void TForm4::ShowNewLogEntry()
{
    // The list made later shows the whole log; one made already scrolls to the newest.
    if (progress_ == nullptr)
        return;
    for (const ProgressRow& row : LogRows(session_.Log().back()))
        progress_->AppendRow(row);
    progress_->scrollToBottom();
}

void TForm4::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        errorBox_->ShowError(ErrorText(error));
    }
}

}  // namespace kelvora
