#include "generator/window/PublishPanel.h"

#include "generator/words/WindowMessages.h"

#include "generator/controls/PublishDialogBoxes.h"
#include "generator/controls/Utf8.h"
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
    // Told on the publish's own thread, and taken there when it ends.
    void SettingsNotTaken(const std::vector<std::string>& settings) override { notTaken_ = settings; }
    std::vector<std::string> TakeSettingsNotTaken() { return std::exchange(notTaken_, {}); }

private:
    // A window that is closing asks nothing: every question is declined.
    template <typename Ask> void OnWindow(Ask ask)
    {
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

PublishPanel::PublishPanel(QWidget* parent, PublishServices services, ErrorReporter& errors,
                           std::function<SkinDocumentSet()> documents)
    : QWidget(parent), services_(std::move(services)), errors_(errors), documents_(std::move(documents))
{
    if (!services_.dialogs)
        services_.dialogs = std::make_unique<PublishDialogBoxes>();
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
    resize(449, 197);
}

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

void PublishPanel::PublishClick()
{
    if (Busy())
        return;
    PublishTarget target;
    std::vector<SkinFile> files;
    try {
        target = ParsePublishTarget(Local(address_->text().trimmed()));
        files = SkinFiles(documents_(), AssetFolder(ProgramFolder()));
    } catch (const TargetError& error) {
        errors_.ShowError(TargetProblemMessage(error));
        return;
    } catch (const std::exception& error) {
        errors_.ShowError(ErrorText(error));
        return;
    }
    // Where the skin went is worth keeping; how the person logged in never is.
    services_.address->Save(address_->text().trimmed());
    PublishOptions options = Options();
    options.cancel = &cancel_;
    options.progress = [this](const PublishProgress& progress) {
        QMetaObject::invokeMethod(this, [this, progress] { ShowProgress(progress); }, Qt::QueuedConnection);
    };
    const std::string where = Local(address_->text().trimmed());
    Start([this, target, options, where, files = std::move(files)]() -> Outcome {
        const PublishEntry notDone {PublishEntry::Kind::NotDone, where};
        try {
            const PublishReport report = ProgramPublishing().Publish(files, target, options, *questions_);
            const PublishEntry entry {report.unchanged ? PublishEntry::Kind::AlreadyThere : PublishEntry::Kind::Published,
                                      where, report.filesSent, report.filesKept, report.bytesSent};
            return {PublishedMessage(report), {}, entry};
        } catch (const PublishError& error) {
            if (IsPersonsOwnAnswer(error))
                return {PublishFailureMessage(error, target), {}, notDone};
            return {QStringLiteral("Nie opublikowano."), PublishFailureMessage(error, target), notDone};
        } catch (const PublishingUnavailable& error) {
            return {QStringLiteral("Nie opublikowano."), PublishingUnavailableMessage(error), notDone};
        }
    });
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
            return {RolledBackMessage(ProgramPublishing().RollBack(target, options, *questions_)), {},
                    {PublishEntry::Kind::RolledBack, where}};
        } catch (const PublishError& error) {
            if (IsPersonsOwnAnswer(error))
                return {PublishFailureMessage(error, target), {}, notDone};
            return {QStringLiteral("Nie cofnięto publikacji."), PublishFailureMessage(error, target), notDone};
        } catch (const PublishingUnavailable& error) {
            return {QStringLiteral("Nie cofnięto publikacji."), PublishingUnavailableMessage(error), notDone};
        }
    });
}

void PublishPanel::CancelClick()
{
    cancel_ = true;
    status_->setText(QStringLiteral("Anulowanie…"));
}

void PublishPanel::SaveZipClick()
{
    const std::optional<QString> file = services_.dialogs->ZipFileName(this, lastZip_);
    if (!file)
        return;
    lastZip_ = *file;
    try {
        ProgramPublishing().WriteZip(SkinFiles(documents_(), AssetFolder(ProgramFolder())), PathOf(*file));
        status_->setText(QStringLiteral("Zapisano %1 z folderem %2.")
                             .arg(*file, Utf8(ZipFolderName(PathOf(*file)))));
        emit told({PublishEntry::Kind::Zipped, Local(*file)}, status_->text());
    } catch (const PublishingUnavailable& error) {
        errors_.ShowError(PublishingUnavailableMessage(error));
    } catch (const std::exception& error) {
        errors_.ShowError(ErrorText(error));
    }
}

void PublishPanel::Start(std::function<Outcome()> job)
{
    cancel_ = false;
    SetBusy(true);
    status_->setText(QStringLiteral("Łączenie z serwerem…"));
    ClearProgress();
    worker_ = QThread::create([this, job = std::move(job)] {
        Outcome outcome = job();
        outcome.status += SettingsNotTakenMessage(questions_->TakeSettingsNotTaken());
        QMetaObject::invokeMethod(this, [this, outcome] { Finish(outcome); }, Qt::QueuedConnection);
    });
    worker_->start();
}

void PublishPanel::Finish(const Outcome& outcome)
{
    if (closing_)
        return;  // the destructor waits for the thread itself
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    SetBusy(false);
    ClearProgress();
    status_->setText(outcome.status);
    emit told(outcome.entry, outcome.status);
    if (!outcome.error.isEmpty())
        errors_.ShowError(outcome.error);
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
    progress_->setRange(0, static_cast<int>(progress.bytesTotal));
    progress_->setValue(static_cast<int>(progress.bytesDone));
}

void PublishPanel::SetBusy(bool busy)
{
    publish_->setEnabled(!busy);
    rollBack_->setEnabled(!busy);
    address_->setEnabled(!busy);
    switchByLink_->setEnabled(!busy);
    cancelButton_->setEnabled(busy);
}

}  // namespace kelvora
