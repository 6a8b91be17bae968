/*
 * Finds the documents in a folder that a save may not replace silently. Fingerprints settle what
 * they can first; the documents left over are read back together as a skin and judged by their
 * hand-edit ranges. One overload works on a folder already open, the other opens it under a shared
 * lock. ReplaceConsent tells which findings a save may override, and ForeignDocumentsError carries
 * findings to the caller.
 */
#include "session/SkinOwnership.h"

#include "generation/DocumentKind.h"
#include "reading/SkinReader.h"
#include "saving/FolderLock.h"
#include "saving/SkinFolderWriter.h"

#include <algorithm>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// A document the reading lined up with its template on fewer than half of the template's lines
// is no skin's document that someone edited, but another file under a skin's name.
bool MostlyTemplate(const DocumentReading& reading, std::size_t templateLines)
{
    std::size_t replaced = 0;
    for (const HandEditRange& range : reading.handEditRanges)
        replaced += range.templateEnd - range.templateBegin;
    // The clamp keeps the unsigned subtraction from wrapping. Of 10 template lines, 5 replaced
    // gives 10 >= 10, still a skin's document; 6 replaced gives 8 >= 10, another file.
    return templateLines > 0 && 2 * (templateLines - std::min(replaced, templateLines)) >= templateLines;
}

}  // namespace

std::vector<ForeignDocument> FindForeignDocuments(int folderFd, const fs::path& folder, const FolderStamp* known,
                                                  const FolderStamp& toWrite)
{
    FoundDocuments found = ReadFoundDocuments(folderFd, folder);
    std::vector<std::size_t> toJudge;
    std::vector<ForeignDocument> foreign;
    for (std::size_t i = 0; i < kDocumentCount; ++i) {
        const DocumentId id = static_cast<DocumentId>(i);
        if (found.problems[i]) {
            // A missing document has nothing to lose. One that could not be read has no bytes to
            // fingerprint.
            if (found.problems[i]->kind != ReadProblemKind::Missing)
                foreign.push_back({id, ForeignReason::NotThisGenerators, std::nullopt});
            continue;
        }
        const std::optional<std::uint64_t>& now = found.stamp.documents[i];
        if ((known && known->documents[i] == now) || toWrite.documents[i] == now)
            continue;
        toJudge.push_back(i);
    }
    if (!toJudge.empty()) {
        // Each document as the skin it came from made it: the settings read back from those
        // there, the missing ones empty.
        const SkinReading reading = ReadDocuments(found.documents, folder.filename().string());
        for (const std::size_t i : toJudge) {
            const DocumentReading& document = reading.perDocument[i];
            // Without ranges the document is what its own settings generate, so replacing it loses
            // nobody's text.
            if (document.handEditRanges.empty())
                continue;
            const DocumentId id = static_cast<DocumentId>(i);
            const ForeignReason reason = MostlyTemplate(document, reading.generated.documents[i].lines.size())
                ? ForeignReason::HandEdits
                : ForeignReason::NotThisGenerators;
            foreign.push_back({id, reason, found.stamp.documents[i]});
        }
    }
    // Unreadable documents were added before the judged ones: 3 unreadable and 1 edited arrive as
    // 3, 1.
    std::sort(foreign.begin(), foreign.end(),
              [](const ForeignDocument& one, const ForeignDocument& other) { return one.document < other.document; });
    return foreign;
}

std::vector<ForeignDocument> FindForeignDocuments(const fs::path& folder, const FolderStamp* known,
                                                  const FolderStamp& toWrite)
{
    const posix::FolderLock lock(folder, kFolderLockWait, posix::FolderLock::Mode::Shared);
    if (lock.FolderFd() < 0)
        return {};
    return FindForeignDocuments(lock.FolderFd(), folder, known, toWrite);
}

bool ReplaceConsent::Covers(const ForeignDocument& document) const
{
    // Equality includes the fingerprint, so consent lapses when the bytes change after the person
    // was asked.
    return anything || std::find(agreed.begin(), agreed.end(), document) != agreed.end();
}

namespace {

std::string EnglishText(const fs::path& folder, const std::vector<ForeignDocument>& documents)
{
    std::string text = "Cannot save into " + folder.string() + ": it holds documents that are not this skin's:";
    for (const ForeignDocument& document : documents) {
        text += ' ';
        text += KindOf(document.document).fileName;
    }
    return text;
}

}  // namespace

// The base is initialised before documents_, so the message is built before the move.
ForeignDocumentsError::ForeignDocumentsError(fs::path folder, std::vector<ForeignDocument> documents)
    : SaveError(SaveFailure::ForeignDocuments, folder, EnglishText(folder, documents)),
      documents_(std::move(documents))
{}

}  // namespace kelvora
