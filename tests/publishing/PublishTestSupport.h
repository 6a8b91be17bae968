#pragma once

#include "SshServer.h"
#include "TestFolder.h"
#include "publishing/SkinPublisher.h"

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kelvora::test {

// A skin generated with the given --set arguments, as the files a publish sends.
std::vector<SkinFile> SkinWith(const std::vector<std::string>& setArguments);

// Every file under folder by its path inside it, so that two skins compare as wholes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);
std::map<std::string, std::string> FilesOf(const std::vector<SkinFile>& files);

// Answers a publish's questions as a test scripts them, and counts them.
class ScriptedQuestions : public PublishQuestions {
public:
    bool trustNewHost = false;
    std::optional<std::string> password;
    std::optional<std::string> passphrase;
    int hostQuestions = 0;
    int passwordQuestions = 0;
    int passphraseQuestions = 0;
    HostKey shownKey;
    // Whether the process could be dumped when the last password or passphrase was asked.
    int dumpableWhenAsked = -1;
    std::vector<std::vector<std::string>> notTaken;

    bool TrustNewHost(const PublishTarget&, const HostKey& key) override;
    std::optional<Secret> Password(const PublishTarget&) override;
    std::optional<Secret> Passphrase(const std::filesystem::path&) override;
    void SettingsNotTaken(const std::vector<std::string>& settings) override { notTaken.push_back(settings); }
};

// How run failed: the PublishError's failure; a test failure when it throws none.
PublishFailure FailureOf(const std::function<void()>& run);

// A portal's theme folder served by a real OpenSSH server, and a target in it.
class PublishedSite {
public:
    explicit PublishedSite(const std::filesystem::path& folder, const std::string& sftpOptions = {});

    SshServer server;
    std::filesystem::path theme;
    PublishTarget target;
    PublishOptions options;  // the server's known key and the login's key, no agent, an empty ssh config

    std::filesystem::path Live() const { return theme / target.name; }
    std::filesystem::path Previous() const { return theme / ("." + target.name + ".previous"); }
    std::string Address() const { return target.Address(); }
};

}  // namespace kelvora::test
