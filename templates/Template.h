#pragma once

#include "settings/SettingTable.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// Values a template may name besides the settings; they come from the build.
enum class BuildValue {
    GeneratorHomeUrl,
    PortalSiteUrl,
    PortalSiteUrlPadding,  // the blanks that keep the style sheet's header box 70 wide
};

// A piece of a template line: fixed text, or a slot for a setting or a build value.
struct TemplateSegment {
    enum class Kind { Literal, Setting, Build };
    Kind kind = Kind::Literal;
    std::string_view literal;  // Kind::Literal: points into the template's text
    SettingId setting {};
    BuildValue build {};
};

using TemplateLine = std::vector<TemplateSegment>;

// A parsed document template: one entry per document line, in order.
struct Template {
    std::string fileName;
    std::vector<TemplateLine> lines;
};

// A template that cannot be parsed; the text names the file, the line and the fault.
class TemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a template text: each line ends in "\n", and «Name» names a setting or a build
// value. The result refers to the text, which must outlive it.
Template ParseTemplate(std::string_view fileName, std::string_view text);

// The five embedded templates, parsed once.
const std::vector<Template>& DocumentTemplates();

}  // namespace kelvora
