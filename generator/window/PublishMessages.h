#pragma once

#include "publishing/PublishingService.h"

#include <QString>

namespace kelvora {

// The window's words for publishing, in its Polish: why a publish or a step back did not
// happen, what is wrong with an address, and what a publish did.
QString PublishFailureMessage(const PublishError& error, const PublishTarget& target);
QString TargetProblemMessage(const TargetError& error);
QString PublishedMessage(const PublishReport& report);
QString RolledBackMessage(const RollbackReport& report);
// The program's publishing part is missing or broken.
QString PublishingUnavailableMessage(const PublishingUnavailable& error);
// "12 z 39 plików, 3456 z 17890 bajtów"
QString ProgressText(const PublishProgress& progress);

}  // namespace kelvora
