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

// Why the window toolkit would find no display to open the window on, or nothing when it
// will. The toolkit itself aborts the process when its platform cannot start, so the
// program asks first: the platform comes from "-platform NAME" among the arguments, else
// QT_QPA_PLATFORM, else the desktop's default (X11, and Wayland first in a Wayland
// session); a platform must be installed, X11 and Wayland need a display server that
// accepts a connection, and every other platform (offscreen among them) is left to the
// toolkit.
std::optional<std::string> MissingDisplay(const std::vector<std::string>& arguments,
                                          const EnvironmentReader& environment,
                                          const PlatformFinder& platformInstalled);

}  // namespace kelvora
