// Publishing from the page "Zapisywanie skórki" against a real OpenSSH server the test starts:
// the host-key question, the progress, cancel, the step back and the zip.
#include "PublishTestSupport.h"
#include "WindowFixture.h"

#include <QCheckBox>
#include <QListWidget>
#include <QStatusBar>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>

#include <sys/prctl.h>

using namespace kelvora;
using kelvora::testing::FakeErrorBox;

namespace {

// The publishing dialogs answering from a script; the hook runs inside the host question.
class FakePublishDialogs : public PublishDialogs {
public:
    bool TrustNewHost(QWidget*, const QString& host, const QString& keyType, const QString& fingerprint) override
    {
        hostQuestions << host + QLatin1Char(' ') + keyType + QLatin1Char(' ') + fingerprint;
        if (duringHostQuestion)
            duringHostQuestion();
        return trust;
    }
    // Answered with a text of the heap, as a dialog's is; the test keeps a copy sharing it.
    std::optional<QString> Password(QWidget*, const QString&) override
    {
        dumpableWhenAsked = ::prctl(PR_GET_DUMPABLE);
        if (!password)
            return std::nullopt;
        QString answer = QString::fromUtf8(*password);
        kept = answer;
        return answer;
    }
    std::optional<QString> Passphrase(QWidget*, const QString&) override
    {
        ++passphraseQuestions;
        return passphrase ? std::optional<QString>(QString::fromUtf8(*passphrase)) : std::nullopt;
    }
    std::optional<QString> ZipFileName(QWidget*, const QString&) override { return zipFile; }
    bool ConfirmRollBack(QWidget*, const QString& question) override
    {
        rollBackQuestions << question;
        return rollBack;
    }

    bool trust = true;
    bool rollBack = true;
    QStringList rollBackQuestions;
    std::function<void()> duringHostQuestion;
    std::optional<QString> zipFile;
    QStringList hostQuestions;
    std::optional<QByteArray> password;
    std::optional<QByteArray> passphrase;
    int passphraseQuestions = 0;
    QString kept;
    int dumpableWhenAsked = -1;
};

// Keeps the address in a string owned by the test, so it outlives the window as a stored setting
// would. The string must live longer than the store.
class MemoryAddressStore : public PublishAddressStore {
public:
    explicit MemoryAddressStore(QString* kept) : kept_(kept) {}
    QString Load() override { return *kept_; }
    void Save(const QString& address) override { *kept_ = address; }

private:
    QString* kept_;
};

}  // namespace

