#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora {

class SshConfigError : public std::runtime_error {
public:
    SshConfigError(std::filesystem::path file, const std::string& why);
    const std::filesystem::path& File() const { return file_; }
    const std::string& Why() const { return why_; }

private:
    std::filesystem::path file_;
    std::string why_;
};

// What the ssh config says of the host key check, which libssh's parser leaves out
// (HashKnownHosts) or which the check never takes: the settings that would weaken it.
struct HostKeySettings {
    std::optional<bool> hashKnownHosts;
    std::vector<std::string> notTaken;  // "StrictHostKeyChecking no", in the order of the files
    // The key files IdentityFile names, ~ and %d (the ssh folder) expanded: libssh's parser
    // keeps them where only it can open them, and a key file is looked at before it is opened.
    std::vector<std::filesystem::path> identityFiles;
};

// Who the config is read for: the name as typed, the login the address names (empty: the
// config's User, else the local user), and the user's known hosts file the check reads.
struct ConfigFor {
    std::string alias;
    std::string user;
    std::filesystem::path knownHosts;
};

// Reads the files as ssh_config(5) says: the first value of a keyword wins, Host and Match
// blocks apply to the host (Match with all, host, originalhost, user and localuser, the host
// being the first HostName that applies, as libssh takes it; other criteria match nothing,
// and no command runs), Include is followed (relative to userFolder).
// Every file, included ones too, is checked to be a regular file without blocking before it
// is read, since libssh's parser reads them next; a missing one holds nothing, unless it is
// the only one given. Throws SshConfigError.
HostKeySettings ReadHostKeySettings(const std::vector<std::filesystem::path>& files, bool firstRequired,
                                    const ConfigFor& subject, const std::filesystem::path& userFolder);

}  // namespace kelvora
