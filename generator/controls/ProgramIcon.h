#pragma once

#include <QPixmap>

namespace kelvora {

// The program's icon at 32 by 32 (a blue document page with a paint brush), as the header
// of the main window and the About window show it.
QPixmap ProgramIconPixmap();

}  // namespace kelvora
