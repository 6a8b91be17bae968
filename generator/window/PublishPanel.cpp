/*
 * Runs publishing, stepping back, reading and listing of skins on a worker thread, one job at a
 * time, and saves a zip on the window's own thread. A click gathers the address, options and files
 * on the window's thread and passes them by value to Start; the job returns an Outcome, which
 * Finish takes on the window's thread to show, to report and perhaps to follow with another job.
 * Questions go the other way: the job waits while the window asks. cancel_ reaches publishes and
 * reads through their options, and closing_ declines every question while the destructor waits.
 */
#include "generator/window/PublishPanel.h"

#include "generator/words/WindowMessages.h"

#include "generator/controls/PublishDialogBoxes.h"
#include "generator/controls/Utf8.h"
#include "generator/window/LiveSkinDialogBoxes.h"
#include "generator/window/ServerGallery.h"
#include "generator/words/LiveSkinWords.h"
#include "generator/words/PublishMessages.h"
#include "publishing/PublishingService.h"
#include "saving/SkinFolderWriter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <string.h>
#include <utility>

namespace kelvora {
namespace {

std::filesystem::path PathOf(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

std::string Local(const QString& text)
{
    return text.toUtf8().toStdString();
}

// What a Secret was made from goes at once: nothing of a password stays in the window's text,
// nor in any copy sharing it.
Secret TakeSecret(QString& text)
{
    // toUtf8 makes one more copy of the password, so that copy is wiped as well, once the Secret
    // has been built from it. explicit_bzero is used because a compiler may drop a plain memset on
    // a buffer that is not read again.
    QByteArray utf8 = text.toUtf8();
    Secret secret(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    ::explicit_bzero(utf8.data(), static_cast<std::size_t>(utf8.size()));
    WipeEverywhere(text);
    return secret;
}

}  // namespace

// The publish's questions, asked on the window's thread while the publish waits for them.
class PublishPanel::Questions : public PublishQuestions {
public:
    explicit Questions(PublishPanel& panel) : panel_(panel) {}

    // Runs on the worker thread. The answer is written into a local by reference, which works
    // because OnWindow returns only after the dialog is done. When the window is closing nothing
    // is written and the initial false stands, so the key is not trusted.
    bool TrustNewHost(const PublishTarget&, const HostKey& key) override
    {
        bool trusted = false;
        OnWindow([&] {
            trusted = panel_.services_.dialogs->TrustNewHost(&panel_, Utf8(key.name), Utf8(key.type),
                                                              Utf8(key.fingerprint));
        });
        return trusted;
    }
    std::optional<Secret> Password(const PublishTarget& target) override
    {
        std::optional<QString> password;
        OnWindow([&] {
            const std::string login = (target.user.empty() ? "" : target.user + "@") + target.host;
            password = panel_.services_.dialogs->Password(&panel_, Utf8(login));
        });
        return password ? std::optional<Secret>(TakeSecret(*password)) : std::nullopt;
    }
    std::optional<Secret> Passphrase(const std::filesystem::path& keyFile) override
    {
        std::optional<QString> passphrase;
        OnWindow([&] { passphrase = panel_.services_.dialogs->Passphrase(&panel_, Utf8(keyFile.string())); });
        return passphrase ? std::optional<Secret>(TakeSecret(*passphrase)) : std::nullopt;
    }
    // "Co się zmieni", in the middle of the publish's connection: one login for both.
    bool ConfirmChanges(const PublishChanges& changes)
    {
        // Not one of the PublishQuestions overrides: the confirm hook set in PublishClick calls
        // it. Starting from false, a closing window counts as a refusal.
        bool confirmed = false;
        OnWindow([&] { confirmed = panel_.services_.live->ConfirmChanges(&panel_, changes); });
        return confirmed;
    }
    // Told on the publish's own thread, and taken there when it ends.
    void SettingsNotTaken(const std::vector<std::string>& settings) override { notTaken_ = settings; }
    // Empties the list while returning it, so the next job does not repeat these settings. Start
    // takes it on the same thread that filled it, hence no lock.
    std::vector<std::string> TakeSettingsNotTaken() { return std::exchange(notTaken_, {}); }

private:
    // A window that is closing asks nothing: every question is declined.
    template <typename Ask> void OnWindow(Ask ask)
    {
        // The worker sleeps until the window's thread has run the lambda, which is why ask may be
        // captured by reference. This must be called from another thread: on the window's own
        // thread a blocking queued call would wait for itself for ever.
        QMetaObject::invokeMethod(
            &panel_,
            [this, &ask] {
                if (!panel_.closing_)
                    ask();
            },
            Qt::BlockingQueuedConnection);
    }

    PublishPanel& panel_;
    std::vector<std::string> notTaken_;
};

// A service passed in is kept and an empty one gets the window's own implementation, so after the
// constructor dialogs, live and address can be used without a null check.
PublishPanel::PublishPanel(QWidget* parent, PublishServices services, ErrorReporter& errors, SkinSession& session)
    : QWidget(parent), services_(std::move(services)), errors_(errors), session_(session)
{
    if (!services_.dialogs)
        services_.dialogs = std::make_unique<PublishDialogBoxes>();
    if (!services_.live)
        services_.live = std::make_unique<LiveSkinDialogBoxes>();
    if (!services_.address)
        services_.address = std::make_unique<SettingsAddressStore>();
    questions_ = std::make_unique<Questions>(*this);
    BuildControls();
    address_->setText(services_.address->Load());
}

PublishPanel::~PublishPanel()
{
    if (!worker_)
        return;
    // The publish gives up before its switch; its questions are declined on the way.
    closing_ = true;
    cancel_ = true;
    // A plain wait could hang for ever, since the worker may be blocked in a question that only
    // this thread's event loop can answer. So it waits 10 ms at a time and handles events in
    // between. A Finish delivered here returns at once because closing_ is set, which leaves the
    // thread to be deleted below.
    while (!worker_->wait(10))
        QCoreApplication::processEvents();
    delete worker_;
}

void PublishPanel::BuildControls()
{
    setObjectName(QStringLiteral("publishPanel"));
    auto* label = new QLabel(QStringLiteral("Adres na serwerze (sftp://użytkownik@serwer/ścieżka/theme/NAZWA):"), this);
    label->setGeometry(0, 0, 449, 15);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("publishAddress"));
    address_->setAccessibleName(QStringLiteral("Adres na serwerze"));
    label->setBuddy(address_);
    address_->setGeometry(0, 16, 449, 19);
    address_->setPlaceholderText(QStringLiteral("sftp://anna@example.org/var/www/portal/theme/moja_skorka"));
    switchByLink_ = new QCheckBox(QStringLiteral("przełączaj dowiązaniem (tylko gdy serwer WWW podąża za dowiązaniami)"),
                                  this);
    switchByLink_->setObjectName(QStringLiteral("switchByLink"));
    switchByLink_->setGeometry(0, 40, 449, 17);

    auto button = [this](const QString& text, const QRect& geometry, const QString& name) {
        auto* made = new QPushButton(text, this);
        made->setObjectName(name);
        made->setGeometry(geometry);
        return made;
    };
    publish_ = button(QStringLiteral("opublikuj na serwerze"), QRect(0, 64, 177, 25), QStringLiteral("publishSkin"));
    rollBack_ = button(QStringLiteral("cofnij publikację"), QRect(185, 64, 177, 25), QStringLiteral("rollBackPublish"));
    cancelButton_ = button(QStringLiteral("anuluj"), QRect(370, 64, 79, 25), QStringLiteral("cancelPublish"));
    cancelButton_->setEnabled(false);
    connect(publish_, &QPushButton::clicked, this, &PublishPanel::PublishClick);
    connect(rollBack_, &QPushButton::clicked, this, &PublishPanel::RollBackClick);
    connect(cancelButton_, &QPushButton::clicked, this, &PublishPanel::CancelClick);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("publishProgress"));
    progress_->setGeometry(0, 96, 449, 19);
    // A range of 0 to 1 at value 0 is an empty bar; 0 to 0 would make it a moving busy bar, which
    // the reads from the server use.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QString());
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("publishStatus"));
    status_->setGeometry(0, 120, 449, 45);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    saveZip_ = button(QStringLiteral("zapisz jako zip"), QRect(0, 172, 177, 25), QStringLiteral("saveZip"));
    connect(saveZip_, &QPushButton::clicked, this, &PublishPanel::SaveZipClick);
    openFromServer_ = button(QStringLiteral("otwórz z serwera"), QRect(185, 172, 177, 25), QStringLiteral("openFromServer"));
    openFromServer_->setAccessibleName(QStringLiteral("otwórz skórkę z serwera spod adresu powyżej"));
    connect(openFromServer_, &QPushButton::clicked, this, &PublishPanel::OpenFromServerClick);
    listServerSkins_ =
        button(QStringLiteral("skórki na serwerze"), QRect(370, 172, 177, 25), QStringLiteral("listServerSkins"));
    listServerSkins_->setAccessibleName(QStringLiteral("pokaż skórki z folderu theme na serwerze"));
    connect(listServerSkins_, &QPushButton::clicked, this, &PublishPanel::ListServerSkinsClick);
    // The size just holds the rightmost and lowest button: 370 + 177 = 547 wide and 172 + 25 = 197
    // high. The address, checkbox, bar and status start at 449 and are stretched by resizeEvent.
    resize(547, 197);
}

