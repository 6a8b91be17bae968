#pragma once

#include "publishing/SkinPublisher.h"

struct ssh_session_struct;

namespace kelvora {

// An SSH session to the target's server, its host key checked against the known hosts files
// as OpenSSH checks it, and logged in: the agent, the key files, then the password. The
// caller frees it (ssh_disconnect, ssh_free). Throws PublishError.
::ssh_session_struct* OpenLoggedInSession(const PublishTarget& target, const PublishOptions& options,
                                          PublishQuestions& questions);

}  // namespace kelvora
