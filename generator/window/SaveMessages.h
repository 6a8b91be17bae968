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

}  // namespace kelvora
