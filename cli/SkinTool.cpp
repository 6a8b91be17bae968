#include "cli/SkinTool.h"

#include "generation/BuildConstants.h"
#include "generation/GenerationRun.h"
#include "saving/SkinFolderWriter.h"
#include "settings/SettingsFile.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <system_error>

namespace kelvora {
namespace {

constexpr char kToolName[] = "kelvora-skin";

int Status(ToolStatus status)
{
    return static_cast<int>(status);
}

int Complain(std::ostream& err, const std::string& message, ToolStatus status)
{
    err << kToolName << ": " << message << "\n";
    return Status(status);
}

void DescribeOptions(CLI::App& app, SkinToolOptions& options)
{
    app.add_option("--settings", options.settingsFile, "JSON object of settings by name, applied over the defaults")
        ->type_name("FILE");
    app.add_option("--set", options.setArguments,
                   "One setting, applied after FILE; repeat for more. A flag takes true, false, 1 or 0")
        ->type_name("NAME=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--output", options.outputFolder, "Folder to save the skin into; created when missing")
        ->type_name("DIR");
    app.add_flag("--print-settings", options.printSettings,
                 "Print every setting with its default as JSON, a start for FILE");
    app.set_version_flag("--version", std::string(kToolName) + " " + build::kVersion);
    app.footer("Settings go by name (PageBg, TopWidth, TopWidthPercent, ...); --print-settings lists\n"
               "all 62 with their defaults.\n"
               "Exit status: 0 saved; 1 the save failed; 2 bad input, nothing written.\n\n"
               "Example:\n"
               "  kelvora-skin --print-settings > my-skin.json\n"
               "  kelvora-skin --settings my-skin.json --set SiteName=\"My site\" --output skins/my_skin");
}

SkinSettings ReadSettings(const SkinToolOptions& options)
{
    SkinSettings settings;
    if (options.settingsFile)
        ApplySettingsFile(*options.settingsFile, settings);
    for (const std::string& argument : options.setArguments)
        ApplySetArgument(argument, settings);
    return settings;
}

int SaveInto(const std::filesystem::path& folder, const SkinDocumentSet& documents, std::ostream& err)
{
    // The error names full paths, so the user sees where a relative DIR pointed.
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(folder, error);
    if (!error)
        std::filesystem::create_directories(target, error);
    if (error)
        return Complain(err, "Cannot create folder " + target.string() + ": " + error.message(),
                        ToolStatus::SaveFailed);
    try {
        SaveSkin(documents, target, ProgramFolder());
    } catch (const SaveError& failure) {
        return Complain(err, failure.what(), ToolStatus::SaveFailed);
    }
    return Status(ToolStatus::Success);
}

}  // namespace

int RunSkinTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    CLI::App app("Builds a skin for the Kelvora PHP web portal and saves it into a folder.\n"
                 "  kelvora-skin [--settings FILE] [--set NAME=VALUE]... --output DIR\n"
                 "  kelvora-skin --print-settings",
                 kToolName);
    SkinToolOptions options;
    DescribeOptions(app, options);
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
    } catch (const CLI::ParseError& error) {
        return Complain(err, std::string(error.what()) + "\nRun with --help for more information.",
                        ToolStatus::BadInput);
    }
    return RunSkinTool(options, out, err);
}

int RunSkinTool(const SkinToolOptions& options, std::ostream& out, std::ostream& err)
{
    if (options.printSettings) {
        if (options.settingsFile || !options.setArguments.empty() || options.outputFolder) {
            return Complain(err,
                            "--print-settings prints the defaults alone; it takes no --settings, --set or --output",
                            ToolStatus::BadInput);
        }
        // The output is meant to become a settings file: a short one must not pass quietly.
        out << SettingsJsonText(SkinSettings()) << std::flush;
        if (!out)
            return Complain(err, "the settings could not be written to standard output", ToolStatus::SaveFailed);
        return Status(ToolStatus::Success);
    }
    if (!options.outputFolder || options.outputFolder->empty())
        return Complain(err, "--output DIR is required: the folder to save the skin into", ToolStatus::BadInput);
    SkinSettings settings;
    try {
        settings = ReadSettings(options);
    } catch (const InputError& error) {
        return Complain(err, error.what(), ToolStatus::BadInput);
    }
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    for (const std::string& line : log)
        out << line << "\n";
    out.flush();
    return SaveInto(*options.outputFolder, documents, err);
}

}  // namespace kelvora
