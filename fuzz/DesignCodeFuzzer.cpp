// The design code reader on any text: refused with DesignCodeError and nothing changed, or
// read into settings whose own code reads back to the very same settings, names untouched.

#include "settings/DesignCode.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view code(reinterpret_cast<const char*>(data), size);
    kelvora::SkinSettings settings;
    settings.SetText(kelvora::SettingId::SiteName, "kept");
    const kelvora::SkinSettings before = settings;
    try {
        kelvora::ApplyDesignCode(code, settings);
    } catch (const kelvora::DesignCodeError&) {
        if (!(settings == before))
            std::abort();
        return 0;
    }
    if (settings.Text(kelvora::SettingId::SiteName) != "kept" || settings.Integer(kelvora::SettingId::LeftBlockBorder) != 0)
        std::abort();
    kelvora::SkinSettings again;
    again.SetText(kelvora::SettingId::SiteName, "kept");
    kelvora::ApplyDesignCode(kelvora::DesignCode(settings), again);
    if (!(again == settings))
        std::abort();
    return 0;
}
