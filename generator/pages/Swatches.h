#pragma once

#include "generator/pages/Preview.h"
#include "session/SkinSession.h"
#include "settings/SettingTable.h"

#include <QColor>

#include <array>
#include <optional>
#include <vector>

class QLabel;

namespace kelvora {

// The swatches of the settings pages: the preview element of each colour setting, with the
// colour it was last given, and the sample texts drawn on them in the colour the portal gives
// text on that background. Previews on pages not built yet take their colour when made.
class Swatches {
public:
    explicit Swatches(const SkinSession& session) : session_(session) {}

    void SetPreview(SettingId id, QWidget* element, PreviewProperty property);
    const Preview& PreviewOf(SettingId id) const { return previews_[static_cast<std::size_t>(id)]; }
    void AddSampleText(QLabel* label, SettingId background);

    // The colour picked for a setting, given to the preview the pick was for.
    void ShowPicked(SettingId id, const Preview& preview, const QColor& colour);
    // A setting's value as a preview colour, where it is one the picker could have written.
    void ShowSetting(SettingId id);
    void ShowSampleTexts();

private:
    struct SampleText {
        QLabel* label;
        SettingId background;
    };
    void ShowSampleText(const SampleText& sample);

    const SkinSession& session_;
    std::array<Preview, kSettingCount> previews_ {};
    std::array<std::optional<QColor>, kSettingCount> colours_ {};
    std::vector<SampleText> samples_;
};

// Text and background colours of a label or control, as the pages set them.
void SetColours(QWidget* widget, const QColor& text, const QColor& background = {});

}  // namespace kelvora
