#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace kelvora::test {

// A fresh folder under the test's temporary folder, removed with all it holds at the end.
class TestFolder {
public:
    TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    ~TestFolder();

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// The names directly in a folder, so a test sees any file left behind.
std::set<std::string> EntriesOf(const std::filesystem::path& folder);
std::filesystem::perms PermissionsOf(const std::filesystem::path& path);

// What a forked child reported: the text of the error it met (empty when none) and how it ended.
struct ChildOutcome {
    bool exitedNormally = false;
    int exitCode = -1;
    std::string error;
};

// Runs body in a child process, so that a test may lower limits or drop privileges
// without touching the test process. The child reports the what() of any exception.
template <typename Body> ChildOutcome InChild(Body body);

ChildOutcome InChildImpl(void (*run)(void*), void* context);

template <typename Body> ChildOutcome InChild(Body body)
{
    return InChildImpl([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

// Makes the calling process the unprivileged user "nobody" when it runs as root, so that
// the kernel's permission checks apply to it; false when that fails.
bool DropRootPrivileges();

}  // namespace kelvora::test
