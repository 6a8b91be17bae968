#include "TestFolder.h"
#include "saving/PosixFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kelvora {
namespace {

// A save flushes all its files at once and still learns which of them failed: each result
// belongs to its own file, whatever the others did.
TEST(FlushTogether, TellsEachFilesResultApart)
{
    test::TestFolder folder;
    posix::UniqueFd first(::open((folder / "a").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    posix::UniqueFd last(::open((folder / "b").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    posix::UniqueFd reading(pipe[0]);
    posix::UniqueFd writing(pipe[1]);
    ASSERT_TRUE(posix::WriteAll(first.Get(), "bytes"));

    const std::vector<int> fds = {first.Get(), -1, writing.Get(), last.Get()};
    EXPECT_EQ(posix::FlushTogether(fds), (std::vector<int> {0, EBADF, EINVAL, 0}));
    EXPECT_TRUE(posix::FlushTogether({}).empty());
}

}  // namespace
}  // namespace kelvora
