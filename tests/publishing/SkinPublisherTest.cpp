#include "PublishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <system_error>
#include <thread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

using test::FailureOf;
namespace fs = std::filesystem;
using test::EntriesOf;
using test::FilesOf;
using test::FilesUnder;
using test::ScriptedQuestions;
using test::SkinWith;

class Publishing : public testing::Test {
protected:
    PublishReport Publish(const std::vector<SkinFile>& files)
    {
        return PublishSkin(files, site_.target, site_.options, questions_);
    }

    // The maps must be equal both ways, so a file too many under the skin's name fails as surely
    // as one missing or altered.
    void ExpectLive(const std::vector<SkinFile>& files) { EXPECT_EQ(FilesUnder(site_.Live()), FilesOf(files)); }
    void ExpectOnlyLiveAndPrevious()
    {
        std::set<std::string> expected {"my_skin"};
        // symlink_status looks at the link itself, so a previous link that leads nowhere still
        // counts as an entry.
        if (fs::exists(fs::symlink_status(site_.Previous())))
            expected.insert(".my_skin.previous");
        std::set<std::string> entries;
        for (const std::string& entry : EntriesOf(site_.theme)) {
            // Version folders stand behind the links when switching by link, so they are left out
            // here; the link test counts them itself.
            if (!entry.starts_with(".my_skin.v-"))
                entries.insert(entry);
        }
        EXPECT_EQ(entries, expected);
    }

    // The order of these members matters: site_ puts its server inside folder_, and since members
    // are destroyed in reverse order, the site goes before the folder that holds it.
    test::TestFolder folder_;
    test::PublishedSite site_ {folder_.Path()};
    ScriptedQuestions questions_;
    const std::vector<SkinFile> first_ = SkinWith({});
    const std::vector<SkinFile> second_ = SkinWith({"PageBg=#102030", "SiteName=Druga strona"});
};

TEST_F(Publishing, FirstPublishPutsTheWholeSkinUnderItsName)
{
    const PublishReport report = Publish(first_);

    ExpectLive(first_);
    EXPECT_EQ(EntriesOf(site_.theme), std::set<std::string>({"my_skin"}));
    EXPECT_EQ(report.filesSent, 39u);
    EXPECT_EQ(report.filesKept, 0u);
    EXPECT_FALSE(report.replacedLive);
    // The host key is already known and the login's key is accepted, so there is nothing to ask.
    EXPECT_EQ(questions_.hostQuestions + questions_.passwordQuestions + questions_.passphraseQuestions, 0);
}

TEST_F(Publishing, RepublishSendsOnlyWhatChangedAndKeepsThePreviousVersion)
{
    Publish(first_);
    const PublishReport changed = Publish(second_);

    ExpectLive(second_);
    EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(first_));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first_.size(); ++i)
        differing += first_[i].bytes != second_[i].bytes ? 1 : 0;
    EXPECT_EQ(changed.filesSent, differing);
    EXPECT_EQ(changed.filesKept, 39u - differing);
    EXPECT_TRUE(changed.replacedLive);
    EXPECT_GT(changed.switchGap.count(), 0);  // how long it takes is the benchmark's to say

    // The same skin again changes nothing: the step back still leads to the first.
    const PublishReport same = Publish(second_);
    EXPECT_TRUE(same.unchanged);
    EXPECT_EQ(same.filesSent, 0u);
    EXPECT_EQ(same.filesKept, 39u);
    ExpectLive(second_);
    EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(first_));
    ExpectOnlyLiveAndPrevious();
}

// Each wait for the server costs a round trip on a real link: what a publish knows it needs
// goes in as few batches as the answers it waits on allow.
TEST_F(Publishing, FewRoundTripsAfterTheLogin)
{
    const PublishReport first = Publish(first_);
    Publish(second_);  // a previous version, to be put aside by the next
    const PublishReport changed = Publish(SkinWith({"PageBg=#102031", "SiteName=Druga strona"}));
    const PublishReport same = Publish(SkinWith({"PageBg=#102031", "SiteName=Druga strona"}));
    ASSERT_EQ(changed.filesSent, 1u);
    ASSERT_TRUE(same.unchanged);
    std::cerr << "round trips: first " << first.roundTrips << ", one changed " << changed.roundTrips
              << ", nothing changed " << same.roundTrips << "\n";
    EXPECT_LE(first.roundTrips, 4u);
    EXPECT_LE(changed.roundTrips, 6u);
    EXPECT_LE(same.roundTrips, 3u);
}

