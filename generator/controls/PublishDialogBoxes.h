#pragma once

#include "generator/PublishServices.h"

namespace kelvora {

// The real questions of publishing: message boxes, a hidden-text field and the file dialog.
class PublishDialogBoxes : public PublishDialogs {
public:
    bool TrustNewHost(QWidget* owner, const QString& host, const QString& keyType, const QString& fingerprint) override;
    std::optional<QString> Password(QWidget* owner, const QString& login) override;
    std::optional<QString> Passphrase(QWidget* owner, const QString& keyFile) override;
    bool ConfirmRollBack(QWidget* owner, const QString& question) override;
    std::optional<QString> ZipFileName(QWidget* owner, const QString& start) override;
};

// The address in the program's settings of this user (~/.config/kelvora-skin-generator/).
class SettingsAddressStore : public PublishAddressStore {
public:
    QString Load() override;
    void Save(const QString& address) override;
};

// Overwrites the characters of text where they are, for every copy that shares them (the
// dialog's own among them), then empties it; a text of the program's own read-only data is
// only emptied.
void WipeEverywhere(QString& text);

// The question about a new server's key, as the window asks it.
QString NewHostQuestion(const QString& host, const QString& keyType, const QString& fingerprint);

}  // namespace kelvora
