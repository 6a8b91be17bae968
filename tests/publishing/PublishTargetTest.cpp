#include "publishing/PublishTarget.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelvora {
namespace {

struct GoodCase {
    const char* address;
    const char* user;
    const char* host;
    int port;
    const char* themeFolder;
    const char* name;
};

TEST(PublishTarget, ReadsTheAddressesThatNameASkinUnderTheme)
{
    const GoodCase cases[] = {
        {"sftp://anna@example.org/var/www/portal/theme/my_skin", "anna", "example.org", 22, "/var/www/portal/theme",
         "my_skin"},
        {"sftp://example.org:2222/theme/Zimowa", "", "example.org", 2222, "/theme", "Zimowa"},
        {"sftp://anna@[::1]:2200/srv/theme/a/", "anna", "::1", 2200, "/srv/theme", "a"},
        {"sftp://a%40b@host/~/public_html/theme/nowa%20sk%C3%B3rka", "a@b", "host", 22, "public_html/theme",
         "nowa sk\xc3\xb3rka"},
        // Letters beyond C1 stay letters, in UTF-8 ("ą" is C4 85) and in ISO-8859-2 ("ó" is F3).
        {"sftp://host/theme/%C4%85%F3", "", "host", 22, "/theme", "\xc4\x85\xf3"},
    };
    for (const GoodCase& good : cases) {
        SCOPED_TRACE(good.address);
        const PublishTarget target = ParsePublishTarget(good.address);
        EXPECT_EQ(target.user, good.user);
        EXPECT_EQ(target.host, good.host);
        EXPECT_EQ(target.port, good.port);
        EXPECT_EQ(target.themeFolder, good.themeFolder);
        EXPECT_EQ(target.name, good.name);
        EXPECT_EQ(ParsePublishTarget(target.Address()).LivePath(), target.LivePath());
    }
}

TEST(PublishTarget, RefusesWhatIsNoSingleSkinFolderUnderTheme)
{
    const std::pair<const char*, TargetProblem> cases[] = {
        {"ftp://host/theme/a", TargetProblem::NotSftp},
        {"/var/www/theme/a", TargetProblem::NotSftp},
        {"sftp:///theme/a", TargetProblem::NoHost},
        {"sftp://host:0/theme/a", TargetProblem::BadPort},
        {"sftp://host:65536/theme/a", TargetProblem::BadPort},
        {"sftp://host:22x/theme/a", TargetProblem::BadPort},
        {"sftp://host:/theme/a", TargetProblem::BadPort},
        {"sftp://host", TargetProblem::NoThemeFolder},
        {"sftp://host/var/www/a", TargetProblem::NoThemeFolder},
        {"sftp://host/var/www/themes/a", TargetProblem::NoThemeFolder},
        {"sftp://host/var/www/theme/..", TargetProblem::BadName},
        {"sftp://host/var/www/theme/.", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a%2F..", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a%0Ab", TargetProblem::BadName},
        {"sftp://host/var/www/../theme/a", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a%zz", TargetProblem::ControlCharacter},
        {"sftp://u%0A@host/theme/a", TargetProblem::ControlCharacter},
        // Every control character, C0, DEL and C1, in every part, written raw or as %XX.
        {"sftp://host/var/www/theme/a%C2%85b", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a\xC2\x85" "b", TargetProblem::ControlCharacter},
        {"sftp://host/var/www/theme/a%85b", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a%7Fb", TargetProblem::BadName},
        {"sftp://host/var/www/theme/a%1Bb", TargetProblem::BadName},
        {"sftp://host/var/%C2%9Bwww/theme/a", TargetProblem::ControlCharacter},
        {"sftp://host/var/%1B/theme/a", TargetProblem::ControlCharacter},
        {"sftp://host/var/\x7F/theme/a", TargetProblem::ControlCharacter},
        {"sftp://u%C2%80@host/theme/a", TargetProblem::ControlCharacter},
        {"sftp://u%9F@host/theme/a", TargetProblem::ControlCharacter},
        {"sftp://u\x1B@host/theme/a", TargetProblem::ControlCharacter},
        {"sftp://ho\xC2\x9Bst/theme/a", TargetProblem::ControlCharacter},
        {"sftp://ho\x07st/theme/a", TargetProblem::ControlCharacter},
        {"sftp://[ho\x1Bst]:22/theme/a", TargetProblem::ControlCharacter},
        {"sftp://host:2\xC2\x85" "2/theme/a", TargetProblem::ControlCharacter},
        {"sftp://anna:secret@host/theme/a", TargetProblem::PasswordInAddress},
    };
    for (const auto& [address, problem] : cases) {
        SCOPED_TRACE(address);
        try {
            ParsePublishTarget(address);
            ADD_FAILURE() << "accepted";
        } catch (const TargetError& error) {
            EXPECT_EQ(error.Problem(), problem);
        }
    }
}

}  // namespace
}  // namespace kelvora
