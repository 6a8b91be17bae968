#pragma once

#include "generator/pages/PageLayout.h"
#include "generator/words/SettingCaptions.h"

namespace kelvora {

// Where everything stands on the five settings pages, "Kolory" to "Szerokość".
const SettingsPageLayout& SettingsLayoutOf(SettingPage page);

// The name fields of "Generowanie Skina": one column 473 wide.
const std::vector<FieldPlace>& NameFieldPlaces();

}  // namespace kelvora
