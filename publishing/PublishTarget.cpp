#include "publishing/PublishTarget.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace kelvora {
namespace {

constexpr std::string_view kScheme = "sftp://";
constexpr std::string_view kThemeFolder = "theme";

// The bytes a UTF-8 sequence that starts with lead takes, or 0 when lead starts none.
std::size_t SequenceLength(unsigned char lead)
{
    // 0xC0 and 0xC1 could begin only overlong forms, and leads above 0xF4 would pass U+10FFFF, so
    // they give 0, as continuation bytes do.
    return lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
        : lead >= 0xF0 && lead <= 0xF4                    ? 4
                                                          : 0;
}

// C0, DEL and C1, as the address writes them and once decoded: a name on the server holding
// one would reach terminals and logs. C1 is U+0080 to U+009F in UTF-8, or a byte 0x80 to 0x9F
// that is no part of a UTF-8 sequence, which any ISO-8859 reading takes as C1.
bool HasControlCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::size_t length = SequenceLength(byte);
        // A sequence cut short or broken counts as none: length 0 ends this loop, and the scan
        // below moves on by a single byte, so the bytes after it are judged afresh.
        for (std::size_t next = 1; next < length; ++next) {
            if (i + next >= text.size() || (static_cast<unsigned char>(text[i + next]) & 0xC0) != 0x80)
                length = 0;
        }
        if (length == 0) {
            if (byte >= 0x80 && byte <= 0x9F)
                return true;
            ++i;
            continue;
        }
        // Reading text[i + 1] is within bounds, since a lead of 0xC2 gets here only with its
        // continuation byte checked.
        if (byte < 0x20 || byte == 0x7F || (byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F))
            return true;
        i += length;
    }
    return false;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; nothing for a broken one.
std::optional<std::string> Decoded(std::string_view text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must be there: in "%4" the index i + 2 is already past the end. "%41" gives
        // 4 * 16 + 1 = 65, an A.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return decoded;
}

std::string Escaped(std::string_view text, std::string_view keep)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (unsigned char c : text) {
        // Works byte by byte, so a character of several UTF-8 bytes becomes several escapes; a
        // space, 0x20, becomes "%20".
        if (std::isalnum(c) || keep.find(static_cast<char>(c)) != std::string_view::npos) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    return escaped;
}

bool IsFolderName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && !HasControlCharacter(name);
}

}  // namespace

TargetError::TargetError(TargetProblem problem, std::string address)
    : std::runtime_error("bad publishing address " + address), problem_(problem), address_(std::move(address))
{}

std::string PublishTarget::Address() const
{
    std::string address(kScheme);
    if (!user.empty())
        address += Escaped(user, "-._~") + "@";
    address += host.find(':') != std::string::npos ? "[" + host + "]" : host;
    // Port 22 is left out even when the address named it, so portGiven does not survive a way out
    // and back.
    if (port != 22) {
        address += ':';
        address += std::to_string(port);
    }
    const std::string path = LivePath();
    // A relative path is the login folder's.
    address += path.starts_with('/') ? Escaped(path, "-._~/") : "/~/" + Escaped(path, "-._~/");
    return address;
}

PublishTarget ParsePublishTarget(std::string_view address)
{
    const std::string text(address);
    auto fail = [&text](TargetProblem problem) { return TargetError(problem, text); };
    if (!address.starts_with(kScheme))
        throw fail(TargetProblem::NotSftp);
    if (HasControlCharacter(address))
        throw fail(TargetProblem::ControlCharacter);
    std::string_view rest = address.substr(kScheme.size());
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    const std::string_view rawPath = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);

    PublishTarget target;
    // The last @ ends the user, so a user name may hold an @ itself. One in the path does no harm,
    // as the path is already cut off.
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
        const std::optional<std::string> user = Decoded(authority.substr(0, at));
        if (authority.substr(0, at).find(':') != std::string_view::npos)
            throw fail(TargetProblem::PasswordInAddress);
        if (!user || HasControlCharacter(*user))
            throw fail(TargetProblem::ControlCharacter);
        target.user = *user;
        authority = authority.substr(at + 1);
    }
    std::string_view portText;
    if (authority.starts_with('[')) {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos)
            throw fail(TargetProblem::NoHost);
        target.host = authority.substr(1, close - 1);
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':'))
            throw fail(TargetProblem::BadPort);
        portText = after.empty() ? after : after.substr(1);
        if (!after.empty() && portText.empty())
            throw fail(TargetProblem::BadPort);
    } else {
        // Without brackets the first colon starts the port, so an IPv6 host needs them: "fe80::1"
        // would give host "fe80" and the bad port ":1".
        const std::size_t colon = authority.find(':');
        target.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty())
                throw fail(TargetProblem::BadPort);
        }
    }
    if (target.host.empty())
        throw fail(TargetProblem::NoHost);
    target.portGiven = !portText.empty();
    if (!portText.empty()) {
        // from_chars stops at the first character that is no digit, so end must be the text's end,
        // or "22x" would pass as 22. It also takes a minus sign, which the range check turns down.
        const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), target.port);
        if (error != std::errc() || end != portText.data() + portText.size() || target.port < 1 || target.port > 65535)
            throw fail(TargetProblem::BadPort);
    }

    // Decoded before it is split, so "%2F" parts folders like a plain slash and "%2E%2E" is caught
    // below as "..".
    std::optional<std::string> path = Decoded(rawPath);
    if (!path)
        throw fail(TargetProblem::ControlCharacter);
    // "/srv/theme/blue/" names the same skin as without its last slash. A lone "/" stays and then
    // fails as an empty name.
    while (path->size() > 1 && path->ends_with('/'))
        path->pop_back();
    const std::size_t nameStart = path->rfind('/');
    if (nameStart == std::string::npos)
        throw fail(TargetProblem::NoThemeFolder);
    target.name = path->substr(nameStart + 1);
    if (!IsFolderName(target.name))
        throw fail(TargetProblem::BadName);
    std::string theme = path->substr(0, nameStart);
    if (HasControlCharacter(theme))
        throw fail(TargetProblem::ControlCharacter);
    // With no slash in theme, rfind gives npos and npos + 1 wraps to 0, so the whole text is
    // taken.
    const std::string_view lastFolder = std::string_view(theme).substr(theme.rfind('/') + 1);
    if (theme.find('/') == std::string::npos || lastFolder != kThemeFolder)
        throw fail(TargetProblem::NoThemeFolder);
    for (std::size_t start = 0; start < theme.size();) {
        // A ".." anywhere would let the address leave what it names.
        const std::size_t end = std::min(theme.find('/', start), theme.size());
        if (theme.substr(start, end - start) == "..")
            throw fail(TargetProblem::BadName);
        start = end + 1;
    }
    // Must come after the checks above: "/~/theme" becomes plain "theme", which has no slash left
    // and would be refused there. The path without a leading slash is what Address writes back
    // with "/~/".
    if (theme.starts_with("/~/"))
        theme = theme.substr(3);
    target.themeFolder = theme;
    return target;
}

// Compares the parts as text. portGiven is left out, so an address with ":22" and the same one
// without a port are equal.
bool SameSkinAddress(const PublishTarget& one, const PublishTarget& other)
{
    return one.user == other.user && one.host == other.host && one.port == other.port
        && one.themeFolder == other.themeFolder && one.name == other.name;
}

}  // namespace kelvora
