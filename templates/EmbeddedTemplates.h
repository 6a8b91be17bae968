#pragma once

#include <span>
#include <string_view>

namespace kelvora {

// One document template as the build embedded it: its document's file name and its
// UTF-8 text, each template line ended by "\n".
struct EmbeddedTemplate {
    std::string_view fileName;
    std::string_view text;
};

// The templates in the order templates/CMakeLists.txt embeds them.
std::span<const EmbeddedTemplate> EmbeddedTemplates();

}  // namespace kelvora
