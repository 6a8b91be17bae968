#include "TestFolder.h"
#include "saving/SkinFolderWriter.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Where the pictures are looked for: beside the program first, then where an installation
// puts them; with neither, beside the program, where the copies then simply fail.
struct AssetLayoutCase {
    const char* what;
    bool beside;
    bool installed;
    const char* expected;  // relative to the prefix
};

void PrintTo(const AssetLayoutCase& c, std::ostream* os)
{
    *os << c.what;
}

class AssetFolderLayout : public testing::TestWithParam<AssetLayoutCase> {
protected:
    test::TestFolder prefix_;
};

TEST_P(AssetFolderLayout, FindsThePictures)
{
    const fs::path programFolder = prefix_ / "bin";
    fs::create_directory(programFolder);
    if (GetParam().beside)
        fs::create_directories(programFolder / "generator");
    if (GetParam().installed)
        fs::create_directories(prefix_ / "share/kelvora-skin-generator/generator");
    EXPECT_EQ(AssetFolder(programFolder), prefix_ / GetParam().expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Layouts, AssetFolderLayout, testing::Values(
    AssetLayoutCase{"build tree", true, false, "bin/generator"},
    AssetLayoutCase{"installed", false, true, "share/kelvora-skin-generator/generator"},
    AssetLayoutCase{"both, beside wins", true, true, "bin/generator"},
    AssetLayoutCase{"neither", false, false, "bin/generator"}));
// clang-format on

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram)
{
    EXPECT_EQ(fs::canonical(ProgramFolder()), fs::canonical(KELVORA_TEST_BINARY_FOLDER));
}

// The committed pictures and the list agree, so no picture is missing from a skin and none
// lies unused; each is a complete GIF89a file.
TEST(SkinPictures, AreTheThirtyFourOfTheList)
{
    const fs::path source = KELVORA_ASSET_SOURCE_FOLDER;
    std::set<fs::path> listed;
    for (const SkinAsset& asset : SkinAssetList)
        listed.insert(fs::path(asset.folder) / asset.fileName);
    std::set<fs::path> committed;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source)) {
        if (entry.is_regular_file())
            committed.insert(entry.path().lexically_relative(source));
    }
    EXPECT_EQ(listed.size(), 34u);
    EXPECT_EQ(committed, listed);
    for (const fs::path& picture : committed) {
        const std::string bytes = test::ReadBytes(source / picture);
        EXPECT_TRUE(bytes.starts_with("GIF89a")) << picture;
        EXPECT_TRUE(bytes.ends_with(";")) << picture;
    }
}

// The documents stretch separ.gif to spacers of any size, so it must be one invisible pixel.
TEST(SkinPictures, SpacerIsOneTransparentPixel)
{
    const std::string bytes = test::ReadBytes(fs::path(KELVORA_ASSET_SOURCE_FOLDER) / "gfx/separ.gif");
    ASSERT_GT(bytes.size(), 13u);
    EXPECT_EQ(bytes.substr(6, 4), std::string("\x01\x00\x01\x00", 4));  // width, height
    const std::size_t tableSize = 3u << ((static_cast<unsigned char>(bytes[10]) & 7) + 1);
    const std::string control = bytes.substr(13 + tableSize, 8);
    ASSERT_EQ(control.substr(0, 3), "\x21\xF9\x04");  // graphic control extension
    EXPECT_EQ(control[3] & 1, 1);  // with a transparent colour
    const std::size_t image = 13 + tableSize + 8;
    ASSERT_EQ(bytes[image], ',');
    // After the image descriptor: the LZW code size, then the first data block, whose first
    // two codes are the clear code and the one pixel's colour index.
    const int codeBits = bytes[image + 10] + 1;
    const unsigned codes =
        static_cast<unsigned char>(bytes[image + 12]) | static_cast<unsigned char>(bytes[image + 13]) << 8;
    const unsigned mask = (1u << codeBits) - 1;
    EXPECT_EQ(codes & mask, 1u << (codeBits - 1));  // clear code
    EXPECT_EQ((codes >> codeBits) & mask, static_cast<unsigned char>(control[6]));
}

}  // namespace
}  // namespace kelvora
