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

// A value as functions.inc.php holds it inside a single-quoted PHP string: each backslash
// and apostrophe escaped, so PHP prints exactly the text the user typed.
std::string PhpSingleQuoted(std::string_view value);

// A value as the page layouts hold it: each "<" written as the CSS escape "\3C " (the blank
// ends the escape), so no value can open PHP code or close the style element; a value
// without "<" stays as it is.
std::string CssLessThanEscaped(std::string_view value);

}  // namespace kelvora
