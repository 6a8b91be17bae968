/*
 * Checks how the PHP command behind a preview is found, built and run. FindPhp searches a path
 * string for the program, PreviewCommand turns it, a PreviewFolder and a document into a
 * PhpCommand, and RunPhp starts that and returns a PhpOutcome. Some tests run the real PHP from
 * test::Php(), to compare the list of PhpDisabledFunctions with what PHP itself reports. The
 * signal test changes dispositions of the whole test process and has to put them back.
 */
#include "preview/PhpCommand.h"
#include "PreviewSupport.h"
#include "TestFolder.h"
#include "preview/PhpProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>

namespace kelvora {
namespace {

TEST(FindPhp, LooksInTheAbsoluteFoldersOfThePath)
{
    test::TestFolder folder;
    std::filesystem::create_directory(folder / "bin");
    test::WriteBytes(folder / "bin" / "php", "#!/bin/sh\n");
    std::filesystem::permissions(folder / "bin" / "php", std::filesystem::perms::owner_all);
    // This file gets no execute permission, so the name php is found in the outer folder and must
    // still be rejected.
    test::WriteBytes(folder / "php", "not runnable");
    const std::string bin = (folder / "bin").string();
    // The first entry does not exist, so the search has to go on past the colon to the second one.
    EXPECT_EQ(FindPhp("/nonexistent:" + bin), folder / "bin" / "php");
    EXPECT_EQ(FindPhp(folder.Path().string()), std::nullopt);  // there but not a program
    EXPECT_EQ(FindPhp(""), std::nullopt);
    EXPECT_EQ(FindPhp("relative/bin:bin"), std::nullopt);
    EXPECT_EQ(FindPhp("/nonexistent"), std::nullopt);
}

TEST(PreviewCommand, LocksPhpDown)
{
    PreviewFolder folder;
    const PhpCommand command = PreviewCommand("/usr/bin/php", folder, DocumentId::Normal);
    EXPECT_EQ(command.program, "/usr/bin/php");
    EXPECT_EQ(command.environment, std::vector<std::string> {"LC_ALL=C"});
    EXPECT_EQ(command.workingFolder, folder.Root());
    const auto& args = command.arguments;
    // Compares whole arguments: a setting joined to its switch, as in -dmemory_limit=64M, would
    // not count.
    auto has = [&](const std::string& setting) { return std::find(args.begin(), args.end(), setting) != args.end(); };
    // With -n PHP reads no php.ini, so the settings checked below do not depend on the machine's
    // own configuration.
    EXPECT_EQ(args.front(), "-n");
    EXPECT_TRUE(has("open_basedir=" + folder.Root().string() + "/"));
    EXPECT_TRUE(has("allow_url_fopen=0"));
    EXPECT_TRUE(has("allow_url_include=0"));
    EXPECT_TRUE(has("max_execution_time=2"));
    EXPECT_TRUE(has("memory_limit=64M"));
    // The order matters: -f names the script, -- ends PHP's own options, and what follows reaches
    // the script as $argv[1].
    EXPECT_EQ(std::vector<std::string>(args.end() - 4, args.end()),
              (std::vector<std::string> {"-f", folder.PortalFile().string(), "--", "normal.php"}));
    // A style sheet is no page to run, so asking for one throws instead of giving a command.
    EXPECT_THROW(PreviewCommand("/usr/bin/php", folder, DocumentId::Style), std::invalid_argument);
}

// The real PHP knows none of the functions the preview takes away; a name PHP does not
// know at all would be a typing error in the list.
TEST(PreviewCommand, TakesTheFunctionsAwayInTheRealPhp)
{
    PreviewFolder folder;
    // Replaces the portal file by a script that prints name=1 for a callable function and name=0
    // for one taken away. array_slice skips $argv[0], the script itself.
    test::WriteBytes(folder.PortalFile(),
                     "<?php foreach (array_slice($argv, 1) as $name) echo $name, '=', function_exists($name) ? 1 : 0, "
                     "\"\\n\";");
    PhpCommand command = PreviewCommand(test::Php(), folder, DocumentId::Index);
    // Drops the document name, the last argument, so that only function names follow the --.
    command.arguments.pop_back();
    for (std::string_view name : PhpDisabledFunctions())
        command.arguments.emplace_back(name);
    const PhpOutcome outcome = RunPhp(command);
    ASSERT_EQ(outcome.exitCode, 0) << testing::PrintToString(outcome.errorWrites);
    for (std::string_view name : PhpDisabledFunctions())
        EXPECT_NE(outcome.output.find(std::string(name) + "=0\n"), std::string::npos) << name;
    EXPECT_EQ(outcome.errorWrites, std::vector<std::string> {});
}

// Letter case counts here, though PHP ignores it in function names; the names must therefore be in
// lower case, as get_extension_funcs gives them.
bool IsTaken(std::string_view name)
{
    const auto taken = PhpDisabledFunctions();
    return std::find(taken.begin(), taken.end(), name) != taken.end();
}

// Whole extensions a page never needs, as the real PHP has them: a function a newer PHP adds
// to them is taken too, or this says which.
TEST(PreviewCommand, TakesEveryFunctionOfLibsodiumAndOpenSsl)
{
    PreviewFolder folder;
    // Built by hand because the names must come from a PHP that still has these functions. For an
    // extension that is not loaded get_extension_funcs gives false, which ?: turns into an empty
    // list.
    const PhpCommand command {test::Php().string(),
                              {"-n", "-r", "foreach (['sodium', 'openssl'] as $e) foreach (get_extension_funcs($e) ?: [] "
                                           "as $f) echo $f, \"\\n\";"},
                              {},
                              folder.Root()};
    const PhpOutcome outcome = RunPhp(command);
    ASSERT_EQ(outcome.exitCode, 0);
    // Without this an empty output would pass, as the loop below would have no name to check.
    EXPECT_GT(outcome.output.size(), 1000u);
    std::istringstream names(outcome.output);
    for (std::string name; std::getline(names, name);)
        EXPECT_TRUE(IsTaken(name)) << name;
}

// PHP's aliases are functions of their own: taking one name leaves the other callable.
TEST(PreviewCommand, TakesTheAliasesOfTheFunctionsItTakes)
{
    const std::pair<std::string_view, std::string_view> aliases[] = {
        {"fwrite", "fputs"},
        {"ini_set", "ini_alter"},
        {"highlight_file", "show_source"},
        {"dns_check_record", "checkdnsrr"},
        {"dns_get_mx", "getmxrr"},
        {"gzwrite", "gzputs"},
        {"session_write_close", "session_commit"},
        {"stream_wrapper_register", "stream_register_wrapper"},
        {"openssl_pkey_get_public", "openssl_get_publickey"},
        {"openssl_pkey_get_private", "openssl_get_privatekey"},
        {"openssl_pkey_free", "openssl_free_key"},
    };
    for (const auto& [function, alias] : aliases) {
        EXPECT_TRUE(IsTaken(function)) << function;
        EXPECT_TRUE(IsTaken(alias)) << alias << ", the alias of " << function;
    }
}

TEST(RunPhp, AProgramThatCannotRunExits127)
{
    PreviewFolder folder;
    PhpCommand command = PreviewCommand("/nonexistent/php", folder, DocumentId::Index);
    const PhpOutcome outcome = RunPhp(command);
    // 127 is the shell's code for a command not found; a failed start is reported as an outcome
    // and not as an exception.
    EXPECT_EQ(outcome.exitCode, 127);
    EXPECT_FALSE(outcome.stopped);
}

// The programs ignore SIGPIPE and SIGXFSZ for their saves; PHP is no save and starts with
// both at their defaults, as from a shell.
TEST(RunPhp, StartsWithTheSignalsOfASaveAtTheirDefaults)
{
    // An ignored signal stays ignored across fork and exec, so the child would inherit both unless
    // RunPhp resets them.
    const auto pipeBefore = std::signal(SIGPIPE, SIG_IGN);
    const auto sizeBefore = std::signal(SIGXFSZ, SIG_IGN);
    PreviewFolder folder;
    const PhpCommand command {"/bin/sh", {"-c", "grep SigIgn /proc/self/status"}, {}, folder.Root()};
    const PhpOutcome outcome = RunPhp(command);
    // Restored before the first ASSERT, which leaves the test on failure and would keep both
    // signals ignored for later tests.
    std::signal(SIGPIPE, pipeBefore);
    std::signal(SIGXFSZ, sizeBefore);

    ASSERT_EQ(outcome.exitCode, 0) << testing::PrintToString(outcome.errorWrites);
    // The line reads SigIgn:, a tab and a hexadecimal mask; stoull skips the tab. Signal n has bit
    // n - 1, so an ignored SIGPIPE, number 13, would show as 0x1000.
    const unsigned long long ignored = std::stoull(outcome.output.substr(outcome.output.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << outcome.output;
    EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u) << outcome.output;
}

}  // namespace
}  // namespace kelvora
