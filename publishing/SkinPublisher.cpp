#include "publishing/SkinPublisher.h"

#include "publishing/SftpConnection.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>

namespace kelvora {
namespace {

using Clock = std::chrono::steady_clock;

// The names beside the live skin folder NAME in the theme folder. Each begins with ".NAME."
// so that the portal, which lists the theme folder, never takes one for a skin.
struct SkinNames {
    SkinNames(const PublishTarget& target)
        : theme(target.themeFolder), name(target.name), live(target.LivePath()), previous(Beside("previous"))
    {}

    std::string Beside(const std::string& what) const { return theme + "/." + name + "." + what; }
    std::string Fresh(const std::string& kind) const { return Beside(kind + "-" + RandomSuffix()); }
    // What a publish makes on its way and removes when done; what one that broke off left.
    bool IsLeftover(const std::string& entry) const
    {
        for (const char* kind : {"new-", "old-", "link-"}) {
            if (entry.starts_with("." + name + "." + kind))
                return true;
        }
        return false;
    }
    bool IsVersion(const std::string& entry) const { return entry.starts_with("." + name + ".v-"); }

    static std::string RandomSuffix()
    {
        static std::mt19937_64 generator {std::random_device {}()};
        static constexpr char kHex[] = "0123456789abcdef";
        std::string suffix;
        std::uint64_t bits = generator();
        for (int i = 0; i < 12; ++i, bits >>= 4)
            suffix += kHex[bits & 15];
        return suffix;
    }

