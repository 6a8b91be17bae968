// Inputs that are not what they claim, given to the real program: a pipe or a device where a
// file is named, control characters in names. Each is refused with status 2 at once, and the
// node is left as it was.

#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// In arguments, "{fifo}" is a FIFO without a writer, "{device}" a device node made in the
// test's folder (as root only), "{out}" a folder that must not appear.
struct NamedInputCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;  // in standard error, with "{fifo}" and "{device}" replaced
};

std::ostream& operator<<(std::ostream& stream, const NamedInputCase& namedCase)
{
    return stream << namedCase.name;
}

// No server listens on port 9 (discard) of 127.0.0.1: a login never starts.
constexpr char kAddress[] = "sftp://127.0.0.1:9/srv/theme/a";

std::vector<NamedInputCase> NamedInputCases()
{
    return {
        {"SettingsFifo", {"--settings", "{fifo}", "--output", "{out}"}, "settings file \"{fifo}\" is a pipe, not a regular file"},
        {"SettingsDevice", {"--settings", "{device}", "--output", "{out}"}, "settings file \"{device}\" is a device, not a regular file"},
        {"IdentityFifo", {"--publish", kAddress, "--identity", "{fifo}"}, "--identity {fifo} is a pipe, not a regular file"},
        {"KnownHostsFifo", {"--publish", kAddress, "--known-hosts", "{fifo}"}, "--known-hosts {fifo} is a pipe, not a regular file"},
        {"KnownHostsDevice", {"--rollback", kAddress, "--known-hosts", "{device}"}, "--known-hosts {device} is a device"},
        {"ZipOntoFifo", {"--zip", "{fifo}"}, "{fifo} is a pipe, not a regular file; it is left as it is and no zip is written"},
        {"ZipOntoDevice", {"--zip", "{device}"}, "{device} is a device, not a regular file; it is left as it is"},
        // What a terminal would obey is shown escaped.
        {"AddressWithEscapeAndBell", {"--publish", "sftp://ho\x1B]0;x\x07st/theme/a"},
         "bad address sftp://ho\\x1B]0;x\\x07st/theme/a: it holds a control character"},
        {"AddressWithC1", {"--publish", "sftp://host/theme/a\xC2\x9B" "31m"},
         "bad address sftp://host/theme/a\\u009B31m: it holds a control character"},
        {"AddressWithEncodedC1", {"--publish", "sftp://host/theme/a%C2%85b"}, "NAME must be one folder name"},
        {"ZipNameWithEscape", {"--zip", "\x1B[2J\x07.zip"}, "--zip \\x1B[2J\\x07.zip: the file's name, less .zip"},
    };
}

class NamedInputs : public testing::TestWithParam<NamedInputCase> {
protected:
    std::string Expand(std::string text) const
    {
        for (const auto& [mark, path] : {std::pair {std::string("{fifo}"), fifo_}, std::pair {std::string("{device}"), device_},
                                         std::pair {std::string("{out}"), out_}}) {
            for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
                text.replace(at, mark.size(), path.string());
        }
        return text;
    }

    test::TestFolder folder_;
    fs::path fifo_ = folder_ / "pipe.zip";
    fs::path device_ = folder_ / "null.zip";
    fs::path out_ = folder_ / "out";
};

TEST_P(NamedInputs, AreRefusedAndLeftAsTheyWere)
{
    bool usesDevice = false;
    std::vector<std::string> arguments;
    for (const std::string& argument : GetParam().arguments) {
        usesDevice = usesDevice || argument == "{device}";
        arguments.push_back(Expand(argument));
    }
    if (usesDevice && ::geteuid() != 0)
        GTEST_SKIP() << "a device node is made only as root";
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    if (usesDevice) {
        ASSERT_EQ(::mknod(device_.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }

    // With a setsid of its own the program has no terminal to ask on.
    arguments.insert(arguments.begin(), {"-w", KELVORA_SKIN_PROGRAM});
    const test::ProcessResult result = test::RunProcess("/usr/bin/setsid", arguments, folder_.Path());

    EXPECT_EQ(result.status, 2) << result.err;
    EXPECT_NE(result.err.find(Expand(GetParam().message)), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find('\x1B'), std::string::npos);
    EXPECT_EQ(result.err.find('\x07'), std::string::npos);
    EXPECT_EQ(result.err.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(result.out, "");
    struct stat status {};
    ASSERT_EQ(::lstat(fifo_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    if (usesDevice) {
        ASSERT_EQ(::lstat(device_.c_str(), &status), 0);
        EXPECT_TRUE(S_ISCHR(status.st_mode));
        EXPECT_EQ(status.st_rdev, makedev(1, 3));
    }
    EXPECT_FALSE(fs::exists(out_));
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedInputs, testing::ValuesIn(NamedInputCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kelvora
