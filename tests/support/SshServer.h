#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace kelvora::test {

// A real OpenSSH server for the tests, run as the user running them: /usr/sbin/sshd on a free
// port of 127.0.0.1, with its configuration, host key and the login's key pair in a folder of
// the test's own. It serves SFTP and ends with the object; no system service is involved.
class SshServer {
public:
    // sftpOptions are added to the line of the internal SFTP server ("-P hardlink" refuses
    // OpenSSH's hard links, for instance).
    explicit SshServer(const std::filesystem::path& folder, const std::string& sftpOptions = {});
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;
    ~SshServer();

    int Port() const { return port_; }
    // The login of the tests: the user running them.
    std::string User() const;
    // The login's private key, without a passphrase, and one with the passphrase "kelvora".
    std::filesystem::path UserKey() const { return folder_ / "user_key"; }
    std::filesystem::path LockedUserKey() const { return folder_ / "locked_key"; }
    // A known hosts file that holds this server's key, and the line it holds.
    std::filesystem::path KnownHosts() const { return folder_ / "known_hosts"; }
    std::string KnownHostsLine() const;
    // The same line with another key: the server as someone in between would show it.
    std::string ForeignKnownHostsLine() const;

    // Ends the server and every connection it serves at once, as a crash or a cut network.
    void Kill();
    // Starts it again on the same port with the same keys.
    void Start();
    bool Running() const { return listener_ > 0; }

private:
    void Configure(const std::string& sftpOptions);
    bool TryStart();

    std::filesystem::path folder_;
    int port_ = 0;
    pid_t listener_ = -1;
};

// Runs a program to its end with its output thrown away; its exit status.
int RunQuietly(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace kelvora::test