    std::string theme;
    std::string name;
    std::string live;
    std::string previous;
};

std::string BaseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The live skin and its previous version as the theme folder holds them.
struct ThemeState {
    std::optional<SftpConnection::Entry> live;
    std::optional<SftpConnection::Entry> previous;
    std::vector<std::string> leftovers;
    std::vector<std::string> versions;
    std::set<std::string> versionFolders;  // the versions that are folders, not links
    // The version folders that the live and the previous name lead to, when they are links of
    // --switch-by-link; empty for a folder and for a link that someone else made.
    std::string liveVersion;
    std::string previousVersion;
    std::vector<std::string> retired;  // the previous versions a switch put aside, to remove
    // Of a live folder under the live name: the statuses of StatusPaths, when asked with the listing.
    std::vector<std::optional<SftpConnection::Entry>> liveStatuses;
    // Of a previous folder: its status and its picture folders', when asked with the listing.
    std::vector<std::optional<SftpConnection::Entry>> previousKinds;
    // What went with the listing: the live folder's files that may be equal opened, or a first
    // publish's upload begun; the answers to it.
    std::size_t openedAhead = 0;
    bool uploadBegun = false;
    std::vector<SftpReply> aheadAnswers;
};

// What a publish may ask alongside the theme folder's listing.
struct Ahead {
    const std::vector<SkinFile>* files = nullptr;
    // A first publish's folder, begun where neither a live nor a previous skin is there.
    const SftpConnection::NewFiles* firstUpload = nullptr;
};

// A link of this program's own names a version folder beside it; any other link is someone
// else's, and nothing is done through it.
std::string OwnLinkTarget(SftpConnection& sftp, const SkinNames& names, const std::string& path,
                          const std::optional<SftpConnection::Entry>& entry, const ThemeState& state)
{
    if (!entry || !entry->link)
        return {};
    const std::string target = sftp.ReadLink(path);
    return names.IsVersion(target) && state.versionFolders.contains(target) ? target : std::string();
}

// Larger files are sent again rather than read back in one piece: no skin file comes near it.
constexpr std::uint64_t kLargestCompared = 128 * 1024;

struct Comparison {
    std::vector<std::pair<std::string, std::uint64_t>> sameSize;  // path on the server, size
    std::vector<std::size_t> candidates;  // of files
};

// From the statuses of StatusPaths(live, files): the files that may be equal, regular files of
// the same size reached without a link; nothing when a picture folder is no folder. Links that
// someone else made are told in linksLeft.
std::optional<Comparison> ComparisonOf(const SkinNames& names, const std::string& live, const std::vector<SkinFile>& files,
                                       const std::vector<std::optional<SftpConnection::Entry>>& entries,
                                       std::vector<std::string>& linksLeft)
{
    const std::vector<std::string> folders = FoldersOf(files);
    const std::size_t folderCount = folders.size();
    bool wholeFolders = true;
    for (std::size_t i = 0; i < folderCount; ++i) {
        if (entries[i] && entries[i]->link)
            linksLeft.push_back(names.name + "/" + folders[i]);
        wholeFolders = wholeFolders && entries[i] && entries[i]->folder;
    }
    if (!wholeFolders)
        return std::nullopt;
    Comparison comparison;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<SftpConnection::Entry>& entry = entries[folderCount + i];
        if (entry && entry->link)
            linksLeft.push_back(names.name + "/" + files[i].path);
        const std::uint64_t size = files[i].bytes.size();
        if (!entry || !entry->file || entry->size != size || size > kLargestCompared)
            continue;
        comparison.sameSize.emplace_back(live + "/" + files[i].path, size);
        comparison.candidates.push_back(i);
    }
    return comparison;
}

// The statuses EqualOnServer asks of a live folder: its picture folders, then its files.
std::vector<std::string> StatusPaths(const std::string& live, const std::vector<SkinFile>& files)
{
    std::vector<std::string> paths;
    for (const std::string& inside : FoldersOf(files))
        paths.push_back(live + "/" + inside);
    for (const SkinFile& file : files)
        paths.push_back(live + "/" + file.path);
    return paths;
}

// The theme folder's entries; with files, the statuses the live name's folder would be asked
// for them, in the same round trip, kept for when the live skin turns out a folder of its own.
ThemeState ReadTheme(SftpConnection& sftp, const SkinNames& names, const Ahead& ahead = {})
{
    const std::vector<SkinFile>* files = ahead.files;
    std::vector<std::string> statusPaths;
    if (files) {
        statusPaths = StatusPaths(names.live, *files);
        statusPaths.push_back(names.previous);
        for (const std::string& inside : FoldersOf(*files))
            statusPaths.push_back(names.previous + "/" + inside);
        statusPaths.push_back(names.live);
    }
    ThemeState state;
    const std::size_t liveCount = files ? statusPaths.size() - 2 - FoldersOf(*files).size() : 0;
    // With the listing's reads: the files of a live folder that may be equal are opened, or
    // where nothing is there yet, a first publish's folder and files are made.
    auto alongside = [&](const std::vector<std::optional<SftpConnection::Entry>>& statuses) {
        std::vector<SftpConnection::Request> requests;
        if (!files)
            return requests;
        const std::optional<SftpConnection::Entry>& live = statuses.back();
        if (live && live->folder) {
            std::vector<std::string> ignored;
            const std::vector<std::optional<SftpConnection::Entry>> liveStatuses(
                statuses.begin(), statuses.begin() + static_cast<std::ptrdiff_t>(liveCount));
            if (const std::optional<Comparison> comparison = ComparisonOf(names, names.live, *files, liveStatuses, ignored)) {
                requests = SftpConnection::OpensToRead(comparison->sameSize);
                state.openedAhead = requests.size();
            }
        } else if (!live && !statuses[liveCount] && ahead.firstUpload) {
            requests = SftpConnection::NewFilesFirst(*ahead.firstUpload);
            state.uploadBegun = true;
        }
        return requests;
    };
    std::optional<SftpConnection::Listing> listing = sftp.ListIfThere(names.theme, statusPaths, alongside);
    if (!listing)
        throw PublishError(PublishFailure::NoThemeFolder, names.theme, "");
    state.aheadAnswers = std::move(listing->alongside);
    for (SftpConnection::Entry& entry : listing->entries) {
        if (ahead.firstUpload && entry.name == BaseName(ahead.firstUpload->folders.front()))
            continue;  // made alongside, by this publish
        if (entry.name == names.name) {
            state.live = entry;
        } else if (entry.name == BaseName(names.previous)) {
            state.previous = entry;
        } else if (names.IsLeftover(entry.name)) {
            state.leftovers.push_back(entry.name);
        } else if (names.IsVersion(entry.name)) {
            state.versions.push_back(entry.name);
            if (entry.folder)
                state.versionFolders.insert(entry.name);
        }
    }
    state.liveVersion = OwnLinkTarget(sftp, names, names.live, state.live, state);
    state.previousVersion = OwnLinkTarget(sftp, names, names.previous, state.previous, state);
    if (files) {
        const auto previousAt = listing->statuses.begin() + static_cast<std::ptrdiff_t>(liveCount);
        if (state.previous && state.previous->folder)
            state.previousKinds.assign(previousAt, listing->statuses.end() - 1);
        if (state.live && state.live->folder)
            state.liveStatuses.assign(listing->statuses.begin(), previousAt);
    }
    return state;
}

// The folder the live skin's files are in, reached without a link of someone else's; empty
// when there is none such.
std::string LiveFolder(const SkinNames& names, const ThemeState& state)
{
    if (!state.live)
        return {};
    if (!state.liveVersion.empty())
        return names.theme + "/" + state.liveVersion;
    return state.live->folder ? names.live : std::string();
}

void RemoveWithin(SftpConnection& sftp, const std::string& folder);

// Removes a file or a whole folder, the files of each folder in one batch; what cannot be
// removed stays, unless the connection broke. A link is removed as a link, never followed.
bool RemoveTree(SftpConnection& sftp, const std::string& path)
{
    try {
        const std::optional<SftpConnection::Entry> entry = sftp.LinkStatus(path);
        if (!entry)
            return true;
        if (!entry->folder) {
            sftp.Remove(path);
            return true;
        }
        RemoveWithin(sftp, path);
        sftp.RemoveFolder(path);
        return true;
    } catch (const PublishError& error) {
        if (error.Failure() == PublishFailure::ConnectionLost)
            throw;
        return false;
    }
}

// What a folder holds, removed. A folder in it is walked only once its own status, not the
// listing's word for it, says it is one: a server may list a link by what it leads to.
void RemoveWithin(SftpConnection& sftp, const std::string& folder)
{
    std::vector<std::string> files;
    std::vector<std::string> folders;
    for (const SftpConnection::Entry& inside : sftp.List(folder))
        (inside.folder ? folders : files).push_back(folder + "/" + inside.name);
    const std::vector<std::optional<SftpConnection::Entry>> kinds = sftp.LinkStatuses(folders);
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (kinds[i] && kinds[i]->folder)
            RemoveTree(sftp, folders[i]);
        else
            files.push_back(folders[i]);
    }
    sftp.RemoveAll(files);
}

