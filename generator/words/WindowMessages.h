#pragma once

#include "check/SkinCheck.h"
#include "preview/PhpMessage.h"
#include "reading/SkinReader.h"
#include "saving/SkinFolderWriter.h"
#include "settings/DesignCode.h"
#include "settings/SettingsFile.h"

#include <QString>

#include <exception>
#include <filesystem>

namespace kelvora {

// The window's Polish for everything the core reports as data: errors of every kind, check
// warnings and PHP's messages. Each kind is worded through a switch, so a kind that nobody
// words yet is a compiler warning, never a fall back to the tool's English.

// The text the error box shows for an error that escaped a command.
QString ErrorText(const std::exception& error);

QString ReadErrorText(const SkinReadError& error);
QString ReadProblemText(const ReadProblem& problem);
QString InputProblemText(const InputProblem& problem);
QString SaveErrorText(const SaveError& error);
QString DesignCodeErrorText(const DesignCodeError& error);
// The system's error number in the window's words: "brak miejsca na dysku" and the like.
QString SystemErrorText(int error);

QString WarningKindName(WarningKind kind);
// PHP's word for a message ("Parse error", "Warning") in Polish; PHP's own text stays as PHP gave it.
QString PhpKindName(const PhpMessage& message);

// A number as the window writes it: with the decimal comma ("4,50").
QString DecimalText(double value, int decimals);
// A contrast ratio: "4,50:1".
QString RatioText(double ratio);

}  // namespace kelvora
