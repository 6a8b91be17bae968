#include "saving/PendingSave.h"

#include "saving/DocumentFile.h"

#include <cerrno>
#include <fcntl.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// A folder whose flush fails is no reason to undo a save whose files are all there, whole,
// under their names; only a crash soon after could lose the names, and a device that fails
// such a flush has failed the files' flushes already.
void FlushFolders(const std::vector<posix::Folder>& folders)
{
    std::vector<int> fds;
    for (const posix::Folder& folder : folders)
        fds.push_back(folder.Fd());
    (void)posix::FlushTogether(fds);
}

}  // namespace

void PendingSave::AddDocument(posix::TemporaryFile file, fs::path path)
{
    pending_.push_back({std::move(file), std::move(path), false, 0});
}

void PendingSave::AddPicture(posix::TemporaryFile file, fs::path path, std::size_t asset)
{
    pending_.push_back({std::move(file), std::move(path), true, asset});
}

std::vector<PendingSave::PlacedPicture> PendingSave::Place(const std::vector<posix::Folder>& folders)
{
    std::vector<int> fds;
    fds.reserve(pending_.size());
    for (const Pending& pending : pending_)
        fds.push_back(pending.file.Fd());
    const std::vector<int> flushErrors = posix::FlushTogether(fds);

    std::vector<PlacedPicture> pictures;
    try {
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            Pending& pending = pending_[i];
            int error = flushErrors[i];
            if (error == 0 && !pending.file.Close())
                error = errno;
            if (!pending.isPicture) {
                if (error != 0)
                    throw WriteFailedError(pending.path);
                if (!pending.file.ReplaceTo())
                    throw CannotCreateError(pending.path);
                continue;
            }
            PlacedPicture& picture = pictures.emplace_back(PlacedPicture {pending.asset});
            if (error == 0 && !pending.file.MoveToNewName())
                error = errno;
            picture.existed = error == EEXIST;
            picture.error = picture.existed ? 0 : error;
        }
    } catch (const SaveError&) {
        FlushFolders(folders);
        pending_.clear();
        throw;
    }
    FlushFolders(folders);
    pending_.clear();
    return pictures;
}

}  // namespace kelvora
