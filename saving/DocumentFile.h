#pragma once

#include "generation/SkinDocument.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kelvora {

// A document that could not be saved. what() is the text the user sees:
// "Cannot create file <full path>" or "Stream write error".
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes one document: each line as ISO-8859-2 bytes followed by CR LF. The file is replaced
// only once it has been written whole. Throws SaveError.
// The new text goes to a hidden file beside the old one, which is renamed over it only after
// every byte has been written and flushed, so a failed write (a full disk, a quota) leaves the
// old document as it was and nothing beside it. The replacement keeps the old file's
// permission bits. An old file without any write permission bit is refused, even for root, and
// so is a folder without any. A symbolic link of the document's name is replaced itself; its
// target is never opened.
void WriteDocumentFile(const SkinDocument& document, const std::filesystem::path& path);

// The bytes WriteDocumentFile writes for a document.
std::string DocumentFileBytes(const SkinDocument& document);
// Their number, without keeping them.
std::size_t DocumentFileSize(const SkinDocument& document);

}  // namespace kelvora