// A switch that broke off between its two renames left no live skin: the previous one was
// live until then and becomes live again.
void RestoreBrokenSwitch(SftpConnection& sftp, const SkinNames& names, ThemeState& state)
{
    if (state.live || !state.previous)
        return;
    sftp.Rename(names.previous, names.live);
    state.live = state.previous;
    state.live->name = names.name;
    state.previous.reset();
}

std::size_t RemoveLeftovers(SftpConnection& sftp, const SkinNames& names, const ThemeState& state)
{
    std::size_t removed = 0;
    for (const std::string& leftover : state.leftovers)
        removed += RemoveTree(sftp, names.theme + "/" + leftover) ? 1 : 0;
    for (const std::string& version : state.versions) {
        if (version != state.liveVersion && version != state.previousVersion)
            removed += RemoveTree(sftp, names.theme + "/" + version) ? 1 : 0;
    }
    return removed;
}

void ThrowIfCancelled(const PublishOptions& options)
{
    if (options.cancel && options.cancel->load())
        throw PublishError(PublishFailure::Cancelled, "", "");
}


// The files whose copy in the live folder is equal in size and content, a regular file reached
// without a link: those are linked into the new version instead of being sent again. Links
// that someone else made are told in linksLeft; a picture folder that is one makes the
// version a whole new one.
std::vector<bool> EqualOnServer(SftpConnection& sftp, const SkinNames& names, const std::string& live,
                                const std::vector<SkinFile>& files, const ThemeState& state,
                                std::vector<std::string>& linksLeft)
{
    const bool asked = live == names.live && !state.liveStatuses.empty();
    const std::vector<std::optional<SftpConnection::Entry>> entries =
        asked ? state.liveStatuses : sftp.LinkStatuses(StatusPaths(live, files));
    std::vector<bool> equal(files.size(), false);
    const std::optional<Comparison> comparison = ComparisonOf(names, live, files, entries, linksLeft);
    if (!comparison)
        return equal;
    const bool opened = asked && state.openedAhead == comparison->sameSize.size() && !state.uploadBegun;
    const std::vector<std::optional<std::string>> contents = opened
        ? sftp.ReadOpened(comparison->sameSize, state.aheadAnswers)
        : sftp.ReadFiles(comparison->sameSize);
    for (std::size_t k = 0; k < comparison->candidates.size(); ++k) {
        const std::size_t i = comparison->candidates[k];
        equal[i] = contents[k] && *contents[k] == files[i].bytes;
    }
    return equal;
}

// Whether every folder on the way to path inside the skin is one of folders.
bool ReachedThrough(const std::string& path, const std::set<std::string>& folders)
{
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!folders.contains(path.substr(0, slash)))
            return false;
    }
    return true;
}

