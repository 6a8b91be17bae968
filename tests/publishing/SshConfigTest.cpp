// The person's OpenSSH set-up, read by libssh's own parser: host aliases with their HostName,
// Port, User, IdentityFile and ProxyJump (through a second real server), HashKnownHosts; the
// settings that would weaken the host key check are not taken, and said so once.

#include "PublishTestSupport.h"

#include "publishing/SftpConnection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace kelvora {
namespace {

using test::FailureOf;
namespace fs = std::filesystem;
using test::ReadBytes;
using test::WriteBytes;

// Sets up a running server and a target that names it only by alias, so a connection works only if
// the config supplies the rest. The config file does not exist until a test writes it, which must
// happen before connecting.
class SshConfig : public testing::Test {
protected:
    SshConfig()
    {
        site_.options.sshConfig = config_;
        // With no key given directly, the login key has to come from the config's IdentityFile.
        site_.options.keyFiles.clear();
        alias_.host = "myportal";
        alias_.port = 22;
        // Port 22 is here a mere default, not part of the address, which leaves the config's Port
        // free to replace it.
        alias_.portGiven = false;
        alias_.user.clear();
    }

    // The block of the alias: the server's address, port, login and key.
    std::string PortalBlock(const std::string& more = {}) const
    {
        // The extra text lands inside the Host block, so it has to be whole lines ending in a
        // newline. Whatever a test appends after the returned text can open a block of its own.
        return "Host myportal\n"
               "    HostName 127.0.0.1\n"
               "    Port " + std::to_string(site_.server.Port()) + "\n"
               "    User " + site_.server.User() + "\n"
               "    IdentityFile \"" + site_.server.UserKey().string() + "\"\n" + more;
    }

    // Members are built in this order: the site and the config path both need the folder, and the
    // alias starts from the site's target. The folder is therefore also destroyed after them.
    test::TestFolder folder_;
    test::PublishedSite site_ {folder_.Path()};
    const fs::path config_ = folder_ / "ssh_config";
    PublishTarget alias_ = site_.target;
    test::ScriptedQuestions questions_;
};

TEST_F(SshConfig, AnAliasTakesItsHostNamePortUserAndIdentityFile)
{
    // In an OpenSSH config the first value found for a setting wins. The later "Host *" block
    // matches the alias too, but its port 1 and its user must not replace those of the alias
    // block.
    WriteBytes(config_, "# the portal\n" + PortalBlock() + "Host *\n    Port 1\n    User nobody-at-all\n");
    const std::vector<SkinFile> skin = test::SkinWith({});
    PublishSkin(skin, alias_, site_.options, questions_);
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(skin));
    EXPECT_EQ(questions_.hostQuestions, 0) << "known as [127.0.0.1]:port, the name the alias stands for";
    EXPECT_TRUE(questions_.notTaken.empty());

    // What the address says beats the config, as on ssh's command line.
    PublishTarget wrongPort = alias_;
    // Nothing is expected to answer on port 1, so failing to connect shows that the given port was
    // used. The config's port would have led to the running server.
    wrongPort.port = 1;
    wrongPort.portGiven = true;
    EXPECT_EQ(FailureOf([&] { SftpConnection connection(wrongPort, site_.options, questions_); }),
              PublishFailure::CannotConnect);
}

TEST_F(SshConfig, ProxyJumpGoesThroughASecondServerWithTheSystemsSsh)
{
    test::SshServer jump(folder_ / "jump");
    // The person's own OpenSSH set-up for the jump host, which libssh's `ssh -W` reads: here
    // given to the real ssh with -F, since a test must not touch the user's own ~/.ssh.
    const fs::path bin = folder_ / "bin";
    fs::create_directories(bin);
    // BatchMode makes ssh fail instead of waiting for a prompt, and IdentitiesOnly keeps an
    // agent's keys out, so the jump works with exactly the key and known host named here.
    WriteBytes(folder_ / "jump_config", "UserKnownHostsFile \"" + jump.KnownHosts().string() + "\"\n"
                                        "IdentityFile \"" + jump.UserKey().string() + "\"\n"
                                        "IdentitiesOnly yes\nBatchMode yes\nStrictHostKeyChecking yes\n");
    // The wrapper passes its arguments on unchanged, and exec lets the real ssh take over its
    // process.
    WriteBytes(bin / "ssh", "#!/bin/sh\nexec /usr/bin/ssh -F '" + (folder_ / "jump_config").string() + "' \"$@\"\n");
    fs::permissions(bin / "ssh", fs::perms::owner_all);
    // Kept as a string of its own, since the pointer from getenv may no longer hold after setenv.
    // The wrapper's folder goes in front so that a lookup of "ssh" finds it first.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    WriteBytes(config_, PortalBlock("    ProxyJump " + jump.User() + "@127.0.0.1:" + std::to_string(jump.Port()) + "\n"));
    const std::vector<SkinFile> skin = test::SkinWith({});
    PublishSkin(skin, alias_, site_.options, questions_);
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(skin));

    // Without the jump host there is no way in.
    jump.Kill();
    // The target server itself still runs, so this failure shows that the connection depends on
    // the jump host and does not fall back to a direct one.
    EXPECT_EQ(FailureOf([&] { SftpConnection connection(alias_, site_.options, questions_); }),
              PublishFailure::CannotConnect);
    ::setenv("PATH", path.c_str(), 1);
}

