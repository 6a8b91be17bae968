#pragma once

#include "saving/SkinFolderWriter.h"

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

}  // namespace kelvora
