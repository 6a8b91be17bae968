#pragma once

#include "publishing/LiveSkin.h"
#include "publishing/PublishTarget.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace kelvora {

// The questions of publishing, each shown modally over owner; tests replace them.
class PublishDialogs {
public:
    virtual ~PublishDialogs() = default;

    // The server is not known yet: trust the key with this fingerprint from now on?
    virtual bool TrustNewHost(QWidget* owner, const QString& host, const QString& keyType,
                              const QString& fingerprint) = 0;
    // The login's password, asked at each publish; nothing when the person declines.
    virtual std::optional<QString> Password(QWidget* owner, const QString& login) = 0;
    // The passphrase of a key file; nothing when the person declines.
    virtual std::optional<QString> Passphrase(QWidget* owner, const QString& keyFile) = 0;
    // Switch the live skin back to the version before? true for yes.
    virtual bool ConfirmRollBack(QWidget* owner, const QString& question) = 0;
    // The zip file to write; nothing when the person cancels.
    virtual std::optional<QString> ZipFileName(QWidget* owner, const QString& start) = 0;
};

// What a publish would change, as its dry run found it, with what it would send.
struct PublishChanges {
    PublishTarget target;
    PublishPlan plan;
    std::vector<SkinFile> files;  // in the plan's order
};

// The questions of a publish over the live skin as it stands; tests replace them.
class LiveSkinDialogs {
public:
    virtual ~LiveSkinDialogs() = default;

    // "Co się zmieni", before a publish goes ahead: true when the person confirms it.
    virtual bool ConfirmChanges(QWidget* owner, const PublishChanges& changes) = 0;
    // The live skin changed since it was read, so the publish was refused: open the new live
    // version? true for yes.
    virtual bool OpenChangedLive(QWidget* owner, const QString& question) = 0;
};

// Where the address of the last publish is kept between runs of the program. Never a password.
class PublishAddressStore {
public:
    virtual ~PublishAddressStore() = default;
    virtual QString Load() = 0;
    virtual void Save(const QString& address) = 0;
};

// What publishing takes from outside the window.
struct PublishServices {
    std::unique_ptr<PublishDialogs> dialogs;  // empty: the real ones
    std::unique_ptr<PublishAddressStore> address;  // empty: the program's settings of this user
    std::unique_ptr<LiveSkinDialogs> live;  // empty: the real ones
    QString knownHostsFile;  // empty: ~/.ssh/known_hosts of the user's home
    QString sshConfigFile;  // empty: ~/.ssh/config and /etc/ssh/ssh_config, as ssh reads them
    QString keyFile;  // empty: the ssh agent, then the usual keys of ~/.ssh
    bool useAgent = true;
};

}  // namespace kelvora
