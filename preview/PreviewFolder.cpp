#include "preview/PreviewFolder.h"

#include "preview/StandInPortal.h"
#include "saving/Iso88592.h"
#include "saving/SkinFolderWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace kelvora {

namespace fs = std::filesystem;

fs::path DefaultPreviewParent()
{
    std::error_code error;
    for (const char* candidate : {static_cast<const char*>(std::getenv("XDG_RUNTIME_DIR")), "/dev/shm"}) {
        if (candidate && *candidate == '/' && fs::is_directory(candidate, error)
            && ::access(candidate, W_OK | X_OK) == 0)
            return candidate;
    }
    return fs::temp_directory_path();
}

namespace {

constexpr std::string_view kPrefix = "kelvora-preview-";

// The process a folder named as PreviewFolder names them belongs to: kelvora-preview-PID-XXXXXX,
// the last six as mkdtemp makes them. Any other name is none of ours.
std::optional<pid_t> OwnerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    name.remove_prefix(kPrefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() != dash + 7)
        return std::nullopt;
    pid_t pid = 0;
    for (const char c : name.substr(0, dash)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : name.substr(dash + 1)) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

// A preview folder goes with the object that made it; a process killed before that leaves its
// folder behind, in memory where it is in /dev/shm. Such folders of this user are removed:
// real folders only, never what a link points to, and only where the process is gone.
void RemoveLeftFolders(const fs::path& parent)
{
    DIR* entries = ::opendir(parent.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const std::optional<pid_t> owner = OwnerOf(entry->d_name);
        struct stat status {};
        if (!owner || *owner == ::getpid()
            || ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(status.st_mode)
            || status.st_uid != ::geteuid())
            continue;
        if (::kill(*owner, 0) != 0 && errno == ESRCH) {
            // remove_all takes a link inside for itself, never what it points to.
            std::error_code ignored;
            fs::remove_all(parent / entry->d_name, ignored);
        }
    }
    ::closedir(entries);
}

}  // namespace

PreviewFolder::PreviewFolder(const fs::path& parent)
{
    RemoveLeftFolders(parent);
    std::string pattern = (parent / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "Cannot create a preview folder in " + parent.string());
    root_ = fs::canonical(pattern);
    fs::create_directory(SkinFolder());
    WatchForTheProgramsEnd();
}

PreviewFolder::~PreviewFolder()
{
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    if (watcher_ > 0) {
        ::close(watcherPipe_);
        while (::waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {}
    }
}

// The watcher waits for the end of the pipe, then becomes "rm -rf" on the folder. Between fork
// and exec only async-signal-safe calls are made, as the window's process has threads. It
// keeps no descriptor but its end of the pipe, so it holds no other pipe open, and it is in a
// process group of its own, so a Ctrl-C at the terminal leaves it to see the program end.
void PreviewFolder::WatchForTheProgramsEnd()
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;  // then a later preview removes the folder if this one is killed
    std::string folder = root_.string();
    char program[] = "/bin/rm";
    char force[] = "-rf";
    char endOfOptions[] = "--";
    char* const argv[] = {program, force, endOfOptions, folder.data(), nullptr};
    char* const envp[] = {nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE})
            ::signal(signal, SIG_IGN);
        if (::dup2(ends[0], 0) < 0)
            ::_exit(1);
        ::close_range(1, ~0U, 0);
        for (char byte;;) {
            const ssize_t got = ::read(0, &byte, 1);
            if (got == 0 || (got < 0 && errno != EINTR))
                break;
        }
        ::execve(program, argv, envp);
        ::_exit(1);
    }
    ::close(ends[0]);
    if (pid < 0) {
        ::close(ends[1]);
        return;
    }
    watcherPipe_ = ends[1];
    watcher_ = pid;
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
            throw SaveError(SaveFailure::CannotCreate, path, "Cannot create file " + path.string());
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error)
        throw SaveError(SaveFailure::CannotCreate, path, "Cannot create file " + path.string());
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
