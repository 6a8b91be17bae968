/*
 * Drives the zip writer against a real file system and judges it by what ends up on disk. One part
 * unpacks the result with the system's unzip and compares contents, entry names and permissions.
 * The other part puts something in the way, such as an older zip, a read-only folder, a link, a
 * pipe, a device or a folder, and checks what is replaced and what stays untouched. Listing the
 * folder afterwards is how several tests show that no half-written or temporary file stays beside
 * the zip.
 */
#include "PublishTestSupport.h"
#include "generation/GenerationRun.h"
#include "publishing/PublishingService.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
    // The saved folder bears the zip's name without its extension, so both trees start from a
    // folder called my_skin.
    fs::create_directories(saved);
    ASSERT_TRUE(SaveSkin(documents, saved, KELVORA_TEST_PROGRAM_FOLDER).missingPictures.empty());

    const fs::path zip = folder / "my_skin.zip";
    // Occupying the name with a regular file first makes this run cover replacement as well as
    // writing.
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
    // Mode 0555 takes away the right to create or rename entries in the folder. Root is not bound
    // by it, which is why the write below runs in a child that has dropped its privileges.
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
    // Given back before the checks, because without write permission an ordinary user could not
    // delete the folder's entries.
    fs::permissions(folder.Path(), fs::perms(0755));
    EXPECT_TRUE(outcome.error.starts_with("Cannot create file " + zip.string())) << outcome.error;
    EXPECT_EQ(test::ReadBytes(zip), "an older zip");
    EXPECT_EQ(test::EntriesOf(folder.Path()), std::set<std::string>({"my_skin.zip"}));
}

// Whatever umask unzip runs under, the skin is written only by its owner.
TEST(SkinZip, StoresFilesReadableAndFoldersOpenToAll)
{
    test::TestFolder folder;
    const fs::path zip = folder / "my_skin.zip";
    ProgramPublishing().WriteZip(test::SkinWith({}), zip);
    // With a umask of 022 a file stored as 0666 would still come out as 0644 and hide the mistake.
    // The umask belongs to the whole process and is inherited by unzip, so it is put back before
    // any assertion can leave the test.
    const mode_t umaskBefore = ::umask(0);
    const int unzipped = test::RunQuietly("/usr/bin/unzip", {"-q", zip.string(), "-d", (folder / "unpacked").string()});
    ::umask(umaskBefore);
    ASSERT_EQ(unzipped, 0);
    std::size_t looked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder / "unpacked")) {
        const fs::perms expected = entry.is_directory() ? fs::perms(0755) : fs::perms(0644);
        EXPECT_EQ(test::PermissionsOf(entry.path()), expected) << entry.path();
        ++looked;
    }
    // The iterator does not yield the folder it starts from, so 42 entries are expected below it.
    // The count also keeps the loop from passing by visiting nothing, and must change with the
    // files SkinWith({}) yields.
    EXPECT_EQ(looked, 1u + 2u + 39u);
}

// A name that is no file is left exactly as it was: as root, the zip once replaced /dev/null.
struct TakenNameCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    std::string name;
    std::function<bool(const fs::path&)> make;  // false where it cannot be made (a device without root)
    // The words of the error message, article included: "a pipe" gives "my_skin.zip is a pipe, not
    // a regular file".
    std::string kind;
};

std::ostream& operator<<(std::ostream& stream, const TakenNameCase& takenCase)
{
    return stream << takenCase.name;
}

class SkinZipTakenName : public testing::TestWithParam<TakenNameCase> {};

TEST_P(SkinZipTakenName, IsRefusedAndLeftAsItWas)
{
    test::TestFolder folder;
    const fs::path zip = folder / "my_skin.zip";
    if (!GetParam().make(zip))
        GTEST_SKIP() << "a device node is made only as root";
    // lstat looks at the name itself and would not follow a link put in its place.
    struct stat before {};
    ASSERT_EQ(::lstat(zip.c_str(), &before), 0);
    try {
        ProgramPublishing().WriteZip(test::SkinWith({}), zip);
        FAIL() << "written";
    } catch (const ZipNameTakenError& error) {
        EXPECT_EQ(std::string(error.what()),
                  zip.string() + " is " + GetParam().kind + ", not a regular file; it is left as it is and no zip is written");
    }
    struct stat after {};
    ASSERT_EQ(::lstat(zip.c_str(), &after), 0);
    // The mode holds the file type as well as the permissions, the inode changes if the name is
    // given to another file, and st_rdev holds the device numbers.
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(test::EntriesOf(folder.Path()), std::set<std::string>({"my_skin.zip"}));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SkinZipTakenName,
    testing::Values(
        TakenNameCase {"Fifo", [](const fs::path& zip) { return ::mkfifo(zip.c_str(), 0600) == 0; }, "a pipe"},
        TakenNameCase {"NullDevice",
                       [](const fs::path& zip) {
                           // Character device 1, 3 is the null device on Linux. The user is
                           // checked first, so mknod is not even tried without root.
                           return ::geteuid() == 0 && ::mknod(zip.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
                       },
                       "a device"},
        TakenNameCase {"Folder", [](const fs::path& zip) { return fs::create_directory(zip); }, "a folder"}),
    [](const auto& info) { return info.param.name; });

// A link under the name is itself replaced, never written through.
TEST(SkinZip, ReplacesALinkNotWhatItLeadsTo)
{
    test::TestFolder folder;
    test::WriteBytes(folder / "elsewhere", "not a zip");
    fs::create_symlink(folder / "elsewhere", folder / "my_skin.zip");
    ProgramPublishing().WriteZip(test::SkinWith({}), folder / "my_skin.zip");
    EXPECT_FALSE(fs::is_symlink(folder / "my_skin.zip"));
    EXPECT_EQ(test::ReadBytes(folder / "elsewhere"), "not a zip");
}

TEST(SkinZip, NamesItsFolderAfterTheFile)
{
    // The folder part and the extension go, and a name without an extension stays whole. The last
    // two cases pin down more than path::stem() does, which would give ".zip" and ".." where an
    // empty name is expected.
    EXPECT_EQ(ZipFolderName("out/my_skin.zip"), "my_skin");
    EXPECT_EQ(ZipFolderName("Zimowa"), "Zimowa");
    EXPECT_EQ(ZipFolderName(".zip"), "");
    EXPECT_EQ(ZipFolderName("...zip"), "");
}

}  // namespace
}  // namespace kelvora
