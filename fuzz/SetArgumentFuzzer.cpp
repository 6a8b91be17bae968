// The --set parser on any argument: accepted or refused with InputError; an accepted
// colour or text is stored exactly as given after the first "=", and holds no line end.

#include "settings/LineEnd.h"
#include "settings/SettingsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view argument(reinterpret_cast<const char*>(data), size);
    kelvora::SkinSettings settings;
    try {
        kelvora::ApplySetArgument(argument, settings);
    } catch (const kelvora::InputError&) {
        if (!(settings == kelvora::SkinSettings()))
            std::abort();
        return 0;
    }
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos)
        std::abort();
    const auto id = kelvora::FindSetting(argument.substr(0, equals));
    if (!id)
        std::abort();
    const std::string_view value = argument.substr(equals + 1);
    const kelvora::SettingType type = kelvora::InfoOf(*id).type;
    if (type == kelvora::SettingType::Colour || type == kelvora::SettingType::Text) {
        if (settings.Text(*id) != value || kelvora::FirstLineEnd(value) != std::string_view::npos)
            std::abort();
    }
    if (settings.Integer(kelvora::SettingId::LeftBlockBorder) != 0)
        std::abort();
    return 0;
}
