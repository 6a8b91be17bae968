#include "cli/PreviewOutput.h"

#include "preview/PhpCommand.h"
#include "preview/PreviewFolder.h"
#include "preview/PreviewPage.h"
#include "saving/SkinFolderWriter.h"

#include <fstream>
#include <ostream>
#include <system_error>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr char kToolName[] = "kelvora-skin";

void Report(const PreviewPage& page, std::ostream& err)
{
    const std::string pageName = PageFileName(page.layout);
    for (const PhpMessage& message : page.messages) {
        err << kToolName << ": " << pageName << ": PHP " << message.kind << ": " << message.text;
        // A skin document by its own name; the stand-in portal and anything else as PHP named it.
        const std::string where = message.document ? SkinDocumentSet()[*message.document].name : message.file;
        if (!where.empty()) {
            err << " (" << where;
            if (message.line > 0)
                err << " line " << message.line;
            err << ")";
        }
        err << "\n";
    }
    if (page.stopped)
        err << kToolName << ": " << pageName << ": PHP was still running after " << kPhpKillAfter.count() / 1000
            << " s and was stopped\n";
    if (page.outputCut)
        err << kToolName << ": " << pageName << ": PHP printed more than a page can hold and was stopped\n";
    if (page.signal != 0)
        err << kToolName << ": " << pageName << ": PHP ended on signal " << SignalText(page.signal) << "\n";
    else if (page.exitCode != 0 && !page.stopped && !page.outputCut)
        err << kToolName << ": " << pageName << ": PHP exited with status " << page.exitCode << "\n";
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out)
        throw std::system_error(std::make_error_code(std::errc::io_error), "Cannot write " + path.string());
}

}  // namespace

int WritePreviewPages(const SkinDocumentSet& documents, const fs::path& folder, std::ostream& err)
{
    const std::optional<fs::path> php = FindPhp();
    if (!php) {
        err << kToolName
            << ": the preview needs PHP, and there is no php on the PATH; install it with: " << kPhpInstallCommand
            << "\n";
        return 1;
    }
    bool failed = false;
    try {
        PreviewFolder preview;
        preview.Write(documents, ProgramFolder());
        fs::create_directories(folder);
        for (DocumentId layout : {DocumentId::Index, DocumentId::Normal, DocumentId::NoMenu}) {
            const PreviewPage page = RenderPreview(*php, preview, layout);
            Report(page, err);
            failed = failed || page.Failed();
            WriteFile(folder / PageFileName(layout), page.html);
        }
        fs::copy_file(preview.SkinFolder() / "style.css", folder / "style.css", fs::copy_options::overwrite_existing);
        for (const char* pictures : {"gfx", "kv_img"}) {
            fs::copy(preview.SkinFolder() / pictures, folder / pictures,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    } catch (const std::exception& error) {
        err << kToolName << ": " << error.what() << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace kelvora
