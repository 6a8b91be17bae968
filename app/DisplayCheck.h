#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// Reads one environment variable; null when it is not set.
using EnvironmentReader = std::function<const char*(const char*)>;

// Tells whether the toolkit has the window platform of this name ("xcb", "offscreen") installed.
using PlatformFinder = std::function<bool(const std::string&)>;

// The connection that answered the check, held open until Close or the end: an X server
// with no other client starts over (and compiles its keymap again) when its last client
// leaves, and the toolkit's own connection would wait for that, so the check lets go only
// once the toolkit is connected.
class DisplayConnection {
public:
    DisplayConnection() = default;
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    ~DisplayConnection() { Close(); }

    void Hold(int fd);
    bool IsOpen() const { return fd_ >= 0; }
    void Close();

private:
    int fd_ = -1;
};

// Why the window toolkit would find no display to open the window on, or nothing when it
// will. The toolkit itself aborts the process when its platform cannot start, so the
// program asks first: the platform comes from "-platform NAME" among the arguments, else
// QT_QPA_PLATFORM, else the desktop's default (X11, and Wayland first in a Wayland
// session); a platform must be installed, X11 and Wayland need a display server that
// accepts a connection, and every other platform (offscreen among them) is left to the
// toolkit. With held, the connection that answered stays open in it.
std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments,
                                          const EnvironmentReader& environment, const PlatformFinder& platformInstalled,
                                          DisplayConnection* held = nullptr);

}  // namespace kelvora
