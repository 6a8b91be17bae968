#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kelvora {

// One document template as the build embedded it: its document's file name and its
// UTF-8 text, each template line ended by "\n".
struct EmbeddedTemplate {
    std::string_view fileName;
    std::string_view text;
};

inline constexpr std::size_t kDocumentCount = 5;

// The five templates in the order of generation and saving.
const std::array<EmbeddedTemplate, kDocumentCount>& EmbeddedTemplates();

}  // namespace kelvora
