#pragma once

#include "settings/SettingTable.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kelvora {

// Everything the user chooses for one skin: 62 settings, each starting at its default.
class SkinSettings {
public:
    SkinSettings();

    // Colour and text settings.
    const std::string& Text(SettingId id) const;
    void SetText(SettingId id, std::string value);

    // The five integer settings.
    std::int32_t Integer(SettingId id) const;
    void SetInteger(SettingId id, std::int32_t value);

    // The four percent flags.
    bool Flag(SettingId id) const;
    void SetFlag(SettingId id, bool value);

    // Takes a field's text the way the window hands it over: colours and texts as they
    // stand, integers by the number field's reading rule. Flags take "true" or "false".
    void SetFromFieldText(SettingId id, std::string_view fieldText);

    // The text a document receives for this setting: colours and texts unchanged,
    // integers in decimal, a flag as "%" when set and "" when clear.
    std::string InsertionText(SettingId id) const;

    bool operator==(const SkinSettings&) const = default;

private:
    using Value = std::variant<std::string, std::int32_t, bool>;
    std::array<Value, kSettingCount> values_;
};

}  // namespace kelvora
