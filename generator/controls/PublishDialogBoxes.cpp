/*
 * Asks the questions of publishing in modal boxes and keeps the publishing address in the
 * program's settings. In the yes-or-no questions anything but yes counts as a refusal; the others
 * give an empty optional when cancelled. Both secrets take one path: the hidden field is read, the
 * answer copied out and the dialog's text wiped before the copy is returned.
 */
#include "generator/controls/PublishDialogBoxes.h"

#include "generator/controls/ErrorBox.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>

#include <string.h>

namespace kelvora {
namespace {

// Made anew for each call; a change set through it is written out at the latest when it is
// destroyed, at the end of the caller's statement.
QSettings ProgramSettings()
{
    return QSettings(QStringLiteral("kelvora-skin-generator"), QStringLiteral("kelvora-skin-generator"));
}

const QString kAddressKey = QStringLiteral("publish/address");

// The answer is copied out, then the dialog's copies (its value and its line's text) are
// wiped where they are, before the dialog goes.
std::optional<QString> AskHidden(QWidget* owner, const QString& label)
{
    QInputDialog dialog(owner);
    dialog.setWindowTitle(ErrorBoxCaption());
    dialog.setLabelText(label);
    dialog.setTextEchoMode(QLineEdit::Password);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QString value = dialog.textValue();
    std::optional<QString> answer;
    // This has to be a deep copy: plain assignment would share value's buffer, and the wipe below
    // would zero the answer too. An accepted empty field still gives a value, so it differs from a
    // cancel.
    if (accepted)
        answer = QString(value.constData(), value.size());
    WipeEverywhere(value);
    if (auto* line = dialog.findChild<QLineEdit*>()) {
        QString shown = line->text();
        WipeEverywhere(shown);
        line->clear();
    }
    return answer;
}

}  // namespace

void WipeEverywhere(QString& text)
{
    // constData does not detach; data would, and the wipe would then hit a fresh copy. Sizes count
    // two-byte units, so 8 units clear 16 bytes.
    if (text.data_ptr().isMutable())
        ::explicit_bzero(const_cast<QChar*>(text.constData()), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    text.clear();
}

QString NewHostQuestion(const QString& host, const QString& keyType, const QString& fingerprint)
{
    // One arg call fills all three places in a single pass, so a %2 inside host stays as it is.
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
    box.setTextFormat(Qt::PlainText);
    // Enter alone must not accept a key.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool PublishDialogBoxes::ConfirmRollBack(QWidget* owner, const QString& question)
{
    QMessageBox box(QMessageBox::Question, ErrorBoxCaption(), question, QMessageBox::Yes | QMessageBox::No, owner);
    box.setObjectName(QStringLiteral("rollBackQuestion"));
    box.setTextFormat(Qt::PlainText);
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
    if (file.isEmpty())
        return std::nullopt;
    // "skin" becomes "skin.zip", while "skin.ZIP" stays as it is.
    if (!file.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
        file += QStringLiteral(".zip");
    return file;
}

QString SettingsAddressStore::Load()
{
    // A key not saved yet reads as an empty string.
    return ProgramSettings().value(kAddressKey).toString();
}

void SettingsAddressStore::Save(const QString& address)
{
    ProgramSettings().setValue(kAddressKey, address);
}

}  // namespace kelvora
