#pragma once

#include "generation/SkinDocument.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kelvora {

// What the five documents of a skin folder held at one moment, by a fingerprint of each
// file's bytes, so a program can tell that someone else changed the skin on disk since it
// opened or saved it, as editors do for a file changed on disk.
struct FolderStamp {
    std::array<std::optional<std::uint64_t>, kDocumentCount> documents;  // none: missing or unreadable

    bool operator==(const FolderStamp&) const = default;
};

// The stamp of the documents in folder as they are now (read under the folder's shared lock).
FolderStamp StampOf(const std::filesystem::path& folder);

// The stamp a save of documents leaves.
FolderStamp StampOf(const SkinDocumentSet& documents);

// The fingerprint of one document file's bytes, as a stamp holds it.
std::uint64_t DocumentFingerprint(std::string_view bytes);

}  // namespace kelvora
