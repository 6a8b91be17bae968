/*
 * Runs the tool against a skin published on a test server, checking the round trip of reading,
 * changing and publishing it again, the refusal when the server changed in between, the listing
 * and the dry run. Each test first publishes a skin to have something live, then edits the
 * server's files directly where it plays a person working by hand. The fixture adds the login to
 * every run and can act in the middle of one, through a standard error buffer that watches for the
 * line telling that the skin was read. Results are judged by status, by the tool's text and by the
 * files on the server.
 */
#include "CliTestSupport.h"
#include "PublishTestSupport.h"
#include "cli/SkinTool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sstream>
#include <sys/stat.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The text documents that make up a whole skin, the five that the listing counts. Pictures are
// checked apart from them.
const std::vector<std::string> kDocuments = {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"};

// Standard error that calls back once a line holding a given text has been written: the moment
// between two steps of a run, taken as an event.
class LineHook : public std::stringbuf {
public:
    LineHook(std::string text, std::function<void()> act) : text_(std::move(text)), act_(std::move(act)) {}

protected:
    // Flushing the stream leads here. The whole text so far is searched, not just the last piece,
    // so it does not matter in how many writes the line arrived. An empty act_ makes this an
    // ordinary string buffer.
    int sync() override
    {
        if (act_ && str().find(text_) != std::string::npos) {
            // The callback is taken out and cleared before it is called, so it runs once at most,
            // even though the text stays in the buffer and is found again at every later flush.
            std::function<void()> act = std::move(act_);
            act_ = nullptr;
            act();
        }
        return 0;
    }
    int_type overflow(int_type c) override
    {
        // The base class stores the character first, so that the search in sync already sees the
        // finished line.
        const int_type result = std::stringbuf::overflow(c);
        if (c == '\n')
            sync();
        return result;
    }

private:
    std::string text_;
    std::function<void()> act_;
};

// Everything under a folder as the kernel sees it, links as links and times and inodes
// included, so a run that changed nothing leaves it equal.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // lstat describes a link itself and not its target, so a link replaced by another shows up
        // as a change.
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        std::ostringstream text;
        // A file rewritten with the same bytes still differs, by its time or, when replaced, by
        // its inode. Comparing contents alone would miss both.
        text << status.st_ino << " " << status.st_mode << " " << status.st_mtim.tv_sec << "." << status.st_mtim.tv_nsec;
        if (S_ISREG(status.st_mode))
            text << " " << test::ReadBytes(entry.path());
        // Keyed by the path within the folder in a sorted map, so two snapshots compare equal
        // whatever order the directory was walked in.
        state[fs::relative(entry.path(), folder).string()] = text.str();
    }
    return state;
}

// kelvora-skin starting from the live skin on a real server, as a person runs it.
class LiveSite : public testing::Test {
protected:
    // Runs the tool in this process with the login added to the arguments. If given, afterRead is
    // called from inside the run, as soon as the tool reports having read the skin at the site's
    // address, so a test can change the server between the read and the publish without threads or
    // waiting.
    test::ProcessResult Run(std::vector<std::string> arguments, const std::function<void()>& afterRead = {})
    {
        for (const std::string& login : Login())
            arguments.push_back(login);
        LineHook hook("kelvora-skin: read " + site_.Address(), afterRead);
        std::ostringstream out;
        std::ostream err(&hook);
        test::ProcessResult result;
        result.status = RunSkinTool(arguments, out, err);
        result.out = out.str();
        // The hook is itself the buffer behind err, so it holds the complete error text after the
        // run.
        result.err = hook.str();
        return result;
    }
    std::vector<std::string> Login() const
    {
        return {"--known-hosts", site_.options.knownHosts.string(), "--identity", site_.server.UserKey().string()};
    }
    // The address of the folder that holds the skins: the skin's own address cut after its last
    // slash, with the slash kept.
    std::string ThemeAddress() const
    {
        return site_.Address().substr(0, site_.Address().rfind('/') + 1);
    }
    // A line of the live index.php edited on the server, as a person does by hand.
    void EditOnServer(const std::string& added)
    {
        // The live path is resolved first, so the edit lands in the folder that any links on the
        // way lead to.
        const fs::path index = fs::canonical(site_.Live()) / "index.php";
        std::string bytes = test::ReadBytes(index);
        // The page must contain <body>: without it find gives npos and insert throws. The line
        // goes in right before the tag, with CRLF as its ending.
        bytes.insert(bytes.find("<body>"), added + "\r\n");
        // Removing the file before writing makes a new one, so another hard link to the old file
        // would keep its bytes.
        fs::remove(index);
        test::WriteBytes(index, bytes);
    }

