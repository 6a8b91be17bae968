#pragma once

namespace kelvora {

// Installs Qt's own Polish texts (Debian's qt6-translations-l10n) into the running
// application, so Qt's dialogs (the colour dialog, the folder picker, the error box's
// button) speak Polish like the rest of the window. False when they are not installed:
// the dialogs then stay in English.
bool LoadQtTranslations();

}  // namespace kelvora
