/*
 * Loads the program's icon from the resources built into the executable.
 */
#include "generator/controls/ProgramIcon.h"

namespace kelvora {

QPixmap ProgramIconPixmap()
{
    return QPixmap(QStringLiteral(":/icon/kelvora-skin-generator-32.png"));
}

}  // namespace kelvora
