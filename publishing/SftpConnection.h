#pragma once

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

    struct Entry {
        std::string name;
        bool folder = false;
        bool link = false;
        bool file = false;
        std::uint64_t size = 0;
    };

    // Nothing when the path names nothing; a link is told as a link.
    std::optional<Entry> LinkStatus(const std::string& path);
    std::vector<Entry> List(const std::string& folder);
    void MakeFolder(const std::string& path);
    // A new file, never one that is there; onBytes is told of each part written.
    void WriteNewFile(const std::string& path, const std::string& bytes,
                      const std::function<void(std::size_t)>& onBytes);
    // The whole file, or nothing when it is longer than limit.
    std::optional<std::string> ReadFile(const std::string& path, std::uint64_t limit);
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
    // Hard links made all at once; tells for each whether it was made.
    std::vector<bool> HardLinks(const std::vector<std::pair<std::string, std::string>>& fromTo);

    // What failed, as a PublishError: the connection, the disk or the server's refusal.
    [[noreturn]] void Fail(const std::string& path);

private:
    void Connect(const PublishTarget& target, const PublishOptions& options);
    void CheckHostKey(const PublishTarget& target, PublishQuestions& questions);
    void LogIn(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions);
    void StartSftp();
    bool AcknowledgingEachArrival(const std::function<int()>& step);
    void SendExtended(std::uint32_t id, const char* name, const std::string& first, const std::string& second);
    int ReadStatus(std::uint32_t& id);
    void ReadExactly(char* buffer, std::size_t count);

    ::ssh_session_struct* session_ = nullptr;
    ::sftp_session_struct* sftp_ = nullptr;
    bool posixRename_ = false;
    bool hardLink_ = false;
    std::uint32_t nextExtendedId_ = 0x4b560000;
    int timeoutMs_ = 30'000;
};

}  // namespace kelvora
