// Names that must lead to a regular file: looked at before they are opened, so that a pipe,
// a device or a socket under the name is refused at once instead of blocking or being acted on.

#include "files/NamedFile.h"
#include "settings/SettingsFile.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

struct NamedCase {
    std::string name;
    // Makes what the name leads to; false when it cannot be made here (a device without root).
    std::function<bool(const fs::path& name, const fs::path& folder)> make;
    FileKind kind;
    std::string settingsMessage;  // what a settings file of that name is refused with; "" when read
};

std::ostream& operator<<(std::ostream& stream, const NamedCase& namedCase)
{
    return stream << namedCase.name;
}

bool MakeSocket(const fs::path& name)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    name.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A real device node in the test's folder, as only root may make one: the null device's
// numbers, 1 and 3, and the zero device's, which never ends.
std::function<bool(const fs::path&, const fs::path&)> Device(unsigned minor)
{
    return [minor](const fs::path& name, const fs::path&) {
        return ::geteuid() == 0 && ::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    };
}

std::vector<NamedCase> NamedCases()
{
    return {
        {"RegularFile",
         [](const fs::path& name, const fs::path&) {
             test::WriteBytes(name, R"({"SiteName": "read"})");
             return true;
         },
         FileKind::Regular, ""},
        {"LinkToARegularFile",
         [](const fs::path& name, const fs::path& folder) {
             test::WriteBytes(folder / "real.json", R"({"SiteName": "read"})");
             fs::create_symlink(folder / "real.json", name);
             return true;
         },
         FileKind::Regular, ""},
        {"Missing", [](const fs::path&, const fs::path&) { return true; }, FileKind::Missing, "does not exist"},
        {"DanglingLink",
         [](const fs::path& name, const fs::path& folder) {
             fs::create_symlink(folder / "nowhere", name);
             return true;
         },
         FileKind::Missing, "does not exist"},
        {"Folder",
         [](const fs::path& name, const fs::path&) { return fs::create_directory(name); },
         FileKind::Folder, "is a folder, not a file"},
        // A FIFO without a writer: opening it to read would wait for one for ever.
        {"Fifo",
         [](const fs::path& name, const fs::path&) { return ::mkfifo(name.c_str(), 0600) == 0; },
         FileKind::Pipe, "is a pipe, not a regular file; give a settings file, or - for standard input"},
        {"LinkToAFifo",
         [](const fs::path& name, const fs::path& folder) {
             return ::mkfifo((folder / "fifo").c_str(), 0600) == 0
                 && (fs::create_symlink(folder / "fifo", name), true);
         },
         FileKind::Pipe, "is a pipe, not a regular file; give a settings file, or - for standard input"},
        {"Socket", [](const fs::path& name, const fs::path&) { return MakeSocket(name); }, FileKind::Socket,
         "is a socket, not a regular file; give a settings file, or - for standard input"},
        {"NullDevice", Device(3), FileKind::Device, "is a device, not a regular file; give a settings file, or - for standard input"},
        {"ZeroDevice", Device(5), FileKind::Device, "is a device, not a regular file; give a settings file, or - for standard input"},
    };
}

class NamedFileTest : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedFileTest, OnlyARegularFileIsOpened)
{
    const test::TestFolder folder;
    const fs::path name = folder / "settings.json";
    if (!GetParam().make(name, folder.Path()))
        GTEST_SKIP() << "a device node is made only as root";

    EXPECT_EQ(LookAtNamedFile(name).kind, GetParam().kind);
    const NamedFile opened = OpenRegularFile(name);
    EXPECT_EQ(opened.look.kind, GetParam().kind);
    EXPECT_EQ(opened.fd.IsOpen(), GetParam().kind == FileKind::Regular);
}

TEST_P(NamedFileTest, SettingsFileIsReadOnlyFromARegularFile)
{
    const test::TestFolder folder;
    const fs::path name = folder / "settings.json";
    if (!GetParam().make(name, folder.Path()))
        GTEST_SKIP() << "a device node is made only as root";

    SkinSettings settings;
    if (GetParam().settingsMessage.empty()) {
        ApplySettingsFile(name, settings);
        EXPECT_EQ(settings.Text(SettingId::SiteName), "read");
        return;
    }
    try {
        ApplySettingsFile(name, settings);
        FAIL() << "read";
    } catch (const InputError& error) {
        EXPECT_EQ(std::string(error.what()), "settings file \"" + name.string() + "\" " + GetParam().settingsMessage);
        if (error.Problem().fault == InputFault::FileNotRegular) {
            EXPECT_EQ(error.Problem().fileKind, GetParam().kind);
        }
    }
    EXPECT_EQ(settings, SkinSettings());
}

INSTANTIATE_TEST_SUITE_P(Kinds, NamedFileTest, testing::ValuesIn(NamedCases()),
                         [](const auto& info) { return info.param.name; });

// The name is looked at again through the descriptor: what it opened is what was checked.
TEST(NamedFileTest, OpenedFileReadsInBlockingMode)
{
    const test::TestFolder folder;
    test::WriteBytes(folder / "a", "abc");
    const NamedFile opened = OpenRegularFile(folder / "a");
    ASSERT_TRUE(opened.fd.IsOpen());
    EXPECT_EQ(::fcntl(opened.fd.Get(), F_GETFL) & O_NONBLOCK, 0);
    char bytes[4] {};
    EXPECT_EQ(::read(opened.fd.Get(), bytes, sizeof bytes), 3);
}

}  // namespace
}  // namespace kelvora
