#pragma once

#include "generator/controls/ProgressList.h"
#include "reading/SkinReader.h"
#include "session/SkinSession.h"

#include <QString>
#include <QStringList>

namespace kelvora {

// The window's Polish rows of the progress list for what the session reports.

// An opened skin: what was read back and what was not, closed by an empty row.
ProgressRows OpenedSkinRows(const SkinReading& skin, const QString& folder);
// A run: its seven rows, with the hand edits kept and the conflicts inside its block.
ProgressRows RunRows(const RunResult& run);
// An action as the undo and redo keys' hints name it.
QString SessionActionCaption(SessionAction action);

// A save: the folder, the documents written, the pictures copied and those already there.
ProgressRows SavedRows(const SaveResult& saved);
// A settings file loaded or written.
ProgressRows SettingsFileRows(const SettingsFileEntry& entry);
// A publish, a step back or a zip.
ProgressRows PublishRows(const PublishEntry& entry);
// An entry of the session's log, whatever its kind.
ProgressRows LogRows(const LogEntry& entry);

// A command's result in a few words, beside its button and in the status bar.
QString SavedSkinResult(const SaveResult& saved);
QString OpenedSkinResult(const std::filesystem::path& folder);
QString SavedSettingsResult(const std::filesystem::path& file);
QString LoadedSettingsResult(const std::filesystem::path& file);
// A command that did not do what it was asked: its error, first words only in the box.
QString FailedResult(const QString& error);

}  // namespace kelvora
