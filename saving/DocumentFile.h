#pragma once

#include "generation/SkinDocument.h"

#include "saving/PosixFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kelvora {

// Why a save stopped.
enum class SaveFailure {
    CannotCreate,  // a document's file could not be created or replaced
    WriteFailed,  // writing a document's bytes failed (a full disk, a quota, an I/O error)
    FolderBusy,  // FolderBusyError
    DocumentTooLarge,  // DocumentTooLargeError
    ForeignDocuments,  // documents of someone else's in the folder, and no consent to replace them
};
inline constexpr SaveFailure kLastSaveFailure = SaveFailure::ForeignDocuments;

// A skin that could not be saved: Failure() and Path() say why and where; what() is the
// tool's English: "Cannot create file <full path>", "Stream write error" and the like.
class SaveError : public std::runtime_error {
public:
    SaveError(SaveFailure failure, std::filesystem::path path, const std::string& english)
        : std::runtime_error(english), failure_(failure), path_(std::move(path))
    {}

    SaveFailure Failure() const { return failure_; }
    // The file or folder at fault; for DocumentTooLarge the document's file name.
    const std::filesystem::path& Path() const { return path_; }

private:
    SaveFailure failure_;
    std::filesystem::path path_;
};

// The errors of a document that could not be created or replaced, and of one whose bytes
// could not be written or flushed; fullPath is the document's.
SaveError CannotCreateError(const std::filesystem::path& fullPath);
SaveError WriteFailedError(const std::filesystem::path& fullPath);

// Writes one document: each line as ISO-8859-2 bytes followed by CR LF. The file is replaced
// only once it has been written whole. Throws SaveError.
// The new text goes to a hidden file beside the old one, which is renamed over it only after
// every byte has been written and flushed to the disk (the folder is flushed after it), so a
// failed write (a full disk, a quota) leaves the old document as it was and nothing beside
// it. The replacement keeps the old file's permission bits. An old file without any write
// permission bit is refused, even for root, and so is a folder without any. A symbolic link
// of the document's name is replaced itself; its target is never opened.
void WriteDocumentFile(const SkinDocument& document, const std::filesystem::path& path);

// The first step of WriteDocumentFile, for saves that write several files and flush them
// together: checks that the document at fullPath may be replaced and writes its bytes to a
// temporary file beside it, through folder (fullPath's folder, open already), which is to
// take its name once flushed. Throws SaveError: "Cannot create file <fullPath>", or "Stream
// write error" when a write fails.
posix::TemporaryFile WriteDocumentInto(const SkinDocument& document, const posix::Folder& folder,
                                       const std::filesystem::path& fullPath);

// path as a full path, for messages and for the writer; path itself when the system cannot tell.
std::filesystem::path FullPath(const std::filesystem::path& path);

// The bytes WriteDocumentFile writes for a document.
std::string DocumentFileBytes(const SkinDocument& document);
// Their number, without keeping them.
std::size_t DocumentFileSize(const SkinDocument& document);

}  // namespace kelvora
