#pragma once

#include "design/ColourVision.h"
#include "generation/SkinDocument.h"
#include "generator/WindowServices.h"
#include "generator/preview/PreviewRunner.h"
#include "settings/SettingTable.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

namespace kelvora {

// One row of the check beside the preview: a pair of colours that is hard to read, or a
// colour value that is no colour or is unsafe.
struct CheckRow {
    std::optional<QColor> text;  // the swatches; none where the value is no colour
    std::optional<QColor> background;
    QString description;
    SettingId setting;  // the field a click brings to the front
    bool change = false;  // a proposed change: the swatches are the old colour and the new
};

// The page "Podgląd": the skin as PHP renders it in one of the three layouts, PHP's
// messages under it, and the check of its colours beside it.
class LivePreview : public QWidget {
    Q_OBJECT

public:
    using BrowserMaker = std::function<std::unique_ptr<PreviewBrowser>(QWidget* parent, const QString& folder)>;

    LivePreview(BrowserMaker makeBrowser, QWidget* parent);
    ~LivePreview() override;

    // Whether this page makes previews at all: only with a browser to show them in.
    bool Enabled() const;
    // Makes a preview of documents in the chosen layout; a newer call supersedes it.
    void Render(const SkinDocumentSet& documents);
    void ShowCheck(const std::vector<CheckRow>& rows);
    // Whether "Popraw kontrast" has anything to mend.
    void SetRepairAvailable(bool available);

    // Settings not taken yet shown on the page (a design from a colour, the changes of a
    // contrast repair), with the caption saying what they are and the choice to take them
    // or leave them; the rows then are the proposal's. Ending it shows the check again.
    // withChoice shows the controls given to SetProposalChoice beside the two answers.
    void ShowProposal(const QString& caption, bool withChoice = false);
    void SetProposalChoice(QWidget* choice);
    void EndProposal();
    bool InProposal() const;

    // The way of seeing colour the page is shown in.
    void ChooseVision(ColourVision vision);

    // The room the window has gained over its start size: the view grows by it.
    void SetGrowth(QSize growth);

    PreviewLayout Layout() const;
    // Where the view stands on the page.
    QRect ViewRect() const;
    void ChooseLayout(PreviewLayout layout);

signals:
    // The page is shown for the first time and has nothing to show yet.
    void firstShown();
    // A click on one of PHP's messages that names a document.
    void messageChosen(kelvora::DocumentId document, int line);
    // A click on a row of the check.
    void settingChosen(kelvora::SettingId setting);
    // The newest preview is on the page (loaded in the browser, or its notice shown).
    void previewShown();
    // "Popraw kontrast", and the two answers to a proposal.
    void repairRequested();
    void proposalTaken();
    void proposalDropped();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildLayoutButtons();
    void BuildLists();
    void BuildVisionChoice();
    void BuildProposalBar();
    // "Popraw kontrast", the list and a proposal's bar, in the room the window gives.
    void LayOutCheckColumn();
    void MakeBrowser();
    void Show(const PreviewOutcome& outcome);
    void ShowNotice(const QString& notice);
    void ShowMessages(const PreviewOutcome& outcome);
    void MessageClicked(QListWidgetItem* item);
    // Whether a message comes from a line every skin has alike.
    bool ComesWithEverySkin(const PreviewMessage& message) const;
    void ShowEverySkinRows(bool shown);
    void CheckClicked(QListWidgetItem* item);

    BrowserMaker makeBrowser_;
    std::unique_ptr<PreviewBrowser> browser_;
    PreviewRunner runner_;
    PreviewLayout layout_ = PreviewLayout::Index;
    SkinDocumentSet documents_;
    bool haveDocuments_ = false;
    // The outcome on the page, kept with its skin folder while the browser shows it.
    std::optional<PreviewOutcome> shown_;
    bool waitingForBrowser_ = false;
    bool noBrowser_ = false;
    bool everShown_ = false;

    std::array<QPushButton*, 3> layoutButtons_ {};
    QStackedWidget* stack_ = nullptr;
    QLabel* notice_ = nullptr;
    QListWidget* messages_ = nullptr;
    QLabel* messagesLabel_ = nullptr;
    QListWidgetItem* everySkinRow_ = nullptr;  // the row over the messages every skin gives
    QLabel* checkLabel_ = nullptr;
    QListWidget* check_ = nullptr;
    QPushButton* repair_ = nullptr;
    QWidget* proposalBar_ = nullptr;
    QLabel* proposalCaption_ = nullptr;
    QWidget* proposalChoice_ = nullptr;
    QComboBox* visionChoice_ = nullptr;
    ColourVision vision_ = ColourVision::Normal;
    QSize growth_;
};

}  // namespace kelvora
