#include "reading/MergeRun.h"

#include "reading/LineDiff.h"
#include "reading/SkinReader.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace kelvora {
namespace {

// How much of the line on each side of a changed value must stand unchanged in the person's
// line for the value's place to count as recognisable: enough to tell one value's place from
// another's, little enough that an edit to the line's other parts leaves it alone. Reading a
// skin back reads values from hand-edited lines the same way.
constexpr std::size_t kValueContext = 8;

// The person's line with the settings' change made in it, when both changed one line: the
// part of the line the settings change, with kValueContext bytes of the line around it, must
// stand in the person's line exactly once, unchanged. Nothing when it does not: a conflict.
std::optional<std::string> MergedInLine(std::string_view base, std::string_view mine, std::string_view theirs)
{
    const std::size_t shorter = std::min(base.size(), theirs.size());
    std::size_t head = 0;
    while (head < shorter && base[head] == theirs[head])
        ++head;
    std::size_t tail = 0;
    while (tail < shorter - head && base[base.size() - 1 - tail] == theirs[theirs.size() - 1 - tail])
        ++tail;
    const std::size_t from = head - std::min(head, kValueContext);
    const std::size_t right = std::min(tail, kValueContext);
    const std::string_view around = base.substr(from, base.size() - tail + right - from);
    if (around.empty())
        return std::nullopt;
    const std::size_t at = mine.find(around);
    if (at == std::string::npos || mine.find(around, at + 1) != std::string::npos)
        return std::nullopt;
    std::string merged(mine);
    merged.replace(at, around.size(), theirs.substr(from, theirs.size() - tail + right - from));
    return merged;
}

// Merges one document: the person's edits are the hunks between base and mine; the
// settings' changes are those between base and theirs, which share their template and so
// match line for line.
void MergeDocument(DocumentId id, const DocumentLines& base, const DocumentLines& mine,
                   const std::vector<linediff::Hunk>& hunks, DocumentLines& theirs, MergedRun& merged)
{
    if (hunks.empty())
        return;
    DocumentLines lines;
    lines.reserve(mine.size() + 8);
    lines.ReserveText(std::max(mine.TextBytes(), theirs.TextBytes()) + 256);
    std::size_t baseLine = 0;
    const auto takeTheirsUpTo = [&](std::size_t end) {
        for (; baseLine < end; ++baseLine)
            lines.push_back(theirs[baseLine]);
    };
    const auto settingsChanged = [&](std::size_t line) { return theirs[line] != base[line]; };

    for (const linediff::Hunk& hunk : hunks) {
        takeTheirsUpTo(hunk.fromBegin);
        const std::size_t removed = hunk.fromEnd - hunk.fromBegin;
        const std::size_t added = hunk.toEnd - hunk.toBegin;
        const std::size_t changed = std::min(removed, added);
        for (std::size_t k = 0; k < added; ++k) {
            const std::string_view kept = mine[hunk.toBegin + k];
            if (k >= changed) {
                lines.push_back(kept);
                ++merged.keptEdits;
                continue;
            }
            const std::size_t line = hunk.fromBegin + k;
            if (kept == theirs[line]) {
                lines.push_back(kept);
                continue;  // the person wrote what the new settings give
            }
            ++merged.keptEdits;
            if (!settingsChanged(line)) {
                lines.push_back(kept);
            } else if (std::optional<std::string> both = MergedInLine(base[line], kept, theirs[line])) {
                lines.push_back(*both);  // the person's edit and the new value, both
            } else {
                lines.push_back(kept);
                merged.conflicts.push_back({id, lines.size(), std::string(kept), std::string(theirs[line])});
            }
        }
        for (std::size_t k = changed; k < removed; ++k) {
            const std::size_t line = hunk.fromBegin + k;
            ++merged.keptEdits;
            if (settingsChanged(line))
                merged.conflicts.push_back({id, lines.size() + 1, {}, std::string(theirs[line])});
        }
        baseLine = hunk.fromEnd;
    }
    takeTheirsUpTo(base.size());
    theirs = std::move(lines);
}

}  // namespace

MergedRun MergeRun(const SkinSettings& base, const SkinDocumentSet& current, const SkinSettings& next,
                   const DocumentAddresses& addresses)
{
    ProgressLog log;
    return MergeRun(base, current, next, log, addresses);
}

MergedRun MergeRun(const SkinSettings& base, const SkinDocumentSet& current, const SkinSettings& next, ProgressLog& log,
                   const DocumentAddresses& addresses)
{
    SkinDocumentSet baseDocuments;
    ProgressLog baseLog;
    RunGeneration(base, baseDocuments, baseLog, addresses);
    return MergeRun(baseDocuments, current, next, log, addresses);
}

MergedRun MergeRun(const SkinDocumentSet& base, const SkinDocumentSet& current, const SkinSettings& next,
                   ProgressLog& log, const DocumentAddresses& addresses)
{
    MergedRun merged;
    RunGeneration(next, merged.documents, log, addresses);
    for (std::size_t i = 0; i < merged.documents.documents.size(); ++i) {
        const DocumentLines& mine = current.documents[i].lines;
        if (mine.empty())
            continue;  // a document not made yet has nothing to keep
        const DocumentLines& baseLines = base.documents[i].lines;
        MergeDocument(static_cast<DocumentId>(i), baseLines, mine, linediff::Hunks(baseLines, mine),
                      merged.documents.documents[i].lines, merged);
    }
    return merged;
}

MergedRun MergeRun(const SkinReading& reading, const SkinSettings& next, ProgressLog& log,
                   const DocumentAddresses& addresses)
{
    MergedRun merged;
    RunGeneration(next, merged.documents, log, addresses);
    for (std::size_t i = 0; i < merged.documents.documents.size(); ++i) {
        const DocumentLines& mine = reading.documents.documents[i].lines;
        if (mine.empty())
            continue;
        std::vector<linediff::Hunk> hunks;
        for (const HandEditRange& range : reading.perDocument[i].handEditRanges)
            hunks.push_back({range.templateBegin, range.templateEnd, range.documentBegin, range.documentEnd});
        MergeDocument(static_cast<DocumentId>(i), reading.generated.documents[i].lines, mine, hunks,
                      merged.documents.documents[i].lines, merged);
    }
    return merged;
}

}  // namespace kelvora
