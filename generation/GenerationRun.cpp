#include "generation/GenerationRun.h"

#include "generation/BuildConstants.h"
#include "generation/DocumentKind.h"
#include "settings/Utf8.h"
#include "templates/Template.h"

#include <array>
#include <optional>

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

std::string PortalSiteUrlPadding(const std::string& url)
{
    // The header box is 70 characters wide on disk, where each character is one byte.
    constexpr std::size_t kBoxWidth = 36;
    const std::size_t length = Utf8CharacterCount(url);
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
InsertionValues EscapedFor(InsertionValues values, Escaping escaping)
{
    for (std::string& value : values.settings)
        value = Escaped(escaping, value);
    for (std::string& value : values.build)
        value = Escaped(escaping, value);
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

void RunGeneration(const SkinSettings& settings, SkinDocumentSet& documents, ProgressLog& log,
                   const DocumentAddresses& addresses)
{
    for (SkinDocument& document : documents.documents)
        document.lines.clear();

    // Each escaping's values are made once: the three layouts share theirs. The portal runs the
    // layouts as PHP, so a "<" from a value goes in as a CSS escape that reads as the same "<".
    const InsertionValues plain = ValuesFor(settings, addresses);
    std::array<std::optional<InsertionValues>, 3> escaped;
    const auto valuesFor = [&](Escaping escaping) -> const InsertionValues& {
        if (escaping == Escaping::None)
            return plain;
        std::optional<InsertionValues>& values = escaped[static_cast<std::size_t>(escaping)];
        if (!values)
            values = EscapedFor(plain, escaping);
        return *values;
    };

    log.push_back("Rozpoczynam generowanie skina " + settings.Text(SettingId::SkinName));
    for (const DocumentKind& kind : DocumentKinds()) {
        // The first line has kept the misspelling of the program's first version.
        log.push_back((kind.id == DocumentId::FunctionsInc ? "Generuje " : "Generuję ") + std::string(kind.fileName));
        Fill(documents[kind.id], TemplateOf(kind.id), valuesFor(kind.escaping));
    }
    log.push_back("");
}

}  // namespace kelvora
