// A design as a short code: there and back for designs of every kind, short for the designs
// the program makes, and every damaged or foreign code refused without a setting changed.

#include "settings/DesignCode.h"

#include "RandomColours.h"
#include "design/BrandDesign.h"
#include "presets/Presets.h"
#include "settings/ColourText.h"

#include <gtest/gtest.h>

#include <random>

namespace kelvora {
namespace {

using S = SettingId;

// Settings of every kind a person or a skin read back may hold: colours in each form (and
// texts that are no colour), widths over the whole 32-bit range, flags, names.
SkinSettings RandomSettings(std::mt19937& engine)
{
    // Both ends are included, as uniform_int_distribution has them, so an index is drawn up to
    // size - 1.
    auto pick = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    const std::vector<std::string> odd = {"", "red", "white", "rgb(1, 2, 3)", "#abc", "#EeEeEe", "transparent",
                                          "red;}", "#12345", "ż#FFFFFF", std::string(64, 'F')};
    // Colour settings draw from this palette instead of each getting a colour of its own, so the
    // number of different colours varies from design to design. With a palette of one, they all
    // hold the same text.
    std::vector<std::string> palette;
    for (int i = pick(1, 60); i > 0; --i) {
        // The '#', six digits and the closing zero fill the eight bytes exactly; the number drawn
        // stops at 0xFFFFFF, so no digit is cut off.
        char text[8];
        std::snprintf(text, sizeof text, pick(0, 3) == 0 ? "#%06x" : "#%06X", pick(0, 0xFFFFFF));
        palette.push_back(pick(0, 5) == 0 ? odd[pick(0, static_cast<int>(odd.size()) - 1)] : text);
    }
    SkinSettings settings;
    for (const SettingInfo& info : SettingTable()) {
        switch (info.type) {
        case SettingType::Colour:
            settings.SetText(info.id, palette[pick(0, static_cast<int>(palette.size()) - 1)]);
            break;
        case SettingType::Integer:
            // About half the widths lie from -50 to 2000; the rest are raw engine output taken as
            // signed, so 0xFFFFFFFF becomes -1. A fixed setting keeps the value a new SkinSettings
            // has.
            if (!info.fixed)
                settings.SetInteger(info.id, pick(0, 1) ? pick(-50, 2000) : static_cast<std::int32_t>(engine()));
            break;
        case SettingType::Flag:
            settings.SetFlag(info.id, pick(0, 1) == 1);
            break;
        case SettingType::Text:
            settings.SetText(info.id, "name " + std::to_string(engine()));
            break;
        }
    }
    return settings;
}

TEST(DesignCode, CarriesEverySettingButTheNames)
{
    // The fixed seed brings a failing design back on the next run, but only with the same standard
    // library: uniform_int_distribution may draw differently in another.
    std::mt19937 engine(25);
    for (int i = 0; i < 2000; ++i) {
        const SkinSettings design = RandomSettings(engine);
        const std::string code = DesignCode(design);
        SkinSettings read;
        // The reader has names of its own before the code is applied. They must still stand
        // afterwards, while everything else comes from the design.
        read.SetText(S::SkinName, "moja");
        read.SetText(S::SiteName, "Mój serwis");
        ApplyDesignCode(code, read);
        SkinSettings expected = design;
        expected.SetText(S::SkinName, "moja");
        expected.SetText(S::SiteName, "Mój serwis");
        ASSERT_EQ(read, expected) << code;
        // The two objects differ in their names, so equal codes also show that the names have no
        // influence on the code.
        EXPECT_EQ(DesignCode(read), code);
        EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << code;
    }
}

// Every design the program makes writes its colours #RRGGBB: its code fits in 160 characters.
// The built-in designs and those made from a brand colour hold up to 25 colours apart; 51 colours
// all different need 264.
TEST(DesignCode, IsShortForTheDesignsTheProgramMakes)
{
    std::vector<SkinSettings> designs;
    for (const Preset& preset : Presets())
        designs.push_back(PresetSettings(preset));
    // Each round adds five designs, four for the pairings of mode and level and one from two
    // colours: 1000 on top of the presets.
    RandomColours random(7);
    for (int i = 0; i < 200; ++i) {
        for (DesignMode mode : {DesignMode::Light, DesignMode::Dark}) {
            for (ContrastLevel level : {ContrastLevel::AA, ContrastLevel::AAA})
                designs.push_back(MakeDesign({random.Next(), std::nullopt, mode, level}));
        }
        designs.push_back(MakeDesign({random.Next(), random.Next()}));
    }
    std::size_t longest = 0;
    for (const SkinSettings& design : designs)
        longest = std::max(longest, DesignCode(design).size());
    EXPECT_LE(longest, 160u);
    // Goes into the XML report, so the room left below 160 can be seen while the test still
    // passes.
    RecordProperty("longestCode", static_cast<int>(longest));
}

TEST(DesignCode, ReadsThroughWhitespaceAsAMailWrapsIt)
{
    const SkinSettings design = PresetSettings(Presets()[2]);
    const std::string code = DesignCode(design);
    std::string wrapped = "  ";
    // Puts a line break and blanks after every 20 characters and after the end: 45 characters
    // become pieces of 20, 20 and 5, as substr stops at the end by itself.
    for (std::size_t i = 0; i < code.size(); i += 20)
        wrapped += code.substr(i, 20) + "\r\n\t ";
    SkinSettings read;
    ApplyDesignCode(wrapped, read);
    EXPECT_EQ(DesignCode(read), code);
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
// The message need only be a part of what the error says.
struct RefusedCode {
    std::string name;
    std::string code;
    DesignCodeFault fault;
    std::string message;
};

// GoogleTest prints a parameter through this operator; it is found because it stands in the
// namespace of the type.
std::ostream& operator<<(std::ostream& stream, const RefusedCode& refused)
{
    return stream << refused.name;
}

// A code made by this generator, to damage.
std::string GoodCode()
{
    return DesignCode(PresetSettings(Presets()[1]));
}

std::vector<RefusedCode> RefusedCodes()
{
    // The cases cut at fixed places up to 11, and substr throws when the code is shorter than
    // that. The K2 case keeps the rest of a good code and still expects OtherVersion, not Damaged.
    const std::string good = GoodCode();
    return {
        {"Empty", "", DesignCodeFault::Empty, "is empty"},
        {"OnlyBlanks", " \n\t", DesignCodeFault::Empty, "is empty"},
        {"Foreign", "AbCdEfGh", DesignCodeFault::Foreign, "is no design code of this generator: one begins with K1"},
        {"LowerMark", "k" + good.substr(1), DesignCodeFault::Foreign, "is no design code"},
        {"MarkAlone", "K", DesignCodeFault::Foreign, "is no design code"},
        {"NewerVersion", "K2" + good.substr(2), DesignCodeFault::OtherVersion,
         "is a design code of version 2; this generator reads version 1"},
        {"Base64Padding", good + "=", DesignCodeFault::BadCharacter, "holds \"=\", which no design code holds"},
        {"PlainBase64", good.substr(0, 10) + "+" + good.substr(11), DesignCodeFault::BadCharacter, "holds \"+\""},
        {"PolishLetter", good.substr(0, 10) + "\xC5\xBC" + good.substr(10), DesignCodeFault::BadCharacter,
         "holds \"\xC5\xBC\""},
        {"Escape", good.substr(0, 10) + "\x1B" + good.substr(10), DesignCodeFault::BadCharacter, "holds \"\\x1B\""},
        {"CutShort", good.substr(0, good.size() - 3), DesignCodeFault::Damaged, "is damaged"},
        {"OnlyTheMark", "K1", DesignCodeFault::Damaged, "is damaged: it is cut short"},
        {"OneMore", good + "A", DesignCodeFault::Damaged, "is damaged"},
        {"TwoMore", good + "AA", DesignCodeFault::Damaged, "is damaged"},
        {"FourMore", good + "AAAA", DesignCodeFault::Damaged, "is damaged"},
        {"TwoSwapped", good.substr(0, 5) + good[6] + good[5] + good.substr(7), DesignCodeFault::Damaged, "is damaged"},
    };
}

class DesignCodeRefused : public testing::TestWithParam<RefusedCode> {};

TEST_P(DesignCodeRefused, ChangesNoSetting)
{
    // Swapping two equal characters leaves the good code as it was, which would be read, so there
    // is nothing to refuse.
    if (GetParam().name == "TwoSwapped" && GoodCode()[5] == GoodCode()[6])
        GTEST_SKIP();
    SkinSettings settings;
    // A value set beforehand makes a reset to the defaults visible too, not only a setting taken
    // from the refused code.
    settings.SetText(S::PageBg, "#123456");
    const SkinSettings before = settings;
    try {
        ApplyDesignCode(GetParam().code, settings);
        FAIL() << "read";
    } catch (const DesignCodeError& error) {
        EXPECT_EQ(error.Problem().fault, GetParam().fault);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
    EXPECT_EQ(settings, before);
}

INSTANTIATE_TEST_SUITE_P(Codes, DesignCodeRefused, testing::ValuesIn(RefusedCodes()),
                         [](const auto& info) { return info.param.name; });

// Every character of a code replaced by every other, and every one left out: none reads.
TEST(DesignCode, NoSingleSlipReads)
{
    const std::string good = GoodCode();
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    SkinSettings settings;
    std::size_t refused = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (char other : kAlphabet) {
            // The same character again would give the good code, which reads; the other 63 are
            // tried.
            if (other == good[at])
                continue;
            std::string slipped = good;
            slipped[at] = other;
            EXPECT_THROW(ApplyDesignCode(slipped, settings), DesignCodeError) << slipped;
            ++refused;
        }
        EXPECT_THROW(ApplyDesignCode(good.substr(0, at) + good.substr(at + 1), settings), DesignCodeError) << at;
    }
    // One object went through all the attempts, so a change made by any of them and not undone
    // would show here.
    EXPECT_EQ(settings, SkinSettings());
    // With 63 replacements at each place the count passes 60 times the length; an empty code would
    // give 0 > 0 and fail, so the loops cannot pass by doing nothing.
    EXPECT_GT(refused, 60u * good.size());
}

}  // namespace
}  // namespace kelvora