// Reads the checkbox, so it must run on the window's thread; jobs get the result as a copy. An
// empty key file or ssh config name leaves that option at its default.
PublishOptions PublishPanel::Options() const
{
    PublishOptions options;
    options.knownHosts = PathOf(services_.knownHostsFile);
    if (!services_.keyFile.isEmpty())
        options.keyFiles = {PathOf(services_.keyFile)};
    options.useAgent = services_.useAgent;
    if (!services_.sshConfigFile.isEmpty())
        options.sshConfig = PathOf(services_.sshConfigFile);
    options.switchByLink = switchByLink_->isChecked();
    return options;
}

std::optional<PublishTarget> PublishPanel::Target()
{
    try {
        return ParsePublishTarget(Local(address_->text().trimmed()));
    } catch (const TargetError& error) {
        errors_.ShowError(TargetProblemMessage(error));
        return std::nullopt;
    }
}

PublishOptions PublishPanel::WorkOptions(const PublishTarget& target)
{
    PublishOptions options = Options();
    // The work holds a pointer to this member, which stays valid because the destructor waits for
    // the thread before the panel goes.
    options.cancel = &cancel_;
    options.progress = [this](const PublishProgress& progress) {
        // The report comes on the worker thread, so it is copied and queued to the window. The
        // worker does not wait for it to be shown, so a slow window does not hold up the transfer.
        QMetaObject::invokeMethod(this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
    };
    // Reading an address and publishing to it is one session: edits made there since are not lost unseen.
    options.unchangedSince = session_.LiveStampAt(target);
    return options;
}

namespace {

// The outcome's words for a publish that did not happen.
template <typename Outcome>
Outcome Refused(const PublishError& error, const PublishTarget& target, const std::string& where, const QString& notDone)
{
    // Sorts a failure three ways, each with a NotDone entry. A changed live skin is told in the
    // status line and kept in liveChanged, so that Finish can offer to open it. The person's own
    // answer is told in the status line only. Anything else puts notDone in the status line and
    // its reason in the error box. LiveChanged is tested first, so it keeps its offer whatever
    // IsPersonsOwnAnswer says of it.
    Outcome outcome;
    outcome.entry = PublishEntry {PublishEntry::Kind::NotDone, where};
    outcome.status = notDone;
    if (error.Failure() == PublishFailure::LiveChanged) {
        outcome.status = PublishFailureMessage(error, target);
        outcome.liveChanged = target;
    } else if (IsPersonsOwnAnswer(error)) {
        outcome.status = PublishFailureMessage(error, target);
    } else {
        outcome.error = PublishFailureMessage(error, target);
    }
    return outcome;
}

}  // namespace

void PublishPanel::PublishClick()
{
    if (Busy())
        return;
    const std::optional<PublishTarget> target = Target();
    if (!target)
        return;
    // The files are collected before the thread starts and then moved into the job, so the worker
    // does not have to reach into the session for them.
    std::vector<SkinFile> files;
    try {
        files = session_.FilesToPublish(ProgramFolder());
    } catch (const std::exception& error) {
        errors_.ShowError(ErrorText(error));
        return;
    }
    // Where the skin went is worth keeping; how the person logged in never is.
    services_.address->Save(address_->text().trimmed());
    const std::string where = Local(address_->text().trimmed());
    // The captures are evaluated here on the window's thread, which matters for WorkOptions, as it
    // reads the checkbox and the session. The lambda is mutable because the confirm hook is added
    // to its own copy of the options.
    Start(
        [this, target = *target, options = WorkOptions(*target), where, files = std::move(files)]() mutable -> Outcome {
            // What the publish would change is shown in the middle of its connection, before anything is written.
            bool declined = false;
            options.confirm = [&](const PublishPlan& plan) {
                // The hook refers to locals of the job, which live until Publish has returned.
                // declined remembers that the refusal came from this dialog, so the PublishError
                // caught below can be told apart from a real failure.
                declined = !questions_->ConfirmChanges(PublishChanges {target, plan, files});
                return !declined;
            };
            try {
                const PublishReport report = ProgramPublishing().Publish(files, target, options, *questions_);
                const PublishEntry entry {report.unchanged ? PublishEntry::Kind::AlreadyThere
                                                           : PublishEntry::Kind::Published,
                                          where, report.filesSent, report.filesKept, report.bytesSent};
                Outcome outcome = Told(PublishedMessage(report), {}, entry);
                outcome.published = LiveStampOf(files);
                return outcome;
            } catch (const PublishError& error) {
                if (declined)
                    return Told(QStringLiteral("Nie opublikowano: publikację anulowano w oknie „Co się zmieni”; na "
                                               "serwerze nic się nie zmieniło."),
                                {}, PublishEntry {PublishEntry::Kind::NotDone, where});
                return Refused<Outcome>(error, target, where, QStringLiteral("Nie opublikowano."));
            } catch (const PublishingUnavailable& error) {
                return Told(QStringLiteral("Nie opublikowano."), PublishingUnavailableMessage(error),
                        PublishEntry {PublishEntry::Kind::NotDone, where});
            }
        },
        QStringLiteral("Łączenie z serwerem…"));
}

void PublishPanel::OpenFromServerClick()
{
    if (Busy())
        return;
    if (const std::optional<PublishTarget> target = Target()) {
        services_.address->Save(address_->text().trimmed());
        OpenFromServer(*target);
    }
}

// Takes the target as an argument, not from the address field, since Finish also calls it for a
// changed skin and the gallery for a chosen one. It does not ask Busy itself, so a caller must
// make sure that no job is running.
void PublishPanel::OpenFromServer(const PublishTarget& target)
{
    const PublishOptions options = WorkOptions(target);
    const std::string where = target.Address();
    Start(
        [this, target, options, where]() -> Outcome {
            const QString notOpened = QStringLiteral("Nie otwarto skórki z serwera.");
            try {
                Outcome outcome;
                outcome.live = std::make_shared<LiveSkinRead>(SkinSession::ReadLiveSkin(where, target, options, *questions_));
                outcome.status = LiveReadMessage(outcome.live->opened.reading, outcome.live->linksLeft,
                                                 outcome.live->picturesDiffering);
                return outcome;
            } catch (const PublishError& error) {
                if (IsPersonsOwnAnswer(error))
                    return Told(notOpened + QLatin1Char(' ') + PublishFailureMessage(error, target), {}, {});
                return Told(notOpened, PublishFailureMessage(error, target), {});
            } catch (const PublishingUnavailable& error) {
                return Told(notOpened, PublishingUnavailableMessage(error), {});
            } catch (const std::exception& error) {
                return Told(notOpened, ErrorText(error), {});
            }
        },
        QStringLiteral("Łączenie z serwerem…"));
    // How long a read takes the panel cannot tell: the bar only shows that it goes on.
    progress_->setRange(0, 0);
}

void PublishPanel::ListServerSkinsClick()
{
    if (Busy())
        return;
    // The address of a skin in the theme folder, or of the theme folder itself.
    QString text = address_->text().trimmed();
    PublishTarget target;
    try {
        target = ParsePublishTarget(Local(text));
    } catch (const TargetError&) {
        while (text.endsWith(QLatin1Char('/')))
            text.chop(1);
        try {
            // The parser wants a path ending in theme/NAZWA, so a made-up name completes the
            // address of the theme folder: ".../theme/" loses its slash and becomes ".../theme/x".
            // If this fails too, the message tells of this second attempt.
            target = ParsePublishTarget(Local(text + QStringLiteral("/x")));
        } catch (const TargetError& error) {
            errors_.ShowError(TargetProblemMessage(error));
            return;
        }
    }
    const PublishOptions options = WorkOptions(target);
    Start(
        [this, target, options]() -> Outcome {
            const QString notListed = QStringLiteral("Nie odczytano listy skórek z serwera.");
            try {
                Outcome outcome = Told(QString());
                outcome.listed = std::make_shared<ServerSkins>(ListServerSkins(target, options, *questions_));
                return outcome;
            } catch (const PublishError& error) {
                if (IsPersonsOwnAnswer(error))
                    return Told(notListed + QLatin1Char(' ') + PublishFailureMessage(error, target));
                return Told(notListed, PublishFailureMessage(error, target));
            } catch (const PublishingUnavailable& error) {
                return Told(notListed, PublishingUnavailableMessage(error));
            } catch (const std::exception& error) {
                return Told(notListed, ErrorText(error));
            }
        },
        QStringLiteral("Łączenie z serwerem…"));
    // Must follow Start, whose ClearProgress sets the range back to 0 to 1.
    progress_->setRange(0, 0);
}

void PublishPanel::ShowGallery(ServerSkins skins)
{
    if (gallery_)
        gallery_->deleteLater();
    // The count is read before skins is moved into the gallery below.
    status_->setText(QStringLiteral("Skórki na serwerze: %1.").arg(skins.listed));
    gallery_ = new ServerGallery(this, std::move(skins));
    gallery_->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery_, &ServerGallery::openRequested, this, [this](const PublishTarget& skin) {
        if (Busy())
            return;
        address_->setText(Utf8(skin.Address()));
        services_.address->Save(address_->text());
        // WA_DeleteOnClose makes close() delete the gallery, but only once control is back in the
        // event loop, so this handler can finish its work after it.
        gallery_->close();
        OpenFromServer(skin);
    });
    gallery_->show();
}