// The live skin's files at paths, read as regular files reached without a link of someone
// else's; the links met are told, and nothing is read through them.
LiveSkin ReadLiveFolder(SftpConnection& sftp, const SkinNames& names, const ThemeState& state,
                        const std::vector<std::string>& paths)
{
    LiveSkin live;
    const std::string folder = LiveFolder(names, state);
    if (folder.empty()) {
        if (state.live && state.live->link)
            live.linksLeft.push_back(names.name);
        live.stamp.links = live.linksLeft;
        return live;
    }
    std::vector<SkinFile> asked;
    for (const std::string& path : paths)
        asked.push_back({path, {}});
    const std::vector<std::string> folders = FoldersOf(asked);
    std::vector<std::string> statusPaths;
    for (const std::string& inside : folders)
        statusPaths.push_back(folder + "/" + inside);
    for (const std::string& path : paths)
        statusPaths.push_back(folder + "/" + path);
    const std::vector<std::optional<SftpConnection::Entry>> entries = sftp.LinkStatuses(statusPaths);
    std::set<std::string> realFolders;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (entries[i] && entries[i]->link)
            live.linksLeft.push_back(names.name + "/" + folders[i]);
        if (entries[i] && entries[i]->folder)
            realFolders.insert(folders[i]);
    }
    std::vector<std::pair<std::string, std::uint64_t>> small;
    std::vector<std::size_t> smallOf;
    std::map<std::size_t, std::string> bytesOf;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::optional<SftpConnection::Entry>& entry = entries[folders.size() + i];
        if (!ReachedThrough(paths[i], realFolders) || !entry)
            continue;
        if (entry->link)
            live.linksLeft.push_back(names.name + "/" + paths[i]);
        if (!entry->file)
            continue;
        if (entry->size <= kLargestCompared) {
            small.emplace_back(statusPaths[folders.size() + i], entry->size);
            smallOf.push_back(i);
        } else if (std::optional<std::string> bytes = sftp.ReadFile(statusPaths[folders.size() + i])) {
            bytesOf[i] = std::move(*bytes);
        }
    }
    const std::vector<std::optional<std::string>> contents = sftp.ReadFiles(small);
    for (std::size_t k = 0; k < smallOf.size(); ++k) {
        if (contents[k])
            bytesOf[smallOf[k]] = *contents[k];
    }
    for (auto& [i, bytes] : bytesOf) {
        live.stamp.files[paths[i]] = BytesFingerprint(bytes);
        live.files.push_back({paths[i], std::move(bytes)});
    }
    std::sort(live.linksLeft.begin(), live.linksLeft.end());
    live.stamp.links = live.linksLeft;
    return live;
}

std::vector<std::string> PathsOf(const std::vector<SkinFile>& files)
{
    std::vector<std::string> paths;
    for (const SkinFile& file : files)
        paths.push_back(file.path);
    return paths;
}

// Refuses to go on when the live skin is no longer what the session read from it.
void RequireUnchangedLive(SftpConnection& sftp, const SkinNames& names, const ThemeState& state,
                          const std::vector<SkinFile>& files, const PublishOptions& options)
{
    if (!options.unchangedSince)
        return;
    if (ReadLiveFolder(sftp, names, state, PathsOf(files)).stamp != *options.unchangedSince)
        throw PublishError(PublishFailure::LiveChanged, names.live, "");
}

// What a publish of files would do, from the live skin as it stands.
PublishPlan PlanPublish(SftpConnection& sftp, const SkinNames& names, const ThemeState& state,
                        const std::vector<SkinFile>& files, const PublishOptions& options)
{
    const LiveSkin live = ReadLiveFolder(sftp, names, state, PathsOf(files));
    std::map<std::string, const std::string*> liveBytes;
    for (const SkinFile& file : live.files)
        liveBytes[file.path] = &file.bytes;
    PublishPlan plan;
    bool allSame = true;
    for (const SkinFile& file : files) {
        PublishPlan::File planned {file.path, PublishPlan::Change::Added, {}};
        if (const auto found = liveBytes.find(file.path); found != liveBytes.end()) {
            planned.change = *found->second == file.bytes ? PublishPlan::Change::Same : PublishPlan::Change::Replaced;
            if (planned.change == PublishPlan::Change::Replaced)
                planned.liveBytes = *found->second;
        }
        allSame = allSame && planned.change == PublishPlan::Change::Same;
        plan.files.push_back(std::move(planned));
    }
    plan.unchanged = state.live && allSame && live.linksLeft.empty() && state.live->link == options.switchByLink;
    plan.liveKept = state.live && !plan.unchanged;
    plan.previousDropped = plan.liveKept && state.previous;
    return plan;
}

