#include "generator/preview/PreviewRunner.h"

#include "generator/preview/PhpPreviewRun.h"
#include "generator/words/WindowMessages.h"
#include "preview/PhpCommand.h"
#include "preview/PhpProcess.h"
#include "preview/PreviewFolder.h"
#include "saving/SaveSignals.h"

#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>

#include <exception>
#include <unistd.h>

namespace kelvora {

PreviewRunner::PreviewRunner(QObject* parent) : QObject(parent) {}

PreviewRunner::~PreviewRunner()
{
    Abandon();
}

std::shared_ptr<PreviewFolder> PreviewRunner::MadeFolder()
{
    if (!folder_)
        folder_ = std::make_shared<PreviewFolder>();
    return folder_;
}

QString PreviewRunner::Folder()
{
    try {
        return QString::fromStdU16String(MadeFolder()->Root().u16string());
    } catch (const std::exception&) {
        return {};
    }
}

bool PreviewRunner::Busy() const
{
    return process_ != nullptr;
}

void PreviewRunner::Render(const SkinDocumentSet& documents, PreviewLayout layout)
{
    Abandon();
    const auto report = [this](const QString& notice) {
        PreviewOutcome outcome;
        outcome.notice = notice;
        // Reported from the event loop, as a finished process would be, never from inside
        // the request.
        QTimer::singleShot(0, this, [this, outcome] { emit rendered(outcome); });
    };
    if (const QString missing = PhpPreviewRun::PhpMissingNotice(); !missing.isEmpty())
        return report(missing);
    try {
        run_ = std::make_shared<PhpPreviewRun>(documents, layout, MadeFolder());
    } catch (const std::exception& error) {
        return report(ErrorText(error));
    }

    try {
        errorChannel_ = std::make_unique<PhpErrorChannel>();
    } catch (const std::exception& error) {
        run_.reset();
        return report(ErrorText(error));
    }
    auto* process = new QProcess(this);
    process_ = process;
    stopped_ = false;
    cut_ = false;
    output_.clear();
    errors_.clear();
    errorBytes_ = 0;
    process->setProgram(run_->Program());
    process->setArguments(run_->Arguments());
    process->setProcessEnvironment(run_->Environment());
    process->setWorkingDirectory(run_->WorkingFolder());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // PHP ends with the window however the window ends, and starts as the tool starts it.
    // Qt marks its own descriptors close-on-exec, and needs the one that reports a failed exec
    // until the exec.
    process->setChildProcessModifier([parent = ::getpid(), errors = errorChannel_->ChildEnd()] {
        if (::dup2(errors, STDERR_FILENO) < 0 || !PrepareChildForPhp(parent))
            ::_exit(127);
    });
    connect(process, &QProcess::finished, this, [this, process] { Finish(process); });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            Finish(process);
    });
    // Both outputs are taken as they come and counted together: a loop of warnings fills the
    // error output as fast as a loop of echoes the page.
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { Take(process); });
    connect(process, &QProcess::readyReadStandardError, this, [this, process] { Take(process); });
    // PHP limits its own processor time; one still running long after that is stopped here.
    QTimer::singleShot(kPhpKillAfter, process, [this, process] {
        if (process == process_ && process->state() != QProcess::NotRunning) {
            stopped_ = true;
            process->kill();
        }
    });
    errorNotifier_ = new QSocketNotifier(errorChannel_->Fd(), QSocketNotifier::Read, process);
    connect(errorNotifier_, &QSocketNotifier::activated, this, [this] { TakeErrors(); });
    process->start();
    // A process that could not start at all is finished already, its channel with it.
    if (errorChannel_)
        errorChannel_->CloseChildEnd();
}

void PreviewRunner::Abandon()
{
    if (!process_)
        return;
    QProcess* process = process_;
    process_ = nullptr;
    run_.reset();
    delete errorNotifier_;
    errorChannel_.reset();
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return;
    }
    // Deleting a running QProcess would wait for it; it goes once the kill has taken.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

void PreviewRunner::Take(QProcess* process)
{
    if (process != process_ || cut_)
        return;
    output_ += process->readAllStandardOutput();
    if (errorChannel_ && !errorChannel_->Take(errors_, errorBytes_) && errorNotifier_)
        errorNotifier_->setEnabled(false);  // PHP's end is closed: nothing more comes
    if (static_cast<std::size_t>(output_.size()) + errorBytes_ > kPhpOutputLimit) {
        cut_ = true;
        output_.clear();
        errors_.clear();
        process->kill();
    }
}

void PreviewRunner::TakeErrors()
{
    if (process_)
        Take(process_);
}

void PreviewRunner::Finish(QProcess* process)
{
    if (process != process_)
        return;
    Take(process);
    const bool started = process->error() != QProcess::FailedToStart;
    const bool crashed = started && process->exitStatus() == QProcess::CrashExit;
    const int exitCode = started && !crashed ? process->exitCode() : 127;
    // After a crash QProcess gives the signal as the exit code.
    const int signal = crashed ? process->exitCode() : 0;
    PreviewOutcome outcome = run_->Read(stopped_, cut_, exitCode, signal, output_, errors_);
    outcome.keepAlive = run_;
    process_ = nullptr;
    run_.reset();
    delete errorNotifier_;
    errorChannel_.reset();
    output_.clear();
    errors_.clear();
    process->deleteLater();
    emit rendered(outcome);
}

}  // namespace kelvora
