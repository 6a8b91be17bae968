#include "publishing/SshLogin.h"

#include "files/NamedFile.h"
#include "publishing/HostKeySettings.h"
#include "publishing/KnownHosts.h"

#include <libssh/libssh.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The home folder of the user database, not $HOME: a sandbox or sudo may set that elsewhere.
fs::path UserHome()
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->pw_dir;
}

struct KeyFree {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};
using Key = std::unique_ptr<ssh_key_struct, KeyFree>;

// What an encrypted key file needs: its passphrase, asked once.
struct PassphraseAsk {
    PublishQuestions* questions;
    fs::path keyFile;
    bool declined = false;
};

int AskPassphrase(const char*, char* buffer, size_t length, int, int, void* data)
{
    auto* ask = static_cast<PassphraseAsk*>(data);
    std::optional<Secret> passphrase = ask->questions->Passphrase(ask->keyFile);
    if (!passphrase || passphrase->Text().size() + 1 > length) {
        ask->declined = true;
        return -1;
    }
    std::memcpy(buffer, passphrase->CString(), passphrase->Text().size() + 1);
    return 0;
}

// Declines, noting that the key wants a passphrase: whether one is needed is found out first.
int NotePassphraseWanted(const char*, char*, size_t, int, int, void* data)
{
    *static_cast<bool*>(data) = true;
    return -1;
}

// The host key algorithms of each key type known_hosts names, in libssh's order of preference;
// certificates are not offered, since a host key is trusted only by its own line.
const std::vector<std::pair<std::string, std::string>> kAlgorithmsOfType = {
    {"ssh-ed25519", "ssh-ed25519"},
    {"ecdsa-sha2-nistp521", "ecdsa-sha2-nistp521"},
    {"ecdsa-sha2-nistp384", "ecdsa-sha2-nistp384"},
    {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp256"},
    {"ssh-rsa", "rsa-sha2-512,rsa-sha2-256"},
};

// The known types first, as OpenSSH orders them: a server with several keys shows the known one.
std::string HostKeyAlgorithms(const std::vector<std::string>& knownTypes)
{
    std::string first, rest;
    for (const auto& [type, algorithms] : kAlgorithmsOfType) {
        const bool known = std::find(knownTypes.begin(), knownTypes.end(), type) != knownTypes.end();
        std::string& list = known ? first : rest;
        list += (list.empty() ? "" : ",") + algorithms;
    }
    return first.empty() ? rest : first + "," + rest;
}

PublicKey PublicKeyOf(ssh_key key)
{
    PublicKey publicKey;
    publicKey.type = ssh_key_type_to_char(ssh_key_type(key));
    char* text = nullptr;
    if (ssh_pki_export_pubkey_base64(key, &text) == SSH_OK)
        FromBase64(text, publicKey.blob);
    ssh_string_free_char(text);
    return publicKey;
}

std::string FingerprintOf(ssh_key key)
{
    std::string text;
    unsigned char* hash = nullptr;
    size_t hashLength = 0;
    if (ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &hashLength) == 0) {
        char* fingerprint = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, hashLength);
        if (fingerprint)
            text = fingerprint;
        ssh_string_free_char(fingerprint);
        ssh_clean_pubkey_hash(&hash);
    }
    return text;
}

// One login in the making; the session is handed over once logged in.
class Login {
public:
    Login(const PublishTarget& target, const PublishOptions& options, PublishQuestions& questions)
        : target_(target), options_(options), questions_(questions), home_(UserHome())
    {
        session_ = ssh_new();
        if (session_ == nullptr)
            throw PublishError(PublishFailure::CannotConnect, "", "libssh could not start a session");
    }
    Login(const Login&) = delete;
    Login& operator=(const Login&) = delete;
    ~Login()
    {
        if (session_ == nullptr)
            return;
        ssh_disconnect(session_);
        ssh_free(session_);
    }

