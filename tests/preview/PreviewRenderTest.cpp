#include "PreviewSupport.h"
#include "TestFolder.h"
#include "presets/Presets.h"
#include "saving/Iso88592.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <tuple>

namespace kelvora {
namespace {

using test::WrittenPreview;

SkinSettings DesignNamed(const std::string& name)
{
    if (name == "distinct")
        return test::DistinctSettings();
    return PresetSettings(*FindPreset(name));
}

std::vector<std::string> DesignNames()
{
    std::vector<std::string> names = {"distinct"};
    for (const Preset& preset : Presets())
        names.emplace_back(preset.name);
    return names;
}

class RenderedLayout : public testing::TestWithParam<std::tuple<std::string, DocumentId>> {};

TEST_P(RenderedLayout, RunsWithoutErrorAndShowsEveryThemedElement)
{
    const auto& [design, layout] = GetParam();
    const SkinSettings settings = DesignNamed(design);
    WrittenPreview preview(settings);
    const PreviewPage page = preview.Render(layout);

    EXPECT_FALSE(page.Failed());
    EXPECT_EQ(page.exitCode, 0);
    // The templates' own warnings are all PHP has to say.
    EXPECT_EQ(page.messages.size(), 3u);
    for (const PhpMessage& message : page.messages)
        EXPECT_TRUE(IsTemplatesOwnWarning(message))
            << message.kind << ": " << message.text << " " << message.file << ":" << message.line;

    const std::string& html = page.html;
    auto shows = [&](std::string_view utf8) { return html.find(EncodeIso88592(utf8)) != std::string::npos; };
    // Everything a page has whatever its columns.
    for (std::string_view element : {
             "class=\"bigtitle\"",  // the header with the site's name
             "id=\"glowny\"",  // the main box
             "href=\"#nowy-odnosnik\"", "href=\"\"", "href=\"#najedz\"",  // links: normal, visited, hovered
             "id=\"news\"", "dodał: <b>admin</b>",  // a news item and its poster bar
             "id=\"artykul\"", "odsłon: 128",  // an article
             "Instrukcja obsługi (PDF)",  // a list entry
             "id=\"lista\"",  // a list with its head and rows
             "<textarea", "type=\"text\"",  // the form fields
             "Strona wygenerowana w 0,02 s.", "Powered by",  // the footer
         }) {
        EXPECT_TRUE(shows(element)) << element;
    }
    EXPECT_TRUE(shows("<a href=\"index.php\">" + settings.Text(SettingId::SiteName) + "</a>"));
    // The menus only where the layout has their columns.
    const bool left = layout != DocumentId::NoMenu;
    const bool right = layout == DocumentId::Index;
    EXPECT_EQ(shows("id=\"menu\""), left);
    EXPECT_EQ(shows("id=\"kalendarz\""), left);
    EXPECT_EQ(shows("class=\"calendar_4\""), left);
    EXPECT_EQ(shows("id=\"sonda\""), right);
    EXPECT_EQ(shows("class=\"poll\""), right);

    // Every colour the documents place into the page, where the page puts it.
    auto bgcolor = [&](SettingId id) { return shows("bgcolor=\"" + settings.Text(id) + "\""); };
    for (SettingId id :
         {SettingId::MainBlockTitleBg, SettingId::MainBlockTextBg, SettingId::NewsTitleBg, SettingId::NewsTextBg,
          SettingId::NewsPosterBg, SettingId::CommentHeadColor, SettingId::CommentBodyColor,
          SettingId::CommentFootColor, SettingId::ListHeadColor, SettingId::ListRowColor1, SettingId::ListRowColor2})
        EXPECT_TRUE(bgcolor(id)) << InfoOf(id).name;
    EXPECT_TRUE(shows("<font color=\"" + settings.Text(SettingId::ListHeadTextColor) + "\">"));
    EXPECT_TRUE(shows("<font color=\"" + settings.Text(SettingId::SmallCaptionColor) + "\">"));
    if (design == "distinct") {
        EXPECT_EQ(bgcolor(SettingId::LeftBlockTitleBg) && bgcolor(SettingId::LeftBlockTextBg), left);
        EXPECT_EQ(bgcolor(SettingId::RightBlockTitleBg) && bgcolor(SettingId::RightBlockTextBg), right);
    }
    const SettingId bodyText = layout == DocumentId::Index ? SettingId::IndexBodyText
        : layout == DocumentId::Normal                     ? SettingId::NormalBodyText
                                                           : SettingId::NoMenuBodyText;
    EXPECT_TRUE(shows("color: " + settings.Text(bodyText) + ";"));

    // Every picture of the theme the page shows lies in the skin folder, where the page
    // opened from that folder looks for it.
    const std::regex source(R"re(src="([^"]*)")re", std::regex::icase);
    std::set<std::string> pictures;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), source); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[1];
        if (path == "images/separ.gif")
            continue;  // the portal's own spacer, named by header_close; no theme picture
        ASSERT_TRUE(path.starts_with("theme/../")) << path;
        pictures.insert(path.substr(9));
    }
    EXPECT_GE(pictures.size(), right ? 10u : 5u);
    for (const std::string& picture : pictures)
        EXPECT_TRUE(std::filesystem::is_regular_file(preview.Folder().SkinFolder() / picture)) << picture;
    EXPECT_TRUE(shows("href=\"theme/../style.css\""));
}

INSTANTIATE_TEST_SUITE_P(Designs, RenderedLayout,
                         testing::Combine(testing::ValuesIn(DesignNames()),
                                          testing::Values(DocumentId::Index, DocumentId::Normal, DocumentId::NoMenu)),
                         [](const auto& info) {
                             const DocumentId layout = std::get<1>(info.param);
                             return std::get<0>(info.param) + "_"
                                 + (layout == DocumentId::Index        ? "index"
                                        : layout == DocumentId::Normal ? "normal"
                                                                       : "no_menu");
                         });

TEST(PreviewFolder, HoldsTheSkinAsSavedAndIsGoneAfterwards)
{
    std::filesystem::path root;
    {
        WrittenPreview preview;
        root = preview.Folder().Root();
        EXPECT_EQ(std::filesystem::status(root).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        EXPECT_EQ(test::EntriesOf(root), (std::set<std::string> {"portal.php", "skin"}));
        EXPECT_EQ(test::EntriesOf(preview.Folder().SkinFolder()),
                  (std::set<std::string> {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css",
                                          "gfx", "kv_img"}));
        EXPECT_EQ(test::EntriesOf(preview.Folder().SkinFolder() / "gfx").size(), 6u);
        EXPECT_EQ(test::EntriesOf(preview.Folder().SkinFolder() / "kv_img").size(), 28u);
        // The stand-in is in the documents' character set, as the pages it prints.
        EXPECT_NE(test::ReadBytes(preview.Folder().PortalFile())
                      .find("Podgl\xB1"
                            "d sk\xF3rki"),
                  std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

// A process that makes a preview folder and is killed with it still there; its pid and folder.
// The child of parent, as the system tells; parent has only one.
pid_t OnlyChildOf(pid_t parent)
{
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // A process that ends meanwhile has no stat to read.
        std::ifstream in(entry.path() / "stat");
        const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 4 < stat.size() && std::atol(stat.c_str() + close + 4) == parent)
            return static_cast<pid_t>(std::atol(name.c_str()));
    }
    return 0;
}

// A process killed with its folder's watcher, as the kill of a whole session or the OOM killer
// would: nothing is left to remove its folder. The watcher is killed first and seen to end,
// so the folder is surely left.
std::pair<pid_t, std::filesystem::path> KilledWithAFolder(const std::filesystem::path& parent)
{
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        PreviewFolder folder(parent);
        const std::string root = folder.Root().string() + "\n";
        [[maybe_unused]] const ssize_t written = ::write(ends[1], root.data(), root.size());
        ::pause();
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string root;
    char c = 0;
    while (::read(ends[0], &c, 1) == 1 && c != '\n')
        root += c;
    ::close(ends[0]);
    const pid_t watcher = OnlyChildOf(child);
    const int watcherEnd = watcher > 0 ? static_cast<int>(::syscall(SYS_pidfd_open, watcher, 0)) : -1;
    EXPECT_GE(watcherEnd, 0) << "no watcher of " << child << " found";
    if (watcherEnd >= 0) {
        ::kill(watcher, SIGKILL);
        pollfd ended {watcherEnd, POLLIN, 0};
        while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {}
        ::close(watcherEnd);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return {child, root};
}

TEST(PreviewFolder, FoldersOfKilledProcessesAreRemovedByTheNextOne)
{
    namespace fs = std::filesystem;
    test::TestFolder parent;
    test::TestFolder outside;
    test::WriteBytes(outside / "kept.txt", "x");
    const auto [gone, left] = KilledWithAFolder(parent.Path());
    ASSERT_TRUE(fs::is_directory(left)) << left;
    EXPECT_EQ(left.filename().string().rfind("kelvora-preview-" + std::to_string(gone) + "-", 0), 0u) << left;
    // A link in it is taken away, never followed.
    fs::create_directory_symlink(outside.Path(), left / "link");
    // What is not the folder of a gone process of this user stays.
    const fs::path living = parent / "kelvora-preview-1-abcdef";  // init runs as long as the system
    const fs::path link = parent / ("kelvora-preview-" + std::to_string(gone) + "-linked");
    const fs::path foreign = parent / ("kelvora-previews-" + std::to_string(gone) + "-abcdef");
    const fs::path oldStyle = parent / "kelvora-preview-abcdef";
    const fs::path others = parent / ("kelvora-preview-" + std::to_string(gone) + "-others");
    for (const fs::path& folder : {living, foreign, oldStyle, others})
        fs::create_directory(folder);
    fs::create_directory_symlink(outside.Path(), link);
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);
    }

    {
        PreviewFolder next(parent.Path());
        EXPECT_FALSE(fs::exists(fs::symlink_status(left)));
        EXPECT_TRUE(fs::is_directory(next.Root()));
        EXPECT_TRUE(fs::exists(outside / "kept.txt"));
        EXPECT_TRUE(fs::is_symlink(link));
        for (const fs::path& folder : {living, foreign, oldStyle})
            EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_EQ(fs::is_directory(others), asRoot);
        // This process's own folder lives on while a second one is made.
        PreviewFolder another(parent.Path());
        EXPECT_TRUE(fs::is_directory(next.Root()));
    }
}

TEST(PreviewFolder, ANewerDesignReplacesTheDocuments)
{
    WrittenPreview preview;
    SkinSettings settings;
    settings.SetText(SettingId::MainBlockTextBg, "#123456");
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(settings, documents, log);
    preview.Folder().Write(documents, KELVORA_TEST_PROGRAM_FOLDER);
    EXPECT_NE(preview.Render(DocumentId::NoMenu).html.find("bgcolor=\"#123456\""), std::string::npos);
}

}  // namespace
}  // namespace kelvora