void PublishPanel::TakePublished(const std::string& where, const LiveSkinStamp& stamp)
{
    // A publish over the skin read keeps guarding it: the live skin is now what was sent.
    try {
        // where is the address the publish started with, not the field's present text, so the
        // stamp is noted for the skin that was sent.
        session_.NotePublished(ParsePublishTarget(where), stamp);
    } catch (const TargetError&) {
    }
}

void PublishPanel::RollBackClick()
{
    if (Busy())
        return;
    PublishTarget target;
    try {
        target = ParsePublishTarget(Local(address_->text().trimmed()));
    } catch (const TargetError& error) {
        errors_.ShowError(TargetProblemMessage(error));
        return;
    }
    // A step back changes what visitors see: it is asked first, naming the version that comes back.
    if (!services_.dialogs->ConfirmRollBack(this, RollBackQuestion(target)))
        return;
    const PublishOptions options = Options();
    const std::string where = Local(address_->text().trimmed());
    Start([this, target, options, where]() -> Outcome {
        const PublishEntry notDone {PublishEntry::Kind::NotDone, where};
        try {
            return Told(RolledBackMessage(ProgramPublishing().RollBack(target, options, *questions_)), {},
                    PublishEntry {PublishEntry::Kind::RolledBack, where});
        } catch (const PublishError& error) {
            if (IsPersonsOwnAnswer(error))
                return Told(PublishFailureMessage(error, target), {}, notDone);
            return Told(QStringLiteral("Nie cofnięto publikacji."), PublishFailureMessage(error, target), notDone);
        } catch (const PublishingUnavailable& error) {
            return Told(QStringLiteral("Nie cofnięto publikacji."), PublishingUnavailableMessage(error), notDone);
        }
    }, QStringLiteral("Łączenie z serwerem…"));
}

