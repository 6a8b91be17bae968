// The real kelvora-skin in a script: only data on standard output (a real pipe), what was done
// in one line of talk on standard error, -q and -v, --settings - on a pipe, and /dev/full.

#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;

class StandardStreamsTest : public testing::Test {
protected:
    test::ProcessResult Run(const std::vector<std::string>& arguments,
                            test::StandardOutput output = test::StandardOutput::Pipe,
                            const std::optional<std::string>& input = std::nullopt)
    {
        return test::RunProcess(kProgram, arguments, folder_.Path(), std::nullopt, output, input);
    }
    std::string Skin() const { return (folder_.Path() / "skin").string(); }

    test::TestFolder folder_;
};

TEST_F(StandardStreamsTest, ASaveSaysWhatItDidInOneLineOnStandardError)
{
    const test::ProcessResult first = Run({"--output", Skin()});
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(first.err, "kelvora-skin: saved " + Skin() + ": 5 documents, 34 pictures copied, 0 already there\n");

    const test::ProcessResult again = Run({"--from", Skin(), "--set", "PageBg=#203040", "--output", Skin()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, "");
    // A skin just saved is read back whole: no setting is reported as not read.
    EXPECT_EQ(again.err, "kelvora-skin: 0 hand-edited lines kept\n"
                         "kelvora-skin: saved " + Skin() + ": 5 documents, 0 pictures copied, 34 already there\n");
}

TEST_F(StandardStreamsTest, QuietKeepsAGoodRunSilentAndVerboseAddsTheProgressLog)
{
    const test::ProcessResult quiet = Run({"-q", "--set", "SkinName=zielony", "--output", Skin()});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    const test::ProcessResult quietFrom = Run({"--quiet", "--from", Skin(), "--fix-contrast", "--output", Skin()});
    ASSERT_EQ(quietFrom.status, 0) << quietFrom.err;
    EXPECT_EQ(quietFrom.err, "");

    const test::ProcessResult verbose = Run({"-v", "--set", "SkinName=zielony", "--output", Skin()});
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(verbose.out, "");
    EXPECT_EQ(verbose.err,
              "Rozpoczynam generowanie skina zielony\nGeneruje functions.inc.php\nGeneruję index.php\n"
              "Generuję normal.php\nGeneruję no_menu.php\nGeneruję style.css\n\n"
              "kelvora-skin: saved " + Skin() + ": 5 documents, 0 pictures copied, 34 already there\n");

    // Warnings are no good run: -q leaves them.
    const test::ProcessResult refused = Run({"-q", "--set", "PageBG=#000000", "--output", Skin()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("did you mean \"PageBg\"?"), std::string::npos) << refused.err;
}

TEST_F(StandardStreamsTest, DataCommandsWriteOnlyTheirDataToAPipe)
{
    const test::ProcessResult settings = Run({"--preset", "ocean", "--print-settings"});
    ASSERT_EQ(settings.status, 0) << settings.err;
    EXPECT_EQ(settings.err, "");
    EXPECT_EQ(nlohmann::json::parse(settings.out).size(), 62u);

    const test::ProcessResult presets = Run({"--list-presets"});
    ASSERT_EQ(presets.status, 0) << presets.err;
    EXPECT_EQ(presets.err, "");
    EXPECT_TRUE(presets.out.starts_with("defaults\t")) << presets.out;

    const test::ProcessResult check = Run({"--preset", "ocean", "--fix-contrast", "--check", "--json"});
    ASSERT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.err, "");
    EXPECT_TRUE(nlohmann::json::parse(check.out).is_object());
}

TEST_F(StandardStreamsTest, SettingsFromStandardInput)
{
    const test::ProcessResult printed =
        Run({"--settings", "-", "--print-settings"}, test::StandardOutput::Pipe,
            std::string(R"({"SiteName": "Z potoku", "TopWidth": 640})"));
    ASSERT_EQ(printed.status, 0) << printed.err;
    const nlohmann::json settings = nlohmann::json::parse(printed.out);
    EXPECT_EQ(settings["SiteName"], "Z potoku");
    EXPECT_EQ(settings["TopWidth"], 640);

    const test::ProcessResult broken =
        Run({"--settings", "-", "--output", Skin()}, test::StandardOutput::Pipe, std::string("{\"SiteName\": "));
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.err.starts_with("kelvora-skin: standard input is not valid JSON")) << broken.err;
    EXPECT_FALSE(fs::exists(Skin()));
}

// `kelvora-skin ... >/dev/full`: output that cannot be written is a failure, said on stderr.
TEST_F(StandardStreamsTest, OutputThatCannotBeWrittenIsAFailure)
{
    const std::vector<std::vector<std::string>> commands {
        {"--help"},
        {"--version"},
        {"--design", "#1E6FB8", "--check"},
        {"--preset", "ocean", "--check", "--json"},
        {"--print-settings"},
        {"--list-presets"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front());
        const test::ProcessResult result = Run(command, test::StandardOutput::DevFull);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "kelvora-skin: cannot write to standard output: No space left on device\n");
    }
    // A save writes no data: a full standard output does not concern it.
    const test::ProcessResult saved = Run({"-q", "--output", Skin()}, test::StandardOutput::DevFull);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
}

}  // namespace
}  // namespace kelvora
