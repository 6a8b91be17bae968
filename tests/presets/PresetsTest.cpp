/*
 * Holds the built-in designs to the sources they must agree with: the JSON files on disk, the
 * defaults of SkinSettings, the contrast check and the design generator. PresetFiles gives file
 * names and raw text, Presets the designs found by name, and PresetSettings turns one of those
 * into settings to compare. The tests share no state, but they rely on the order of Presets: the
 * defaults come first, and the contrast check starts at the second.
 */
#include "presets/Presets.h"

#include "TestFolder.h"
#include "check/SkinCheck.h"
#include "design/BrandDesign.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>

namespace kelvora {
namespace {

// A design gives colours and widths: every setting but the skin's and the site's names.
TEST(Presets, AreTheFilesOfPresetsFolderEachGivingEverySettingButTheNames)
{
    // Sets, because directory_iterator gives no fixed order. Comparing them whole catches a file
    // that was not embedded as well as an embedded one that is gone from the folder.
    std::set<std::string> onDisk;
    for (const auto& entry : std::filesystem::directory_iterator(KELVORA_PRESET_FOLDER)) {
        if (entry.path().extension() == ".json")
            onDisk.insert(entry.path().filename().string());
    }
    std::set<std::string> embedded;
    for (const PresetFile& file : PresetFiles()) {
        embedded.insert(std::string(file.fileName));
        EXPECT_EQ(file.text, test::ReadBytes(std::filesystem::path(KELVORA_PRESET_FOLDER) / file.fileName));
        const nlohmann::json json = nlohmann::json::parse(file.text);
        EXPECT_EQ(json.size(), kSettingCount - 2) << file.fileName;
        EXPECT_FALSE(json.contains("SkinName")) << file.fileName;
        EXPECT_FALSE(json.contains("SiteName")) << file.fileName;
    }
    EXPECT_EQ(embedded, onDisk);
    EXPECT_GE(Presets().size(), 6u);
}

TEST(Presets, TheFirstIsTheDefaults)
{
    EXPECT_EQ(Presets().front().name, "defaults");
    EXPECT_EQ(PresetSettings(Presets().front()), SkinSettings());
    nlohmann::json defaults = nlohmann::json::parse(SettingsJsonText(SkinSettings()));
    // SettingsJsonText writes the names as well, which a preset leaves out. Comparing parsed JSON
    // ignores spacing and the order of keys.
    defaults.erase("SkinName");
    defaults.erase("SiteName");
    EXPECT_EQ(nlohmann::json::parse(Presets().front().json), defaults);
}

TEST(Presets, AreFoundByName)
{
    std::set<std::string_view> names;
    for (const Preset& preset : Presets()) {
        // Compares addresses, not contents: the lookup must return the very element of Presets,
        // not a copy.
        EXPECT_EQ(FindPreset(preset.name), &preset);
        EXPECT_FALSE(preset.label.empty());
        // The second member is false when the name was already in the set, so a repeated name
        // fails.
        EXPECT_TRUE(names.insert(preset.name).second);
    }
    for (std::string_view name : {"light", "dark", "ocean", "forest", "amber"})
        EXPECT_NE(FindPreset(name), nullptr) << name;
    EXPECT_EQ(FindPreset("Light"), nullptr);
    EXPECT_EQ(FindPreset(""), nullptr);
}

TEST(Presets, EveryDesignedOnePassesTheCheck)
{
    for (const Preset& preset : Presets().subspan(1)) {
        const SkinSettings settings = PresetSettings(preset);
        // A preset that left all settings at their defaults would be no design of its own.
        EXPECT_NE(settings, SkinSettings()) << preset.name;
        const CheckReport report = CheckSkin(settings);
        EXPECT_TRUE(report.Clean()) << preset.name;
        for (const RatedPair& rated : report.Failures()) {
            ADD_FAILURE() << preset.name << ": " << InfoOf(rated.pair->text).name << " on "
                          << InfoOf(rated.pair->background).name << " " << *rated.ratio;
        }
    }
}

// Two designs are the generator's own, each from one brand colour: they stay what it makes.
TEST(Presets, TheGeneratedOnesAreWhatTheGeneratorMakes)
{
    struct Case {
        std::string_view name;
        DesignRequest request;
    };
    const Case cases[] = {
        {"plum", {{0x8E, 0x3B, 0x76}, std::nullopt, DesignMode::Light, ContrastLevel::AA}},
        {"midnight", {{0x2A, 0x9D, 0x8F}, std::nullopt, DesignMode::Dark, ContrastLevel::AAA}},
    };
    for (const Case& c : cases) {
        const Preset* preset = FindPreset(c.name);
        // Must be an ASSERT, as the pointer is dereferenced below.
        ASSERT_NE(preset, nullptr) << c.name;
        SkinSettings made = MakeDesign(c.request);
        EXPECT_EQ(PresetSettings(*preset), made) << c.name;
        // Checked at the level the design was asked for, so midnight has to meet AAA.
        EXPECT_TRUE(CheckSkin(made, c.request.level).Clean()) << c.name;
    }
}

}  // namespace
}  // namespace kelvora
