/*
 * Checks how one document reaches the disk through WriteDocumentFile: its bytes, its permission
 * bits and what happens to whatever already stands at the path. Small helpers build documents of
 * known content or size, and ExpectSaveError compares the whole message of a refused save. Most
 * tests end by listing the folder, so a temporary file left beside the document fails them. The
 * later fixtures make writes fail for real, with a full tmpfs or a file-size limit, and share
 * FailedWrite, which puts an old document in place first and compares it afterwards.
 */
#include "TestFolder.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EntriesOf;
using test::ReadBytes;
using test::WriteBytes;

SkinDocument Document(std::vector<std::string> lines)
{
    // The name is fixed, yet some tests write this document to index.php: the path argument
    // decides which file is made, and the messages quote that path.
    return {"style.css", std::move(lines)};
}

// A document of about `bytes` bytes on disk.
SkinDocument DocumentOfSize(std::size_t bytes)
{
    // 98 characters plus CR LF make 100 bytes on disk, so sizes can be reckoned as lines times
    // 100. The extra line keeps the result above the size asked for: 4'000 gives 41 lines and
    // 4'100 bytes.
    const std::string line(98, 'x');
    return Document(std::vector<std::string>(bytes / 100 + 1, line));
}

// Runs the save and expects a SaveError whose text equals the given one exactly. An exception of
// another type is not caught here and fails the test through gtest.
void ExpectSaveError(const std::function<void()>& save, const std::string& text)
{
    try {
        save();
        ADD_FAILURE() << "no error; expected: " << text;
    } catch (const SaveError& error) {
        EXPECT_EQ(error.what(), text);
    }
}

std::string CannotCreate(const fs::path& path)
{
    return "Cannot create file " + path.string();
}

// --- The on-disk form -------------------------------------------------------------------

struct DiskFormCase {
    const char* what;
    std::vector<std::string> lines;
    std::string bytes;
};

// gtest finds this by argument-dependent lookup and names a failing case by its description
// instead of dumping the struct.
void PrintTo(const DiskFormCase& c, std::ostream* os)
{
    *os << c.what;
}

class OnDiskForm : public testing::TestWithParam<DiskFormCase> {
protected:
    test::TestFolder folder_;
};

TEST_P(OnDiskForm, HoldsEachLineFollowedByCrLf)
{
    const fs::path path = folder_ / "style.css";
    WriteDocumentFile(Document(GetParam().lines), path);
    EXPECT_EQ(ReadBytes(path), GetParam().bytes);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, OnDiskForm, testing::Values(
    DiskFormCase{"no lines give no bytes", {}, ""},
    DiskFormCase{"one empty line", {""}, "\r\n"},
    DiskFormCase{"the last line ends in CR LF too", {"a", "b"}, "a\r\nb\r\n"},
    DiskFormCase{"blanks at line ends and empty lines kept", {"x  ", "", "\t y "}, "x  \r\n\r\n\t y \r\n"},
    DiskFormCase{"a style sheet's trailing empty line", {"body {", "}", ""}, "body {\r\n}\r\n\r\n"},
    DiskFormCase{"Polish letters as single bytes", {"ęłóśż"}, "\xEA\xB3\xF3\xB6\xBF\r\n"},
    DiskFormCase{"characters outside the set as references", {"€ 😀"}, "&#8364; &#128512;\r\n"},
    DiskFormCase{"no byte-order mark", {"\xEF\xBB\xBFx"}, "&#65279;x\r\n"}));
// clang-format on

class DocumentFile : public testing::Test {
protected:
    test::TestFolder folder_;
    // Initialised from folder_, so it must stay declared after it.
    const fs::path path_ = folder_ / "style.css";
};

TEST_F(DocumentFile, ReplacesALongerOldFileWhole)
{
    // 5000 old bytes against 5 new ones: writing over the start without truncating would leave
    // 4995 of them behind.
    WriteBytes(path_, std::string(5000, 'o'));
    WriteDocumentFile(Document({"new"}), path_);
    EXPECT_EQ(ReadBytes(path_), "new\r\n");
    EXPECT_EQ(EntriesOf(folder_.Path()), std::set<std::string> {"style.css"});
}

TEST_F(DocumentFile, NewFileGetsTheUsualModeOfTheUmask)
{
    // A new file asks for 0666, and the umask 027 clears group write and all rights of others,
    // which leaves 0640. The umask belongs to the whole process, so it is put back before the
    // check.
    const mode_t previous = ::umask(027);
    WriteDocumentFile(Document({"a"}), path_);
    ::umask(previous);
    EXPECT_EQ(test::PermissionsOf(path_), fs::perms(0640));
}

