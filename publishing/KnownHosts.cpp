/*
 * Loads known hosts files at construction and judges a server's key against them. The constructor
 * runs Read on each file in turn, Read cuts it into lines, and Take keeps the usable ones in
 * entries_ in that order. Check and KnownTypes turn host and port into one lower-case name and let
 * For pick the entries whose host field fits, by pattern or, when hashed, by HMAC-SHA1. LineFor
 * builds a line with the same naming and hashing, and Append writes it to a file. Append leaves
 * entries_ alone, so only a new object sees the added line.
 */
#include "publishing/KnownHosts.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHashMagic = "|1|";
constexpr std::size_t kSha1Length = 20;
// Far beyond any person's known hosts; a file this large is no known hosts file.
constexpr off_t kLargestFile = 64 * 1024 * 1024;
constexpr std::string_view kBlanks = " \t";

// Owns one descriptor: the plugin links nothing of the core's own helpers.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

private:
    int fd_;
};

// write may take only part of the bytes, so the loop drops what went out and sends the rest. After
// a false return the file may hold the start of the text.
bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), Lower);
    return lowered;
}

// * and ? as OpenSSH's match_pattern takes them, without case; backtracking only to the last
// star, so that no pattern can make it slow.
bool MatchesPattern(std::string_view name, std::string_view pattern)
{
    std::size_t n = 0, p = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        // The star is tested before the literal compare, or a name with a * of its own would use
        // up the pattern's star as a plain character.
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            // Let the last star take one character more and try again behind it. For "aab" against
            // "*ab", b fails on the second a, resumeAt goes from 0 to 1, and "ab" then matches to
            // the end.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::string HmacSha1(std::string_view key, std::string_view data)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest {};
    unsigned int length = 0;
    ::HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), digest.data(), &length);
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

// |1|salt|hash: HMAC-SHA1 of the name, keyed by the salt.
bool MatchesHashed(std::string_view name, std::string_view hashed)
{
    hashed.remove_prefix(kHashMagic.size());
    const std::size_t bar = hashed.find('|');
    std::string salt, hash;
    if (bar == std::string_view::npos || !FromBase64(hashed.substr(0, bar), salt)
        || !FromBase64(hashed.substr(bar + 1), hash) || salt.size() != kSha1Length || hash.size() != kSha1Length)
        return false;
    // Hashed names are compared byte for byte, so case counts here, unlike in patterns: the name
    // must already be in lower case.
    return HmacSha1(salt, name) == hash;
}

bool HostsMatch(std::string_view hosts, const std::string& name)
{
    if (hosts.starts_with(kHashMagic))
        return MatchesHashed(name, hosts);
    return KnownHosts::MatchesPatternList(name, hosts);
}

// Cuts the first field off the front of text, so calls in a row walk through a line; an exhausted
// text gives an empty field. The field is a view of the caller's characters and must not outlive
// them.
std::string_view NextField(std::string_view& text)
{
    const std::size_t start = std::min(text.find_first_not_of(kBlanks), text.size());
    text.remove_prefix(start);
    const std::size_t end = std::min(text.find_first_of(kBlanks), text.size());
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

std::string Base64(std::string_view bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = (group << 8) | (j < left ? static_cast<unsigned char>(bytes[i + j]) : 0);
        // A group of left bytes takes left + 1 digits and is filled up with =. The single byte
        // 0x41 makes group 0x410000, whose first two sextets are both 16, hence "QQ==".
        for (std::size_t j = 0; j < 4; ++j)
            text += j <= left ? kDigits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return text;
}

// Appends as it goes, so after a false return bytes may hold the groups before the bad one. Empty
// text succeeds with no bytes, which is why Take tests for an empty blob itself.
bool FromBase64(std::string_view text, std::string& bytes)
{
    bytes.clear();
    if (text.size() % 4 != 0)
        return false;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t group = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            const bool last = i + 4 == text.size();
            // An = counts as padding only in the last group, in fourth place, or in third when the
            // fourth is = too. Elsewhere it reaches Sextet, which gives -1.
            if (c == '=' && last && j >= 2 && (j == 3 || text[i + 3] == '=')) {
                ++padding;
                group <<= 6;
                continue;
            }
            const int value = Sextet(c);
            if (value < 0 || padding > 0)
                return false;
            group = (group << 6) | static_cast<std::uint32_t>(value);
        }
        for (int j = 0; j < 3 - padding; ++j)
            bytes += static_cast<char>((group >> (16 - 8 * j)) & 0xFF);
    }
    return true;
}

