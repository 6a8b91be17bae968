// Skins saved by the real tool and run by the real PHP runtime through a stand-in portal:
// values that try to open PHP code in the page layouts must reach the page as text.

#include "CliTestSupport.h"

#include "settings/SettingTable.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = KELVORA_SKIN_PROGRAM;
const fs::path kPhp = KELVORA_PHP_PROGRAM;
const fs::path kPortal = fs::path(KELVORA_TEST_DATA_DIR) / "portal" / "portal.php";

constexpr const char* kLayouts[] = {"index.php", "normal.php", "no_menu.php"};
constexpr const char* kDocuments[] = {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"};

// Code that prints this marker only when PHP runs it; its source text never holds it.
constexpr const char* kMarker = "INJECTED";

// One way of opening PHP code, its code printing the marker.
struct Payload {
    const char* name;
    std::string value;
};

std::vector<Payload> Payloads()
{
    return {
        {"LongOpenTag", "red;}</style><?php echo 'INJ'.'ECTED'; ?><style>"},
        {"EchoTag", "red;}</style><?= 'INJ'.'ECTED' ?><style>"},
        {"ShortOpenTag", "red;}</style><? echo 'INJ'.'ECTED'; ?><style>"},
        {"BareTagNoStyleEnd", "<?php echo 'INJ'.'ECTED';"},
    };
}

// The portal's runtime: short open tags on, as the layouts need; notices go to the error
// stream, away from the page.
std::vector<std::string> PhpArguments(std::vector<std::string> arguments)
{
    std::vector<std::string> all {"-n", "-d", "short_open_tag=1", "-d", "display_errors=stderr", "-d", "log_errors=0"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

class SkinToolPhpTest : public testing::Test {
protected:
    // Saves a skin with these settings as theme "skin" of a portal folder; the portal folder.
    fs::path SaveTheme(const nlohmann::json& settings)
    {
        const fs::path portal = folder_ / "portal";
        test::WriteBytes(folder_ / "settings.json", settings.dump());
        const test::ProcessResult saved = test::RunProcess(
            kProgram,
            {"--settings", (folder_ / "settings.json").string(), "--output", (portal / "theme" / "skin").string()},
            folder_.Path());
        EXPECT_EQ(saved.status, 0) << saved.err;
        return portal;
    }

    void ExpectEveryDocumentLints(const fs::path& portal)
    {
        for (const char* document : kDocuments) {
            const test::ProcessResult lint = test::RunProcess(
                kPhp, PhpArguments({"-l", (portal / "theme" / "skin" / document).string()}), folder_.Path());
            EXPECT_EQ(lint.status, 0) << document << "\n" << lint.out << lint.err;
        }
    }

    // Runs a layout through the portal; the page it printed.
    std::string RenderedPage(const fs::path& portal, const char* layout)
    {
        const test::ProcessResult page =
            test::RunProcess(kPhp, PhpArguments({kPortal.string(), portal.string(), "skin", layout}), folder_.Path());
        EXPECT_EQ(page.status, 0) << layout << "\n" << page.err;
        return page.out;
    }

    test::TestFolder folder_;
};

TEST_F(SkinToolPhpTest, DefaultSkinRendersEveryLayoutCompletely)
{
    const fs::path portal = SaveTheme(nlohmann::json::object());
    ExpectEveryDocumentLints(portal);
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        const std::string page = RenderedPage(portal, layout);
        // The whole page: the portal's parts called and the last line of the layout printed.
        EXPECT_NE(page.find("[banner bannerA]"), std::string::npos);
        EXPECT_NE(page.find("Main text"), std::string::npos);
        EXPECT_NE(page.find("Powered by"), std::string::npos);
        EXPECT_NE(page.find("</html>"), std::string::npos);
        EXPECT_EQ(page.find(kMarker), std::string::npos);
    }
}

TEST_F(SkinToolPhpTest, BodyTextColourCannotRunCodeOrEndTheStyle)
{
    for (const Payload& payload : Payloads()) {
        for (const char* setting : {"IndexBodyText", "NormalBodyText", "NoMenuBodyText"}) {
            SCOPED_TRACE(std::string(payload.name) + " in " + setting);
            const fs::path portal = SaveTheme({{setting, payload.value}});
            ExpectEveryDocumentLints(portal);
            for (const char* layout : kLayouts) {
                SCOPED_TRACE(layout);
                const std::string page = RenderedPage(portal, layout);
                EXPECT_EQ(page.find(kMarker), std::string::npos) << page.substr(0, 800);
                // One style element, closed where the layout closes it, and the page complete.
                const auto styleEnd = page.find("</style>");
                EXPECT_NE(styleEnd, std::string::npos);
                EXPECT_EQ(page.find("</style>", styleEnd + 1), std::string::npos) << page.substr(0, 800);
                EXPECT_NE(page.find("</html>"), std::string::npos);
            }
            fs::remove_all(portal);
        }
    }
}

TEST_F(SkinToolPhpTest, NoTextSettingRunsCodeAnywhere)
{
    // Every colour and text at once, with apostrophes and backslashes that try to leave the
    // PHP strings of functions.inc.php as well.
    nlohmann::json settings = nlohmann::json::object();
    for (const SettingInfo& info : SettingTable()) {
        if (info.type == SettingType::Colour || info.type == SettingType::Text)
            settings[std::string(info.name)] = "x\\';}</style><?php echo 'INJ'.'ECTED'; ?><?= 'INJ'.'ECTED' ?>";
    }
    const fs::path portal = SaveTheme(settings);
    ExpectEveryDocumentLints(portal);
    for (const char* layout : kLayouts) {
        SCOPED_TRACE(layout);
        const std::string page = RenderedPage(portal, layout);
        EXPECT_EQ(page.find(kMarker), std::string::npos) << page.substr(0, 800);
        EXPECT_NE(page.find("</html>"), std::string::npos);
    }
}

}  // namespace
}  // namespace kelvora
