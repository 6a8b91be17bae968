#pragma once

#include "generation/SkinDocument.h"

#include <filesystem>
#include <iosfwd>

namespace kelvora {

// Renders the three layouts through the stand-in portal and writes them into folder as
// index.html, normal.html and no_menu.html, with style.css, gfx and kv_img beside them so
// they open offline. PHP's messages go to err. Returns the tool's exit status: 0, or 1 when
// PHP is missing, failed or reported an error, or the folder could not be written.
int WritePreviewPages(const SkinDocumentSet& documents, const std::filesystem::path& folder, std::ostream& err);

}  // namespace kelvora
