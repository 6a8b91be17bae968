#pragma once

#include "generator/WindowServices.h"

#include <QFileDialog>

#include <functional>
#include <memory>
#include <optional>

namespace kelvora {

// The save command's folder picker: the system's directory dialog, folders only, starting
// on the folder chosen last.
class TFolderBrowse : public FolderPicker {
public:
    // Asks for a folder: the owner, the folder to start on (may be empty) and the caption
    // (may be empty); gives the chosen folder, or nothing when cancelled.
    using AskFunction =
        std::function<std::optional<QString>(QWidget* owner, const QString& start, const QString& caption)>;

    TFolderBrowse();
    // Uses ask instead of the real dialog, so tests need no modal loop.
    explicit TFolderBrowse(AskFunction ask);

    bool Execute(QWidget* owner) override;

    // The real dialog: QFileDialog in directory mode, Qt's own so it looks the same everywhere.
    // With makesTypedFolder, a new folder's name typed into it (in a folder that exists) is
    // made and chosen, as the dialog's own new-folder button makes one.
    static std::optional<QString> AskWithDialog(QWidget* owner, const QString& start, const QString& caption,
                                                bool makesTypedFolder = false);
    // That dialog, set up but not shown: on start, or the top of the file system when start
    // is empty.
    static std::unique_ptr<QFileDialog> MakeDialog(QWidget* owner, const QString& start, const QString& caption,
                                                   bool makesTypedFolder = false);

private:
    AskFunction ask_;
};

// A chosen folder as Directory holds it: full path with native separators and no trailing
// separator, except for the root.
QString FolderPathOf(const QString& chosen);

}  // namespace kelvora
