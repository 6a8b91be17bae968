#pragma once

#include <QString>

#include <filesystem>
#include <string_view>

namespace kelvora {

// The core's UTF-8 text as the window shows it; every text from the core goes through here.
inline QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A path as the window shows it.
inline QString PathText(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

}  // namespace kelvora
