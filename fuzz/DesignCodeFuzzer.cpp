// The design code reader on any text: refused with DesignCodeError and nothing changed, or
// read into settings whose own code reads back to the very same settings, names untouched.
// The same bytes are also taken as the packed settings of a code whose checksum matches, made
// here as the format describes it, so that the reading of the settings is reached too: such a
// code is read, or refused as one that holds no design, never as damaged.

#include "settings/DesignCode.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using kelvora::DesignCodeError;
using kelvora::DesignCodeFault;
using kelvora::SettingId;
using kelvora::SkinSettings;

// CRC-24 of OpenPGP over the version, the length in two bytes and the bits.
std::uint32_t Checksum(std::string_view payload)
{
    std::string covered;
    covered += static_cast<char>(kelvora::kDesignCodeVersion);
    covered += static_cast<char>((payload.size() >> 8) & 0xFF);
    covered += static_cast<char>(payload.size() & 0xFF);
    covered += payload;
    std::uint32_t crc = 0xB704CEu;
    for (unsigned char byte : covered) {
        crc ^= static_cast<std::uint32_t>(byte) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            if (crc & 0x1000000u)
                crc ^= 0x1864CFBu;
        }
    }
    return crc & 0xFFFFFFu;
}

std::string ForgedCode(std::string_view payload)
{
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string bytes(payload);
    const std::uint32_t crc = Checksum(payload);
    for (int shift = 16; shift >= 0; shift -= 8)
        bytes += static_cast<char>((crc >> shift) & 0xFF);
    std::string code = "K" + std::to_string(kelvora::kDesignCodeVersion);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t taken = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < taken ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < taken + 1; ++j)
            code += kAlphabet[(group >> (18 - 6 * j)) & 0x3F];
    }
    return code;
}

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
    if (size > 0 && size < 65536 && !ReadsConsistently(ForgedCode(bytes), &refusal)
        && refusal != DesignCodeFault::Unreadable)
        std::abort();
    return 0;
}
