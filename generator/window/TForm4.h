#pragma once

#include "generation/SkinDocument.h"
#include "generator/WindowServices.h"
#include "generator/pages/Preview.h"
#include "generator/preview/LivePreview.h"
#include "session/SkinSession.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QTabWidget;

namespace kelvora {

class GeneratedPage;
class GenerationPage;
class PreviewPage;
class SessionSignals;
class SettingFields;
class UndoKeys;
class WindowCommands;
class WindowPage;

// The main window's frame: the header with the banner, the tab pages and the status bar.
// The pages show the skin session and send it the person's actions; the commands handler
// runs what needs a dialog or a question. The frame arranges them, takes drops and closing.
class TForm4 : public QMainWindow {
    Q_OBJECT

public:
    // The tab pages, in their order.
    enum class Tab { Colours, General, Fonts, FormObjects, Widths, Generation, Generated, Preview };
    static constexpr std::size_t kTabCount = static_cast<std::size_t>(Tab::Preview) + 1;

    explicit TForm4(WindowServices services = {}, QWidget* parent = nullptr);
    ~TForm4() override;

    // The settings as the fields show them, and the work the window shows.
    const SkinSettings& Settings() const { return session_.Settings(); }
    SkinSession& Session() { return session_; }
    const SkinSession& Session() const { return session_; }
    WindowCommands& Commands() { return *commands_; }

    // Fills the field of a colour setting from the colour dialog and gives the accepted
    // colour to its preview, if it has one.
    void PickColour(SettingId id, const Preview& preview);
    // The commands as their buttons start them.
    void FlatSpeedButton1Click();
    void SaveSkinClick();
    void OpenSkinFolder(const QString& folder);
    void LoadSettingsFile(const QString& file);
    void StartFromPreset(int index);
    void UndoClick();
    void RedoClick();
    // A design from a colour (red in the low byte) shown in "Podgląd" to be taken or left.
    void ProposeDesign(std::uint32_t brand);

    // Fills every page not filled yet, for the tools and tests that look for controls by
    // name; the window itself fills a page when it is first needed.
    void BuildAllPages();
    // Brings the page and the field of a setting to the front.
    void BringSettingToFront(SettingId id);
    // Brings a document's editor to the front with the cursor at the start of line (from 1).
    void ShowDocumentLine(DocumentId document, int line);

signals:
    // A click on the header's title or icon.
    void aboutRequested();

protected:
    // The client area's size: the room gained goes to the editors and the preview.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A skin folder or a settings file dropped onto the window opens it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    // Closing asks first about unsaved changes.
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUpFrame();
    QWidget* BuildHeader(QWidget* client);
    void BuildBanner(QWidget* header, ErrorReporter& errors);
    void BuildPages(QWidget* client);
    void ConnectPages();
    void ConnectResults();
    QSize Growth() const;
    void FitToClient();

    WindowPage* PageAt(Tab tab) const { return pageOf_[static_cast<std::size_t>(tab)]; }
    void ShowTab(Tab tab);
    void EnsurePage(int index);
    // Drops and the undo keys on a page just filled.
    void WirePage(WindowPage* page);
    void DesignFromColour();
    // A click on one of PHP's messages: the line in the document the preview was made of.
    void OpenMessageLine(DocumentId document, int line);
    void ShowSessionState();

    std::function<std::unique_ptr<BannerView>(QWidget*, ErrorReporter&)> makeBanner_;
    std::unique_ptr<BannerView> banner_;
    PublishServices publishServices_;  // for "Wygenerowano", made with its page
    LivePreview::BrowserMaker makePreviewBrowser_;

    SkinSession session_;
    std::unique_ptr<SessionSignals> sessionSignals_;  // goes before the session
    WindowCommands* commands_ = nullptr;
    SettingFields* fields_ = nullptr;
    UndoKeys* undoKeys_ = nullptr;

    QWidget* header_ = nullptr;
    QTabWidget* pages_ = nullptr;
    std::array<WindowPage*, kTabCount> pageOf_ {};
    GenerationPage* generationPage_ = nullptr;
    GeneratedPage* generatedPage_ = nullptr;
    PreviewPage* previewPage_ = nullptr;
};

}  // namespace kelvora
