#include "PublishTestSupport.h"

#include "publishing/SftpConnection.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

// How a connection ends, as the person sees it.
enum class Outcome { Trusted, Unknown, Changed, Revoked, CertifiedOnly };

std::ostream& operator<<(std::ostream& out, Outcome outcome)
{
    constexpr const char* kNames[] = {"trusted", "unknown", "changed", "revoked", "certified only"};
    return out << kNames[static_cast<int>(outcome)];
}

enum class File { None, User, System };

// One form of a known hosts file and what it must lead to. In the lines, {P} is the server's
// port, {K} its key, {O} another ed25519 key, {E} an ECDSA key, and {#NAME} NAME hashed as
// ssh-keygen -H hashes it.
struct Case {
    const char* form;
    std::vector<std::string> userLines;
    std::vector<std::string> systemLines;
    bool trustNewHost = false;
    Outcome outcome = Outcome::Trusted;
    File file = File::None;  // where the line that refused is
    std::size_t line = 0;
};

const std::vector<Case> kCases = {
    {"[host]:port", {"[127.0.0.1]:{P} {K}"}, {}},
    {"the host without its port, which OpenSSH looks up too", {"127.0.0.1 {K}"}, {}},
    {"the host without its port, with another key: not known", {"127.0.0.1 {O}"}, {}, false, Outcome::Unknown},
    {"wildcard *", {"[127.0.0.*]:{P} {K}"}, {}},
    {"wildcard ?", {"[127.0.0.?]:{P} {K}"}, {}},
    {"* alone", {"* {K}"}, {}},
    {"comma list", {"example.org,[127.0.0.1]:{P} {K}"}, {}},
    {"negation of another host", {"[127.0.0.1]:{P},!example.org {K}"}, {}},
    {"negation of this host beats a wildcard", {"![127.0.0.1]:{P},[127.0.0.*]:{P} {K}"}, {}, false, Outcome::Unknown},
    {"negation alone matches nothing", {"!example.org {K}"}, {}, false, Outcome::Unknown},
    {"hashed name", {"{#[127.0.0.1]:{P}} {K}"}, {}},
    {"hashed name of another host", {"{#[127.0.0.2]:{P}} {K}"}, {}, false, Outcome::Unknown},
    {"comments, blank lines, blanks, a tab and a comment after the key",
     {"# our servers", "", "   [127.0.0.1]:{P}\t{K} the test server"}, {}},
    {"another key", {"[127.0.0.1]:{P} {O}"}, {}, true, Outcome::Changed, File::User, 1},
    {"a key of another type", {"# ecdsa", "[127.0.0.1]:{P} {E}"}, {}, true, Outcome::Changed, File::User, 2},
    {"another key, then this one", {"[127.0.0.1]:{P} {O}", "[127.0.0.1]:{P} {K}"}, {}},
    {"@revoked beside the same key known", {"@revoked [127.0.0.1]:{P} {K}", "[127.0.0.1]:{P} {K}"}, {}, false,
     Outcome::Revoked, File::User, 1},
    {"@revoked for every host, new keys trusted", {"@revoked * {K}"}, {}, true, Outcome::Revoked, File::User, 1},
    {"@revoked for the host without its port", {"[127.0.0.1]:{P} {K}", "@revoked 127.0.0.1 {K}"}, {}, true,
     Outcome::Revoked, File::User, 2},
    {"@revoked for another host only", {"@revoked example.org {K}", "[127.0.0.1]:{P} {K}"}, {}},
    {"@revoked of another key", {"@revoked * {O}", "[127.0.0.1]:{P} {K}"}, {}},
    {"a marker OpenSSH does not know: the line is left out", {"@REVOKED * {K}", "@bogus [127.0.0.1]:{P} {O}"}, {},
     false, Outcome::Unknown},
    {"@cert-authority only, new keys trusted", {"@cert-authority [127.0.0.1]:{P} {O}"}, {}, true,
     Outcome::CertifiedOnly, File::User, 1},
    {"@cert-authority beside the key itself", {"@cert-authority * {O}", "[127.0.0.1]:{P} {K}"}, {}},
    {"the system file", {}, {"[127.0.0.1]:{P} {K}"}},
    {"@revoked in the system file", {"[127.0.0.1]:{P} {K}"}, {"# revoked", "@revoked * {K}"}, false,
     Outcome::Revoked, File::System, 2},
    {"another key in the system file", {}, {"[127.0.0.1]:{P} {O}"}, true, Outcome::Changed, File::System, 1},
    {"@cert-authority in the system file", {}, {"@cert-authority * {O}"}, true, Outcome::CertifiedOnly,
     File::System, 1},
};

std::string KeyOf(const fs::path& publicKeyFile)
{
    std::string line = ReadBytes(publicKeyFile);
    line = line.substr(0, line.find('\n'));
    return line.substr(0, line.rfind(' '));
}

class KnownHostsForms : public testing::Test {
protected:
    KnownHostsForms()
    {
        const fs::path ecdsa = folder_ / "ecdsa_key";
        EXPECT_EQ(test::RunQuietly("/usr/bin/ssh-keygen", {"-q", "-t", "ecdsa", "-N", "", "-f", ecdsa.string()}), 0);
        keys_ = {{"{K}", KeyOf(site_.server.KnownHosts().parent_path() / "host_key.pub")},
                 {"{O}", KeyOf(site_.server.KnownHosts().parent_path() / "other_host_key.pub")},
                 {"{E}", KeyOf(ecdsa.string() + ".pub")}};
        site_.options.knownHosts = userFile_;
        site_.options.systemKnownHosts = systemFile_;
    }

