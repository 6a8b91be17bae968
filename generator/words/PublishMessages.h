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
// The settings of the ssh config that were not taken, as a sentence to add to what a publish
// or a step back tells; empty when there were none.
QString SettingsNotTakenMessage(const std::vector<std::string>& settings);
// The program's publishing part is missing or broken.
QString PublishingUnavailableMessage(const PublishingUnavailable& error);
// "12 z 39 plików, 3,5 kB z 17,9 kB"
QString ProgressText(const PublishProgress& progress);
// The question before a step back, naming the version that goes live.
QString RollBackQuestion(const PublishTarget& target);
// A size as the window writes it: "512 B", "23,5 kB", "1,2 MB".
QString SizeText(std::uint64_t bytes);
// Whether a publish ended by the person's own answer (a server not trusted, cancel): told in
// the panel, never as an error.
bool IsPersonsOwnAnswer(const PublishError& error);

}  // namespace kelvora