    ssh_session Run()
    {
        CheckKeyFiles();
        Configure();
        const KnownHosts knownHosts = ReadKnownHosts();
        Connect(knownHosts);
        CheckHostKey(knownHosts);
        LogIn();
        return std::exchange(session_, nullptr);
    }

private:
    fs::path UserKnownHosts() const
    {
        return options_.knownHosts.empty() ? home_ / ".ssh" / "known_hosts" : options_.knownHosts;
    }

    // A key file given by name that can't be used is bad input, found before any contact.
    void CheckKeyFiles() const
    {
        for (const fs::path& keyFile : options_.keyFiles) {
            const NamedFile file = OpenRegularFile(keyFile);
            if (file.look.kind == FileKind::Regular)
                continue;
            const std::string_view kind = FileKindText(file.look.kind);
            const std::string problem = !kind.empty()                              ? std::string(kind) + ", not a regular file"
                                        : file.look.kind == FileKind::Missing ? std::string("no such file")
                                                                               : std::strerror(file.look.error);
            throw PublishError(PublishFailure::IdentityUnreadable, keyFile.string(), problem);
        }
    }

    // The person's OpenSSH set-up, read by libssh's own parser: ~/.ssh/config and the system's,
    // or the one file given, as ssh -F. What the address says comes after it and wins, as on
    // ssh's command line; what would weaken the host key check is read first, and not taken.
    void Configure()
    {
        const fs::path sshFolder = home_ / ".ssh";
        const std::vector<fs::path> files = options_.sshConfig.empty()
                                                ? std::vector<fs::path> {sshFolder / "config", "/etc/ssh/ssh_config"}
                                                : std::vector<fs::path> {options_.sshConfig};
        HostKeySettings settings;
        try {
            settings = ReadHostKeySettings(files, !options_.sshConfig.empty(),
                                           {target_.host, target_.user, UserKnownHosts()}, sshFolder);
        } catch (const SshConfigError& error) {
            throw PublishError(PublishFailure::SshConfigUnreadable, error.File().string(), error.Why());
        }
        hashKnownHosts_ = options_.hashKnownHosts.value_or(settings.hashKnownHosts.value_or(false));
        configKeyFiles_ = settings.identityFiles;
        if (!settings.notTaken.empty())
            questions_.SettingsNotTaken(settings.notTaken);

        ssh_options_set(session_, SSH_OPTIONS_HOST, target_.host.c_str());
        if (!home_.empty())
            ssh_options_set(session_, SSH_OPTIONS_SSH_DIR, sshFolder.c_str());
        if (ssh_options_parse_config(session_, options_.sshConfig.empty() ? nullptr : options_.sshConfig.c_str())
            != SSH_OK)
            throw PublishError(PublishFailure::SshConfigUnreadable, files.front().string(), ssh_get_error(session_));
        if (target_.portGiven)
            ssh_options_set(session_, SSH_OPTIONS_PORT, &target_.port);
        if (!target_.user.empty())
            ssh_options_set(session_, SSH_OPTIONS_USER, target_.user.c_str());
        char* host = nullptr;
        if (ssh_options_get(session_, SSH_OPTIONS_HOST, &host) == SSH_OK && host != nullptr)
            host_ = host;
        ssh_string_free_char(host);
        unsigned int port = 22;
        ssh_options_get_port(session_, &port);
        port_ = static_cast<int>(port);
    }

    // libssh reads %d, %h and the like in a key file's name: a % of the name itself is doubled.
    static std::string Escaped(const std::string& path)
    {
        std::string escaped;
        for (const char c : path)
            escaped += c == '%' ? std::string("%%") : std::string(1, c);
        return escaped;
    }

    // Before any contact: a known hosts file that can't be read is found without a connection.
    KnownHosts ReadKnownHosts() const
    {
        try {
            return KnownHosts({UserKnownHosts(), options_.systemKnownHosts});
        } catch (const KnownHostsError& error) {
            throw PublishError(PublishFailure::KnownHostsUnreadable, error.File().string(), error.Why());
        }
    }

