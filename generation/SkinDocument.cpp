/*
 * Names the five documents from the kind table, leaving their lines empty.
 */
#include "generation/SkinDocument.h"

#include "generation/DocumentKind.h"

namespace kelvora {

SkinDocumentSet::SkinDocumentSet()
{
    for (const DocumentKind& kind : DocumentKinds())
        (*this)[kind.id].name = kind.fileName;
}

}  // namespace kelvora
