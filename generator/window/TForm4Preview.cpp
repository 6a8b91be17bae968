// The page "Podgląd" in the main window: what makes a preview and when, the way from the
// page back to the fields and the editors, and the starting designs.
#include "generator/window/TForm4.h"

#include "check/Contrast.h"
#include "check/CssColour.h"
#include "check/SkinCheck.h"
#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"
#include "generation/GenerationRun.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/Utf8.h"
#include "generator/words/SettingCaptions.h"
#include "generator/words/WindowMessages.h"
#include "presets/Presets.h"
#include "settings/ColourText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {
namespace {

// Typing a colour gives one preview when the typing pauses, not one per key.
constexpr int kPreviewDelayMs = 250;

// The page "Podgląd" among the tabs, the last.
constexpr int kPreviewPage = 7;

// "1 kolor", "3 kolory", "5 kolorów": the Polish plural after a number.
QString Counted(std::size_t count, const QString& one, const QString& few, const QString& many)
{
    const std::size_t tens = count % 100;
    const std::size_t units = count % 10;
    const QString& word = count == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return QString::number(count) + QLatin1Char(' ') + word;
}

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
    for (const RatedPair& rated : report.Failures()) {
        const ContrastPair& pair = *rated.pair;
        rows.push_back({SwatchOf(settings.Text(pair.text)), SwatchOf(settings.Text(pair.background)),
                        QStringLiteral("%1, potrzeba %2 (%3)\ntekst: %4\ntło: %5")
                            .arg(RatioText(RoundedRatio(*rated.ratio)), RatioText(pair.Minimum()), Utf8(pair.where),
                                 FieldCaption(pair.text), FieldCaption(pair.background)),
                        pair.text});
    }
    for (const CheckWarning& warning : report.warnings) {
        rows.push_back({SwatchOf(warning.value), std::nullopt,
                        QStringLiteral("%1: „%2”\n%3")
                            .arg(WarningKindName(warning.kind), QString::fromStdString(warning.value),
                                 FieldCaption(warning.setting)),
                        warning.setting});
    }
    return rows;
}

// The changes of a contrast repair: the old colour, the new one, the field and what it mends.
std::vector<CheckRow> ChangeRowsOf(const std::vector<ContrastChange>& changes)
{
    std::vector<CheckRow> rows;
    for (const ContrastChange& change : changes) {
        QStringList mends;
        for (const ContrastPair* pair : change.mends)
            mends << Utf8(pair->where);
        mends.removeDuplicates();
        const QString why = mends.isEmpty() ? QStringLiteral("idzie za tłem, które musiało się zmienić")
                                            : QStringLiteral("poprawia: ") + mends.join(QStringLiteral("; "));
        rows.push_back({SwatchOf(change.oldValue), SwatchOf(change.newValue),
                        QStringLiteral("%1\n%2 → %3\n%4")
                            .arg(FieldCaption(change.setting), QString::fromStdString(change.oldValue),
                                 QString::fromStdString(change.newValue), why),
                        change.setting, true});
    }
    return rows;
}

// The names of the starting designs, in the order of the list "Zacznij od:".
QStringList PresetNames()
{
    QStringList names;
    for (const Preset& preset : Presets())
        names << Utf8(preset.label);
    return names;
}

}  // namespace

void TForm4::BuildPreviewPage(QWidget* page)
{
    previewPage_ = new LivePreview(makePreviewBrowser_, page);
    previewPage_->SetGrowth(Growth());
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(previewPage_);
    connect(previewPage_, &LivePreview::settingChosen, this, &TForm4::BringSettingToFront);
    connect(previewPage_, &LivePreview::messageChosen, this, &TForm4::OpenMessageLine);
    // The first preview and check, when the page is first looked at.
    connect(previewPage_, &LivePreview::firstShown, this, &TForm4::MakePreview);
    connect(previewPage_, &LivePreview::repairRequested, this, &TForm4::RepairContrastClick);
    connect(previewPage_, &LivePreview::proposalTaken, this, &TForm4::TakeProposal);
    connect(previewPage_, &LivePreview::proposalDropped, this, &TForm4::DropProposal);
}

void TForm4::AddPresetChoice(QWidget* page)
{
    auto* label = new QLabel(QStringLiteral("Zacznij od:"), page);
    // In the right column, under the settings files' buttons.
    label->setGeometry(497, 100, 161, 13);
    presets_ = new QComboBox(page);
    presets_->setObjectName(QStringLiteral("presets"));
    presets_->setGeometry(497, 115, 161, 22);
    for (const QString& name : PresetNames())
        presets_->addItem(name);
    // Settings that are no design's are shown as such, and are not chosen from the list.
    presets_->addItem(QStringLiteral("własne"));
    if (auto* model = qobject_cast<QStandardItemModel*>(presets_->model()))
        model->item(presets_->count() - 1)->setEnabled(false);
    ShowDesign();
    connect(presets_, &QComboBox::activated, this, &TForm4::StartFromPreset);
}

