// The page "Podgląd" in the main window: what makes a preview and when, the way from the
// page back to the fields and the editors, and the starting designs.
#include "generator/window/TForm4.h"

#include "check/Contrast.h"
#include "check/CssColour.h"
#include "check/SkinCheck.h"
#include "generator/controls/CodeEditor.h"
#include "generator/controls/NumberField.h"
#include "generator/controls/Utf8.h"
#include "generator/words/SettingCaptions.h"
#include "generator/words/WindowMessages.h"
#include "presets/Presets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora {
namespace {

// Typing a colour gives one preview when the typing pauses, not one per key.
constexpr int kPreviewDelayMs = 250;

std::optional<QColor> SwatchOf(const std::string& value)
{
    const std::optional<RgbColour> colour = ReadCssColour(value);
    if (!colour)
        return std::nullopt;
    return QColor(colour->red, colour->green, colour->blue);
}

// The rows beside the preview: the pairs that fail, then the warnings.
std::vector<CheckRow> CheckRowsOf(const SkinSettings& settings)
{
    const CheckReport report = CheckSkin(settings);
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
    connect(previewPage_, &LivePreview::messageChosen, this, &TForm4::ShowDocumentLine);
    // The first preview and check, when the page is first looked at.
    connect(previewPage_, &LivePreview::firstShown, this, &TForm4::MakePreview);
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
        previewPage_->ShowCheck(CheckRowsOf(Settings()));
        // What a save would write now: the documents brought up to the settings, hand edits kept.
        if (previewPage_->Enabled())
            previewPage_->Render(session_.DocumentsToSave());
    });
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
