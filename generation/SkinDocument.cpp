#include "generation/SkinDocument.h"

namespace kelvora {

SkinDocumentSet::SkinDocumentSet()
    : documents {
        {{"functions.inc.php", {}}, {"index.php", {}}, {"normal.php", {}}, {"no_menu.php", {}}, {"style.css", {}}}}
{}

}  // namespace kelvora
