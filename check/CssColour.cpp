/*
 * Turns the text of a style sheet colour into three 8-bit channels, or into nothing when the text
 * has no form it takes. The first or last character of the trimmed text picks one of three
 * readers: hex digits after '#', a function form ending in ')', or else a name looked up in a
 * sorted table. Each reader returns an empty optional at the first thing it cannot take, so a
 * half-read colour never gets out. A separate scan looks for characters that could end the
 * surrounding CSS or HTML and does not ask whether the text is a colour.
 */
#include "check/CssColour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kelvora {
namespace {

struct NamedColour {
    std::string_view name;
    // Packed as 0xRRGGBB, the layout FromPacked takes apart.
    std::uint32_t rgb;
};

// The colour names style sheets know, in alphabetical order for the search.
constexpr std::array<NamedColour, 148> kNamedColours = {{
    {"aliceblue", 0xF0F8FF},
    {"antiquewhite", 0xFAEBD7},
    {"aqua", 0x00FFFF},
    {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF},
    {"beige", 0xF5F5DC},
    {"bisque", 0xFFE4C4},
    {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD},
    {"blue", 0x0000FF},
    {"blueviolet", 0x8A2BE2},
    {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887},
    {"cadetblue", 0x5F9EA0},
    {"chartreuse", 0x7FFF00},
    {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50},
    {"cornflowerblue", 0x6495ED},
    {"cornsilk", 0xFFF8DC},
    {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF},
    {"darkblue", 0x00008B},
    {"darkcyan", 0x008B8B},
    {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xA9A9A9},
    {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B},
    {"darkolivegreen", 0x556B2F},
    {"darkorange", 0xFF8C00},
    {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000},
    {"darksalmon", 0xE9967A},
    {"darkseagreen", 0x8FBC8F},
    {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F},
    {"darkslategrey", 0x2F4F4F},
    {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3},
    {"deeppink", 0xFF1493},
    {"deepskyblue", 0x00BFFF},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1E90FF},
    {"firebrick", 0xB22222},
    {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22},
    {"fuchsia", 0xFF00FF},
    {"gainsboro", 0xDCDCDC},
    {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700},
    {"goldenrod", 0xDAA520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xADFF2F},
    {"grey", 0x808080},
    {"honeydew", 0xF0FFF0},
    {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C},
    {"indigo", 0x4B0082},
    {"ivory", 0xFFFFF0},
    {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA},
    {"lavenderblush", 0xFFF0F5},
    {"lawngreen", 0x7CFC00},
    {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6},
    {"lightcoral", 0xF08080},
    {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2},
    {"lightgray", 0xD3D3D3},
    {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3},
    {"lightpink", 0xFFB6C1},
    {"lightsalmon", 0xFFA07A},
    {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE},
    {"lightyellow", 0xFFFFE0},
    {"lime", 0x00FF00},
    {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6},
    {"magenta", 0xFF00FF},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD},
    {"mediumorchid", 0xBA55D3},
    {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371},
    {"mediumslateblue", 0x7B68EE},
    {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC},
    {"mediumvioletred", 0xC71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA},
    {"mistyrose", 0xFFE4E1},
    {"moccasin", 0xFFE4B5},
    {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080},
    {"oldlace", 0xFDF5E6},
    {"olive", 0x808000},
    {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500},
    {"orangered", 0xFF4500},
    {"orchid", 0xDA70D6},
    {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98},
    {"paleturquoise", 0xAFEEEE},
    {"palevioletred", 0xDB7093},
    {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9},
    {"peru", 0xCD853F},
    {"pink", 0xFFC0CB},
    {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1},
    {"saddlebrown", 0x8B4513},
    {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57},
    {"seashell", 0xFFF5EE},
    {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB},
    {"slateblue", 0x6A5ACD},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xFFFAFA},
    {"springgreen", 0x00FF7F},
    {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C},
    {"teal", 0x008080},
    {"thistle", 0xD8BFD8},
    {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE},
    {"wheat", 0xF5DEB3},
    {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00},
    {"yellowgreen", 0x9ACD32},
}};

