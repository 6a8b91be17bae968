/*
 * Runs the command-line program as a child process against a test server and judges each run by
 * its exit status, by its two output streams and by the files then found on the server's side. The
 * fixture builds the site and supplies the login options, and each test joins these to its own
 * arguments and hands the list to one helper that starts the program. Runs within a test build on
 * each other: what one publishes, or leaves in a known hosts file, is the starting point of the
 * next, so their order matters.
 */
#include "CliTestSupport.h"
#include "PublishTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// kelvora-skin --publish, --rollback and --zip as a person runs them, against a real server.
class PublishTool : public testing::Test {
protected:
    // Without a terminal, as in a script or CI: nothing can be asked.
    test::ProcessResult Run(std::vector<std::string> arguments)
    {
        // setsid starts the program in a new session, which has no controlling terminal, so a
        // question fails instead of waiting for whoever runs the tests. With -w, setsid waits for
        // the program and returns its exit status; without it, a setsid that had to fork would
        // return at once and the statuses checked below would mean nothing.
        arguments.insert(arguments.begin(), {"-w", KELVORA_SKIN_PROGRAM});
        return test::RunProcess("/usr/bin/setsid", arguments, scratch_.Path());
    }
    // Tests that need another known hosts file or key spell out both options themselves instead of
    // calling this.
    std::vector<std::string> Login() const
    {
        return {"--known-hosts", site_.options.knownHosts.string(), "--identity", site_.server.UserKey().string()};
    }
    std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) const
    {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    }

    test::TestFolder folder_;
    test::TestFolder scratch_;
    // Built from folder_'s path, so it must stay declared after folder_: members are made in the
    // order of declaration and destroyed in reverse, which also ends the site before its folder
    // goes.
    test::PublishedSite site_ {folder_.Path()};
};

TEST_F(PublishTool, PublishesRepublishesAndRollsBack)
{
    // -v: a line for each file; the outcome, one line, on standard error too: stdout is for data.
    test::ProcessResult first = Run(With({"-v", "--publish", site_.Address()}, Login()));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    // The leading newline requires the outcome to begin a line of its own, after at least one
    // other line.
    EXPECT_NE(first.err.find("\nkelvora-skin: published " + site_.Address() + ": 39 files sent"), std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("sent kv_img/logo.gif\n"), std::string::npos) << first.err;
    // Both sides are compared whole, so a file too many on the server fails this as surely as a
    // missing or changed one.
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(test::SkinWith({})));

    test::ProcessResult verbose = Run(With({"-v", "--set", "PageBg=#405060", "--publish", site_.Address()}, Login()));
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    // Only a colour differs from the first publish, so the logo is the same on the server and is
    // reported as kept, not sent.
    EXPECT_NE(verbose.err.find("kept kv_img/logo.gif (the same on the server)"), std::string::npos) << verbose.err;

    // Without a terminal and without -v, no line per file: the outcome alone.
    test::ProcessResult second = Run(With({"--set", "PageBg=#102030", "--publish", site_.Address()}, Login()));
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "");
    // One newline in all, together with the prefix checked next, means that the outcome is the
    // only line.
    EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    EXPECT_TRUE(second.err.starts_with("kelvora-skin: published ")) << second.err;
    EXPECT_NE(second.err.find("the switch took"), std::string::npos) << second.err;
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(test::SkinWith({"PageBg=#102030"})));

    // -q: a step back that works says nothing at all.
    test::ProcessResult back = Run(With({"-q", "--rollback", site_.Address()}, Login()));
    ASSERT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(back.out, "");
    EXPECT_EQ(back.err, "");
    // The live skins were the default, then #405060, then #102030. One step back gives #405060,
    // not the default.
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(test::SkinWith({"PageBg=#405060"})));
}