    test::TestFolder folder_;
    test::TestFolder local_;
    // Declared after folder_ because it is built from its path. Members are destroyed in reverse,
    // so the site is gone before its folder is.
    test::PublishedSite site_ {folder_.Path()};
};

TEST_F(LiveSite, OpenedFromTheServerSavesByteForByteAndRepublishesKeepingTheServerEdit)
{
    ASSERT_EQ(Run({"--publish", site_.Address()}).status, 0);
    EditOnServer("<!-- poprawione na serwerze -->");
    // A picture replaced by hand on the server is named: a publish sends the program's own.
    const fs::path logo = fs::canonical(site_.Live()) / "kv_img" / "logo.gif";
    // Kept before the replacement, to compare with what the later publish puts back.
    const std::string ownLogo = test::ReadBytes(logo);
    fs::remove(logo);
    test::WriteBytes(logo, "GIF89a inne logo");

    const test::ProcessResult saved = Run({"--from", site_.Address(), "--output", local_.Path().string()});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_NE(saved.err.find("1 hand-edited line kept"), std::string::npos) << saved.err;
    EXPECT_NE(saved.err.find("1 of 34 pictures on the server are missing or not the program's own, which a publish "
                             "sends: kv_img/logo.gif\n"),
              std::string::npos)
        << saved.err;
    // The saved copy must equal the live skin in every document, and index.php carries the edit
    // made by hand. This copy serves again below as the record of the version before the second
    // publish.
    for (const std::string& document : kDocuments)
        EXPECT_EQ(test::ReadBytes(local_ / document), test::ReadBytes(site_.Live() / document)) << document;

    // Reads, changes one colour and publishes in a single run, so the hand edit has to travel from
    // the server through the tool and back.
    const test::ProcessResult again = Run({"--from", site_.Address(), "--set", "PageBg=#102030", "--publish",
                                           site_.Address()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(test::ReadBytes(site_.Live() / "index.php").find("<!-- poprawione na serwerze -->"), std::string::npos);
    EXPECT_NE(test::ReadBytes(site_.Live() / "style.css").find("#102030"), std::string::npos);
    // Pictures are treated unlike hand-edited lines: the replaced logo is not kept but overwritten
    // with the program's own.
    EXPECT_EQ(test::ReadBytes(site_.Live() / "kv_img" / "logo.gif"), ownLogo);
    // The version kept aside is the one that was live before this publish, hand edit included,
    // which is what the local copy holds.
    EXPECT_EQ(test::ReadBytes(site_.Previous() / "index.php"), test::ReadBytes(local_ / "index.php"));

    // Every other task takes it too.
    const test::ProcessResult check = Run({"--from", site_.Address(), "--check"});
    // Both 0 and 1 mean the check ran, with or without failing pairs. The test asks only that the
    // live skin can be checked, not that its colours pass.
    EXPECT_TRUE(check.status == 0 || check.status == 1) << check.err;
    EXPECT_NE(check.out.find("PageBg"), std::string::npos) << check.out;
    const fs::path pages = local_ / "pages";
    const test::ProcessResult preview = Run({"--from", site_.Address(), "--preview", pages.string()});
    ASSERT_EQ(preview.status, 0) << preview.err;
    EXPECT_NE(test::ReadBytes(pages / "index.html").find("poprawione na serwerze"), std::string::npos);
    const fs::path zip = local_ / "live.zip";
    EXPECT_EQ(Run({"--from", site_.Address(), "--zip", zip.string()}).status, 0);
    EXPECT_TRUE(fs::is_regular_file(zip));
}

// A change on the server between the read and the publish of one run: refused, status 6, and
// the live skin holds the change made meanwhile.
TEST_F(LiveSite, AChangeOnTheServerBetweenTheReadAndThePublishIsRefused)
{
    ASSERT_EQ(Run({"--publish", site_.Address()}).status, 0);
    const std::string meanwhile = "<!-- zmiana w miedzyczasie -->";
    // The edit is made by the hook after the tool has read the skin and before it publishes, so
    // what is live no longer matches what was read.
    const test::ProcessResult refused = Run({"--from", site_.Address(), "--set", "PageBg=#102030", "--publish",
                                             site_.Address()},
                                            [&] { EditOnServer(meanwhile); });
    EXPECT_EQ(refused.status, 6) << refused.err;
    EXPECT_NE(refused.err.find("changed on the server since --from read it"), std::string::npos) << refused.err;
    EXPECT_NE(test::ReadBytes(site_.Live() / "index.php").find(meanwhile), std::string::npos);
    // The first publish had nothing to set aside, so a previous version here could only come from
    // the refused run, which must leave no trace.
    EXPECT_FALSE(fs::exists(site_.Previous()));

    // To another address, or read again: no refusal.
    const test::ProcessResult reread = Run({"--from", site_.Address(), "--publish", site_.Address()});
    EXPECT_EQ(reread.status, 0) << reread.err;
    // The second run read the skin with the edit already in it, so publishing succeeds and carries
    // the edit along.
    EXPECT_NE(test::ReadBytes(site_.Live() / "index.php").find(meanwhile), std::string::npos);
}

TEST_F(LiveSite, TheServersSkinsAreListed)
{
    ASSERT_EQ(Run({"--publish", site_.Address()}).status, 0);
    // The second publish to the same address is what gives my_skin a previous version. The skin
    // druga below is published once and so has none.
    ASSERT_EQ(Run({"--set", "PageBg=#102030", "--publish", site_.Address()}).status, 0);
    std::string other = site_.Address();
    other.replace(other.rfind('/') + 1, std::string::npos, "druga");
    ASSERT_EQ(Run({"--publish", other, "--switch-by-link"}).status, 0);
    fs::create_directory(site_.theme / "cudza");
    // A folder with just one of the five documents, and not one of this generator's: it must be
    // listed, but told apart.
    test::WriteBytes(site_.theme / "cudza" / "index.php", "<?php echo 'nie nasza'; ?>\n");

    const test::ProcessResult listed = Run({"--list", ThemeAddress()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> lines;
    // Each pass adds an empty string and reads a line into it, the last pass included, where the
    // read fails. Three lines of output thus leave four strings, and the pop_back below drops the
    // surplus one.
    for (std::istringstream text(listed.out); std::getline(text, lines.emplace_back());)
        ;
    lines.pop_back();
    ASSERT_EQ(lines.size(), 3u) << listed.out;
    // The skins come in order of their names, cudza, druga, my_skin, and the indexes here and in
    // the JSON below rely on it.
    EXPECT_TRUE(lines[0].starts_with("cudza\t")) << lines[0];
    EXPECT_NE(lines[0].find("not a skin of this generator: 1 of 5 documents"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("druga\t")) << lines[1];
    EXPECT_NE(lines[1].find("no previous version; published by link"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("a skin of this generator: "), std::string::npos) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("my_skin\t")) << lines[2];
    EXPECT_NE(lines[2].find("a skin of this generator: "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("previous version kept for --rollback"), std::string::npos) << lines[2];
    // The previous version lies beside the skin in a folder whose name starts with a dot,
    // .my_skin.previous, and must not appear as a skin of its own.
    EXPECT_EQ(listed.out.find(".my_skin"), std::string::npos) << "hidden versions are no skins";

    const test::ProcessResult json = Run({"--list", ThemeAddress(), "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const nlohmann::json skins = nlohmann::json::parse(json.out);
    ASSERT_EQ(skins.size(), 3u);
    EXPECT_EQ(skins[2]["name"], "my_skin");
    EXPECT_EQ(skins[2]["generatorSkin"], true);
    EXPECT_EQ(skins[2]["documents"], 5);
    // Every setting that can be read from the skin was read. Comparing the two counts avoids
    // pinning a number that changes with each new setting.
    EXPECT_EQ(skins[2]["settingsRead"], skins[2]["settingsReadable"]);
    EXPECT_EQ(skins[2]["handEditedLines"], 0);
    EXPECT_EQ(skins[2]["previousKept"], true);
    EXPECT_GT(skins[2]["size"].get<std::uint64_t>(), 10000u);
    // The closing Z marks the time as UTC.
    EXPECT_TRUE(skins[2]["modified"].get<std::string>().ends_with("Z"));
    EXPECT_EQ(skins[0]["generatorSkin"], false);
    EXPECT_EQ(skins[1]["previousKept"], false);
    EXPECT_EQ(skins[1]["byLink"], true);

    // A skin behind a link of --switch-by-link reads through it: the link is the program's own.
    const test::ProcessResult fromLink = Run({"--from", other, "--output", local_.Path().string()});
    EXPECT_EQ(fromLink.status, 0) << fromLink.err;
    EXPECT_EQ(fromLink.err.find("not followed"), std::string::npos) << fromLink.err;

    EXPECT_EQ(Run({"--list", site_.Address()}).status, 2) << "a skin's address is no theme folder";
}

TEST_F(LiveSite, ADryRunTellsTheChangeAndLeavesTheServerUntouched)
{
    ASSERT_EQ(Run({"--publish", site_.Address()}).status, 0);
    // This second publish leaves a previous version on the server, so the plan below has to say
    // that it would be replaced.
    ASSERT_EQ(Run({"--set", "SiteName=Stara", "--publish", site_.Address()}).status, 0);
    EditOnServer("<!-- \x1b[31mczerwony -->");
    // Taken after the publishes and the hand edit, so any later difference comes from a dry run.
    const std::map<std::string, std::string> before = Snapshot(site_.theme);

    // Without --from the run starts from the program's own skin and not the live one, so the line
    // edited on the server is missing from the new index.php and the plan shows it as removed.
    const test::ProcessResult dry = Run({"--set", "PageBg=#102030", "--publish", site_.Address(), "--dry-run"});
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(Snapshot(site_.theme), before);
    const std::string& plan = dry.out;
    EXPECT_NE(plan.find("--- live/style.css\n+++ new/style.css\n@@ -"), std::string::npos) << plan;
    // A removed and an added line next to each other: the one setting given shows up as one
    // changed line in the style sheet.
    EXPECT_NE(plan.find("\n-  background-color: #FFFFFF;\n+  background-color: #102030;\n"), std::string::npos) << plan;
    // The server's own line, its escape shown as in every other output.
    EXPECT_NE(plan.find("\n-<!-- \\x1B[31mczerwony -->\n"), std::string::npos) << plan;
    EXPECT_NE(plan.find("keep the live version for --rollback, as .my_skin.previous, in place of the previous"),
              std::string::npos)
        << plan;
    EXPECT_NE(plan.find("keep 34 pictures the same"), std::string::npos) << plan;

    // Nothing live yet: every document added, no version kept.
    std::string fresh = site_.Address();
    fresh.replace(fresh.rfind('/') + 1, std::string::npos, "nowa");
    const test::ProcessResult first = Run({"--publish", fresh, "--dry-run"});
    ASSERT_EQ(first.status, 0) << first.err;
    // In a unified diff a new file is compared with /dev/null, and -0,0 says that the old side has
    // no lines.
    EXPECT_NE(first.out.find("add index.php:\n--- /dev/null\n+++ new/index.php\n@@ -0,0 +1,"), std::string::npos)
        << first.out;
    EXPECT_NE(first.out.find("add picture kv_img/logo.gif"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("keep no version for --rollback"), std::string::npos) << first.out;
    // The snapshot covers the whole theme folder, so even an empty folder created for nowa would
    // show as a difference.
    EXPECT_EQ(Snapshot(site_.theme), before);

    EXPECT_EQ(Run({"--output", local_.Path().string(), "--dry-run"}).status, 2) << "--dry-run goes with --publish";
}

}  // namespace
}  // namespace kelvora
