#pragma once

#include "generation/GenerationRun.h"
#include "generation/SkinDocument.h"
#include "saving/FolderStamp.h"
#include "saving/SkinFolderWriter.h"
#include "settings/SettingTable.h"
#include "settings/SkinSettings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvora {

// How one setting came out of reading a skin back.
enum class ReadStatus {
    Read,  // found at every place it reaches, the same value everywhere
    Conflict,  // its places disagree; the first place's value is taken
    NotRead,  // none of its places could be found (hand edited away); keeps its default
    FromFolderName,  // SkinName, which no document holds: the skin folder's name
    KeptDefault,  // reaches no document, or the window never lets it change: keeps its default
};

// One place of a setting's value in a document as it stands.
struct SettingPlace {
    DocumentId document {};
    std::size_t line = 0;  // 1-based
    // Decoded, UTF-8: a colour or text as typed, an integer in decimal, a flag as "%" or "".
    std::string value;

    bool operator==(const SettingPlace&) const = default;
};

// What reading found for one setting.
struct SettingReading {
    ReadStatus status = ReadStatus::NotRead;
    std::vector<SettingPlace> places;  // every place found, in document and line order
};

enum class HandEditKind {
    Changed,  // the document holds another text where the template gives a line
    Inserted,  // the document holds a line the template does not give
    Removed,  // the template gives a line the document lacks
};

// One line where a document differs from its template filled with the settings.
struct HandEdit {
    HandEditKind kind {};
    // 1-based line in the document as it stands. For Removed: the line before which the
    // template's line is missing (one past the last line when it is missing at the end).
    std::size_t line = 0;
    // 1-based line of the filled template. For Inserted: the template line that the
    // inserted one follows, 0 when it comes before the first.
    std::size_t templateLine = 0;
    std::string text;  // the document's line; for Removed, the template's line
    std::string generated;  // Changed: the line the template gives

    bool operator==(const HandEdit&) const = default;
};

// The line ends a document had on disk. Saving always writes CR LF.
enum class LineEnds { None, CrLf, Lf, Mixed };

// A run of lines where a document differs from its filled template: lines [templateBegin,
// templateEnd) of the template stand where lines [documentBegin, documentEnd) of the document
// do (0-based). A document a million lines long that the template does not fit is one range,
// not a million hand edits.
struct HandEditRange {
    std::size_t templateBegin = 0;
    std::size_t templateEnd = 0;
    std::size_t documentBegin = 0;
    std::size_t documentEnd = 0;

    // The hand edits it holds: each pair of lines changed, then the lines inserted or removed.
    std::size_t EditCount() const
    {
        return std::max(templateEnd - templateBegin, documentEnd - documentBegin);
    }
};

struct DocumentReading {
    LineEnds lineEnds = LineEnds::None;
    std::vector<HandEditRange> handEditRanges;  // in line order
};

// A skin read back from its folder.
struct SkinReading {
    SkinSettings settings;  // the recovered settings
    std::array<SettingReading, kSettingCount> readings;  // by SettingId
    SkinDocumentSet documents;  // as they stand on disk, hand edits included, in UTF-8
    SkinDocumentSet generated;  // the templates filled with the recovered settings: a base for MergeRun
    std::array<DocumentReading, kDocumentCount> perDocument;  // by DocumentId
    // The picture folders and pictures that are links, and where they lead: a save into
    // the folder copies pictures there.
    std::vector<PictureLink> pictureLinks;
    // What the document files held as they were read, to tell later whether someone changed them.
    FolderStamp stamp;

    const SettingReading& Reading(SettingId id) const { return readings[static_cast<std::size_t>(id)]; }
    const DocumentReading& Of(DocumentId id) const { return perDocument[static_cast<std::size_t>(id)]; }
    // Settings whose status is Read or Conflict.
    std::size_t ReadCount() const;
    // Hand edits of all five documents.
    std::size_t HandEditCount() const;
    // The hand edits of one document, line by line, from its ranges.
    std::vector<HandEdit> HandEdits(DocumentId id) const;
    // Settings with a status other than Read and FromFolderName, in record order.
    std::vector<SettingId> SettingsNotRead() const;
    std::vector<SettingId> SettingsInConflict() const;
};