class Upload {
public:
    Upload(SftpConnection& sftp, const std::vector<SkinFile>& files, const PublishOptions& options,
           PublishReport& report)
        : sftp_(sftp), files_(files), options_(options), report_(report)
    {
        progress_.filesTotal = files.size();
        for (const SkinFile& file : files)
            progress_.bytesTotal += file.bytes.size();
    }

    // equal tells the files the live skin has already, to be linked instead of sent. Folders,
    // links and new files go in one batch, their bytes in a second: the folder is hidden until
    // the switch, so nothing in it needs a name of its own on the way.
    // Everything new, nothing linked: a first publish's.
    static SftpConnection::NewFiles Whole(const std::string& folder, const std::vector<SkinFile>& files)
    {
        SftpConnection::NewFiles upload;
        upload.folders.push_back(folder);
        for (const std::string& inside : FoldersOf(files))
            upload.folders.push_back(folder + "/" + inside);
        for (const SkinFile& file : files)
            upload.files.push_back({folder + "/" + file.path, &file.bytes});
        return upload;
    }

    // An upload of Whole begun alongside the listing, finished.
    void Begun(const SftpConnection::NewFiles& upload, const std::vector<SftpReply>& answers)
    {
        sftp_.NewFilesRest(upload, answers);
        for (const SkinFile& file : files_)
            Done(file, true);
    }

    void Into(const std::string& folder, const std::string& live, const std::vector<bool>& equal)
    {
        SftpConnection::NewFiles upload;
        upload.folders.push_back(folder);
        for (const std::string& inside : FoldersOf(files_))
            upload.folders.push_back(folder + "/" + inside);
        std::vector<std::size_t> linked;
        std::vector<bool> kept(files_.size(), false);
        for (std::size_t i = 0; i < files_.size(); ++i) {
            if (equal[i] && sftp_.CanHardLink()) {
                upload.links.emplace_back(live + "/" + files_[i].path, folder + "/" + files_[i].path);
                linked.push_back(i);
            } else {
                upload.files.push_back({folder + "/" + files_[i].path, &files_[i].bytes});
            }
        }
        const std::vector<bool> made = sftp_.WriteNewFiles(upload);
        // A link the server would not make: that file is sent after all.
        SftpConnection::NewFiles unlinked;
        for (std::size_t k = 0; k < linked.size(); ++k) {
            kept[linked[k]] = made[k];
            if (!made[k])
                unlinked.files.push_back({folder + "/" + files_[linked[k]].path, &files_[linked[k]].bytes});
        }
        if (!unlinked.files.empty())
            sftp_.WriteNewFiles(unlinked);
        for (std::size_t i = 0; i < files_.size(); ++i)
            Done(files_[i], !kept[i]);
    }

    // Nothing to send: the live skin is this one already.
    void AllKept()
    {
        for (const SkinFile& file : files_)
            Done(file, false);
    }

private:
    void Done(const SkinFile& file, bool sent)
    {
        progress_.bytesDone += file.bytes.size();
        if (sent) {
            report_.bytesSent += file.bytes.size();
            ++report_.filesSent;
        } else {
            ++report_.filesKept;
        }
        ++progress_.filesDone;
        progress_.file = file.path;
        progress_.sent = sent;
        if (options_.progress)
            options_.progress(progress_);
    }

    SftpConnection& sftp_;
    const std::vector<SkinFile>& files_;
    const PublishOptions& options_;
    PublishReport& report_;
    PublishProgress progress_;
};

std::chrono::microseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
}

struct Removal {
    std::vector<std::string> files;
    std::vector<std::string> folders;  // the skin folder last
};

// What removing a skin folder that a publish made takes, from the statuses of it (first) and of
// its picture folders: nothing when it is no folder of its own.
std::optional<Removal> RemovalOf(const std::string& folder, const std::vector<SkinFile>& files,
                                 const std::vector<std::optional<SftpConnection::Entry>>& kinds)
{
    if (kinds.empty() || !kinds[0] || !kinds[0]->folder)
        return std::nullopt;
    const std::vector<std::string> pictureFolders = FoldersOf(files);
    std::set<std::string> realFolders;
    for (std::size_t i = 0; i < pictureFolders.size(); ++i) {
        if (kinds[1 + i] && kinds[1 + i]->folder)
            realFolders.insert(pictureFolders[i]);
    }
    Removal removal;
    for (const SkinFile& file : files) {
        const std::size_t slash = file.path.find('/');
        if (slash == std::string::npos || realFolders.contains(file.path.substr(0, slash)))
            removal.files.push_back(folder + "/" + file.path);
    }
    for (const std::string& inside : realFolders)
        removal.folders.push_back(folder + "/" + inside);
    removal.folders.push_back(folder);
    return removal;
}

