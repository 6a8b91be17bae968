// Reading back documents as anything may leave them: the input is cut into five documents at
// each byte 0x00. Reading never fails on text; the ISO-8859-2 decoding gives back the very
// bytes when encoded again; and a run with the settings read back keeps every document that
// has lines exactly as it stands.

#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "saving/Iso88592.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    kelvora::SkinDocumentSet documents;
    for (kelvora::SkinDocument& document : documents.documents) {
        const std::string_view bytes = input.substr(0, input.find('\0'));
        input.remove_prefix(bytes.size() < input.size() ? bytes.size() + 1 : input.size());
        const std::string text = kelvora::DecodeIso88592(bytes);
        if (kelvora::EncodeIso88592(text) != bytes)
            std::abort();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            document.lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    const kelvora::SkinReading reading = kelvora::ReadDocuments(documents, "fuzz");
    kelvora::ProgressLog log;
    const kelvora::MergedRun run = kelvora::MergeRun(reading.generated, reading.documents, reading.settings, log);
    for (std::size_t i = 0; i < documents.documents.size(); ++i) {
        if (!documents.documents[i].lines.empty() && run.documents.documents[i] != documents.documents[i])
            std::abort();
    }
    if (!run.conflicts.empty())
        std::abort();  // the settings did not change, so nothing can conflict
    // Merging from where the reading lined the documents up is the same as diffing them again.
    kelvora::ProgressLog readingLog;
    const kelvora::MergedRun fromReading = kelvora::MergeRun(reading, reading.settings, readingLog);
    if (fromReading.documents != run.documents || fromReading.keptEdits != run.keptEdits
        || fromReading.conflicts != run.conflicts)
        std::abort();
    return 0;
}
