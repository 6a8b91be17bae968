/*
 * Splits the embedded document templates into lines, and each line into literal text and
 * placeholders resolved to a setting or a build value. DocumentTemplates does this on its first
 * call and hands out the same result afterwards. ParseTemplate cuts the lines, ParseLine cuts the
 * segments and SlotFor resolves the names, so an unknown name stops the parse with a TemplateError
 * instead of reaching a document.
 */
#include "templates/Template.h"

#include "templates/EmbeddedTemplates.h"

#include <array>
#include <optional>
#include <utility>

namespace kelvora {
namespace {

constexpr std::string_view kOpen = "\u00AB";  // «
constexpr std::string_view kClose = "\u00BB";  // »

constexpr std::array<std::pair<std::string_view, BuildValue>, 3> kBuildValues {{
    {"GeneratorHomeUrl", BuildValue::GeneratorHomeUrl},
    {"PortalSiteUrl", BuildValue::PortalSiteUrl},
    {"PortalSiteUrlPadding", BuildValue::PortalSiteUrlPadding},
}};

// Settings are searched first, so a setting's name would win over an equal build name.
std::optional<TemplateSegment> SlotFor(std::string_view name)
{
    TemplateSegment slot;
    if (const std::optional<SettingId> setting = FindSetting(name)) {
        slot.kind = TemplateSegment::Kind::Setting;
        slot.setting = *setting;
        return slot;
    }
    for (const auto& [buildName, value] : kBuildValues) {
        if (buildName == name) {
            slot.kind = TemplateSegment::Kind::Build;
            slot.build = value;
            return slot;
        }
    }
    return std::nullopt;
}

TemplateLine ParseLine(std::string_view fileName, std::size_t lineNumber, std::string_view text)
{
    const auto fault = [&](const std::string& what) {
        return TemplateError(std::string(fileName) + ":" + std::to_string(lineNumber) + ": " + what);
    };
    TemplateLine line;
    while (!text.empty()) {
        const std::size_t open = text.find(kOpen);
        // Text before the next placeholder, or the whole rest when there is none, becomes a
        // literal. "a«X»b" gives literal, slot, literal; a line that starts with a placeholder
        // gets no empty literal.
        if (open != 0) {
            line.push_back({TemplateSegment::Kind::Literal, text.substr(0, open)});
            if (open == std::string_view::npos)
                break;
        }
        text.remove_prefix(open + kOpen.size());
        // Searched only after an opening mark, so a » outside a placeholder stays literal text.
        const std::size_t close = text.find(kClose);
        if (close == std::string_view::npos)
            throw fault("a placeholder is not closed by \u00BB");
        const std::string_view name = text.substr(0, close);
        const std::optional<TemplateSegment> slot = SlotFor(name);
        if (!slot)
            throw fault("placeholder \u00AB" + std::string(name) + "\u00BB names no setting");
        line.push_back(*slot);
        text.remove_prefix(close + kClose.size());
    }
    return line;
}

}  // namespace

Template ParseTemplate(std::string_view fileName, std::string_view text)
{
    Template parsed {std::string(fileName), {}};
    // The loop below depends on this: without a final "\n", find would return npos, end + 1 would
    // wrap to 0 and the text would never shrink.
    if (!text.empty() && !text.ends_with('\n'))
        throw TemplateError(std::string(fileName) + ": the last line is not ended by a line break");
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The count of lines parsed so far, plus one, is the line number for messages. A blank
        // line is kept as an entry without segments.
        parsed.lines.push_back(ParseLine(fileName, parsed.lines.size() + 1, text.substr(0, end)));
        text.remove_prefix(end + 1);
    }
    return parsed;
}

const std::vector<Template>& DocumentTemplates()
{
    // Initialised once, even with several threads calling. If a template throws, the next call
    // parses again.
    static const std::vector<Template> kParsed = [] {
        std::vector<Template> parsed;
        for (const EmbeddedTemplate& embedded : EmbeddedTemplates())
            parsed.push_back(ParseTemplate(embedded.fileName, embedded.text));
        return parsed;
    }();
    return kParsed;
}

}  // namespace kelvora
