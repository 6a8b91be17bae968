// The design code reader on any text: refused with DesignCodeError and nothing changed, or
// read into settings whose own code reads back to the very same settings, names untouched.
// The same bytes are also taken as the packed settings of a code whose checksum matches (sealed as
// DesignCode seals its own), so that the reading of the settings is reached too: such a
// code is read, or refused as one that holds no design, never as damaged.

#include "settings/DesignCode.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using kelvora::DesignCodeError;
using kelvora::DesignCodeFault;
using kelvora::SettingId;
using kelvora::SkinSettings;

// Reads code over settings that hold a name; false when it was refused.
bool ReadsConsistently(const std::string& code, DesignCodeFault* refusal)
{
    SkinSettings settings;
    settings.SetText(SettingId::SiteName, "kept");
    const SkinSettings before = settings;
    try {
        kelvora::ApplyDesignCode(code, settings);
    } catch (const DesignCodeError& error) {
        if (!(settings == before))
            std::abort();
        *refusal = error.Problem().fault;
        return false;
    }
    if (settings.Text(SettingId::SiteName) != "kept" || settings.Integer(SettingId::LeftBlockBorder) != 0)
        std::abort();
    SkinSettings again;
    again.SetText(SettingId::SiteName, "kept");
    kelvora::ApplyDesignCode(kelvora::DesignCode(settings), again);
    if (!(again == settings))
        std::abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    DesignCodeFault refusal {};
    ReadsConsistently(std::string(bytes), &refusal);
    if (size > 0 && size < 65536 && !ReadsConsistently(kelvora::SealedDesignCode(bytes), &refusal)
        && refusal != DesignCodeFault::Unreadable)
        std::abort();
    return 0;
}
