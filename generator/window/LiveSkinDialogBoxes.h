#pragma once

#include "generator/PublishServices.h"

namespace kelvora {

// The real questions of a publish over the live skin: the window "Co się zmieni" and a
// message box.
class LiveSkinDialogBoxes : public LiveSkinDialogs {
public:
    bool ConfirmChanges(QWidget* owner, const PublishChanges& changes) override;
    bool OpenChangedLive(QWidget* owner, const QString& question) override;
};

}  // namespace kelvora
