// Writing through folder descriptors: a folder whose name is swapped for a link while a save
// writes into it sends nothing elsewhere. The races are made deterministic with a real FIFO
// that the save reads a picture from, and with the save's own guard.
#include "TestFolder.h"
#include "generation/GenerationRun.h"
#include "saving/PosixFile.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EntriesOf;
using test::ReadBytes;
using test::WriteBytes;

const fs::path kProgramFolder = KELVORA_TEST_PROGRAM_FOLDER;

SkinDocumentSet GeneratedDocuments()
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    return documents;
}

class FolderRace : public testing::Test {
protected:
    test::TestFolder scratch_;
    const fs::path skin_ = scratch_ / "skin";
    const fs::path outside_ = scratch_ / "outside";
};

// Someone who may write into the skin folder swaps kv_img for a link to a folder of theirs
// while the save copies the pictures: the save goes on in the folder it opened, and nothing
// lands in theirs.
TEST_F(FolderRace, PictureFolderSwappedForALinkDuringTheCopiesSendsNothingOutside)
{
    // The program's pictures, the first one a FIFO: the save waits on it mid-copy.
    const fs::path program = scratch_ / "program";
    fs::create_directories(program);
    fs::copy(AssetFolder(kProgramFolder), program / "generator", fs::copy_options::recursive);
    const SkinAsset& first = SkinAssetList.front();
    ASSERT_EQ(first.folder, "kv_img");
    const fs::path fifo = program / "generator" / first.folder / first.fileName;
    const std::string firstPicture = ReadBytes(fifo);
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(skin_);
    fs::create_directories(outside_);

    SaveReport report;
    std::thread save([&] {
        report = SaveSkin(GeneratedDocuments(), skin_, program);
        // A save that never opened the FIFO must not leave the test waiting for it.
        ::close(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    });
    // This open returns once the save has opened the FIFO to read the first picture.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    fs::rename(skin_ / "kv_img", skin_ / "kv_img.moved");
    fs::create_directory_symlink(outside_, skin_ / "kv_img");
    EXPECT_TRUE(posix::WriteAll(writer, firstPicture));
    ::close(writer);
    save.join();

    EXPECT_EQ(EntriesOf(outside_), std::set<std::string> {});
    EXPECT_EQ(EntriesOf(skin_ / "kv_img.moved").size(), 28u);
    EXPECT_EQ(ReadBytes(skin_ / "kv_img.moved" / first.fileName), firstPicture);
    EXPECT_TRUE(report.writtenOutside.empty());
    EXPECT_TRUE(report.missingPictures.empty());
    EXPECT_EQ(report.copiedPictures, SkinAssetList.size());
}

// The documents go into the very folder that was judged under the lock, even when its name
// is given to another folder right after.
TEST_F(FolderRace, DocumentsGoIntoTheFolderTheGuardJudged)
{
    fs::create_directories(skin_);
    const fs::path judged = scratch_ / "judged";
    const auto swapFolder = [&](int folderFd) {
        ASSERT_GE(folderFd, 0);
        fs::rename(skin_, judged);
        fs::create_directory(skin_);
    };

    (void)SaveSkin(GeneratedDocuments(), skin_, kProgramFolder, kFolderLockWait, swapFolder);

    EXPECT_EQ(EntriesOf(skin_), std::set<std::string> {});
    EXPECT_EQ(EntriesOf(judged).size(), 7u);
    EXPECT_GT(fs::file_size(judged / "index.php"), 900u);
}

// The writer's folders: a link is never opened as a folder, and a folder opened goes on
// being the one written into after its name is taken by a link elsewhere.
TEST_F(FolderRace, AFolderOpenedStaysTheOneWrittenInto)
{
    fs::create_directories(skin_ / "gfx");
    fs::create_directories(outside_);
    fs::create_directory_symlink(outside_, skin_ / "kv_img");
    const std::optional<posix::Folder> skin = posix::Folder::Open(skin_);
    ASSERT_TRUE(skin);

    EXPECT_FALSE(skin->Child("kv_img"));
    EXPECT_EQ(errno, ELOOP);
    bool linked = false;
    const std::optional<posix::Folder> followed = skin->ChildFollowingLink("kv_img", linked);
    ASSERT_TRUE(followed);
    EXPECT_TRUE(linked);
    EXPECT_EQ(followed->Where(), fs::canonical(outside_));

    const std::optional<posix::Folder> pictures = skin->Child("gfx");
    ASSERT_TRUE(pictures);
    fs::rename(skin_ / "gfx", skin_ / "gfx.moved");
    fs::create_directory_symlink(outside_, skin_ / "gfx");
    std::optional<posix::TemporaryFile> file = posix::TemporaryFile::CreateIn(*pictures, "p.gif");
    ASSERT_TRUE(file);
    ASSERT_TRUE(posix::WriteAll(file->Fd(), "GIF89a"));
    ASSERT_TRUE(file->Finish());
    ASSERT_TRUE(file->MoveToNewName());

    EXPECT_EQ(EntriesOf(outside_), std::set<std::string> {});
    EXPECT_EQ(ReadBytes(skin_ / "gfx.moved" / "p.gif"), "GIF89a");
}

}  // namespace
}  // namespace kelvora
