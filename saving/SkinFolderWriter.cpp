#include "saving/SkinFolderWriter.h"

#include "generation/DocumentKind.h"
#include "saving/FolderLock.h"
#include "saving/PendingSave.h"
#include "saving/PosixFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kIcons = "kv_img";
constexpr std::string_view kPictures = "gfx";

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

// Writes the documents beside their files in the order of the set, functions.inc.php first.
// One that cannot be written ends the save: those before it are placed, as a save one file
// at a time would have left them.
void WriteDocuments(const SkinDocumentSet& documents, const posix::Folder& skin, const fs::path& targetFolder,
                    PendingSave& save)
{
    for (const DocumentKind& kind : DocumentKinds()) {
        const fs::path path = FullPath(targetFolder / kind.fileName);
        try {
            save.AddDocument(WriteDocumentInto(documents[kind.id], skin, path), path);
        } catch (const SaveError&) {
            (void)save.Place({skin});
            throw;
        }
    }
}

// A picture folder of the skin as the save opened it, or the error that kept it from opening.
struct PictureFolder {
    std::string_view name;
    std::optional<posix::Folder> folder;
    bool linked = false;  // through a link, as several skins may share one picture folder
    int error = 0;
};

// A folder that exists already, or one that cannot be made, is no reason to stop: the
// documents are what matters, and the copies into it simply fail without it. Each is opened
// once, and every picture goes through that descriptor: renaming the folder meanwhile, or
// putting a link in its place, sends nothing elsewhere.
std::vector<PictureFolder> OpenPictureFolders(const posix::Folder& skin)
{
    std::vector<PictureFolder> folders;
    for (std::string_view name : {kIcons, kPictures}) {
        (void)skin.MakeChild(name);
        PictureFolder& opened = folders.emplace_back(PictureFolder {name});
        opened.folder = skin.ChildFollowingLink(name, opened.linked);
        opened.error = opened.folder ? 0 : errno;
    }
    return folders;
}

bool IsPictureName(std::string_view folder, std::string_view name)
{
    for (const SkinAsset& asset : SkinAssetList) {
        if (asset.folder == folder && asset.fileName == name)
            return true;
    }
    return false;
}

bool IsGone(pid_t process)
{
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

// Removes the temporary files that saves killed half way left in folder: only names of the
// writer's own pattern for a file that belongs there. While the folder's lock is held no other
// save writes into it; otherwise (a picture folder that several skins share by a link, or a
// folder that could not be locked) only the files of processes that are gone are removed.
// This process's own are this save's, waiting to take their names.
template <typename Belongs> void RemoveLeftTemporaries(const posix::Folder& folder, bool onlyOfGone, Belongs belongs)
{
    const pid_t self = ::getpid();
    const int listed = ::fcntl(folder.Fd(), F_DUPFD_CLOEXEC, 0);
    DIR* entries = listed < 0 ? nullptr : ::fdopendir(listed);
    if (entries == nullptr) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<posix::TemporaryName> name = posix::ParseTemporaryName(entry->d_name);
        if (!name || !belongs(name->of) || name->writer == self || (onlyOfGone && !IsGone(name->writer)))
            continue;
        ::unlinkat(folder.Fd(), entry->d_name, 0);
    }
    ::closedir(entries);
}

// The full path a path leads to, resolved as far as it exists.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path : resolved;
}

