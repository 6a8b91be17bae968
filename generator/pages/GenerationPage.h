#pragma once

#include "generator/pages/WindowPage.h"

class QCheckBox;
class QComboBox;

namespace kelvora {

class ProgressList;
class ResultLabel;
class SessionSignals;
class SettingFields;
class SkinSession;

// The page "Generowanie Skina": the names, "start" with the keep-hand-edits option, the
// settings files, the starting designs and the design from a colour, and the progress list,
// which shows the session's log.
class GenerationPage : public WindowPage {
    Q_OBJECT

public:
    GenerationPage(SkinSession& session, SessionSignals& sessionSignals, SettingFields& fields, QWidget* parent);

    // "Zacznij od:" as the settings stand: their design, or "własne".
    void ShowDesign();
    // What the settings files' commands did, beside their buttons.
    void ShowSaveSettingsResult(const QString& result);
    void ShowLoadSettingsResult(const QString& result);
    void ShowDesignCodeResult(const QString& result);

signals:
    void startRequested();
    void saveSettingsRequested();
    void loadSettingsRequested();
    void presetChosen(int index);
    void designFromColourRequested();
    void copyDesignCodeRequested();
    void pasteDesignCodeRequested();

protected:
    void Build() override;

private:
    void AddCommands();
    void AddPresetChoice();
    void AddDesignFromColour();
    void AddDesignCode();
    void AddProgressList();
    void ShowNewLogEntry();
    void ShowOptions();

    SkinSession& session_;
    SessionSignals& signals_;
    SettingFields& fields_;
    QCheckBox* keepHandEdits_ = nullptr;
    QComboBox* presets_ = nullptr;
    ProgressList* progress_ = nullptr;
    ResultLabel* saveSettingsResult_ = nullptr;
    ResultLabel* loadSettingsResult_ = nullptr;
    ResultLabel* designCodeResult_ = nullptr;
};

}  // namespace kelvora
