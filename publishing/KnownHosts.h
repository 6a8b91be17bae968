#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// A public key as known_hosts writes it: its type ("ssh-ed25519") and its bytes.
struct PublicKey {
    std::string type;
    std::string blob;  // decoded from base64
    bool operator==(const PublicKey&) const = default;
};

class KnownHostsError : public std::runtime_error {
public:
    KnownHostsError(std::filesystem::path file, const std::string& why);
    const std::filesystem::path& File() const { return file_; }
    const std::string& Why() const { return why_; }

private:
    std::filesystem::path file_;
    std::string why_;
};

// The known hosts files read as OpenSSH reads them (the format sshd(8) gives): the markers
// @revoked and @cert-authority, comma lists of patterns with * and ? and negation by !,
// hashed names (|1|salt|hash), and [host]:port for a port other than 22. Lines of every file
// are taken together, the user's first, as OpenSSH takes them.
class KnownHosts {
public:
    enum class Verdict {
        Known,  // a line holds this very key for the host
        Unknown,  // no line tells anything of this host's key
        Changed,  // a line holds another key for the host
        Revoked,  // a line revokes this key: never trusted, whatever the other lines say
        CertifiedOnly,  // only a certificate authority is known for the host, and certificates are not taken
    };
    // What a check found, and the line that decided (none for Unknown).
    struct Finding {
        Verdict verdict = Verdict::Unknown;
        std::filesystem::path file;
        std::size_t line = 0;
    };

    // Reads every file; one that does not exist holds no line. Throws KnownHostsError for one
    // that is no regular file (checked without blocking before it is read) or cannot be read.
    explicit KnownHosts(const std::vector<std::filesystem::path>& files);

    Finding Check(std::string_view host, int port, const PublicKey& key) const;
    // The key types known for the host, to be offered first: a server with several keys then
    // shows the one that is known.
    std::vector<std::string> KnownTypes(std::string_view host, int port) const;

    // The host as known_hosts names it: "[host]:port", or the host alone for port 22.
    static std::string NameOf(std::string_view host, int port);
    // The line that records a new host: its name hashed as OpenSSH's HashKnownHosts does, or plain.
    static std::string LineFor(std::string_view host, int port, const PublicKey& key, bool hashed);
    // Adds a line at the end of file, making the file (and a missing folder, 0700) as needed.
    // Throws KnownHostsError.
    static void Append(const std::filesystem::path& file, const std::string& line);

    // OpenSSH's pattern list: a name matches when one pattern matches it and no negated one does.
    static bool MatchesPatternList(std::string_view name, std::string_view patterns);

private:
    enum class Marker { None, Revoked, CertAuthority };
    struct Entry {
        Marker marker = Marker::None;
        std::string hosts;
        PublicKey key;
        std::filesystem::path file;
        std::size_t line = 0;
    };
    void Read(const std::filesystem::path& file);
    void Take(std::string_view text, const std::filesystem::path& file, std::size_t line);
    // The entries for a name, in the order of the files and their lines.
    std::vector<const Entry*> For(const std::string& name) const;

    std::vector<Entry> entries_;
};

// Base64 as OpenSSH writes it, with padding; decoding fails on anything else.
std::string Base64(std::string_view bytes);
bool FromBase64(std::string_view text, std::string& bytes);

}  // namespace kelvora
