#include "publishing/SkinZip.h"

#include "saving/PosixFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace kelvora {

std::string ZipFolderName(const std::filesystem::path& zipFile)
{
    std::string name = zipFile.filename().string();
    if (name.size() > 4 && name.ends_with(".zip"))
        name.resize(name.size() - 4);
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
    std::optional<posix::TemporaryFile> temporary = posix::TemporaryFile::CreateBeside(fullPath);
    if (!temporary)
        throw ZipError("Cannot create file " + fullPath.string() + ": " + std::strerror(errno));
    if (!posix::WriteAll(temporary->Fd(), bytes) || !temporary->Finish())
        throw ZipError("cannot write " + fullPath.string() + ": " + std::strerror(errno));
    if (!temporary->ReplaceTo(fullPath))
        throw ZipError("Cannot create file " + fullPath.string() + ": " + std::strerror(errno));
}

}  // namespace kelvora
