// The real kelvora-skin saving under faults: killed, run side by side, limited, with a closed
// standard output, a full disk, symbolic links and folders it may not write.

#include "ChildProcess.h"
#include "CliTestSupport.h"
#include "SaveTrials.h"

#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EntriesOf;
using test::ReadBytes;
using test::WriteBytes;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;

const std::set<std::string> kSkinEntries = {"functions.inc.php", "index.php", "normal.php", "no_menu.php",
                                            "style.css",         "kv_img",    "gfx"};

class SaveSafety : public testing::Test {
protected:
    test::ProcessResult Save(const fs::path& out, test::StandardOutput output = test::StandardOutput::File)
    {
        return test::RunProcess(kProgram, {"--output", out.string()}, folder_.Path(), std::nullopt, output);
    }

    // The pictures of the skin in out that are there and whole, by their path in the skin.
    std::set<fs::path> WholePictures(const fs::path& out) const
    {
        std::set<fs::path> whole;
        for (const SkinAsset& asset : SkinAssetList) {
            const fs::path inSkin = fs::path(asset.folder) / asset.fileName;
            if (fs::is_regular_file(fs::symlink_status(out / inSkin))
                && ReadBytes(out / inSkin) == ReadBytes(assets_ / inSkin))
                whole.insert(inSkin);
        }
        return whole;
    }

    test::TestFolder folder_;
    const fs::path out_ = folder_ / "skin";
    const fs::path assets_ = AssetFolder(kProgram.parent_path());
};

// --- Killed and concurrent saves ----------------------------------------------------------

TEST_F(SaveSafety, KilledSavesLeaveNoPartialPictureAndTheNextSaveCleansUp)
{
    const unsigned seed = std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    const test::KillTrials trials = test::RunKillTrials(kProgram, folder_.Path(), 25, seed);
    EXPECT_EQ(trials.partialPictures, 0);
    EXPECT_EQ(trials.partialDocuments, 0);
    EXPECT_EQ(trials.temporariesAfterNextSave, 0);
    EXPECT_EQ(trials.incompleteAfterNextSave, 0);
    EXPECT_GT(trials.killed, 0);
}

TEST_F(SaveSafety, TwoSavesIntoOneFolderDoNotMixTheirDocuments)
{
    const test::ConcurrentTrials trials = test::RunConcurrentSaves(kProgram, folder_.Path(), 10);
    EXPECT_EQ(trials.mixedSkins, 0);
    EXPECT_EQ(trials.brokenDocuments, 0);
    EXPECT_EQ(trials.failedSaves, 0);
}

// Two runs that each read the skin back and save it into its folder: both changes survive.
TEST_F(SaveSafety, ReadModifyWritesIntoOneFolderLoseNoUpdate)
{
    const test::ReadModifyWriteTrials trials = test::RunReadModifyWrites(kProgram, folder_.Path(), 10);
    EXPECT_EQ(trials.lostUpdates, 0);
    EXPECT_EQ(trials.failedRuns, 0);
}

// A read while saves of two designs follow one another sees one whole design.
TEST_F(SaveSafety, ReadsDuringSavesSeeOneWholeSkin)
{
    const test::MixedReadTrials trials = test::RunReadsDuringSaves(kProgram, folder_.Path(), 60);
    EXPECT_EQ(trials.mixedReads, 0);
    EXPECT_EQ(trials.failedReads, 0);
}

