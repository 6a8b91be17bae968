/*
 * Shows what the session would save, or the proposal it currently holds, together with the colour
 * check. Changes in the session start one shared timer, and its end, like the page's own commands,
 * leads to MakePreview, which decides from the session whether to show a proposal or the saved
 * state. Proposing and taking change the session first and redraw afterwards. Steps that may throw
 * go through Run, which turns the exception into a reported error.
 */
#include "generator/pages/PreviewPage.h"

#include "check/SkinCheck.h"
#include "generator/pages/SessionSignals.h"
#include "generator/words/CheckWords.h"
#include "generator/words/WindowMessages.h"
#include "session/SkinSession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace kelvora {
namespace {

// Typing a colour gives one preview when the typing pauses, not one per key.
constexpr int kPreviewDelayMs = 250;

// Text that cannot be read as a colour gives no swatch; the row itself is still shown.
std::optional<QColor> SwatchOf(const std::string& value)
{
    const std::optional<RgbColour> colour = ReadCssColour(value);
    if (!colour)
        return std::nullopt;
    return QColor(colour->red, colour->green, colour->blue);
}

// The rows beside the preview: the pairs that fail, then the warnings.
std::vector<CheckRow> CheckRowsOf(const SkinSettings& settings, const CheckReport& report)
{
    std::vector<CheckRow> rows;
    // A failing pair involves two settings, and the row carries the text colour's one.
    for (const RatedPair& rated : report.Failures()) {
        const ContrastPair& pair = *rated.pair;
        rows.push_back({SwatchOf(settings.Text(pair.text)), SwatchOf(settings.Text(pair.background)),
                        FailingPairText(rated), pair.text});
    }
    // A warning is about a single value, so its second swatch stays empty.
    for (const CheckWarning& warning : report.warnings)
        rows.push_back({SwatchOf(warning.value), std::nullopt, CheckWarningText(warning), warning.setting});
    return rows;
}

// The changes of a contrast repair: the old colour, the new one, the field and what it mends.
std::vector<CheckRow> ChangeRowsOf(const std::vector<ContrastChange>& changes)
{
    std::vector<CheckRow> rows;
    for (const ContrastChange& change : changes)
        rows.push_back({SwatchOf(change.oldValue), SwatchOf(change.newValue), RepairChangeText(change),
                        change.setting, true});
    return rows;
}

}  // namespace

PreviewPage::PreviewPage(SkinSession& session, SessionSignals& sessionSignals, LivePreview::BrowserMaker makeBrowser,
                         ColourDialogService& colourDialog, ErrorReporter& errors, QWidget* parent)
    : WindowPage(parent),
      session_(session),
      makeBrowser_(std::move(makeBrowser)),
      colourDialog_(colourDialog),
      errors_(errors)
{
    // The timer is made here and not in Build because the session's signals are connected from the
    // start; until the page is built, MakePreview returns without doing anything.
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kPreviewDelayMs);
    connect(timer_, &QTimer::timeout, this, &PreviewPage::MakePreview);
    connect(&sessionSignals, &SessionSignals::settingChanged, this, &PreviewPage::AskForPreview);
    connect(&sessionSignals, &SessionSignals::documentChanged, this, &PreviewPage::AskForPreview);
    connect(&sessionSignals, &SessionSignals::proposalChanged, this, &PreviewPage::AskForPreview);
}

void PreviewPage::Build()
{
    preview_ = new LivePreview(makeBrowser_, this);
    // SetGrowth may have been called before there was a view; the size it stored is applied now.
    preview_->SetGrowth(growth_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(preview_);
    preview_->SetProposalChoice(MakeDesignChoice());
    connect(preview_, &LivePreview::settingChosen, this, &PreviewPage::settingChosen);
    connect(preview_, &LivePreview::messageChosen, this, &PreviewPage::messageChosen);
    // The first preview and check, when the page is first looked at.
    connect(preview_, &LivePreview::firstShown, this, &PreviewPage::MakePreview);
    connect(preview_, &LivePreview::repairRequested, this, &PreviewPage::RepairContrast);
    connect(preview_, &LivePreview::proposalTaken, this, &PreviewPage::TakeProposal);
    connect(preview_, &LivePreview::proposalDropped, this, &PreviewPage::DropProposal);
}

QWidget* PreviewPage::MakeDesignChoice()
{
    // Beside "Przyjmij" and "Odrzuć": a change shows the new design at once.
    auto* choice = new QWidget(this);
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    designMode_ = new QComboBox(choice);
    designMode_->setObjectName(QStringLiteral("designMode"));
    designMode_->setAccessibleName(QStringLiteral("Projekt z koloru: tryb"));
    designMode_->setToolTip(QStringLiteral("Jasne tła i ciemny tekst albo odwrotnie"));
    designMode_->addItems({QStringLiteral("jasny"), QStringLiteral("ciemny")});
    designLevel_ = new QComboBox(choice);
    designLevel_->setObjectName(QStringLiteral("designLevel"));
    designLevel_->setAccessibleName(QStringLiteral("Projekt z koloru: poziom czytelności"));
    designLevel_->setToolTip(QStringLiteral("AA: tekst 4,5:1, duży tekst 3:1; AAA: 7:1 i 4,5:1"));
    designLevel_->addItems({QStringLiteral("AA"), QStringLiteral("AAA")});
    row->addWidget(designMode_);
    row->addWidget(designLevel_);
    // Changes the proposal only if a design is on show; otherwise the choice simply waits for the
    // next DesignRequestOf. A repair is left out because std::get would throw on its other kind of
    // request. The brand colour is taken over from the current proposal, so only mode and level
    // change.
    const auto followChoice = [this] {
        const std::optional<Proposal>& proposal = session_.CurrentProposal();
        if (proposal && !proposal->IsRepair())
            Run([&] { session_.Propose(DesignRequestOf(std::get<DesignRequest>(proposal->request).brand)); });
    };
    // Connected after the items are added, since filling an empty combo box already moves its
    // index from -1 to 0.
    connect(designMode_, &QComboBox::currentIndexChanged, this, followChoice);
    connect(designLevel_, &QComboBox::currentIndexChanged, this, followChoice);
    return choice;
}

void PreviewPage::SetGrowth(QSize growth)
{
    growth_ = growth;
    if (preview_)
        preview_->SetGrowth(growth);
}

// Many steps run from Qt signals, through which an exception must not escape. The caller carries
// on after a failed step, so a MakePreview that follows still shows the session as it then stands.
void PreviewPage::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        errors_.ShowError(ErrorText(error));
    }
}

