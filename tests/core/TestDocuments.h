#pragma once

#include "generation/GenerationRun.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kelvora::test {

// The addresses the golden documents were made with, whatever the build configured.
DocumentAddresses GoldenAddresses();

// The documents of one run with the given settings and the golden addresses.
SkinDocumentSet Generate(const SkinSettings& settings);

// A golden document: UTF-8 lines, each ended by "\n" in the file.
std::vector<std::string> ReadGoldenLines(const std::filesystem::path& relativePath);

}  // namespace kelvora::test
