/*
 * Generates documents with fixed addresses and reads stored ones as lines for tests to compare.
 */
#include "TestDocuments.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kelvora::test {

DocumentAddresses GoldenAddresses()
{
    return {"https://kelvora.example/skin-generator/", "https://kelvora.example"};
}

SkinDocumentSet Generate(const SkinSettings& settings)
{
    SkinDocumentSet documents;
    // RunGeneration takes a log, but it is dropped on return; callers get the documents alone.
    ProgressLog log;
    RunGeneration(settings, documents, log, GoldenAddresses());
    return documents;
}

std::vector<std::string> ReadGoldenLines(const std::filesystem::path& relativePath)
{
    const std::filesystem::path path = std::filesystem::path(KELVORA_TEST_DATA_DIR) / relativePath;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path.string());
    std::stringstream content;
    content << file.rdbuf();
    std::vector<std::string> lines;
    std::string line;
    // getline drops the "\n", and the final one adds no empty line. A "\r" would stay in the line.
    while (std::getline(content, line))
        lines.push_back(line);
    return lines;
}

}  // namespace kelvora::test
