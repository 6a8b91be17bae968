// The settings file reader on any bytes: it accepts or refuses with InputError, never with
// another error; what it accepts writes back to a file that reads as the same settings, and
// no text it lets through ends a line.

#include "settings/LineEnd.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    kelvora::SkinSettings settings;
    try {
        kelvora::ApplySettingsJson(text, "fuzz", settings);
    } catch (const kelvora::InputError&) {
        if (!(settings == kelvora::SkinSettings()))
            std::abort();  // a refused file changes nothing
        return 0;
    }
    for (const kelvora::SettingInfo& info : kelvora::SettingTable()) {
        if ((info.type == kelvora::SettingType::Colour || info.type == kelvora::SettingType::Text)
            && kelvora::FirstLineEnd(settings.Text(info.id)) != std::string_view::npos)
            std::abort();
    }
    if (settings.Integer(kelvora::SettingId::LeftBlockBorder) != 0)
        std::abort();
    kelvora::SkinSettings readBack;
    kelvora::ApplySettingsJson(kelvora::SettingsJsonText(settings), "written", readBack);
    if (!(readBack == settings))
        std::abort();
    return 0;
}
