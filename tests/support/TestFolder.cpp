/*
 * Gives tests a folder that cleans up after itself, plain helpers that read, write and list files,
 * and a way to run code in a forked child. The child's error text comes back through a pipe and
 * its exit through waitpid, so a test can change limits or privileges there and judge the outcome
 * in the parent. The file helpers throw on failure, while the clean-up ignores errors because it
 * runs in a destructor.
 */
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvora::test {

namespace fs = std::filesystem;

TestFolder::TestFolder()
{
    // mkdtemp writes the final name over the six X's, so the pattern has to be a string of our own
    // that can be changed.
    std::string pattern = (fs::path(testing::TempDir()) / "kelvora-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a test folder");
    path_ = pattern;
}

TestFolder::~TestFolder()
{
    // Tests lock folders and files; unlock everything so that it can be removed.
    std::error_code ignored;
    // The walk below does not visit the top folder itself, and could not enter it while it is
    // locked.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (auto it = fs::recursive_directory_iterator(path_, ignored); it != fs::recursive_directory_iterator();
         it.increment(ignored)) {
        // Changing permissions follows a link, so links are passed over to leave their targets,
        // perhaps outside the folder, untouched. A subfolder is unlocked here before the increment
        // steps into it.
        if (!it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path_, ignored);
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Small writes stay in the buffer until the flush; without it a full disk would show only in
    // the destructor, which reports nothing.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::set<std::string> EntriesOf(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

fs::perms PermissionsOf(const fs::path& path)
{
    return fs::status(path).permissions();
}

ChildOutcome InChildImpl(void (*run)(void*), void* context)
{
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        ::close(channel[0]);
        std::string error;
        int code = 0;
        try {
            run(context);
        } catch (const std::exception& e) {
            error = e.what();
            code = 1;
        }
        // The child leaves with _exit, so it runs none of the exit handlers and flushes none of
        // the buffers it copied from the test process. Code 1 means an exception was caught, 2
        // that its text could not be sent.
        if (!error.empty() && ::write(channel[1], error.data(), error.size()) < 0)
            code = 2;
        ::_exit(code);
    }
    ::close(channel[1]);
    ChildOutcome outcome;
    char buffer[512];
    // Reads until the end of the pipe, which comes only when every writing end is closed; that is
    // why the parent has closed its own. Waiting for the child comes after this, as a child with a
    // text larger than the pipe holds would otherwise block for ever.
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        outcome.error.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    outcome.exitedNormally = WIFEXITED(status);
    // A child ended by a signal has no exit code and is reported as -1.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

bool DropRootPrivileges()
{
    if (::geteuid() != 0)
        return true;
    constexpr gid_t kNoGroup = 65534;
    constexpr uid_t kNobody = 65534;
    // The order matters: once the user id is given up, the process may no longer change its
    // groups.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0;
}

}  // namespace kelvora::test
