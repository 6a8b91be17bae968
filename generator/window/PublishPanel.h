#pragma once

#include "generator/PublishServices.h"
#include "generator/WindowServices.h"
#include "publishing/SkinPublisher.h"
#include "session/SkinSession.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace kelvora {

struct LiveSkinRead;
class ServerGallery;
struct ServerSkins;

// The part of the page "Zapisywanie skórki" that puts the skin on the portal's server over
// SFTP, steps back to the version before, opens the live skin from the server, or writes the
// skin as a zip. A publish shows what it would change first ("Co się zmieni"), on the same
// connection and login, and goes ahead once the person confirms; over a live skin this
// session read, it refuses when someone changed that since. The work runs off the window's
// thread, which shows its progress and asks its questions; cancelled, it leaves the live skin
// as it was.
class PublishPanel : public QWidget {
    Q_OBJECT

public:
    // What goes to the server is what a save of session would write now.
    PublishPanel(QWidget* parent, PublishServices services, ErrorReporter& errors, SkinSession& session);
    ~PublishPanel() override;

    void PublishClick();
    void RollBackClick();
    void CancelClick();
    void OpenFromServerClick();
    void ListServerSkinsClick();
    void SaveZipClick();
    bool Busy() const { return worker_ != nullptr; }

signals:
    // A publish or a step back has ended, whichever way.
    void finished();
    // What a publish, a step back or a zip did: for the session's log, and in a few words.
    void told(const kelvora::PublishEntry& entry, const QString& status);
    // The live skin was read from the server, for the session to take once unsaved work is
    // seen to.
    void liveSkinRead(std::shared_ptr<kelvora::LiveSkinRead> read);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Questions;
    struct Outcome {
        QString status;
        QString error;  // empty when it went well
        std::optional<PublishEntry> entry;  // for the session's log
        std::shared_ptr<LiveSkinRead> live;  // the live skin read, to be opened
        std::optional<PublishTarget> liveChanged;  // refused: the live skin there changed since it was read
        std::optional<LiveSkinStamp> published;  // what the live skin holds now
        std::shared_ptr<ServerSkins> listed;  // the skins of a theme folder
    };
    static Outcome Told(QString status, QString error = {}, std::optional<PublishEntry> entry = {})
    {
        Outcome outcome;
        outcome.status = std::move(status);
        outcome.error = std::move(error);
        outcome.entry = std::move(entry);
        return outcome;
    }

    void BuildControls();
    PublishOptions Options() const;
    // Options for the work on target, with progress and cancel.
    PublishOptions WorkOptions(const PublishTarget& target);
    // Whether the address field names a skin, said in the error box when not.
    std::optional<PublishTarget> Target();
    void OpenFromServer(const PublishTarget& target);
    void ShowGallery(ServerSkins skins);
    void TakePublished(const std::string& where, const LiveSkinStamp& stamp);
    // Runs job on a thread of its own; its outcome comes back to the window's thread.
    void Start(std::function<Outcome()> job, const QString& status);
    void Finish(const Outcome& outcome);
    void ShowProgress(const PublishProgress& progress);
    void SetBusy(bool busy);
    void ClearProgress();

    PublishServices services_;
    ErrorReporter& errors_;
    SkinSession& session_;
    std::unique_ptr<Questions> questions_;
    std::atomic<bool> cancel_ = false;
    std::atomic<bool> closing_ = false;
    QThread* worker_ = nullptr;
    QString lastZip_;

    QLineEdit* address_ = nullptr;
    QCheckBox* switchByLink_ = nullptr;
    QPushButton* publish_ = nullptr;
    QPushButton* rollBack_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* saveZip_ = nullptr;
    QPushButton* openFromServer_ = nullptr;
    QPushButton* listServerSkins_ = nullptr;
    QPointer<ServerGallery> gallery_;
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace kelvora
