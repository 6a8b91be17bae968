#include "TestFolder.h"
#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::EntriesOf;
using test::ReadBytes;
using test::WriteBytes;

// The build puts the pictures beside the programs, in <build>/bin/generator.
const fs::path kProgramFolder = KELVORA_TEST_PROGRAM_FOLDER;

const std::set<std::string> kDocumentNames = {"functions.inc.php", "index.php", "normal.php", "no_menu.php",
                                              "style.css"};

std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

SkinDocumentSet GeneratedDocuments()
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    return documents;
}

std::string CannotCreate(const fs::path& path)
{
    return "Cannot create file " + path.string();
}

class SaveSkinInto : public testing::Test {
protected:
    void ExpectEveryPictureCopied() const
    {
        const fs::path assets = AssetFolder(kProgramFolder);
        for (const SkinAsset& asset : SkinAssetList) {
            const fs::path copy = target_ / asset.folder / asset.fileName;
            ASSERT_TRUE(fs::exists(copy)) << copy;
            EXPECT_EQ(ReadBytes(copy), ReadBytes(assets / asset.folder / asset.fileName)) << copy;
        }
        EXPECT_EQ(EntriesOf(target_ / "kv_img").size(), 28u);
        EXPECT_EQ(EntriesOf(target_ / "gfx").size(), 6u);
    }

    test::TestFolder folder_;
    const fs::path target_ = folder_.Path();
};

TEST_F(SaveSkinInto, SaveBeforeAnyRunGivesFiveEmptyFilesAndThePictures)
{
    EXPECT_TRUE(SaveSkin(SkinDocumentSet(), target_, kProgramFolder).missingPictures.empty());
    for (const std::string& name : kDocumentNames)
        EXPECT_EQ(fs::file_size(target_ / name), 0u) << name;
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
    ExpectEveryPictureCopied();
}

// A document that reading back would refuse is refused before the first document is written;
// the last document in saving order is the one too large, and one byte less is taken.
TEST_F(SaveSkinInto, DocumentTooLargeToReadBackWritesNothing)
{
    SkinDocumentSet documents = GeneratedDocuments();
    std::vector<std::string> style = documents[DocumentId::Style].lines.ToStrings();
    const std::size_t bytes = DocumentFileSize(documents[DocumentId::Style]);
    style.back() += std::string(kMaxDocumentBytes - bytes + 1, 'x');
    documents[DocumentId::Style].lines = style;
    try {
        (void)SaveSkin(documents, target_, kProgramFolder);
        ADD_FAILURE() << "saved";
    } catch (const DocumentTooLargeError& error) {
        EXPECT_EQ(error.Document(), "style.css");
        EXPECT_EQ(error.Bytes(), kMaxDocumentBytes + 1);
    }
    EXPECT_TRUE(EntriesOf(target_).empty());

    style.back().pop_back();
    documents[DocumentId::Style].lines = style;
    EXPECT_TRUE(SaveSkin(documents, target_, kProgramFolder).missingPictures.empty());
    EXPECT_EQ(fs::file_size(target_ / "style.css"), kMaxDocumentBytes);
}

// Each generated line ends in CR LF and no other line break appears; the only bytes above
// ASCII are the single ISO-8859-2 bytes of the Polish letters.
TEST_F(SaveSkinInto, GeneratedDocumentsReachTheDiskInTheirOnDiskForm)
{
    const SkinDocumentSet documents = GeneratedDocuments();
    EXPECT_TRUE(SaveSkin(documents, target_, kProgramFolder).missingPictures.empty());
    const std::string polishBytes = "\xB1\xE6\xEA\xB3\xF1\xF3\xB6\xBC\xBF\xA1\xC6\xCA\xA3\xD1\xD3\xA6\xAC\xAF";
    for (const SkinDocument& document : documents.documents) {
        const std::string bytes = ReadBytes(target_ / document.name);
        std::size_t crLf = 0;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                ASSERT_EQ(bytes[i + 1], '\n') << document.name << " at " << i;
                ++crLf;
                ++i;
            } else {
                ASSERT_NE(c, '\n') << document.name << " at " << i;
                if (static_cast<unsigned char>(c) >= 0x80) {
                    ASSERT_NE(polishBytes.find(c), std::string::npos) << document.name << " at " << i;
                }
            }
        }
        EXPECT_EQ(crLf, document.lines.size()) << document.name;
    }
    const std::string style = ReadBytes(target_ / "style.css");
    EXPECT_TRUE(style.ends_with("}\r\n\r\n"));
    const std::string functions = ReadBytes(target_ / "functions.inc.php");
    for (char letter : std::string("\xEA\xB3\xF3\xB6\xBF"))
        EXPECT_NE(functions.find(letter), std::string::npos) << static_cast<int>(letter);
    ExpectEveryPictureCopied();
}

