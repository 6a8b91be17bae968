// A password must not reach a core file: none is written while it is held, and the core of
// the process once it is gone holds none of its bytes, of buffers moved from neither.

#include "TestFolder.h"
#include "publishing/SkinPublisher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <elf.h>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr int kNoCores = 3;  // a child's exit status: no core can be written here

// The passwords live in the test only masked, so that no copy of the test's own is found.
constexpr char kMask = 0x2A;

std::string Masked(std::string_view plain)
{
    std::string masked(plain);
    for (char& c : masked)
        c ^= kMask;
    return masked;
}

// As a terminal read gives it: the bytes in a buffer reserved once.
std::string Unmasked(const std::string& masked)
{
    std::string plain;
    plain.reserve(masked.size());
    for (const char c : masked)
        plain += static_cast<char>(c ^ kMask);
    return plain;
}

// The ranges of memory a core holds, from its program headers: the notes (registers) left out.
std::vector<std::string_view> MemoryOf(const std::string& core)
{
    std::vector<std::string_view> ranges;
    if (core.size() < sizeof(Elf64_Ehdr))
        return ranges;
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(core.data());
    for (int i = 0; i < header->e_phnum; ++i) {
        const std::size_t at = header->e_phoff + static_cast<std::size_t>(i) * header->e_phentsize;
        if (at + sizeof(Elf64_Phdr) > core.size())
            break;
        const auto* segment = reinterpret_cast<const Elf64_Phdr*>(core.data() + at);
        if (segment->p_type == PT_LOAD && segment->p_offset + segment->p_filesz <= core.size())
            ranges.emplace_back(core.data() + segment->p_offset, segment->p_filesz);
    }
    return ranges;
}

bool Holds(const std::vector<std::string_view>& memory, const std::string& masked)
{
    for (std::string_view range : memory) {
        for (std::size_t at = 0; at + masked.size() <= range.size(); ++at) {
            std::size_t same = 0;
            while (same < masked.size() && range[at + same] == static_cast<char>(masked[same] ^ kMask))
                ++same;
            if (same == masked.size())
                return true;
        }
    }
    return false;
}

std::optional<fs::path> CoreIn(const fs::path& folder)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("core"))
            return entry.path();
    }
    return std::nullopt;
}

// What the program does with an answer: moved into the question's result, out of it and once
// more, as the login does; the objects moved from outlive the secret, as members would.
struct Trail {
    std::optional<Secret> asked;
    Secret taken;
};

void HandOn(const std::string& masked, Trail& trail)
{
    trail.asked = Secret(Unmasked(masked));
    trail.taken = std::move(*trail.asked);
    const Secret kept = std::move(trail.taken);
}

class SecretInCore : public testing::Test {
protected:
    void SetUp() override
    {
        const std::string pattern = test::ReadBytes("/proc/sys/kernel/core_pattern");
        if (pattern.starts_with('|') || pattern.find('/') != std::string::npos)
            GTEST_SKIP() << "core files go elsewhere here (core_pattern " << pattern << ")";
    }

    // A child that aborts, inside a NoCoreDumps or after it; how it ended and its core, if any.
    std::pair<int, std::optional<std::string>> AbortedChild(bool whileHeld)
    {
        const fs::path folder = folder_ / (whileHeld ? "held" : "after");
        fs::create_directories(folder);
        const pid_t child = ::fork();
        if (child == 0) {
            // Ample for this process; bounded, since a sanitizer's shadow memory would make a huge one.
            rlimit limit {};
            ::getrlimit(RLIMIT_CORE, &limit);
            limit.rlim_cur = std::min<rlim_t>(rlim_t {512} << 20, limit.rlim_max);
            if (limit.rlim_cur == 0 || ::chdir(folder.c_str()) != 0 || ::setrlimit(RLIMIT_CORE, &limit) != 0)
                ::_exit(kNoCores);
            {
                const NoCoreDumps guard;
                for (const std::string& masked : passwords_)
                    HandOn(masked, *new Trail);  // kept to the end, and beyond
                if (whileHeld)
                    ::abort();
            }
            ::abort();
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::optional<fs::path> core = CoreIn(folder);
        return {status, core ? std::optional<std::string>(test::ReadBytes(*core)) : std::nullopt};
    }

    test::TestFolder folder_;
    // One short enough for the string's own buffer, one that needs the heap.
    const std::vector<std::string> passwords_ = {Masked("hunter2pass"),
                                                 Masked("correct horse battery staple, and more of it")};
};

TEST_F(SecretInCore, NoCoreWhileAPasswordIsHeld)
{
    const auto [status, core] = AbortedChild(true);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoCores)
        GTEST_SKIP() << "core files are limited to nothing here";
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_FALSE(WCOREDUMP(status));
    EXPECT_FALSE(core.has_value());
}

TEST_F(SecretInCore, TheCoreAfterHoldsNoByteOfIt)
{
    const auto [status, core] = AbortedChild(false);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoCores)
        GTEST_SKIP() << "core files are limited to nothing here";
    ASSERT_TRUE(WIFSIGNALED(status));
    if (!WCOREDUMP(status) || !core)
        GTEST_SKIP() << "no core file was written here, so there is nothing to read";
    const std::vector<std::string_view> memory = MemoryOf(*core);
    ASSERT_FALSE(memory.empty());
    for (const std::string& masked : passwords_) {
        EXPECT_FALSE(Holds(memory, masked));
        // What a move out of a short string leaves: all but the first byte.
        EXPECT_FALSE(Holds(memory, masked.substr(1)));
    }
}

}  // namespace
}  // namespace kelvora
