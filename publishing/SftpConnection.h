#pragma once

#include "publishing/SftpReplies.h"
#include "publishing/SkinPublisher.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ssh_session_struct;
struct sftp_session_struct;

namespace kelvora {

// One logged-in SFTP session with a server whose host key has been checked, over libssh.
// Every operation that fails throws a PublishError that tells why.
class SftpConnection {
public:
    SftpConnection(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions);
    SftpConnection(const SftpConnection&) = delete;
    SftpConnection& operator=(const SftpConnection&) = delete;
    ~SftpConnection();

    // One request of a batch, as the protocol lays it out.
    struct Request {
        unsigned char type = 0;
        std::string fields;
    };

    struct Entry {
        std::string name;
        bool folder = false;
        bool link = false;
        bool file = false;
        std::uint64_t size = 0;
        std::optional<std::int64_t> modified;  // seconds since 1970
    };

    // Nothing when the path names nothing; a link is told as a link.
    std::optional<Entry> LinkStatus(const std::string& path);
    std::vector<Entry> List(const std::string& folder);
    // The folder listed, its status and those of alsoStatus asked in the same round trip as its
    // opening: nothing when it is not there. What alongside asks, from those statuses, goes with
    // the listing's first reads, after them; its answers in the listing.
    struct Listing {
        std::vector<Entry> entries;
        std::vector<std::optional<Entry>> statuses;  // as LinkStatuses gives them
        std::vector<SftpReply> alongside;
    };
    using Alongside = std::function<std::vector<Request>(const std::vector<std::optional<Entry>>& statuses)>;
    std::optional<Listing> ListIfThere(const std::string& folder, const std::vector<std::string>& alsoStatus = {},
                                       const Alongside& alongside = {});
    void MakeFolder(const std::string& path);
    // To a name that nothing has yet.
    void Rename(const std::string& from, const std::string& to);
    void Remove(const std::string& path);
    void RemoveFolder(const std::string& path);
    std::string ReadLink(const std::string& path);
    void MakeLink(const std::string& target, const std::string& link);

    // OpenSSH's own operations, where the server offers them.
    bool CanReplaceAtOnce() const { return posixRename_; }
    bool CanHardLink() const { return hardLink_; }
    // rename(2) on the server: replaces `to` in one step.
    void ReplaceAtOnce(const std::string& from, const std::string& to);
    // Batches, each sent at once and answered in one round trip: hard links made, files
    // removed (true for each done), and whole files of known size read (nothing for one that
    // could not be read).
    std::vector<bool> HardLinks(const std::vector<std::pair<std::string, std::string>>& fromTo);
    std::vector<bool> RemoveAll(const std::vector<std::string>& paths);
    std::vector<bool> RemoveFolders(const std::vector<std::string>& paths);
    // Files removed, then folders, in one batch and in that order.
    std::vector<bool> RemoveFilesThenFolders(const std::vector<std::string>& files,
                                             const std::vector<std::string>& folders);
    // LinkStatus of each path at once; nothing for a path that names nothing or is refused.
    std::vector<std::optional<Entry>> LinkStatuses(const std::vector<std::string>& paths);
    // One whole file of any size, read piece by piece; nothing when it cannot be read.
    std::optional<std::string> ReadFile(const std::string& path);
    std::vector<std::optional<std::string>> ReadFiles(const std::vector<std::pair<std::string, std::uint64_t>>& files);
    // ReadFiles in two halves: the opens, to go in a batch of the caller's, then the reads.
    static std::vector<Request> OpensToRead(const std::vector<std::pair<std::string, std::uint64_t>>& files);
    std::vector<std::optional<std::string>> ReadOpened(const std::vector<std::pair<std::string, std::uint64_t>>& files,
                                                       const std::vector<SftpReply>& opened);
    // Folders made, hard links made (true for each done) and new files created, never over
    // anything, all in one batch; then every file written whole and closed in a second.
    // Throws for the first folder or file that failed, once every answer is in.
    struct NewFile {
        std::string name;
        const std::string* bytes = nullptr;
    };
    struct NewFiles {
        std::vector<std::string> folders;
        std::vector<std::pair<std::string, std::string>> links;
        std::vector<NewFile> files;
    };
    std::vector<bool> WriteNewFiles(const NewFiles& upload);
    // WriteNewFiles in two halves: the first batch, to go in a batch of the caller's, then the rest.
    static std::vector<Request> NewFilesFirst(const NewFiles& upload);
    std::vector<bool> NewFilesRest(const NewFiles& upload, const std::vector<SftpReply>& answered);
    // Plain renames, each to a name nothing has, then files and folders removed, all sent at
    // once and done in that order; the status of each.
    std::vector<int> RenameAll(const std::vector<std::pair<std::string, std::string>>& fromTo,
                               const std::vector<std::string>& thenFiles = {},
                               const std::vector<std::string>& thenFolders = {});

    // The times this connection waited for the server since SFTP started: one for each batch,
    // one for each request of libssh's own.
    std::size_t RoundTrips() const { return roundTrips_; }

    // What failed, as a PublishError: the connection, the disk or the server's refusal.
    [[noreturn]] void Fail(const std::string& path);
    // The failure a status answer tells, for path.
    [[noreturn]] void FailWith(int status, const std::string& path);

private:
    void StartSftp();
    bool AcknowledgingEachArrival(const std::function<int()>& step);
    void SendRequest(unsigned char type, std::uint32_t id, const std::string& fields);
    std::vector<SftpReply> Batch(unsigned char type, const std::vector<std::string>& fields);
    std::vector<SftpReply> Send(const std::vector<Request>& requests);
    std::vector<Entry> ListOpened(const std::string& folder, const SftpReply& opened,
                                  const std::vector<Request>& alongside = {}, std::vector<SftpReply>* answers = nullptr);
    static std::string Extended(const char* name, const std::string& first, const std::string& second);

    ::ssh_session_struct* session_ = nullptr;
    ::sftp_session_struct* sftp_ = nullptr;
    bool posixRename_ = false;
    bool hardLink_ = false;
    std::uint32_t nextBatchId_ = 0x4b560000;  // far from libssh's own, which count from 1
    int timeoutMs_ = 30'000;
    std::size_t roundTrips_ = 0;
    // Requests whose answers nothing waits for (closes), sent at the front of the next batch.
    std::vector<Request> deferred_;
};

}  // namespace kelvora