    void Connect(const KnownHosts& knownHosts)
    {
        const long timeout = static_cast<long>(options_.timeout.count());
        const int noDelay = 1;
        const std::string algorithms = HostKeyAlgorithms(knownHosts.KnownTypes(host_, port_));
        ssh_options_set(session_, SSH_OPTIONS_HOSTKEYS, algorithms.c_str());
        ssh_options_set(session_, SSH_OPTIONS_TIMEOUT, &timeout);
        // Small requests answered one by one: without this each waits for the delayed ACK.
        ssh_options_set(session_, SSH_OPTIONS_NODELAY, &noDelay);
        if (ssh_connect(session_) != SSH_OK)
            throw PublishError(PublishFailure::CannotConnect, "", ssh_get_error(session_));
    }

    void CheckHostKey(const KnownHosts& knownHosts)
    {
        ssh_key rawKey = nullptr;
        if (ssh_get_server_publickey(session_, &rawKey) != SSH_OK)
            throw PublishError(PublishFailure::CannotConnect, "", ssh_get_error(session_));
        const Key key(rawKey);
        const PublicKey publicKey = PublicKeyOf(key.get());
        const KnownHosts::Finding finding = knownHosts.Check(host_, port_, publicKey);
        const HostKey hostKey {publicKey.type, FingerprintOf(key.get()), KnownHosts::NameOf(host_, port_), finding.file,
                               finding.line};
        switch (finding.verdict) {
        case KnownHosts::Verdict::Known:
            return;
        case KnownHosts::Verdict::Changed:
            // Another key than the one known: someone may stand between us and the server.
            throw PublishError(PublishFailure::HostKeyChanged, "", "", hostKey);
        case KnownHosts::Verdict::Revoked:
            throw PublishError(PublishFailure::HostKeyRevoked, "", "", hostKey);
        case KnownHosts::Verdict::CertifiedOnly:
            throw PublishError(PublishFailure::HostKeyCertifiedOnly, "", "", hostKey);
        case KnownHosts::Verdict::Unknown:
            break;
        }
        if (!questions_.TrustNewHost(target_, hostKey))
            throw PublishError(PublishFailure::HostKeyUnknown, "", "", hostKey);
        try {
            KnownHosts::Append(UserKnownHosts(), KnownHosts::LineFor(host_, port_, publicKey, hashKnownHosts_));
        } catch (const KnownHostsError& error) {
            throw PublishError(PublishFailure::KnownHostsUnreadable, error.File().string(), error.Why(), hostKey);
        }
    }

    void LogIn()
    {
        // From the first question for a passphrase or password until the last secret is gone.
        const NoCoreDumps noCoreDumps;
        // Straight to the keys: the server's answer to a key tells its ways of logging in as
        // well as a "none" request would, one round trip later. Only when no request has been
        // made is "none" asked.
        if (LogInWithKey())
            return;
        if (ssh_userauth_list(session_, nullptr) == 0 && ssh_userauth_none(session_, nullptr) == SSH_AUTH_SUCCESS)
            return;
        const int methods = ssh_userauth_list(session_, nullptr);
        if (methods & SSH_AUTH_METHOD_PASSWORD) {
            if (std::optional<Secret> password = questions_.Password(target_)) {
                if (ssh_userauth_password(session_, nullptr, password->CString()) == SSH_AUTH_SUCCESS)
                    return;
            }
        } else if ((methods & SSH_AUTH_METHOD_INTERACTIVE) && LogInInteractively()) {
            return;
        }
        if (!ssh_is_connected(session_))
            throw PublishError(PublishFailure::ConnectionLost, "", ssh_get_error(session_));
        throw PublishError(PublishFailure::LoginFailed, "", "");
    }

