#include "generation/GenerationRun.h"

#include "generation/BuildConstants.h"
#include "generation/DocumentKind.h"
#include "settings/Utf8.h"
#include "templates/Template.h"

#include <algorithm>
#include <array>
#include <span>

namespace kelvora {
namespace {

constexpr std::size_t kBuildValueCount = 3;
constexpr std::size_t kSlotCount = kSettingCount + kBuildValueCount;

std::size_t SlotIndex(const TemplateSegment& slot)
{
    if (slot.kind == TemplateSegment::Kind::Setting)
        return static_cast<std::size_t>(slot.setting);
    return kSettingCount + static_cast<std::size_t>(slot.build);
}

// The values that exist only as text made for the run: numbers, flags and the padding.
struct MadeValues {
    std::array<std::string, kSlotCount> text;
};

// Every value a template may insert, as one escaping writes it: views of the settings, the
// addresses and MadeValues, which outlive it, or of the escaped copies it holds itself.
// Copying each of the 65 values for every escaping cost a run a third of its time. It stays
// where it was made, so that the views of its own copies hold.
struct InsertionValues {
    InsertionValues() = default;
    InsertionValues(const InsertionValues&) = delete;
    InsertionValues& operator=(const InsertionValues&) = delete;

    std::string_view Of(const TemplateSegment& slot) const { return text[SlotIndex(slot)]; }

