/*
 * Turns the embedded settings files into named designs, which callers list, find by name or apply
 * over the default settings.
 */
#include "presets/Presets.h"

#include "settings/SettingsFile.h"

#include <string>
#include <vector>

namespace kelvora {
namespace {

std::vector<Preset> MakePresets()
{
    std::vector<Preset> presets;
    for (const PresetFile& file : PresetFiles()) {
        std::string_view name = file.fileName;
        // Cuts five characters unchecked, so each file name must end in ".json".
        name.remove_suffix(std::string_view(".json").size());
        presets.push_back({name, file.label, file.text});
    }
    return presets;
}

}  // namespace

std::span<const Preset> Presets()
{
    // Built once and never changed afterwards, so pointers from FindPreset stay valid.
    static const std::vector<Preset> presets = MakePresets();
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
