/*
 * Asks about a server's key, passwords and a zip file's name in modal dialogs, and keeps one
 * address in the program's settings. Each question blocks until it is answered. An empty optional
 * means the person cancelled, which callers can tell from an answer left blank.
 */
#include "generator/controls/PublishDialogBoxes.h"

#include "generator/controls/ErrorBox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

namespace kelvora {
namespace {

// Each call opens its own settings object on the same store, so no instance has to be kept or
// shared.
QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("kelvora-skin-generator"), QStringLiteral("kelvora-skin-generator"));
}

const QString kAddressKey = QStringLiteral("publish/address");

std::optional<QString> AskHidden(QWidget* owner, const QString& label)
{
    bool accepted = false;
    const QString text =
        QInputDialog::getText(owner, ErrorBoxCaption(), label, QLineEdit::Password, QString(), &accepted);
    if (!accepted)
        return std::nullopt;
    return text;
}

}  // namespace

QString NewHostQuestion(const QString& host, const QString& keyType, const QString& fingerprint)
{
    // The three values are filled in by one call: a "%2" inside the host's name stays as it is,
    // where chained calls would replace it.
    return QStringLiteral("Serwer %1 nie jest jeszcze znany.\n\nJego klucz %2 ma odcisk:\n%3\n\n"
                          "Porównaj odcisk z tym, który podaje właściciel serwera. Czy ufać temu kluczowi "
                          "i zapamiętać go?")
        .arg(host, keyType, fingerprint);
}

bool PublishDialogBoxes::TrustNewHost(QWidget* owner, const QString& host, const QString& keyType,
                                      const QString& fingerprint)
{
    QMessageBox box(QMessageBox::Question, ErrorBoxCaption(), NewHostQuestion(host, keyType, fingerprint),
                    QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("newHostQuestion"));
    // Host, key type and fingerprint show literally, even if they contain markup.
    box.setTextFormat(Qt::PlainText);
    // Pressing Enter without reading refuses the key; trust needs a deliberate Yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> PublishDialogBoxes::Password(QWidget* owner, const QString& login)
{
    return AskHidden(owner, QStringLiteral("Hasło dla %1:").arg(login));
}

std::optional<QString> PublishDialogBoxes::Passphrase(QWidget* owner, const QString& keyFile)
{
    return AskHidden(owner, QStringLiteral("Hasło klucza %1:").arg(keyFile));
}

std::optional<QString> PublishDialogBoxes::ZipFileName(QWidget* owner, const QString& start)
{
    QString file = QFileDialog::getSaveFileName(owner, QStringLiteral("Zapisz skórkę jako zip"), start,
                                                QStringLiteral("Archiwum zip (*.zip)"));
    // The file dialog returns an empty name when cancelled.
    if (file.isEmpty())
        return std::nullopt;
    if (!file.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        file += QStringLiteral(".zip");
    return file;
}

QString SettingsAddressStore::Load()
{
    // With nothing saved yet, the missing value converts to an empty string.
    return ProgramSettings().value(kAddressKey).toString();
}

void SettingsAddressStore::Save(const QString& address)
{
    // The temporary settings object is destroyed at the end of the statement, which writes the
    // change out.
    ProgramSettings().setValue(kAddressKey, address);
}

}  // namespace kelvora
