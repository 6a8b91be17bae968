// A preview of a skin whose PHP never ends: the real kelvora-skin, ended by real signals, must
// leave no PHP and no preview folder behind, and the three pages share one bound in time.
#include "CliTestSupport.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sys/types.h>
#include <thread>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;

struct ProcessState {
    pid_t parent = 0;
    char state = '?';
    std::string name;
};

// Reads one process's line in /proc. A process that is gone has no such file, so the text stays
// empty, no parenthesis is found and the result is nullopt.
std::optional<ProcessState> StateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name stands in parentheses and may itself hold spaces or parentheses, so it runs from
    // the first '(' to the last ')'. In "4711 (php) S 4700", close is 9, the state is at 11 and
    // the parent's number starts at 13.
    const std::size_t open = text.find('(');
    const std::size_t close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close + 4 > text.size())
        return std::nullopt;
    ProcessState state;
    state.name = text.substr(open + 1, close - open - 1);
    state.state = text[close + 2];
    state.parent = static_cast<pid_t>(std::atol(text.c_str() + close + 4));
    return state;
}

// The PHP the program started, once it runs.
std::optional<pid_t> PhpChildOf(pid_t program)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str()));
        const std::optional<ProcessState> state = StateOf(pid);
        // The name is checked too, because a child between fork and exec still carries the
        // program's own name. A process that ended since the listing has no state and is passed
        // over.
        if (state && state->parent == program && state->name.starts_with("php"))
            return pid;
    }
    return std::nullopt;
}

// A zombie counts as ended: it runs no more code, but keeps its entry in /proc until its parent
// collects it.
bool Ended(pid_t pid)
{
    const std::optional<ProcessState> state = StateOf(pid);
    return !state || state->state == 'Z' || state->state == 'X';
}

// Asks the condition every 10 ms. It is asked before the deadline is looked at, so it is tried at
// least once.
template <typename Condition> bool Eventually(Condition condition, std::chrono::milliseconds within)
{
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class PreviewEnds : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(test::RunToolInProcess({"--output", skin_.string()}).status, 0);
        const std::string functions = test::ReadBytes(skin_ / "functions.inc.php");
        // The loop goes in front of the skin's own code, so PHP that loads this file never gets
        // past it. The old content has been read in full before the file is written anew.
        test::WriteBytes(skin_ / "functions.inc.php", "<?php while(true) sleep(1); ?>" + functions);
        fs::create_directories(runtime_);
        // Previews are made under $XDG_RUNTIME_DIR, here one of the test's own.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            oldRuntime_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldRuntime_)
            ::setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    pid_t StartPreview()
    {
        const std::string errors = (folder_ / "err.txt").string();
        return test::StartProcess(kProgram, {"--from", skin_.string(), "--preview", (folder_ / "out").string()},
                                  [&errors] {
                                      const int out = ::open("/dev/null", O_WRONLY);
                                      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                      return out >= 0 && err >= 0 && ::dup2(out, 1) >= 0 && ::dup2(err, 2) >= 0;
                                  });
    }

    // Declared before skin_ and runtime_, which are made from it.
    test::TestFolder folder_;
    const fs::path skin_ = folder_ / "skin";
    const fs::path runtime_ = folder_ / "runtime";
    // Empty when the variable was not set, which TearDown must tell apart from a variable set to
    // an empty string.
    std::optional<std::string> oldRuntime_;
};

class PreviewEndsOnSignal : public PreviewEnds, public testing::WithParamInterface<int> {};

TEST_P(PreviewEndsOnSignal, LeavesNoPhpAndNoPreviewFolder)
{
    const pid_t program = StartPreview();
    std::optional<pid_t> php;
    ASSERT_TRUE(Eventually([&] { return (php = PhpChildOf(program)).has_value(); }, 5s));
    // The folder must be there before the signal; otherwise finding it gone afterwards would prove
    // nothing.
    ASSERT_FALSE(test::EntriesOf(runtime_).empty());

    ::kill(program, GetParam());
    // -1 stands for an end that was no normal exit, so a program that catches the signal, cleans
    // up and then calls exit does not pass.
    EXPECT_EQ(test::WaitProcess(program), -1);
    EXPECT_TRUE(Eventually([&] { return Ended(*php); }, 3s)) << "PHP " << *php << " still runs";
    // SIGKILL cannot be caught, so in that case the program itself cannot clean up before it dies.
    // Hence the wait instead of a single look.
    EXPECT_TRUE(Eventually([&] { return test::EntriesOf(runtime_).empty(); }, 3s));
    // Keeps a failed run from leaving an endless PHP behind on the machine.
    if (!Ended(*php))
        ::kill(*php, SIGKILL);
}

// The abbreviated signal name becomes the end of the test's name, such as TERM for SIGTERM.
INSTANTIATE_TEST_SUITE_P(Signals, PreviewEndsOnSignal, testing::Values(SIGTERM, SIGHUP, SIGINT, SIGKILL),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// The first page uses up the whole 5 s, so the other two are reported without being rendered. A
// bound for each page would add up to 15 s.
TEST_F(PreviewEnds, ThreePagesShareOneBoundInTime)
{
    const pid_t program = StartPreview();
    EXPECT_EQ(test::WaitProcess(program), 1);
    const std::string err = test::ReadBytes(folder_ / "err.txt");
    EXPECT_NE(err.find("kelvora-skin: index.html: PHP was stopped: the preview was still running after 5 s\n"),
              std::string::npos)
        << err;
    for (const char* page : {"normal.html", "no_menu.html"}) {
        EXPECT_NE(err.find("kelvora-skin: " + std::string(page) + ": not rendered: the preview's 5 s were used up\n"),
                  std::string::npos)
            << err;
    }
    // No waiting here: the program ended by itself, so its folder must be gone by the time it
    // exits.
    EXPECT_TRUE(test::EntriesOf(runtime_).empty());
}

}  // namespace
}  // namespace kelvora
