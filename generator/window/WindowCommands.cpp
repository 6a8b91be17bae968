/*
 * Carries out what a person asks for by moving between the session, which holds the skin and its
 * settings, and the dialogs and questions. Command bodies run as lambdas inside Run or RunTelling,
 * so an exception ends the command at whatever step it had reached and becomes a message. Where
 * work could be lost, MaySetWorkAside stands between the request and the session's change; it may
 * itself run SaveSkin, so one command can nest in another. Skins and settings files are read
 * before the session takes them, so a failed read leaves the session untouched.
 */
#include "generator/window/WindowCommands.h"

#include "check/CssColour.h"
#include "generation/BuildConstants.h"
#include "generator/controls/ErrorBox.h"
#include "generator/controls/QtColourDialog.h"
#include "generator/controls/QtSettingsFileDialog.h"
#include "generator/controls/QuestionBox.h"
#include "generator/controls/TFolderBrowse.h"
#include "generator/controls/Utf8.h"
#include "generator/words/SaveMessages.h"
#include "generator/words/SessionMessages.h"
#include "generator/words/WindowMessages.h"
#include "presets/Presets.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ColourText.h"
#include "settings/DesignCode.h"

#include <QClipboard>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>

#include <atomic>
#include <exception>

namespace kelvora {
namespace {

// Goes through UTF-16, so Polish letters in a folder name don't depend on the system's 8-bit code
// page.
std::filesystem::path PathOf(const QString& folder)
{
    return std::filesystem::path(folder.toStdU16String());
}

}  // namespace

// A service the caller supplies is moved out of services and belongs to this object from then on;
// an empty one is replaced by the real dialog. ErrorBox takes the owner window here, while the
// other dialogs are given it at each call.
WindowCommands::WindowCommands(SkinSession& session, WindowServices& services, QWidget* owner)
    : QObject(owner), session_(session), owner_(owner)
{
    colourDialog_ = services.colourDialog ? std::move(services.colourDialog) : std::make_unique<QtColourDialog>();
    folderPicker_ = services.folderPicker ? std::move(services.folderPicker) : std::make_unique<TFolderBrowse>();
    settingsFileDialog_ =
        services.settingsFileDialog ? std::move(services.settingsFileDialog) : std::make_unique<QtSettingsFileDialog>();
    errorBox_ = services.errorBox ? std::move(services.errorBox) : std::make_unique<ErrorBox>(owner);
    questions_ = services.questions ? std::move(services.questions) : std::make_unique<QuestionBox>();
}

WindowCommands::~WindowCommands() = default;

// The catch keeps exceptions from travelling on into Qt's event handling, which doesn't support
// them. Only types derived from std::exception are caught. The caller isn't told of the failure,
// so a command with a result, such as PickColour, sets it as its last step.
void WindowCommands::Run(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        errorBox_->ShowError(ErrorText(error));
    }
}

// The same text goes to the button's result and to the error box. A nested command reports under
// its own name: when OpenSkin leads to a save that fails, the failure is told as SaveSkin, and
// OpenSkin only sees false from MaySetWorkAside.
void WindowCommands::RunTelling(Command command, const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::exception& error) {
        const QString text = ErrorText(error);
        emit resultTold(command, FailedResult(text));
        errorBox_->ShowError(text);
    }
}

// The question comes only when hand edits exist and the session isn't keeping them. On a refusal,
// or when the run throws, runFinished isn't emitted, so the frame doesn't turn to documents that
// weren't made.
void WindowCommands::Start()
{
    Run([&] {
        if (session_.KeepsHandEdits() == KeepHandEdits::No && session_.HasHandEdits()
            && !questions_->Ask(owner_, QStringLiteral("Dokumenty mają ręczne zmiany. Zastąpić je dokumentami "
                                                       "z ustawień? (Ctrl+Z je przywróci.)")))
            return;
        (void)session_.Run();
        emit runFinished();
    });
}

