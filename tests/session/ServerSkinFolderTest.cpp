#include "session/ServerSkinFolder.h"

#include "TestFolder.h"

#include <gtest/gtest.h>

#include <system_error>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Files read from a server go into a folder as they were read, and never through a link
// someone put in a folder's place.
TEST(ServerSkinFolder, WritesTheFilesAndRefusesALinkInAFoldersPlace)
{
    test::TestFolder folder;
    const std::vector<SkinFile> files {{"index.php", "<?php\r\n"}, {"kv_img/logo.gif", "GIF89a"}, {"gfx/a.gif", "GIF"}};
    WriteFilesInto(folder / "skin", files);
    for (const SkinFile& file : files)
        EXPECT_EQ(test::ReadBytes(folder / "skin" / file.path), file.bytes) << file.path;
    EXPECT_EQ(test::EntriesOf(folder / "skin"), std::set<std::string>({"index.php", "kv_img", "gfx"}));

    fs::create_directories(folder / "elsewhere");
    fs::create_directories(folder / "linked");
    fs::create_directory_symlink(folder / "elsewhere", folder / "linked" / "kv_img");
    EXPECT_THROW(WriteFilesInto(folder / "linked", files), std::system_error);
    EXPECT_TRUE(test::EntriesOf(folder / "elsewhere").empty());
}

}  // namespace
}  // namespace kelvora
