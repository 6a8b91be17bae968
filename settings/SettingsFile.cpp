#include "settings/SettingsFile.h"

#include "files/NamedFile.h"
#include "settings/LineEnd.h"
#include "settings/NumberText.h"
#include "settings/ValueRules.h"
#include "settings/Utf8.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <fstream>
#include <limits>
#include <set>
#include <system_error>
#include <vector>

namespace kelvora {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// Longer names are shown cut short: no setting's name comes near this, and a name of a
// megabyte must not become a message of a megabyte.
constexpr std::size_t kShownNameLimit = 64;

// A name from the input as a message shows it: quoted, and cut at kShownNameLimit bytes
// (on a character boundary) with "..." and its full length after it.
std::string ShownName(std::string_view name)
{
    if (name.size() <= kShownNameLimit)
        return Quoted(name);
    std::size_t cut = kShownNameLimit;
    // Steps back while the first byte left out is a continuation byte, so a character is dropped
    // whole, not split. A two-byte character at positions 63 and 64 makes the cut 63.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut;
    return Quoted(std::string(name.substr(0, cut)) + "...") + " (" + std::to_string(name.size()) + " bytes)";
}

// Where a value comes from: the words that begin the tool's message, and the facts of it.
struct Where {
    std::string text;  // "settings file \"a.json\": PageBg ", "--set PageBg: "
    // Empty when the value comes from an argument or from JSON text handed over directly.
    std::string file;
    // Empty while the name has not been matched to a setting.
    std::optional<SettingId> setting;

