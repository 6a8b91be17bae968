/*
 * Puts a zip's bytes under a file name and derives a folder name from such a name. The bytes go to
 * a temporary file beside the target, which takes over the name only once they are written in
 * full, so a failed write leaves what stood there as it was.
 */
#include "publishing/SkinZip.h"

#include "files/NamedFile.h"
#include "saving/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace kelvora {
namespace {

// Only a regular file or a link (replaced itself, never followed) gives way to the zip.
void RequireReplaceable(const std::filesystem::path& zipFile)
{
    const FileLook look = LookAtName(zipFile);
    if (look.kind == FileKind::Regular || look.kind == FileKind::Link || look.kind == FileKind::Missing)
        return;
    if (look.kind == FileKind::Unreadable)
        throw ZipError("Cannot create file " + zipFile.string() + ": " + std::strerror(look.error));
    throw ZipNameTakenError(zipFile.string() + " is " + std::string(FileKindText(look.kind))
                            + ", not a regular file; it is left as it is and no zip is written");
}

}  // namespace

std::string ZipFolderName(const std::filesystem::path& zipFile)
{
    std::string name = zipFile.filename().string();
    // ".zip" alone is too short to be cut and is refused below, as is "..zip", which is cut to
    // ".".
    if (name.size() > 4 && name.ends_with(".zip"))
        name.resize(name.size() - 4);
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 names, can't turn negative and pass for
    // control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\')
            return {};
    }
    if (name.empty() || name == "." || name == ".." || name == ".zip")
        return {};
    return name;
}

void WriteZipFile(const std::string& bytes, const std::filesystem::path& zipFile)
{
    std::error_code ignored;
    const std::filesystem::path fullPath = std::filesystem::absolute(zipFile, ignored);
    RequireReplaceable(fullPath);
    std::optional<posix::TemporaryFile> temporary = posix::TemporaryFile::CreateBeside(fullPath);
    if (!temporary)
        throw ZipError("Cannot create file " + fullPath.string() + ": " + std::strerror(errno));
    if (!posix::WriteAll(temporary->Fd(), bytes) || !temporary->Finish())
        throw ZipError("cannot write " + fullPath.string() + ": " + std::strerror(errno));
    // Something else may have taken the name during the writing, and the replacement must not
    // displace it.
    RequireReplaceable(fullPath);
    if (!temporary->ReplaceTo(fullPath))
        throw ZipError("Cannot create file " + fullPath.string() + ": " + std::strerror(errno));
}

}  // namespace kelvora
