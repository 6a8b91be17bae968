#pragma once

#include "generation/SkinDocument.h"
#include "settings/SkinSettings.h"

#include <string>

namespace kelvora {

// The addresses the documents name; a run takes the build's unless told otherwise.
struct DocumentAddresses {
    std::string generatorHomeUrl;
    std::string portalSiteUrl;

    static DocumentAddresses FromBuild();
};

// The generation run: empties the five documents, fills each from its template with the
// settings, and appends the run's seven progress lines to the log.
void RunGeneration(const SkinSettings& settings, SkinDocumentSet& documents, ProgressLog& log,
                   const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

}  // namespace kelvora