TEST_F(SaveSkinInto, EditedTextIsSavedAsEdited)
{
    SkinDocumentSet documents = GeneratedDocuments();
    documents[DocumentId::NoMenu].lines = {"<? // zmienione ręcznie ?>", "  "};
    EXPECT_TRUE(SaveSkin(documents, target_, kProgramFolder).missingPictures.empty());
    EXPECT_EQ(ReadBytes(target_ / "no_menu.php"),
              "<? // zmienione r\xEA"
              "cznie ?>\r\n  \r\n");
}

// The documents go in the order functions.inc.php, index.php, ...: a read-only index.php
// stops the save after functions.inc.php, and nothing after it is made.
TEST_F(SaveSkinInto, ReadOnlyIndexEndsTheSaveAfterFunctions)
{
    WriteBytes(target_ / "index.php", "old index");
    fs::permissions(target_ / "index.php", fs::perms(0444));
    const SkinDocumentSet documents = GeneratedDocuments();
    try {
        (void)SaveSkin(documents, target_, kProgramFolder);
        FAIL() << "the save went through";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.what(), CannotCreate(target_ / "index.php"));
    }
    const std::string functions = ReadBytes(target_ / "functions.inc.php");
    EXPECT_EQ(static_cast<std::size_t>(std::count(functions.begin(), functions.end(), '\n')),
              documents[DocumentId::FunctionsInc].lines.size());
    EXPECT_EQ(ReadBytes(target_ / "index.php"), "old index");
    EXPECT_EQ(EntriesOf(target_), (std::set<std::string> {"functions.inc.php", "index.php"}));
}

// The save is not undone for missing pictures: the documents and folders are there, and
// every picture is reported, with the file that could not be read.
TEST_F(SaveSkinInto, MissingAssetFolderGivesTheDocumentsAndTwoEmptyFoldersAndReportsEachPicture)
{
    test::TestFolder emptyProgramFolder;
    const SaveReport report = SaveSkin(GeneratedDocuments(), target_, emptyProgramFolder.Path());
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
    EXPECT_TRUE(EntriesOf(target_ / "kv_img").empty());
    EXPECT_TRUE(EntriesOf(target_ / "gfx").empty());
    ASSERT_EQ(report.missingPictures.size(), SkinAssetList.size());
    for (std::size_t i = 0; i < SkinAssetList.size(); ++i) {
        const PictureFailure& failure = report.missingPictures[i];
        EXPECT_EQ(failure.asset.fileName, SkinAssetList[i].fileName);
        EXPECT_TRUE(failure.reading);
        EXPECT_EQ(failure.path,
                  AssetFolder(emptyProgramFolder.Path()) / SkinAssetList[i].folder / SkinAssetList[i].fileName);
        EXPECT_EQ(failure.error, ENOENT);
    }
}

