#include "generation/GenerationRun.h"

#include "generation/BuildConstants.h"
#include "templates/Template.h"

#include <array>

namespace kelvora {
namespace {

// Every value a template may insert, computed once per run for one document.
struct InsertionValues {
    std::array<std::string, kSettingCount> settings;
    std::array<std::string, 3> build;

    const std::string& Of(const TemplateSegment& slot) const
    {
        if (slot.kind == TemplateSegment::Kind::Setting)
            return settings[static_cast<std::size_t>(slot.setting)];
        return build[static_cast<std::size_t>(slot.build)];
    }
};

std::size_t CharacterCount(std::string_view utf8)
{
    std::size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;  // every byte but a continuation
    return count;
}

std::string PortalSiteUrlPadding(const std::string& url)
{
    // The header box is 70 characters wide on disk, where each character is one byte.
    constexpr std::size_t kBoxWidth = 36;
    const std::size_t length = CharacterCount(url);
    return std::string(length < kBoxWidth ? kBoxWidth - length : 0, ' ');
}

InsertionValues ValuesFor(const SkinSettings& settings, const DocumentAddresses& addresses)
{
    InsertionValues values;
    for (const SettingInfo& info : SettingTable())
        values.settings[static_cast<std::size_t>(info.id)] = settings.InsertionText(info.id);
    values.build[static_cast<std::size_t>(BuildValue::GeneratorHomeUrl)] = addresses.generatorHomeUrl;
    values.build[static_cast<std::size_t>(BuildValue::PortalSiteUrl)] = addresses.portalSiteUrl;
    values.build[static_cast<std::size_t>(BuildValue::PortalSiteUrlPadding)] =
        PortalSiteUrlPadding(addresses.portalSiteUrl);
    return values;
}

// Every value, settings and build values alike, as a document's own escaping writes it.
InsertionValues Escaped(InsertionValues values, std::string (*escape)(std::string_view))
{
    for (std::string& value : values.settings)
        value = escape(value);
    for (std::string& value : values.build)
        value = escape(value);
    return values;
}

void Fill(SkinDocument& document, const Template& from, const InsertionValues& values)
{
    document.lines.reserve(from.lines.size());
    for (const TemplateLine& templateLine : from.lines) {
        std::string& line = document.lines.emplace_back();
        for (const TemplateSegment& segment : templateLine) {
            if (segment.kind == TemplateSegment::Kind::Literal)
                line += segment.literal;
            else
                line += values.Of(segment);
        }
    }
}

}  // namespace

DocumentAddresses DocumentAddresses::FromBuild()
{
    return {build::kGeneratorHomeUrl, build::kPortalSiteUrl};
}

std::string PhpSingleQuoted(std::string_view value)
{
    std::string quoted;
    quoted.reserve(value.size());
    for (char c : value) {
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

std::string CssLessThanEscaped(std::string_view value)
{
    std::string escaped;
    escaped.reserve(value.size());
    for (char c : value) {
        if (c == '<')
            escaped += "\\3C ";
        else
            escaped += c;
    }
    return escaped;
}

void RunGeneration(const SkinSettings& settings, SkinDocumentSet& documents, ProgressLog& log,
                   const DocumentAddresses& addresses)
{
    for (SkinDocument& document : documents.documents)
        document.lines.clear();

    const std::vector<Template>& templates = DocumentTemplates();
    const InsertionValues plain = ValuesFor(settings, addresses);
    // The portal runs the layouts as PHP: a "<" from a value could open PHP code or end the
    // style element there, so it goes in as the CSS escape, which reads as the same "<".
    const InsertionValues layout = Escaped(plain, CssLessThanEscaped);
    const auto fill = [&](DocumentId id, const InsertionValues& values) {
        Fill(documents[id], templates[static_cast<std::size_t>(id)], values);
    };

    log.push_back("Rozpoczynam generowanie skina " + settings.Text(SettingId::SkinName));
    log.push_back("Generuje functions.inc.php");
    fill(DocumentId::FunctionsInc, Escaped(plain, PhpSingleQuoted));
    log.push_back("Generuję index.php");
    fill(DocumentId::Index, layout);
    log.push_back("Generuję normal.php");
    fill(DocumentId::Normal, layout);
    log.push_back("Generuję no_menu.php");
    fill(DocumentId::NoMenu, layout);
    log.push_back("Generuję style.css");
    fill(DocumentId::Style, plain);
    log.push_back("");
}

}  // namespace kelvora