// OpenSSH lists a hundred names an answer: a theme folder of more takes several reads, and the
// folder a first publish makes beside them meanwhile is its own, not a leftover to remove.
TEST_F(Publishing, AThemeFolderOfManySkinsIsListedWhole)
{
    std::set<std::string> others;
    for (int i = 0; i < 250; ++i) {
        others.insert("skin_" + std::to_string(i));
        fs::create_directory(site_.theme / ("skin_" + std::to_string(i)));
    }
    for (int i = 0; i < 3; ++i)  // what broken publishes left
        fs::create_directory(site_.theme / (".my_skin.new-broken" + std::to_string(i)));

    const PublishReport report = Publish(first_);
    ExpectLive(first_);
    EXPECT_EQ(report.leftoversRemoved, 3u);
    others.insert("my_skin");
    EXPECT_EQ(EntriesOf(site_.theme), others);
}

// Equal size is not enough: a picture changed on the server, byte for byte as long, is sent.
TEST_F(Publishing, AFileChangedOnTheServerIsSentAgain)
{
    Publish(first_);
    const fs::path logo = site_.Live() / "kv_img" / "logo.gif";
    std::string changed = test::ReadBytes(logo);
    // XOR with a value that is not zero surely changes the byte, and the length stays as it was,
    // so only a check beyond the size can notice.
    changed.back() = static_cast<char>(changed.back() ^ 0x55);
    fs::remove(logo);  // a new file, as an upload by hand makes it
    test::WriteBytes(logo, changed);

    const PublishReport report = Publish(first_);
    EXPECT_EQ(report.filesSent, 1u);
    ExpectLive(first_);
}

TEST_F(Publishing, AServerWithoutHardLinksGetsEveryFileAgain)
{
    test::TestFolder other;
    // The sftp-server option -P denies the named request, here the one for hard links. It is given
    // when the server is built, so this test needs a site of its own.
    test::PublishedSite site(other.Path(), "-P hardlink");
    PublishSkin(first_, site.target, site.options, questions_);
    PublishSkin(second_, site.target, site.options, questions_);
    const PublishReport again = PublishSkin(first_, site.target, site.options, questions_);
    // The second skin shares files with the first, and with hard links those would be kept.
    // Without them the count is the full 39, even for files the server already holds.
    EXPECT_EQ(again.filesSent, 39u);
    EXPECT_EQ(FilesUnder(site.Live()), FilesOf(first_));
}

TEST_F(Publishing, RollbackSwitchesToThePreviousVersionAndASecondUndoesIt)
{
    // There is no way back in two situations: nothing published yet, and one version published
    // with none before it.
    EXPECT_EQ(FailureOf([&] { RollBackSkin(site_.target, site_.options, questions_); }),
              PublishFailure::NothingToRollBack);
    Publish(first_);
    EXPECT_EQ(FailureOf([&] { RollBackSkin(site_.target, site_.options, questions_); }),
              PublishFailure::NothingToRollBack);
    Publish(second_);

    const RollbackReport back = RollBackSkin(site_.target, site_.options, questions_);
    ExpectLive(first_);
    // A rollback swaps the two versions and discards neither, which is why a second one returns to
    // where it began.
    EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(second_));
    EXPECT_GT(back.switchGap.count(), 0);

    RollBackSkin(site_.target, site_.options, questions_);
    ExpectLive(second_);
    ExpectOnlyLiveAndPrevious();
}

