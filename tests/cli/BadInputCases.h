#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvora::test {

// One command line the tool must refuse before it writes anything. In arguments, "{file}"
// stands for the settings file (written from settingsJson when that is given) and "{out}"
// for an output folder that does not exist yet.
struct BadInputCase {
    std::string name;
    std::optional<std::string> settingsJson;
    std::vector<std::string> arguments;
    std::string messageFragment;
    int status = 2;
};

inline std::ostream& operator<<(std::ostream& stream, const BadInputCase& badCase)
{
    return stream << badCase.name;
}

// The table both the in-process and the process tests walk.
inline std::vector<BadInputCase> BadInputCases()
{
    const std::vector<std::string> withFile {"--settings", "{file}", "--output", "{out}"};
    return {
        // The command line itself.
        {"MissingOutput", std::nullopt, {"--set", "PageBg=#000000"}, "--output DIR is required"},
        {"EmptyOutput", std::nullopt, {"--output", ""}, "--output DIR is required"},
        {"OutputTwice", std::nullopt, {"--output", "{out}", "--output", "{out}"}, "--output"},
        {"UnknownOption", std::nullopt, {"--colour", "red", "--output", "{out}"}, "unknown option --colour; run with"},
        {"MistypedOption",
         std::nullopt,
         {"--outptu", "{out}"},
         "kelvora-skin: unknown option --outptu; did you mean --output?"},
        {"MistypedOptionWithValue", std::nullopt, {"--prest=ocean", "--check"}, "unknown option --prest; did you mean --preset?"},
        {"StrayValue", std::nullopt, {"--check", "ocean"}, "unexpected argument ocean: every value follows the option"},
        {"QuietAndVerbose", std::nullopt, {"-q", "-v", "--output", "{out}"}, "-q and -v ask for less and more; give one"},
        {"SetWithoutValue", std::nullopt, {"--output", "{out}", "--set"}, "--set"},
        {"PrintSettingsWithOutput",
         std::nullopt,
         {"--print-settings", "--output", "{out}"},
         "--print-settings prints the settings and saves nothing; it takes no --output"},
        // Publishing and zips, refused before any connection.
        {"PublishAndOutput", std::nullopt, {"--publish", "sftp://host/theme/a", "--output", "{out}"}, "each do a task"},
        {"LoginOptionAlone", std::nullopt, {"--identity", "key", "--output", "{out}"}, "go with --publish"},
        {"RollbackWithSettings",
         std::nullopt,
         {"--rollback", "sftp://host/theme/a", "--set", "PageBg=#000000"},
         "it takes no skin to build"},
        {"PublishPasswordInAddress", std::nullopt, {"--publish", "sftp://anna:secret@host/theme/a"}, "holds a password"},
        {"PublishNameDotDot", std::nullopt, {"--publish", "sftp://host/var/www/theme/.."}, "NAME must be one folder name"},
        {"ZipWithoutName", std::nullopt, {"--zip", ".zip"}, "names the skin's folder"},
        // --from folders that hold no skin ({out} does not exist).
        {"FromNoFolder", std::nullopt, {"--from", "{out}", "--output", "{out}"}, "is not a skin: it is not a folder"},
        {"FromNoFolderPrintingSettings",
         std::nullopt,
         {"--from", "{out}", "--print-settings"},
         "is not a skin: it is not a folder"},
        // --set values.
        // --design-code: a code that gives no design changes nothing and writes nothing.
        {"DesignCodeForeign",
         std::nullopt,
         {"--design-code", "https://example.org/design", "--output", "{out}"},
         "--design-code: the code holds \":\", which no design code holds"},
        {"DesignCodeOtherGenerator",
         std::nullopt,
         {"--design-code", "AbCdEfGhIjKl", "--output", "{out}"},
         "--design-code: the code is no design code of this generator: one begins with K1"},
        {"DesignCodeDamaged",
         std::nullopt,
         {"--design-code", "K1Ljc6H___-f7zSBBBet1-U4_H2oUtPBChwUYoTKL4SCGDAufp4hPn9fhCo10enxZ6xucW0NGAC1AbOFQBy2fRiEIQESAiVfAq-BV8Cr4AMV-7",
          "--output", "{out}"},
         "--design-code: the code is damaged: its checksum does not match"},
        {"DesignCodeCutShort", std::nullopt, {"--design-code", "K1Ljc6H", "--output", "{out}"}, "the code is damaged"},
        {"DesignCodeNewer", std::nullopt, {"--design-code", "K2Ljc6H___", "--output", "{out}"}, "version 2"},
        {"DesignCodeEmpty", std::nullopt, {"--design-code", " ", "--output", "{out}"}, "--design-code: the code is empty"},
        {"DesignCodeAndPreset",
         std::nullopt,
         {"--design-code", "K1", "--preset", "ocean", "--output", "{out}"},
         "--from, --preset, --design and --design-code each give the design to start from; give one"},
        {"PrintDesignCodeAndOutput",
         std::nullopt,
         {"--print-design-code", "--output", "{out}"},
         "each do a task of their own"},
        {"SetNumberWord",
         std::nullopt,
         {"--set", "TopWidth=abc", "--output", "{out}"},
         "--set TopWidth: \"abc\" is no number; a number is decimal digits"},
        {"SetNumberExponent", std::nullopt, {"--set", "IndexWidth=1e9", "--output", "{out}"}, "--set IndexWidth: \"1e9\" is no number"},
        {"SetNumberCss", std::nullopt, {"--set", "TopWidth=50;}body{", "--output", "{out}"}, "\"50;}body{\" is no number"},
        {"SetNumberEmpty", std::nullopt, {"--set", "NormalWidth=", "--output", "{out}"}, "--set NormalWidth: \"\" is no number"},
        {"SetNumberAboveRange",
         std::nullopt,
         {"--set", "NoMenuWidth=2147483648", "--output", "{out}"},
         "from -2147483648 to 2147483647"},
        {"SetWithoutEquals",
         std::nullopt,
         {"--set", "PageBg", "--output", "{out}"},
         "--set \"PageBg\": expected NAME=VALUE"},
        {"SetUnknownNearName",
         std::nullopt,
         {"--set", "PageBG=#000000", "--output", "{out}"},
         "unknown setting \"PageBG\"; did you mean \"PageBg\"?"},
        {"SetUnknownFarName",
         std::nullopt,
         {"--set", "Wallpaper=red", "--output", "{out}"},
         "unknown setting \"Wallpaper\""},
        {"SetEmptyName", std::nullopt, {"--set", "=red", "--output", "{out}"}, "unknown setting \"\""},
        {"SetFlagWord",
         std::nullopt,
         {"--set", "TopWidthPercent=yes", "--output", "{out}"},
         "--set TopWidthPercent: a flag takes true, false, 1 or 0, not \"yes\""},
        {"SetFlagCapitals",
         std::nullopt,
         {"--set", "TopWidthPercent=TRUE", "--output", "{out}"},
         "a flag takes true, false, 1 or 0"},
        {"SetFlagEmpty",
         std::nullopt,
         {"--set", "IndexWidthPercent=", "--output", "{out}"},
         "a flag takes true, false, 1 or 0"},
        {"SetLineFeed",
         std::nullopt,
         {"--set", "SiteName=My\nsite", "--output", "{out}"},
         "--set SiteName: the value holds a line break"},
        {"SetCarriageReturn",
         std::nullopt,
         {"--set", "PageBg=#000000\r", "--output", "{out}"},
         "--set PageBg: the value holds a line break"},
        {"SetBrokenUtf8",
         std::nullopt,
         {"--set", "SiteName=M\xF3j", "--output", "{out}"},
         "--set SiteName: the value is not valid UTF-8"},
        {"BadSetAfterGoodFile",
         std::string(R"({"PageBg": "#00FF00"})"),
         {"--settings", "{file}", "--set", "Nope=1", "--output", "{out}"},
         "unknown setting \"Nope\""},
        // The settings file.
        {"FileMissing", std::nullopt, withFile, "does not exist"},
        {"FileIsFolder", std::nullopt, {"--settings", ".", "--output", "{out}"}, "settings file \".\" is a folder"},
        {"FileEmpty", std::string(""), withFile, "is not valid JSON: line 1, column 1"},
        {"FileTrailingComma", std::string("{\n  \"PageBg\": \"#000000\",\n}\n"), withFile,
         "is not valid JSON: line 3, column 1"},
        {"FileBrokenUtf8", std::string("{\"SiteName\": \"M\xF3j\"}"), withFile,
         "is not valid JSON: line 1, column 17: syntax error while parsing value - invalid string: ill-formed UTF-8 "
         "byte"},
        {"FileTopLevelArray", std::string(R"([{"PageBg": "#000000"}])"), withFile,
         "must hold a JSON object of settings, not a JSON array"},
        {"FileTopLevelString", std::string(R"("PageBg")"), withFile,
         "must hold a JSON object of settings, not a JSON string"},
        {"FileDuplicateKey", std::string(R"({"PageBg": "#000000", "SiteName": "a", "PageBg": "#FFFFFF"})"), withFile,
         "setting \"PageBg\" is given twice"},
        {"FileUnknownNearName", std::string(R"({"TopWidht": 100})"), withFile,
         "unknown setting \"TopWidht\"; did you mean \"TopWidth\"?"},
        {"FileColourAsNumber", std::string(R"({"PageBg": 255})"), withFile,
         "PageBg must be a JSON string (a colour's text), not a number like 255"},
        {"FileTextAsNull", std::string(R"({"SiteName": null})"), withFile,
         "SiteName must be a JSON string, not a JSON null"},
        {"FileTextAsObject", std::string(R"({"SkinName": {"text": "a"}})"), withFile,
         "SkinName must be a JSON string, not a JSON object"},
        {"FileIntegerAsFraction", std::string(R"({"TopWidth": 7.5})"), withFile,
         "TopWidth must be a JSON string holding a number field's text or a JSON integer, not a number like 7.5"},
        {"FileIntegerAsBoolean", std::string(R"({"IndexWidth": true})"), withFile,
         "IndexWidth must be a JSON string holding a number field's text or a JSON integer, not a JSON boolean"},
        {"FileIntegerAboveRange", std::string(R"({"TopWidth": 2147483648})"), withFile,
         "TopWidth is 2147483648, outside the 32-bit range -2147483648 to 2147483647"},
        {"FileIntegerBelowRange", std::string(R"({"NoMenuWidth": -2147483649})"), withFile,
         "NoMenuWidth is -2147483649, outside the 32-bit range"},
        {"FileIntegerFarAboveRange", std::string(R"({"NormalWidth": 18446744073709551615})"), withFile,
         "NormalWidth is 18446744073709551615, outside the 32-bit range"},
        {"FileFlagAsString", std::string(R"({"TopWidthPercent": "true"})"), withFile,
         "TopWidthPercent must be a JSON boolean (true or false), not a JSON string"},
        {"FileFlagAsNumber", std::string(R"({"TopWidthPercent": 1})"), withFile,
         "TopWidthPercent must be a JSON boolean (true or false), not a number like 1"},
        {"FileLineFeed", std::string(R"({"SiteName": "My\nsite"})"), withFile, "SiteName holds a line break"},
        {"FileCarriageReturn", std::string(R"({"LinkText": "#000000\r"})"), withFile, "LinkText holds a line break"},
        {"FileLineBreakInNumberText", std::string(R"({"TopWidth": "7\n"})"), withFile, "TopWidth holds a line break"},
        // Every line end of the one rule, in both inputs.
        {"SetVerticalTab",
         std::nullopt,
         {"--set", "SiteName=a\vb", "--output", "{out}"},
         "--set SiteName: the value holds a line break"},
        {"SetFormFeed",
         std::nullopt,
         {"--set", "PageBg=red\f", "--output", "{out}"},
         "--set PageBg: the value holds a line break"},
        {"SetNextLine",
         std::nullopt,
         {"--set",
          "SiteName=a\xC2\x85"
          "b",
          "--output", "{out}"},
         "--set SiteName: the value holds a line break"},
        {"SetLineSeparator",
         std::nullopt,
         {"--set", "SkinName=a\xE2\x80\xA8", "--output", "{out}"},
         "--set SkinName: the value holds a line break"},
        {"FileNextLine", std::string(R"({"SiteName": "a\u0085b"})"), withFile, "SiteName holds a line break"},
        {"FileParagraphSeparator", std::string(R"({"PageBg": "\u2029"})"), withFile, "PageBg holds a line break"},
        {"FileVerticalTab", std::string(R"({"SiteName": "a\u000Bb"})"), withFile, "SiteName holds a line break"},
        {"FileFormFeed", std::string(R"({"SiteName": "a\fb"})"), withFile, "SiteName holds a line break"},
        // Control characters (C0, DEL, C1) in both inputs, for every type that takes text.
        {"SetEscape",
         std::nullopt,
         {"--set", "SiteName=a\x1B]0;TITLE\x07", "--output", "{out}"},
         "--set SiteName: the value holds the control character U+001B, which no field can hold"},
        {"SetTab", std::nullopt, {"--set", "SiteName=a\tb", "--output", "{out}"}, "holds the control character U+0009"},
        {"SetDelete",
         std::nullopt,
         {"--set", "PageBg=#FFFFFF\x7F", "--output", "{out}"},
         "--set PageBg: the value holds the control character U+007F"},
        {"SetC1",
         std::nullopt,
         {"--set", "SkinName=a\xC2\x9B" "2J", "--output", "{out}"},
         "--set SkinName: the value holds the control character U+009B"},
        {"SetControlInNumberText",
         std::nullopt,
         {"--set", "TopWidth=7\x01", "--output", "{out}"},
         "--set TopWidth: the value holds the control character U+0001"},
        {"FileNul", std::string(R"({"SiteName": "a\u0000b"})"), withFile,
         ": SiteName holds the control character U+0000, which no field can hold"},
        {"FileStartOfHeading", std::string(R"({"PageBg": "\u0001"})"), withFile,
         ": PageBg holds the control character U+0001"},
        {"FileDelete", std::string(R"({"SiteName": "a\u007Fb"})"), withFile,
         ": SiteName holds the control character U+007F"},
        {"FileC1", std::string(R"({"LinkText": "\u0090#000000"})"), withFile,
         ": LinkText holds the control character U+0090"},
        {"FileControlInNumberText", std::string(R"({"TopWidth": "\u001B7"})"), withFile,
         ": TopWidth holds the control character U+001B"},
        // Every value has a length bound, counted in characters.
        {"FileTextTooLong", "{\"SiteName\": \"" + std::string(600000, 'a') + "\"}", withFile,
         ": SiteName is 600000 characters long; a text takes at most 256"},
        {"FileColourTooLong", "{\"PageBg\": \"#" + std::string(64, 'F') + "\"}", withFile,
         ": PageBg is 65 characters long; a colour takes at most 64"},
        {"FileNumberTextTooLong", "{\"TopWidth\": \"" + std::string(33, '7') + "\"}", withFile,
         ": TopWidth is 33 characters long; a number field takes at most 32"},
        {"SetTextTooLong",
         std::nullopt,
         {"--set", "SkinName=" + std::string(257, 'z'), "--output", "{out}"},
         "--set SkinName: the value is 257 characters long; a text takes at most 256"},
        {"SetPolishTextTooLong",
         std::nullopt,
         {"--set", "SiteName=" + [] {
              std::string text;
              for (int i = 0; i < 257; ++i)
                  text += "\xC5\xBC";  // ż
              return text;
          }(),
          "--output", "{out}"},
         "--set SiteName: the value is 257 characters long; a text takes at most 256"},
        // The left blocks' border is 0 in every skin.
        {"FileBorderOtherThanZero", std::string(R"({"LeftBlockBorder": 3})"), withFile,
         ": LeftBlockBorder is fixed at 0 and takes no other value, not 3"},
        {"FileBorderTextOtherThanZero", std::string(R"({"LeftBlockBorder": "-1"})"), withFile,
         ": LeftBlockBorder is fixed at 0 and takes no other value, not -1"},
        {"SetBorderOtherThanZero",
         std::nullopt,
         {"--set", "LeftBlockBorder=$10", "--output", "{out}"},
         "--set LeftBlockBorder: LeftBlockBorder is fixed at 0 and takes no other value, not 16"},
        // Input without bounds is cut off, not read to its end.
        {"FileOverOneMebibyte", "{\"SiteName\": \"" + std::string(1024 * 1024, 'a') + "\"}", withFile,
         "is larger than 1 MiB"},
        {"FileEndless",
         std::nullopt,
         {"--settings", "/dev/zero", "--output", "{out}"},
         "settings file \"/dev/zero\" is a device, not a regular file; give a settings file, or - for standard input"},
        {"FileNumberOverflow", std::string(R"({"SkinName": "a", "TopWidth": 1e400})"), withFile,
         ": TopWidth is 1e400, a number out of range"},
        {"FileNegativeNumberOverflow", std::string(R"({"PageBg": -1e400})"), withFile,
         ": PageBg is -1e400, a number out of range"},
        {"FileLongUnknownName", "{\"" + std::string(100000, 'T') + "\": 1}", withFile,
         "unknown setting \"" + std::string(64, 'T') + "...\" (100000 bytes)"},
        {"SetLongUnknownName",
         std::nullopt,
         {"--set", "TopWidth" + std::string(60, 'h') + "=1", "--output", "{out}"},
         "unknown setting \"TopWidth" + std::string(56, 'h') + "...\" (68 bytes)"},
        // A design from a colour.
        {"DesignNoColour", std::nullopt, {"--design", "blue-ish", "--output", "{out}"},
         "--design: \"blue-ish\" is no colour"},
        {"AccentNoColour", std::nullopt, {"--design", "#1E6FB8", "--accent", "#12", "--output", "{out}"},
         "--accent: \"#12\" is no colour"},
        {"DesignAndPreset", std::nullopt, {"--design", "#1E6FB8", "--preset", "dark", "--output", "{out}"},
         "--from, --preset, --design and --design-code each give the design to start from; give one"},
        {"AccentWithoutDesign", std::nullopt, {"--accent", "#1E6FB8", "--output", "{out}"},
         "--accent and --mode go with --design"},
        {"ModeUnknown", std::nullopt, {"--design", "#1E6FB8", "--mode", "sepia", "--output", "{out}"}, "--mode"},
        {"ContrastUnknown", std::nullopt, {"--check", "--contrast", "aaaa"}, "--contrast"},
        {"ContrastAlone", std::nullopt, {"--contrast", "aaa", "--output", "{out}"},
         "--contrast goes with --design, --fix-contrast or --check"},
    };
}

// The case's arguments with "{file}" and "{out}" put in.
inline std::vector<std::string> ExpandArguments(const BadInputCase& badCase, const std::string& file,
                                                const std::string& out)
{
    std::vector<std::string> arguments;
    for (const std::string& argument : badCase.arguments)
        arguments.push_back(argument == "{file}" ? file : argument == "{out}" ? out : argument);
    return arguments;
}

}  // namespace kelvora::test