void TForm4::ShowDesign()
{
    if (!presets_)
        return;
    const int own = presets_->count() - 1;
    presets_->setCurrentIndex(session_.SettingsAreChosenDesign() ? static_cast<int>(session_.ChosenDesign()) : own);
}

void TForm4::SetUpPreviewTimer()
{
    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(kPreviewDelayMs);
    connect(previewTimer_, &QTimer::timeout, this, &TForm4::MakePreview);
}

void TForm4::FollowEditor(CodeEditor* editor, DocumentId id)
{
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, id] {
        if (!fillingEditors_)
            session_.EditDocument(id, editor->Lines(), StepKind::Typing);
    });
}

void TForm4::AskForPreview()
{
    previewTimer_->start();
}

void TForm4::MakePreview()
{
    previewTimer_->stop();
    // A page never looked at needs nothing; its first showing asks for a preview.
    if (!previewPage_)
        return;
    RunCommand([&] {
        if (const std::optional<Proposal>& proposal = session_.CurrentProposal())
            return ShowProposal(*proposal);
        // The check once per change: its rows and whether a repair has anything to mend.
        const CheckReport report = CheckSkin(Settings());
        previewPage_->ShowCheck(CheckRowsOf(Settings(), report));
        previewPage_->SetRepairAvailable(!report.Failures().empty());
        // What a save would write now: the documents brought up to the settings, hand edits kept.
        if (previewPage_->Enabled())
            previewPage_->Render(session_.DocumentsToSave());
    });
}

void TForm4::AddDesignFromColour(QWidget* page)
{
    // Under "Zacznij od:": another way to start, from one colour.
    auto* label = new QLabel(QStringLiteral("albo projekt z koloru marki:"), page);
    label->setGeometry(497, 146, 161, 13);
    auto* pick = new QPushButton(QStringLiteral("wybierz kolor…"), page);
    pick->setObjectName(QStringLiteral("designFromColour"));
    pick->setToolTip(QStringLiteral("Cały projekt z jednego koloru, czytelny na wybranym poziomie; "
                                    "zobaczysz go w podglądzie, zanim go przyjmiesz"));
    pick->setGeometry(497, 161, 161, 24);
    connect(pick, &QPushButton::clicked, this, &TForm4::DesignFromColourClick);
    designMode_ = new QComboBox(page);
    designMode_->setObjectName(QStringLiteral("designMode"));
    designMode_->setToolTip(QStringLiteral("Jasne tła i ciemny tekst albo odwrotnie"));
    designMode_->setGeometry(497, 190, 78, 22);
    designMode_->addItems({QStringLiteral("jasny"), QStringLiteral("ciemny")});
    designLevel_ = new QComboBox(page);
    designLevel_->setObjectName(QStringLiteral("designLevel"));
    designLevel_->setToolTip(QStringLiteral("AA: tekst 4,5:1, duży tekst 3:1; AAA: 7:1 i 4,5:1"));
    designLevel_->setGeometry(580, 190, 78, 22);
    designLevel_->addItems({QStringLiteral("AA"), QStringLiteral("AAA")});
    const auto followChoice = [this] {
        const std::optional<Proposal>& proposal = session_.CurrentProposal();
        if (proposal && !proposal->IsRepair())
            RunCommand([&] {
                session_.Propose(DesignRequestOf(std::get<DesignRequest>(proposal->request).brand));
            });
    };
    connect(designMode_, &QComboBox::currentIndexChanged, this, followChoice);
    connect(designLevel_, &QComboBox::currentIndexChanged, this, followChoice);
}

DesignRequest TForm4::DesignRequestOf(RgbColour brand) const
{
    const bool dark = designMode_ && designMode_->currentIndex() == 1;
    const bool aaa = designLevel_ && designLevel_->currentIndex() == 1;
    return {brand, std::nullopt, dark ? DesignMode::Dark : DesignMode::Light,
            aaa ? ContrastLevel::AAA : ContrastLevel::AA};
}