bool IsCssBlank(char c)
{
    // Unlike std::isspace, this leaves out the vertical tab and does not depend on the locale.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Only moves the ends of the view, so the result points into the caller's text and must not
// outlive it. Text of nothing but blanks gives an empty view.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsCssBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCssBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char c)
{
    // Only ASCII letters change, whatever the locale; the bytes of other characters pass through
    // as they are.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which ReadHex takes as the sign to
// give up.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

RgbColour FromPacked(std::uint32_t rgb)
{
    // Each cast keeps the low 8 bits, so a shift leaves just its own channel: 0xFF6347 gives 0xFF,
    // 0x63 and 0x47.
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

std::optional<RgbColour> ReadHex(std::string_view digits)
{
    // Four and eight digits, the forms with transparency, are turned down here as well. The limit
    // also keeps the loop below inside the six places of values.
    if (digits.size() != 3 && digits.size() != 6)
        return std::nullopt;
    std::array<int, 6> values {};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        values[i] = HexDigit(digits[i]);
        if (values[i] < 0)
            return std::nullopt;
    }
    // A short form doubles each digit: d * 16 + d is d * 17, so f (15) becomes 255 and 8 becomes
    // 136, the same as 88 in the long form.
    if (digits.size() == 3)
        return RgbColour {static_cast<std::uint8_t>(values[0] * 17), static_cast<std::uint8_t>(values[1] * 17),
                          static_cast<std::uint8_t>(values[2] * 17)};
    return RgbColour {static_cast<std::uint8_t>(values[0] * 16 + values[1]),
                      static_cast<std::uint8_t>(values[2] * 16 + values[3]),
                      static_cast<std::uint8_t>(values[4] * 16 + values[5])};
}

std::optional<RgbColour> ReadName(std::string_view text)
{
    // The longest name in the table, lightgoldenrodyellow, has 20 characters, so longer text is
    // turned down before it is copied. A longer entry would need a higher limit here.
    if (text.size() > 20)
        return std::nullopt;
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    // lower_bound gives the first entry that is not before the name, which may be a different one:
    // "blu" lands on blue, hence the comparison that follows. The search relies on the order of
    // the table; an entry out of place could be missed.
    const auto found =
        std::lower_bound(kNamedColours.begin(), kNamedColours.end(), lower,
                         [](const NamedColour& entry, const std::string& name) { return entry.name < name; });
    if (found == kNamedColours.end() || found->name != lower)
        return std::nullopt;
    return FromPacked(found->rgb);
}

// One channel of rgb(): a number (0 to 255) or a percentage, as CSS writes numbers.
struct Channel {
    // The number as written: 50% is held as 50 with percent set, and a value out of range stays so
    // until ChannelByte.
    double value = 0;
    bool percent = false;
};

// Walks through the number by hand before strtod converts it, because strtod alone would also take
// what CSS does not, such as "0x10", "inf" or "nan", and would stop quietly at trailing
// characters.
std::optional<Channel> ReadChannel(std::string_view text)
{
    text = Trimmed(text);
    Channel channel;
    if (!text.empty() && text.back() == '%') {
        channel.percent = true;
        text.remove_suffix(1);
    }
    // CSS numbers: a sign, digits with at most one point, an optional exponent.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        std::size_t fraction = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i, ++fraction;
        // A point needs a digit after it: ".5" and "1.5" pass, "1." does not.
        if (fraction == 0)
            return std::nullopt;
        digits += fraction;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t exponent = 0;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9')
            ++j, ++exponent;
        // An 'e' without digits, as in "1e" or "1e+", makes the whole text no number.
        if (exponent == 0)
            return std::nullopt;
        i = j;
    }
    // Whatever is left over refuses the text: a unit, a second point, or the blank in "50 %",
    // which stays behind once the percent sign is cut off.
    if (i != text.size())
        return std::nullopt;
    // strtod needs a terminated string, and a view into the middle of the arguments has no end
    // mark of its own, hence the copy.
    channel.value = std::strtod(std::string(text).c_str(), nullptr);
    return channel;
}

std::uint8_t ChannelByte(const Channel& channel)
{
    // Percentages are scaled to 0 to 255 first; then values out of range are clamped, not refused.
    // 50% gives 127.5, which lround takes up to 128; 300 gives 255 and -5 gives 0.
    const double value = channel.percent ? channel.value * 255.0 / 100.0 : channel.value;
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

std::optional<RgbColour> ReadRgbFunction(std::string_view text)
{
    std::string_view arguments;
    // The bracket belongs to the name, so a blank before it, as in "rgb (1,2,3)", matches neither.
    // Both names lead to the same reading, so rgba() passes too as long as it holds just three
    // values.
    for (std::string_view name : {std::string_view("rgb("), std::string_view("rgba(")}) {
        if (text.size() > name.size() && text.back() == ')') {
            std::string head(text.substr(0, name.size()));
            std::transform(head.begin(), head.end(), head.begin(), Lower);
            if (head == name) {
                arguments = text.substr(name.size(), text.size() - name.size() - 1);
                break;
            }
        }
    }
    // Covers both text that matched no name and a function with nothing between its brackets.
    if (arguments.empty())
        return std::nullopt;
    // Either three values separated by commas, all numbers or all percentages, or three
    // separated by blanks. A fourth value, the transparency, is not taken.
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    // One comma anywhere settles the form. "1, 2 3" is then cut into "1" and "2 3", two parts, and
    // is refused further down.
    const bool commas = arguments.find(',') != std::string_view::npos;
    if (commas) {
        while (true) {
            const std::size_t comma = arguments.find(',');
            // Tested before each write, so a fourth part ends the reading instead of going past
            // the array. An empty part, as in "1,,3", is stored here and refused by ReadChannel.
            if (count == parts.size())
                return std::nullopt;
            parts[count++] = arguments.substr(0, comma);
            if (comma == std::string_view::npos)
                break;
            arguments.remove_prefix(comma + 1);
        }
    } else {
        arguments = Trimmed(arguments);
        // Each round cuts one word off the front and trims what follows, so a run of blanks counts
        // as one separator. In "1 2 3 / 0.5" the slash is the fourth word and the text is refused.
        while (!arguments.empty()) {
            std::size_t end = 0;
            while (end < arguments.size() && !IsCssBlank(arguments[end]))
                ++end;
            if (count == parts.size())
                return std::nullopt;
            parts[count++] = arguments.substr(0, end);
            arguments = Trimmed(arguments.substr(end));
        }
    }
    if (count != parts.size())
        return std::nullopt;
    std::array<Channel, 3> channels;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<Channel> channel = ReadChannel(parts[i]);
        if (!channel)
            return std::nullopt;
        channels[i] = *channel;
    }
    // Only the comma form insists on one kind: "rgb(10%, 20, 30)" is refused, while "rgb(10% 20
    // 30)" is read.
    if (commas && !(channels[0].percent == channels[1].percent && channels[1].percent == channels[2].percent))
        return std::nullopt;
    return RgbColour {ChannelByte(channels[0]), ChannelByte(channels[1]), ChannelByte(channels[2])};
}

}  // namespace

std::optional<RgbColour> ReadCssColour(std::string_view text)
{
    text = Trimmed(text);
    // front() and back() below need at least one character.
    if (text.empty())
        return std::nullopt;
    if (text.front() == '#')
        return ReadHex(text.substr(1));
    if (text.back() == ')')
        return ReadRgbFunction(text);
    return ReadName(text);
}

bool CouldBreakOut(std::string_view text)
{
    return text.find_first_of(";{}\"<>") != std::string_view::npos;
}

}  // namespace kelvora
