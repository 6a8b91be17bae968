// Generate, save, read back: the settings come back and the documents show no hand edits.
#include "SavedSkin.h"
#include "TestFolder.h"
#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <random>

namespace kelvora {
namespace {

// The settings no document can give back: they keep their defaults when read.
constexpr SettingId kNotReadBack[] = {SettingId::LeftBlockBorder, SettingId::TextAreaBorder, SettingId::InputBorder};

SkinSettings AsReadBack(SkinSettings settings, const std::string& folderName)
{
    for (SettingId id : kNotReadBack)
        settings.SetFromFieldText(id, InfoOf(id).defaultText);
    settings.SetText(SettingId::SkinName, folderName);
    return settings;
}

void ExpectSameSettings(const SkinSettings& actual, const SkinSettings& expected)
{
    for (const SettingInfo& info : SettingTable())
        EXPECT_EQ(actual.InsertionText(info.id), expected.InsertionText(info.id)) << info.name;
    EXPECT_EQ(actual, expected);
}

void ExpectRoundTrip(const SkinSettings& settings)
{
    test::TestFolder folder;
    const std::filesystem::path first = folder / "first_skin";
    test::SaveGenerated(settings, first);
    const SkinReading reading = ReadSkin(first);

    ExpectSameSettings(reading.settings, AsReadBack(settings, "first_skin"));
    EXPECT_EQ(reading.HandEditCount(), 0u);
    EXPECT_EQ(reading.SettingsNotRead(), std::vector<SettingId>(std::begin(kNotReadBack), std::end(kNotReadBack)));
    EXPECT_EQ(reading.ReadCount(), kSettingCount - 4);  // nor SkinName, from the folder's name
    for (const DocumentReading& document : reading.perDocument)
        EXPECT_EQ(document.lineEnds, LineEnds::CrLf);

    // What was read saves to the same bytes, over the skin itself or beside it, and a run on
    // it changes nothing.
    const std::vector<std::string> saved = test::DocumentBytes(first);
    test::SaveDocuments(reading.documents, first);
    EXPECT_EQ(test::DocumentBytes(first), saved);
    const std::filesystem::path second = folder / "second_skin";
    test::SaveDocuments(reading.documents, second);
    EXPECT_EQ(test::DocumentBytes(second), saved);
    const MergedRun rerun = MergeRun(reading.settings, reading.documents, reading.settings);
    EXPECT_EQ(rerun.documents, reading.documents);
    EXPECT_EQ(rerun.keptEdits, 0u);
}

TEST(RoundTrip, GoldenSettings)
{
    ExpectRoundTrip(SkinSettings());
}

TEST(RoundTrip, GoldenDistinctSettings)
{
    SkinSettings settings;
    ApplySettingsFile(std::filesystem::path(KELVORA_TEST_DATA_DIR) / "golden/distinct/settings.json", settings);
    ExpectRoundTrip(settings);
}

TEST(RoundTrip, DistinctValuesWithCharactersToEscape)
{
    ExpectRoundTrip(test::DistinctSettings());
}

// Any character a field can hold, the ones with a meaning in PHP, HTML or CSS often. Not the
// text of a reference such as "&#8364;" nor the escape "\3C ": the saved documents hold the
// same for the euro sign and for "<", which is what they read back as.
std::string RandomText(std::mt19937& random)
{
    static const std::vector<std::string> kPieces = {
        "#",      "0",      "9",      "A",      "f",      " ",      "'",     "\\",  "\\\\", "\\'", "\"",
        "<",      ">",      "&",      "&#",     ";",      "%",      "}",     "{",   "/*",   "*/",  "\u0119",
        "\u0142", "\u00F3", "\u015B", "\u017C", "\u20AC", "\u4E2D", "&#65;", "red", "<?",   "?>",  "\u00A0"};
    std::uniform_int_distribution<std::size_t> length(0, 12);
    std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n)
        text += kPieces[piece(random)];
    return text;
}

SkinSettings RandomSettings(std::mt19937& random)
{
    SkinSettings settings;
    std::uniform_int_distribution<std::int32_t> integer(std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max());
    for (const SettingInfo& info : SettingTable()) {
        if (info.type == SettingType::Integer)
            settings.SetInteger(info.id, random() % 3 ? static_cast<std::int32_t>(random() % 2000) : integer(random));
        else if (info.type == SettingType::Flag)
            settings.SetFlag(info.id, random() % 2 == 0);
        else
            settings.SetText(info.id, RandomText(random));
    }
    settings.SetInteger(SettingId::LeftBlockBorder, 0);
    return settings;
}

TEST(RoundTrip, RandomSettings)
{
    std::mt19937 random(20261222);
    for (int i = 0; i < 300; ++i) {
        const SkinSettings settings = RandomSettings(random);
        SCOPED_TRACE("settings " + std::to_string(i) + ", PageBg " + settings.Text(SettingId::PageBg));
        ExpectRoundTrip(settings);
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace kelvora
