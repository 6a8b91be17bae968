#pragma once

#include "generator/WindowServices.h"

namespace kelvora {

// The settings files' dialog: Qt's own file dialog, showing JSON files, so it looks the
// same everywhere.
class QtSettingsFileDialog : public SettingsFileDialog {
public:
    std::optional<QString> OpenFileName(QWidget* owner, const QString& start) override;
    std::optional<QString> SaveFileName(QWidget* owner, const QString& start) override;
};

}  // namespace kelvora