void PublishPanel::CancelClick()
{
    cancel_ = true;
    status_->setText(QStringLiteral("Anulowanie…"));
}

void PublishPanel::SaveZipClick()
{
    // Needs no connection, so it does not ask Busy, and SetBusy leaves its button enabled.
    const std::optional<QString> file = services_.dialogs->ZipFileName(this, lastZip_);
    if (!file)
        return;
    lastZip_ = *file;
    try {
        ProgramPublishing().WriteZip(session_.FilesToPublish(ProgramFolder()), PathOf(*file));
        status_->setText(QStringLiteral("Zapisano %1 z folderem %2.")
                             .arg(*file, Utf8(ZipFolderName(PathOf(*file)))));
        emit told({PublishEntry::Kind::Zipped, Local(*file)}, status_->text());
    } catch (const PublishingUnavailable& error) {
        errors_.ShowError(PublishingUnavailableMessage(error));
    } catch (const std::exception& error) {
        errors_.ShowError(ErrorText(error));
    }
}

void PublishPanel::Start(std::function<Outcome()> job, const QString& status)
{
    // Cleared before the thread starts, or a cancel of the previous job would also count for this
    // one. Start does not ask Busy: a second call while a worker runs would lose the pointer to
    // that worker.
    cancel_ = false;
    SetBusy(true);
    status_->setText(status);
    ClearProgress();
    worker_ = QThread::create([this, job = std::move(job)] {
        Outcome outcome = job();
        outcome.status += SettingsNotTakenMessage(questions_->TakeSettingsNotTaken());
        // Queued, not blocking: Finish waits for this thread to end, so waiting here for Finish
        // would lock both for ever.
        QMetaObject::invokeMethod(this, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void PublishPanel::Finish(const Outcome& outcome)
{
    if (closing_)
        return;  // the destructor waits for the thread itself
    // Finish was posted from inside the thread, which may still be on its way out, and deleting a
    // running QThread aborts the program. worker_ is cleared and the controls are freed before the
    // outcome is shown, so that a follow-up job can start from here.
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    SetBusy(false);
    ClearProgress();
    // A read cancelled on its way is dropped, whatever it found.
    if ((outcome.live || outcome.listed) && cancel_) {
        status_->setText(outcome.live ? QStringLiteral("Otwieranie z serwera anulowane.")
                                      : QStringLiteral("Odczytywanie listy skórek anulowane."));
        emit finished();
        return;
    }
    status_->setText(outcome.status);
    if (outcome.entry)
        emit told(*outcome.entry, outcome.status);
    if (outcome.published && outcome.entry)
        TakePublished(outcome.entry->where, *outcome.published);
    if (!outcome.error.isEmpty())
        errors_.ShowError(outcome.error);
    // At most one of these follows: liveChanged comes from Refused, which sets neither live nor
    // listed. If the person declines to open the changed skin, nothing more happens.
    if (outcome.liveChanged && services_.live->OpenChangedLive(this, LiveChangedQuestion(*outcome.liveChanged)))
        OpenFromServer(*outcome.liveChanged);
    else if (outcome.live)
        emit liveSkinRead(outcome.live);
    else if (outcome.listed)
        ShowGallery(std::move(*outcome.listed));
    // Whatever comes next was started anew and tells its own end.
    if (!Busy())
        emit finished();
}

void PublishPanel::ClearProgress()
{
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QString());
}

void PublishPanel::resizeEvent(QResizeEvent* event)
{
    // The address and what tells of the publish take the panel's whole width.
    QWidget::resizeEvent(event);
    // The casts give the list a single type, which the loop needs. Only the widths change; each
    // control keeps the height set in BuildControls.
    for (QWidget* wide : {static_cast<QWidget*>(address_), static_cast<QWidget*>(switchByLink_),
                          static_cast<QWidget*>(progress_), static_cast<QWidget*>(status_)})
        wide->resize(width(), wide->height());
}

void PublishPanel::ShowProgress(const PublishProgress& progress)
{
    if (!Busy())
        return;
    status_->setText((progress.sent ? QStringLiteral("Wysłano ") : QStringLiteral("Bez zmian: ")) + Utf8(progress.file));
    progress_->setFormat(ProgressText(progress));
    // The bar counts bytes, so 3456 of 17890 stands at about 19 percent. The range goes first
    // because QProgressBar ignores a value outside its range, and 3456 would not fit the 0 to 1
    // left by ClearProgress.
    progress_->setRange(0, static_cast<int>(progress.bytesTotal));
    progress_->setValue(static_cast<int>(progress.bytesDone));
}

void PublishPanel::SetBusy(bool busy)
{
    publish_->setEnabled(!busy);
    rollBack_->setEnabled(!busy);
    address_->setEnabled(!busy);
    switchByLink_->setEnabled(!busy);
    openFromServer_->setEnabled(!busy);
    listServerSkins_->setEnabled(!busy);
    cancelButton_->setEnabled(busy);
}

}  // namespace kelvora
