#pragma once

#include "generator/WindowServices.h"

namespace kelvora {

// The error box: a modal critical message with one OK button, captioned with the
// application's title, showing an error that escaped a command.
class ErrorBox : public ErrorReporter {
public:
    explicit ErrorBox(QWidget* owner = nullptr);

    void ShowError(const QString& text) override;

private:
    QWidget* owner_;
};

// The text the error box shows: the error's text with a full stop added when its last
// character sorts after "."; empty text stays empty.
QString ErrorBoxText(const QString& error);

// The caption of the error box, the application's title "Kelvora Skin Generator".
QString ErrorBoxCaption();

}  // namespace kelvora
