#pragma once

#include "generation/SkinDocument.h"
#include "settings/SkinSettings.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kelvora::test {

// The documents of one run with the given settings and the build's addresses.
SkinDocumentSet Generated(const SkinSettings& settings);

// Saves the documents of a run into folder, as the save command does (without pictures).
void SaveGenerated(const SkinSettings& settings, const std::filesystem::path& folder);
void SaveDocuments(const SkinDocumentSet& documents, const std::filesystem::path& folder);

// Edits a saved document in place: its lines as ISO-8859-2 bytes, without the CR LF.
void EditSavedLines(const std::filesystem::path& file, const std::function<void(std::vector<std::string>&)>& edit);

// The bytes of the five documents of a saved skin, in the set's order.
std::vector<std::string> DocumentBytes(const std::filesystem::path& folder);

// Settings where every setting holds a value of its own, with the characters that need
// escaping or encoding: apostrophes, backslashes, angle brackets, Polish letters and
// characters ISO-8859-2 cannot hold.
SkinSettings DistinctSettings();

}  // namespace kelvora::test