TEST_F(Publishing, SwitchByLinkReplacesTheLinkAtOnce)
{
    site_.options.switchByLink = true;
    Publish(first_);
    EXPECT_TRUE(fs::is_symlink(site_.Live()));
    const PublishReport report = Publish(second_);
    EXPECT_TRUE(report.byLink);
    // Replacing a link is a single step with no moment in which the name is absent, so the gap is
    // exactly zero.
    EXPECT_EQ(report.switchGap.count(), 0);
    EXPECT_TRUE(fs::is_symlink(site_.Live()));
    EXPECT_TRUE(fs::is_symlink(site_.Previous()));
    ExpectLive(second_);
    EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(first_));
    Publish(first_);
    // Three publishes, two versions kept: the oldest folder went with its last link.
    std::size_t versions = 0;
    for (const std::string& entry : EntriesOf(site_.theme))
        versions += entry.starts_with(".my_skin.v-") ? 1 : 0;
    // The publishes made versions one, two and three. The live link holds three and the previous
    // link two, so one is gone.
    EXPECT_EQ(versions, 2u);

    const RollbackReport back = RollBackSkin(site_.target, site_.options, questions_);
    EXPECT_TRUE(back.byLink);
    ExpectLive(second_);
    ExpectOnlyLiveAndPrevious();

    // Back to a plain folder, only when asked.
    site_.options.switchByLink = false;
    Publish(first_);
    EXPECT_FALSE(fs::is_symlink(site_.Live()));
    ExpectLive(first_);
    // Only the version the previous link points at is left.
    EXPECT_TRUE(fs::is_symlink(site_.Previous()));
    std::set<std::string> left;
    for (const std::string& entry : EntriesOf(site_.theme)) {
        if (entry.starts_with(".my_skin.v-"))
            left.insert(entry);
    }
    // The link's target is compared by its last component, as EntriesOf gives bare names.
    EXPECT_EQ(left, std::set<std::string>({fs::read_symlink(site_.Previous()).filename().string()}));
}

TEST_F(Publishing, UnknownHostIsAskedAboutWithItsFingerprint)
{
    // This file does not exist yet, so the server's key is unknown, and whether the file appears
    // shows if the key was stored.
    const fs::path knownHosts = folder_ / "empty_known_hosts";
    site_.options.knownHosts = knownHosts;

    questions_.trustNewHost = false;
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::HostKeyUnknown);
    EXPECT_EQ(questions_.hostQuestions, 1);
    EXPECT_EQ(questions_.shownKey.type, "ssh-ed25519");
    EXPECT_TRUE(questions_.shownKey.fingerprint.starts_with("SHA256:")) << questions_.shownKey.fingerprint;
    // A refusal must leave no trace: the key is not stored and nothing is written to the theme
    // folder.
    EXPECT_FALSE(fs::exists(knownHosts));
    EXPECT_TRUE(EntriesOf(site_.theme).empty());

    questions_.trustNewHost = true;
    Publish(first_);
    ExpectLive(first_);
    // The counter runs through the whole test: one question for the refusal and one for the
    // acceptance.
    EXPECT_EQ(questions_.hostQuestions, 2);
    EXPECT_TRUE(fs::exists(knownHosts));
    Publish(first_);
    EXPECT_EQ(questions_.hostQuestions, 2) << "a trusted host is not asked about again";
}

TEST_F(Publishing, ChangedHostKeyIsRefusedWithoutAQuestion)
{
    Publish(first_);
    // Opening the stream empties the file, so the foreign key is the only one left for this host.
    std::ofstream(site_.options.knownHosts) << site_.server.ForeignKnownHostsLine() << "\n";
    // The script would say yes, so the refusal cannot come from the answer, and the zero count
    // below proves it was not asked for.
    questions_.trustNewHost = true;
    EXPECT_EQ(FailureOf([&] { Publish(second_); }), PublishFailure::HostKeyChanged);
    EXPECT_EQ(questions_.hostQuestions, 0);
    ExpectLive(first_);
}