// The live folder to previous and the new one to live: two renames, the live name empty in
// between. A second rename that fails puts the old skin back.
std::chrono::microseconds SwitchByRenames(SftpConnection& sftp, const SkinNames& names, ThemeState& state,
                                          const std::string& replacement, const std::vector<SkinFile>& files)
{
    if (!state.live) {
        sftp.Rename(replacement, names.live);
        return {};
    }
    // Sent at once and done in order. A rename fails where its new name is taken, so when one
    // fails, none after it can take the live name from the old skin.
    std::vector<std::pair<std::string, std::string>> renames;
    // The version put aside is removed in the same batch where its folders are known.
    std::optional<Removal> removal;
    if (state.previous) {
        state.retired.push_back(names.Fresh("old"));
        renames.emplace_back(names.previous, state.retired.back());
        removal = RemovalOf(state.retired.back(), files, state.previousKinds);
    }
    renames.emplace_back(names.live, names.previous);
    renames.emplace_back(replacement, names.live);
    const Clock::time_point start = Clock::now();
    const std::vector<int> statuses =
        removal ? sftp.RenameAll(renames, removal->files, removal->folders) : sftp.RenameAll(renames);
    const std::chrono::microseconds gap = Since(start);
    for (std::size_t i = 0; i < renames.size(); ++i) {
        if (statuses[i] == sftp::kOk)
            continue;
        if (i + 1 == renames.size())  // the old skin went to previous: it comes back
            sftp.Rename(names.previous, names.live);
        sftp.FailWith(statuses[i], renames[i].second);
    }
    if (removal && statuses.back() == sftp::kOk)
        state.retired.pop_back();
    return gap;
}

// Points `link` at target in one step: a new link beside it takes its name.
void PointLink(SftpConnection& sftp, const SkinNames& names, const std::string& link, const std::string& target)
{
    const std::string fresh = names.Fresh("link");
    sftp.MakeLink(target, fresh);
    sftp.ReplaceAtOnce(fresh, link);
}

std::chrono::microseconds SwitchByLink(SftpConnection& sftp, const SkinNames& names, ThemeState& state,
                                       const std::string& uploaded, const std::vector<SkinFile>& files)
{
    const std::string version = names.Fresh("v");
    sftp.Rename(uploaded, version);
    if (!state.liveVersion.empty()) {
        const std::string oldTarget = state.liveVersion;
        if (state.previous && !state.previous->link) {
            state.retired.push_back(names.Fresh("old"));
            sftp.Rename(names.previous, state.retired.back());
        }
        PointLink(sftp, names, names.previous, oldTarget);
        PointLink(sftp, names, names.live, BaseName(version));
        return {};
    }
    // A live folder (or none, or a link someone else made) becomes the previous version; from
    // now on the name is a link.
    const std::string fresh = names.Fresh("link");
    sftp.MakeLink(BaseName(version), fresh);
    return SwitchByRenames(sftp, names, state, fresh, files);
}

// A skin folder that a publish made: its files and folders removed in a few batches. One that
// holds more, put there by hand, is removed file by file; a picture folder made a link there
// goes as a link.
void RemoveSkinFolder(SftpConnection& sftp, const std::string& folder, const std::vector<SkinFile>& files)
{
    std::vector<std::string> statusPaths {folder};
    for (const std::string& name : FoldersOf(files))
        statusPaths.push_back(folder + "/" + name);
    const std::optional<Removal> removal = RemovalOf(folder, files, sftp.LinkStatuses(statusPaths));
    // A link put aside goes itself; what it pointed at is a version folder, removed with the others.
    if (!removal || !sftp.RemoveFilesThenFolders(removal->files, removal->folders).back())
        RemoveTree(sftp, folder);
}

