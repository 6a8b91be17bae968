#include "generator/pages/Swatches.h"

#include "check/CssColour.h"
#include "check/SkinCheck.h"
#include "generator/controls/Utf8.h"

#include <QLabel>
#include <QRegularExpression>

namespace kelvora {
namespace {

// The colour a setting's text names when it is one the picker could have written.
std::optional<QColor> PickedColourOf(const std::string& text)
{
    static const QRegularExpression picked(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString colour = Utf8(text);
    if (!picked.match(colour).hasMatch())
        return std::nullopt;
    return QColor::fromString(colour);
}

}  // namespace

void SetColours(QWidget* widget, const QColor& text, const QColor& background)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

void Swatches::SetPreview(SettingId id, QWidget* element, PreviewProperty property)
{
    const std::size_t index = static_cast<std::size_t>(id);
    previews_[index] = Preview {element, property};
    if (const std::optional<QColor>& colour = colours_[index])
        ApplyPreviewColour(previews_[index], *colour);
}

void Swatches::ShowPicked(SettingId id, const Preview& preview, const QColor& colour)
{
    const std::size_t index = static_cast<std::size_t>(id);
    if (preview.element == previews_[index].element)
        colours_[index] = colour;
    ApplyPreviewColour(preview, colour);
}

void Swatches::ShowSetting(SettingId id)
{
    if (InfoOf(id).type != SettingType::Colour)
        return;
    const std::size_t index = static_cast<std::size_t>(id);
    if (const std::optional<QColor> colour = PickedColourOf(session_.Settings().Text(id))) {
        colours_[index] = *colour;
        ApplyPreviewColour(previews_[index], *colour);
    }
}

void Swatches::AddSampleText(QLabel* label, SettingId background)
{
    samples_.push_back({label, background});
    ShowSampleText(samples_.back());
}

void Swatches::ShowSampleTexts()
{
    for (const SampleText& sample : samples_)
        ShowSampleText(sample);
}

// A sample text is drawn as the portal draws text on its background: in the colour of the
// first text that the portal's pages put there, black where that colour is none.
void Swatches::ShowSampleText(const SampleText& sample)
{
    QColor colour = Qt::black;
    for (const ContrastPair& pair : ContrastPairs()) {
        if (pair.background != sample.background)
            continue;
        if (const std::optional<RgbColour> text = ReadCssColour(session_.Settings().Text(pair.text)))
            colour = QColor(text->red, text->green, text->blue);
        break;
    }
    SetColours(sample.label, colour);
}

}  // namespace kelvora
