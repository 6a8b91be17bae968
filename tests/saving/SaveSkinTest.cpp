#include "TestFolder.h"
#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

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
    SaveSkin(SkinDocumentSet(), target_, kProgramFolder);
    for (const std::string& name : kDocumentNames)
        EXPECT_EQ(fs::file_size(target_ / name), 0u) << name;
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
    ExpectEveryPictureCopied();
}

// Each generated line ends in CR LF and no other line break appears; the only bytes above
// ASCII are the single ISO-8859-2 bytes of the Polish letters.
TEST_F(SaveSkinInto, GeneratedDocumentsReachTheDiskInTheirOnDiskForm)
{
    const SkinDocumentSet documents = GeneratedDocuments();
    SaveSkin(documents, target_, kProgramFolder);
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
    SaveSkin(documents, target_, kProgramFolder);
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
        SaveSkin(documents, target_, kProgramFolder);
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

TEST_F(SaveSkinInto, MissingAssetFolderGivesTheDocumentsAndTwoEmptyFolders)
{
    test::TestFolder emptyProgramFolder;
    SaveSkin(GeneratedDocuments(), target_, emptyProgramFolder.Path());
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
    EXPECT_TRUE(EntriesOf(target_ / "kv_img").empty());
    EXPECT_TRUE(EntriesOf(target_ / "gfx").empty());
}

// Saving again replaces the documents and keeps every picture already there, even one that
// differs from the program's; only missing pictures are copied.
TEST_F(SaveSkinInto, SecondSaveReplacesDocumentsAndKeepsPictures)
{
    SaveSkin(GeneratedDocuments(), target_, kProgramFolder);
    WriteBytes(target_ / "kv_img" / "logo.gif", "my own logo");
    fs::remove(target_ / "gfx" / "p.gif");

    SkinDocumentSet documents = GeneratedDocuments();
    documents[DocumentId::Style].lines = {"body { }"};
    SaveSkin(documents, target_, kProgramFolder);

    EXPECT_EQ(ReadBytes(target_ / "style.css"), "body { }\r\n");
    EXPECT_EQ(ReadBytes(target_ / "kv_img" / "logo.gif"), "my own logo");
    EXPECT_EQ(ReadBytes(target_ / "gfx" / "p.gif"), ReadBytes(AssetFolder(kProgramFolder) / "gfx" / "p.gif"));
    EXPECT_EQ(EntriesOf(target_), Union(kDocumentNames, {"kv_img", "gfx"}));
}

TEST_F(SaveSkinInto, PictureFolderThatCannotBeMadeIsIgnored)
{
    WriteBytes(target_ / "gfx", "a file where the folder should be");
    SaveSkin(GeneratedDocuments(), target_, kProgramFolder);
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
        SaveSkin(documents, locked, kProgramFolder);
    });

    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.error, CannotCreate(locked / "functions.inc.php"));
    EXPECT_TRUE(EntriesOf(locked).empty());
}

}  // namespace
}  // namespace kelvora