// Why a folder is no skin, or one of its documents none this generator wrote.
enum class ReadProblemKind {
    NotAFolder,
    Missing,
    SymbolicLink,
    NotAFile,
    CannotRead,
    TooLarge,  // over kMaxDocumentBytes
    ByteOrderMark,  // begins with a UTF-8 byte-order mark
    ForeignByte,  // a byte no ISO-8859-2 text holds
};
inline constexpr ReadProblemKind kLastReadProblem = ReadProblemKind::ForeignByte;

struct ReadProblem {
    ReadProblemKind kind {};
    std::filesystem::path file;  // the document's file, or the folder for NotAFolder
    int error = 0;  // CannotRead: the system's error number
    unsigned char byte = 0;  // ForeignByte
    std::size_t line = 0;  // ForeignByte: from 1

    bool operator==(const ReadProblem&) const = default;
};

// A folder that is not a skin: Problems() names each file at fault and why, as data; what() is
// the tool's English for them.
class SkinReadError : public std::runtime_error {
public:
    SkinReadError(std::filesystem::path folder, std::vector<ReadProblem> problems);

    const std::filesystem::path& Folder() const { return folder_; }
    const std::vector<ReadProblem>& Problems() const { return problems_; }

private:
    std::filesystem::path folder_;
    std::vector<ReadProblem> problems_;
};

// Reads the five documents of the skin in folder (ISO-8859-2, CR LF or LF) and the settings
// they were made from. Throws SkinReadError when a document is missing, unreadable, not a
// plain file of the folder (a symbolic link, even one to a file, is refused; the folder itself
// may be a link to a folder), not ISO-8859-2 text (a NUL byte, a byte from 0x80 to 0x9F, a
// UTF-8 byte-order mark) or too large. The read holds the folder's lock shared, so it sees
// one whole save; it throws FolderBusyError when a save holds the folder longer than
// kFolderLockWait.
// A value that held the very text of a reference such as "&#8364;", or of the layouts'
// escape "\3C ", reads back as the character it stands for: the documents cannot tell them apart.
SkinReading ReadSkin(const std::filesystem::path& folder,
                     const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// A reading that asked to stop before it ended; nothing of it is kept.
class ReadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the reading of the skin was cancelled"; }
};

// What a reading on a thread of its own tells, and how it is asked to stop.
struct ReadWatch {
    static constexpr std::size_t kSteps = 2 * kDocumentCount;  // each document read, then lined up
    // Called on the reading's thread after each step, with the steps done so far.
    std::function<void(std::size_t done)> progress;
    // Looked at between the steps; set, the reading throws ReadCancelled.
    const std::atomic<bool>* cancel = nullptr;
};

// ReadSkin, telling its progress and stopping when asked to.
SkinReading ReadSkin(const std::filesystem::path& folder, const ReadWatch& watch,
                     const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// What a folder holds under the five documents' names, each read as ReadSkin reads it but on
// its own, so that a folder holding some of them, or some that are no skin's, still tells what
// each one is. Reads in the folder open as folderFd, taking no lock; the path only goes into
// the problems.
struct FoundDocuments {
    SkinDocumentSet documents;  // as they stand, in UTF-8; empty where a problem is
    std::array<std::optional<ReadProblem>, kDocumentCount> problems;  // Missing for a name nothing has
    std::array<LineEnds, kDocumentCount> lineEnds {};
    FolderStamp stamp;  // of those read
};
FoundDocuments ReadFoundDocuments(int folderFd, const std::filesystem::path& folder, const ReadWatch& watch = {});

// The same for documents already in memory (UTF-8 lines, as the editors hold them); skinName
// stands in for the folder's name.
SkinReading ReadDocuments(const SkinDocumentSet& documents, std::string skinName,
                          const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

// The lines where each document differs from its template filled with settings.
std::array<std::vector<HandEdit>, kDocumentCount> FindHandEdits(const SkinDocumentSet& documents, const SkinSettings& settings,
                                                   const DocumentAddresses& addresses = DocumentAddresses::FromBuild());

}  // namespace kelvora
