/*
 * Gathers a finished skin in memory: documents come from the document set, pictures from disk, and
 * one unreadable picture stops the whole gathering. The path lists walk the same tables without
 * reading any file.
 */
#include "publishing/SkinFiles.h"

#include "generation/DocumentKind.h"
#include "saving/DocumentFile.h"
#include "saving/SkinFolderWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace kelvora {
namespace {

std::string ReadPicture(const std::filesystem::path& path)
{
    // Cleared so that an older error is not reported as this picture's; where the failure sets
    // none, EIO stands in.
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty file that opens is no failure and gives empty bytes.
    if (!file.is_open() || file.bad())
        throw MissingPictureError(path, errno ? errno : EIO);
    return bytes;
}

}  // namespace

MissingPictureError::MissingPictureError(const std::filesystem::path& picture, int error)
    : std::runtime_error("cannot read " + picture.string() + ": " + std::strerror(error)), picture_(picture)
{}

std::vector<SkinFile> SkinFiles(const SkinDocumentSet& documents, const std::filesystem::path& assetFolder)
{
    std::vector<SkinFile> files;
    for (const DocumentKind& kind : DocumentKinds())
        files.push_back({std::string(kind.fileName), DocumentFileBytes(documents[kind.id])});
    for (const SkinAsset& asset : SkinAssetList) {
        // Joined with '/' on every platform, since FoldersOf and IsDocumentPath search for it:
        // "kv_img/logo.gif" gives the folder "kv_img".
        const std::string path = std::string(asset.folder) + "/" + std::string(asset.fileName);
        files.push_back({path, ReadPicture(assetFolder / asset.folder / asset.fileName)});
    }
    return files;
}

std::vector<std::string> DocumentFilePaths()
{
    std::vector<std::string> paths;
    for (const DocumentKind& kind : DocumentKinds())
        paths.emplace_back(kind.fileName);
    return paths;
}

std::vector<std::string> SkinFilePaths()
{
    std::vector<std::string> paths = DocumentFilePaths();
    // Same spelling and order as in SkinFiles, so entry i names the same file in both.
    for (const SkinAsset& asset : SkinAssetList)
        paths.push_back(std::string(asset.folder) + "/" + std::string(asset.fileName));
    return paths;
}

}  // namespace kelvora