// The previous version before this publish, and link versions nothing points at any more.
void RemoveAfterSwitch(SftpConnection& sftp, const SkinNames& names, const ThemeState& state,
                       const std::vector<SkinFile>& files, bool withVersions)
{
    for (const std::string& retired : state.retired)
        RemoveSkinFolder(sftp, retired, files);
    if (withVersions)
        RemoveLeftovers(sftp, names, ReadTheme(sftp, names));
}
// A first publish whose folder and files were made alongside the listing: their bytes, then
// the switch; what broken publishes left goes after.
PublishReport FirstPublish(SftpConnection& sftp, const SkinNames& names, ThemeState& state,
                           const std::vector<SkinFile>& files, const SftpConnection::NewFiles& whole,
                           const PublishOptions& options)
{
    PublishReport report;
    Upload upload(sftp, files, options, report);
    const std::string& uploaded = whole.folders.front();
    try {
        upload.Begun(whole, state.aheadAnswers);
        ThrowIfCancelled(options);
        report.replacedLive = state.live.has_value();
        report.switchGap = SwitchByRenames(sftp, names, state, uploaded, files);
    } catch (const PublishError& error) {
        if (error.Failure() != PublishFailure::ConnectionLost)
            RemoveTree(sftp, uploaded);
        throw;
    }
    report.leftoversRemoved = RemoveLeftovers(sftp, names, state);
    RemoveAfterSwitch(sftp, names, state, files, false);
    report.roundTrips = sftp.RoundTrips();
    return report;
}
}  // namespace

PublishReport PublishSkin(const std::vector<SkinFile>& files, const PublishTarget& target,
                          const PublishOptions& options, PublishQuestions& questions)
{
    SftpConnection sftp(target, options, questions);
    const SkinNames names(target);
    const std::string uploaded = names.Fresh("new");
    // Where nothing is live, a publish that need not compare anything begins its upload at once.
    const SftpConnection::NewFiles whole = Upload::Whole(uploaded, files);
    const bool mayBegin = !options.dryRun && !options.confirm && !options.unchangedSince && !options.switchByLink
        && !(options.cancel && options.cancel->load());
    ThemeState state = ReadTheme(sftp, names, {&files, mayBegin ? &whole : nullptr});
    if (state.uploadBegun)
        return FirstPublish(sftp, names, state, files, whole, options);
    if (options.switchByLink && !sftp.CanReplaceAtOnce())
        throw PublishError(PublishFailure::NoLinkSwitch, target.LivePath(), "");
    PublishReport report;
    if (options.dryRun || options.confirm) {
        RequireUnchangedLive(sftp, names, state, files, options);
        report.plan = PlanPublish(sftp, names, state, files, options);
        if (options.dryRun)
            return report;
        if (!options.confirm(report.plan))
            throw PublishError(PublishFailure::Cancelled, "", "");
        ThrowIfCancelled(options);
    }
    RestoreBrokenSwitch(sftp, names, state);
    RequireUnchangedLive(sftp, names, state, files, options);
    report.leftoversRemoved = RemoveLeftovers(sftp, names, state);
    ThrowIfCancelled(options);

    // Versions behind links may become unreferenced by this switch.
    const bool withVersions = options.switchByLink || !state.versions.empty() || (state.live && state.live->link)
        || (state.previous && state.previous->link);
    Upload upload(sftp, files, options, report);
    std::vector<bool> equal(files.size(), false);
    const std::string liveFolder = LiveFolder(names, state);
    if (!liveFolder.empty())
        equal = EqualOnServer(sftp, names, liveFolder, files, state, report.linksLeft);
    else if (state.live && state.live->link)
        report.linksLeft.push_back(names.name);
    std::sort(report.linksLeft.begin(), report.linksLeft.end());
    // The same skin again switches nothing, so the version before stays the one to go back to.
    if (state.live && state.live->link == options.switchByLink
        && std::find(equal.begin(), equal.end(), false) == equal.end()) {
        upload.AllKept();
        report.unchanged = true;
        report.byLink = state.live->link;
        report.roundTrips = sftp.RoundTrips();
        return report;
    }
    try {
        upload.Into(uploaded, liveFolder, equal);
        ThrowIfCancelled(options);
        // Again just before the switch: an edit made during the upload is not lost either.
        RequireUnchangedLive(sftp, names, state, files, options);
        report.replacedLive = state.live.has_value();
        report.byLink = options.switchByLink;
        report.switchGap = options.switchByLink ? SwitchByLink(sftp, names, state, uploaded, files)
                                                : SwitchByRenames(sftp, names, state, uploaded, files);
    } catch (const PublishError& error) {
        // The live skin was never touched; what was sent goes, if the server still listens.
        if (error.Failure() != PublishFailure::ConnectionLost)
            RemoveTree(sftp, uploaded);
        throw;
    }
    RemoveAfterSwitch(sftp, names, state, files, withVersions);
    report.roundTrips = sftp.RoundTrips();
    return report;
}

