#include "reading/MergeRun.h"

#include "reading/LineDiff.h"

#include <algorithm>

namespace kelvora {
namespace {

// Merges one document: the person's edits are the differences between base and mine; the
// settings' changes are those between base and theirs, which share their template and so
// match line for line.
void MergeDocument(DocumentId id, const std::vector<std::string>& base, const std::vector<std::string>& mine,
                   std::vector<std::string>& theirs, MergedRun& merged)
{
    const std::vector<linediff::Hunk> hunks = linediff::Hunks(base, mine);
    if (hunks.empty())
        return;
    std::vector<std::string> lines;
    lines.reserve(mine.size() + 8);
    std::size_t baseLine = 0;
    const auto takeTheirsUpTo = [&](std::size_t end) {
        for (; baseLine < end; ++baseLine)
            lines.push_back(std::move(theirs[baseLine]));
    };
    const auto settingsChanged = [&](std::size_t line) { return theirs[line] != base[line]; };

    for (const linediff::Hunk& hunk : hunks) {
        takeTheirsUpTo(hunk.fromBegin);
        const std::size_t removed = hunk.fromEnd - hunk.fromBegin;
        const std::size_t added = hunk.toEnd - hunk.toBegin;
        const std::size_t changed = std::min(removed, added);
        for (std::size_t k = 0; k < added; ++k) {
            const std::string& kept = mine[hunk.toBegin + k];
            lines.push_back(kept);
            if (k >= changed) {
                ++merged.keptEdits;
                continue;
            }
            const std::size_t line = hunk.fromBegin + k;
            if (kept == theirs[line])
                continue;  // the person wrote what the new settings give
            ++merged.keptEdits;
            if (settingsChanged(line))
                merged.conflicts.push_back({id, lines.size(), kept, theirs[line]});
        }
        for (std::size_t k = changed; k < removed; ++k) {
            const std::size_t line = hunk.fromBegin + k;
            ++merged.keptEdits;
            if (settingsChanged(line))
                merged.conflicts.push_back({id, lines.size() + 1, {}, theirs[line]});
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
        const std::vector<std::string>& mine = current.documents[i].lines;
        if (mine.empty())
            continue;  // a document not made yet has nothing to keep
        MergeDocument(static_cast<DocumentId>(i), base.documents[i].lines, mine, merged.documents.documents[i].lines,
                      merged);
    }
    return merged;
}

}  // namespace kelvora