class PublishPanelTest : public QObject {
    Q_OBJECT

private:
    // A window whose publishing checks against knownHosts and logs in with the server's key.
    void OpenWindow(const QString& knownHosts, const std::filesystem::path& keyFile = {})
    {
        WindowServices services;
        auto errors = std::make_unique<FakeErrorBox>();
        auto dialogs = std::make_unique<FakePublishDialogs>();
        errors_ = errors.get();
        dialogs_ = dialogs.get();
        services.errorBox = std::move(errors);
        services.publish.dialogs = std::move(dialogs);
        auto live = std::make_unique<kelvora::testing::FakeLiveSkinDialogs>();
        live_ = live.get();
        services.publish.live = std::move(live);
        services.publish.address = std::make_unique<MemoryAddressStore>(&keptAddress_);
        services.publish.knownHostsFile = knownHosts;
        services.publish.keyFile =
            QString::fromStdString((keyFile.empty() ? site_->server.UserKey() : keyFile).string());
        services.publish.useAgent = false;
        // The test's own ssh config, empty unless a test writes one: neither the user's nor the system's.
        services.publish.sshConfigFile = QString::fromStdString(site_->options.sshConfig.string());
        window_ = std::make_unique<TForm4>(std::move(services));
        window_->BuildAllPages();
        window_->show();
    }
    template <typename Widget = QWidget> Widget* Find(const QString& name)
    {
        return window_->findChild<Widget*>(name);
    }
    void Click(const QString& name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
    // Clicks a button of the panel and waits until what it started has ended.
    void ClickAndWait(const QString& name)
    {
        QSignalSpy ended(Find(QStringLiteral("publishPanel")), SIGNAL(finished()));
        Click(name);
        QVERIFY(ended.wait(20000));
    }
    void Run(const QString& pageBg)
    {
        Find<QLineEdit>(QStringLiteral("PageBg"))->setText(pageBg);
        Click(QStringLiteral("start"));
    }
    bool HasProgressRow(const QString& text)
    {
        return !Find<QListWidget>(QStringLiteral("progress"))->findItems(text, Qt::MatchExactly).isEmpty();
    }
    std::map<std::string, std::string> Live() { return test::FilesUnder(site_->Live()); }

    test::TestFolder* folder_ = nullptr;
    test::PublishedSite* site_ = nullptr;
    std::unique_ptr<TForm4> window_;
    FakeErrorBox* errors_ = nullptr;
    FakePublishDialogs* dialogs_ = nullptr;
    kelvora::testing::FakeLiveSkinDialogs* live_ = nullptr;
    QString keptAddress_;

private slots:
    void init()
    {
        folder_ = new test::TestFolder;
        site_ = new test::PublishedSite(folder_->Path());
        // The test object is shared by all test functions, so the address kept by one must not
        // reach the next.
        keptAddress_.clear();
    }
    void cleanup()
    {
        // The order matters: the window goes first because it may still be talking to the server,
        // then the site, and last the folder the site was set up in.
        window_.reset();
        delete site_;
        delete folder_;
    }

    void publishesAfterTheHostQuestionAndRemembersTheAddress()
    {
        OpenWindow(QString::fromStdString((folder_->Path() / "known_hosts").string()));
        Run(QStringLiteral("#FFFFFF"));
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        ClickAndWait(QStringLiteral("publishSkin"));

        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(dialogs_->hostQuestions.size(), 1);
        QVERIFY2(dialogs_->hostQuestions.front().startsWith(
                     QStringLiteral("[127.0.0.1]:%1 ssh-ed25519 SHA256:").arg(site_->server.Port())),
                 qPrintable(dialogs_->hostQuestions.front()));
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({})));
        // The bar is cleared once the publish has ended; the status tells sizes as the window
        // writes them, and no timings.
        auto* progress = Find<QProgressBar>(QStringLiteral("publishProgress"));
        QCOMPARE(progress->value(), progress->minimum());
        QCOMPARE(progress->format(), QString());
        const QString status = Find<QLabel>(QStringLiteral("publishStatus"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("Opublikowano. Wysłane pliki: 39 (")), qPrintable(status));
        QVERIFY2(QRegularExpression(QStringLiteral("\\(\\d+,\\d kB\\)")).match(status).hasMatch(), qPrintable(status));
        QVERIFY2(!status.contains(QStringLiteral(" ms")), qPrintable(status));
        // The result stands in the status bar and in the progress list too.
        QCOMPARE(window_->statusBar()->currentMessage(), status);
        QVERIFY(HasProgressRow(QStringLiteral("Opublikowano skórkę: ") + QString::fromStdString(site_->Address())));
        QCOMPARE(keptAddress_, QString::fromStdString(site_->Address()));

