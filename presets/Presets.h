#pragma once

#include "settings/SkinSettings.h"

#include <span>
#include <string_view>

namespace kelvora {

// One settings file of presets/ as the build embedded it, with its label for the window's list.
struct PresetFile {
    std::string_view fileName;
    std::string_view label;
    std::string_view text;
};

// The files in the order the designs are offered.
std::span<const PresetFile> PresetFiles();

// A built-in design to start from: a settings file giving every setting.
struct Preset {
    std::string_view name;  // for --preset: the file's name without ".json"
    std::string_view label;  // for the window's list
    std::string_view json;
};

// The designs, the defaults first.
std::span<const Preset> Presets();

const Preset* FindPreset(std::string_view name);

// The settings a design gives, over the defaults.
SkinSettings PresetSettings(const Preset& preset);

}  // namespace kelvora
