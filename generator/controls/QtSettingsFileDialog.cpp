/*
 * Asks for a settings file to read or write through one modal Qt dialog; the two public methods
 * differ only in caption and accept mode, and cancelling gives an empty optional.
 */
#include "generator/controls/QtSettingsFileDialog.h"

#include <QFileDialog>

namespace kelvora {
namespace {

std::optional<QString> Ask(QWidget* owner, const QString& start, const QString& caption, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, caption, start, QStringLiteral("Ustawienia skórki (*.json);;Wszystkie pliki (*)"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Added to a typed name without a suffix, so "skin" comes back as "skin.json" while "skin.txt"
    // stays as typed.
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

}  // namespace

std::optional<QString> QtSettingsFileDialog::OpenFileName(QWidget* owner, const QString& start)
{
    return Ask(owner, start, QStringLiteral("wczytaj ustawienia"), QFileDialog::AcceptOpen);
}

std::optional<QString> QtSettingsFileDialog::SaveFileName(QWidget* owner, const QString& start)
{
    return Ask(owner, start, QStringLiteral("zapisz ustawienia"), QFileDialog::AcceptSave);
}

}  // namespace kelvora
