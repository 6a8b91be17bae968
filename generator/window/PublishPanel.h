#pragma once

#include "generation/SkinDocument.h"
#include "generator/PublishServices.h"
#include "generator/WindowServices.h"
#include "publishing/SkinPublisher.h"
#include "session/SkinSession.h"

#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

namespace kelvora {

// The part of the page "Zapisywanie skórki" that puts the skin on the portal's server over
// SFTP, steps back to the version before, or writes the skin as a zip. A publish runs off the
// window's thread, which shows its progress and asks its questions; cancelled, it leaves the
// live skin as it was.
class PublishPanel : public QWidget {
    Q_OBJECT

public:
    // documents gives the skin as a save would write it now.
    PublishPanel(QWidget* parent, PublishServices services, ErrorReporter& errors,
                 std::function<SkinDocumentSet()> documents);
    ~PublishPanel() override;

    void PublishClick();
    void RollBackClick();
    void CancelClick();
    void SaveZipClick();
    bool Busy() const { return worker_ != nullptr; }

signals:
    // A publish or a step back has ended, whichever way.
    void finished();
    // What a publish, a step back or a zip did: for the session's log, and in a few words.
    void told(const kelvora::PublishEntry& entry, const QString& status);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Questions;
    struct Outcome {
        QString status;
        QString error;  // empty when it went well
        PublishEntry entry;  // for the session's log
    };

    void BuildControls();
    PublishOptions Options() const;
    // Runs job on a thread of its own; its outcome comes back to the window's thread.
    void Start(std::function<Outcome()> job);
    void Finish(const Outcome& outcome);
    void ShowProgress(const PublishProgress& progress);
    void SetBusy(bool busy);
    void ClearProgress();

    PublishServices services_;
    ErrorReporter& errors_;
    std::function<SkinDocumentSet()> documents_;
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
    QProgressBar* progress_ = nullptr;
    QLabel* status_ = nullptr;
};

}  // namespace kelvora