// Saving again replaces the documents and keeps every picture already there, even one that
// differs from the program's; only missing pictures are copied.
TEST_F(SaveSkinInto, SecondSaveReplacesDocumentsAndKeepsPictures)
{
    EXPECT_TRUE(SaveSkin(GeneratedDocuments(), target_, kProgramFolder).missingPictures.empty());
    WriteBytes(target_ / "kv_img" / "logo.gif", "my own logo");
    fs::remove(target_ / "gfx" / "p.gif");

    SkinDocumentSet documents = GeneratedDocuments();
    documents[DocumentId::Style].lines = {"body { }"};
    EXPECT_TRUE(SaveSkin(documents, target_, kProgramFolder).missingPictures.empty());

    EXPECT_EQ(ReadBytes(target_ / "style.css"), "body { }\r\n");
    EXPECT_EQ(ReadBytes(target_ / "kv_img" / "logo.gif"), "my own logo");
    EXPECT_EQ(ReadBytes(target_ / "gfx" / "p.gif"), ReadBytes(AssetFolder(kProgramFolder) / "gfx" / "p.gif"));
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
}

TEST_F(SaveSkinInto, PictureFolderThatCannotBeMadeLeavesTheRestAndIsReported)
{
    WriteBytes(target_ / "gfx", "a file where the folder should be");
    const SaveReport report = SaveSkin(GeneratedDocuments(), target_, kProgramFolder);
    ASSERT_EQ(report.missingPictures.size(), 6u);
    for (const PictureFailure& failure : report.missingPictures) {
        EXPECT_EQ(failure.asset.folder, "gfx");
        EXPECT_FALSE(failure.reading);
        EXPECT_EQ(failure.path, target_ / "gfx" / failure.asset.fileName);
        EXPECT_EQ(failure.error, ENOTDIR);
    }
    EXPECT_EQ(ReadBytes(target_ / "gfx"), "a file where the folder should be");
    EXPECT_EQ(EntriesOf(target_ / "kv_img").size(), 28u);
    for (const std::string& name : kDocumentNames)
        EXPECT_GT(fs::file_size(target_ / name), 0u) << name;
}

// Root may write into any folder, so the save runs in a child that is an ordinary user.
TEST_F(SaveSkinInto, UnwritableFolderIsRefusedBeforeAnythingIsWritten)
{
    fs::permissions(folder_.Path(), fs::perms(0755));
    const fs::path locked = folder_ / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms(0555));
    const SkinDocumentSet documents = GeneratedDocuments();

    const test::ChildOutcome outcome = test::InChild([&] {
        if (!test::DropRootPrivileges())
            throw std::runtime_error("cannot become an ordinary user");
        (void)SaveSkin(documents, locked, kProgramFolder);
    });

    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.error, CannotCreate(locked / "functions.inc.php"));
    EXPECT_TRUE(EntriesOf(locked).empty());
}

// Root may write anything, but a folder without any write bit is refused all the same, with
// the message of the first document, and nothing in it is touched.
TEST_F(SaveSkinInto, FolderWithoutAnyWriteBitIsRefusedEvenForRoot)
{
    WriteBytes(target_ / ".index.php.1.0.tmp", "looks left over");
    fs::permissions(target_, fs::perms(0555));
    try {
        (void)SaveSkin(GeneratedDocuments(), target_, kProgramFolder);
        FAIL() << "the save went through";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.what(), CannotCreate(target_ / "functions.inc.php"));
    }
    EXPECT_EQ(EntriesOf(target_), std::set<std::string> {".index.php.1.0.tmp"});
}

// While another holds the folder's lock the save waits, and after the wait it gives up with
// a message that says why, having written nothing.
TEST_F(SaveSkinInto, FolderHeldTooLongByAnotherSaveFailsClearly)
{
    const int held = ::open(target_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    try {
        (void)SaveSkin(GeneratedDocuments(), target_, kProgramFolder, std::chrono::milliseconds(200));
        ADD_FAILURE() << "the save did not wait for the lock";
    } catch (const FolderBusyError& busy) {
        EXPECT_EQ(busy.what(),
                  "Cannot save into " + target_.string() + ": another save into it has not ended within 200 ms");
        EXPECT_EQ(busy.Folder(), target_);
    }
    ::close(held);
    EXPECT_TRUE(EntriesOf(target_).empty());
    EXPECT_EQ(FolderBusyError(target_, kFolderLockWait).what(),
              "Cannot save into " + target_.string() + ": another save into it has not ended within 10 seconds");
}

}  // namespace
}  // namespace kelvora
