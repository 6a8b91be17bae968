// Writes what the build ships beside kelvora-skin and must not drift from it, from the
// tool's own tables: the bash completion (its options, the setting names after --set, the
// built-in designs after --preset) and the manual page's list of settings.
//   kelvora-skin-documents completion|settings

#include "cli/SkinTool.h"
#include "presets/Presets.h"
#include "settings/SettingTable.h"
#include "templates/EmbeddedTemplates.h"

#include <iostream>
#include <string>
#include <vector>

namespace kelvora {
namespace {

// Puts one blank between words and none before the first; no words give an empty string. Nothing
// is quoted, so compgen -W would split a word holding a blank into two candidates.
std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// How the shell completes an option's value, from what the option takes.
std::string ValueCompletion(const ToolOption& option)
{
    // Choices are tested first, so an option with a fixed list offers that list whatever its
    // valueName is.
    if (!option.choices.empty())
        return "COMPREPLY=($(compgen -W \"" + Joined(option.choices) + "\" -- \"$cur\"))";
    // The shell expands $settings, and $presets below, when it completes, so both must match the
    // locals that WriteCompletion declares. With -S = each name ends in an equals sign, and
    // nospace lets the value follow it directly. A shell without compopt stays quiet and still
    // gets the candidates.
    if (option.valueName == "NAME=VALUE")
        return "compopt -o nospace 2>/dev/null; COMPREPLY=($(compgen -S = -W \"$settings\" -- \"$cur\"))";
    if (option.valueName == "NAME")
        return "COMPREPLY=($(compgen -W \"$presets\" -- \"$cur\"))";
    if (option.valueName == "DIR")
        return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- \"$cur\"))";
    // A prefix test, so a valueName that goes on after FILE completes to files as well.
    if (option.valueName.starts_with("FILE"))
        return "compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- \"$cur\"))";
    return "COMPREPLY=()";  // a colour, an address: nothing to offer
}

void WriteCompletion(std::ostream& out)
{
    std::vector<std::string> names;
    std::vector<std::string> settings;
    std::vector<std::string> presets;
    for (const ToolOption& option : ToolOptions())
        names.insert(names.end(), option.names.begin(), option.names.end());
    for (const SettingInfo& info : SettingTable())
        settings.emplace_back(info.name);
    for (const Preset& preset : Presets())
        presets.emplace_back(preset.name);

    // With "=" as a word break, --set NAME=ab arrives as --set, NAME, = and ab: cur is = right
    // after the sign, and prev is = while ab is typed. The test stands before the case because no
    // option's branch matches =, and the option list would be offered as values.
    out << "# bash completion for kelvora-skin: its options, the setting names after --set and the\n"
           "# built-in designs after --preset. Made by the build from the tool's own tables.\n"
           "_kelvora_skin()\n"
           "{\n"
           "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
           "    local options=\"" << Joined(names) << "\"\n"
           "    local settings=\"" << Joined(settings) << "\"\n"
           "    local presets=\"" << Joined(presets) << "\"\n"
           "    # After NAME= of --set, which the shell splits at the \"=\": a value, nothing to offer.\n"
           "    if [[ $prev == = || $cur == = ]]; then\n"
           "        COMPREPLY=()\n"
           "        return\n"
           "    fi\n"
           "    case $prev in\n";
    for (const ToolOption& option : ToolOptions()) {
        // An option without a value gets no branch, so the word after it completes to options
        // again.
        if (option.valueName.empty())
            continue;
        // All names of an option share one branch: -a and --all would give -a|--all.
        std::string pattern;
        for (const std::string& name : option.names)
            pattern += (pattern.empty() ? "" : "|") + name;
        // Without the return, the option list written after esac would replace this reply.
        out << "    " << pattern << ")\n"
            << "        " << ValueCompletion(option) << "\n"
            << "        return\n"
            << "        ;;\n";
    }
    out << "    esac\n"
           "    COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "}\n"
           "complete -F _kelvora_skin kelvora-skin\n";
}

// Whether some template holds the setting's mark at all.
bool InSomeDocument(const SettingInfo& info)
{
    // The closing mark keeps a name from being found inside a longer one that begins with it, such
    // as the same name with Percent added.
    const std::string mark = "\u00AB" + std::string(info.name) + "\u00BB";
    for (const EmbeddedTemplate& document : EmbeddedTemplates()) {
        if (document.text.find(mark) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string KindText(const SettingInfo& info)
{
    // There is no default label, so a compiler that warns of unhandled enumerators points here
    // when a type is added.
    switch (info.type) {
    case SettingType::Colour:
        return "colour";
    case SettingType::Integer:
        return "number";
    case SettingType::Flag:
        return "flag";
    case SettingType::Text:
        return "text";
    }
    return {};
}

// A value as roff prints it: backslashes escaped, nothing read as a request.
std::string Roff(std::string_view text)
{
    // \& prints nothing, but with it in front a leading dot or apostrophe no longer starts a
    // request.
    std::string out = "\\&";
    for (char c : text) {
        // A plain - may print as a hyphen, while \- prints a minus that can be copied: -1 becomes
        // \&\-1.
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

// The manual page's list of settings, for help2man's --include: name, kind and default.
void WriteSettingsSection(std::ostream& out)
{
    // The lines from .TS to .TE are for tbl: four left-aligned columns parted by tabs, so a row
    // keeps its three tabs even when its note is empty.
    out << "[SETTINGS]\n"
           "Every setting goes by its name in a settings file and after \\fB\\-\\-set\\fR. A colour is free\n"
           "text (#RRGGBB, #RGB, rgb() or a CSS name; \\fB\\-\\-check\\fR warns of others), a number a number\n"
           "field's text or a JSON integer, a flag \\fBtrue\\fR or \\fBfalse\\fR (1 or 0 after \\fB\\-\\-set\\fR),\n"
           "text any line of text. Widths are in pixels, or per cent where the flag of the same name\n"
           "with \\fBPercent\\fR is true. A setting marked fixed keeps its default (the window holds it\n"
           "there); one in no document reaches none, so \\fB\\-\\-from\\fR never reads it; SkinName is read\n"
           "back from the skin folder's name.\n"
           ".TS\n"
           "l l l l.\n"
           "\\fBName\\fR\t\\fBKind\\fR\t\\fBDefault\\fR\t\\fBNote\\fR\n";
    for (const SettingInfo& info : SettingTable()) {
        // The first case that holds gives the note, so a fixed setting that is also in no document
        // is marked fixed.
        std::string note;
        if (info.id == SettingId::SkinName)
            note = "the folder's name";
        else if (info.fixed)
            note = "fixed";
        else if (!InSomeDocument(info))
            note = "in no document";
        out << Roff(info.name) << "\t" << KindText(info) << "\t" << (info.defaultText.empty() ? "(empty)" : Roff(info.defaultText))
            << "\t" << note << "\n";
    }
    out << ".TE\n";
}

}  // namespace
}  // namespace kelvora

int main(int argc, char** argv)
{
    // Any other number of arguments leaves this empty, which matches neither word and leads to the
    // usage message and status 2.
    const std::string what = argc == 2 ? argv[1] : "";
    if (what == "completion")
        kelvora::WriteCompletion(std::cout);
    else if (what == "settings")
        kelvora::WriteSettingsSection(std::cout);
    else {
        std::cerr << "usage: kelvora-skin-documents completion|settings\n";
        return 2;
    }
    // Flushing before the stream is tested lets a failure of the last buffered write, as on a full
    // disk, show in the exit status.
    std::cout.flush();
    return std::cout ? 0 : 1;
}
