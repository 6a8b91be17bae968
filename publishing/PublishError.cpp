/*
 * Gives each publishing failure its fixed words and builds the exception's message from them.
 * PublishError calls FailureName for the start of its text and keeps failure, path, detail and key
 * apart, so a handler need not take the message to pieces.
 */
#include "publishing/SkinPublisher.h"

namespace kelvora {

std::string FailureName(PublishFailure failure)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // failure without words. A value outside the list reaches the general text at the end.
    switch (failure) {
    case PublishFailure::CannotConnect:
        return "cannot connect";
    case PublishFailure::KnownHostsUnreadable:
        return "known hosts file unusable";
    case PublishFailure::HostKeyUnknown:
        return "host key unknown";
    case PublishFailure::HostKeyChanged:
        return "host key changed";
    case PublishFailure::HostKeyRevoked:
        return "host key revoked";
    case PublishFailure::HostKeyCertifiedOnly:
        return "host known only through a certificate authority";
    case PublishFailure::LoginFailed:
        return "login failed";
    case PublishFailure::IdentityUnreadable:
        return "key file unusable";
    case PublishFailure::SshConfigUnreadable:
        return "ssh config unusable";
    case PublishFailure::NoThemeFolder:
        return "no theme folder";
    case PublishFailure::Refused:
        return "refused";
    case PublishFailure::DiskFull:
        return "disk full";
    case PublishFailure::ServerFailed:
        return "server failed";
    case PublishFailure::ConnectionLost:
        return "connection lost";
    case PublishFailure::NoSftp:
        return "no SFTP";
    case PublishFailure::NothingToRollBack:
        return "nothing to roll back";
    case PublishFailure::NoLinkSwitch:
        return "no link switch";
    case PublishFailure::Cancelled:
        return "cancelled";
    case PublishFailure::LiveChanged:
        return "live skin changed";
    case PublishFailure::NoLiveSkin:
        return "no live skin";
    }
    return "publish failed";
}

// The base class comes first, so path and detail are still whole for the message before the
// members move them away. Empty parts are left out with their colon, and the key does not appear
// in the text.
PublishError::PublishError(PublishFailure failure, std::string path, std::string detail, HostKey key)
    : std::runtime_error(FailureName(failure) + (path.empty() ? "" : ": " + path) + (detail.empty() ? "" : ": " + detail)),
      failure_(failure),
      path_(std::move(path)),
      detail_(std::move(detail)),
      key_(std::move(key))
{}

}  // namespace kelvora