// The base class is built before the members, so file is still whole for the message when file_
// moves from it.
KnownHostsError::KnownHostsError(fs::path file, const std::string& why)
    : std::runtime_error(file.string() + ": " + why), file_(std::move(file)), why_(why)
{
}

KnownHosts::KnownHosts(const std::vector<fs::path>& files)
{
    for (const fs::path& file : files)
        Read(file);
}

void KnownHosts::Read(const fs::path& file)
{
    // Without blocking: a FIFO under the name must not hold the program up.
    const Descriptor fd {::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
    if (!fd.IsOpen()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return;
        throw KnownHostsError(file, std::strerror(errno));
    }
    struct stat status {};
    // The checks ask the open descriptor, not the path, so they hold for the very file read below
    // even if the name is replaced meanwhile.
    if (::fstat(fd.Get(), &status) != 0)
        throw KnownHostsError(file, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw KnownHostsError(file, "not a regular file");
    if (status.st_size > kLargestFile)
        throw KnownHostsError(file, "larger than a known hosts file can be");
    std::string text;
    std::array<char, 65536> buffer {};
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw KnownHostsError(file, std::strerror(errno));
        if (got == 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Blank lines and comments count too, starting at 1, so a Finding's line is the one an editor
    // shows.
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        Take(line, file, ++number);
        start = end + 1;
    }
}

// A line OpenSSH cannot read (an unknown marker, no key, a key that is no base64) tells nothing
// and is left out, as OpenSSH leaves it out.
void KnownHosts::Take(std::string_view text, const fs::path& file, std::size_t line)
{
    Entry entry {Marker::None, {}, {}, file, line};
    std::string_view field = NextField(text);
    if (field.empty() || field.starts_with('#'))
        return;
    if (field.starts_with('@')) {
        if (field == "@revoked")
            entry.marker = Marker::Revoked;
        else if (field == "@cert-authority")
            entry.marker = Marker::CertAuthority;
        else
            return;
        field = NextField(text);
    }
    entry.hosts = std::string(field);
    entry.key.type = std::string(NextField(text));
    // Each NextField takes whatever comes next, so the type must be read before the key. Text
    // after the key, such as a comment, is not looked at.
    if (entry.hosts.empty() || entry.key.type.empty() || !FromBase64(NextField(text), entry.key.blob)
        || entry.key.blob.empty())
        return;
    entries_.push_back(std::move(entry));
}

// The pointers lead into entries_, which only the constructor fills, so they hold as long as this
// object lives.
std::vector<const KnownHosts::Entry*> KnownHosts::For(const std::string& name) const
{
    std::vector<const Entry*> found;
    for (const Entry& entry : entries_) {
        if (HostsMatch(entry.hosts, name))
            found.push_back(&entry);
    }
    return found;
}

// The order of the steps is the policy: a revocation, then a matching key, a differing key, a
// portless match and last an authority. The first that applies returns.
KnownHosts::Finding KnownHosts::Check(std::string_view host, int port, const PublicKey& key) const
{
    const std::vector<const Entry*> named = For(NameOf(host, port));
    // OpenSSH takes a line of the host without its port too, when none names the port.
    const std::vector<const Entry*> portless = port == 22 ? std::vector<const Entry*>() : For(Lowered(host));
    auto finding = [](Verdict verdict, const Entry& entry) { return Finding {verdict, entry.file, entry.line}; };
    // Both lists are searched for a revocation before anything can answer Known, or an earlier
    // good line would hide a later @revoked one.
    for (const std::vector<const Entry*>* entries : {&named, &portless}) {
        for (const Entry* entry : *entries) {
            if (entry->marker == Marker::Revoked && entry->key == key)
                return finding(Verdict::Revoked, *entry);
        }
    }
    // A host may have several keys, so a differing line counts only once no named line fits, and
    // the first such line is reported. The type is part of the comparison: another type than the
    // recorded one also ends as Changed.
    const Entry* other = nullptr;
    for (const Entry* entry : named) {
        if (entry->marker != Marker::None)
            continue;
        if (entry->key == key)
            return finding(Verdict::Known, *entry);
        if (other == nullptr)
            other = entry;
    }
    if (other != nullptr)
        return finding(Verdict::Changed, *other);
    // A portless line can vouch for a key but not speak against it, as another port may be another
    // server. If it holds key A and the server shows B, the result is CertifiedOnly or Unknown,
    // not Changed.
    for (const Entry* entry : portless) {
        if (entry->marker == Marker::None && entry->key == key)
            return finding(Verdict::Known, *entry);
    }
    for (const std::vector<const Entry*>* entries : {&named, &portless}) {
        for (const Entry* entry : *entries) {
            if (entry->marker == Marker::CertAuthority)
                return finding(Verdict::CertifiedOnly, *entry);
        }
    }
    return {};
}

// Types come in the order of their lines, each once. Portless lines are not consulted, though
// Check may accept a key from them.
std::vector<std::string> KnownHosts::KnownTypes(std::string_view host, int port) const
{
    std::vector<std::string> types;
    for (const Entry* entry : For(NameOf(host, port))) {
        if (entry->marker == Marker::None && std::find(types.begin(), types.end(), entry->key.type) == types.end())
            types.push_back(entry->key.type);
    }
    return types;
}

// "Web.Example" with port 2222 becomes "[web.example]:2222"; LineFor hashes this whole text,
// brackets and port included.
std::string KnownHosts::NameOf(std::string_view host, int port)
{
    const std::string lowered = Lowered(host);
    return port == 22 ? lowered : "[" + lowered + "]:" + std::to_string(port);
}

std::string KnownHosts::LineFor(std::string_view host, int port, const PublicKey& key, bool hashed)
{
    std::string name = NameOf(host, port);
    if (hashed) {
        // A fresh salt makes the same host look different in each line; MatchesHashed finds it
        // again by hashing the name with the stored salt.
        std::array<unsigned char, kSha1Length> salt {};
        if (::RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
            throw KnownHostsError({}, "no random bytes for a hashed name");
        const std::string saltBytes(reinterpret_cast<const char*>(salt.data()), salt.size());
        name = std::string(kHashMagic) + Base64(saltBytes) + "|" + Base64(HmacSha1(saltBytes, name));
    }
    return name + " " + key.type + " " + Base64(key.blob);
}

void KnownHosts::Append(const fs::path& file, const std::string& line)
{
    const fs::path folder = file.parent_path();
    if (!folder.empty() && ::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw KnownHostsError(file, std::strerror(errno));
    // Read access is for the look at the last byte below, and O_APPEND puts the write at the
    // file's end even if another program has added to it since.
    const Descriptor fd {::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644)};
    struct stat status {};
    if (!fd.IsOpen() || ::fstat(fd.Get(), &status) != 0)
        throw KnownHostsError(file, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        throw KnownHostsError(file, "not a regular file");
    // A last line without its newline is ended first, so the new line stays a line of its own.
    char last = '\n';
    // An empty file skips the read and leaves last as a newline, so no blank line is put first.
    if (status.st_size > 0 && ::pread(fd.Get(), &last, 1, status.st_size - 1) != 1)
        throw KnownHostsError(file, std::strerror(errno));
    const std::string text = (last == '\n' ? "" : "\n") + line + "\n";
    if (!WriteAll(fd.Get(), text))
        throw KnownHostsError(file, std::strerror(errno));
}

bool KnownHosts::MatchesPatternList(std::string_view name, std::string_view patterns)
{
    // A match is only noted, as a later negated pattern can still overrule it: for "bad.example",
    // the list "*.example,!bad.example" first sets matched and then returns false. An empty list,
    // or one of negated patterns alone, matches nothing.
    bool matched = false;
    while (!patterns.empty()) {
        const std::size_t comma = std::min(patterns.find(','), patterns.size());
        std::string_view pattern = patterns.substr(0, comma);
        patterns.remove_prefix(std::min(comma + 1, patterns.size()));
        const bool negated = pattern.starts_with('!');
        if (negated)
            pattern.remove_prefix(1);
        if (!MatchesPattern(name, pattern))
            continue;
        if (negated)
            return false;
        matched = true;
    }
    return matched;
}

}  // namespace kelvora