// A read waits while a save holds the folder, and gives up after 10 s as a save does.
TEST_F(SaveSafety, ReadWaitsForASaveAndGivesUpAsASaveDoes)
{
    ASSERT_EQ(Save(out_).status, 0);
    const int held = ::open(out_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    const test::ProcessResult read =
        test::RunProcess(kProgram, {"--from", out_.string(), "--print-settings"}, folder_.Path());
    ::close(held);
    EXPECT_EQ(read.status, 1);
    EXPECT_EQ(read.err, "kelvora-skin: Cannot read " + out_.string()
                            + ": another save into it has not ended within 10 seconds\n");
    EXPECT_EQ(read.out, "");
    // A shared hold, as another read's, lets it read at once.
    const int reading = ::open(out_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(reading, LOCK_SH), 0);
    EXPECT_EQ(test::RunProcess(kProgram, {"--from", out_.string(), "--print-settings"}, folder_.Path()).status, 0);
    ::close(reading);
}

// A save waits for one that holds the folder, and then saves.
TEST_F(SaveSafety, WaitsWhileAnotherSaveHoldsTheFolder)
{
    fs::create_directory(out_);
    const int held = ::open(out_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const pid_t save = test::StartProcess(kProgram, {"--output", out_.string()}, [] {
        const int null = ::open("/dev/null", O_WRONLY);
        return null >= 0 && ::dup2(null, 1) >= 0;
    });
    ASSERT_GE(save, 0);
    // Once the save has the folder open it is at the lock, which it cannot pass.
    int status = 0;
    while (test::OpensOf(save, out_) == 0)
        ASSERT_EQ(::waitpid(save, &status, WNOHANG), 0) << "the save ended without waiting";
    EXPECT_EQ(::waitpid(save, &status, WNOHANG), 0) << "the save did not wait";
    EXPECT_TRUE(EntriesOf(out_).empty());

    ::close(held);
    ASSERT_EQ(::waitpid(save, &status, 0), save);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(EntriesOf(out_), kSkinEntries);
}

// Temporary files of the programs' own pattern that a killed save left are removed; anything
// else, and those of a save still running, stays.
TEST_F(SaveSafety, NextSaveRemovesOnlyTheTemporaryFilesOfSavesThatDied)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        _exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string alive = std::to_string(::getpid());
    fs::create_directories(out_ / "kv_img");
    fs::create_directories(out_ / "gfx");
    const std::set<std::string> removed = {".index.php." + dead + ".0.tmp", ".style.css." + alive + ".12.tmp",
                                           "kv_img/.logo.gif." + dead + ".3.tmp", "gfx/.p.gif." + dead + ".0.tmp"};
    const std::set<std::string> kept = {".index.php.tmp",
                                        "index.php." + dead + ".0.tmp",
                                        ".notes.txt." + dead + ".0.tmp",
                                        ".index.php.x.0.tmp",
                                        ".index.php." + dead + ".0.tmp.bak",
                                        "kv_img/.logo.gif." + alive + ".0.tmp",
                                        "kv_img/.p.gif." + dead + ".0.tmp",
                                        "gfx/my.gif"};
    for (const auto& names : {removed, kept}) {
        for (const std::string& name : names)
            WriteBytes(out_ / name, "left");
    }

    ASSERT_EQ(Save(out_).status, 0);

    for (const std::string& name : removed)
        EXPECT_FALSE(fs::exists(out_ / name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(ReadBytes(out_ / name), "left") << name;
}

// --- Signals ------------------------------------------------------------------------------

// `kelvora-skin --output DIR | head -1`: the reader is gone before the progress lines come.
TEST_F(SaveSafety, ClosedStandardOutputStillSavesTheWholeSkin)
{
    const test::ProcessResult result = Save(out_, test::StandardOutput::ClosedPipe);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(EntriesOf(out_), kSkinEntries);
    EXPECT_EQ(WholePictures(out_).size(), SkinAssetList.size());
}

TEST_F(SaveSafety, ClosedStandardOutputLeavesTheStatusToTheSave)
{
    fs::create_directory(out_);
    WriteBytes(out_ / "index.php", "old");
    fs::permissions(out_ / "index.php", fs::perms(0444));
    // Forced: "old" is no skin's document, which the save would otherwise not replace.
    const test::ProcessResult result = test::RunProcess(kProgram, {"--output", out_.string(), "--force"},
                                                        folder_.Path(), std::nullopt, test::StandardOutput::ClosedPipe);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kelvora-skin: Cannot create file " + (out_ / "index.php").string() + "\n");
}

// --- Symbolic links -----------------------------------------------------------------------

// A document's name that is a link is replaced by the document; what it points to is left.
TEST_F(SaveSafety, DocumentReplacesALinkAndLeavesItsTarget)
{
    fs::create_directory(out_);
    const fs::path outside = folder_ / "outside";
    WriteBytes(outside, "not the skin's");
    fs::create_symlink(outside, out_ / "index.php");
    fs::create_symlink(folder_ / "nowhere", out_ / "style.css");
    // Links are no skin's documents: without --force the save leaves them, forced it replaces them.
    EXPECT_EQ(Save(out_).status, 2);
    EXPECT_TRUE(fs::is_symlink(out_ / "index.php"));

    ASSERT_EQ(test::RunProcess(kProgram, {"--output", out_.string(), "--force"}, folder_.Path()).status, 0);

    EXPECT_EQ(ReadBytes(outside), "not the skin's");
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
    for (const char* name : {"index.php", "style.css"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out_ / name))) << name;
        EXPECT_GT(fs::file_size(out_ / name), 900u) << name;
    }
}

// A picture's name that is a link, dangling or not, is a picture that exists: kept, not
// written through, and no failure.
TEST_F(SaveSafety, PictureLinksCountAsExistingPictures)
{
    fs::create_directories(out_ / "kv_img");
    fs::create_directories(out_ / "gfx");
    const fs::path outside = folder_ / "mine.gif";
    WriteBytes(outside, "my picture");
    fs::create_symlink(outside, out_ / "gfx" / "p.gif");
    fs::create_symlink(folder_ / "nowhere" / "logo.gif", out_ / "kv_img" / "logo.gif");
    fs::create_symlink("logo.gif", out_ / "kv_img" / "last.gif");

    const test::ProcessResult result = Save(out_);

    EXPECT_EQ(result.status, 0) << result.err;
    // No complaint: the save's one line counts the three as there already.
    EXPECT_EQ(result.err, "kelvora-skin: saved " + out_.string() + ": 5 documents, 31 pictures copied, 3 already there\n");
    EXPECT_EQ(ReadBytes(outside), "my picture");
    EXPECT_FALSE(fs::exists(folder_ / "nowhere"));
    EXPECT_TRUE(fs::is_symlink(out_ / "kv_img" / "logo.gif"));
    EXPECT_TRUE(fs::is_symlink(out_ / "kv_img" / "last.gif"));
    EXPECT_EQ(WholePictures(out_).size(), SkinAssetList.size() - 3);
}

// A picture folder may be a link to a folder that several skins share.
TEST_F(SaveSafety, PictureFolderThatIsALinkIsFollowed)
{
    const fs::path shared = folder_ / "shared-icons";
    fs::create_directories(shared);
    fs::create_directories(out_);
    fs::create_directory_symlink(shared, out_ / "kv_img");

    ASSERT_EQ(Save(out_).status, 0);

    EXPECT_TRUE(fs::is_symlink(out_ / "kv_img"));
    EXPECT_EQ(EntriesOf(shared).size(), 28u);
    EXPECT_EQ(WholePictures(out_).size(), SkinAssetList.size());
}

// A skin from elsewhere whose picture folders are links: reading it says where they lead,
// and saving it back says where its pictures went when that is outside the skin folder.
TEST_F(SaveSafety, PictureFoldersThatAreLinksAreReportedWhenReadAndSaved)
{
    const fs::path shared = folder_ / "shared-gfx";
    fs::create_directories(shared);
    fs::create_directories(out_ / "icons");
    fs::create_directory_symlink(shared, out_ / "gfx");
    fs::create_directory_symlink(out_ / "icons", out_ / "kv_img");
    WriteBytes(folder_ / "logo.gif", "GIF89a");
    fs::create_symlink(folder_ / "logo.gif", out_ / "icons" / "logo.gif");
    ASSERT_EQ(Save(out_).status, 0);
    fs::remove_all(shared);
    fs::create_directories(shared);

    const test::ProcessResult result =
        test::RunProcess(kProgram, {"--from", out_.string(), "--output", out_.string()}, folder_.Path());
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string in = " in " + out_.string() + " is a symbolic link to ";
    for (const std::string& line :
         {"kelvora-skin: kv_img" + in + (out_ / "icons").string() + "\n",
          "kelvora-skin: kv_img/logo.gif" + in + (folder_ / "logo.gif").string() + ", outside the skin folder\n",
          "kelvora-skin: gfx" + in + shared.string() + ", outside the skin folder\n",
          "kelvora-skin: 6 pictures written into " + shared.string()
              + ", outside the skin folder: gfx is a symbolic link there\n"})
        EXPECT_NE(result.err.find(line), std::string::npos) << line << result.err;
    EXPECT_EQ(result.err.find("pictures written into " + (out_ / "icons").string()), std::string::npos);
    EXPECT_EQ(EntriesOf(shared).size(), 6u);
}

// A dangling picture link is reported with the name it holds, not as a link to itself.
TEST_F(SaveSafety, DanglingPictureLinksAreReportedWithTheirTargets)
{
    ASSERT_EQ(Save(out_).status, 0);
    fs::remove(out_ / "gfx" / "poll.gif");
    fs::create_symlink("/nonexistent/x.gif", out_ / "gfx" / "poll.gif");
    fs::remove(out_ / "kv_img" / "logo.gif");
    fs::create_symlink("gone.gif", out_ / "kv_img" / "logo.gif");

    const test::ProcessResult result = test::RunProcess(kProgram, {"--from", out_.string(), "--check"}, folder_.Path());
    const std::string in = " in " + out_.string() + " is a symbolic link to ";
    for (const std::string& line :
         {"kelvora-skin: kv_img/logo.gif" + in + (out_ / "kv_img" / "gone.gif").string() + "; nothing is there\n",
          "kelvora-skin: gfx/poll.gif" + in + "/nonexistent/x.gif, outside the skin folder; nothing is there\n"})
        EXPECT_NE(result.err.find(line), std::string::npos) << line << result.err;
}

// --- Pictures that could not be copied ------------------------------------------------------

TEST_F(SaveSafety, PictureFolderThatIsAFileIsReportedAfterTheSave)
{
    fs::create_directory(out_);
    WriteBytes(out_ / "kv_img", "a file");

    const test::ProcessResult result = Save(out_);

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kelvora-skin: 28 of 34 pictures could not be copied:\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("  kv_img/folder_new.gif: cannot write " + (out_ / "kv_img/folder_new.gif").string()
                              + ": Not a directory\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.err.find("gfx/"), std::string::npos) << result.err;
    EXPECT_EQ(EntriesOf(out_), kSkinEntries);
    EXPECT_EQ(EntriesOf(out_ / "gfx").size(), 6u);
}

// A program without its pictures beside it still saves the documents, and says so.
TEST_F(SaveSafety, MissingPicturesOfTheProgramAreReported)
{
    const fs::path lonely = folder_ / "bin";
    fs::create_directories(lonely / "generator" / "gfx");
    fs::copy_file(kProgram, lonely / "kelvora-skin");
    fs::copy_file(assets_ / "gfx" / "p.gif", lonely / "generator" / "gfx" / "p.gif");

    const test::ProcessResult result =
        test::RunProcess(lonely / "kelvora-skin", {"--output", out_.string()}, folder_.Path());

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("kelvora-skin: 33 of 34 pictures could not be copied:\n"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("  kv_img/last.gif: cannot read " + (lonely / "generator/kv_img/last.gif").string()
                              + ": No such file or directory\n"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(EntriesOf(out_), kSkinEntries);
    EXPECT_EQ(EntriesOf(out_ / "gfx"), std::set<std::string> {"p.gif"});
}

TEST_F(SaveSafety, PicturesAlreadyThereAreNoFailure)
{
    ASSERT_EQ(Save(out_).status, 0);
    WriteBytes(out_ / "kv_img" / "logo.gif", "my own logo");
    const test::ProcessResult again = Save(out_);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.err, "kelvora-skin: saved " + out_.string() + ": 5 documents, 0 pictures copied, 34 already there\n");
    EXPECT_EQ(ReadBytes(out_ / "kv_img" / "logo.gif"), "my own logo");
}

// A tmpfs of 64 KiB holds the documents and some pictures; the rest are reported and none is
// left half written.
TEST_F(SaveSafety, FullDiskIsReportedAndLeavesOnlyWholePictures)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    fs::create_directory(out_);
    if (::mount("tmpfs", out_.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount {out_};

    const test::ProcessResult result = Save(out_);

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(" pictures could not be copied:\n"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(": No space left on device\n"), std::string::npos) << result.err;
    std::size_t present = 0;
    for (const char* folder : {"kv_img", "gfx"})
        present += EntriesOf(out_ / folder).size();
    EXPECT_EQ(WholePictures(out_).size(), present);
    EXPECT_LT(present, SkinAssetList.size());
    EXPECT_EQ(EntriesOf(out_), kSkinEntries);
}

// --- A folder without any write bit -----------------------------------------------------------

// Refused by the program itself, so root too gets the message and the folder stays empty.
TEST_F(SaveSafety, FolderWithoutAnyWriteBitIsRefused)
{
    fs::create_directory(out_);
    fs::permissions(out_, fs::perms(0555));
    const test::ProcessResult result = Save(out_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "kelvora-skin: Cannot create file " + (out_ / "functions.inc.php").string() + "\n");
    EXPECT_TRUE(EntriesOf(out_).empty());
}

}  // namespace
}  // namespace kelvora
