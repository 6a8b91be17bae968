#pragma once

#include <QLabel>

namespace kelvora {

// The program's title "Kelvora Skin Generator" as both windows show it: "Verdana" 27 pixels,
// bold italic, gray, on a transparent background.
QLabel* MakeProgramTitle(QWidget* parent);

}  // namespace kelvora