TEST_F(Publishing, LoginsThatFail)
{
    // A key file given by name that is not there is bad input: nothing is asked.
    site_.options.keyFiles = {folder_ / "no_such_key"};
    questions_.password = "not the password";
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::IdentityUnreadable);
    EXPECT_EQ(questions_.passwordQuestions, 0);

    // A key the server does not take.
    site_.options.keyFiles = {site_.server.KnownHosts().parent_path() / "other_host_key"};
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::LoginFailed);
    EXPECT_EQ(questions_.passwordQuestions, 1);
    EXPECT_EQ(questions_.dumpableWhenAsked, 0) << "no core dump while a password is asked for and held";
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 1) << "dumpable again once the password is gone";

    site_.options.keyFiles = {site_.server.LockedUserKey()};
    questions_.passphrase = "wrong";
    questions_.password.reset();
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::LoginFailed);
    EXPECT_EQ(questions_.passphraseQuestions, 1);
    EXPECT_EQ(questions_.dumpableWhenAsked, 0);
    EXPECT_TRUE(EntriesOf(site_.theme).empty());

    questions_.passphrase = "kelvora";
    Publish(first_);
    ExpectLive(first_);
}

// libssh opens these files itself, and would wait for ever on a FIFO without a writer: each is
// looked at first. A pipe as known hosts file is refused, a pipe as key file passed over.
TEST_F(Publishing, PipesNamedAsLoginFilesAreNeverOpened)
{
    const fs::path fifo = folder_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path knownHosts = site_.options.knownHosts;
    site_.options.knownHosts = fifo;
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::KnownHostsUnreadable);
    site_.options.knownHosts = knownHosts;

    // A key file given by name that is a pipe is refused before any contact, naming it.
    site_.options.keyFiles = {fifo};
    EXPECT_EQ(FailureOf([&] { Publish(first_); }), PublishFailure::IdentityUnreadable);

    // A key whose public half is a pipe is still tried, through its private half.
    const fs::path key = folder_ / "key";
    fs::copy_file(site_.server.UserKey(), key);
    ASSERT_EQ(::mkfifo((folder_ / "key.pub").c_str(), 0600), 0);
    site_.options.keyFiles = {key};
    const int passwordQuestions = questions_.passwordQuestions;
    Publish(first_);
    ExpectLive(first_);
    EXPECT_EQ(questions_.passwordQuestions, passwordQuestions);
}

TEST_F(Publishing, MissingThemeFolderIsNamed)
{
    site_.target.themeFolder = (folder_ / "elsewhere" / "theme").string();
    try {
        Publish(first_);
        // FAIL returns from the test and throws no PublishError, so the handler below does not
        // catch it.
        FAIL() << "published into a theme folder that is not there";
    } catch (const PublishError& error) {
        EXPECT_EQ(error.Failure(), PublishFailure::NoThemeFolder);
        EXPECT_EQ(error.Path(), site_.target.themeFolder);
    }
}

TEST_F(Publishing, CancelLeavesTheLiveSkinAndNothingBeside)
{
    Publish(first_);
    // The options hold only a pointer to this flag, so it has to outlive the publish that reads
    // it.
    std::atomic<bool> cancel = false;
    site_.options.cancel = &cancel;
    site_.options.progress = [&cancel](const PublishProgress& progress) {
        // The cancel comes once three files are done, when the new version is partly on the server
        // and there is something to clean up.
        if (progress.filesDone == 3)
            cancel = true;
    };
    EXPECT_EQ(FailureOf([&] { Publish(second_); }), PublishFailure::Cancelled);
    ExpectLive(first_);
    // The exact set shows that the unfinished version was removed and that no previous version was
    // made, since the switch was not reached.
    EXPECT_EQ(EntriesOf(site_.theme), std::set<std::string>({"my_skin"}));
}