    // A problem of this place.
    InputProblem Problem(InputFault fault) const
    {
        InputProblem problem;
        problem.fault = fault;
        problem.file = file;
        problem.setting = setting;
        return problem;
    }
};

// Being noreturn, it lets functions such as KnownSetting and FieldTextOf end in a refusal without
// a return value.
[[noreturn]] void Fail(InputProblem problem, const std::string& english)
{
    throw InputError(std::move(problem), english);
}

std::string UnknownSettingMessage(std::string_view name)
{
    std::string message = "unknown setting " + ShownName(name);
    if (const auto nearest = NearestSettingName(name))
        message += "; did you mean " + Quoted(*nearest) + "?";
    return message;
}

// Gives the id or throws, so callers go on only with a setting that exists. The suggestion goes
// into the problem as a fact and into the message as words.
SettingId KnownSetting(std::string_view name, const Where& where)
{
    if (const auto id = FindSetting(name))
        return *id;
    InputProblem problem = where.Problem(InputFault::UnknownSetting);
    problem.name = name;
    if (const auto nearest = NearestSettingName(name))
        problem.suggestion = *nearest;
    Fail(std::move(problem), where.text + UnknownSettingMessage(name));
}

bool HoldsLineBreak(std::string_view text)
{
    return FirstLineEnd(text) != std::string_view::npos;
}

std::string TypeName(SettingType type)
{
    switch (type) {
    case SettingType::Colour:
        return "a colour";
    case SettingType::Text:
        return "a text";
    case SettingType::Integer:
        return "a number field";
    case SettingType::Flag:
        return "a flag";
    }
    return "";
}

std::string CodePointText(char32_t character)
{
    char text[16];
    // Pads to four digits, so 7 gives "U+0007". Even eight digits with "U+" and the terminator
    // take 11 of the 16 bytes.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
    return text;
}

// A value no setting of its type takes is refused, naming the setting and the rule.
void RequireValidValue(SettingType type, std::string_view value, const Where& where, const std::string& what = "")
{
    // CheckValue finds the fault and this function words it. The text in what gives the sentence
    // its subject where the place ends in a colon: "--set PageBg: " needs "the value ", while
    // "PageBg " needs nothing.
    const ValueCheck check = CheckValue(type, value);
    switch (check.fault) {
    case ValueFault::None:
        return;
    case ValueFault::ControlCharacter: {
        InputProblem problem = where.Problem(InputFault::ControlCharacter);
        problem.character = check.character;
        Fail(std::move(problem), where.text + what + "holds the control character " + CodePointText(check.character)
                                     + ", which no field can hold");
    }
    case ValueFault::TooLong: {
        InputProblem problem = where.Problem(InputFault::TooLong);
        problem.length = check.length;
        problem.limit = MaxValueLength(type);
        Fail(std::move(problem), where.text + what + "is " + std::to_string(check.length) + " characters long; "
                                     + TypeName(type) + " takes at most " + std::to_string(MaxValueLength(type)));
    }
    }
}

std::string TypeWanted(SettingType type)
{
    switch (type) {
    case SettingType::Colour:
        return "a JSON string (a colour's text)";
    case SettingType::Text:
        return "a JSON string";
    case SettingType::Integer:
        return "a JSON string holding a number field's text or a JSON integer";
    case SettingType::Flag:
        return "a JSON boolean (true or false)";
    }
    return "";
}

std::string IntegerText(const Json& value, const Where& where)
{
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // The parser stores a literal without a minus as unsigned and a negative one as signed, so
    // each is compared in its own type. Read as signed, 18446744073709551615 would turn into -1
    // and pass.
    const bool inRange = value.is_number_unsigned()
        ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
        : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
    if (!inRange) {
        InputProblem problem = where.Problem(InputFault::OutOfRange);
        problem.value = value.dump();
        Fail(std::move(problem), where.text + "is " + value.dump() + ", outside the 32-bit range " + std::to_string(kMin) + " to "
                         + std::to_string(kMax));
    }
    return value.dump();
}

// A fixed setting is shown disabled in the window and holds its default in every skin; a value
// that reads as another is refused rather than written into a document.
void RequireFixedValue(SettingId id, const SkinSettings& settings, const Where& where)
{
    const SettingInfo& info = InfoOf(id);
    // Compares with freshly built defaults, so the new value must already be set in settings.
    // Callers pass their changed copy, which is dropped when this throws.
    if (info.fixed && settings.InsertionText(id) != SkinSettings().InsertionText(id)) {
        InputProblem problem = where.Problem(InputFault::FixedValue);
        problem.value = settings.InsertionText(id);
        Fail(std::move(problem), where.text + "is fixed at " + std::string(info.defaultText) + " and takes no other value, not "
                         + settings.InsertionText(id));
    }
}

// The field text a JSON value stands for, once its type is checked against the setting's.
std::string FieldTextOf(const Json& value, SettingType type, const Where& where)
{
    // A flag takes a JSON boolean and nothing else; the string "true" and the number 1 both end at
    // the wrong-type refusal below.
    if (type == SettingType::Flag && value.is_boolean())
        return value.get<bool>() ? "true" : "false";
    // Numbers with a fraction or an exponent, and whole numbers too large for 64 bits, are
    // floating point to the parser. They fail this test and are refused as a wrong type, not as
    // out of range.
    if (type == SettingType::Integer && value.is_number_integer())
        return IntegerText(value, where);
    if (type != SettingType::Flag && value.is_string()) {
        std::string text = value.get<std::string>();
        // Tested before the general rules, so a line break is reported as its own fault.
        if (HoldsLineBreak(text))
            Fail(where.Problem(InputFault::LineBreak),
                 where.text + "holds a line break, which no field can hold and which would add lines to a document");
        RequireValidValue(type, text, where);
        return text;
    }
    InputProblem problem = where.Problem(InputFault::WrongType);
    // A number is shown as written out by the library; any other value is named only by its kind,
    // so a large array or object does not fill the message.
    problem.value = value.is_number() ? value.dump() : value.type_name();
    Fail(std::move(problem), where.text + "must be " + TypeWanted(type) + ", not "
                                 + (value.is_number() ? std::string("a number like ") + value.dump()
                                                      : std::string("a JSON ") + value.type_name()));
}

// nlohmann's message begins with its own exception tag; the user needs only the position
// and what the parser met there.
std::string ParseErrorText(const nlohmann::json::parse_error& error)
{
    const std::string text = error.what();
    const std::string marker = "parse error at ";
    const auto at = text.find(marker);
    // The parser quotes what it last read, which may be a broken byte of UTF-8; it is
    // shown as \xNN so the message itself stays readable text.
    std::string readable;
    for (const char c : text.substr(at == std::string::npos ? 0 : at + marker.size())) {
        const auto byte = static_cast<unsigned char>(c);
        // Works on single bytes, so a well-formed character outside ASCII is shown as escapes too,
        // one for each of its bytes.
        if (byte >= 0x20 && byte < 0x7F) {
            readable.push_back(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            readable += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return readable;
}

// Where nlohmann's parser stopped, from its message: "... at line 1, column 36: ...".
void ParsePosition(const std::string& text, InputProblem& problem)
{
    const auto at = text.find("at line ");
    if (at == std::string::npos)
        return;
    // Fills line first and then column; when the phrase is not in the text, both keep the values
    // they had.
    std::sscanf(text.c_str() + at, "at line %d, column %d", &problem.line, &problem.column);
}

Json ParseSettingsObject(std::string_view jsonText, const Where& source)
{
    // nlohmann keeps the last of two equal keys without a word; a file that sets a setting
    // twice is more likely a mistake than a wish, so it is refused.
    std::set<std::string> keys;
    std::string duplicate;
    std::optional<std::string> lastKey;  // the setting whose value is being read
    const auto noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
        // Depth 1 means the keys of the outermost object; equal keys inside a nested object do not
        // count as a setting given twice. The key event comes before its value is read, so lastKey
        // already names the right setting when that value makes the parser throw.
        if (event == Json::parse_event_t::key && depth == 1) {
            lastKey = parsed.get<std::string>();
            if (duplicate.empty() && !keys.insert(*lastKey).second)
                duplicate = *lastKey;
        }
        // Returning false would drop the key and its value from the document.
        return true;
    };
    Json document;
    try {
        document = Json::parse(jsonText.begin(), jsonText.end(), noteKeys);
    } catch (const nlohmann::json::parse_error& error) {
        InputProblem problem = source.Problem(InputFault::NotJson);
        ParsePosition(error.what(), problem);
        Fail(std::move(problem), source.text + " is not valid JSON: " + ParseErrorText(error));
    } catch (const nlohmann::json::out_of_range& error) {
        // A number such as 1e400 that no double holds; the parser stops at it.
        const std::string text = error.what();
        const auto open = text.find('\'');
        const auto close = text.rfind('\'');
        // The library puts the number between single quotes in its message, so the text from the
        // first quote to the last is the number. With fewer than two quotes the general words are
        // used.
        const std::string number =
            open != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : "a number";
        const std::string shownNumber =
            number.size() <= kShownNameLimit ? number : number.substr(0, kShownNameLimit) + "...";
        InputProblem problem = source.Problem(InputFault::NumberOutOfRange);
        problem.value = shownNumber;
        if (lastKey) {
            problem.name = *lastKey;
            problem.setting = FindSetting(*lastKey);
            const std::string name = lastKey->size() <= kShownNameLimit ? *lastKey : ShownName(*lastKey);
            Fail(std::move(problem), source.text + ": " + name + " is " + shownNumber + ", a number out of range");
        }
        Fail(std::move(problem), source.text + " is not valid JSON: " + shownNumber + " is a number out of range");
    }
    // A bare array, string or null is valid JSON and gets this far, but has no names to apply.
    if (!document.is_object()) {
        InputProblem problem = source.Problem(InputFault::NotAnObject);
        problem.value = document.type_name();
        Fail(std::move(problem), source.text + " must hold a JSON object of settings, not a JSON " + document.type_name());
    }
    // Looked at only after parsing has succeeded, so broken JSON is reported ahead of a repeated
    // name. Just the first repeated name is kept.
    if (!duplicate.empty()) {
        InputProblem problem = source.Problem(InputFault::GivenTwice);
        problem.name = duplicate;
        problem.setting = FindSetting(duplicate);
        Fail(std::move(problem), source.text + ": setting " + ShownName(duplicate) + " is given twice");
    }
    return document;
}

[[noreturn]] void FailReading(const Where& source, int error, const std::string& reason)
{
    InputProblem problem = source.Problem(InputFault::FileUnreadable);
    problem.error = error;
    Fail(std::move(problem), source.text + " cannot be read: " + reason);
}

// Reads at most one byte past kSettingsFileLimit from fd, which the caller closes.
std::string ReadBounded(int fd, const Where& source)
{
    // One byte past the limit tells a file that is too large from one that just fits.
    std::string text(kSettingsFileLimit + 1, '\0');
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int readError = errno;
            FailReading(source, readError, std::strerror(readError));
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > kSettingsFileLimit)
        Fail(source.Problem(InputFault::FileTooLarge), source.text + " is larger than 1 MiB, more than any settings file holds");
    text.resize(filled);
    return text;
}

std::string ReadBoundedFile(const std::filesystem::path& file, const Where& source)
{
    // A pipe or a device is refused before it is opened: opening a pipe without a writer
    // would wait for ever.
    const NamedFile named = OpenRegularFile(file);
    switch (named.look.kind) {
    case FileKind::Regular:
        break;
    case FileKind::Missing:
        Fail(source.Problem(InputFault::FileMissing), source.text + " does not exist");
    case FileKind::Folder:
        Fail(source.Problem(InputFault::FileIsFolder), source.text + " is a folder, not a file");
    case FileKind::Pipe:
    case FileKind::Device:
    case FileKind::Socket:
    case FileKind::Link: {
        InputProblem problem = source.Problem(InputFault::FileNotRegular);
        problem.fileKind = named.look.kind;
        Fail(std::move(problem), source.text + " is " + std::string(FileKindText(named.look.kind))
                                     + ", not a regular file; give a settings file, or - for standard input");
    }
    case FileKind::Unreadable:
        FailReading(source, named.look.error, std::strerror(named.look.error));
    }
    return ReadBounded(named.fd.Get(), source);
}

std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can have.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Only these four spellings count; "TRUE" or an empty value is refused.
bool ReadSetFlag(std::string_view value, const Where& where)
{
    if (value == "true" || value == "1")
        return true;
    if (value == "false" || value == "0")
        return false;
    InputProblem problem = where.Problem(InputFault::BadFlag);
    problem.value = value;
    Fail(std::move(problem), where.text + "a flag takes true, false, 1 or 0, not " + Quoted(value));
}

// A script that mistypes a width must hear of it: the window's rule would make it 0.
void RequireNumber(std::string_view value, const Where& where)
{
    if (ParseNumberText(value))
        return;
    InputProblem problem = where.Problem(InputFault::NotANumber);
    problem.value = value;
    Fail(std::move(problem), where.text + Quoted(value) + " is no number; a number is decimal digits after optional "
                                 "blanks and a sign (760, -5), or hexadecimal digits after $, x or 0x (0x2F8), "
                                 "from -2147483648 to 2147483647");
}

void ApplyJson(std::string_view jsonText, const Where& source, SkinSettings& settings)
{
    const Json document = ParseSettingsObject(jsonText, source);
    // All names and values are applied to this copy, so an error in the last entry also discards
    // the ones before it.
    SkinSettings changed = settings;
    for (const auto& [name, value] : document.items()) {
        // The place given here has no setting yet, since the name is still to be matched; the next
        // line builds the full one for the value checks.
        const SettingId id = KnownSetting(name, Where {source.text + ": ", source.file, std::nullopt});
        const Where where {source.text + ": " + name + " ", source.file, id};
        changed.SetFromFieldText(id, FieldTextOf(value, InfoOf(id).type, where));
        RequireFixedValue(id, changed, where);
    }
    settings = std::move(changed);
}

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // Optimal string alignment: insertions, deletions, substitutions and swaps of two
    // neighbours each count one, so "TopWidht" is one step from "TopWidth".
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    // d[i][j] is the number of steps from the first i bytes of a to the first j bytes of b.
    // Against an empty text that is one step for each byte, which fills the first column and the
    // first row.
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // The swap of two neighbours: for "widht" and "width" the last cell takes d[3][3] + 1
            // = 1, where substitutions alone would give 2. The tests on i and j keep the indexes
            // from going below zero.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

void ApplySettingsFile(const std::filesystem::path& file, SkinSettings& settings)
{
    const Where source {"settings file " + Quoted(file.string()), file.string(), std::nullopt};
    ApplyJson(ReadBoundedFile(file, source), source, settings);
}

void ApplySettingsFromStandardInput(SkinSettings& settings)
{
    const Where source {"standard input", "-", std::nullopt};
    ApplyJson(ReadBounded(STDIN_FILENO, source), source, settings);
}

// The words in source open each message, and the problem carries no file name.
void ApplySettingsJson(std::string_view jsonText, std::string_view source, SkinSettings& settings)
{
    ApplyJson(jsonText, Where {std::string(source), "", std::nullopt}, settings);
}

void ApplySetArgument(std::string_view argument, SkinSettings& settings)
{
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos) {
        InputProblem problem;
        problem.fault = InputFault::NotNameValue;
        problem.value = argument;
        Fail(std::move(problem), "--set " + ShownName(argument) + ": expected NAME=VALUE");
    }
    const std::string_view name = argument.substr(0, equals);
    const std::string_view value = argument.substr(equals + 1);
    const SettingId id = KnownSetting(name, Where {"--set: ", "", std::nullopt});
    const Where where {"--set " + std::string(name) + ": ", "", id};
    if (HoldsLineBreak(value))
        Fail(where.Problem(InputFault::LineBreak),
             where.text + "the value holds a line break, which no field can hold and which would add lines to a document");
    if (!IsValidUtf8(value))
        Fail(where.Problem(InputFault::NotUtf8), where.text + "the value is not valid UTF-8");
    RequireValidValue(InfoOf(id).type, value, where, "the value ");
    SkinSettings changed = settings;
    if (InfoOf(id).type == SettingType::Integer)
        RequireNumber(value, where);
    if (InfoOf(id).type == SettingType::Flag)
        changed.SetFlag(id, ReadSetFlag(value, where));
    else
        changed.SetFromFieldText(id, value);
    RequireFixedValue(id, changed, Where {where.text + std::string(name) + " ", "", id});
    settings = std::move(changed);
}

std::string SettingsJsonText(const SkinSettings& settings)
{
    // The ordered JSON type keeps keys as inserted, so the text follows the table. Every setting
    // is written, defaults and the fixed one included, each in a JSON type that FieldTextOf
    // accepts for it.
    Json document = Json::object();
    for (const SettingInfo& info : SettingTable()) {
        const std::string name(info.name);
        switch (info.type) {
        case SettingType::Colour:
        case SettingType::Text:
            document[name] = settings.Text(info.id);
            break;
        case SettingType::Integer:
            document[name] = settings.Integer(info.id);
            break;
        case SettingType::Flag:
            document[name] = settings.Flag(info.id);
            break;
        }
    }
    return document.dump(2) + "\n";
}

void WriteSettingsFile(const std::filesystem::path& file, const SkinSettings& settings)
{
    // Made before the file is opened, since opening empties it; a failure while building the text
    // leaves the old file untouched.
    const std::string text = SettingsJsonText(settings);
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream)
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing writes out what is still buffered, so a full disk may show only here; the test below
    // therefore comes after it.
    if (stream)
        stream.close();
    if (!stream) {
        // EIO is used when errno names no cause, so the exception does not carry the code for
        // success.
        const int writeError = errno != 0 ? errno : EIO;
        throw SettingsWriteError(writeError, file);
    }
}

std::optional<std::string_view> NearestSettingName(std::string_view name)
{
    // Case slips cost nothing, so "pagebg" finds "PageBg"; beyond that a third of the
    // name may be wrong before a suggestion stops being a help.
    if (name.size() > kShownNameLimit)
        return std::nullopt;
    const std::string lowerName = LowerCase(name);
    // A name of 8 bytes may be 2 steps off, and names shorter than 6 bytes may be 1.
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::optional<std::string_view> nearest;
    // Starting one above the allowance lets a single comparison serve both as the limit and as the
    // search for the smallest distance.
    std::size_t nearestDistance = allowed + 1;
    for (const SettingInfo& info : SettingTable()) {
        // The distance is at least the difference in length; such a name cannot win.
        const std::size_t lengthGap =
            name.size() > info.name.size() ? name.size() - info.name.size() : info.name.size() - name.size();
        if (lengthGap >= nearestDistance)
            continue;
        const std::size_t distance = EditDistance(lowerName, LowerCase(info.name));
        // Strictly smaller, so the earlier row wins a tie: "ListRowColor" is one step from both
        // ListRowColor1 and ListRowColor2 and suggests the first.
        if (distance < nearestDistance) {
            nearest = info.name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace kelvora
