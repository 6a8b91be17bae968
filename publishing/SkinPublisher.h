#pragma once

#include "publishing/LiveSkin.h"
#include "publishing/PublishTarget.h"
#include "publishing/Secret.h"
#include "publishing/SkinFiles.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora {

// The server's host key as the person checks it: "ssh-ed25519" and "SHA256:...", with the
// name known_hosts gives the server and the known hosts line that decided, where one did.
struct HostKey {
    std::string type;
    std::string fingerprint;
    std::string name;  // "[host]:port", or the host alone on port 22
    std::filesystem::path file;
    std::size_t line = 0;  // 0: no line decided
};

// What a publish asks the person, in the window or on the terminal.
class PublishQuestions {
public:
    virtual ~PublishQuestions() = default;
    // The server is not in the known hosts file: trust this key from now on?
    virtual bool TrustNewHost(const PublishTarget& target, const HostKey& key) = 0;
    // The login's password; nothing when the person declines.
    virtual std::optional<Secret> Password(const PublishTarget& target) = 0;
    // The passphrase of a key file; nothing when the person declines.
    virtual std::optional<Secret> Passphrase(const std::filesystem::path& keyFile) = 0;
    // Settings of the ssh config that would weaken the host key check, as written there
    // ("StrictHostKeyChecking no"): they are not taken. Told once a connection, before it.
    virtual void SettingsNotTaken(const std::vector<std::string>& settings) { (void)settings; }
};

// Why a publish or a step back did not happen. Whatever the kind, the live skin is as it was.
enum class PublishFailure {
    CannotConnect,  // no connection to the server, or no SSH on it
    KnownHostsUnreadable,  // the known hosts file cannot be read or written
    HostKeyUnknown,  // the server is not known and the person did not trust it
    HostKeyChanged,  // the server's key is not the one known for it: refused, always
    HostKeyRevoked,  // a known hosts line revokes the server's key: refused, always
    HostKeyCertifiedOnly,  // the server is known only through a certificate authority, which is not taken
    LoginFailed,  // no offered way of logging in worked
    IdentityUnreadable,  // a key file given by name is missing, unreadable or no regular file; nothing contacted
    SshConfigUnreadable,  // the ssh config is no regular file, cannot be read or does not parse; nothing contacted
    NoThemeFolder,  // the theme folder is not on the server
    Refused,  // the server refused to write: permissions
    DiskFull,  // the server's disk is full
    ServerFailed,  // the server failed an operation for another reason
    ConnectionLost,  // the connection broke off
    NoSftp,  // the server offers no SFTP
    NothingToRollBack,  // no previous version is kept
    NoLinkSwitch,  // a switch by link was asked for, but the server cannot replace a link at once
    Cancelled,
    LiveChanged,  // the live skin is not what was read from it: someone changed it since
    NoLiveSkin,  // nothing is live under the name to read
};

// A short English name of a failure, for what(): the front ends word failures themselves.
std::string FailureName(PublishFailure failure);

// what() is the failure's name, the path and the detail, for logs and tests.
class PublishError : public std::runtime_error {
public:
    PublishError(PublishFailure failure, std::string path, std::string detail, HostKey key = {});
    PublishFailure Failure() const { return failure_; }
    // The server's path, or the local file, concerned; may be empty.
    const std::string& Path() const { return path_; }
    // The library's or the server's own words; may be empty.
    const std::string& Detail() const { return detail_; }
    const HostKey& Key() const { return key_; }

private:
    PublishFailure failure_;
    std::string path_;
    std::string detail_;
    HostKey key_;
};

// How far a publish has come, reported after each file.
struct PublishProgress {
    std::string file;  // path inside the skin folder
    bool sent = false;  // else the server's copy was equal and kept
    std::size_t filesDone = 0;
    std::size_t filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
};

struct PublishOptions {
    std::filesystem::path knownHosts;  // empty: ~/.ssh/known_hosts in the user database's home
    std::filesystem::path systemKnownHosts = "/etc/ssh/ssh_known_hosts";  // read too, never written
    // empty: ~/.ssh/config and /etc/ssh/ssh_config, as ssh reads them; else this file alone, as ssh -F
    std::filesystem::path sshConfig;
    std::optional<bool> hashKnownHosts;  // a new host's name hashed; empty: as the ssh config's HashKnownHosts says
    std::vector<std::filesystem::path> keyFiles;  // empty: the usual ones in ~/.ssh
    bool useAgent = true;  // the ssh agent of SSH_AUTH_SOCK, where there is one
    // The live name a symbolic link to a version folder, replaced at once; only for web
    // servers that follow links.
    bool switchByLink = false;
    const std::atomic<bool>* cancel = nullptr;  // checked between files, until the switch
    std::function<void(const PublishProgress&)> progress;
    std::chrono::seconds timeout {30};  // for the connection and for every answer of the server
    // Change nothing on the server; the report's plan tells what a publish would do.
    bool dryRun = false;
    // Given, a publish first works out its plan, as a dry run does, and asks this on the same
    // connection, before anything is written: one login for both. A "no" ends it as Cancelled,
    // the server as it was.
    std::function<bool(const PublishPlan&)> confirm;
    // What the live skin held when this session read it: a publish over a live skin that
    // changed since is refused (LiveChanged), so no edit made meanwhile is lost unseen.
    std::optional<LiveSkinStamp> unchangedSince;
};

struct PublishReport {
    std::size_t filesSent = 0;
    std::size_t filesKept = 0;  // equal on the server, not sent again
    std::uint64_t bytesSent = 0;
    bool unchanged = false;  // the live skin was this one already: nothing switched, nothing kept anew
    bool replacedLive = false;  // a live skin was there and is now the previous one
    bool byLink = false;
    // Between the live name leaving the old skin and reaching the new one; zero for a switch
    // by link, which has no such moment, and for a first publish.
    std::chrono::microseconds switchGap {0};
    std::size_t leftoversRemoved = 0;  // what broken publishes had left beside the skin
    // Links in the live skin that this program did not make, as paths in the theme folder:
    // left as they were, never followed, and nothing reached through them reused.
    std::vector<std::string> linksLeft;
    PublishPlan plan;  // of a dry run, or the one confirmed
    std::size_t roundTrips = 0;  // waits for the server after the login, SFTP started
};

// Publishes a skin: uploads it whole beside the live one, then switches the live name to it,
// keeping the live one as the previous version. Throws PublishError.
PublishReport PublishSkin(const std::vector<SkinFile>& files, const PublishTarget& target,
                          const PublishOptions& options, PublishQuestions& questions);

struct RollbackReport {
    bool byLink = false;
    std::chrono::microseconds switchGap {0};
};

// Switches the live name back to the previous version; the version that was live becomes the
// previous one, so a second step back undoes the first. Throws PublishError.
// Reads the live skin's files at paths (inside the skin folder), by the rules of a publish.
// Throws PublishError (NoLiveSkin when nothing is live under the name).
LiveSkin ReadLiveSkin(const PublishTarget& target, const std::vector<std::string>& paths,
                      const PublishOptions& options, PublishQuestions& questions);

// The skins in the theme folder of target (its name unused), by name; hidden names (the
// previous versions, what publishes leave on their way) are no skins. Each holds those of
// documentPaths it has. Throws PublishError.
std::vector<ListedSkin> ListSkins(const PublishTarget& target, const std::vector<std::string>& documentPaths,
                                  const PublishOptions& options, PublishQuestions& questions);

RollbackReport RollBackSkin(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions);

}  // namespace kelvora
