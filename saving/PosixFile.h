#pragma once

#include "files/UniqueFd.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Small helpers over POSIX file descriptors for the core's writers and readers of skin folders.
namespace kelvora::posix {

// Writes every byte, going on after short writes and interruptions; false on any failure,
// with errno telling why.
bool WriteAll(int fd, std::string_view bytes);

// Flushes every file to the disk, all at once: a few threads (never more than the cores) each
// flush the next file, so the file system takes them in about one journal commit and the
// device flushes its cache about once for all. One after another each would wait for a commit
// and a flush of its own; one syncfs would also wait for everything else that any program has
// written to the same file system. Gives each file's errno, 0 for a file that is on the disk.
std::vector<int> FlushTogether(std::span<const int> fds);

// A folder open as a descriptor, which everything written into it goes through: each name is
// looked up in the very folder opened, so replacing the folder's name (by a link to somewhere
// else, say) while a save or a preview writes cannot send a file anywhere else. Copies share
// the descriptor.
class Folder {
public:
    // The folder path names, its links followed as the person's own path is; nothing, with
    // errno set, when it is no folder that can be opened.
    static std::optional<Folder> Open(const std::filesystem::path& path);
    // A folder already open as fd, which the Folder takes over; path names it in messages.
    static Folder Adopt(UniqueFd fd, std::filesystem::path path);

    // The folder name in this one, never through a link: nothing, with errno ELOOP for a
    // link and ENOTDIR for anything but a folder.
    std::optional<Folder> Child(std::string_view name) const;
    // The same, through a link at name too (a picture folder that several skins share);
    // linked tells whether it was one.
    std::optional<Folder> ChildFollowingLink(std::string_view name, bool& linked) const;
    // Makes the folder name in this one (mode 0777 less the umask); false with errno, EEXIST
    // when anything has the name already.
    bool MakeChild(std::string_view name) const;

    int Fd() const { return fd_->Get(); }
    // The path it was opened by, for messages.
    const std::filesystem::path& Path() const { return path_; }
    // Where the folder is now, from its descriptor; without /proc, where its path leads now.
    std::filesystem::path Where() const;

private:
    Folder(std::shared_ptr<const UniqueFd> fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}

    std::shared_ptr<const UniqueFd> fd_;
    std::filesystem::path path_;
};

// A new file written beside the one it is to become, in the same folder, so that moving it
// into place stays within one file system. Its name, ".<name>.<pid>.<n>.tmp", is hidden from
// folder listings and tells a later save whose it was (see RemoveLeftTemporaries). It removes
// itself unless it was moved into place. It is flushed by the caller (FlushTogether) before it
// is moved. Every step goes through the folder's descriptor.
class TemporaryFile {
public:
    // Creates it for the file name in folder, with mode 0666 less the umask; nothing, with
    // errno set, when that fails.
    static std::optional<TemporaryFile> CreateIn(const Folder& folder, std::string_view name);
    // The same for the file destination, its folder opened by its path.
    static std::optional<TemporaryFile> CreateBeside(const std::filesystem::path& destination);

    TemporaryFile(TemporaryFile&& other) noexcept;
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile();

    int Fd() const { return fd_.Get(); }
    // Its own path, for messages.
    std::filesystem::path Path() const { return folder_.Path() / temporaryName_; }
    // Flushes the file to the disk and closes it: true only when every byte reached it. A save
    // of several files flushes them together (FlushTogether) and only closes each.
    bool Finish();
    // Closes the file: true only when the kernel took every byte written to it.
    bool Close();
    // Takes the place of the file it was made for, replacing whatever has that name.
    bool ReplaceTo();
    // The same, given that file's path: the path it was created beside, nothing else.
    bool ReplaceTo(const std::filesystem::path& destination);
    // Takes the name it was made for only when nothing has it yet; false with errno EEXIST
    // when something, a dangling link too, already does.
    bool MoveToNewName();

private:
    TemporaryFile(Folder folder, std::string name, std::string temporaryName, UniqueFd fd)
        : folder_(std::move(folder)), name_(std::move(name)), temporaryName_(std::move(temporaryName)), fd_(std::move(fd))
    {}

    Folder folder_;
    std::string name_;
    std::string temporaryName_;
    UniqueFd fd_;
    bool placed_ = false;
};

// A temporary file's name taken apart: the name of the file it was to become, and the
// process that made it.
struct TemporaryName {
    std::string_view of;
    pid_t writer = 0;
};

// Nothing when entry is not of the form ".<name>.<pid>.<n>.tmp".
std::optional<TemporaryName> ParseTemporaryName(std::string_view entry);

// How copying one picture ended.
struct CopyOutcome {
    enum class Result {
        Copied,
        Existed,  // the destination's name was taken, by anything, a link too: kept as it was
        ReadFailed,  // the source could not be opened or read
        WriteFailed,  // the copy could not be made
    };
    Result result = Result::Copied;
    int error = 0;  // errno of a failure
};

// A copy written whole under its temporary name, to be flushed and then moved to its own
// name with MoveToNewName, so that no process, even one killed half way, leaves a partial
// picture under that name. Without a file, outcome says why there is none.
struct PendingCopy {
    CopyOutcome outcome;
    std::optional<TemporaryFile> file;
};

// Copies source beside the new file name of folder, unless something has that name.
PendingCopy WriteCopyInto(const std::filesystem::path& source, const Folder& folder, std::string_view name);

}  // namespace kelvora::posix