        // The next run of the program shows the address again, and the server is known now.
        OpenWindow(QString::fromStdString((folder_->Path() / "known_hosts").string()));
        QCOMPARE(Find<QLineEdit>(QStringLiteral("publishAddress"))->text(), keptAddress_);
        Run(QStringLiteral("#FFFFFF"));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(dialogs_->hostQuestions.size(), 0);
        QVERIFY(Find<QLabel>(QStringLiteral("publishStatus"))->text().startsWith(QStringLiteral("Na serwerze jest już ta sama skórka")));
    }

    void rollBackReturnsToTheVersionBefore()
    {
        OpenWindow(QString::fromStdString(site_->options.knownHosts.string()));
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        Run(QStringLiteral("#FFFFFF"));
        ClickAndWait(QStringLiteral("publishSkin"));
        Run(QStringLiteral("#102030"));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({"PageBg=#102030"})));

        // The step back is asked first, naming the skin and its server; a "no" changes nothing.
        dialogs_->rollBack = false;
        Click(QStringLiteral("rollBackPublish"));
        QCOMPARE(dialogs_->rollBackQuestions,
                 QStringList {QStringLiteral("Przywrócić na serwerze 127.0.0.1 wersję skórki „my_skin” sprzed ostatniej "
                                             "publikacji? Wersja widoczna teraz stanie się poprzednią, więc drugie "
                                             "cofnięcie ją przywróci.")});
        QVERIFY(Find<QPushButton>(QStringLiteral("publishSkin"))->isEnabled());
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({"PageBg=#102030"})));

        dialogs_->rollBack = true;
        ClickAndWait(QStringLiteral("rollBackPublish"));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({})));
        const QString status = Find<QLabel>(QStringLiteral("publishStatus"))->text();
        QCOMPARE(status, QStringLiteral("Cofnięto publikację: na stronie jest poprzednia wersja skórki."));
    }

    void cancelLeavesTheLiveSkin()
    {
        OpenWindow(QString::fromStdString((folder_->Path() / "known_hosts").string()));
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        Run(QStringLiteral("#FFFFFF"));
        ClickAndWait(QStringLiteral("publishSkin"));
        Run(QStringLiteral("#102030"));
        // The person cancels while the publish is under way: here, during the question.
        std::filesystem::remove(folder_->Path() / "known_hosts");
        dialogs_->duringHostQuestion = [this] {
            QVERIFY(Find<QPushButton>(QStringLiteral("cancelPublish"))->isEnabled());
            Click(QStringLiteral("cancelPublish"));
        };
        ClickAndWait(QStringLiteral("publishSkin"));

        // The person's own cancel is no error: the panel says so, and the bar is cleared.
        QCOMPARE(errors_->errors, QStringList());
        QVERIFY2(Find<QLabel>(QStringLiteral("publishStatus"))->text().startsWith(QStringLiteral("Publikacja anulowana.")),
                 qPrintable(Find<QLabel>(QStringLiteral("publishStatus"))->text()));
        QCOMPARE(Find<QProgressBar>(QStringLiteral("publishProgress"))->format(), QString());
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({})));
        QCOMPARE(test::EntriesOf(site_->theme), std::set<std::string>({"my_skin"}));
        QVERIFY(Find<QPushButton>(QStringLiteral("publishSkin"))->isEnabled());
        QVERIFY(!Find<QPushButton>(QStringLiteral("cancelPublish"))->isEnabled());
    }

    // Closed while it publishes, the window waits for the publish to give up before its switch.
    void closingTheWindowLeavesTheLiveSkin()
    {
        OpenWindow(QString::fromStdString(site_->options.knownHosts.string()));
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        Run(QStringLiteral("#FFFFFF"));
        ClickAndWait(QStringLiteral("publishSkin"));
        Run(QStringLiteral("#102030"));
        // A plain click, without waiting, so that the publish is still under way when the window
        // is destroyed.
        Click(QStringLiteral("publishSkin"));
        window_.reset();
        // The fakes went with the window, so from here only the server's files can be checked.
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({})));
        QCOMPARE(test::EntriesOf(site_->theme), std::set<std::string>({"my_skin"}));
    }

    void refusalsAreWordedInTheErrorBox()
    {
        OpenWindow(QString::fromStdString((folder_->Path() / "known_hosts").string()));
        Run(QStringLiteral("#FFFFFF"));
        // The person's own "Nie" to a server not known yet is told in the panel, not as an error.
        dialogs_->trust = false;
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors, QStringList());
        QVERIFY2(Find<QLabel>(QStringLiteral("publishStatus"))->text().contains(QStringLiteral("nie zaufano")),
                 qPrintable(Find<QLabel>(QStringLiteral("publishStatus"))->text()));
        QVERIFY(test::EntriesOf(site_->theme).empty());

        // A changed key: the message names the file, its line and the command that removes it.
        const std::filesystem::path knownHosts = folder_->Path() / "known_hosts";
        test::WriteBytes(knownHosts, "# ours\n" + site_->server.ForeignKnownHostsLine() + "\n");
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors.size(), 1);
        const QString name = QStringLiteral("[127.0.0.1]:%1").arg(site_->server.Port());
        const QString file = QString::fromStdString(knownHosts.string());
        QVERIFY2(errors_->errors.back().contains(QStringLiteral("Klucz serwera %1 jest inny niż zapamiętany w pliku %2 "
                                                                "(wiersz 2)")
                                                     .arg(name, file)),
                 qPrintable(errors_->errors.back()));
        QVERIFY2(errors_->errors.back().endsWith(QStringLiteral("ssh-keygen -f '%1' -R '%2'").arg(file, name)),
                 qPrintable(errors_->errors.back()));
        errors_->errors.removeLast();

        const QString address = QString::fromStdString(site_->Address());
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(address.left(address.lastIndexOf(QLatin1Char('/'))) + QStringLiteral("/.."));
        Click(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors.size(), 1);
        QVERIFY2(errors_->errors.back().startsWith(QStringLiteral("Błędny adres")), qPrintable(errors_->errors.back()));
    }

    // The password's text is wiped where the dialog left it, and no core could be dumped
    // while it was asked for and held.
    void thePasswordIsWipedAndNeverInACoreDump()
    {
        // A key the server does not take, so that the password is asked for.
        OpenWindow(QString::fromStdString(site_->options.knownHosts.string()),
                   site_->server.KnownHosts().parent_path() / "other_host_key");
        Run(QStringLiteral("#FFFFFF"));
        dialogs_->password = QByteArray("hunter2pass");
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors.size(), 1);
        QVERIFY2(errors_->errors.front().contains(QStringLiteral("zalogować")), qPrintable(errors_->errors.front()));
        QCOMPARE(dialogs_->dumpableWhenAsked, 0);
        QCOMPARE(::prctl(PR_GET_DUMPABLE), 1);
        QCOMPARE(dialogs_->kept, QString(11, QChar(0)));
    }

    // A login with a secret asks for it once a publish: "Co się zmieni" is asked on the
    // publish's own connection, and a "no" there leaves the server as it was.
    void aPublishAsksForTheSecretOnceAroundTheChanges()
    {
        OpenWindow(QString::fromStdString(site_->options.knownHosts.string()), site_->server.LockedUserKey());
        dialogs_->passphrase = QByteArray("kelvora");
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        Run(QStringLiteral("#FFFFFF"));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(live_->shownChanges.size(), std::size_t {1});
        QCOMPARE(dialogs_->passphraseQuestions, 1);
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({})));

        Run(QStringLiteral("#102030"));
        const auto before = test::FilesUnder(site_->theme);
        live_->confirm = false;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(live_->shownChanges.size(), std::size_t {2});
        QCOMPARE(dialogs_->passphraseQuestions, 2);
        QCOMPARE(test::FilesUnder(site_->theme), before);
        QCOMPARE(errors_->errors, QStringList());
        QVERIFY2(Find<QLabel>(QStringLiteral("publishStatus"))->text().contains(QStringLiteral("„Co się zmieni”")),
                 qPrintable(Find<QLabel>(QStringLiteral("publishStatus"))->text()));

        live_->confirm = true;
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(dialogs_->passphraseQuestions, 3);
        QCOMPARE(Live(), test::FilesOf(test::SkinWith({"PageBg=#102030"})));
    }

    // The address field and the panel take the page's width, the window enlarged too.
    void theAddressIsAsWideAsThePage()
    {
        OpenWindow(QString());
        auto* address = Find<QLineEdit>(QStringLiteral("publishAddress"));
        auto* page = Find(QStringLiteral("publishPanel"))->parentWidget();
        window_->findChild<QTabWidget*>(QStringLiteral("pages"))->setCurrentIndex(6);
        Find<QTabWidget>(QStringLiteral("generatedTabs"))->setCurrentWidget(page);
        QTRY_COMPARE(address->mapTo(page, QPoint(address->width(), 0)).x(), page->width() - 8);
        window_->resize(1200, 700);
        QTRY_COMPARE(address->mapTo(page, QPoint(address->width(), 0)).x(), page->width() - 8);
    }

    // What the ssh config holds that would weaken the host key check is named after the publish.
    void settingsOfTheSshConfigNotTakenAreTold()
    {
        test::WriteBytes(site_->options.sshConfig, "Host 127.0.0.1\n    StrictHostKeyChecking no\n");
        OpenWindow(QString::fromStdString(site_->options.knownHosts.string()));
        Run(QStringLiteral("#FFFFFF"));
        Find<QLineEdit>(QStringLiteral("publishAddress"))->setText(QString::fromStdString(site_->Address()));
        ClickAndWait(QStringLiteral("publishSkin"));
        QCOMPARE(errors_->errors, QStringList());
        const QString status = Find<QLabel>(QStringLiteral("publishStatus"))->text();
        QVERIFY2(status.startsWith(QStringLiteral("Opublikowano")), qPrintable(status));
        QVERIFY2(status.endsWith(QStringLiteral(" Z konfiguracji ssh nie przyjęto: StrictHostKeyChecking no; klucz "
                                                "serwera jest zawsze sprawdzany w plikach znanych serwerów.")),
                 qPrintable(status));
    }

    void savesTheSkinAsAZip()
    {
        OpenWindow(QString());
        Run(QStringLiteral("#FFFFFF"));
        const std::filesystem::path zip = folder_->Path() / "Zimowa.zip";
        dialogs_->zipFile = QString::fromStdString(zip.string());
        Click(QStringLiteral("saveZip"));
        QCOMPARE(errors_->errors, QStringList());
        QCOMPARE(test::RunQuietly("/usr/bin/unzip", {"-q", zip.string(), "-d", (folder_->Path() / "unpacked").string()}),
                 0);
        QCOMPARE(test::FilesUnder(folder_->Path() / "unpacked" / "Zimowa"), test::FilesOf(test::SkinWith({})));
        QVERIFY(HasProgressRow(QStringLiteral("Zapisano zip ") + QString::fromStdString(zip.string())));
        QVERIFY(window_->statusBar()->currentMessage().startsWith(QStringLiteral("Zapisano ")));
    }
};

// The panel is made of widgets, so this test needs the full GUI application.
QTEST_MAIN(PublishPanelTest)
#include "PublishPanelTest.moc"