// The question about the plan comes on the publish's own connection, after one login and
// before anything is written: it sees what a dry run would, and a "no" leaves the server as it was.
TEST_F(Publishing, ConfirmIsAskedTheDryRunsPlanWithinOneLogin)
{
    Publish(first_);
    site_.options.keyFiles = {site_.server.LockedUserKey()};
    questions_.passphrase = "kelvora";
    site_.options.dryRun = true;
    const PublishPlan dryRun = Publish(second_).plan;
    site_.options.dryRun = false;
    const auto before = FilesUnder(site_.theme);

    std::vector<PublishPlan> asked;
    bool answer = false;
    site_.options.confirm = [&](const PublishPlan& plan) {
        asked.push_back(plan);
        EXPECT_EQ(FilesUnder(site_.theme), before) << "nothing written before the answer";
        return answer;
    };
    questions_.passphraseQuestions = 0;
    EXPECT_EQ(FailureOf([&] { Publish(second_); }), PublishFailure::Cancelled);
    EXPECT_EQ(FilesUnder(site_.theme), before);
    EXPECT_EQ(questions_.passphraseQuestions, 1);

    answer = true;
    const PublishReport report = Publish(second_);
    EXPECT_EQ(questions_.passphraseQuestions, 2);
    ExpectLive(second_);
    EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(first_));
    ASSERT_EQ(asked.size(), 2u);
    for (const PublishPlan& plan : {asked[0], asked[1], report.plan}) {
        ASSERT_EQ(plan.files.size(), dryRun.files.size());
        for (std::size_t i = 0; i < plan.files.size(); ++i) {
            EXPECT_EQ(plan.files[i].path, dryRun.files[i].path);
            EXPECT_EQ(plan.files[i].change, dryRun.files[i].change) << plan.files[i].path;
            EXPECT_EQ(plan.files[i].liveBytes, dryRun.files[i].liveBytes) << plan.files[i].path;
        }
        EXPECT_TRUE(plan.liveKept);
        EXPECT_FALSE(plan.unchanged);
    }
}

TEST_F(Publishing, ProgressCountsFilesAndBytes)
{
    std::vector<PublishProgress> seen;
    site_.options.progress = [&seen](const PublishProgress& progress) { seen.push_back(progress); };
    Publish(first_);
    // One report per file, and ASSERT because front and back below need a list that is not empty.
    ASSERT_EQ(seen.size(), 39u);
    EXPECT_EQ(seen.front().file, "functions.inc.php");
    EXPECT_EQ(seen.back().filesDone, 39u);
    EXPECT_EQ(seen.back().bytesDone, seen.back().bytesTotal);
    for (const PublishProgress& progress : seen)
        EXPECT_TRUE(progress.sent);
}