RollbackReport RollBackSkin(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions)
{
    SftpConnection sftp(target, options, questions);
    const SkinNames names(target);
    ThemeState state = ReadTheme(sftp, names);
    if (!state.previous)
        throw PublishError(PublishFailure::NothingToRollBack, target.LivePath(), "");
    RollbackReport report;
    if (!state.live) {
        RestoreBrokenSwitch(sftp, names, state);
        return report;
    }
    if (!state.liveVersion.empty() && !state.previousVersion.empty() && sftp.CanReplaceAtOnce()) {
        PointLink(sftp, names, names.live, state.previousVersion);
        PointLink(sftp, names, names.previous, state.liveVersion);
        report.byLink = true;
        return report;
    }
    const std::string aside = names.Fresh("old");
    const Clock::time_point start = Clock::now();
    sftp.Rename(names.live, aside);
    try {
        sftp.Rename(names.previous, names.live);
    } catch (const PublishError& error) {
        if (error.Failure() != PublishFailure::ConnectionLost)
            sftp.Rename(aside, names.live);
        throw;
    }
    report.switchGap = Since(start);
    sftp.Rename(aside, names.previous);
    return report;
}

}  // namespace kelvora

namespace kelvora {

LiveSkin ReadLiveSkin(const PublishTarget& target, const std::vector<std::string>& paths,
                      const PublishOptions& options, PublishQuestions& questions)
{
    SftpConnection sftp(target, options, questions);
    const SkinNames names(target);
    const ThemeState state = ReadTheme(sftp, names);
    if (!state.live)
        throw PublishError(PublishFailure::NoLiveSkin, target.LivePath(), "");
    return ReadLiveFolder(sftp, names, state, paths);
}

namespace {

// The bytes of the files in folder and in the folders it holds, as far as they are folders.
std::uint64_t SizeUnder(SftpConnection& sftp, const std::string& folder, const std::vector<SftpConnection::Entry>& entries)
{
    std::uint64_t size = 0;
    for (const SftpConnection::Entry& entry : entries) {
        if (entry.file)
            size += entry.size;
        else if (entry.folder)
            for (const SftpConnection::Entry& inside : sftp.List(folder + "/" + entry.name))
                size += inside.file ? inside.size : 0;
    }
    return size;
}

}  // namespace

std::vector<ListedSkin> ListSkins(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                                  const PublishOptions& options, PublishQuestions& questions)
{
    SftpConnection sftp(target, options, questions);
    if (!sftp.LinkStatus(target.themeFolder))
        throw PublishError(PublishFailure::NoThemeFolder, target.themeFolder, "");
    std::vector<SftpConnection::Entry> entries = sftp.List(target.themeFolder);
    std::sort(entries.begin(), entries.end(),
              [](const SftpConnection::Entry& a, const SftpConnection::Entry& b) { return a.name < b.name; });
    std::map<std::string, const SftpConnection::Entry*> byName;
    for (const SftpConnection::Entry& entry : entries)
        byName[entry.name] = &entry;
    std::vector<ListedSkin> skins;
    for (const SftpConnection::Entry& entry : entries) {
        // Hidden names are the versions and what publishes leave on their way.
        if (entry.name.starts_with('.') || (!entry.folder && !entry.link))
            continue;
        PublishTarget one = target;
        one.name = entry.name;
        const SkinNames names(one);
        ThemeState state;
        state.live = entry;
        for (const SftpConnection::Entry& other : entries) {
            if (names.IsVersion(other.name) && other.folder)
                state.versionFolders.insert(other.name);
        }
        state.liveVersion = OwnLinkTarget(sftp, names, names.live, state.live, state);
        ListedSkin skin;
        skin.name = entry.name;
        skin.previousKept = byName.contains(BaseName(names.previous));
        skin.byLink = !state.liveVersion.empty();
        skin.foreignLink = entry.link && !skin.byLink;
        const std::string folder = LiveFolder(names, state);
        if (!folder.empty()) {
            skin.modified = skin.byLink ? byName.at(state.liveVersion)->modified : entry.modified;
            const std::vector<SftpConnection::Entry> inside = sftp.List(folder);
            skin.size = SizeUnder(sftp, folder, inside);
            std::vector<std::pair<std::string, std::uint64_t>> reads;
            std::vector<std::string> found;
            for (const std::string& path : documentPaths) {
                for (const SftpConnection::Entry& file : inside) {
                    if (file.name == path && file.file && file.size <= kLargestCompared) {
                        reads.emplace_back(folder + "/" + path, file.size);
                        found.push_back(path);
                    }
                }
            }
            const std::vector<std::optional<std::string>> contents = sftp.ReadFiles(reads);
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (contents[i])
                    skin.documents.push_back({found[i], *contents[i]});
            }
        }
        skins.push_back(std::move(skin));
    }
    return skins;
}

}  // namespace kelvora
