#include "presets/Presets.h"

#include "settings/SettingsFile.h"

#include <string>

namespace kelvora {
namespace {

constexpr std::array<std::string_view, kPresetCount> kLabels = {
    "Ustawienia domyślne", "Jasny", "Ciemny", "Morski", "Leśny", "Bursztynowy",
};

std::array<Preset, kPresetCount> MakePresets()
{
    std::array<Preset, kPresetCount> presets;
    for (std::size_t i = 0; i < kPresetCount; ++i) {
        std::string_view name = PresetFiles()[i].fileName;
        name.remove_suffix(std::string_view(".json").size());
        presets[i] = {name, kLabels[i], PresetFiles()[i].text};
    }
    return presets;
}

}  // namespace

std::span<const Preset> Presets()
{
    static const std::array<Preset, kPresetCount> presets = MakePresets();
    return presets;
}

const Preset* FindPreset(std::string_view name)
{
    for (const Preset& preset : Presets()) {
        if (preset.name == name)
            return &preset;
    }
    return nullptr;
}

SkinSettings PresetSettings(const Preset& preset)
{
    SkinSettings settings;
    ApplySettingsJson(preset.json, "preset " + std::string(preset.name), settings);
    return settings;
}

}  // namespace kelvora
