#pragma once

#include "generation/GenerationRun.h"
#include "generation/SkinDocument.h"
#include "settings/SkinSettings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelvora {

struct SkinReading;

// A line that both the person and the new settings changed: the person's line is kept.
struct MergeConflict {
    DocumentId document {};
    std::size_t line = 0;  // 1-based line of the merged document
    std::string kept;  // the person's line, as kept; empty where the person removed the line
    std::string generated;  // the line the new settings give

    bool operator==(const MergeConflict&) const = default;
};

// The documents of a run that kept the hand edits.
struct MergedRun {
    SkinDocumentSet documents;
    std::size_t keptEdits = 0;  // hand-edited lines kept (changed, inserted and removed ones)
    std::vector<MergeConflict> conflicts;  // in document and line order
};

// A run that keeps hand edits: a three-way merge, line by line, of base (the templates filled
// with the settings the documents were made from), the documents as they stand, and the
// templates filled with the new settings. A line only the person changed keeps the person's
// text; a line only the settings changed takes the new text; where both changed it and the
// changed value's surroundings still stand unchanged in the person's line, the new value goes
// into the person's line; otherwise the person's line stays and a conflict is reported.
// A document without hand edits comes out exactly as a plain run makes it, and so does one
// with no lines at all.
MergedRun MergeRun(const SkinSettings& base, const SkinDocumentSet& current, const SkinSettings& next,
                   const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// The same as a run: also appends the run's seven progress lines to log, as RunGeneration does.
MergedRun MergeRun(const SkinSettings& base, const SkinDocumentSet& current, const SkinSettings& next, ProgressLog& log,
                   const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// The same with the base already filled: the documents a run made before they were edited,
// or SkinReading::generated, so reading a skin and running it again fills no template twice.
MergedRun MergeRun(const SkinDocumentSet& base, const SkinDocumentSet& current, const SkinSettings& next,
                   ProgressLog& log, const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// The same for a skin read back: its documents merged with their filled templates as base,
// the hand edits taken from where the reading lined them up, so no document is diffed again.
MergedRun MergeRun(const SkinReading& reading, const SkinSettings& next, ProgressLog& log,
                   const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

}  // namespace kelvora
