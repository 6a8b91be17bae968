#pragma once

#include "generator/pages/PageLayout.h"
#include "generator/pages/WindowPage.h"

class QGroupBox;

namespace kelvora {

class SettingFields;
class Swatches;

// One of the five settings pages, "Kolory" to "Szerokość", built from its layout table: its
// groups with their fields, and the previews and samples each group shows.
class SettingsPage : public WindowPage {
    Q_OBJECT

public:
    SettingsPage(const SettingsPageLayout& layout, SettingFields& fields, QWidget* parent);

protected:
    void Build() override;

private:
    QGroupBox* MakeGroup(const GroupPlace& place);
    void AddSample(QGroupBox* group, const GroupPlace& place);
    void AddBlockPreview(QGroupBox* group, int top, int width, SettingId titleSetting, SettingId textSetting,
                         bool titleCentred, const QString& name);
    void AddNewsPosterBar(QGroupBox* group);
    void AddUnusedBorderField(QGroupBox* group, const QPoint& at, const QString& name);
    void AddScrollbarPicture(QGroupBox* group, const QPoint& at);
    void AddCalendarSample(QGroupBox* group);
    void AddTextAreaSample(QGroupBox* group);
    void AddInputSample(QGroupBox* group);
    void AddWidthNote(QGroupBox* group);

    const SettingsPageLayout& layout_;
    SettingFields& fields_;
    Swatches& swatches_;
};

}  // namespace kelvora
