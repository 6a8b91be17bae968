/*
 * Finds out whether a display server answers by connecting to it, before the toolkit tries.
 * MissingDisplay walks the list of platforms from PlatformList and sends X11 and Wayland names to
 * their own checks, which turn environment variables into a socket address. Those end in
 * ConnectsTo, which either hands the open socket to the caller's DisplayConnection or closes it.
 * An empty optional means success throughout; a string is the reason for failure.
 */
#include "app/DisplayCheck.h"

#include <netdb.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace kelvora {
namespace {

// The socket has one owner on each path: held after a successful connection, otherwise this
// function, which closes it. A null held makes this a plain probe.
bool ConnectsTo(int family, const sockaddr* address, socklen_t length, DisplayConnection* held)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, address, length) == 0;
    if (connected && held)
        held->Hold(fd);
    else
        ::close(fd);
    return connected;
}

// A Unix socket by path; abstract tells the Linux abstract name space, where X servers
// listen too.
bool UnixSocketAccepts(const std::string& path, bool abstract, DisplayConnection* held)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    // A path needs room for its closing zero and an abstract name for its leading one, so a name
    // that would fill sun_path is refused, not cut short.
    if (path.size() + offset >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    // In an abstract name every byte within the length counts, so no closing zero is included. For
    // "/tmp/.X11-unix/X0", 17 characters, both forms add one byte: a leading zero or a closing
    // one.
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return ConnectsTo(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length, held);
}

bool TcpAccepts(const std::string& host, int port, DisplayConnection* held)
{
    // The family stays unspecified, so IPv4 and IPv6 addresses are both tried, in the order found,
    // until one accepts.
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0)
        return false;
    bool accepted = false;
    for (const addrinfo* entry = found; entry && !accepted; entry = entry->ai_next)
        accepted = ConnectsTo(entry->ai_family, entry->ai_addr, entry->ai_addrlen, held);
    ::freeaddrinfo(found);
    return accepted;
}

// DISPLAY is [host]:number[.screen]; no host (or "unix") means the local socket.
std::optional<std::string> MissingX11(const EnvironmentReader& environment, DisplayConnection* held)
{
    const char* value = environment("DISPLAY");
    if (!value || !*value)
        return "DISPLAY is not set";
    const std::string display = value;
    // The last colon is the separator, so a host may contain colons itself: "::1:0" gives host
    // "::1" and display 0.
    const auto colon = display.rfind(':');
    int number = -1;
    if (colon != std::string::npos) {
        const char* first = display.data() + colon + 1;
        const char* last = display.data() + display.size();
        const auto [end, error] = std::from_chars(first, last, number);
        // Digits must be followed by the end or a dot: ":1.0" gives 1, while ":1x" and ":" are
        // refused. Without any colon number is still -1, so the substr below never sees npos.
        if (error != std::errc() || end == first || (end != last && *end != '.'))
            number = -1;
    }
    if (number < 0)
        return "DISPLAY \"" + display + "\" names no display";
    const std::string host = display.substr(0, colon);
    // The second socket is tried only if the first fails, so held receives one connection at most.
    // With a host, "localhost:10.0" leads to port 6010.
    const bool reached = host.empty() || host == "unix"
        ? UnixSocketAccepts("/tmp/.X11-unix/X" + std::to_string(number), true, held)
            || UnixSocketAccepts("/tmp/.X11-unix/X" + std::to_string(number), false, held)
        : TcpAccepts(host, 6000 + number, held);
    if (!reached)
        return "the display " + display + " does not answer";
    return std::nullopt;
}

std::optional<std::string> MissingWayland(const EnvironmentReader& environment, DisplayConnection* held)
{
    const char* value = environment("WAYLAND_DISPLAY");
    // An empty variable counts as unset, so name has at least one character for front() below.
    const std::string name = value && *value ? value : "wayland-0";
    std::string path = name;
    if (name.front() != '/') {
        const char* runtime = environment("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return "XDG_RUNTIME_DIR is not set, so no Wayland display can be found";
        path = std::string(runtime) + "/" + name;
    }
    if (!UnixSocketAccepts(path, false, held))
        return "the Wayland display " + name + " does not answer";
    return std::nullopt;
}

std::string PlatformList(const std::vector<std::string>& arguments, const EnvironmentReader& environment)
{
    // Stops one short of the end, so a last "-platform" with no value after it is ignored.
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == "-platform" || arguments[i] == "--platform")
            return arguments[i + 1];
    }
    if (const char* platform = environment("QT_QPA_PLATFORM"); platform && *platform)
        return platform;
    const char* session = environment("XDG_SESSION_TYPE");
    return session && std::string_view(session) == "wayland" ? "wayland;xcb" : "xcb";
}

}  // namespace

void DisplayConnection::Hold(int fd)
{
    // Lets go of an earlier connection first, which would otherwise leak.
    Close();
    fd_ = fd;
}

void DisplayConnection::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Makes a second Close harmless, such as the destructor's after an explicit one.
    fd_ = -1;
}

std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments,
                                          const EnvironmentReader& environment, const PlatformFinder& platformInstalled,
                                          DisplayConnection* held)
{
    // The toolkit tries the platforms of a list in order and takes the first that starts.
    const std::string list = PlatformList(arguments, environment);
    // Only the first failure is reported, so the message speaks of the platform that was
    // preferred.
    std::optional<std::string> firstReason;
    std::size_t start = 0;
    while (start <= list.size()) {
        // For "wayland;xcb" the entries end at 7 and 11; start then becomes 12, past the size, and
        // the loop ends.
        const std::size_t end = std::min(list.find(';', start), list.size());
        const std::string entry = list.substr(start, end - start);
        const std::string name = entry.substr(0, entry.find(':'));  // options follow a colon
        // Moved on before the checks, because the continue for an empty name would otherwise
        // repeat the same entry forever.
        start = end + 1;
        std::optional<std::string> reason;
        if (name.empty())
            continue;
        if (!platformInstalled(name))
            reason = "the window platform \"" + name + "\" is not installed";
        else if (name == "xcb")
            reason = MissingX11(environment, held);
        else if (name == "wayland" || name == "wayland-egl")
            reason = MissingWayland(environment, held);
        else
            return std::nullopt;
        if (!reason)
            return std::nullopt;
        if (!firstReason)
            firstReason = reason;
    }
    // No reason was recorded if every name was empty, as in ";".
    return firstReason ? firstReason : std::optional<std::string>("no window platform is named");
}

}  // namespace kelvora