    // The name as ssh-keygen -H writes it.
    std::string Hashed(const std::string& name)
    {
        const fs::path file = folder_ / "to_hash";
        test::WriteBytes(file, name + " " + keys_.at("{K}") + "\n");
        EXPECT_EQ(test::RunQuietly("/usr/bin/ssh-keygen", {"-H", "-f", file.string()}), 0);
        const std::string line = ReadBytes(file);
        return line.substr(0, line.find(' '));
    }

    std::string Filled(std::string line)
    {
        for (std::size_t at; (at = line.find("{P}")) != std::string::npos;)
            line.replace(at, 3, std::to_string(site_.server.Port()));
        for (const auto& [mark, key] : keys_) {
            for (std::size_t at; (at = line.find(mark)) != std::string::npos;)
                line.replace(at, mark.size(), key);
        }
        for (std::size_t at; (at = line.find("{#")) != std::string::npos;) {
            const std::size_t end = line.find('}', at);
            line.replace(at, end + 1 - at, Hashed(line.substr(at + 2, end - at - 2)));
        }
        return line;
    }

    void Write(const fs::path& file, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += Filled(line) + "\n";
        test::WriteBytes(file, text);
    }

    test::TestFolder folder_;
    test::PublishedSite site_ {folder_.Path()};
    const fs::path userFile_ = folder_ / "known_hosts";
    const fs::path systemFile_ = folder_ / "ssh_known_hosts";
    std::map<std::string, std::string> keys_;
};

TEST_F(KnownHostsForms, EachFormLeadsWhereOpenSshLeads)
{
    for (const Case& form : kCases) {
        SCOPED_TRACE(form.form);
        Write(userFile_, form.userLines);
        Write(systemFile_, form.systemLines);
        const std::string userBefore = ReadBytes(userFile_);
        const std::string systemBefore = ReadBytes(systemFile_);
        test::ScriptedQuestions questions;
        questions.trustNewHost = form.trustNewHost;
        Outcome outcome = Outcome::Trusted;
        HostKey key;
        try {
            SftpConnection connection(site_.target, site_.options, questions);
        } catch (const PublishError& error) {
            const std::map<PublishFailure, Outcome> outcomes {{PublishFailure::HostKeyUnknown, Outcome::Unknown},
                                                              {PublishFailure::HostKeyChanged, Outcome::Changed},
                                                              {PublishFailure::HostKeyRevoked, Outcome::Revoked},
                                                              {PublishFailure::HostKeyCertifiedOnly,
                                                               Outcome::CertifiedOnly}};
            ASSERT_TRUE(outcomes.contains(error.Failure())) << error.what();
            outcome = outcomes.at(error.Failure());
            key = error.Key();
        }
        EXPECT_EQ(outcome, form.outcome);
        EXPECT_EQ(questions.hostQuestions, outcome == Outcome::Unknown ? 1 : 0) << "asked only about an unknown host";
        EXPECT_EQ(ReadBytes(systemFile_), systemBefore) << "the system file is never written";
        if (outcome != Outcome::Trusted) {
            EXPECT_EQ(ReadBytes(userFile_), userBefore) << "nothing refused is written down";
            EXPECT_EQ(key.name, "[127.0.0.1]:" + std::to_string(site_.server.Port()));
            EXPECT_EQ(key.type, "ssh-ed25519");
        }
        if (form.file != File::None) {
            EXPECT_EQ(key.file, form.file == File::User ? userFile_ : systemFile_);
            EXPECT_EQ(key.line, form.line);
        }
    }
}

TEST_F(KnownHostsForms, ANewKeyIsWrittenAsOpenSshWouldUnderHashKnownHosts)
{
    test::ScriptedQuestions questions;
    questions.trustNewHost = true;
    for (const bool hashed : {false, true}) {
        SCOPED_TRACE(hashed ? "hashed" : "plain");
        Write(userFile_, {"# mine", "example.org {O}"});
        site_.options.hashKnownHosts = hashed;
        { SftpConnection connection(site_.target, site_.options, questions); }
        const std::string text = ReadBytes(userFile_);
        const std::string added = text.substr(text.find('\n', text.find("example.org")) + 1);
        const std::string name = "[127.0.0.1]:" + std::to_string(site_.server.Port());
        if (hashed) {
            EXPECT_TRUE(added.starts_with("|1|")) << added;
            EXPECT_EQ(added.find(name), std::string::npos) << added;
        } else {
            EXPECT_EQ(added, name + " " + keys_.at("{K}") + "\n");
        }
        // OpenSSH itself finds the host in what was written.
        EXPECT_EQ(test::RunQuietly("/usr/bin/ssh-keygen", {"-F", name, "-f", userFile_.string()}), 0);
        questions.hostQuestions = 0;
        { SftpConnection again(site_.target, site_.options, questions); }
        EXPECT_EQ(questions.hostQuestions, 0);
    }
}

}  // namespace
}  // namespace kelvora
