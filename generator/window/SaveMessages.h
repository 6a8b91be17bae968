#pragma once

#include "saving/SkinFolderWriter.h"

#include <QString>

namespace kelvora {

// The window's words for what a save could not do, in its Polish: the pictures not copied,
// one per line with the reason, and a folder that another save held for too long.
QString MissingPicturesMessage(const SaveReport& report);
QString BusyFolderMessage(const FolderBusyError& error);

}  // namespace kelvora
