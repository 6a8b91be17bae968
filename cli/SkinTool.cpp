/*
 * Turns the words of a command line into options, refuses combinations that contradict each other,
 * and carries out the one task left: save, check, preview, zip, publish, roll back, list or print.
 * The overload of RunSkinTool that takes words passes through ParseAndRun to the one that takes
 * options, where the work is ordered. One SkinSession holds the skin being built: a skin is opened
 * or a design chosen, then the settings go over it, then contrast is repaired, and the documents
 * are made last, since each step starts from what the one before left. Failures become a message
 * on err and an exit status.
 */
#include "cli/SkinTool.h"

#include "check/SkinCheck.h"
#include "cli/CheckOutput.h"
#include "cli/DescriptorOutput.h"
#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"
#include "generation/DocumentKind.h"
#include "cli/PreviewOutput.h"
#include "cli/SaveOutput.h"
#include "cli/PublishOutput.h"
#include "generation/BuildConstants.h"
#include "presets/Presets.h"
#include "reading/SkinReader.h"
#include "saving/FolderLock.h"
#include "saving/SkinFolderWriter.h"
#include "session/SkinSession.h"
#include "settings/DesignCode.h"
#include "settings/SettingsFile.h"
#include "settings/ValueRules.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <unistd.h>
#include <system_error>

