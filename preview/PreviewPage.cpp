/*
 * Turns one finished PHP run into a page with its messages: RenderPreview runs the command for a
 * layout and hands the outcome to ReadPreviewPage, which works without starting any process
 * itself.
 */
#include "preview/PreviewPage.h"

#include "generation/DocumentKind.h"

#include "preview/PreviewFolder.h"

#include <algorithm>
#include <stdexcept>

namespace kelvora {

bool PreviewPage::Failed() const
{
    // A crash needs no test of its own, since exitCode stays -1 unless PHP ended by itself. A run
    // that exits 0 still fails when one of its messages is an error.
    return stopped || outputCut || exitCode != 0
        || std::any_of(messages.begin(), messages.end(),
                       [](const PhpMessage& message) { return message.severity == PhpSeverity::Error; });
}

PreviewPage ReadPreviewPage(DocumentId layout, const PhpOutcome& outcome, const std::filesystem::path& root)
{
    PreviewPage page;
    page.layout = layout;
    page.html = outcome.output;
    page.messages = ParsePhpMessages(outcome.errorWrites, root);
    page.stopped = outcome.stopped;
    page.outputCut = outcome.outputCut;
    page.exitCode = outcome.exitCode;
    page.signal = outcome.signal;
    return page;
}

PreviewPage RenderPreview(const std::filesystem::path& php, const PreviewFolder& folder, DocumentId layout,
                          std::chrono::milliseconds killAfter)
{
    return ReadPreviewPage(layout, RunPhp(PreviewCommand(php, folder, layout), killAfter), folder.Root());
}

std::string PageFileName(DocumentId layout)
{
    if (!KindOf(layout).IsPageLayout())
        throw std::invalid_argument("Only a page layout is a page");
    return std::string(KindOf(layout).pageFile);
}

}  // namespace kelvora
