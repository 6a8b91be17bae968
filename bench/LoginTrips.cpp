// Connects, checks the host key, logs in with a key and lists a folder, as every publish does
// first, then ends: what bench/login_round_trips.sh counts the round trips of.
//   kelvora_login_trips PORT USER KEY KNOWN_HOSTS SSH_CONFIG FOLDER

#include "publishing/SftpConnection.h"

#include <cstdlib>
#include <iostream>

namespace {

// Nothing is asked: the key logs in and the host is known.
class NoQuestions : public kelvora::PublishQuestions {
public:
    bool TrustNewHost(const kelvora::PublishTarget&, const kelvora::HostKey&) override { return false; }
    std::optional<kelvora::Secret> Password(const kelvora::PublishTarget&) override { return std::nullopt; }
    std::optional<kelvora::Secret> Passphrase(const std::filesystem::path&) override { return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 7) {
        std::cerr << "usage: kelvora_login_trips PORT USER KEY KNOWN_HOSTS SSH_CONFIG FOLDER\n";
        return 2;
    }
    kelvora::PublishTarget target;
    target.host = "127.0.0.1";
    target.port = std::atoi(argv[1]);
    target.portGiven = true;
    target.user = argv[2];
    kelvora::PublishOptions options;
    options.keyFiles = {argv[3]};
    options.knownHosts = argv[4];
    options.sshConfig = argv[5];
    options.useAgent = false;
    NoQuestions questions;
    try {
        kelvora::SftpConnection connection(target, options, questions);
        std::cout << connection.List(argv[6]).size() << " entries\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