// A picture folder made a link on the server: said once, and what it leads to left alone.
TEST_F(PublishTool, LinksMadeOnTheServerAreToldOnce)
{
    ASSERT_EQ(Run(With({"--publish", site_.Address()}, Login())).status, 0);
    const fs::path outside = folder_ / "outside";
    // The folder is moved with its files and the link then takes its old name, so paths through
    // gfx still reach them.
    fs::rename(site_.Live() / "gfx", outside);
    fs::create_symlink(outside, site_.Live() / "gfx");
    // Taken after the move and compared after both later publishes, so a write through the link by
    // either of them shows.
    const std::map<std::string, std::string> before = test::FilesUnder(outside);

    test::ProcessResult again = Run(With({"--publish", site_.Address()}, Login()));
    ASSERT_EQ(again.status, 0) << again.err;
    const std::string told = "links made on the server, left as they were and not followed: my_skin/gfx;";
    const std::size_t at = again.err.find(told);
    EXPECT_NE(at, std::string::npos) << again.err;
    // The search resumes one character past the first hit, so a second telling would be found.
    EXPECT_EQ(again.err.find(told, at + 1), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("39 files sent"), std::string::npos) << again.err;
    // A changed skin this time, so that the publish has something different to write while the
    // link is in place.
    ASSERT_EQ(Run(With({"--set", "PageBg=#102030", "--publish", site_.Address()}, Login())).status, 0);
    EXPECT_EQ(test::FilesUnder(outside), before);
}

