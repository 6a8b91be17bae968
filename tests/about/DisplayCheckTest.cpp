// The window program's look for a display before the toolkit starts: real sockets that
// answer or do not, and the environment as the program would find it.

#include "app/DisplayCheck.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <map>

namespace kelvora {
namespace {

class FakeEnvironment {
public:
    explicit FakeEnvironment(std::map<std::string, std::string> values) : values_(std::move(values)) {}

    EnvironmentReader Reader() const
    {
        return [this](const char* name) -> const char* {
            const auto found = values_.find(name);
            return found == values_.end() ? nullptr : found->second.c_str();
        };
    }

private:
    std::map<std::string, std::string> values_;
};

// A listening socket, closed at the end of the test.
class Listener {
public:
    ~Listener()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    bool ListenUnix(const std::string& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        return ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 4) == 0;
    }

    // Listens on 127.0.0.1 at the port of an X display number; the number taken, or -1.
    int ListenAsXDisplay()
    {
        for (int number = 150; number < 250; ++number) {
            fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 4) == 0)
                return number;
            ::close(fd_);
            fd_ = -1;
        }
        return -1;
    }

    // The next connection made to it; -1 when none is waiting.
    int Accept() const { return ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK); }

private:
    int fd_ = -1;
};

// Whether the client at the other end of a connection the listener accepted has closed it.
bool PeerClosed(int accepted)
{
    char byte = 0;
    return ::recv(accepted, &byte, 1, 0) == 0;
}

std::optional<std::string> Check(const std::map<std::string, std::string>& environment,
                                 const std::vector<std::string>& arguments = {"kelvora-skin-generator"})
{
    const FakeEnvironment fake(environment);
    // Every platform counts as installed but "bogus".
    return MissingDisplay(arguments, fake.Reader(), [](const std::string& name) { return name != "bogus"; });
}

TEST(DisplayCheckTest, WithoutAnyDisplayNamesWhatIsMissing)
{
    EXPECT_EQ(Check({}), "DISPLAY is not set");
    EXPECT_EQ(Check({{"DISPLAY", ""}}), "DISPLAY is not set");
    EXPECT_EQ(Check({{"DISPLAY", "nonsense"}}), "DISPLAY \"nonsense\" names no display");
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "xcb"}}), "DISPLAY is not set");
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "wayland"}}),
              "XDG_RUNTIME_DIR is not set, so no Wayland display can be found");
}

TEST(DisplayCheckTest, DisplayWithoutServerDoesNotAnswer)
{
    // A display number past any server this machine runs.
    EXPECT_EQ(Check({{"DISPLAY", ":6093.0"}}), "the display :6093.0 does not answer");
    EXPECT_EQ(Check({{"DISPLAY", "unix:6093"}}), "the display unix:6093 does not answer");
    test::TestFolder runtime;
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", runtime.Path().string()}}),
              "the Wayland display wayland-0 does not answer");
}

TEST(DisplayCheckTest, ServerThatAnswersIsADisplay)
{
    Listener x;
    const int number = x.ListenAsXDisplay();
    ASSERT_GE(number, 0);
    EXPECT_EQ(Check({{"DISPLAY", "127.0.0.1:" + std::to_string(number)}}), std::nullopt);
    EXPECT_EQ(Check({{"DISPLAY", "127.0.0.1:" + std::to_string(number) + ".0"}}), std::nullopt);

    test::TestFolder runtime;
    Listener wayland;
    ASSERT_TRUE(wayland.ListenUnix((runtime.Path() / "wayland-7").string()));
    const std::string folder = runtime.Path().string();
    EXPECT_EQ(Check({{"XDG_SESSION_TYPE", "wayland"}, {"XDG_RUNTIME_DIR", folder}, {"WAYLAND_DISPLAY", "wayland-7"}}),
              std::nullopt);
    // In a Wayland session without a Wayland server, X11 is tried next.
    EXPECT_EQ(Check({{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", "127.0.0.1:" + std::to_string(number)}}),
              std::nullopt);
}

// An X server with no other client starts over when the check's connection closes, so the
// program holds it until the toolkit has connected.
TEST(DisplayCheckTest, TheConnectionThatAnsweredStaysOpenUntilClosed)
{
    Listener x;
    const int number = x.ListenAsXDisplay();
    ASSERT_GE(number, 0);
    const FakeEnvironment environment({{"DISPLAY", "127.0.0.1:" + std::to_string(number)}});
    DisplayConnection held;
    const auto installed = [](const std::string&) { return true; };
    ASSERT_EQ(MissingDisplay({"kelvora-skin-generator"}, environment.Reader(), installed, &held), std::nullopt);
    EXPECT_TRUE(held.IsOpen());
    const int accepted = x.Accept();
    ASSERT_GE(accepted, 0);
    EXPECT_FALSE(PeerClosed(accepted));
    held.Close();
    EXPECT_FALSE(held.IsOpen());
    EXPECT_TRUE(PeerClosed(accepted));
    ::close(accepted);

    // Without an answer nothing is held.
    const FakeEnvironment nobody(std::map<std::string, std::string> {{"DISPLAY", ":6093"}});
    EXPECT_NE(MissingDisplay({"kelvora-skin-generator"}, nobody.Reader(), installed, &held), std::nullopt);
    EXPECT_FALSE(held.IsOpen());
}

TEST(DisplayCheckTest, PlatformsWithoutDisplayServerAreLeftToTheToolkit)
{
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "offscreen"}}), std::nullopt);
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "xcb;offscreen"}}), std::nullopt);
    EXPECT_EQ(Check({}, {"kelvora-skin-generator", "-platform", "offscreen"}), std::nullopt);
    // The argument wins over the environment, as in the toolkit.
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "offscreen"}}, {"kelvora-skin-generator", "-platform", "xcb"}),
              "DISPLAY is not set");
}

TEST(DisplayCheckTest, PlatformThatIsNotInstalledIsNamed)
{
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "bogus"}}), "the window platform \"bogus\" is not installed");
    EXPECT_EQ(Check({}, {"kelvora-skin-generator", "-platform", "bogus"}),
              "the window platform \"bogus\" is not installed");
    // The next platform of a list is tried, as the toolkit does.
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "bogus;offscreen"}}), std::nullopt);
    EXPECT_EQ(Check({{"QT_QPA_PLATFORM", "bogus;xcb"}}), "the window platform \"bogus\" is not installed");
}

}  // namespace
}  // namespace kelvora