// Stays false when the picker is cancelled, a question is refused or an error is caught, which
// lets MaySetWorkAside stop the command that wanted the save.
bool WindowCommands::SaveSkin()
{
    bool saved = false;
    RunTelling(Command::SaveSkin, [&] {
        folderPicker_->Directory = PathText(session_.TargetFolder());
        folderPicker_->Title.clear();
        folderPicker_->MakesTypedFolder = true;
        const bool picked = folderPicker_->Execute(owner_);
        // Lowered before the cancel check, because OpenSkin uses the same picker and doesn't set
        // the flag itself.
        folderPicker_->MakesTypedFolder = false;
        if (!picked)
            return;
        const QString chosen = folderPicker_->Directory;
        const std::filesystem::path folder = PathOf(chosen);
        // Chosen before the questions, and a refusal below doesn't put the earlier folder back.
        session_.ChooseTargetFolder(folder);
        // Someone else's work is not replaced without a question naming it, nor someone else's
        // save since this window opened or saved the skin, as editors do for a file changed on disk.
        const bool changedOnDisk = session_.ChangedOnDisk(folder);
        // At most one question is asked. Foreign documents take precedence, and their question
        // also mentions a change on disk; the change gets a question of its own only when there
        // are none. Save receives the same list the person agreed to, which is empty when nothing
        // foreign was found.
        ReplaceConsent consent;
        consent.agreed = session_.ForeignDocumentsIn(folder);
        if (!consent.agreed.empty()) {
            if (!questions_->AskToReplace(owner_, ReplaceQuestion(chosen, consent.agreed, changedOnDisk)))
                return;
        } else if (changedOnDisk && !questions_->Ask(owner_, ChangedOnDiskQuestion(chosen))) {
            return;
        }
        const SaveResult result = session_.Save(folder, ProgramFolder(), consent);
        // Set as soon as Save returns, so pictures that are missing or written outside still count
        // as a saved skin and don't hold up a command waiting on it.
        saved = true;
        emit resultTold(Command::SaveSkin, SavedSkinResult(result));
        // The documents and folders are written by now; the missing pictures are told after.
        if (!result.pictures.missingPictures.empty())
            errorBox_->ShowError(MissingPicturesMessage(result.pictures));
        if (!result.pictures.writtenOutside.empty())
            errorBox_->ShowError(PicturesOutsideMessage(result.pictures));
    });
    return saved;
}

// Call this before the session's work is replaced, and stop on false. Unmodified work passes
// without a question.
bool WindowCommands::MaySetWorkAside()
{
    if (!session_.Modified())
        return true;
    const QString question =
        QStringLiteral("Zapisać zmiany w skórce „%1”?").arg(Utf8(session_.Settings().Text(SettingId::SkinName)));
    switch (questions_->AskToSave(owner_, question)) {
    case SaveAnswer::Save:
        return SaveSkin();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        return false;
    }
    // Reached only by a value outside the enum, and treated like a cancel so that no work is
    // dropped.
    return false;
}

void WindowCommands::OpenSkin()
{
    RunTelling(Command::OpenSkin, [&] {
        folderPicker_->Directory = PathText(session_.TargetFolder());
        folderPicker_->Title.clear();
        if (folderPicker_->Execute(owner_) && MaySetWorkAside())
            OpenSkinIn(folderPicker_->Directory);
    });
}

void WindowCommands::OpenSkinFolder(const QString& folder)
{
    RunTelling(Command::OpenSkin, [&] {
        if (MaySetWorkAside())
            OpenSkinIn(FolderPathOf(folder));
    });
}

void WindowCommands::OpenLiveSkin(std::shared_ptr<LiveSkinRead> read)
{
    RunTelling(Command::OpenSkin, [&] {
        if (!MaySetWorkAside())
            return;
        // Copied first, since the next call moves the contents out of read and the result text
        // still needs the address.
        const std::string address = read->address;
        (void)session_.TakeLiveSkin(std::move(*read));
        emit resultTold(Command::OpenSkin, OpenedSkinResult(address));
    });
}

// Errors in reading or taking the skin pass through here, so callers run this inside RunTelling. A
// cancelled read ends without a result.
void WindowCommands::OpenSkinIn(const QString& folder)
{
    // Reading comes first: a folder that is not a skin changes nothing in the window.
    std::optional<SkinSession::OpenedSkin> opened = ReadSkinAside(PathOf(folder));
    if (!opened)
        return;
    (void)session_.TakeOpenedSkin(PathOf(folder), std::move(*opened));
    emit resultTold(Command::OpenSkin, OpenedSkinResult(PathOf(folder)));
}

std::optional<SkinSession::OpenedSkin> WindowCommands::ReadSkinAside(const std::filesystem::path& folder)
{
    // The reading runs on a thread of its own while the window goes on drawing itself; the
    // progress box, modal to the window, keeps other commands out until it ends and offers
    // to cancel. A skin read quickly never shows it.
    QProgressDialog progress(QStringLiteral("Otwieram skórkę…"), QStringLiteral("Anuluj"), 0,
                             static_cast<int>(ReadWatch::kSteps), owner_);
    progress.setObjectName(QStringLiteral("openProgress"));
    progress.setWindowTitle(QString::fromUtf8(build::kProgramName));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // With auto reset on, the box would reset and hide itself on reaching kSteps, perhaps while
    // the thread is still working. It stays until this function returns instead.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);

    // Written by the window's thread and read through watch on the reading thread, hence atomic.
    // Cancelling only raises the flag; the reading has to notice it and throw ReadCancelled. A
    // press that comes too late for that still yields the opened skin.
    std::atomic<bool> cancel {false};
    connect(&progress, &QProgressDialog::canceled, &progress, [&cancel] { cancel = true; });
    ReadWatch watch;
    watch.cancel = &cancel;
    // Called on the reading thread, where widgets may not be touched, so invokeMethod queues the
    // update to the thread that owns the box.
    watch.progress = [&progress](std::size_t done) {
        QMetaObject::invokeMethod(&progress, [&progress, done] { progress.setValue(static_cast<int>(done)); });
    };
    std::optional<SkinSession::OpenedSkin> opened;
    std::exception_ptr failure;
    QEventLoop waiting;
    // The lambda holds references to locals of this function, so the function must not return
    // before the thread has ended. An exception may not leave a thread's function, so it is stored
    // and rethrown on the window's thread.
    std::unique_ptr<QThread> reading {QThread::create([&] {
        try {
            opened = SkinSession::ReadSkinFolder(folder, watch);
        } catch (...) {
            failure = std::current_exception();
        }
    })};
    // The signal comes from the other thread and is queued to this one, so a reading that ends
    // before exec starts still stops the loop.
    connect(reading.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    reading->start();
    waiting.exec();
    // The finished signal is sent shortly before the thread really ends; opened and failure are
    // looked at only after this wait.
    reading->wait();
    // ReadCancelled becomes an empty result. Other exceptions go on to the caller's RunTelling,
    // which shows them.
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ReadCancelled&) {
            return std::nullopt;  // the window stays as it was
        }
    }
    return opened;
}