// Starting a running timer restarts it: changes at 0, 100 and 200 ms give one preview, at 450 ms.
void PreviewPage::AskForPreview()
{
    timer_->start();
}

void PreviewPage::MakePreview()
{
    // Drops a wait still pending, such as one started by the change the caller has just made, so
    // the same state is not rendered twice.
    timer_->stop();
    // A page never looked at needs nothing; its first showing asks for a preview.
    if (!preview_)
        return;
    // The steps share one Run, so a failure skips the rest: if making the documents throws, the
    // check rows are already up to date and only the rendering is missing.
    Run([&] {
        if (session_.CurrentProposal())
            return ShowProposal();
        if (preview_->InProposal())
            preview_->EndProposal();
        // The check once per change: its rows and whether a repair has anything to mend.
        const CheckReport report = CheckSkin(session_.Settings());
        preview_->ShowCheck(CheckRowsOf(session_.Settings(), report));
        preview_->SetRepairAvailable(!report.Failures().empty());
        // What a save would write now: the documents brought up to the settings, hand edits kept.
        if (preview_->Enabled())
            preview_->Render(session_.DocumentsToSave());
    });
}

// Called only by MakePreview, which has made sure there is a proposal to dereference and whose Run
// catches what is thrown here.
void PreviewPage::ShowProposal()
{
    const Proposal& proposal = *session_.CurrentProposal();
    if (proposal.IsRepair()) {
        preview_->ShowProposal(RepairProposalCaption(proposal.changes.size()));
        preview_->ShowCheck(ChangeRowsOf(proposal.changes));
    } else {
        preview_->ShowProposal(DesignProposalCaption(std::get<DesignRequest>(proposal.request)), true);
        // A design is checked on its own settings, as if it were already taken, while a repair
        // above lists what it would change.
        preview_->ShowCheck(CheckRowsOf(proposal.settings, CheckSkin(proposal.settings)));
    }
    // The proposal's own run: the session's documents stay as they are until it is taken.
    if (preview_->Enabled())
        preview_->Render(session_.ProposalDocuments());
}

// Index 1 is the second item added in MakeDesignChoice, so the two must keep the same order:
// indexes 1 and 0 give Dark and AA. Without the combo boxes the result is Light and AA.
DesignRequest PreviewPage::DesignRequestOf(RgbColour brand) const
{
    const bool dark = designMode_ && designMode_->currentIndex() == 1;
    const bool aaa = designLevel_ && designLevel_->currentIndex() == 1;
    return {brand, std::nullopt, dark ? DesignMode::Dark : DesignMode::Light,
            aaa ? ContrastLevel::AAA : ContrastLevel::AA};
}

void PreviewPage::DesignFromColour(QWidget* owner)
{
    // The page may not have been looked at yet, and preview_ is used straight away.
    Ensure();
    // "Podgląd" behind the dialog follows the colours tried in it; the dialog stands clear of
    // the view.
    const QRect view = preview_->ViewRect();
    // Each colour tried becomes the session's proposal. Run sits inside the callback, so an error
    // is reported there and does not pass through the dialog. The rectangle is converted to screen
    // coordinates, as the dialog is a window of its own.
    const std::optional<std::uint32_t> picked = colourDialog_.ExecuteFollowing(
        owner, [this](std::uint32_t tried) { Run([&] { session_.Propose(DesignRequestOf(RgbOfValue(tried))); }); },
        QRect(preview_->mapToGlobal(view.topLeft()), view.size()));
    if (picked)
        return ProposeDesign(*picked);
    // Cancelling leaves the last colour tried as a proposal, so it is dropped here.
    DropProposal();
}

void PreviewPage::ProposeDesign(std::uint32_t brand)
{
    Ensure();
    Run([&] { session_.Propose(DesignRequestOf(RgbOfValue(brand))); });
    MakePreview();
}

// Checks the settings afresh, since they may have changed after the rows were shown. Warnings
// alone start no repair, the same condition MakePreview uses for offering it. The repair aims at
// AA whatever level is chosen for designs.
void PreviewPage::RepairContrast()
{
    if (CheckSkin(session_.Settings()).Failures().empty())
        return;
    Run([&] { session_.Propose(RepairRequest {ContrastLevel::AA}); });
    MakePreview();
}

void PreviewPage::TakeProposal()
{
    Run([&] { session_.TakeProposal(); });
    MakePreview();
}

// With nothing to drop there is no redraw, for example when the dialog was cancelled before any
// colour was tried.
void PreviewPage::DropProposal()
{
    if (!session_.CurrentProposal())
        return;
    session_.DropProposal();
    MakePreview();
}

}  // namespace kelvora
