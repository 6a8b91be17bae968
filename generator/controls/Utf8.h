#pragma once

#include <QString>

#include <string_view>

namespace kelvora {

// The core's UTF-8 text as the window shows it; every text from the core goes through here.
inline QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace kelvora