// Expects 4 when the server's key is refused, 2 for unusable input, 5 when the login fails and 1
// when there is nothing to roll back to.
TEST_F(PublishTool, ExitStatusesTellWhatWentWrong)
{
    const fs::path unknown = folder_ / "known_hosts_of_nobody";
    test::ProcessResult refused = Run({"--publish", site_.Address(), "--known-hosts", unknown.string(), "--identity",
                                       site_.server.UserKey().string()});
    EXPECT_EQ(refused.status, 4);
    EXPECT_NE(refused.err.find("[127.0.0.1]:" + std::to_string(site_.server.Port()) + " is not a known host"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("SHA256:"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--accept-new-host-key"), std::string::npos) << refused.err;
    // Must be checked before the next run, which publishes: a refused host key leaves nothing in
    // the theme folder.
    EXPECT_TRUE(test::EntriesOf(site_.theme).empty());

    test::ProcessResult accepted = Run({"--publish", site_.Address(), "--known-hosts", unknown.string(), "--identity",
                                        site_.server.UserKey().string(), "--accept-new-host-key"});
    EXPECT_EQ(accepted.status, 0) << accepted.err;

    std::ofstream(unknown) << site_.server.ForeignKnownHostsLine() << "\n";
    // The option accepts a host that is not known yet; it does not override a different key
    // already known for that host.
    test::ProcessResult changed = Run({"--publish", site_.Address(), "--known-hosts", unknown.string(), "--identity",
                                       site_.server.UserKey().string(), "--accept-new-host-key"});
    EXPECT_EQ(changed.status, 4);
    const std::string name = "[127.0.0.1]:" + std::to_string(site_.server.Port());
    EXPECT_NE(changed.err.find("the key of " + name + " is not the one known for it in " + unknown.string() + " line 1"),
              std::string::npos)
        << changed.err;
    // The name holds square brackets, which a shell reads as a pattern, so the suggested command
    // must show it quoted.
    EXPECT_NE(changed.err.find("ssh-keygen -f '" + unknown.string() + "' -R '" + name + "'\n"), std::string::npos)
        << changed.err;

    // A revoked key is never trusted as new.
    const std::string key = site_.server.KnownHostsLine().substr(name.size() + 1);
    test::WriteBytes(unknown, "@revoked * " + key + "\n");
    test::ProcessResult revoked = Run({"--publish", site_.Address(), "--known-hosts", unknown.string(), "--identity",
                                       site_.server.UserKey().string(), "--accept-new-host-key"});
    EXPECT_EQ(revoked.status, 4);
    EXPECT_NE(revoked.err.find("is revoked by " + unknown.string() + " line 1"), std::string::npos) << revoked.err;
    // The file is unchanged, so the refused key was not added despite --accept-new-host-key.
    EXPECT_EQ(test::ReadBytes(unknown), "@revoked * " + key + "\n");

    // A key file that is not there is bad input, found before any contact.
    const std::string missingKey = (folder_ / "no_such_key").string();
    test::ProcessResult noKey = Run({"--publish", site_.Address(), "--known-hosts", site_.options.knownHosts.string(),
                                     "--identity", missingKey});
    EXPECT_EQ(noKey.status, 2) << noKey.err;
    EXPECT_NE(noKey.err.find("--identity " + missingKey + ": cannot use the key file"), std::string::npos) << noKey.err;

    // This key file has to exist, since a missing one gives 2 as above; here the key can be read
    // but does not log the user in.
    test::ProcessResult noLogin = Run({"--publish", site_.Address(), "--known-hosts", site_.options.knownHosts.string(),
                                       "--identity",
                                       (site_.server.KnownHosts().parent_path() / "other_host_key").string()});
    EXPECT_EQ(noLogin.status, 5) << noLogin.err;

    // A key with a passphrase, and no terminal to ask it on.
    test::ProcessResult locked = Run({"--publish", site_.Address(), "--known-hosts", site_.options.knownHosts.string(),
                                      "--identity", site_.server.LockedUserKey().string()});
    EXPECT_EQ(locked.status, 5) << locked.err;
    EXPECT_NE(locked.err.find("there is no terminal to ask on"), std::string::npos) << locked.err;

    // Just one publish has succeeded in this test, so there is a live version but none before it.
    test::ProcessResult nothingBefore = Run(With({"--rollback", site_.Address()}, Login()));
    EXPECT_EQ(nothingBefore.status, 1);
    EXPECT_NE(nothingBefore.err.find("no previous version"), std::string::npos) << nothingBefore.err;
}

TEST_F(PublishTool, TakesTheSshConfigAndSaysOnceWhatItDoesNotTake)
{
    const fs::path config = folder_ / "my_ssh_config";
    // The address below names only the alias, and no --identity is given, so host, port and key
    // have to come from this file. The last two settings are there to be refused.
    test::WriteBytes(config, "Host myportal\n    HostName 127.0.0.1\n    Port " + std::to_string(site_.server.Port())
                                 + "\n    User " + site_.server.User() + "\n    IdentityFile \""
                                 + site_.server.UserKey().string()
                                 + "\"\n    StrictHostKeyChecking no\n    UserKnownHostsFile /dev/null\n");
    const std::string address = "sftp://myportal" + site_.theme.string() + "/my_skin";
    test::ProcessResult published =
        Run({"--publish", address, "--ssh-config", config.string(), "--known-hosts", site_.options.knownHosts.string()});
    ASSERT_EQ(published.status, 0) << published.err;
    EXPECT_EQ(test::FilesUnder(site_.Live()), test::FilesOf(test::SkinWith({})));
    const std::string line = "kelvora-skin: the ssh config's StrictHostKeyChecking no, UserKnownHostsFile /dev/null: "
                             "not taken; the server's key is always checked against the known hosts files\n";
    EXPECT_NE(published.err.find(line), std::string::npos) << published.err;
    // First and last occurrence are the same one. The check above is needed too, as both searches
    // would also agree if the line were absent.
    EXPECT_EQ(published.err.find(line), published.err.rfind(line)) << "said once";

    test::ProcessResult noConfig = Run({"--publish", address, "--ssh-config", (folder_ / "none").string()});
    EXPECT_EQ(noConfig.status, 2) << noConfig.err;
    EXPECT_NE(noConfig.err.find("cannot use the ssh config " + (folder_ / "none").string()), std::string::npos)
        << noConfig.err;
}

TEST_F(PublishTool, ZipHoldsTheSkinFolder)
{
    const fs::path zip = folder_ / "Zimowa.zip";
    test::ProcessResult result = Run({"--zip", zip.string()});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(test::RunQuietly("/usr/bin/unzip", {"-q", zip.string(), "-d", (folder_ / "unpacked").string()}), 0);
    // The folder inside the zip is named after the zip file less its extension: Zimowa.zip unpacks
    // to Zimowa.
    EXPECT_EQ(test::FilesUnder(folder_ / "unpacked" / "Zimowa"), test::FilesOf(test::SkinWith({})));
}

}  // namespace
}  // namespace kelvora
