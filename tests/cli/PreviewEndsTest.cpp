// A preview of a skin whose PHP never ends: the real kelvora-skin, ended by real signals, must
// leave no PHP and no preview folder behind, and the three pages share one bound in time.
#include "CliTestSupport.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;

// A descriptor that can be polled for the end of process pid (glibc 2.36's header for
// pidfd_open misses its C linkage).
int ProcessHandle(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Waits, without a bound in time, until fd can be read or polled as ended.
void WaitForEvent(int fd)
{
    pollfd watched {fd, POLLIN, 0};
    while (::poll(&watched, 1, -1) < 0 && errno == EINTR) {}
}

// Waits until folder is empty, woken by each entry that goes.
void WaitUntilEmpty(const fs::path& folder)
{
    const int events = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(events, 0);
    ASSERT_GE(::inotify_add_watch(events, folder.c_str(), IN_DELETE | IN_MOVED_FROM), 0);
    alignas(inotify_event) char buffer[4096];
    while (!test::EntriesOf(folder).empty()) {
        const ssize_t got = ::read(events, buffer, sizeof buffer);
        ASSERT_TRUE(got > 0 || errno == EINTR);
    }
    ::close(events);
}

class PreviewEnds : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(test::RunToolInProcess({"--output", skin_.string()}).status, 0);
        const std::string functions = test::ReadBytes(skin_ / "functions.inc.php");
        test::WriteBytes(skin_ / "functions.inc.php", "<?php while(true) sleep(1); ?>" + functions);
        // Previews are made under $XDG_RUNTIME_DIR, here one of the test's own.
        fs::create_directories(runtime_);
        environment_.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
        // The php the program finds says when it runs, through a FIFO, then becomes the real one.
        fs::create_directories(folder_ / "bin");
        ASSERT_EQ(::mkfifo(started_.c_str(), 0600), 0);
        test::WriteBytes(folder_ / "bin" / "php",
                         "#!/bin/sh\necho $$ > '" + started_.string() + "'\nexec '" KELVORA_PHP_PROGRAM "' \"$@\"\n");
        fs::permissions(folder_ / "bin" / "php", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        environment_.push_back("PATH=" + (folder_ / "bin").string() + ":" + (path ? path : "/usr/bin:/bin"));
    }

    pid_t StartPreview()
    {
        const std::string errors = (folder_ / "err.txt").string();
        std::vector<char*> environment;
        for (std::string& entry : environment_)
            environment.push_back(entry.data());
        environment.push_back(nullptr);
        return test::StartProcess(kProgram, {"--from", skin_.string(), "--preview", (folder_ / "out").string()},
                                  [&errors, &environment] {
                                      const int out = ::open("/dev/null", O_WRONLY);
                                      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                      environ = environment.data();
                                      return out >= 0 && err >= 0 && ::dup2(out, 1) >= 0 && ::dup2(err, 2) >= 0;
                                  });
    }

    test::TestFolder folder_;
    const fs::path skin_ = folder_ / "skin";
    const fs::path runtime_ = folder_ / "runtime";
    const fs::path started_ = folder_ / "started";
    std::vector<std::string> environment_;
};

class PreviewEndsOnSignal : public PreviewEnds, public testing::WithParamInterface<int> {};

TEST_P(PreviewEndsOnSignal, LeavesNoPhpAndNoPreviewFolder)
{
    // Open before PHP can be there, so PHP's word is never missed and PHP never waits for it.
    const int started = ::open(started_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(started, 0);
    const pid_t program = StartPreview();
    const int programEnd = ProcessHandle(program);
    ASSERT_GE(programEnd, 0);
    std::array<pollfd, 2> watched {{{started, POLLIN, 0}, {programEnd, POLLIN, 0}}};
    while (::poll(watched.data(), watched.size(), -1) < 0 && errno == EINTR) {}
    ASSERT_EQ(watched[1].revents, 0) << "the program ended before PHP ran: " << test::ReadBytes(folder_ / "err.txt");
    char word[32] = {};
    ASSERT_GT(::read(started, word, sizeof word - 1), 0);
    const pid_t php = static_cast<pid_t>(std::atol(word));
    const int phpEnd = ProcessHandle(php);
    ASSERT_GE(phpEnd, 0) << "PHP " << php;
    ASSERT_FALSE(test::EntriesOf(runtime_).empty());

    ::kill(program, GetParam());
    EXPECT_EQ(test::WaitProcess(program), -1);
    WaitForEvent(phpEnd);  // PHP has ended
    WaitUntilEmpty(runtime_);
    for (const int fd : {started, programEnd, phpEnd})
        ::close(fd);
}

// The abbreviated signal name becomes the end of the test's name, such as TERM for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, PreviewEndsOnSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(PreviewEnds, ThreePagesShareOneBoundInTime)
{
    const int started = ::open(started_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const pid_t program = StartPreview();
    EXPECT_EQ(test::WaitProcess(program), 1);
    ::close(started);
    const std::string err = test::ReadBytes(folder_ / "err.txt");
    EXPECT_NE(err.find("kelvora-skin: index.html: PHP was stopped: the preview was still running after 5 s\n"),
              std::string::npos)
        << err;
    for (const char* page : {"normal.html", "no_menu.html"}) {
        EXPECT_NE(err.find("kelvora-skin: " + std::string(page) + ": not rendered: the preview's 5 s were used up\n"),
                  std::string::npos)
            << err;
    }
    EXPECT_TRUE(test::EntriesOf(runtime_).empty());
}

}  // namespace
}  // namespace kelvora
