#include "PublishTestSupport.h"
#include "generation/GenerationRun.h"
#include "publishing/PublishingService.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Unpacked with the system's own unzip, the zip is the folder a save writes, byte for byte.
TEST(SkinZip, UnpacksToTheSavedFolder)
{
    test::TestFolder folder;
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    const fs::path saved = folder / "saved" / "my_skin";
    fs::create_directories(saved);
    ASSERT_TRUE(SaveSkin(documents, saved, KELVORA_TEST_PROGRAM_FOLDER).missingPictures.empty());

    const fs::path zip = folder / "my_skin.zip";
    test::WriteBytes(zip, "an older zip");
    ProgramPublishing().WriteZip(SkinFiles(documents, AssetFolder(KELVORA_TEST_PROGRAM_FOLDER)), zip);
    ASSERT_EQ(test::RunQuietly("/usr/bin/unzip", {"-q", zip.string(), "-d", (folder / "unpacked").string()}), 0);

    EXPECT_EQ(test::FilesUnder(folder / "unpacked" / "my_skin"), test::FilesUnder(saved));
    EXPECT_EQ(test::EntriesOf(folder / "unpacked"), std::set<std::string>({"my_skin"}));
    EXPECT_EQ(test::EntriesOf(folder.Path()), std::set<std::string>({"my_skin.zip", "saved", "unpacked"}));
}

TEST(SkinZip, AnUnwritableFolderKeepsTheOldZip)
{
    test::TestFolder folder;
    const fs::path zip = folder / "my_skin.zip";
    test::WriteBytes(zip, "an older zip");
    fs::permissions(folder.Path(), fs::perms(0555));
    // Read and loaded before the child gives up root: a build tree in root's home is root's alone.
    const std::vector<SkinFile> files = test::SkinWith({});
    const std::unique_ptr<PublishingService> publishing =
        LoadPublishing(PublishingPluginPaths(KELVORA_TEST_PROGRAM_FOLDER));
    const test::ChildOutcome outcome = test::InChild([&] {
        if (!test::DropRootPrivileges())
            throw std::runtime_error("cannot become an ordinary user");
        publishing->WriteZip(files, zip);
    });
    fs::permissions(folder.Path(), fs::perms(0755));
    EXPECT_TRUE(outcome.error.starts_with("Cannot create file " + zip.string())) << outcome.error;
    EXPECT_EQ(test::ReadBytes(zip), "an older zip");
    EXPECT_EQ(test::EntriesOf(folder.Path()), std::set<std::string>({"my_skin.zip"}));
}

TEST(SkinZip, NamesItsFolderAfterTheFile)
{
    EXPECT_EQ(ZipFolderName("out/my_skin.zip"), "my_skin");
    EXPECT_EQ(ZipFolderName("Zimowa"), "Zimowa");
    EXPECT_EQ(ZipFolderName(".zip"), "");
    EXPECT_EQ(ZipFolderName("...zip"), "");
}

}  // namespace
}  // namespace kelvora
