#pragma once

#include "generation/DocumentLines.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kelvora {

// One generated document: its file name and its lines, without line breaks. Blanks at a
// line's end belong to the line.
struct SkinDocument {
    std::string name;
    DocumentLines lines;  // UTF-8

    bool operator==(const SkinDocument&) const = default;
};

// The five documents, in the order of generation and saving; DocumentKinds() tells them apart.
enum class DocumentId : unsigned { FunctionsInc, Index, Normal, NoMenu, Style };

inline constexpr std::size_t kDocumentCount = 5;

// The five documents of one skin; it starts with five empty documents, each named.
struct SkinDocumentSet {
    SkinDocumentSet();

    SkinDocument& operator[](DocumentId id) { return documents[static_cast<std::size_t>(id)]; }
    const SkinDocument& operator[](DocumentId id) const { return documents[static_cast<std::size_t>(id)]; }

    std::array<SkinDocument, kDocumentCount> documents;

    bool operator==(const SkinDocumentSet&) const = default;
};

// The progress messages of the runs, oldest first; it is never cleared.
using ProgressLog = std::vector<std::string>;

}  // namespace kelvora
