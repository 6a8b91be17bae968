#pragma once

#include <QFont>

namespace kelvora {

// The window's fonts, chosen here only. Each names the font the windows are designed with
// and, where the machine lacks it, the family of the set-up that comes closest.

// "MS Sans Serif" 11 pixels, the main window's own font.
QFont WindowFont();
// "Verdana" at the given pixel size: the samples, the width notes and the About window.
QFont VerdanaFont(int pixelSize);
// "Verdana" 27 pixels, bold italic: the program's title in both windows.
QFont TitleFont();
// "Courier New" 10 points for the document editors; always a fixed-pitch family.
QFont EditorFont();

}  // namespace kelvora