void TForm4::DesignFromColourClick()
{
    EnsurePage(static_cast<int>(SettingPage::Generation));
    const int pageBefore = pages_->currentIndex();
    // "Podgląd" behind the dialog follows the colours tried in it.
    pages_->setCurrentIndex(kPreviewPage);
    EnsurePage(kPreviewPage);
    const std::optional<std::uint32_t> picked = colourDialog_->ExecuteFollowing(
        this, [this](std::uint32_t tried) { RunCommand([&] { session_.Propose(DesignRequestOf(RgbOfValue(tried))); }); });
    if (picked)
        return ProposeDesign(*picked);
    DropProposal();
    pages_->setCurrentIndex(pageBefore);
}

void TForm4::ProposeDesign(std::uint32_t brand)
{
    EnsurePage(static_cast<int>(SettingPage::Generation));
    RunCommand([&] { session_.Propose(DesignRequestOf(RgbOfValue(brand))); });
    pages_->setCurrentIndex(kPreviewPage);
    EnsurePage(kPreviewPage);
    MakePreview();
}

void TForm4::RepairContrastClick()
{
    if (CheckSkin(Settings()).Failures().empty())
        return;
    RunCommand([&] { session_.Propose(RepairRequest {ContrastLevel::AA}); });
    MakePreview();
}

void TForm4::ShowProposal(const Proposal& proposal)
{
    if (proposal.IsRepair()) {
        previewPage_->ShowProposal(
            QStringLiteral("Poprawa kontrastu: %1, każdy tekst czytelny (AA).")
                .arg(Counted(proposal.changes.size(), QStringLiteral("kolor do zmiany"),
                             QStringLiteral("kolory do zmiany"), QStringLiteral("kolorów do zmiany"))));
        previewPage_->ShowCheck(ChangeRowsOf(proposal.changes));
    } else {
        const DesignRequest& design = std::get<DesignRequest>(proposal.request);
        previewPage_->ShowProposal(
            QStringLiteral("Projekt z koloru %1, %2, %3. Tryb i poziom zmienisz na stronie „Generowanie Skina”.")
                .arg(Utf8(ColourToText(ColourValue(design.brand.red, design.brand.green, design.brand.blue))),
                     design.mode == DesignMode::Dark ? QStringLiteral("ciemny") : QStringLiteral("jasny"),
                     design.level == ContrastLevel::AAA ? QStringLiteral("AAA") : QStringLiteral("AA")));
        previewPage_->ShowCheck(CheckRowsOf(proposal.settings, CheckSkin(proposal.settings)));
    }
    // The proposal's own run: the session's documents stay as they are until it is taken.
    if (previewPage_->Enabled())
        previewPage_->Render(session_.ProposalDocuments());
}

void TForm4::TakeProposal()
{
    RunCommand([&] {
        if (session_.TakeProposal())
            previewPage_->EndProposal();
    });
    MakePreview();
}

void TForm4::DropProposal()
{
    if (!session_.CurrentProposal())
        return;
    session_.DropProposal();
    previewPage_->EndProposal();
    MakePreview();
}

void TForm4::StartFromPreset(int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= Presets().size()) {
        ShowDesign();
        return;
    }
    // Settings that still are a design's lose nothing to another design.
    if (!session_.SettingsAreChosenDesign() && !MaySetWorkAside()) {
        ShowDesign();
        return;
    }
    RunCommand([&] { session_.ChoosePreset(static_cast<std::size_t>(index)); });
    ShowDesign();
}

void TForm4::BringSettingToFront(SettingId id)
{
    EnsurePageOf(id);
    QWidget* field = fields_[static_cast<std::size_t>(id)];
    for (int page = 0; page < pages_->count(); ++page) {
        if (pages_->widget(page)->isAncestorOf(field))
            pages_->setCurrentIndex(page);
    }
    // Focus alone would open the colour dialog of a click-to-pick field: it opens on a click only.
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void TForm4::OpenMessageLine(DocumentId document, int line)
{
    // The preview shows what a save would write: before a run, or with settings changed since,
    // the editors hold other lines, so the run the preview made comes into them first.
    if (!session_.HasDocuments() || !session_.DocumentsUpToDate())
        RunCommand([&] { (void)session_.Run(KeepHandEdits::Yes); });
    ShowDocumentLine(document, line);
}

void TForm4::ShowDocumentLine(DocumentId document, int line)
{
    // Showing the page fills it first, editors included, when it has never been shown.
    pages_->setCurrentWidget(generatedPage_);
    CodeEditor* editor = editors_[static_cast<std::size_t>(document)];
    generatedTabs_->setCurrentWidget(editor);
    const QTextBlock block = editor->document()->findBlockByNumber(std::max(line, 1) - 1);
    if (block.isValid()) {
        QTextCursor cursor(block);
        editor->setTextCursor(cursor);
        editor->centerCursor();
    }
    editor->setFocus(Qt::OtherFocusReason);
}

}  // namespace kelvora
