#include "generator/controls/TFolderBrowse.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kelvora {

TFolderBrowse::TFolderBrowse() : TFolderBrowse(&TFolderBrowse::AskWithDialog) {}

TFolderBrowse::TFolderBrowse(AskFunction ask) : ask_(std::move(ask)) {}

bool TFolderBrowse::Execute(QWidget* owner)
{
    const std::optional<QString> chosen = ask_(owner, Directory, Title);
    if (!chosen || chosen->isEmpty())
        return false;
    Directory = FolderPathOf(*chosen);
    return true;
}

std::optional<QString> TFolderBrowse::AskWithDialog(QWidget* owner, const QString& start, const QString& caption)
{
    QFileDialog dialog(owner, caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!start.isEmpty())
        dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

QString FolderPathOf(const QString& chosen)
{
    // cleanPath drops trailing separators and "." steps but keeps the root as it is.
    const QString absolute = QDir::cleanPath(QFileInfo(chosen).absoluteFilePath());
    return QDir::toNativeSeparators(absolute);
}

}  // namespace kelvora
