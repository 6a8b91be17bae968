#pragma once

#include "generator/WindowServices.h"
#include "session/SkinSession.h"
#include "settings/SettingTable.h"

#include <QColor>
#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kelvora {

struct LiveSkinRead;

// The commands a person starts from the pages: start, save, open, the settings files, the
// starting designs, a colour picked, undo and redo. Each runs on the session with the
// window's dialogs and questions; an error escaping one goes to the error box, and the
// window goes on. Each tells its result where it was started, as the frame places it.
class WindowCommands : public QObject {
    Q_OBJECT

public:
    // The commands whose results are told beside their buttons.
    enum class Command { SaveSkin, OpenSkin, SaveSettings, LoadSettings, DesignCode };
    Q_ENUM(Command)

    WindowCommands(SkinSession& session, WindowServices& services, QWidget* owner);
    ~WindowCommands() override;

    // The generation run, as the session's option says; without the hand edits kept, it asks
    // before replacing them.
    void Start();
    // Asks for a folder and saves the skin there; true once saved.
    bool SaveSkin();
    // Asks for a skin folder and opens it, asking first about unsaved changes.
    void OpenSkin();
    void OpenSkinFolder(const QString& folder);
    // Opens a live skin read from its server, asking first about unsaved changes.
    void OpenLiveSkin(std::shared_ptr<kelvora::LiveSkinRead> read);
    void SaveSettings();
    void LoadSettings();
    void LoadSettingsFile(const QString& file);
    // A skin folder or a settings file, as dropped onto the window.
    void OpenDropped(const QString& path);
    // Every field from a starting design, asking first over settings of one's own.
    void StartFromPreset(int index);
    // The design's short code onto the clipboard; every setting but the names from the code
    // on the clipboard, asking first over settings of one's own. A code that gives no design
    // changes nothing and asks nothing.
    void CopyDesignCode();
    void PasteDesignCode();
    // The colour dialog for a setting; the accepted colour, now in the session.
    std::optional<QColor> PickColour(SettingId id);
    void Undo();
    void Redo();
    // Asks whether to save the changes not saved yet; false when the person cancels, or the
    // save asked for does not happen.
    bool MaySetWorkAside();

    // Runs a command; an error escaping it goes to the error box.
    void Run(const std::function<void()>& command);
    ErrorReporter& Errors() { return *errorBox_; }
    ColourDialogService& ColourDialog() { return *colourDialog_; }

signals:
    // A run made the documents: the frame brings "Wygenerowano" to the front.
    void runFinished();
    // What a command did, in a few words for beside its button and the status bar.
    void resultTold(kelvora::WindowCommands::Command command, const QString& result);

private:
    void OpenSkinIn(const QString& folder);
    // Reads a skin on a thread of its own, with progress and cancel; nothing when cancelled.
    std::optional<SkinSession::OpenedSkin> ReadSkinAside(const std::filesystem::path& folder);
    void ReadSettings(const QString& file);
    // Runs a command whose error is also its result beside its button.
    void RunTelling(Command command, const std::function<void()>& run);

    SkinSession& session_;
    QWidget* owner_;
    std::unique_ptr<ColourDialogService> colourDialog_;
    std::unique_ptr<FolderPicker> folderPicker_;
    std::unique_ptr<SettingsFileDialog> settingsFileDialog_;
    std::unique_ptr<ErrorReporter> errorBox_;
    std::unique_ptr<QuestionAsker> questions_;
};

}  // namespace kelvora