    // The agent, then each key file: --identity and the config's IdentityFile, or the usual ones.
    // libssh opens them itself, so each is looked at first. A key without a passphrase is signed
    // and sent at once, a round trip for its answer; for one with a passphrase the server is
    // asked first whether it would take it, so that the person is asked only for a key that
    // counts, naming its file.
    bool LogInWithKey()
    {
        if (options_.useAgent && std::getenv("SSH_AUTH_SOCK") != nullptr
            && ssh_userauth_agent(session_, nullptr) == SSH_AUTH_SUCCESS)
            return true;
        // As OpenSSH: --identity and the config's IdentityFile, or else the usual ones.
        std::vector<fs::path> keyFiles = options_.keyFiles;
        keyFiles.insert(keyFiles.end(), configKeyFiles_.begin(), configKeyFiles_.end());
        if (keyFiles.empty()) {
            const fs::path folder = home_ / ".ssh";
            for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa"})
                keyFiles.push_back(folder / name);
        }
        for (const fs::path& keyFile : keyFiles) {
            // libssh opens a key file itself, and would wait for ever on a pipe.
            if (LookAtNamedFile(keyFile).kind != FileKind::Regular || ::access(keyFile.c_str(), R_OK) != 0)
                continue;
            bool wantsPassphrase = false;
            ssh_key rawOpen = nullptr;
            if (ssh_pki_import_privkey_file(keyFile.c_str(), nullptr, NotePassphraseWanted, &wantsPassphrase, &rawOpen)
                == SSH_OK) {
                const Key openKey(rawOpen);
                if (ssh_userauth_publickey(session_, nullptr, openKey.get()) == SSH_AUTH_SUCCESS)
                    return true;
                continue;
            }
            if (!wantsPassphrase)
                continue;  // no key libssh can read
            ssh_key rawPublic = nullptr;
            const fs::path publicKeyFile = keyFile.string() + ".pub";
            if (LookAtNamedFile(publicKeyFile).kind == FileKind::Regular
                && ssh_pki_import_pubkey_file(publicKeyFile.c_str(), &rawPublic) == SSH_OK) {
                const Key publicKey(rawPublic);
                if (ssh_userauth_try_publickey(session_, nullptr, publicKey.get()) != SSH_AUTH_SUCCESS)
                    continue;
            }
            PassphraseAsk ask {&questions_, keyFile};
            ssh_key rawPrivate = nullptr;
            if (ssh_pki_import_privkey_file(keyFile.c_str(), nullptr, AskPassphrase, &ask, &rawPrivate) != SSH_OK)
                continue;
            const Key privateKey(rawPrivate);
            if (ssh_userauth_publickey(session_, nullptr, privateKey.get()) == SSH_AUTH_SUCCESS)
                return true;
        }
        return false;
    }

    // Servers that take the password through PAM ask for it this way.
    bool LogInInteractively()
    {
        std::optional<Secret> password;
        int answer = ssh_userauth_kbdint(session_, nullptr, nullptr);
        while (answer == SSH_AUTH_INFO) {
            const int prompts = ssh_userauth_kbdint_getnprompts(session_);
            for (int i = 0; i < prompts; ++i) {
                char echo = 1;
                ssh_userauth_kbdint_getprompt(session_, i, &echo);
                if (echo)
                    break;
                if (!password)
                    password = questions_.Password(target_);
                if (!password)
                    break;
                ssh_userauth_kbdint_setanswer(session_, i, password->CString());
            }
            if (prompts > 0 && !password)
                break;
            answer = ssh_userauth_kbdint(session_, nullptr, nullptr);
        }
        return answer == SSH_AUTH_SUCCESS;
    }

    const PublishTarget& target_;
    const PublishOptions& options_;
    PublishQuestions& questions_;
    const fs::path home_;
    ssh_session session_ = nullptr;
    std::string host_;  // as the config resolves the address's host
    int port_ = 22;
    bool hashKnownHosts_ = false;
    std::vector<fs::path> configKeyFiles_;  // IdentityFile of the ssh config
};

}  // namespace

ssh_session OpenLoggedInSession(const PublishTarget& target, const PublishOptions& options,
                                PublishQuestions& questions)
{
    return Login(target, options, questions).Run();
}

}  // namespace kelvora