    std::array<std::string_view, kSlotCount> text;
    std::array<std::string, kSlotCount> escaped;  // in place: a heap block would cost more than a run saves
};

std::string PortalSiteUrlPadding(const std::string& url)
{
    // The header box is 70 characters wide on disk, where each character is one byte.
    constexpr std::size_t kBoxWidth = 36;
    const std::size_t length = Utf8CharacterCount(url);
    return std::string(length < kBoxWidth ? kBoxWidth - length : 0, ' ');
}

// Every value as the settings and the build give it: colours and texts where the settings
// hold them, the addresses where the caller does, the rest made into `made`.
void PlainValues(const SkinSettings& settings, const DocumentAddresses& addresses, MadeValues& made,
                 InsertionValues& values)
{
    for (const SettingInfo& info : SettingTable()) {
        const auto slot = static_cast<std::size_t>(info.id);
        if (info.type == SettingType::Colour || info.type == SettingType::Text) {
            values.text[slot] = settings.Text(info.id);
        } else {
            made.text[slot] = settings.InsertionText(info.id);
            values.text[slot] = made.text[slot];
        }
    }
    const auto build = [](BuildValue value) { return kSettingCount + static_cast<std::size_t>(value); };
    values.text[build(BuildValue::GeneratorHomeUrl)] = addresses.generatorHomeUrl;
    values.text[build(BuildValue::PortalSiteUrl)] = addresses.portalSiteUrl;
    made.text[build(BuildValue::PortalSiteUrlPadding)] = PortalSiteUrlPadding(addresses.portalSiteUrl);
    values.text[build(BuildValue::PortalSiteUrlPadding)] = made.text[build(BuildValue::PortalSiteUrlPadding)];
}

// A template laid out for filling: its lines in one array and the pieces of those that insert
// values in a second, so that filling reads memory in order. Most lines insert nothing and
// are just their text.
struct FillPlan {
    struct Line {
        std::string_view text;  // the whole line, when it has no pieces
        std::size_t firstPiece = 0;
        std::size_t pieceCount = 0;
    };
    std::vector<Line> lines;
    std::vector<TemplateSegment> pieces;
    std::vector<std::size_t> slots;  // every value the template inserts, once
    std::size_t wholeLineBytes = 0;  // of the lines without pieces
};

FillPlan PlanOf(const Template& from)
{
    FillPlan plan;
    plan.lines.reserve(from.lines.size());
    for (const TemplateLine& line : from.lines) {
        if (line.empty()) {
            plan.lines.push_back({});
        } else if (line.size() == 1 && line.front().kind == TemplateSegment::Kind::Literal) {
            plan.lines.push_back({line.front().literal});
            plan.wholeLineBytes += line.front().literal.size();
        } else {
            plan.lines.push_back({{}, plan.pieces.size(), line.size()});
            plan.pieces.insert(plan.pieces.end(), line.begin(), line.end());
        }
    }
    for (const TemplateSegment& piece : plan.pieces) {
        if (piece.kind != TemplateSegment::Kind::Literal
            && std::find(plan.slots.begin(), plan.slots.end(), SlotIndex(piece)) == plan.slots.end())
            plan.slots.push_back(SlotIndex(piece));
    }
    return plan;
}

const FillPlan& PlanOf(DocumentId id)
{
    static const std::array<FillPlan, kDocumentCount> kPlans = [] {
        std::array<FillPlan, kDocumentCount> plans;
        for (const DocumentKind& kind : DocumentKinds())
            plans[static_cast<std::size_t>(kind.id)] = PlanOf(TemplateOf(kind.id));
        return plans;
    }();
    return kPlans[static_cast<std::size_t>(id)];
}

// The values of `slots` as the escaping writes them; only those a document inserts are looked at.
void Escape(const InsertionValues& plain, std::span<const std::size_t> slots, Escaping escaping,
            InsertionValues& values)
{
    for (const std::size_t slot : slots) {
        const std::string_view value = plain.text[slot];
        if (ChangedByEscaping(escaping, value)) {
            values.escaped[slot] = Escaped(escaping, value);
            values.text[slot] = values.escaped[slot];
        } else {
            values.text[slot] = value;
        }
    }
}

std::string_view TextOf(const TemplateSegment& segment, const InsertionValues& values)
{
    return segment.kind == TemplateSegment::Kind::Literal ? segment.literal : values.Of(segment);
}

// A line with values is measured first and then its pieces are copied into a string of that
// size: appending them one by one would grow most lines several times over.
void Fill(SkinDocument& document, const FillPlan& plan, const InsertionValues& values)
{
    // The document's text is measured first too, so that it is one allocation.
    std::size_t textBytes = plan.wholeLineBytes;
    for (const TemplateSegment& piece : plan.pieces)
        textBytes += TextOf(piece, values).size();
    document.lines.reserve(plan.lines.size());
    document.lines.ReserveText(textBytes);
    for (const FillPlan::Line& planned : plan.lines) {
        if (planned.pieceCount == 0) {
            document.lines.emplace_back(planned.text);
            continue;
        }
        const std::span<const TemplateSegment> pieces(plan.pieces.data() + planned.firstPiece, planned.pieceCount);
        std::size_t size = 0;
        for (const TemplateSegment& piece : pieces)
            size += TextOf(piece, values).size();
        char* end = document.lines.Append(size).data();
        for (const TemplateSegment& piece : pieces) {
            const std::string_view text = TextOf(piece, values);
            end = std::copy(text.begin(), text.end(), end);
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

    // One set of values for each escaping: the three layouts share theirs. The portal runs the
    // layouts as PHP, so a "<" from a value goes in as a CSS escape that reads as the same "<".
    MadeValues made;
    InsertionValues plain;
    PlainValues(settings, addresses, made, plain);
    std::array<InsertionValues, 3> escaped;
    for (const DocumentKind& kind : DocumentKinds()) {
        if (kind.escaping != Escaping::None)
            Escape(plain, PlanOf(kind.id).slots, kind.escaping, escaped[static_cast<std::size_t>(kind.escaping)]);
    }

    log.push_back("Rozpoczynam generowanie skina " + settings.Text(SettingId::SkinName));
    for (const DocumentKind& kind : DocumentKinds()) {
        // The first line has kept the misspelling of the program's first version.
        log.push_back((kind.id == DocumentId::FunctionsInc ? "Generuje " : "Generuję ") + std::string(kind.fileName));
        const InsertionValues& values =
            kind.escaping == Escaping::None ? plain : escaped[static_cast<std::size_t>(kind.escaping)];
        Fill(documents[kind.id], PlanOf(kind.id), values);
    }
    log.push_back("");
}

}  // namespace kelvora
