#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvora {

// What the window program's command line asks for.
struct StartRequest {
    enum class Kind { Window, Help, Version, Refused };
    Kind kind = Kind::Window;
    std::optional<std::string> open;  // Window: a skin folder (or a settings file) to open at start
    std::string refusal;  // Refused: why, in the program's words
};

// Answers --help and --version, which need no display: looked for before the toolkit starts
// and takes its own options (-platform NAME, -style NAME, ...). Nothing otherwise.
std::optional<StartRequest> AnswerWithoutWindow(const std::vector<std::string>& arguments);

// Reads the arguments the toolkit left (the program's name first): at most one skin folder
// or settings file; "--" ends the options, so a folder may begin with "-".
StartRequest ReadStartArguments(const std::vector<std::string>& arguments);

// The text of --help and of --version.
std::string StartHelpText();
std::string StartVersionText();

// Writes an answer to out; false when it could not be written whole.
bool WriteAnswer(std::ostream& out, const std::string& text);

}  // namespace kelvora