// A folder the server may not write into: the kernel lets root write anywhere, so as root
// the theme folder is a file system mounted read-only.
// A first publish makes its folder with the listing's reads: where it can't, nothing is left.
TEST_F(Publishing, ReadOnlyThemeFolderRefusesAFirstPublish)
{
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && ::mount("tmpfs", site_.theme.c_str(), "tmpfs", MS_RDONLY, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    if (!asRoot)
        fs::permissions(site_.theme, fs::perms(0555));

    const PublishFailure failure = FailureOf([&] { Publish(first_); });
    EXPECT_TRUE(failure == PublishFailure::Refused || failure == PublishFailure::ServerFailed)
        << static_cast<int>(failure);
    EXPECT_EQ(EntriesOf(site_.theme), std::set<std::string>());

    if (asRoot)
        ::umount2(site_.theme.c_str(), MNT_DETACH);
    else
        fs::permissions(site_.theme, fs::perms(0755));
}

// A folder the server may not write into: the kernel lets root write anywhere, so as root
// the theme folder is a file system mounted read-only.
TEST_F(Publishing, ReadOnlyThemeFolderLeavesTheLiveSkin)
{
    const bool asRoot = ::geteuid() == 0;
    // The mount comes before the first publish, as it hides whatever the folder held; the later
    // remount changes only the access and keeps the files.
    if (asRoot && ::mount("tmpfs", site_.theme.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    Publish(first_);
    if (asRoot)
        ASSERT_EQ(::mount("tmpfs", site_.theme.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    else
        fs::permissions(site_.theme, fs::perms(0555));

    const PublishFailure failure = FailureOf([&] { Publish(second_); });
    // A folder closed by its mode and a file system mounted read-only are different errors on the
    // server, so either failure is right.
    EXPECT_TRUE(failure == PublishFailure::Refused || failure == PublishFailure::ServerFailed)
        << static_cast<int>(failure);
    ExpectLive(first_);

    // The lazy unmount works even while the server still has the folder open, and it frees the
    // folder to be deleted with the test folder.
    if (asRoot) {
        ::umount2(site_.theme.c_str(), MNT_DETACH);
    }
}

TEST_F(Publishing, FullDiskLeavesTheLiveSkinAndTheNextPublishCleansUp)
{
    // The user is checked first, so an ordinary user skips the test without trying to mount.
    if (::geteuid() != 0 || ::mount("tmpfs", site_.theme.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    Publish(first_);
    {
        // The inner block closes the filler before the publish starts.
        std::ofstream filler(site_.theme / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // The write gives back the stream, which turns false once the file system takes no more.
        while (filler.write(block.data(), block.size()))
            ;
    }
    EXPECT_EQ(FailureOf([&] { Publish(second_); }), PublishFailure::DiskFull);
    ExpectLive(first_);

    // Removing the filler makes room for the next publish, and it would also count as a stray
    // entry in the check below.
    fs::remove(site_.theme / "filler");
    const PublishReport report = Publish(second_);
    ExpectLive(second_);
    ExpectOnlyLiveAndPrevious();
    ::umount2(site_.theme.c_str(), MNT_DETACH);
    (void)report;
}

// A relay between a publish and the server on 127.0.0.1 that passes on the first cutAfter bytes
// the publish sends and then calls cut (which kills the server) and closes both connections:
// the server has got what the publish sent before that byte and nothing after it, however fast
// either side runs. With cutAfter 0 it passes everything, counting it.
class CuttingRelay {
public:
    CuttingRelay(int serverPort, std::size_t cutAfter, std::function<void()> cut)
        : serverPort_(serverPort), cutAfter_(cutAfter), cut_(std::move(cut))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = Loopback(0);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
            || ::listen(listener_, 1) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::system_error(errno, std::generic_category(), "relay");
        port_ = ntohs(address.sin_port);
        stop_ = ::eventfd(0, EFD_CLOEXEC);
        thread_ = std::thread([this] { Run(); });
    }
    CuttingRelay(const CuttingRelay&) = delete;
    CuttingRelay& operator=(const CuttingRelay&) = delete;
    ~CuttingRelay()
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_, &one, sizeof one);
        thread_.join();
        for (const int fd : {listener_, stop_})
            ::close(fd);
    }

    int Port() const { return port_; }
    // Once the relay has ended: what the publish sent through it, and whether it was cut.
    std::size_t Sent() const { return sent_; }
    bool Cut() const { return didCut_; }

private:
    static sockaddr_in Loopback(int port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        return address;
    }

    static bool WriteAll(int fd, const char* bytes, std::size_t size)
    {
        while (size > 0) {
            const ssize_t written = ::send(fd, bytes, size, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    void Run()
    {
        std::array<pollfd, 2> waiting {{{listener_, POLLIN, 0}, {stop_, POLLIN, 0}}};
        while (::poll(waiting.data(), waiting.size(), -1) < 0) {}
        if (waiting[1].revents != 0)
            return;
        const int publish = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_in address = Loopback(serverPort_);
        if (publish >= 0 && server >= 0
            && ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            Relay(publish, server);
        for (const int fd : {publish, server}) {
            if (fd >= 0)
                ::close(fd);
        }
    }

    void Relay(int publish, int server)
    {
        std::array<char, 16384> buffer;
        while (true) {
            std::array<pollfd, 3> ready {{{publish, POLLIN, 0}, {server, POLLIN, 0}, {stop_, POLLIN, 0}}};
            if (::poll(ready.data(), ready.size(), -1) < 0)
                continue;
            if (ready[2].revents != 0)
                return;
            if (ready[0].revents != 0) {
                std::size_t wanted = buffer.size();
                if (cutAfter_ > 0)
                    wanted = std::min(wanted, cutAfter_ - sent_);
                const ssize_t got = ::recv(publish, buffer.data(), wanted, 0);
                if (got <= 0 || !WriteAll(server, buffer.data(), static_cast<std::size_t>(got)))
                    return;
                sent_ += static_cast<std::size_t>(got);
                if (cutAfter_ > 0 && sent_ == cutAfter_) {
                    cut_();
                    didCut_ = true;
                    return;
                }
            }
            if (ready[1].revents != 0) {
                const ssize_t got = ::recv(server, buffer.data(), buffer.size(), 0);
                if (got <= 0 || !WriteAll(publish, buffer.data(), static_cast<std::size_t>(got)))
                    return;
            }
        }
    }

    int serverPort_;
    std::size_t cutAfter_;
    std::function<void()> cut_;
    int listener_ = -1;
    int port_ = 0;
    int stop_ = -1;
    std::size_t sent_ = 0;
    bool didCut_ = false;
    std::thread thread_;
};

// KELVORA_PUBLISH_KILL_TRIALS sets how many (12 by default); a summary line tells what the
// kills met. A moment is a byte of what the publish sends: the server gets everything before
// it, then is killed.
TEST_F(Publishing, ServerKilledAtRandomMomentsLeavesAWholeSkin)
{
    const char* asked = std::getenv("KELVORA_PUBLISH_KILL_TRIALS");
    const int trials = asked ? std::atoi(asked) : 12;
    // Publishes files through a relay that kills the server once cutAfter bytes are through;
    // whether the publish failed, and how much it sent.
    const auto publishThroughRelay = [&](const std::vector<SkinFile>& files, std::size_t cutAfter) {
        CuttingRelay relay(site_.server.Port(), cutAfter, [&] { site_.server.Kill(); });
        PublishTarget target = site_.target;
        target.port = relay.Port();
        // The server's key, known under the relay's port.
        PublishOptions options = site_.options;
        options.knownHosts = folder_ / "relay_known_hosts";
        const std::string line = site_.server.KnownHostsLine();
        test::WriteBytes(options.knownHosts,
                         "[127.0.0.1]:" + std::to_string(relay.Port()) + line.substr(line.find(' ')) + "\n");
        bool failed = false;
        try {
            PublishSkin(files, target, options, questions_);
        } catch (const PublishError& error) {
            failed = true;
            EXPECT_EQ(error.Failure(), PublishFailure::ConnectionLost) << error.what();
        }
        return std::pair {failed, relay.Sent()};
    };

    Publish(first_);
    // What a whole publish of each skin over the other sends.
    const std::size_t wholeSecond = publishThroughRelay(second_, 0).second;
    const std::size_t wholeFirst = publishThroughRelay(first_, 0).second;
    std::mt19937 random(20261224);
    int killedDuring = 0, oldWhole = 0, newWhole = 0, betweenRenames = 0, leftBehind = 0;
    for (int trial = 0; trial < trials; ++trial) {
        const std::vector<SkinFile>& next = trial % 2 == 0 ? second_ : first_;
        const std::vector<SkinFile>& before = trial % 2 == 0 ? first_ : second_;
        const std::size_t whole = trial % 2 == 0 ? wholeSecond : wholeFirst;
        // Every third trial falls in the last bytes, where the switch is.
        const std::size_t permille =
            std::uniform_int_distribution<std::size_t>(trial % 3 == 2 ? 960 : 50, 1000)(random);
        const std::size_t cutAfter = whole * permille / 1000;
        const bool failed = publishThroughRelay(next, cutAfter).first;
        site_.server.Kill();  // when the publish sent less than cutAfter this time
        killedDuring += failed ? 1 : 0;
        // Whole, old or new: never a mix, never without pictures.
        const auto live = FilesUnder(site_.Live());
        if (failed && live.empty()) {  // between the switch's two renames: the old skin is whole beside
            ++betweenRenames;
            EXPECT_EQ(FilesUnder(site_.Previous()), FilesOf(before)) << "trial " << trial;
        } else if (live == FilesOf(next)) {
            ++newWhole;
        } else {
            ++oldWhole;
            EXPECT_TRUE(failed) << "trial " << trial;
            EXPECT_EQ(live, FilesOf(before)) << "trial " << trial;
        }
        leftBehind += EntriesOf(site_.theme).size() > 2 ? 1 : 0;

        site_.server.Start();
        Publish(next);
        ExpectLive(next);
        ExpectOnlyLiveAndPrevious();
    }
    EXPECT_GT(killedDuring, 0);
    std::cout << trials << " publishes of " << wholeSecond << " and " << wholeFirst << " bytes, cut at random bytes; "
              << killedDuring << " killed before their end: the old skin whole " << oldWhole
              << " times, the new one " << newWhole << " times, between the two renames " << betweenRenames
              << " times; leftovers beside the skin after " << leftBehind
              << " kills, all removed by the next publish\n";
}

}  // namespace
}  // namespace kelvora
