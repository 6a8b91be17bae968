#pragma once

#include "generator/WindowServices.h"

namespace kelvora {

// A question with the buttons yes and no, or those of saving, captioned with the application's title.
class QuestionBox : public QuestionAsker {
public:
    bool Ask(QWidget* owner, const QString& question) override;
    SaveAnswer AskToSave(QWidget* owner, const QString& question) override;
    bool AskToReplace(QWidget* owner, const QString& question) override;
};

}  // namespace kelvora
