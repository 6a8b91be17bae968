#include "saving/SkinFolderWriter.h"

#include "saving/PosixFile.h"

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIcons = "kv_img";
constexpr std::string_view kPictures = "gfx";

constexpr std::array<DocumentId, 5> kSaveOrder = {DocumentId::FunctionsInc, DocumentId::Index, DocumentId::Normal,
                                                  DocumentId::NoMenu, DocumentId::Style};

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

void WriteDocuments(const SkinDocumentSet& documents, const fs::path& targetFolder)
{
    for (DocumentId id : kSaveOrder) {
        const SkinDocument& document = documents[id];
        WriteDocumentFile(document, targetFolder / document.name);
    }
}

// A folder that exists already, or one that cannot be made, is no reason to stop: the
// documents are what matters, and the copies below simply fail without it.
void CreatePictureFolders(const fs::path& targetFolder)
{
    for (std::string_view folder : {kIcons, kPictures}) {
        std::error_code ignored;
        fs::create_directory(targetFolder / folder, ignored);
    }
}

void CopyPictures(const fs::path& assetFolder, const fs::path& targetFolder)
{
    for (const SkinAsset& asset : SkinAssetList) {
        posix::CopyToNewFile(assetFolder / asset.folder / asset.fileName, targetFolder / asset.folder / asset.fileName);
    }
}

}  // namespace

const std::array<SkinAsset, 34> SkinAssetList = {{
    {kIcons, "last.gif"},
    {kIcons, "delete.gif"},
    {kIcons, "edit.gif"},
    {kIcons, "folder.gif"},
    {kIcons, "folder_hot.gif"},
    {kIcons, "folder_hot_info.gif"},
    {kIcons, "folder_hot_lock.gif"},
    {kIcons, "folder_info.gif"},
    {kIcons, "folder_lock.gif"},
    {kIcons, "folder_new_hot.gif"},
    {kIcons, "folder_new_hot_info.gif"},
    {kIcons, "folder_new_hot_lock.gif"},
    {kIcons, "folder_new_info.gif"},
    {kIcons, "folder_new_lock.gif"},
    {kIcons, "logo.gif"},
    {kIcons, "msg.gif"},
    {kIcons, "msg_forward.gif"},
    {kIcons, "msg_new.gif"},
    {kIcons, "msg_reply.gif"},
    {kIcons, "star0.gif"},
    {kIcons, "star1.gif"},
    {kIcons, "star2.gif"},
    {kIcons, "star3.gif"},
    {kIcons, "star4.gif"},
    {kIcons, "star5.gif"},
    {kIcons, "user_offline.gif"},
    {kIcons, "user_online.gif"},
    {kIcons, "folder_new.gif"},
    {kPictures, "mail.gif"},
    {kPictures, "p.gif"},
    {kPictures, "poll.gif"},
    {kPictures, "poll2.gif"},
    {kPictures, "print.gif"},
    {kPictures, "separ.gif"},
}};

fs::path ProgramFolder()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : program.parent_path();
}

fs::path AssetFolder(const fs::path& programFolder)
{
    const fs::path beside = programFolder / "generator";
    if (IsFolder(beside))
        return beside;
    // An installed program lies in <prefix>/bin and its pictures under <prefix>/share.
    const fs::path installed = (programFolder / KELVORA_INSTALLED_ASSET_FOLDER).lexically_normal();
    if (IsFolder(installed))
        return installed;
    return beside;
}

void SaveSkin(const SkinDocumentSet& documents, const fs::path& targetFolder, const fs::path& programFolder)
{
    WriteDocuments(documents, targetFolder);
    CreatePictureFolders(targetFolder);
    CopyPictures(AssetFolder(programFolder), targetFolder);
}

}  // namespace kelvora
