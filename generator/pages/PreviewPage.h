#pragma once

#include "check/CssColour.h"
#include "design/BrandDesign.h"
#include "generator/WindowServices.h"
#include "generator/pages/WindowPage.h"
#include "generator/preview/LivePreview.h"

#include <QSize>

#include <cstdint>

class QComboBox;
class QTimer;

namespace kelvora {

class SessionSignals;
class SkinSession;

// The page "Podgląd": the live preview of what a save would write, the check of the colours
// beside it, and a proposal of the session (a design from a colour, a contrast repair) shown
// with its choices, to be taken or dropped. It follows the session: each change asks for a
// preview once the changes pause.
class PreviewPage : public WindowPage {
    Q_OBJECT

public:
    PreviewPage(SkinSession& session, SessionSignals& sessionSignals, LivePreview::BrowserMaker makeBrowser,
                ColourDialogService& colourDialog, ErrorReporter& errors, QWidget* parent);

    // The room the window has gained over its start size: the view grows by it.
    void SetGrowth(QSize growth);
    // A new preview at once, when the page is built.
    void MakePreview();

    // The colour dialog, which the page behind it follows, and the colour picked as a design
    // in the mode and at the level chosen beside the proposal.
    void DesignFromColour(QWidget* owner);
    // The same for a colour given (red in the low byte, as the colour dialog gives it).
    void ProposeDesign(std::uint32_t brand);
    void RepairContrast();
    void TakeProposal();
    void DropProposal();

signals:
    void settingChosen(kelvora::SettingId setting);
    void messageChosen(kelvora::DocumentId document, int line);

protected:
    void Build() override;

private:
    QWidget* MakeDesignChoice();
    DesignRequest DesignRequestOf(RgbColour brand) const;
    void AskForPreview();
    void ShowProposal();
    void Run(const std::function<void()>& step);

    SkinSession& session_;
    LivePreview::BrowserMaker makeBrowser_;
    ColourDialogService& colourDialog_;
    ErrorReporter& errors_;
    QTimer* timer_ = nullptr;
    LivePreview* preview_ = nullptr;
    QSize growth_;
    QComboBox* designMode_ = nullptr;
    QComboBox* designLevel_ = nullptr;
};

}  // namespace kelvora