// A link under the document's name is replaced by the document, as a rename does, whatever it
// points to; the target is never opened, so a link cannot lead the save outside its folder.
struct LinkCase {
    const char* what;
    // Leaves the path empty in the case of a dangling link.
    std::function<void(const fs::path& outside)> makeTarget;  // outside: what the link names
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.what;
}

class DocumentOverALink : public testing::TestWithParam<LinkCase> {
protected:
    test::TestFolder folder_;
};

TEST_P(DocumentOverALink, ReplacesTheLinkAndLeavesWhatItNames)
{
    const fs::path skin = folder_ / "skin";
    fs::create_directory(skin);
    const fs::path outside = folder_ / "outside";
    GetParam().makeTarget(outside);
    // symlink_status reports a missing path as a type of its own instead of throwing, so the
    // dangling case can be compared before and after like the others.
    const auto before = fs::symlink_status(outside).type();
    // A folder or a missing target has no bytes to compare, and the empty string then goes unused.
    const std::string bytesBefore = fs::is_regular_file(outside) ? ReadBytes(outside) : "";
    fs::create_symlink(outside, skin / "style.css");

    WriteDocumentFile(Document({"new"}), skin / "style.css");

    // symlink_status does not follow links, so a regular file here means the link itself is gone.
    // Asking about the path directly would also accept a link to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(skin / "style.css")));
    EXPECT_EQ(ReadBytes(skin / "style.css"), "new\r\n");
    // For the dangling link this shows that nothing was created at the place it names.
    EXPECT_EQ(fs::symlink_status(outside).type(), before);
    if (fs::is_regular_file(outside)) {
        EXPECT_EQ(ReadBytes(outside), bytesBefore);
    }
    EXPECT_EQ(EntriesOf(skin), std::set<std::string> {"style.css"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, DocumentOverALink, testing::Values(
    LinkCase{"a file outside", [](const fs::path& p) { WriteBytes(p, "not the skin's"); }},
    LinkCase{"a read-only file outside", [](const fs::path& p) {
        // A read-only target does not stop the save, unlike a read-only file standing under the
        // document's own name, which ReadOnlyOldFile expects to be refused.
        WriteBytes(p, "locked"); fs::permissions(p, fs::perms(0444)); }},
    LinkCase{"nothing", [](const fs::path&) {}},
    LinkCase{"a folder", [](const fs::path& p) { fs::create_directory(p); }}));
// clang-format on

TEST_F(DocumentFile, MessageNamesTheFullPathOfARelativeOne)
{
    // The working directory is shared by the whole process, so it is remembered here and restored
    // at the end for the tests that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(folder_.Path());
    ExpectSaveError([] { WriteDocumentFile(Document({"a"}), "missing/style.css"); },
                    CannotCreate(folder_ / "missing/style.css"));
    fs::current_path(previous);
}

TEST_F(DocumentFile, MissingFolderCannotBeCreated)
{
    const fs::path path = folder_ / "missing" / "style.css";
    ExpectSaveError([&] { WriteDocumentFile(Document({"a"}), path); }, CannotCreate(path));
    // The writer does not create missing parent folders.
    EXPECT_TRUE(EntriesOf(folder_.Path()).empty());
}

TEST_F(DocumentFile, FolderOfTheDocumentsNameCannotBeCreated)
{
    fs::create_directory(path_);
    ExpectSaveError([&] { WriteDocumentFile(Document({"a"}), path_); }, CannotCreate(path_));
    EXPECT_TRUE(fs::is_directory(path_));
    // The refusal must also leave no temporary file next to the folder.
    EXPECT_EQ(EntriesOf(folder_.Path()), std::set<std::string> {"style.css"});
}

// --- Permission bits of an old file -----------------------------------------------------

class OldFileMode : public testing::TestWithParam<int> {
protected:
    test::TestFolder folder_;
    const fs::path path_ = folder_ / "index.php";
};

std::string ModeName(const testing::TestParamInfo<int>& info)
{
    // "mode", four octal digits and the closing zero take 9 bytes. The octal form makes names such
    // as mode0640, which satisfy gtest's rule of letters, digits and underscores.
    char name[16];
    std::snprintf(name, sizeof name, "mode%04o", info.param);
    return name;
}

using WritableOldFile = OldFileMode;

TEST_P(WritableOldFile, KeepsItsPermissionBits)
{
    WriteBytes(path_, "old");
    fs::permissions(path_, fs::perms(GetParam()));
    WriteDocumentFile(Document({"new"}), path_);
    EXPECT_EQ(test::PermissionsOf(path_), fs::perms(GetParam()));
    // With mode 0200 the owner may write but not read, so an ordinary user cannot check the bytes,
    // while root can.
    if ((GetParam() & 0400) != 0 || ::geteuid() == 0) {
        EXPECT_EQ(ReadBytes(path_), "new\r\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, WritableOldFile, testing::Values(0600, 0640, 0664, 0755, 0200), ModeName);

using ReadOnlyOldFile = OldFileMode;

// The check is made by the writer itself, so it holds for root too, whom the kernel would let
// replace anything.
TEST_P(ReadOnlyOldFile, IsRefusedAndLeftAlone)
{
    WriteBytes(path_, "old");
    fs::permissions(path_, fs::perms(GetParam()));
    ExpectSaveError([&] { WriteDocumentFile(Document({"new"}), path_); }, CannotCreate(path_));
    // Compared before the next line adds the read bit, which an ordinary user needs to read back a
    // file of mode 0000.
    EXPECT_EQ(test::PermissionsOf(path_), fs::perms(GetParam()));
    fs::permissions(path_, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(path_), "old");
    EXPECT_EQ(EntriesOf(folder_.Path()), std::set<std::string> {"index.php"});
}

INSTANTIATE_TEST_SUITE_P(Modes, ReadOnlyOldFile, testing::Values(0444, 0400, 0000, 0555), ModeName);

// A file that this user may not write is refused even where the folder would allow replacing
// it, as it was when documents were written into the old file.
TEST(OtherUsersFile, IsRefusedAndLeftAlone)
{
    test::TestFolder folder;
    // Anyone may create and rename entries in this folder, so a refusal can come only from the
    // file's own owner and mode.
    fs::permissions(folder.Path(), fs::perms(0777));
    const fs::path path = folder / "index.php";
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms(0644));
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a file of another user, which root can make";

    // Privileges are dropped in a child process so that the test itself stays root for the checks
    // and the tests after it. The child's error text comes back in outcome.error, so a failed drop
    // also shows up as a mismatch there.
    const test::ChildOutcome outcome = test::InChild([&] {
        if (!test::DropRootPrivileges())
            throw std::runtime_error("cannot become an ordinary user");
        WriteDocumentFile(Document({"new"}), path);
    });

    EXPECT_EQ(outcome.error, CannotCreate(path));
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesOf(folder.Path()), std::set<std::string> {"index.php"});
}

// --- Writes that fail for real ----------------------------------------------------------

// A document bigger than what the file system or the process may still write must fail with
// "Stream write error" and leave the old document byte for byte, with nothing beside it.
class FailedWrite : public testing::Test {
protected:
    // Sets path_ for the test as well, since the derived fixtures keep the document in different
    // folders.
    void PutOldDocument(const fs::path& folder)
    {
        path_ = folder / "style.css";
        WriteBytes(path_, oldBytes_);
        // 0640 differs from the 0644 that the common umask 022 gives a new file, so losing the old
        // mode would be noticed.
        fs::permissions(path_, fs::perms(0640));
    }

    // entries lists what the folder should hold in all, including files the test put there itself.
    void ExpectOldDocumentIntact(const fs::path& folder, std::set<std::string> entries = {"style.css"})
    {
        EXPECT_EQ(ReadBytes(path_), oldBytes_);
        EXPECT_EQ(test::PermissionsOf(path_), fs::perms(0640));
        EXPECT_EQ(EntriesOf(folder), entries);
    }

    test::TestFolder folder_;
    fs::path path_;
    const std::string oldBytes_ = "body {\r\n  color: #000000;\r\n}\r\n\r\n";
};

// A tmpfs of 64 KiB: a real file system that runs full. Mounting needs root.
class FullDisk : public FailedWrite {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "mounting a small file system needs root";
        disk_ = folder_ / "disk";
        fs::create_directory(disk_);
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        // Set only once the mount has succeeded, because TearDown runs after a skipped SetUp too
        // and must not unmount what was not mounted.
        mounted_ = true;
        PutOldDocument(disk_);
    }

    // Runs before the fixture's members are destroyed, so the mount is detached before folder_
    // goes. MNT_DETACH works even while something on the disk is still open.
    void TearDown() override
    {
        if (mounted_)
            ::umount2(disk_.c_str(), MNT_DETACH);
    }

    fs::path disk_;
    bool mounted_ = false;
};

TEST_F(FullDisk, LeavesTheOldDocumentIntact)
{
    // 2001 lines make 200'100 bytes, more than the whole disk of 65'536.
    ExpectSaveError([&] { WriteDocumentFile(DocumentOfSize(200'000), path_); }, "Stream write error");
    ExpectOldDocumentIntact(disk_);
}

TEST_F(FullDisk, FailsWhenTheDiskFillsUpOnlyDuringTheWrite)
{
    // The filler and the old document leave about 25'500 bytes. The new document needs 30'100,
    // which an empty disk could hold, so the failure depends on what is already stored.
    WriteBytes(disk_ / "filler", std::string(40'000, 'f'));
    ExpectSaveError([&] { WriteDocumentFile(DocumentOfSize(30'000), path_); }, "Stream write error");
    ExpectOldDocumentIntact(disk_, {"filler", "style.css"});
}

TEST_F(FullDisk, StillTakesADocumentThatFits)
{
    const SkinDocument document = DocumentOfSize(20'000);
    WriteDocumentFile(document, path_);
    // 20'000 becomes 201 lines and so 20'100 bytes, which fit beside the old document.
    EXPECT_EQ(fs::file_size(path_), document.lines.size() * 100);
    EXPECT_EQ(test::PermissionsOf(path_), fs::perms(0640));
    EXPECT_EQ(EntriesOf(disk_), std::set<std::string> {"style.css"});
}

// A picture that does not fit is not left half copied, where it would stand in the way of
// every later save's copy; the save goes on and reports each of them.
TEST_F(FullDisk, PicturesThatDoNotFitLeaveNothingBehindAndAreReported)
{
    const fs::path programFolder = KELVORA_TEST_PROGRAM_FOLDER;
    WriteBytes(disk_ / "filler", std::string(40'000, 'f'));
    // An empty document set keeps the documents at zero bytes, so the remaining space goes to the
    // pictures.
    const SaveReport report = SaveSkin(SkinDocumentSet(), disk_, programFolder);
    for (const PictureFailure& failure : report.missingPictures) {
        // The source pictures are readable, so a failure must be blamed on the writing side.
        EXPECT_FALSE(failure.reading);
        EXPECT_EQ(failure.error, ENOSPC) << failure.path;
    }
    for (const char* folder : {"kv_img", "gfx"}) {
        for (const std::string& entry : EntriesOf(disk_ / folder))
            EXPECT_NE(entry.front(), '.') << "left behind: " << entry;
    }
    std::size_t copied = 0;
    for (const SkinAsset& asset : SkinAssetList) {
        const fs::path copy = disk_ / asset.folder / asset.fileName;
        if (!fs::exists(copy))
            continue;
        ++copied;
        EXPECT_EQ(ReadBytes(copy), ReadBytes(AssetFolder(programFolder) / asset.folder / asset.fileName)) << copy;
    }
    EXPECT_GT(copied, 0u);
    // Each picture is either copied whole or reported, so the two counts add up to the list.
    EXPECT_EQ(copied + report.missingPictures.size(), SkinAssetList.size());
}

// A process whose file-size limit is lower than the document: with SIGXFSZ ignored the
// kernel refuses the write that would pass the limit.
class FileSizeLimit : public FailedWrite {
protected:
    void SetUp() override { PutOldDocument(folder_.Path()); }

    test::ChildOutcome WriteWithLimit(std::size_t documentBytes)
    {
        // A lowered hard limit cannot be raised again by an ordinary process, so it is set in a
        // child that ends with the write.
        return test::InChild([&] {
            // By default SIGXFSZ ends the process. Ignored, it lets write return an error that the
            // writer can turn into its message.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit {8192, 8192};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                throw std::runtime_error("setrlimit failed");
            WriteDocumentFile(DocumentOfSize(documentBytes), path_);
        });
    }
};

TEST_F(FileSizeLimit, LeavesTheOldDocumentIntact)
{
    // 50'100 bytes pass the limit of 8192 partway through, so some of the new text may already be
    // written when the error comes.
    const test::ChildOutcome outcome = WriteWithLimit(50'000);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.error, "Stream write error");
    ExpectOldDocumentIntact(folder_.Path());
}

TEST_F(FileSizeLimit, StillTakesADocumentUnderTheLimit)
{
    const test::ChildOutcome outcome = WriteWithLimit(4'000);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.error, "");
    // 41 lines of 100 bytes, under the limit of 8192.
    EXPECT_EQ(fs::file_size(path_), 4'100u);
}

}  // namespace
}  // namespace kelvora
