#pragma once

#include "generation/SkinDocument.h"
#include "generator/WindowServices.h"
#include "generator/controls/ProgressList.h"
#include "generator/preview/LivePreview.h"
#include "generator/window/Preview.h"
#include "session/SkinSession.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <QMainWindow>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;

namespace kelvora {

class CodeEditor;
class NumberField;
class ProgressList;
class PublishPanel;
struct FieldPlace;
struct GroupPlace;
class SessionSignals;
class UndoKeys;

// The main window: every skin setting on six pages, the five generated documents on the
// seventh, and the commands "start", "zapisz skórkę" and "otwórz skórkę". It shows the skin
// session and hands it the person's actions; the session holds the work and its history.
class TForm4 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm4(WindowServices services = {}, QWidget* parent = nullptr);
    ~TForm4() override;

    // Fills the field of a colour setting from the colour dialog and gives the accepted
    // colour to its preview, if it has one.
    void PickColour(SettingId id, const Preview& preview);

    // The start command: the generation run from the fields as they stand. Without the hand
    // edits kept, it asks before replacing them.
    void FlatSpeedButton1Click();
    // The save command: asks for a folder and saves the skin there, see SaveSkin.
    void SaveSkinClick();
    // Asks for a skin folder and opens it, see OpenSkinFolder.
    void OpenSkinClick();
    // Opens a saved skin: its settings fill the fields and repaint the previews, its documents
    // as they stand fill the editors, and the next save goes back to it. Asks first about
    // unsaved changes.
    void OpenSkinFolder(const QString& folder);
    // Settings files, the form the command-line tool reads.
    void SaveSettingsClick();
    void LoadSettingsClick();
    void LoadSettingsFile(const QString& file);

    // The settings as the fields show them.
    const SkinSettings& Settings() const { return session_.Settings(); }
    // The work the window shows, for the parts of the window built on it.
    SkinSession& Session() { return session_; }
    const SkinSession& Session() const { return session_; }

    // Ctrl+Z and Ctrl+Shift+Z or Ctrl+Y, wherever the focus is.
    void UndoClick();
    void RedoClick();
    // Asks whether to save the changes not saved yet; false when the person cancels, or the
    // save asked for does not happen.
    bool MaySetWorkAside();

    // Fills every page not filled yet, for the tools and tests that look for controls by
    // name; the window itself fills a page when it is first needed.
    void BuildAllPages();

    // Sets every field from the starting design at index of the list "Zacznij od:",
    // asking first about unsaved changes.
    void StartFromPreset(int index);
    // A design from a brand colour that the colour dialog gives, in the mode and at the level
    // chosen beside "Zacznij od:", shown in "Podgląd" to be taken or left.
    void DesignFromColourClick();
    // The same for a colour given (red in the low byte, as the colour dialog gives it).
    void ProposeDesign(std::uint32_t brand);
    // The contrast repair of the settings, its changes shown in "Podgląd" to be taken or left.
    void RepairContrastClick();
    // A proposal shown in "Podgląd" taken as one step of the history, or left.
    void TakeProposal();
    void DropProposal();

    // Brings the page and the field of a setting to the front.
    void BringSettingToFront(SettingId id);
    // Brings a document's editor to the front with the cursor at the start of line (from 1).
    void ShowDocumentLine(DocumentId document, int line);
    // A click on one of PHP's messages: the line in the document the preview was made of.
    void OpenMessageLine(DocumentId document, int line);

signals:
    // A click on the header's title or icon.
    void aboutRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A skin folder or a settings file dropped onto the window opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Closing asks first about unsaved changes.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void TakeServices(WindowServices& services);
    void SetUpFrame();
    // The room the window has gained over its start size, and the parts that take it.
    QSize Growth() const;
    void FitToClient();
    void SetUpSession();
    QWidget* BuildHeader(QWidget* client);
    void BuildBanner(QWidget* header);
    void BuildPages(QWidget* client);

    // One step per page, in the order of the tabs, each filling its empty tab page. Only
    // "Kolory", in front at start, is filled at once; every other page when it is first
    // shown or when a command or a setting needs one of its controls, which hold the
    // defaults until then.
    void BuildColoursPage(QWidget* page);
    void BuildGeneralPage(QWidget* page);
    void BuildFontsPage(QWidget* page);
    void BuildFormObjectsPage(QWidget* page);
    void BuildWidthsPage(QWidget* page);
    void BuildGenerationPage(QWidget* page);
    void BuildGeneratedPage(QWidget* page);
    void EnsurePage(int index);
    void EnsurePageOf(SettingId id);
    void CatchPathDrops(QWidget* page);
    void BuildPreviewPage(QWidget* page);
    void AddPresetChoice(QWidget* page);
    void AddDesignFromColour(QWidget* page);
    // A design from a colour in the mode and at the level chosen beside it.
    DesignRequest DesignRequestOf(RgbColour brand) const;
    void ShowProposal(const Proposal& proposal);
    // The preview follows the session: each change asks for a preview once the changes pause.
    void SetUpPreviewTimer();
    void FollowEditor(CodeEditor* editor, DocumentId id);
    void AskForPreview();
    void MakePreview();

