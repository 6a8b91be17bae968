#pragma once

#include "generator/pages/PageLayout.h"
#include "generator/pages/Swatches.h"
#include "session/SkinSession.h"
#include "settings/SettingTable.h"

#include <QObject>

#include <array>
#include <optional>

class QLineEdit;

namespace kelvora {

class SessionSignals;

// The fields of the settings, on whichever page they stand: each shows its setting's value
// from the session, and a change in it goes straight into the session as a typing step. A
// field being typed into repaints no preview: the preview shows a colour once it is picked
// or comes from elsewhere.
class SettingFields : public QObject {
    Q_OBJECT

public:
    SettingFields(SkinSession& session, SessionSignals& sessionSignals, QObject* parent);

    // Makes the control of a setting in parent, showing its value; a colour field picks with
    // a button beside it or by its own click, as its page does.
    QWidget* MakeField(QWidget* parent, const FieldPlace& place);
    QWidget* MakeControl(QWidget* parent, SettingId id);
    // The field of a setting; none while its page is not built.
    QWidget* FieldOf(SettingId id) const { return fields_[static_cast<std::size_t>(id)]; }
    Swatches& Previews() { return swatches_; }

signals:
    // A "Zm" or "Kolor" button, or a click-to-pick field, asks for the colour dialog.
    void pickRequested(kelvora::SettingId id);

private:
    void MakePickButton(QWidget* parent, SettingId id, const QRect& fieldGeometry);
    void SettingChanged(SettingId id);
    void ShowSetting(SettingId id);
    void StoreField(SettingId id);

    SkinSession& session_;
    Swatches swatches_;
    std::array<QWidget*, kSettingCount> fields_ {};
    // The field being typed into, whose change repaints no preview.
    std::optional<SettingId> typingInto_;
};

// Gives a control the name a screen reader says and, when there is one, a description.
void Name(QWidget* control, const QString& name, const QString& description = {});

// Makes a text field open the colour dialog on a click, or on Enter, Space or F4, as a pick
// button does: the one event filter of this job.
class ClickToPick : public QObject {
    Q_OBJECT

public:
    ClickToPick(QLineEdit* field, Qt::CursorShape cursor);

signals:
    void pickRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kelvora
