#include "cli/PreviewOutput.h"

#include "generation/DocumentKind.h"
#include "preview/PhpCommand.h"
#include "preview/PreviewFolder.h"
#include "preview/PhpProcess.h"
#include "preview/PreviewPage.h"
#include "saving/PosixFile.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ValueRules.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <fcntl.h>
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
        // What PHP prints may be whatever a skin's PHP chose: on the terminal it cannot act, nor
        // forge a line of its own.
        err << kToolName << ": " << pageName << ": PHP " << WithVisibleControls(message.kind) << ": "
            << WithVisibleControls(message.text);
        // A skin document by its own name; the stand-in portal and anything else as PHP named it.
        const std::string where = message.document ? std::string(KindOf(*message.document).fileName) : message.file;
        if (!where.empty()) {
            err << " (" << WithVisibleControls(where);
            if (message.line > 0)
                err << " line " << message.line;
            err << ")";
        }
        err << "\n";
    }
    if (page.stopped)
        err << kToolName << ": " << pageName << ": PHP was stopped: the preview was still running after "
            << kPhpKillAfter.count() / 1000 << " s\n";
    if (page.outputCut)
        err << kToolName << ": " << pageName << ": PHP printed more than a page can hold and was stopped\n";
    if (page.signal != 0)
        err << kToolName << ": " << pageName << ": PHP ended on signal " << SignalText(page.signal) << "\n";
    else if (page.exitCode != 0 && !page.stopped && !page.outputCut)
        err << kToolName << ": " << pageName << ": PHP exited with status " << page.exitCode << "\n";
}

[[noreturn]] void ThrowCannotWrite(const fs::path& path)
{
    throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), "Cannot write " + path.string());
}

// Output obeys the rules of a save: the file is written beside its name and renamed over it,
// so a symbolic link of that name is replaced, never written through. Both go through the
// output folder as it was opened.
void ReplaceFile(const posix::Folder& folder, std::string_view name, std::string_view bytes)
{
    std::optional<posix::TemporaryFile> file = posix::TemporaryFile::CreateIn(folder, name);
    if (!file || !posix::WriteAll(file->Fd(), bytes) || !file->Finish() || !file->ReplaceTo())
        ThrowCannotWrite(folder.Path() / name);
}

// A folder of this name that is a real folder, opened without following a link: a link in its
// place is removed first, and one put there meanwhile is refused, never followed.
posix::Folder RealFolder(const posix::Folder& in, std::string_view name)
{
    const std::string entry(name);
    struct stat status {};
    if (::fstatat(in.Fd(), entry.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode))
        ::unlinkat(in.Fd(), entry.c_str(), 0);
    (void)in.MakeChild(name);
    std::optional<posix::Folder> folder = in.Child(name);
    if (!folder)
        ThrowCannotWrite(in.Path() / name);
    return std::move(*folder);
}

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw std::system_error(errno != 0 ? errno : EIO, std::generic_category(), "Cannot read " + path.string());
    return bytes;
}

// The preview folder's own pictures, which its save made: real files, never links.
void CopyPictures(const fs::path& from, const posix::Folder& output, std::string_view name)
{
    const posix::Folder to = RealFolder(output, name);
    for (const fs::directory_entry& picture : fs::directory_iterator(from))
        ReplaceFile(to, picture.path().filename().string(), ReadWhole(picture.path()));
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
    // A stopped preview leaves no PHP behind, and the three pages share one bound in time:
    // PHP that only sleeps uses no processor time, so its own limit never comes.
    const EndPhpOnTerminatingSignals endPhpWithTheProgram;
    try {
        PreviewFolder preview;
        preview.Write(documents, ProgramFolder());
        fs::create_directories(folder);
        const std::optional<posix::Folder> output = posix::Folder::Open(folder);
        if (!output)
            ThrowCannotWrite(folder);
        // PHP's time, from its first start: writing the folder is not counted.
        const auto deadline = std::chrono::steady_clock::now() + kPhpKillAfter;
        for (const DocumentId layout : PageLayouts()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                err << kToolName << ": " << PageFileName(layout) << ": not rendered: the preview's "
                    << kPhpKillAfter.count() / 1000 << " s were used up\n";
                failed = true;
                continue;
            }
            const PreviewPage page = RenderPreview(*php, preview, layout, left);
            Report(page, err);
            failed = failed || page.Failed();
            ReplaceFile(*output, PageFileName(layout), page.html);
        }
        const fs::path styleSheet(KindOf(DocumentId::Style).fileName);
        ReplaceFile(*output, styleSheet.string(), ReadWhole(preview.SkinFolder() / styleSheet));
        for (const char* pictures : {"gfx", "kv_img"})
            CopyPictures(preview.SkinFolder() / pictures, *output, pictures);
    } catch (const std::exception& error) {
        err << kToolName << ": " << error.what() << "\n";
        return 1;
    }
    return failed ? 1 : 0;
}

}  // namespace kelvora