// Where a link leads: as far as the names exist, then on through each link that leads nowhere
// to the name it holds, so that a dangling link shows its own target, not itself.
fs::path LinkTarget(const fs::path& link)
{
    constexpr int kMostLinks = 40;  // the kernel's own bound on links in one path
    fs::path at = link;
    for (int followed = 0; followed < kMostLinks; ++followed) {
        std::error_code error;
        if (fs::exists(at, error))
            break;
        const fs::path next = fs::read_symlink(at, error);
        if (error)
            break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return Resolved(at);
}

bool IsInside(const fs::path& path, const fs::path& folder)
{
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return end == folder.end();
}

// Where each picture folder leads when it is a link out of the skin folder: where its
// descriptor is, so the report names the very folder the pictures go into.
std::vector<PicturesOutside> PictureFoldersOutside(const posix::Folder& skin, const std::vector<PictureFolder>& folders)
{
    std::vector<PicturesOutside> outside;
    const fs::path skinIsAt = skin.Where();
    for (const PictureFolder& folder : folders) {
        if (!folder.linked || !folder.folder)
            continue;
        const fs::path where = folder.folder->Where();
        if (!IsInside(where, skinIsAt))
            outside.push_back({std::string(folder.name), where, 0});
    }
    return outside;
}

// The folders whose entries a save changes: the skin's, its two picture folders, and the one
// that holds the skin, which a first save may have just made.
std::vector<posix::Folder> FoldersOf(const posix::Folder& skin, const std::vector<PictureFolder>& pictures,
                                     const fs::path& targetFolder)
{
    std::vector<posix::Folder> folders {skin};
    for (const PictureFolder& picture : pictures) {
        if (picture.folder)
            folders.push_back(*picture.folder);
    }
    fs::path full = FullPath(targetFolder).lexically_normal();
    if (!full.has_filename())
        full = full.parent_path();  // "skin/" names the folder skin
    if (std::optional<posix::Folder> holder = posix::Folder::Open(full.parent_path()))
        folders.push_back(std::move(*holder));
    return folders;
}

fs::path DestinationOf(const SkinAsset& asset, const fs::path& targetFolder)
{
    return targetFolder / asset.folder / asset.fileName;
}

// Writes each missing picture beside its place, to be placed with the documents.
void CopyPictures(const fs::path& assetFolder, const std::vector<PictureFolder>& folders, const fs::path& targetFolder,
                  PendingSave& save, std::vector<std::optional<PictureFailure>>& failures, SaveReport& report)
{
    for (std::size_t i = 0; i < SkinAssetList.size(); ++i) {
        const SkinAsset& asset = SkinAssetList[i];
        const fs::path source = assetFolder / asset.folder / asset.fileName;
        const fs::path destination = DestinationOf(asset, targetFolder);
        const PictureFolder& into = asset.folder == kIcons ? folders[0] : folders[1];
        if (!into.folder) {
            failures[i] = PictureFailure {asset, false, destination, into.error};
            continue;
        }
        posix::PendingCopy copy = posix::WriteCopyInto(source, *into.folder, asset.fileName);
        using Result = posix::CopyOutcome::Result;
        switch (copy.outcome.result) {
        case Result::Copied:
            save.AddPicture(std::move(*copy.file), destination, i);
            break;
        case Result::Existed:
            ++report.picturesAlreadyThere;
            break;
        case Result::ReadFailed:
            failures[i] = PictureFailure {asset, true, source, copy.outcome.error};
            break;
        case Result::WriteFailed:
            failures[i] = PictureFailure {asset, false, destination, copy.outcome.error};
            break;
        }
    }
}

// Places the documents and pictures, and counts the pictures copied, by their folder too.
void PlaceAll(PendingSave& save, const std::vector<posix::Folder>& folders, const fs::path& targetFolder,
              std::vector<std::optional<PictureFailure>>& failures, SaveReport& report)
{
    for (const PendingSave::PlacedPicture& picture : save.Place(folders)) {
        const SkinAsset& asset = SkinAssetList[picture.asset];
        if (picture.error != 0) {
            failures[picture.asset] = PictureFailure {asset, false, DestinationOf(asset, targetFolder), picture.error};
        } else if (picture.existed) {
            ++report.picturesAlreadyThere;
        } else {
            ++report.copiedPictures;
            for (PicturesOutside& elsewhere : report.writtenOutside)
                elsewhere.copied += elsewhere.folder == asset.folder ? 1 : 0;
        }
    }
    for (const std::optional<PictureFailure>& failure : failures) {
        if (failure)
            report.missingPictures.push_back(*failure);
    }
}

std::string WaitedText(std::chrono::milliseconds waited)
{
    if (waited.count() % 1000 == 0)
        return std::to_string(waited.count() / 1000) + " seconds";
    return std::to_string(waited.count()) + " ms";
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

FolderBusyError::FolderBusyError(const fs::path& folder, std::chrono::milliseconds waited, std::string_view action)
    : SaveError(SaveFailure::FolderBusy, folder,
                "Cannot " + std::string(action) + " " + folder.string() + ": another save into it has not ended within "
                    + WaitedText(waited)),
      folder_(folder),
      reading_(action == "read"),
      waited_(waited)
{}

DocumentTooLargeError::DocumentTooLargeError(std::string document, std::size_t bytes)
    : SaveError(SaveFailure::DocumentTooLarge, document, "Cannot save " + document + ": it would be " + std::to_string(bytes)
                + " bytes on disk, more than the 1 MiB (" + std::to_string(kMaxDocumentBytes)
                + " bytes) that a skin's document may hold to be read back; nothing was saved"),
      document_(std::move(document)),
      bytes_(bytes)
{}

void RequireReadableSizes(const SkinDocumentSet& documents)
{
    for (const SkinDocument& document : documents.documents) {
        const std::size_t bytes = DocumentFileSize(document);
        if (bytes > kMaxDocumentBytes)
            throw DocumentTooLargeError(document.name, bytes);
    }
}

SaveReport SaveSkin(const SkinDocumentSet& documents, const fs::path& targetFolder, const fs::path& programFolder,
                    std::chrono::milliseconds lockWait)
{
    return SaveSkin(documents, targetFolder, programFolder, lockWait, {});
}

SaveReport SaveSkin(const SkinDocumentSet& documents, const fs::path& targetFolder, const fs::path& programFolder,
                    std::chrono::milliseconds lockWait, const SaveGuard& guard)
{
    RequireReadableSizes(documents);
    const posix::FolderLock lock(targetFolder, lockWait);
    if (guard)
        guard(lock.FolderFd());
    // Everything is written through the folder the lock opened: the one the guard judged.
    std::optional<posix::Folder> skin;
    if (posix::UniqueFd own(lock.FolderFd() < 0 ? -1 : ::fcntl(lock.FolderFd(), F_DUPFD_CLOEXEC, 0)); own.IsOpen())
        skin = posix::Folder::Adopt(std::move(own), targetFolder);
    if (!skin)
        throw CannotCreateError(FullPath(targetFolder / KindOf(DocumentId::FunctionsInc).fileName));
    PendingSave save;
    WriteDocuments(documents, *skin, targetFolder, save);
    // Only after the documents: a folder that refuses them is left exactly as it was.
    RemoveLeftTemporaries(*skin, !lock.Held(), [](std::string_view name) { return FindDocument(name).has_value(); });
    const std::vector<PictureFolder> pictures = OpenPictureFolders(*skin);
    for (const PictureFolder& folder : pictures) {
        if (folder.folder) {
            RemoveLeftTemporaries(*folder.folder, true,
                                  [&folder](std::string_view name) { return IsPictureName(folder.name, name); });
        }
    }
    SaveReport report;
    report.writtenOutside = PictureFoldersOutside(*skin, pictures);
    std::vector<std::optional<PictureFailure>> failures(SkinAssetList.size());
    CopyPictures(AssetFolder(programFolder), pictures, targetFolder, save, failures, report);
    PlaceAll(save, FoldersOf(*skin, pictures, targetFolder), targetFolder, failures, report);
    std::erase_if(report.writtenOutside, [](const PicturesOutside& elsewhere) { return elsewhere.copied == 0; });
    return report;
}

std::vector<PictureLink> FindPictureLinks(const fs::path& skinFolder)
{
    const posix::UniqueFd folderFd {::open(skinFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (!folderFd.IsOpen())
        return {};
    return FindPictureLinks(folderFd.Get(), skinFolder);
}

std::vector<PictureLink> FindPictureLinks(int folderFd, const fs::path& skinFolder)
{
    // Each folder is listed once instead of looking up 34 names: reading a skin stays quick.
    std::vector<PictureLink> links;
    std::optional<fs::path> skin;
    const auto note = [&](const fs::path& inSkin) {
        if (!skin)
            skin = Resolved(skinFolder);
        const fs::path target = LinkTarget(skinFolder / inSkin);
        std::error_code error;
        links.push_back({inSkin.generic_string(), target, !IsInside(target, *skin), !fs::exists(target, error)});
    };
    for (std::string_view folder : {kIcons, kPictures}) {
        const std::string name(folder);
        struct stat status {};
        if (::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISLNK(status.st_mode))
            note(fs::path(folder));
        const int pictures = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* entries = pictures < 0 ? nullptr : ::fdopendir(pictures);
        if (entries == nullptr) {
            if (pictures >= 0)
                ::close(pictures);
            continue;
        }
        std::vector<std::string> linked;
        while (const dirent* entry = ::readdir(entries)) {
            bool isLink = entry->d_type == DT_LNK;
            if (entry->d_type == DT_UNKNOWN)
                isLink = ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0
                    && S_ISLNK(status.st_mode);
            if (isLink && IsPictureName(folder, entry->d_name))
                linked.emplace_back(entry->d_name);
        }
        ::closedir(entries);
        // In the order of the picture list, whatever order the folder lists them in.
        for (const SkinAsset& asset : SkinAssetList) {
            if (asset.folder == folder && std::find(linked.begin(), linked.end(), asset.fileName) != linked.end())
                note(fs::path(folder) / asset.fileName);
        }
    }
    return links;
}

}  // namespace kelvora
