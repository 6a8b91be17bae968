#include "preview/PreviewFolder.h"

#include "preview/StandInPortal.h"
#include "saving/Iso88592.h"
#include "saving/SkinFolderWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace kelvora {

namespace fs = std::filesystem;

fs::path DefaultPreviewParent()
{
    std::error_code error;
    for (const char* candidate : {static_cast<const char*>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"}) {
        if (candidate && *candidate == '/' && fs::is_directory(candidate, error) && ::access(candidate, W_OK | X_OK) == 0)
            return candidate;
    }
    return fs::temp_directory_path();
}

PreviewFolder::PreviewFolder(const fs::path& parent)
{
    std::string pattern = (parent / "kelvora-preview-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "Cannot create a preview folder in " + parent.string());
    root_ = fs::canonical(pattern);
    fs::create_directory(SkinFolder());
}

PreviewFolder::~PreviewFolder()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

namespace {

// A preview's files are thrown away with the folder, so they are not forced to the disk as a
// save's are: that would cost more than the whole PHP run. Each one still replaces the old
// by a rename, so a PHP run that is still reading sees one version or the other, never a mix.
void WriteWhole(const fs::path& path, const std::string& bytes)
{
    const fs::path part = path.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out)
            throw SaveError("Cannot create file " + path.string());
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error)
        throw SaveError("Cannot create file " + path.string());
}

}  // namespace

void PreviewFolder::Write(const SkinDocumentSet& documents, const fs::path& programFolder)
{
    std::error_code error;
    if (!fs::exists(SkinFolder() / "gfx", error)) {
        // The first time, the save itself: documents and pictures. A missing picture shows as
        // such in the page.
        [[maybe_unused]] const SaveReport pictures = SaveSkin(documents, SkinFolder(), programFolder);
    } else {
        for (const SkinDocument& document : documents.documents)
            WriteWhole(SkinFolder() / document.name, DocumentFileBytes(document));
    }
    // The pages the portal prints are in the documents' character set, so the stand-in's
    // sample text is too.
    if (!fs::exists(PortalFile(), error))
        WriteWhole(PortalFile(), EncodeIso88592(StandInPortalFiles().front().text));
}

}  // namespace kelvora