namespace kelvora {
namespace {

// Begins every form in --help and the messages written to err here, so a script's log shows which
// program spoke.
constexpr char kToolName[] = "kelvora-skin";

// The numbers of the enum are the exit statuses themselves, which the footer of --help explains to
// scripts, so renumbering ToolStatus changes what callers of the tool see.
int Status(ToolStatus status)
{
    return static_cast<int>(status);
}

// Hands the status back so that a caller can report and leave in one statement, return
// Complain(...). The message may hold line breaks; the tool's name stands before its first line
// alone.
int Complain(std::ostream& err, const std::string& message, ToolStatus status)
{
    err << kToolName << ": " << message << "\n";
    return Status(status);
}

constexpr char kDescription[] = "Builds a skin for the Kelvora PHP web portal and saves it into a folder.";

// The only values of the options that name them, for the check and the shell's completion.
const std::vector<std::string> kModes {"light", "dark"};
// LevelOf and ApplySettingOptions compare with "aaa" and "dark" as literals and take everything
// else as AA and light. A word added to either list would pass the parser and then quietly act as
// the default until those two learn it.
const std::vector<std::string> kLevels {"aa", "aaa"};

// --help begins with the forms of a command line as "Usage:" and "or:" lines, which
// help2man turns into the manual page's SYNOPSIS: both list the same forms.
class UsageFormatter : public CLI::Formatter {
public:
    // Replaces CLI11's own usage line and ignores both of its arguments. The empty text marks the
    // first form, which gets "Usage: "; the later ones get "   or: ", of the same seven
    // characters, so that the forms line up beneath each other.
    std::string make_usage(const CLI::App*, std::string) const override
    {
        std::string text;
        for (const std::string& form : UsageForms())
            text += (text.empty() ? "Usage: " : "   or: ") + std::string(kToolName) + " " + form + "\n";
        return text;
    }
};

// Binds each option to a field of options by reference. CLI11 writes through those references
// while parsing, so options has to outlive the use of app; both callers declare it first.
// ToolOptions builds its table from this same description, so an option added here reaches the
// parser, the help and the table together.
void DescribeOptions(CLI::App& app, SkinToolOptions& options)
{
    app.add_option("--from", options.fromFolder,
                   "A saved skin to start from: its settings are read back from its documents, and its\n"
                   "hand edits are kept in the documents written. An sftp:// address (as --publish takes)\n"
                   "reads the live skin from the server, with the host key, login and link rules of a\n"
                   "publish; a --publish to the same address then refuses if the live skin changed since")
        ->type_name("DIR|URL");
    app.add_option("--preset", options.preset, "A built-in design to start from instead of the defaults")
        ->type_name("NAME");
    app.add_option("--design", options.designColour,
                   "Start from a design made from one brand colour (#RRGGBB, #RGB, rgb() or a CSS name)\n"
                   "instead of the defaults: every pair passes the check at the --contrast level")
        ->type_name("COLOUR");
    app.add_option("--design-code", options.designCode,
                   "Start from the design of a code that --print-design-code printed (blanks and line\n"
                   "breaks inside it are passed over) instead of the defaults; the names stay")
        ->type_name("CODE");
    app.add_option("--accent", options.accentColour,
                   "With --design: the colour of links (default: taken from the brand colour)")
        ->type_name("COLOUR");
    app.add_option("--mode", options.designMode, "With --design: a light or a dark design (default light)")
        ->type_name("MODE")
        ->check(CLI::IsMember(kModes));
    app.add_option("--contrast", options.contrastLevel,
                   "The level for --design, --fix-contrast and --check: aa (4.5:1, large text 3:1) or\n"
                   "aaa (7:1, large text 4.5:1); default aa")
        ->type_name("LEVEL")
        ->check(CLI::IsMember(kLevels));
    app.add_flag("--fix-contrast", options.fixContrast,
                 "Repair the contrast of what the other options made, changing the least: each text that\n"
                 "fails moves to the nearest colour of its hue that passes, a background only where no\n"
                 "text colour can; every change is reported on standard error (with --check --json, in\n"
                 "the JSON)");
    app.add_option("--settings", options.settingsFile,
                   "JSON object of settings by name, applied over the defaults or the skin of --from;\n"
                   "- reads it from standard input")
        ->type_name("FILE");
    // A vector option in CLI11 would otherwise go on taking the words that follow. With these
    // limits "--set A=1 --set B=2" gives two entries in that order, while in "--set A=1 B=2" the
    // second word is left over and refused. TakeAll keeps every repetition instead of complaining
    // about it.
    app.add_option("--set", options.setArguments,
                   "One setting, applied after FILE; repeat for more. A flag takes true, false, 1 or 0; a\n"
                   "number decimal digits (760, -5) or hexadecimal after $, x or 0x, nothing else")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--output", options.outputFolder,
                   "Folder to save the skin into; created when missing. Documents there that are not a\n"
                   "skin made by this generator, or hold hand edits, are replaced only with --force")
        ->type_name("DIR");
    app.add_flag("--force", options.force,
                 "With --output: replace the folder's documents even when they are someone else's work\n"
                 "(not a skin made by this generator, or a skin with hand edits that --from did not read)");
    app.add_flag("--check", options.check,
                 "Save nothing; rate the contrast of every text on its background and warn of values that\n"
                 "are no colour or unsafe");
    app.add_flag("--json", options.json, "With --check: print the check as a JSON document");
    app.add_option("--preview", options.previewFolder,
                   "Save nothing; render index.php, normal.php and no_menu.php through PHP into DIR as\n"
                   "HTML pages, with style.css and the pictures beside them")
        ->type_name("DIR");
    app.add_option("--zip", options.zipFile,
                   "Write the skin as a zip holding the folder FILE/ (FILE without .zip), for a web file manager")
        ->type_name("FILE.zip");
    app.add_option("--publish", options.publishAddress,
                   "Publish the skin over SFTP into the portal's theme folder: uploaded whole beside the live\n"
                   "skin, then switched to in one step; the version before is kept for --rollback")
        ->type_name("sftp://USER@HOST[:PORT]/PATH/theme/NAME");
    app.add_option("--rollback", options.rollbackAddress,
                   "Switch the published skin back to the version before; again, to the one left")
        ->type_name("URL");
    app.add_flag("--dry-run", options.dryRun,
                 "With --publish: change nothing on the server and print what the publish would do: a\n"
                 "unified diff of each document, the pictures added or replaced, the version kept");
    app.add_option("--list", options.listAddress,
                   "List the skins in the portal's theme folder on the server, one a line: name, time,\n"
                   "size, whether it reads back as a skin of this generator and how completely, whether\n"
                   "a previous version is kept for --rollback (--json: as JSON)")
        ->type_name("sftp://USER@HOST[:PORT]/PATH/theme/");
    app.add_option("--known-hosts", options.knownHosts,
                   "Known hosts file to check the server's key against (default ~/.ssh/known_hosts)")
        ->type_name("FILE");
    app.add_flag("--accept-new-host-key", options.acceptNewHostKey,
                 "Trust a server not yet in the known hosts file and record its key; a changed key is\n"
                 "always refused");
    app.add_option("--identity", options.identity,
                   "Key file to log in with, after the ssh agent and before the ssh config's IdentityFile\n"
                   "(without either: ~/.ssh/id_ed25519, id_ecdsa, id_rsa); then the password, asked on the\n"
                   "terminal")
        ->type_name("FILE");
    app.add_option("--ssh-config", options.sshConfig,
                   "ssh config file to read instead of ~/.ssh/config and /etc/ssh/ssh_config, as ssh -F")
        ->type_name("FILE");
    app.add_flag("--switch-by-link", options.switchByLink,
                 "Make the live name a symbolic link to the version, replaced at once; only for a web\n"
                 "server that follows links");
    app.add_flag("--list-presets", options.listPresets, "List the built-in designs for --preset");
    app.add_flag("-q,--quiet", options.quiet,
                 "Say nothing of a run that goes well; warnings and errors still go to standard error");
    app.add_flag("-v,--verbose", options.verbose,
                 "Tell more on standard error: the run's progress log, and each file published");
    app.add_flag("--print-settings", options.printSettings,
                 "Print every setting as JSON, a start for FILE: the defaults, or what --from,\n"
                 "--settings and --set make of them; nothing is saved");
    app.add_flag("--print-design-code", options.printDesignCode,
                 "Print the design, every setting but SkinName and SiteName, as one short code to share\n"
                 "(--design-code takes it); nothing is saved");
    // CLI11 answers this flag by throwing CallForVersion with the text, which ParseAndRun catches
    // and prints.
    app.set_version_flag("--version", std::string(kToolName) + " " + build::kVersion);
    // The number of settings and the meaning of each exit status are written out as plain text, so
    // a change to the setting table or to ToolStatus needs a change here as well.
    app.footer("Settings go by name (PageBg, TopWidth, TopWidthPercent, ...); --print-settings lists\n"
               "all 62 with their defaults.\n"
               "Exit status: 0 saved; 1 the save failed or some pictures could not be copied;\n"
               "2 bad input, a --from folder that is no skin, or an output folder holding documents of\n"
               "someone else's without --force: nothing written;\n"
               "3 saved, with conflicts: a change the settings ask for was not made on a line\n"
               "that was edited by hand (standard error names each line).\n"
               "With --check: 0 every pair passes and nothing is warned of; 1 a pair fails or a warning.\n"
               "With --preview: 0 rendered; 1 PHP is missing or reported an error.\n"
               "With --publish and --rollback: 0 done; 1 not done (the server refused, its disk is full,\n"
               "the connection broke: the live skin is as it was); 2 bad input; 4 the server's key is\n"
               "unknown or has changed; 5 the login failed; 6 the live skin changed on the server since\n"
               "--from read it from the same address: nothing published.\n\n"
               "Example:\n"
               "  kelvora-skin --print-settings > my-skin.json\n"
               "  kelvora-skin --settings my-skin.json --set SiteName=\"My site\" --output skins/my_skin\n"
               "  kelvora-skin --from skins/my_skin --set PageBg=#203040 --output skins/my_skin\n"
               "  kelvora-skin --from skins/my_skin --print-settings > my-skin.json\n"
               "  kelvora-skin --from skins/my_skin --publish sftp://anna@example.org/var/www/theme/my_skin\n"
               "  kelvora-skin --rollback sftp://anna@example.org/var/www/theme/my_skin\n"
               "  kelvora-skin --list sftp://anna@example.org/var/www/theme/\n"
               "  kelvora-skin --from sftp://anna@example.org/var/www/theme/my_skin --set PageBg=#203040 \\\n"
               "      --publish sftp://anna@example.org/var/www/theme/my_skin --dry-run");
}

// Everything but "aaa" counts as AA. The parser lets in just the two words, but a caller that
// fills SkinToolOptions itself does not pass through that check.
ContrastLevel LevelOf(const SkinToolOptions& options)
{
    return options.contrastLevel == "aaa" ? ContrastLevel::AAA : ContrastLevel::AA;
}

// Throws InputError on text that is no colour, carrying both a coded problem and an English
// sentence that names the option. RunSkinTool turns it into the bad input status, so nothing has
// been written by then.
RgbColour ColourOption(const char* option, const std::string& value)
{
    const std::optional<RgbColour> colour = ReadCssColour(value);
    if (!colour)
        throw InputError(InputProblem::Of(InputFault::NotAColour, value),
                         std::string(option) + ": \"" + value + "\" is no colour; give #RRGGBB, #RGB, rgb() or a CSS name");
    return *colour;
}

// Builds the settings in layers, each over the last: the design to start from, then the settings
// file, then each --set. With --design, a file that gives PageBg one colour and --set
// PageBg=#203040, the page ends at #203040. At most one of design, preset and code is present,
// because RunSkinTool has refused the rest. Throws InputError on a bad value.
void ApplySettingOptions(const SkinToolOptions& options, SkinSession& session)
{
    if (options.designColour) {
        DesignRequest request {ColourOption("--design", *options.designColour), std::nullopt,
                               options.designMode == "dark" ? DesignMode::Dark : DesignMode::Light, LevelOf(options)};
        if (options.accentColour)
            request.accent = ColourOption("--accent", *options.accentColour);
        // Over the defaults the session starts from, as the window's design is over its settings.
        session.Propose(request);
        // Taken before the settings are copied further down, so that the settings file and --set
        // go over the design rather than under it.
        session.TakeProposal();
    }
    if (options.preset) {
        const Preset* preset = FindPreset(*options.preset);
        if (!preset)
            throw InputError(InputProblem::Of(InputFault::UnknownPreset, *options.preset),
                             "--preset: no design is called \"" + *options.preset + "\"; --list-presets lists them");
        // FindPreset gives a pointer into the sequence that Presets() holds, so its distance from
        // the first element is the index the session wants: the third preset gives 2. The
        // subtraction has meaning only while both point into that same array.
        session.ChoosePreset(static_cast<std::size_t>(preset - Presets().data()));
    }
    if (options.designCode) {
        // Begins as a copy of the present settings because a code carries no SkinName or SiteName;
        // those two stay as they were. An error in the code is thrown before SetSettings, so a
        // code that is half read leaves the session alone.
        SkinSettings coded = session.Settings();
        try {
            ApplyDesignCode(*options.designCode, coded);
        } catch (const DesignCodeError& error) {
            // The error's text is the end of a sentence that begins here with "the code", so a new
            // message of DesignCodeError has to read on from those words.
            throw InputError(InputProblem::Of(InputFault::BadDesignCode), std::string("--design-code: the code ") + error.what());
        }
        session.SetSettings(coded, SessionAction::DesignCode);
    }
    // Works on a copy and hands it back in one go at the end. If the file or a later --set is
    // wrong, the exception leaves the session without the values applied so far.
    SkinSettings settings = session.Settings();
    if (options.settingsFile && *options.settingsFile == "-")
        ApplySettingsFromStandardInput(settings);
    else if (options.settingsFile)
        ApplySettingsFile(*options.settingsFile, settings);
    // Applied in the order given, so where two name the same setting the later one stands:
    // TopWidth=760 followed by TopWidth=800 ends at 800.
    for (const std::string& argument : options.setArguments)
        ApplySetArgument(argument, settings);
    session.SetSettings(settings);
}

std::string PlaceText(const SettingPlace& place)
{
    return SkinDocumentSet()[place.document].name + " line " + std::to_string(place.line);
}

// Picture folders and pictures that are links are followed, never silently.
void ReportPictureLinks(const std::vector<PictureLink>& links, const std::filesystem::path& folder,
                        std::ostream& err)
{
    // Gives one message for each link, and the two remarks at its end are independent: a target
    // can be outside the folder, missing, both or neither. Names and targets come from the file
    // system and may hold control characters, so they are made visible before they reach a
    // terminal.
    for (const PictureLink& link : links) {
        err << kToolName << ": " << WithVisibleControls(link.inSkin) << " in " << folder.string()
            << " is a symbolic link to " << WithVisibleControls(link.target.string())
            << (link.outside ? ", outside the skin folder" : "") << (link.leadsNowhere ? "; nothing is there" : "")
            << "\n";
    }
}

// What reading a skin back could not settle, for standard error.
void ReportReading(const SkinReading& reading, const std::filesystem::path& folder, std::ostream& err)
{
    // Settings that reach no document, or that the window holds fixed, are not missed: they
    // are never read, so they are not reported.
    for (const SettingInfo& info : SettingTable()) {
        // Two outcomes are worth telling: a setting that fell back to its default and one whose
        // places disagree. Any other status passes without a word.
        const SettingReading& setting = reading.Reading(info.id);
        if (setting.status == ReadStatus::NotRead) {
            err << kToolName << ": " << info.name << " could not be read from " << folder.string()
                << ", where its line is hand edited; it starts from its default \"" << info.defaultText << "\"\n";
        } else if (setting.status == ReadStatus::Conflict) {
            // The first place wins and the others are listed against it. If PageBg is #111111 in
            // the first place and #222222 in the second, the message takes "#111111" and adds that
            // it is not "#222222", each with its document and line. A conflict must therefore come
            // with at least one place, or front() has nothing to give.
            err << kToolName << ": " << info.name << " reads differently in its places; taking \""
                << WithVisibleControls(setting.places.front().value) << "\" from " << PlaceText(setting.places.front());
            // Starts at 1 because place 0 is the value taken. Places that agree with it are passed
            // over, so the message names the differing ones and no more.
            for (std::size_t i = 1; i < setting.places.size(); ++i) {
                if (setting.places[i].value != setting.places.front().value)
                    err << ", not \"" << WithVisibleControls(setting.places[i].value) << "\" from "
                        << PlaceText(setting.places[i]);
            }
            err << "\n";
        }
    }
    ReportPictureLinks(reading.pictureLinks, folder, err);
}

// The count of kept edits is good news and goes to info, which -q silences. Conflicts go to err
// even then, because each is a change the user asked for and did not get; after a good save they
// also turn the exit status into SavedWithConflicts.
void ReportMerge(const RunResult& run, std::ostream& info, std::ostream& err)
{
    info << kToolName << ": " << run.keptEdits << (run.keptEdits == 1 ? " hand-edited line" : " hand-edited lines")
        << " kept\n";
    for (const MergeConflict& conflict : run.conflicts) {
        // Shows the text the new settings would have given, so the user can carry the change into
        // the edited line by hand.
        err << kToolName << ": conflict in " << SkinDocumentSet()[conflict.document].name << " line " << conflict.line
            << ": the hand-edited line is kept; the new settings give: " << WithVisibleControls(conflict.generated)
            << "\n";
    }
}

// Asks the file system whether both paths lead to one folder, so a relative path, an absolute one
// and a symbolic link to it all match where comparing the text would not. The error code keeps it
// from throwing: an output folder that does not exist yet gives false, which is right, since it
// cannot be the one being read.
bool SameFolder(const std::filesystem::path& one, const std::filesystem::path& other)
{
    std::error_code error;
    return std::filesystem::equivalent(one, other, error);
}

// Repairs the contrast of the session's settings; the changes are reported on err unless the
// caller words them itself.
std::vector<ContrastChange> FixContrast(SkinSession& session, ContrastLevel level, std::ostream* err)
{
    // Proposes a repair at the given level and takes it at once, so the session's settings are the
    // repaired ones on return. The changes are held in a vector of their own, to be returned after
    // the proposal has been taken.
    std::vector<ContrastChange> changes = session.Propose(RepairRequest {level}).changes;
    session.TakeProposal();
    // A null err means the caller reports the changes itself, as --check --json does inside its
    // document. Otherwise a closing count is written even when nothing needed repair: "0 colours
    // changed".
    if (err) {
        for (const ContrastChange& change : changes)
            *err << kToolName << ": contrast: " << ContrastChangeText(change) << "\n";
        *err << kToolName << ": contrast at " << LevelText(level) << ": " << changes.size()
             << (changes.size() == 1 ? " colour changed\n" : " colours changed\n");
    }
    return changes;
}

// What a save did, in one line.
std::string SavedText(const SaveResult& saved)
{
    // Pictures copied and pictures already there are counted apart, so a save that copied none can
    // still show that the pictures are in place.
    return "saved " + WithVisibleControls(saved.folder.string()) + ": " + std::to_string(saved.documentsWritten)
        + " documents, " + std::to_string(saved.pictures.copiedPictures) + " pictures copied, "
        + std::to_string(saved.pictures.picturesAlreadyThere) + " already there";
}

// Someone else's documents in the output folder: each named with why, and nothing written.
int RefuseForeignDocuments(const ForeignDocumentsError& refused, std::ostream& err)
{
    // Names each document on a line of its own with the reason, since the remedy differs: hand
    // edits can be kept by reading the folder with --from, while a document of another origin
    // leaves --force or another folder. The closing message gives the status.
    for (const ForeignDocument& document : refused.Documents()) {
        err << kToolName << ": "
            << WithVisibleControls((refused.Folder() / KindOf(document.document).fileName).string()) << ": "
            << (document.reason == ForeignReason::HandEdits ? "holds hand edits: --from DIR keeps them"
                                                            : "not a skin made by this generator")
            << "\n";
    }
    return Complain(err,
                    "nothing was written into " + WithVisibleControls(refused.Folder().string())
                        + "; --force replaces these documents",
                    ToolStatus::BadInput);
}

// Saves the session's documents and the pictures, and returns the exit status. The order matters:
// sizes are tested while the disk is still untouched, then the folder is made, then the save runs,
// and the report comes last. The session must already have been run, as the documents are taken
// from it.
int SaveInto(const std::filesystem::path& folder, bool force, SkinSession& session, std::ostream& info,
             std::ostream& err)
{
    // The error names full paths, so the user sees where a relative DIR pointed.
    try {
        RequireReadableSizes(session.Documents());  // before the folder is made: nothing at all is written
    } catch (const DocumentTooLargeError& tooLarge) {
        return Complain(err, tooLarge.what(), ToolStatus::BadInput);
    }
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(folder, error);
    // Both calls share one error code, and the second runs only if the first went well, so the
    // single test below covers both. A folder that already exists is no error to
    // create_directories.
    if (!error)
        std::filesystem::create_directories(target, error);
    if (error)
        return Complain(err, "Cannot create folder " + target.string() + ": " + error.message(),
                        ToolStatus::SaveFailed);
    SaveResult saved;
    try {
        // Without --force the consent is the empty one, and the save may then refuse with
        // ForeignDocumentsError. That refusal counts as bad input, status 2, because the user can
        // answer it with another option; a SaveError is a failed save, status 1.
        saved = session.Save(target, ProgramFolder(), force ? ReplaceConsent::Anything() : ReplaceConsent {});
    } catch (const ForeignDocumentsError& refused) {
        return RefuseForeignDocuments(refused, err);
    } catch (const SaveError& failure) {
        return Complain(err, failure.what(), ToolStatus::SaveFailed);
    }
    // Said before the pictures are looked at, since the documents are on disk by now. A save that
    // misses pictures therefore reports what it saved and still ends as failed.
    info << kToolName << ": " << SavedText(saved) << "\n";
    const SaveReport& report = saved.pictures;
    // Goes to err even with -q: files were written somewhere other than the folder the user named,
    // which is a warning and not a report of success.
    for (const PicturesOutside& elsewhere : report.writtenOutside) {
        err << kToolName << ": " << elsewhere.copied << (elsewhere.copied == 1 ? " picture" : " pictures")
            << " written into " << WithVisibleControls(elsewhere.where.string()) << ", outside the skin folder: "
            << elsewhere.folder << " is a symbolic link there\n";
    }
    if (report.missingPictures.empty())
        return Status(ToolStatus::Success);
    // The documents are saved, but a skin without its pictures is not what the user asked for.
    std::string message = std::to_string(report.missingPictures.size()) + " of " + std::to_string(SkinAssetList.size())
        + " pictures could not be copied:";
    // Each failure gets an indented line under the count, so the whole list is one message with
    // the tool's name at its head.
    for (const PictureFailure& failure : report.missingPictures)
        message += "\n  " + DescribePictureFailure(failure);
    return Complain(err, message, ToolStatus::SaveFailed);
}

// Gathers what the server tasks need. RunSkinTool has already refused more than one task, so the
// order in which the addresses are tried does not decide anything. The command is built for runs
// without a server too; for --from with an address, a copy of it gets that address instead.
PublishCommand PublishCommandOf(const SkinToolOptions& options)
{
    PublishCommand command;
    command.address = options.publishAddress ? *options.publishAddress
        : options.rollbackAddress              ? *options.rollbackAddress
                                               : options.listAddress.value_or("");
    command.knownHosts = options.knownHosts;
    command.identity = options.identity;
    command.sshConfig = options.sshConfig;
    command.acceptNewHostKey = options.acceptNewHostKey;
    command.switchByLink = options.switchByLink;
    // Per file: a bar on a terminal, a line each with -v, nothing in a script.
    command.progressBar = options.progressBar && !options.quiet && !options.verbose;
    // -v gives a line for each file even on a terminal, where the bar was switched off just above,
    // so the lines and a bar redrawn in place do not write over each other.
    command.fileLines = options.verbose;
    command.quiet = options.quiet;
    command.dryRun = options.dryRun;
    return command;
}

// The option a mistyped one probably meant, from the tool's own table.
std::optional<std::string> NearestOption(const CLI::App& app, std::string_view typed)
{
    // Allows one edit for every three characters typed, dashes included, and at least one.
    // "--presett" has nine characters, so up to three edits count, and "--preset" at one edit is
    // offered. Beyond the limit nothing is returned, as a far-fetched suggestion would mislead.
    const std::size_t allowed = std::max<std::size_t>(1, typed.size() / 3);
    std::optional<std::string> nearest;
    // Starts one above the limit so that the strict comparison below accepts a distance equal to
    // the limit. The same strictness keeps the first of two equally near options, in the order
    // they were described.
    std::size_t nearestDistance = allowed + 1;
    for (const CLI::Option* option : app.get_options()) {
        // CLI11 holds long names without their dashes, so they are put back before the comparison
        // with what was typed. Short names such as -q are not offered.
        for (const std::string& name : option->get_lnames()) {
            const std::size_t distance = EditDistance(typed, "--" + name);
            if (distance < nearestDistance) {
                nearest = "--" + name;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// CLI11 lists every word it could not place; the first unknown option is what was mistyped.
std::string UnexpectedArgumentText(const CLI::App& app)
{
    // Serves the handler for ExtrasError in ParseAndRun. A leftover word that looks like an option
    // is reported ahead of a plain one standing before it, because a mistyped option usually
    // leaves its value behind as well: in "--outptu skins/a" the first word is the mistake.
    const std::vector<std::string> left = app.remaining();
    for (const std::string& word : left) {
        if (word.size() < 2 || word[0] != '-')
            continue;
        // Cuts off an attached value, so "--outptu=skins/a" is compared and shown as "--outptu".
        // Without an equals sign find gives npos and the whole word stays.
        const std::string option = word.substr(0, word.find('='));
        const std::string text = "unknown option " + WithVisibleControls(option);
        if (const std::optional<std::string> nearest = NearestOption(app, option))
            return text + "; did you mean " + *nearest + "?";
        return text + "; run with --help for the options";
    }
    // No word looked like an option, so a value stands without one and the first is named. The
    // test for an empty list is there because front() on an empty vector is undefined.
    return "unexpected argument " + WithVisibleControls(left.empty() ? std::string() : left.front())
        + ": every value follows the option it belongs to; run with --help for the options";
}

// What a script reads on standard output must be whole: a write that failed is a failure.
int Finished(int status, std::ostream& out, std::ostream& err)
{
    // A write may sit in the buffer and fail only when it is pushed out, on a full disk for
    // example, so the stream is judged after the flush. An earlier failure stays recorded in the
    // stream too. Either one replaces the run's own status, even that of a run that had already
    // failed.
    out.flush();
    if (out)
        return status;
    // A stream keeps no reason for its failure, but DescriptorOutput does. With any other buffer,
    // such as a string stream, the cast gives null and the message goes without a reason.
    const auto* descriptor = dynamic_cast<const DescriptorOutput*>(out.rdbuf());
    const int reason = descriptor ? descriptor->Error() : 0;
    return Complain(err,
                    std::string("cannot write to standard output") + (reason ? std::string(": ") + std::strerror(reason) : ""),
                    ToolStatus::WriteFailed);
}

// Parses the words and passes the options on; --help, --version and errors in the words end here.
// It does not test whether out took what was written, as its caller does that for all of these
// paths at once.
int ParseAndRun(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    SkinToolOptions options;
    CLI::App app(kDescription, kToolName);
    app.formatter(std::make_shared<UsageFormatter>());
    DescribeOptions(app, options);
    // CLI11 reports --help and --version as exceptions, and these, like ExtrasError, derive from
    // ParseError. The handlers must stay in this order: with the general one first, --help would
    // end as bad input.
    try {
        // CLI11 takes its arguments last first.
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return Status(ToolStatus::Success);
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << "\n";
        return Status(ToolStatus::Success);
    } catch (const CLI::ExtrasError&) {
        return Complain(err, UnexpectedArgumentText(app), ToolStatus::BadInput);
    } catch (const CLI::ParseError& error) {
        return Complain(err, std::string(error.what()) + "\nRun with --help for more information.",
                        ToolStatus::BadInput);
    }
    if (options.quiet && options.verbose)
        return Complain(err, "-q and -v ask for less and more; give one", ToolStatus::BadInput);
    // A bar redrawn in place only where a person watches standard error.
    options.progressBar = &err == &std::cerr && ::isatty(STDERR_FILENO);
    return RunSkinTool(options, out, err);
}

}  // namespace

// Finished wraps the whole run, so a failed write of the help, the version, a JSON document or a
// diff all end with the same status. The overload for options does not do this; a caller using it
// directly has to look at the stream itself.
int RunSkinTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    return Finished(ParseAndRun(arguments, out, err), out, err);
}

// First refuses options that do not go together, before any folder or server is touched, then
// builds the skin and does its single task. The tests depend on their order: later ones, and the
// dereferences further down, rely on what earlier ones have ruled out.
int RunSkinTool(const SkinToolOptions& options, std::ostream& out, std::ostream& err)
{
    // What a good run did, unless -q asks for silence; warnings and errors always go to err.
    std::ostream silent(nullptr);
    // A stream without a buffer is in a failed state from the start, so whatever is written to it
    // is dropped. Code below can write to info without asking about -q each time.
    std::ostream& info = options.quiet ? silent : err;
    if (options.listPresets) {
        if (options.fromFolder || options.preset || options.designColour || options.designCode || options.fixContrast
            || options.settingsFile || !options.setArguments.empty() || options.outputFolder || options.check
            || options.previewFolder || options.printSettings || options.printDesignCode)
            return Complain(err, "--list-presets lists the designs alone; it takes no other option",
                            ToolStatus::BadInput);
        // The name, a tab and the label: a script can cut the first field and give it to --preset.
        for (const Preset& preset : Presets())
            out << preset.name << "\t" << preset.label << "\n";
        return Status(ToolStatus::Success);
    }
    if (options.force && !options.outputFolder)
        return Complain(err, "--force goes with --output", ToolStatus::BadInput);
    // The count of tasks below would refuse this pair as well; testing it first gives the message
    // that explains this particular mix.
    if (options.printSettings && options.outputFolder) {
        return Complain(err, "--print-settings prints the settings and saves nothing; it takes no --output",
                        ToolStatus::BadInput);
    }
    // Each option that ends the run by itself counts as one, so --check with --zip makes 2 and is
    // refused. --fix-contrast, --force and --dry-run are not counted, because they alter a task
    // and are none themselves. The count is used again below, where 0 means that no task was
    // given.
    const int tasks = (options.outputFolder ? 1 : 0) + (options.printSettings ? 1 : 0) + (options.printDesignCode ? 1 : 0)
        + (options.check ? 1 : 0)
        + (options.previewFolder ? 1 : 0) + (options.zipFile ? 1 : 0) + (options.publishAddress ? 1 : 0)
        + (options.rollbackAddress ? 1 : 0) + (options.listAddress ? 1 : 0);
    if (tasks > 1)
        return Complain(err,
                        "--output, --print-settings, --print-design-code, --check, --preview, --zip, --publish, "
                        "--rollback and --list each do a task of their own; give one",
                        ToolStatus::BadInput);
    PublishCommand publish = PublishCommandOf(options);
    const bool fromServer = options.fromFolder && IsServerAddress(options.fromFolder->string());
    // These settle how to connect, so they need something to connect to: one of the three server
    // tasks, or a --from that is an address.
    if ((options.knownHosts || options.identity || options.sshConfig || options.acceptNewHostKey)
        && !options.publishAddress && !options.rollbackAddress && !options.listAddress && !fromServer)
        return Complain(err, "--known-hosts, --identity, --ssh-config and --accept-new-host-key go with --publish, "
                             "--rollback, --list or --from URL", ToolStatus::BadInput);
    if (options.switchByLink && !options.publishAddress && !options.rollbackAddress)
        return Complain(err, "--switch-by-link goes with --publish or --rollback", ToolStatus::BadInput);
    if (options.dryRun && !options.publishAddress)
        return Complain(err, "--dry-run goes with --publish", ToolStatus::BadInput);
    // Answered before the test of --json below, which would otherwise refuse --list --json.
    if (options.listAddress) {
        if (options.fromFolder || options.preset || options.designColour || options.designCode || options.fixContrast
            || options.settingsFile || !options.setArguments.empty())
            return Complain(err, "--list lists the skins on the server; it takes no skin to build", ToolStatus::BadInput);
        return ListSkinsFromTool(publish, options.json, out, err);
    }
    // Like --list, this works on what is on the server and leaves before a session is made, so
    // options that would shape a new skin are refused rather than ignored.
    if (options.rollbackAddress) {
        if (options.fromFolder || options.preset || options.designColour || options.designCode || options.fixContrast
            || options.settingsFile || !options.setArguments.empty())
            return Complain(err, "--rollback switches to the version on the server; it takes no skin to build",
                            ToolStatus::BadInput);
        return RollBackFromTool(publish, info, err);
    }
    if (options.json && !options.check)
        return Complain(err, "--json goes with --check or --list", ToolStatus::BadInput);
    if ((options.fromFolder ? 1 : 0) + (options.preset ? 1 : 0) + (options.designColour ? 1 : 0)
            + (options.designCode ? 1 : 0)
        > 1)
        return Complain(err, "--from, --preset, --design and --design-code each give the design to start from; give one",
                        ToolStatus::BadInput);
    // A mode counts as given when it differs from the default, so "--mode light" without --design
    // passes unnoticed and changes nothing. The level of --contrast is tested in the same way
    // against "aa".
    if ((options.accentColour || options.designMode != "light") && !options.designColour)
        return Complain(err, "--accent and --mode go with --design", ToolStatus::BadInput);
    if (options.contrastLevel != "aa" && !options.designColour && !options.fixContrast && !options.check)
        return Complain(err, "--contrast goes with --design, --fix-contrast or --check", ToolStatus::BadInput);
    // An empty path counts as no folder at all. Past this test exactly one task remains, and if it
    // is a save or a preview its folder has a name.
    if (tasks == 0 || (options.outputFolder && options.outputFolder->empty())
        || (options.previewFolder && options.previewFolder->empty()))
        return Complain(err,
                        "--output DIR is required: the folder to save the skin into (or --check, --preview DIR, "
                        "--zip FILE.zip or --publish URL)",
                        ToolStatus::BadInput);

    // Saving back into the folder read holds it from the read to the end of the write, so
    // another save in between is neither lost nor mixed in.
    std::optional<posix::FolderLock> readToWrite;
    // Declared after the lock, so it is destroyed before the lock is let go. Both belong to the
    // whole function and not to the block that reads, because the save comes at its very end.
    SkinSession session;
    std::optional<SkinReading> reading;
    if (fromServer) {
        // Reading and publishing to one address is one session: a live skin changed since is not overwritten.
        PublishCommand read = publish;
        // Only this copy gets the address to read from; publish keeps the target, which may be a
        // different one.
        read.address = options.fromFolder->string();
        int status = 0;
        reading = OpenSkinFromServer(read, session, info, err, status);
        // The complaint is already on err and its exit status in status, so login and host key
        // failures keep their own numbers.
        if (!reading)
            return status;
    } else if (options.fromFolder) {
        try {
            // The lock has to be taken before the read; taken afterwards, another save could slip
            // in between and its work would be overwritten. With a different output folder, or
            // with none, the folder read is not locked here.
            if (options.outputFolder && SameFolder(*options.fromFolder, *options.outputFolder))
                readToWrite.emplace(*options.fromFolder, kFolderLockWait);
            reading = session.OpenSkinFolder(*options.fromFolder);
        } catch (const SkinReadError& error) {
            return Complain(err, error.what(), ToolStatus::BadInput);
        } catch (const FolderBusyError& busy) {
            // A folder held by someone else is a failed save and not bad input: the same command
            // may well succeed later.
            return Complain(err, busy.what(), ToolStatus::SaveFailed);
        }
    }
    // Comes after the reading so that the settings given go over those of the opened skin. The
    // other way round the skin would replace them.
    try {
        ApplySettingOptions(options, session);
    } catch (const InputError& error) {
        return Complain(err, error.what(), ToolStatus::BadInput);
    }
    // Reported once the options have been accepted, so a mistyped value ends with its own message
    // and not below a list of remarks on the skin. The same report serves a folder and a server
    // address.
    if (reading)
        ReportReading(*reading, *options.fromFolder, err);
    // Three cases must stay apart for the JSON of --check: no repair asked for, a repair that
    // changed nothing, and one with changes. An unset optional becomes a null pointer, while an
    // empty list remains a list.
    std::optional<std::vector<ContrastChange>> contrastChanges;
    // Runs after every setting is in place, so a colour given by --set is repaired too. The report
    // goes to info and falls silent with -q; for --check --json it is left out, since the document
    // carries the changes.
    if (options.fixContrast)
        contrastChanges = FixContrast(session, LevelOf(options), options.check && options.json ? nullptr : &info);
    const SkinSettings& settings = session.Settings();

    if (options.printSettings) {
        // The output is meant to become a settings file: a short one fails (RunSkinTool).
        out << SettingsJsonText(settings);
        return Status(ToolStatus::Success);
    }
    if (options.printDesignCode) {
        out << DesignCode(settings) << "\n";
        return Status(ToolStatus::Success);
    }
    // Rates the settings alone, so no documents are made and it returns before the run. The level
    // is the one --fix-contrast used, so a repair and its check in the same command measure by the
    // same rule. A failing pair or a warning gives CheckFailed, which a script can test without
    // reading the report.
    if (options.check) {
        const CheckReport report = CheckSkin(settings, LevelOf(options));
        if (options.json)
            out << CheckJsonText(report, settings, contrastChanges ? &*contrastChanges : nullptr);
        else
            PrintCheck(report, settings, out);
        out.flush();
        return Status(report.Clean() ? ToolStatus::Success : ToolStatus::CheckFailed);
    }

    // An opened skin's documents are merged with the settings, keeping their hand edits.
    const RunResult run = session.Run(KeepHandEdits::Yes);
    // The log goes to err and not to out, which may be carrying the diff of a dry run.
    if (options.verbose) {
        for (const std::string& line : run.log)
            err << line << "\n";
    }
    if (run.merged)
        ReportMerge(run, info, err);
    // From here as the window's buttons do, on what a save would write.
    if (options.previewFolder)
        return WritePreviewPages(session.DocumentsToSave(), *options.previewFolder, err);
    if (options.zipFile)
        return WriteZipFromTool(session, *options.zipFile, info, err);
    // A dry run has --publish set as well, so this test must stand before the next one; the other
    // way round the run would go on to PublishFromTool. Its diff is the result asked for and goes
    // to out, while a publish reports to info.
    if (options.publishAddress && options.dryRun)
        return DryRunFromTool(session, publish, out, err);
    if (options.publishAddress)
        return PublishFromTool(session, publish, info, err);
    // Every other task has returned by now and a run without a task was refused, so the output
    // folder is set. Conflicts replace the status of a successful save only: a save that failed
    // keeps its own number, as that is the graver news.
    const int saved = SaveInto(*options.outputFolder, options.force, session, info, err);
    // A script must notice that not every change it asked for was made.
    return saved == Status(ToolStatus::Success) && !run.conflicts.empty() ? Status(ToolStatus::SavedWithConflicts)
                                                                          : saved;
}

// UsageFormatter prints these for --help, so a form added here shows up there without further
// work. The list is made on the first call and lives until the program ends, so the reference
// returned stays valid.
const std::vector<std::string>& UsageForms()
{
    static const std::vector<std::string> forms {
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --output DIR [--force]",
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --check [--json]",
        "--design COLOUR [--accent COLOUR] [--mode light|dark] [--contrast aa|aaa] ... --output DIR",
        "[--from DIR | --preset NAME | --design COLOUR] ... --fix-contrast [--contrast aa|aaa] ...",
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --preview DIR",
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --print-settings",
        "[--from DIR | --preset NAME | --design COLOUR] [--set NAME=VALUE]... --print-design-code",
        "--design-code CODE [--settings FILE] [--set NAME=VALUE]... --output DIR",
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --zip FILE.zip",
        "[--from DIR | --preset NAME] [--settings FILE] [--set NAME=VALUE]... --publish URL",
        "--rollback URL",
        "--from URL [--settings FILE] [--set NAME=VALUE]... --publish URL [--dry-run]",
        "--list sftp://USER@HOST[:PORT]/PATH/theme/ [--json]",
        "--list-presets",
        "--help | --version",
    };
    return forms;
}

// Describes the options to a parser that never parses, then reads its table back out, so the
// result matches what the tool accepts. The parser and its options are gone on return, and each
// entry therefore holds strings of its own.
std::vector<ToolOption> ToolOptions()
{
    SkinToolOptions options;
    CLI::App app(kDescription, kToolName);
    DescribeOptions(app, options);
    std::vector<ToolOption> table;
    for (const CLI::Option* option : app.get_options()) {
        ToolOption entry;
        for (const std::string& name : option->get_snames())
            entry.names.push_back("-" + name);
        for (const std::string& name : option->get_lnames())
            entry.names.push_back("--" + name);
        // A type size of 0 marks a flag, which takes no value; its valueName stays as it was made,
        // and that is how a reader of the table tells the two kinds apart.
        if (option->get_type_size() != 0)
            entry.valueName = option->get_type_name();
        // The names go without dashes, as CLI11 stores them. The words are the same lists the
        // parser checks against, so completion offers nothing it would refuse; another option with
        // a fixed set of words needs its own branch here.
        if (option->check_lname("mode"))
            entry.choices = kModes;
        else if (option->check_lname("contrast"))
            entry.choices = kLevels;
        table.push_back(std::move(entry));
    }
    return table;
}

}  // namespace kelvora
