/*
 * Checks the border between the program and its publishing plugin: where the plugin is looked for,
 * what a failed load reports, and what passes between the two during the work.
 * PublishingPluginPaths gives the candidates, and LoadPublishing turns such a list into a service
 * or throws PublishingUnavailable. The tests that publish load the plugin from
 * KELVORA_TEST_PROGRAM_FOLDER, so it must lie there before they run.
 */
#include "PublishTestSupport.h"
#include "publishing/PublishingService.h"

#include <gtest/gtest.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// Without a plugin that loads, nothing is published or zipped, and the failure says which file.
TEST(PublishingService, APluginThatCannotBeLoadedIsNamed)
{
    test::TestFolder folder;
    // This file exists but holds plain text, so the second case gets past the search and fails at
    // loading, while the first already fails at finding.
    test::WriteBytes(folder / "kelvora-publishing.so", "no shared object");
    struct Case {
        std::vector<fs::path> paths;
        std::string failure;
    } cases[] = {
        {{folder / "none.so", folder / "lib" / "none.so"},
         "no publishing plugin at " + (folder / "none.so").string() + " or " + (folder / "lib" / "none.so").string()},
        {{folder / "none.so", folder / "kelvora-publishing.so"},
         (folder / "kelvora-publishing.so").string() + " cannot be loaded: "},
    };
    for (const Case& c : cases) {
        try {
            (void)LoadPublishing(c.paths);
            ADD_FAILURE() << "loaded " << c.paths.back();
        } catch (const PublishingUnavailable& error) {
            // Only the start is compared, as the second message goes on after its colon with a
            // reason the test leaves open.
            EXPECT_TRUE(std::string(error.what()).starts_with(c.failure)) << error.what();
        }
    }
}

TEST(PublishingService, TheProgramsPluginLiesBesideItOrInItsLibraryFolder)
{
    const std::vector<fs::path> paths = PublishingPluginPaths("/opt/kelvora/bin");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], "/opt/kelvora/bin/kelvora-publishing.so");
    EXPECT_TRUE(paths[1].string().starts_with("/opt/kelvora/lib/")) << paths[1];
    EXPECT_EQ(paths[1].filename(), "kelvora-publishing.so");
    EXPECT_TRUE(fs::exists(PublishingPluginPaths(KELVORA_TEST_PROGRAM_FOLDER)[0]));
}

// A failure of the plugin's work comes back to the program as its own exception.
TEST(PublishingService, TheWorksFailuresReachTheProgram)
{
    const std::unique_ptr<PublishingService> publishing = LoadPublishing(PublishingPluginPaths(KELVORA_TEST_PROGRAM_FOLDER));
    test::TestFolder folder;
    PublishTarget nowhere = ParsePublishTarget("sftp://nobody@127.0.0.1:1/srv/theme/skin");
    test::ScriptedQuestions questions;
    try {
        (void)publishing->Publish(test::SkinWith({}), nowhere, PublishOptions {}, questions);
        ADD_FAILURE() << "published to a closed port";
    } catch (const PublishError& error) {
        EXPECT_EQ(error.Failure(), PublishFailure::CannotConnect) << error.what();
    }
    // One zip is to go into a folder nobody made, the other has nothing before its extension; both
    // must arrive as ZipError.
    EXPECT_THROW(publishing->WriteZip(test::SkinWith({}), folder / "no-folder" / "my_skin.zip"), ZipError);
    EXPECT_THROW(publishing->WriteZip(test::SkinWith({}), folder / ".zip"), ZipError);
}

// The confirm question crosses into the plugin: its answer is taken, and what it throws comes
// back as the program's own, nothing written.
TEST(PublishingService, TheConfirmQuestionIsAnsweredFromTheProgram)
{
    const std::unique_ptr<PublishingService> publishing = LoadPublishing(PublishingPluginPaths(KELVORA_TEST_PROGRAM_FOLDER));
    test::TestFolder folder;
    test::PublishedSite site(folder.Path());
    test::ScriptedQuestions questions;
    // A type known to this test alone: catching it shows that the exception came through as
    // thrown, not turned into a PublishError.
    struct Thrown {};
    site.options.confirm = [](const PublishPlan&) -> bool { throw Thrown {}; };
    EXPECT_THROW((void)publishing->Publish(test::SkinWith({}), site.target, site.options, questions), Thrown);
    EXPECT_TRUE(test::FilesUnder(site.theme).empty());

    // Starts at 0, so the comparison with the skin's size also proves that the second confirm was
    // called.
    std::size_t planned = 0;
    site.options.confirm = [&planned](const PublishPlan& plan) {
        planned = plan.files.size();
        return true;
    };
    (void)publishing->Publish(test::SkinWith({}), site.target, site.options, questions);
    EXPECT_EQ(planned, test::SkinWith({}).size());
    EXPECT_EQ(test::FilesUnder(site.Live()), test::FilesOf(test::SkinWith({})));
}

}  // namespace
}  // namespace kelvora
