#pragma once

#include "settings/SkinSettings.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kelvora {

// Input that a settings file or a --set argument holds and that no setting can take; what()
// names what is wrong and where, for the user.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The most a settings file may hold: all 62 settings at their longest sensible values fit
// many times over, and a larger file is a mistake, not a skin.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;

// Applies a settings file: a JSON object keyed by setting names. Colours and texts are JSON
// strings; an integer is a string holding a number field's text or a JSON integer in the
// 32-bit range; a flag is a JSON boolean. A setting the file leaves out keeps its value.
// A file over kSettingsFileLimit is refused after reading no more than that, so a device or
// a pipe without end costs no time. Throws InputError, and then changes nothing.
void ApplySettingsFile(const std::filesystem::path& file, SkinSettings& settings);

// The same for the text of a JSON document; source names it in messages.
void ApplySettingsJson(std::string_view jsonText, std::string_view source, SkinSettings& settings);

// Applies one NAME=VALUE argument: a flag takes true, false, 1 or 0; every other setting
// takes the text after the first "=" as a window field would. Throws InputError.
void ApplySetArgument(std::string_view argument, SkinSettings& settings);

// The settings as a JSON object in record order, the form a settings file takes.
std::string SettingsJsonText(const SkinSettings& settings);

// Writes SettingsJsonText(settings) to file, replacing it. Throws std::system_error naming
// the file when it cannot be written completely.
void WriteSettingsFile(const std::filesystem::path& file, const SkinSettings& settings);

// The setting name closest to a mistyped one, if one is close enough to be what was meant.
// Names longer than any setting's by far get none.
std::optional<std::string_view> NearestSettingName(std::string_view name);

}  // namespace kelvora
