#pragma once

#include "publishing/PublishingService.h"
#include "session/SkinSession.h"

#include <string>

namespace kelvora {

// The live skin of an address, read over SFTP by the rules of a publish and read back as a
// skin folder would be, ready for the session to take.
struct LiveSkinRead {
    std::string address;
    LiveSkinStamp stamp;  // of the very bytes read
    std::vector<std::string> linksLeft;  // links made on the server, not followed
    // The program's pictures that the server lacks or holds otherwise, which a publish sends.
    std::vector<std::string> picturesDiffering;
    SkinSession::OpenedSkin opened;
};

// Reads it off the window's thread: the files go into a private folder named as on the
// server, which goes once they are read back. Throws PublishError, PublishingUnavailable,
// SkinReadError (naming the address, not the private folder) and std::system_error.
LiveSkinRead ReadLiveSkinAside(const std::string& address, const PublishTarget& target,
                               const PublishOptions& options, PublishQuestions& questions);

// Whether two addresses name the same skin on the same server.
bool SameSkinAddress(const PublishTarget& one, const PublishTarget& other);

}  // namespace kelvora
