/*
 * Checks the table of settings and the object that holds their values. The table gives a setting
 * its kind: colour, integer, flag or text. That kind decides which setters and getters accept the
 * setting, how a field's text becomes its value and what text the documents receive. The tests of
 * the object start from a fresh SkinSettings with its defaults, so changing a default means
 * changing the expected values here too.
 */
#include "settings/SkinSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace kelvora {
namespace {

// A name that occurs twice makes insert return false, and looking up a name must lead back to its
// own id. A counter starts at 0 when its kind is first met; together they expect 51 + 5 + 4 + 2 =
// 62 settings, so adding a setting means raising its count here.
TEST(SettingTable, HoldsEachSettingOnceWithTheKindsOfTheWindow)
{
    std::set<std::string_view> names;
    std::map<SettingType, int> kinds;
    for (const SettingInfo& info : SettingTable()) {
        EXPECT_TRUE(names.insert(info.name).second) << info.name;
        EXPECT_EQ(FindSetting(info.name), info.id) << info.name;
        ++kinds[info.type];
    }
    EXPECT_EQ(kinds[SettingType::Colour], 51);
    EXPECT_EQ(kinds[SettingType::Integer], 5);
    EXPECT_EQ(kinds[SettingType::Flag], 4);
    EXPECT_EQ(kinds[SettingType::Text], 2);
    // The lookup is exact: "PageBg" is a setting, but its lower-case form finds nothing.
    EXPECT_FALSE(FindSetting("pagebg"));
    EXPECT_FALSE(FindSetting(""));
}

TEST(SkinSettings, StartsWithTheDefaults)
{
    const SkinSettings settings;
    EXPECT_EQ(settings.Text(SettingId::LeftBlockTitleBg), "#FFFFFF");
    EXPECT_EQ(settings.Text(SettingId::LeftBlockBorderColor), "#000000");
    EXPECT_EQ(settings.Text(SettingId::CalendarWeekdayText), "#FFFFFF");
    EXPECT_EQ(settings.Text(SettingId::InputBorder), "#FFFFFF");
    EXPECT_EQ(settings.Integer(SettingId::LeftBlockBorder), 0);
    EXPECT_EQ(settings.Integer(SettingId::TopWidth), 760);
    EXPECT_EQ(settings.Integer(SettingId::NoMenuWidth), 760);
    EXPECT_FALSE(settings.Flag(SettingId::NormalWidthPercent));
    EXPECT_EQ(settings.Text(SettingId::SkinName), "no_name_skin");
    EXPECT_EQ(settings.Text(SettingId::SiteName), "YOUR WWW");
}

TEST(SkinSettings, TakesFieldTextsByTheirKind)
{
    SkinSettings settings;
    // A colour keeps its blanks, whereas a number goes through the reading rule, where "7-" gives
    // 0 without an error. A flag is stricter and throws on a word it doesn't know.
    settings.SetFromFieldText(SettingId::PageBg, "  red ");
    settings.SetFromFieldText(SettingId::IndexWidth, "007");
    settings.SetFromFieldText(SettingId::NormalWidth, "7-");
    settings.SetFromFieldText(SettingId::IndexWidthPercent, "true");
    EXPECT_EQ(settings.Text(SettingId::PageBg), "  red ");
    EXPECT_EQ(settings.Integer(SettingId::IndexWidth), 7);
    EXPECT_EQ(settings.Integer(SettingId::NormalWidth), 0);
    EXPECT_TRUE(settings.Flag(SettingId::IndexWidthPercent));
    EXPECT_THROW(settings.SetFromFieldText(SettingId::TopWidthPercent, "yes"), std::invalid_argument);
}

TEST(SkinSettings, InsertsEachKindAsTheDocumentsWriteIt)
{
    SkinSettings settings;
    settings.SetInteger(SettingId::TopWidth, -1);
    settings.SetFlag(SettingId::TopWidthPercent, true);
    EXPECT_EQ(settings.InsertionText(SettingId::TopWidth), "-1");
    EXPECT_EQ(settings.InsertionText(SettingId::TopWidthPercent), "%");
    EXPECT_EQ(settings.InsertionText(SettingId::IndexWidthPercent), "");
    EXPECT_EQ(settings.InsertionText(SettingId::LeftBlockBorder), "0");
    EXPECT_EQ(settings.InsertionText(SettingId::SiteName), "YOUR WWW");
}

TEST(SkinSettings, RefusesAValueOfTheWrongKind)
{
    SkinSettings settings;
    // The setting's kind decides, not the content: "760" would read as a number, yet SetText
    // refuses it here. Such text goes in through SetFromFieldText.
    EXPECT_THROW(settings.SetText(SettingId::TopWidth, "760"), std::logic_error);
    EXPECT_THROW(settings.SetInteger(SettingId::PageBg, 1), std::logic_error);
    EXPECT_THROW(static_cast<void>(settings.Flag(SettingId::SiteName)), std::logic_error);
}

}  // namespace
}  // namespace kelvora
