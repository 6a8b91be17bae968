/*
 * Reads the command line in two passes and supplies the texts it can answer with.
 * AnswerWithoutWindow must come first: ReadStartArguments does not know the help and version
 * options and would refuse them as unknown. Both start at index 1, past the program's name, and
 * stop looking for options at "--".
 */
#include "app/StartArguments.h"

#include "generation/BuildConstants.h"

#include <ostream>

namespace kelvora {

std::optional<StartRequest> AnswerWithoutWindow(const std::vector<std::string>& arguments)
{
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        // After "--" even "--help" is a path, left for ReadStartArguments to take.
        if (arguments[i] == "--")
            break;
        // The first match wins, so "--version --help" prints the version.
        if (arguments[i] == "--help" || arguments[i] == "-h")
            return StartRequest {StartRequest::Kind::Help, std::nullopt, {}};
        if (arguments[i] == "--version")
            return StartRequest {StartRequest::Kind::Version, std::nullopt, {}};
    }
    return std::nullopt;
}

StartRequest ReadStartArguments(const std::vector<std::string>& arguments)
{
    StartRequest request;
    bool optionsEnded = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // Only the first "--" is dropped; a second one is taken as the path.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
            continue;
        }
        // The browser engine's own: its sandbox off, and what follows --webEngineArgs.
        if (!optionsEnded && word == "--no-sandbox")
            continue;
        // Nothing after this word is read, so a folder has to stand before it.
        if (!optionsEnded && word == "--webEngineArgs")
            break;
        // A lone "-" or an empty word is no option and goes on to be taken as the path.
        if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            request.kind = StartRequest::Kind::Refused;
            request.refusal = "unknown option " + word + "; run with --help for the options";
            return request;
        }
        if (request.open) {
            request.kind = StartRequest::Kind::Refused;
            // The message reads the first path, so it is built before the reset that leaves a
            // refused request with nothing to open.
            request.refusal = "one skin folder at a time: " + *request.open + " and " + word + " were given";
            request.open.reset();
            return request;
        }
        request.open = word;
    }
    return request;
}

// The exit statuses listed here are returned by RunProgram, so a change there has to be made here
// too.
std::string StartHelpText()
{
    return "Usage: kelvora-skin-generator [OPTION]... [FOLDER]\n"
           "Opens the window that builds a skin for the Kelvora PHP web portal. With FOLDER, the skin\n"
           "saved there is opened at start, as \"otwórz skórkę\" opens one; a settings file instead is\n"
           "loaded, as \"wczytaj ustawienia\" loads one.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "      --version  print the version and exit\n"
           "  --             what follows is FOLDER, even when it begins with -\n"
           "Qt's own options are taken too: -platform NAME, -style NAME, -reverse, ...; and the\n"
           "browser engine's: --no-sandbox, and whatever follows --webEngineArgs.\n"
           "\n"
           "Exit status: 0 the window was closed; 1 no display to open it on; 2 bad arguments.\n"
           "kelvora-skin builds the same skins without a window.\n";
}

std::string StartVersionText()
{
    return std::string("kelvora-skin-generator ") + build::kVersion + "\n";
}

// The flush makes a failed write, such as one to a full disk, show in the stream's state before it
// is tested; without it the text could still sit in the buffer and count as written.
bool WriteAnswer(std::ostream& out, const std::string& text)
{
    out << text << std::flush;
    return static_cast<bool>(out);
}

}  // namespace kelvora
