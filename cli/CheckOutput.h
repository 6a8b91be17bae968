#pragma once

#include "check/SkinCheck.h"
#include "design/ContrastRepair.h"
#include "settings/SkinSettings.h"

#include <iosfwd>
#include <string>

namespace kelvora {

// The check as lines: every pair with its ratio and PASS, FAIL or NOT RATED, then the
// warnings, then a count.
void PrintCheck(const CheckReport& report, const SkinSettings& settings, std::ostream& out);

// The same as a JSON document; with the changes of a contrast repair when one was made.
std::string CheckJsonText(const CheckReport& report, const SkinSettings& settings,
                          const std::vector<ContrastChange>* changes = nullptr);

// "AA" or "AAA".
std::string_view LevelText(ContrastLevel level);

// One change of a contrast repair as a line: the setting, old and new value, how far it moved
// and the pairs it mends.
std::string ContrastChangeText(const ContrastChange& change);

}  // namespace kelvora
