#pragma once

#include "generation/SkinDocument.h"
#include "saving/DocumentFile.h"
#include "saving/FolderStamp.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kelvora {

// Why a document that a save would replace is someone else's work.
enum class ForeignReason {
    NotThisGenerators,  // no document of a skin this generator made: another file, a link, other text
    HandEdits,  // a skin of this generator with hand edits that this session has not read
};

// One document in a save's folder that is someone else's work.
struct ForeignDocument {
    DocumentId document {};
    ForeignReason reason {};
    // Of its bytes as they were judged; none for what is no plain readable file.
    std::optional<std::uint64_t> fingerprint;

    bool operator==(const ForeignDocument&) const = default;
};

// The documents of a skin folder that a save replaces without a word: those of no one else.
// A document is replaced silently when the folder holds nothing under its name, when it reads
// back as a document of this generator without hand edits, when it is the very document this
// session opened or saved there (known holds what the session read or wrote there, if it
// did), unchanged since, or when it already holds the bytes the save writes (toWrite), so
// nothing is lost. Every other document is someone else's, and the save asks or refuses.
// Reads in the folder open as folderFd; the path goes into nothing but the reading.
std::vector<ForeignDocument> FindForeignDocuments(int folderFd, const std::filesystem::path& folder,
                                                  const FolderStamp* known, const FolderStamp& toWrite);
// The same for a folder by its name, under its shared lock; none for a folder that is not there.
std::vector<ForeignDocument> FindForeignDocuments(const std::filesystem::path& folder, const FolderStamp* known,
                                                  const FolderStamp& toWrite);

// What a save may replace of someone else's work: anything (the tool's --force), or the
// documents the person agreed to, as they stood when asked.
struct ReplaceConsent {
    bool anything = false;
    std::vector<ForeignDocument> agreed;

    static ReplaceConsent Anything() { return {true, {}}; }
    bool Covers(const ForeignDocument& document) const;
};

// A save refused before anything was written: the folder holds documents of someone else's
// that the save had no consent to replace. what() is the tool's English naming the first.
class ForeignDocumentsError : public SaveError {
public:
    ForeignDocumentsError(std::filesystem::path folder, std::vector<ForeignDocument> documents);

    const std::filesystem::path& Folder() const { return Path(); }
    const std::vector<ForeignDocument>& Documents() const { return documents_; }

private:
    std::vector<ForeignDocument> documents_;
};

}  // namespace kelvora