TEST_F(SshConfig, SettingsThatWouldWeakenTheHostKeyCheckAreNotTakenAndSaidOnce)
{
    WriteBytes(config_, "Host elsewhere\n    StrictHostKeyChecking no\n"
                        + PortalBlock("    StrictHostKeyChecking no\n"
                                      "    UserKnownHostsFile /dev/null\n"
                                      "    GlobalKnownHostsFile=/dev/null\n"
                                      "    StrictHostKeyChecking accept-new\n")
                        + "Match all\n    VerifyHostKeyDNS yes\n");
    // This test never creates the file, so the server's key cannot be known beforehand.
    site_.options.knownHosts = folder_ / "empty_known_hosts";
    EXPECT_EQ(FailureOf([&] { SftpConnection connection(alias_, site_.options, questions_); }),
              PublishFailure::HostKeyUnknown);
    EXPECT_EQ(questions_.hostQuestions, 1) << "still asked: nothing of the config made the server trusted";
    ASSERT_EQ(questions_.notTaken.size(), 1u) << "said once";
    // The "Host elsewhere" block does not match the alias, so its line is not reported. Of the two
    // StrictHostKeyChecking lines in the alias block only the first, "no", is listed. The "=" form
    // is reported with a space, and "Match all" applies to the alias as well.
    EXPECT_EQ(questions_.notTaken.front(),
              std::vector<std::string>({"StrictHostKeyChecking no", "UserKnownHostsFile /dev/null",
                                        "GlobalKnownHostsFile /dev/null", "VerifyHostKeyDNS yes"}));
}

TEST_F(SshConfig, HashKnownHostsOfTheConfigHashesANewHostsName)
{
    questions_.trustNewHost = true;
    site_.options.knownHosts = folder_ / "new_known_hosts";
    // A known_hosts line names a host on a port other than 22 as [host]:port.
    const std::string name = "[127.0.0.1]:" + std::to_string(site_.server.Port());
    // Both values are tried, so neither outcome can pass merely by being the default.
    for (const bool hashed : {true, false}) {
        SCOPED_TRACE(hashed ? "hashed" : "plain");
        // Otherwise the second round would find the host already known and the first round's line
        // still in the file.
        fs::remove(site_.options.knownHosts);
        WriteBytes(config_, PortalBlock() + "Host *\n    HashKnownHosts " + (hashed ? "yes" : "no") + "\n");
        { SftpConnection connection(alias_, site_.options, questions_); }
        const std::string written = ReadBytes(site_.options.knownHosts);
        // OpenSSH starts a hashed host name with "|1|"; a plain line starts with the name itself
        // and a space.
        EXPECT_EQ(written.starts_with("|1|"), hashed) << written;
        EXPECT_EQ(written.starts_with(name + " "), !hashed) << written;
    }
}

TEST_F(SshConfig, UnusableFilesAreBadInputFoundBeforeAnyContact)
{
    site_.server.Kill();  // any contact would end as no connection
    WriteBytes(config_, PortalBlock());

    const fs::path missingKey = folder_ / "no_such_key";
    site_.options.keyFiles = {missingKey};
    try {
        SftpConnection connection(alias_, site_.options, questions_);
        FAIL() << "connected";
    } catch (const PublishError& error) {
        // With the server down, an attempt to connect first would have ended in CannotConnect
        // instead.
        EXPECT_EQ(error.Failure(), PublishFailure::IdentityUnreadable);
        EXPECT_EQ(error.Path(), missingKey.string());
    }
    // Without this the missing key would remain a second possible cause of failure in the config
    // cases below.
    site_.options.keyFiles.clear();

    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open of the config would hang the test instead of failing.
    const fs::path fifo = folder_ / "config_fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const fs::path& config : {folder_ / "no_such_config", fifo}) {
        site_.options.sshConfig = config;
        try {
            SftpConnection connection(alias_, site_.options, questions_);
            FAIL() << "connected";
        } catch (const PublishError& error) {
            EXPECT_EQ(error.Failure(), PublishFailure::SshConfigUnreadable);
            EXPECT_EQ(error.Path(), config.string());
        }
    }
}

}  // namespace
}  // namespace kelvora
