#pragma once

#include "check/SkinCheck.h"
#include "settings/SkinSettings.h"

#include <iosfwd>
#include <string>

namespace kelvora {

// The check as lines: every pair with its ratio and PASS, FAIL or NOT RATED, then the
// warnings, then a count.
void PrintCheck(const CheckReport& report, const SkinSettings& settings, std::ostream& out);

// The same as a JSON document.
std::string CheckJsonText(const CheckReport& report, const SkinSettings& settings);

}  // namespace kelvora
