#pragma once

#include "generation/SkinDocument.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>
#include <optional>
#include <vector>

class QProcess;
class QSocketNotifier;

namespace kelvora {

class PhpErrorChannel;
class PhpPreviewRun;
class PreviewFolder;

// Which of the three page layouts a preview shows.
enum class PreviewLayout { Index, Normal, NoMenu };

// One message PHP gave about a document; the line counts from 1.
struct PreviewMessage {
    std::optional<DocumentId> document;
    int line = 0;
    QString text;
    // A warning the templates themselves give, whatever the user changed.
    bool fromTemplates = false;
};

// What one preview came to: the page PHP printed, PHP's messages, or why there is none.
struct PreviewOutcome {
    QString html;
    // The folder the page's pictures and style sheet lie in; it lasts as long as the outcome.
    QString skinFolder;
    std::vector<PreviewMessage> messages;
    // Said instead of a page when none could be made (no PHP, PHP killed).
    QString notice;
    std::shared_ptr<const PhpPreviewRun> keepAlive;
};

// Makes previews in the background: each request writes the documents into a temporary
// skin folder and runs PHP on it in a process of its own, so the window never waits. A
// newer request ends the one still running; only the newest one's outcome is reported.
class PreviewRunner : public QObject {
    Q_OBJECT

public:
    explicit PreviewRunner(QObject* parent = nullptr);
    ~PreviewRunner() override;

    void Render(const SkinDocumentSet& documents, PreviewLayout layout);
    // Whether a preview is being made.
    bool Busy() const;
    // The folder every preview of this runner is made in, for as long as the runner lasts;
    // empty when it cannot be made.
    QString Folder();

signals:
    void rendered(const kelvora::PreviewOutcome& outcome);

private:
    void Abandon();
    void Finish(QProcess* process);
    // Reads what process printed so far; one that printed more than kPhpOutputLimit in all
    // is killed.
    void Take(QProcess* process);
    void TakeErrors();

    // One folder for every preview: the pictures and the portal are written once, and each
    // refresh replaces only the documents.
    std::shared_ptr<PreviewFolder> MadeFolder();
    std::shared_ptr<PreviewFolder> folder_;
    QPointer<QProcess> process_;
    std::shared_ptr<PhpPreviewRun> run_;
    bool stopped_ = false;  // killed for running too long
    bool cut_ = false;  // killed for printing too much
    QByteArray output_;
    // PHP's error output comes write by write, through a channel of its own (PhpErrorChannel).
    std::unique_ptr<PhpErrorChannel> errorChannel_;
    QPointer<QSocketNotifier> errorNotifier_;
    std::vector<std::string> errors_;
    std::size_t errorBytes_ = 0;
};

}  // namespace kelvora
