#pragma once

#include "files/NamedFile.h"
#include "settings/SkinSettings.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kelvora {

// What is wrong with input from a settings file, a --set argument or a design.
enum class InputFault {
    FileMissing,
    FileUnreadable,
    FileIsFolder,
    FileNotRegular,  // a pipe, a device or a socket: refused before it is opened
    FileTooLarge,  // over kSettingsFileLimit
    NotJson,
    NumberOutOfRange,  // a JSON number no double holds
    NotAnObject,
    GivenTwice,
    UnknownSetting,
    WrongType,  // a JSON value of another type than the setting's
    LineBreak,
    ControlCharacter,
    TooLong,
    OutOfRange,  // an integer outside 32 bits
    FixedValue,  // another value for a setting fixed at its default
    NotUtf8,
    BadFlag,  // --set: a flag's value other than true, false, 1 or 0
    NotANumber,  // --set: a number setting's value that the number rule reads as no number
    NotNameValue,  // --set without "="
    UnknownPreset,  // --preset
    NotAColour,  // a colour option of the tool that no CSS colour reads as
    BadDesignCode,  // --design-code: a code that gives no design (DesignCodeError tells why)
};
inline constexpr InputFault kLastInputFault = InputFault::BadDesignCode;

// The facts of one fault, for each front end to word in its own language.
struct InputProblem {
    InputFault fault {};
    std::string file;  // the settings file; empty for --set and the designs
    std::optional<SettingId> setting;  // the setting at fault, when it is one
    std::string name;  // an unknown or twice-given name, as the input spelled it
    std::string suggestion;  // UnknownSetting: the setting probably meant, or ""
    std::string value;  // the value refused, as the input gave it (JSON types by their name)
    std::size_t length = 0;  // TooLong: characters given
    std::size_t limit = 0;  // TooLong: characters allowed
    char32_t character = 0;  // ControlCharacter
    int line = 0;  // NotJson: where the parser stopped, from 1; 0 when it did not say
    int column = 0;
    int error = 0;  // FileUnreadable: the system's error number, 0 when none is known
    FileKind fileKind = FileKind::Regular;  // FileNotRegular: what the file is instead

    static InputProblem Of(InputFault fault, std::string name = {})
    {
        InputProblem problem;
        problem.fault = fault;
        problem.name = std::move(name);
        return problem;
    }
};

// Input that no setting can take: Problem() holds the facts; what() is the tool's English
// for them, naming what is wrong and where.
class InputError : public std::runtime_error {
public:
    InputError(InputProblem problem, const std::string& english)
        : std::runtime_error(english), problem_(std::move(problem))
    {}

    const InputProblem& Problem() const { return problem_; }

private:
    InputProblem problem_;
};

// The most a settings file may hold: all 62 settings at their longest sensible values fit
// many times over, and a larger file is a mistake, not a skin.
inline constexpr std::size_t kSettingsFileLimit = 1024 * 1024;

// Applies a settings file: a JSON object keyed by setting names. Colours and texts are JSON
// strings; an integer is a string holding a number field's text or a JSON integer in the
// 32-bit range; a flag is a JSON boolean. A setting the file leaves out keeps its value.
// A file over kSettingsFileLimit is refused after reading no more than that; a pipe, a device
// or a socket is refused before it is opened, so none costs any time. Throws InputError, and
// then changes nothing.
void ApplySettingsFile(const std::filesystem::path& file, SkinSettings& settings);

// The same for a settings file on standard input (`--settings -`), pipe or terminal, under the
// same limit. A pipe under a name is refused by ApplySettingsFile.
void ApplySettingsFromStandardInput(SkinSettings& settings);

// The same for the text of a JSON document; source names it in messages.
void ApplySettingsJson(std::string_view jsonText, std::string_view source, SkinSettings& settings);

// Applies one NAME=VALUE argument: a flag takes true, false, 1 or 0; a number only a text
// that the number rule reads as a number (ParseNumberText), where a window field would take
// any text as 0; every other setting takes the text after the first "=" as a window field
// would. Throws InputError.
void ApplySetArgument(std::string_view argument, SkinSettings& settings);

// The settings as a JSON object in record order, the form a settings file takes.
std::string SettingsJsonText(const SkinSettings& settings);

// A settings file that could not be written: code() is the system's error, File() the file.
class SettingsWriteError : public std::system_error {
public:
    SettingsWriteError(int error, std::filesystem::path file)
        : std::system_error(error, std::generic_category(), "Cannot write file " + file.string()),
          file_(std::move(file))
    {}

    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
};

// Writes SettingsJsonText(settings) to file, replacing it. Throws SettingsWriteError when it
// cannot be written completely.
void WriteSettingsFile(const std::filesystem::path& file, const SkinSettings& settings);

// The setting name closest to a mistyped one, if one is close enough to be what was meant.
// Names longer than any setting's by far get none.
std::optional<std::string_view> NearestSettingName(std::string_view name);

// The number of one-character edits (a swap of neighbours counts one) from a to b.
std::size_t EditDistance(std::string_view a, std::string_view b);

}  // namespace kelvora
