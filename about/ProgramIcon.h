#pragma once

#include <QPixmap>

namespace kelvora {

// The program's icon at 32 by 32: the bundled picture, or, in a build made without it, the
// same motif drawn here (a blue document page with a paint brush).
QPixmap ProgramIconPixmap();

}  // namespace kelvora