void WindowCommands::SaveSettings()
{
    RunTelling(Command::SaveSettings, [&] {
        const std::optional<QString> file =
            settingsFileDialog_->SaveFileName(owner_, PathText(session_.SettingsFile()));
        if (!file)
            return;
        session_.SaveSettingsFile(PathOf(*file));
        emit resultTold(Command::SaveSettings, SavedSettingsResult(PathOf(*file)));
    });
}

void WindowCommands::LoadSettings()
{
    RunTelling(Command::LoadSettings, [&] {
        const std::optional<QString> file =
            settingsFileDialog_->OpenFileName(owner_, PathText(session_.SettingsFile()));
        if (file)
            ReadSettings(*file);
    });
}

void WindowCommands::LoadSettingsFile(const QString& file)
{
    RunTelling(Command::LoadSettings, [&] { ReadSettings(file); });
}

// Expects to be called inside RunTelling: a read error leaves by exception before the question is
// reached. The values checked are the ones applied, as the file isn't read again after the
// question.
void WindowCommands::ReadSettings(const QString& file)
{
    // Like the command-line tool, a file applies over the settings as they stand. It is read
    // and checked first: a bad one changes nothing and asks nothing.
    const SkinSettings loaded = session_.ReadSettingsFile(PathOf(file));
    if (!MaySetWorkAside())
        return;
    session_.TakeSettingsFile(PathOf(file), loaded);
    emit resultTold(Command::LoadSettings, LoadedSettingsResult(PathOf(file)));
}

// A path that doesn't exist isn't a folder either, so it takes the settings route and any error is
// told as LoadSettings.
void WindowCommands::OpenDropped(const QString& path)
{
    if (QFileInfo(path).isDir())
        OpenSkinFolder(path);
    else
        LoadSettingsFile(path);
}

// An index outside the list, such as the -1 Qt uses for no selection, does nothing. Command has no
// value for presets, so only errors are shown.
void WindowCommands::StartFromPreset(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Presets().size())
        return;
    // Settings that still are a design's lose nothing to another design.
    if (!session_.SettingsAreChosenDesign() && !MaySetWorkAside())
        return;
    Run([&] { session_.ChoosePreset(static_cast<std::size_t>(index)); });
}

void WindowCommands::CopyDesignCode()
{
    RunTelling(Command::DesignCode, [&] {
        const QString code = QString::fromLatin1(DesignCode(session_.Settings()));
        QGuiApplication::clipboard()->setText(code);
        emit resultTold(Command::DesignCode, QStringLiteral("Skopiowano kod wyglądu do schowka"));
    });
}

void WindowCommands::PasteDesignCode()
{
    RunTelling(Command::DesignCode, [&] {
        // The code is applied to a copy, so one that throws halfway leaves the session as it was,
        // and settings the code doesn't carry keep their present values.
        SkinSettings coded = session_.Settings();
        ApplyDesignCode(QGuiApplication::clipboard()->text().toStdString(), coded);
        // Compared before asking, so pasting the code of the present look raises no question and
        // makes no change.
        if (coded == session_.Settings()) {
            emit resultTold(Command::DesignCode, QStringLiteral("Kod wyglądu daje ustawienia, które już są"));
            return;
        }
        if (!session_.SettingsAreChosenDesign() && !MaySetWorkAside())
            return;
        session_.SetSettings(coded, SessionAction::DesignCode);
        emit resultTold(Command::DesignCode, QStringLiteral("Wklejono kod wyglądu"));
    });
}

// Empty both when the dialog is cancelled and when the session refuses the text, because picked is
// filled only after SetText has returned.
std::optional<QColor> WindowCommands::PickColour(SettingId id)
{
    std::optional<QColor> picked;
    Run([&] {
        const std::optional<std::uint32_t> colour = colourDialog_->Execute(owner_);
        if (!colour)
            return;
        session_.SetText(id, ColourToText(*colour));
        const RgbColour rgb = RgbOfValue(*colour);
        picked = QColor(rgb.red, rgb.green, rgb.blue);
    });
    return picked;
}

void WindowCommands::Undo()
{
    Run([&] { session_.Undo(); });
}

void WindowCommands::Redo()
{
    Run([&] { session_.Redo(); });
}

}  // namespace kelvora