    // The pieces the pages are made of.
    QGroupBox* MakeGroup(QWidget* page, const GroupPlace& place);
    QWidget* MakeField(QWidget* parent, const FieldPlace& place);
    QWidget* MakeSettingControl(QWidget* parent, SettingId id);
    void MakePickButton(QWidget* parent, SettingId id, const QRect& fieldGeometry);
    void MakeClickToPick(QLineEdit* field, SettingId id, Qt::CursorShape cursor);
    void AddBlockPreview(QGroupBox* group, int top, int width, SettingId titleSetting, SettingId textSetting,
                         bool titleCentred, const QString& name);
    void AddNewsPosterBar(QGroupBox* group);
    void AddUnusedBorderField(QGroupBox* group, const QPoint& at, const QString& name);
    void AddScrollbarPicture(QGroupBox* group, const QPoint& at);
    void AddCalendarSample(QGroupBox* group);
    void AddTextAreaSample(QGroupBox* group);
    void AddInputSample(QGroupBox* group);
    void SetPreview(SettingId id, QWidget* element, PreviewProperty property);
    // A sample text on a preview of a background setting, and its colour now.
    struct SampleText {
        QLabel* label;
        SettingId background;
    };
    void AddSampleText(QLabel* label, SettingId background);
    void ShowSampleText(const SampleText& sample);

    // The one place where settings and fields meet: a field shows its setting's value, and
    // a change in the field goes straight into the session.
    void ShowSetting(SettingId id);
    void StoreField(SettingId id);
    // A setting the session changed: its field, and its preview unless the field was typed into.
    void SettingChanged(SettingId id);
    // Gives a preview its setting's colour, as picking that colour would.
    void ShowSettingPreview(SettingId id);
    void ShowDocument(DocumentId id);
    // The undo keys, the list "Zacznij od:" and the folder field follow the session.
    void ShowSessionState();
    void ShowDesign();

    // Saves the skin into a folder the picker gives; true once saved.
    bool SaveSkin();
    void OpenSkin(const QString& folder);
    // Reads a skin on a thread of its own, with progress and cancel; nothing when cancelled.
    std::optional<SkinSession::OpenedSkin> ReadSkinAside(const std::filesystem::path& folder);
    void LoadSettings(const QString& file);
    // The newest entry of the session's log, in the progress list.
    void ShowNewLogEntry();
    void ShowTargetFolder();
    // Runs a command; an error escaping it goes to the error box and the window goes on.
    void RunCommand(const std::function<void()>& command);

    std::unique_ptr<ColourDialogService> colourDialog_;
    std::unique_ptr<FolderPicker> folderPicker_;
    std::unique_ptr<SettingsFileDialog> settingsFileDialog_;
    std::unique_ptr<ErrorReporter> errorBox_;
    std::function<std::unique_ptr<BannerView>(QWidget*, ErrorReporter&)> makeBanner_;
    std::unique_ptr<BannerView> banner_;
    std::unique_ptr<QuestionAsker> questions_;
    PublishServices publishServices_;  // for the publish panel, made with its page
    LivePreview::BrowserMaker makePreviewBrowser_;

    SkinSession session_;
    std::unique_ptr<SessionSignals> sessionSignals_;  // goes before the session
    // The field being typed into, whose change repaints no preview.
    std::optional<SettingId> typingInto_;
    UndoKeys* undoKeys_ = nullptr;

    std::array<QWidget*, kSettingCount> fields_ {};
    std::array<Preview, kSettingCount> previews_ {};
    std::vector<SampleText> samples_;
    // The colour each preview was last given, for previews on pages not filled yet.
    std::array<std::optional<QColor>, kSettingCount> previewColours_ {};
    std::map<const QObject*, SettingId> clickToPick_;
    std::array<CodeEditor*, 5> editors_ {};  // in the order of DocumentId

    QLabel* titleLabel_ = nullptr;
    QLabel* iconLabel_ = nullptr;
    QWidget* header_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<bool, 8> pageBuilt_ {};
    QTabWidget* generatedTabs_ = nullptr;
    QWidget* generatedPage_ = nullptr;
    ProgressList* progress_ = nullptr;
    QLineEdit* targetFolder_ = nullptr;
    PublishPanel* publishPanel_ = nullptr;
    QCheckBox* keepHandEdits_ = nullptr;

    LivePreview* previewPage_ = nullptr;
    QTimer* previewTimer_ = nullptr;
    bool fillingEditors_ = false;
    QComboBox* presets_ = nullptr;

    QComboBox* designMode_ = nullptr;
    QComboBox* designLevel_ = nullptr;
};

}  // namespace kelvora
