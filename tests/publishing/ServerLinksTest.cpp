#include "PublishTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;
using test::FilesOf;
using test::FilesUnder;

// What a folder holds as the kernel sees it, links as links: each path with its kind, bytes
// or link target, and its count of hard links (a link made to a file outside changes that).
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> state;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        struct stat status {};
        ::lstat(entry.path().c_str(), &status);
        const std::string path = fs::relative(entry.path(), folder).string();
        if (S_ISLNK(status.st_mode))
            state[path] = "link to " + fs::read_symlink(entry.path()).string();
        else if (S_ISDIR(status.st_mode))
            state[path] = "folder";
        else
            state[path] = std::to_string(status.st_nlink) + " links: " + test::ReadBytes(entry.path());
    }
    return state;
}

// Every link under the live skin, its own link to a version folder aside.
std::vector<std::string> LinksInside(const fs::path& live)
{
    std::vector<std::string> links;
    const fs::path folder = fs::canonical(live);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            links.push_back(fs::relative(entry.path(), folder).string());
    }
    return links;
}

struct LinkCase {
    const char* what;
    bool switchByLink;
    // Made on the server by someone else in the folder the live name leads to (then the live
    // name itself made a link to what was moved out, where told); what a publish is to report,
    // as paths in the theme folder.
    std::function<void(const fs::path& live, const fs::path& outside)> make;
    std::vector<std::string> reported;
    // A linked folder makes the whole version new; a linked file is the only one sent again.
    std::size_t kept = 0;
    bool linksTheSkinFolder = false;
};

void PrintTo(const LinkCase& linkCase, std::ostream* out)
{
    *out << linkCase.what;
}

void MoveOutAndLink(const fs::path& inside, const fs::path& outside)
{
    fs::rename(inside, outside);
    fs::create_symlink(outside, inside);
}

const LinkCase kLinkCases[] = {
    {"a picture folder linked outside", false,
     [](const fs::path& live, const fs::path& outside) { MoveOutAndLink(live / "gfx", outside / "gfx"); },
     {"my_skin/gfx"}},
    {"a picture folder linked outside, switched by link", true,
     [](const fs::path& live, const fs::path& outside) { MoveOutAndLink(live / "gfx", outside / "gfx"); },
     {"my_skin/gfx"}},
    {"both picture folders linked outside", false,
     [](const fs::path& live, const fs::path& outside) {
         MoveOutAndLink(live / "gfx", outside / "gfx");
         MoveOutAndLink(live / "kv_img", outside / "kv_img");
     },
     {"my_skin/gfx", "my_skin/kv_img"}},
    {"a picture linked outside", false,
     [](const fs::path& live, const fs::path& outside) {
         MoveOutAndLink(live / "kv_img" / "logo.gif", outside / "logo.gif");
     },
     {"my_skin/kv_img/logo.gif"}, 38},
    {"a document linked outside", true,
     [](const fs::path& live, const fs::path& outside) { MoveOutAndLink(live / "style.css", outside / "style.css"); },
     {"my_skin/style.css"}, 38},
    {"the skin folder itself linked outside", false,
     [](const fs::path& live, const fs::path& outside) { fs::rename(live, outside / "skin"); }, {"my_skin"}, 0, true},
    {"the skin folder itself linked outside, switched by link", true,
     [](const fs::path& live, const fs::path& outside) { fs::rename(live, outside / "skin"); }, {"my_skin"}, 0, true},
};

class ServerLinks : public testing::TestWithParam<LinkCase> {
protected:
    test::TestFolder folder_;
    test::PublishedSite site_ {folder_.Path()};
    test::ScriptedQuestions questions_;
    const std::vector<SkinFile> first_ = test::SkinWith({});
    const std::vector<SkinFile> second_ = test::SkinWith({"PageBg=#102030", "SiteName=Druga strona"});
};

// Three publishes and a step back over a skin that someone linked out of the theme folder on
// the server: nothing outside changes, not even a file's count of hard links, and the live
// skin the publishes leave is a whole skin of real folders and files.
TEST_P(ServerLinks, NothingOutsideTheThemeFolderChanges)
{
    const LinkCase& linkCase = GetParam();
    site_.options.switchByLink = linkCase.switchByLink;
    PublishSkin(first_, site_.target, site_.options, questions_);
    const fs::path outside = folder_ / "outside";
    fs::create_directories(outside);
    const fs::path resolved = fs::canonical(site_.Live());
    linkCase.make(resolved, outside);
    if (linkCase.linksTheSkinFolder) {
        fs::remove(site_.Live());
        fs::create_symlink(outside / "skin", site_.Live());
    }
    const std::map<std::string, std::string> before = Snapshot(outside);
    ASSERT_FALSE(before.empty());

    // Read as --from reads it: the links told, nothing read through them.
    const LiveSkin live = ReadLiveSkin(site_.target, SkinFilePaths(), site_.options, questions_);
    EXPECT_EQ(live.linksLeft, linkCase.reported);
    for (const SkinFile& file : live.files) {
        for (const std::string& link : linkCase.reported)
            EXPECT_FALSE(("my_skin/" + file.path).starts_with(link)) << file.path << " read through " << link;
    }

    // The same skin as the live one: published anew all the same, as a whole new version.
    const PublishReport same = PublishSkin(first_, site_.target, site_.options, questions_);
    EXPECT_FALSE(same.unchanged);
    EXPECT_EQ(same.filesKept, linkCase.kept);
    EXPECT_EQ(same.linksLeft, linkCase.reported);
    EXPECT_EQ(FilesUnder(site_.Live()), FilesOf(first_));
    EXPECT_EQ(LinksInside(site_.Live()), std::vector<std::string>());
    EXPECT_EQ(Snapshot(outside), before) << "after the first publish";

    const PublishReport changed = PublishSkin(second_, site_.target, site_.options, questions_);
    EXPECT_EQ(changed.linksLeft, std::vector<std::string>()) << "the links are reported once";
    EXPECT_EQ(FilesUnder(site_.Live()), FilesOf(second_));
    EXPECT_EQ(Snapshot(outside), before) << "after the second publish";

    PublishSkin(first_, site_.target, site_.options, questions_);
    EXPECT_EQ(FilesUnder(site_.Live()), FilesOf(first_));
    EXPECT_EQ(Snapshot(outside), before) << "after the third publish";

    RollBackSkin(site_.target, site_.options, questions_);
    EXPECT_EQ(FilesUnder(site_.Live()), FilesOf(second_));
    EXPECT_EQ(LinksInside(site_.Live()), std::vector<std::string>());
    EXPECT_EQ(Snapshot(outside), before) << "after the step back";
}

INSTANTIATE_TEST_SUITE_P(Cases, ServerLinks, testing::ValuesIn(kLinkCases),
                         [](const testing::TestParamInfo<LinkCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

}  // namespace
}  // namespace kelvora
