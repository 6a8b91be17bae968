#pragma once

#include "saving/SkinFolderWriter.h"
#include "session/SkinOwnership.h"

#include <vector>

#include <QString>

namespace kelvora {

// The window's words for what a save could not do, in its Polish: the pictures not copied,
// one per line with the reason, a folder that another save held for too long, and a
// document too large to be read back.
QString MissingPicturesMessage(const SaveReport& report);
QString BusyFolderMessage(const FolderBusyError& error);
QString TooLargeDocumentMessage(const DocumentTooLargeError& error);
// Where a save put pictures outside the skin folder, through a picture folder that is a link.
QString PicturesOutsideMessage(const SaveReport& report);
// The question before a save over a skin that someone changed on disk since it was opened.
QString ChangedOnDiskQuestion(const QString& folder);
// The question before a save replaces documents of someone else's, naming each with why;
// changedOnDisk: the folder holds a skin this window opened or saved, changed since.
QString ReplaceQuestion(const QString& folder, const std::vector<ForeignDocument>& documents, bool changedOnDisk);
// A save that found documents of someone else's that nobody agreed to replace.
QString ForeignDocumentsMessage(const ForeignDocumentsError& error);

}  // namespace kelvora
