#pragma once

#include "generation/SkinDocument.h"
#include "preview/PhpMessage.h"
#include "preview/PhpProcess.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kelvora {

class PreviewFolder;

// A preview, step by step: PreviewFolder::Write puts the documents where PHP may read them,
// PreviewCommand gives the locked-down command for one layout, a process runs it (RunPhp,
// or a runner of the caller's own that kills it after kPhpKillAfter), and ReadPreviewPage
// turns what it printed into the page and PHP's messages. The page is meant to be shown with
// the skin folder as its base, so its style sheet and pictures are found there.

// One layout as the stand-in portal rendered it.
struct PreviewPage {
    DocumentId layout = DocumentId::Index;
    std::string html;  // as PHP printed it: ISO-8859-2, as the page declares
    std::vector<PhpMessage> messages;
    bool stopped = false;  // PHP was killed after kPhpKillAfter
    bool outputCut = false;  // PHP was killed for printing too much
    int exitCode = -1;
    int signal = 0;  // PHP ended on this signal (it crashed)

    // The page did not come out whole: an error, a kill, or PHP failing.
    bool Failed() const;
};

// The page of a run that has ended; for runners of their own (the window's).
PreviewPage ReadPreviewPage(DocumentId layout, const PhpOutcome& outcome, const std::filesystem::path& root);

// Renders one layout of the skin that folder holds, waiting for PHP up to killAfter.
PreviewPage RenderPreview(const std::filesystem::path& php, const PreviewFolder& folder, DocumentId layout,
                          std::chrono::milliseconds killAfter = kPhpKillAfter);

// The file name a rendered layout is written under: index.html, normal.html, no_menu.html.
std::string PageFileName(DocumentId layout);

}  // namespace kelvora
