/*
 * Packs a design's settings into a short text code and restores them from one. For writing,
 * DesignCode walks the setting table and packs each carried value into bits, then SealedDesignCode
 * adds a checksum, turns the bytes into letters and puts the mark and version in front.
 * ApplyDesignCode undoes these steps in reverse and hands the bits to ReadSettings. The bits hold
 * no setting ids or separators, so writer and reader must walk the same table in the same order
 * and grow the same list of seen texts. A code that fails a check ends in a thrown
 * DesignCodeError.
 */
#include "settings/DesignCode.h"

#include "settings/Utf8.h"
#include "settings/ValueRules.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace kelvora {
namespace {

constexpr char kMark = 'K';
// A character's position here is its six-bit value, so the order is part of the format: reordering
// would change what existing codes mean.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Must agree with the loop in SealedDesignCode, which appends the 24-bit checksum as three bytes.
constexpr std::size_t kChecksumBytes = 3;
// The width of a number's bits, before them: numbers have from 1 to 32.
constexpr int kWidthBits = 5;

// Names stay out of the code, so applying someone else's design leaves the names already in the
// settings alone.
bool IsName(SettingId id)
{
    return id == SettingId::SkinName || id == SettingId::SiteName;
}

// The settings a code carries, in table order: neither the names nor a setting fixed at its
// default, which every design holds alike.
bool Carried(const SettingInfo& info)
{
    return !IsName(info.id) && !info.fixed;
}

// Appends bits to a byte string, highest bit first. Put(1, 1) followed by Put(5, 3) gives the bits
// 1101, held as the byte 0xD0.
class BitWriter {
public:
    // Takes the low bits of value and ignores those above; bits may be at most 64, since a larger
    // shift would be undefined.
    void Put(std::uint64_t value, int bits)
    {
        for (int bit = bits - 1; bit >= 0; --bit) {
            // A new byte starts as zero, so only one bits need setting and whatever is left of the
            // last byte is the zero padding that BitReader::AtEnd expects.
            if (filled_ % 8 == 0)
                bytes_.push_back(0);
            if ((value >> bit) & 1u)
                bytes_.back() = static_cast<char>(static_cast<unsigned char>(bytes_.back()) | (0x80u >> (filled_ % 8)));
            ++filled_;
        }
    }

    // A number as the width of its bits less one, then the bits: 0 takes one bit, and a
    // number of all 32 bits fits the width's five.
    void PutNumber(std::uint32_t value)
    {
        // For 5 the width ends at 3, so 00010 and then 101 are written, eight bits in all. The
        // test against 32 comes first because shifting a 32-bit value by 32 is undefined.
        int width = 1;
        while (width < 32 && (value >> width) != 0)
            ++width;
        Put(static_cast<std::uint64_t>(width - 1), kWidthBits);
        Put(value, width);
    }

    std::string Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t filled_ = 0;
};

// Reads back what BitWriter wrote, in the same bit order. It keeps a view, so the bytes must
// outlive the reader.
class BitReader {
public:
    explicit BitReader(std::string_view bytes) : bytes_(bytes) {}

    // Gives nothing when fewer bits are left than asked for, and then does not move; asking for 0
    // bits succeeds with the value 0.
    std::optional<std::uint64_t> Take(int bits)
    {
        if (bits < 0 || bits > 64 || read_ + static_cast<std::size_t>(bits) > bytes_.size() * 8)
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bits; ++i, ++read_) {
            const auto byte = static_cast<unsigned char>(bytes_[read_ / 8]);
            value = (value << 1) | ((byte >> (7 - read_ % 8)) & 1u);
        }
        return value;
    }

    // Undoes PutNumber. The width has five bits, so with the added one it is 1 to 32 and the
    // result fits 32 bits.
    std::optional<std::uint64_t> TakeNumber()
    {
        const std::optional<std::uint64_t> width = Take(kWidthBits);
        if (!width)
            return std::nullopt;
        return Take(static_cast<int>(*width) + 1);
    }

    // Only the padding to a whole byte is left, and it is zero.
    bool AtEnd()
    {
        // Eight or more bits left would mean a whole byte that no setting accounts for, so even
        // zero bytes at the end are refused.
        const std::size_t left = bytes_.size() * 8 - read_;
        return left < 8 && Take(static_cast<int>(left)) == 0u;
    }

private:
    std::string_view bytes_;
    std::size_t read_ = 0;
};

// The bits needed to tell count things apart.
int IndexBits(std::size_t count)
{
    // Rounds up to a power of two: 2 things need 1 bit, 3 need 2, 5 need 3, and a single thing
    // needs none.
    int bits = 0;
    while ((std::size_t {1} << bits) < count)
        ++bits;
    return bits;
}

// The CRC-24 of OpenPGP's armour: every change within 24 bits in a row, so every slip of one
// or of four characters, changes it.
std::uint32_t Crc24(std::string_view bytes)
{
    std::uint32_t crc = 0xB704CEu;
    for (unsigned char byte : bytes) {
        crc ^= static_cast<std::uint32_t>(byte) << 16;
        for (int bit = 0; bit < 8; ++bit) {
            crc <<= 1;
            // The bit carried out to position 24 is also set in the constant, so the exclusive or
            // clears it and the remainder stays within 24 bits.
            if (crc & 0x1000000u)
                crc ^= 0x1864CFBu;
        }
    }
    return crc & 0xFFFFFFu;
}

// The checksum covers the version and the length too: without the length, a zero byte put
// after the checksum would leave one that still matches.
std::uint32_t Checksum(int version, std::string_view payload)
{
    // The length goes in as its low 16 bits, high byte first: version 1 with 300 payload bytes
    // puts 01 01 2C before the payload.
    std::string covered;
    covered += static_cast<char>(version);
    covered += static_cast<char>((payload.size() >> 8) & 0xFF);
    covered += static_cast<char>(payload.size() & 0xFF);
    covered += payload;
    return Crc24(covered);
}

// Small negative widths as small numbers: 0, -1, 1, -2, ... as 0, 1, 2, 3, ...
std::uint32_t ZigZag(std::int32_t value)
{
    // The shift is done unsigned, so the lowest 32-bit integer works too: it shifts to 0 and
    // becomes 0xFFFFFFFF, which takes the full 32 bits.
    return (static_cast<std::uint32_t>(value) << 1) ^ static_cast<std::uint32_t>(value < 0 ? -1 : 0);
}

// The low bit tells the sign: 3 halves to 1, and flipping all its bits gives -2; 2 halves to 1 and
// stays 1.
std::int32_t FromZigZag(std::uint32_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>((value >> 1) ^ (0u - (value & 1u))));
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// How a code writes #RRGGBB: in capitals, or in small letters (digits alone count as either).
enum class HexCase { Upper, Lower };

// A colour written #RRGGBB in the code's case, as 24 bits; anything else is carried as text.
std::optional<unsigned> TableColour(std::string_view text, HexCase hexCase)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    // The digits are kept in written order, with red highest: "#FF0000" gives 0xFF0000, whereas
    // ColourValue puts red in the low byte. The two kinds of number must not be mixed.
    unsigned value = 0;
    bool upper = false;
    bool lower = false;
    for (char c : text.substr(1)) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        upper = upper || (c >= 'A' && c <= 'F');
        lower = lower || (c >= 'a' && c <= 'f');
        value = value << 4 | static_cast<unsigned>(digit);
    }
    // A letter of the other case rules the colour out, since the 24 bits cannot hold the case and
    // the text would come back changed. Mixed case such as "#aB0000" therefore fits neither.
    if (hexCase == HexCase::Upper ? lower : upper)
        return std::nullopt;
    return value;
}

// Turns the 24 bits back into exactly the text that TableColour accepted, provided the same case
// is given.
std::string TableColourText(unsigned entry, HexCase hexCase)
{
    const char* digits = hexCase == HexCase::Lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string text = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        text += digits[(entry >> shift) & 0xF];
    return text;
}

// Three bytes become four characters; a last group of one or two bytes becomes two or three, with
// no "=" to fill it up. The single byte 0xFF gives "_w".
std::string Base64Url(std::string_view bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t group = 0;
        const std::size_t taken = std::min<std::size_t>(3, bytes.size() - i);
        for (std::size_t j = 0; j < 3; ++j)
            group = group << 8 | (j < taken ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        for (std::size_t j = 0; j < taken + 1; ++j)
            text += kAlphabet[(group >> (18 - 6 * j)) & 0x3F];
    }
    return text;
}

// Expects text that Compact has checked: a character outside the alphabet would not be found, and
// its bogus position would end up in the bits.
std::optional<std::string> FromBase64Url(std::string_view text)
{
    // One character over a multiple of four carries six bits, too few for a byte, so no encoding
    // has that length.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::string bytes;
    // Older bits are shifted out at the top, which does no harm: fewer than eight bits are pending
    // after each step. Checking the remainder keeps "_x" from passing as another spelling of "_w".
    std::uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        group = group << 6 | static_cast<std::uint32_t>(kAlphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    // The bits past the last whole byte are zero in a code this generator wrote.
    if ((group & ((1u << bits) - 1)) != 0)
        return std::nullopt;
    return bytes;
}

// The English text is a predicate without its subject, such as "is empty"; the fault, version and
// character go along as separate data.
[[noreturn]] void Refuse(DesignCodeFault fault, const std::string& english, int version = 0, std::string character = {})
{
    throw DesignCodeError({fault, version, std::move(character)}, english);
}

// The code less its whitespace, checked character by character.
std::string Compact(std::string_view code)
{
    std::string compact;
    for (std::size_t i = 0; i < code.size();) {
        // At least one byte is taken each time, so the loop moves on even where no sequence length
        // is found. Taking whole sequences lets the message show a complete character, not a stray
        // byte.
        const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(code, i));
        const std::string_view character = code.substr(i, length);
        i += length;
        if (character == " " || character == "\t" || character == "\n" || character == "\r" || character == "\f"
            || character == "\v")
            continue;
        if (character.size() != 1 || (character[0] != kMark && kAlphabet.find(character[0]) == std::string_view::npos))
            Refuse(DesignCodeFault::BadCharacter,
                   "holds \"" + WithVisibleControls(character) + "\", which no design code holds: they are letters, digits, - and _",
                   0, std::string(character));
        compact += character;
    }
    return compact;
}

// For bits that passed the checksum but make no sense, which points to a different writer and not
// to a slip in copying.
[[noreturn]] void Unreadable()
{
    Refuse(DesignCodeFault::Unreadable, "is damaged: its checksum matches, but it holds no design this generator wrote");
}

// A colour or text: one seen before by its place among them, or a new one, #RRGGBB (the
// next place) or any text (the place after), written right there.
std::string ReadValue(BitReader& bits, std::vector<std::string>& seen, HexCase hexCase)
{
    // With three texts seen there are five choices in three bits: 0 to 2 repeat a text, 3
    // announces a colour, 4 announces other text, and 5 to 7 are refused.
    const std::optional<std::uint64_t> index = bits.Take(IndexBits(seen.size() + 2));
    if (!index || *index > seen.size() + 1)
        Unreadable();
    if (*index < seen.size())
        return seen[*index];
    std::string value;
    if (*index == seen.size()) {
        const std::optional<std::uint64_t> colour = bits.Take(24);
        if (!colour)
            Unreadable();
        value = TableColourText(static_cast<unsigned>(*colour), hexCase);
    } else {
        const std::optional<std::uint64_t> length = bits.TakeNumber();
        // The length is bounded before any byte is read; the factor four is the longest UTF-8
        // sequence.
        if (!length || *length > 4 * MaxValueLength(SettingType::Colour))
            Unreadable();
        for (std::uint64_t j = 0; j < *length; ++j) {
            const std::optional<std::uint64_t> byte = bits.Take(8);
            if (!byte)
                Unreadable();
            value += static_cast<char>(*byte);
        }
        // A text the code could have written as #RRGGBB, or one seen before, is no code's.
        if (!IsValidUtf8(value) || CheckValue(SettingType::Colour, value).fault != ValueFault::None
            || TableColour(value, hexCase) || std::find(seen.begin(), seen.end(), value) != seen.end())
            Unreadable();
    }
    // The writer points back to a text it has already written, so one spelled out a second time is
    // refused.
    if (std::find(seen.begin(), seen.end(), value) != seen.end())
        Unreadable();
    // The list has to grow exactly as in DesignCode, because its size sets the width and meaning
    // of the next index.
    seen.push_back(value);
    return value;
}

SkinSettings ReadSettings(std::string_view payload, const SkinSettings& start)
{
    BitReader bits(payload);
    const std::optional<std::uint64_t> lower = bits.Take(1);
    if (!lower)
        Unreadable();
    const HexCase hexCase = *lower ? HexCase::Lower : HexCase::Upper;
    std::vector<std::string> seen;
    // Works on a copy, so names keep their values from start and a refusal halfway leaves the
    // caller's settings untouched.
    SkinSettings settings = start;
    for (const SettingInfo& info : SettingTable()) {
        // Fixed settings take no bits; they are put back to their default whatever start held.
        if (info.fixed) {
            settings.SetFromFieldText(info.id, info.defaultText);
            continue;
        }
        if (!Carried(info))
            continue;
        switch (info.type) {
        case SettingType::Colour:
        case SettingType::Text:
            settings.SetText(info.id, ReadValue(bits, seen, hexCase));
            break;
        case SettingType::Integer: {
            const std::optional<std::uint64_t> number = bits.TakeNumber();
            if (!number)
                Unreadable();
            settings.SetInteger(info.id, FromZigZag(static_cast<std::uint32_t>(*number)));
            break;
        }
        case SettingType::Flag: {
            const std::optional<std::uint64_t> flag = bits.Take(1);
            if (!flag)
                Unreadable();
            settings.SetFlag(info.id, *flag == 1);
            break;
        }
        }
    }
    if (!bits.AtEnd())
        Unreadable();
    return settings;
}

// The case most of the #RRGGBB colours are written in.
HexCase CaseOf(const SkinSettings& settings)
{
    // Each colour votes: "#12ab34" adds one, "#12AB34" takes one away, "#123456" counts for
    // neither, and a tie gives capitals. The choice matters for length: a colour in the code's
    // case takes 24 bits after its index, one in the other case 64 as text.
    int lower = 0;
    for (const SettingInfo& info : SettingTable()) {
        if (Carried(info) && info.type == SettingType::Colour && TableColour(settings.Text(info.id), HexCase::Lower))
            lower += TableColour(settings.Text(info.id), HexCase::Upper) ? 0 : 1;
        else if (Carried(info) && info.type == SettingType::Colour && TableColour(settings.Text(info.id), HexCase::Upper))
            --lower;
    }
    return lower > 0 ? HexCase::Lower : HexCase::Upper;
}

}  // namespace

// ReadSettings is the mirror of this walk; a change to the order, the widths or the carried
// settings here has to be made there too, and makes older codes unreadable under the same version.
std::string DesignCode(const SkinSettings& settings)
{
    const HexCase hexCase = CaseOf(settings);
    BitWriter bits;
    bits.Put(hexCase == HexCase::Lower ? 1 : 0, 1);
    std::vector<std::string> seen;
    for (const SettingInfo& info : SettingTable()) {
        if (!Carried(info))
            continue;
        switch (info.type) {
        case SettingType::Colour:
        case SettingType::Text: {
            const std::string& text = settings.Text(info.id);
            // Worked out before the text joins the list, as the reader does; the two extra places
            // stand for a new colour and a new text.
            const int indexBits = IndexBits(seen.size() + 2);
            const auto found = std::find(seen.begin(), seen.end(), text);
            if (found != seen.end()) {
                bits.Put(static_cast<std::uint64_t>(found - seen.begin()), indexBits);
                break;
            }
            if (const std::optional<unsigned> colour = TableColour(text, hexCase)) {
                bits.Put(seen.size(), indexBits);
                bits.Put(*colour, 24);
            } else {
                bits.Put(seen.size() + 1, indexBits);
                bits.PutNumber(static_cast<std::uint32_t>(text.size()));
                for (unsigned char byte : text)
                    bits.Put(byte, 8);
            }
            seen.push_back(text);
            break;
        }
        case SettingType::Integer:
            bits.PutNumber(ZigZag(settings.Integer(info.id)));
            break;
        case SettingType::Flag:
            bits.Put(settings.Flag(info.id) ? 1 : 0, 1);
            break;
        }
    }
    return SealedDesignCode(bits.Bytes());
}

std::string SealedDesignCode(std::string_view packed)
{
    std::string payload(packed);
    // Computed before the loop below lengthens payload, as the checksum does not cover its own
    // bytes.
    const std::uint32_t crc = Checksum(kDesignCodeVersion, payload);
    for (int shift = 16; shift >= 0; shift -= 8)
        payload += static_cast<char>((crc >> shift) & 0xFF);
    // The version must stay a single digit: ApplyDesignCode reads one character for it and starts
    // the body right after.
    return std::string(1, kMark) + std::to_string(kDesignCodeVersion) + Base64Url(payload);
}

void ApplyDesignCode(std::string_view code, SkinSettings& settings)
{
    const std::string compact = Compact(code);
    if (compact.empty())
        Refuse(DesignCodeFault::Empty, "is empty");
    // The size is tested first, so both characters exist when they are looked at.
    if (compact.size() < 2 || compact[0] != kMark || compact[1] < '0' || compact[1] > '9')
        Refuse(DesignCodeFault::Foreign, "is no design code of this generator: one begins with K1");
    const int version = compact[1] - '0';
    // Checked before decoding, so a code of another version is reported as such and not as
    // damaged.
    if (version != kDesignCodeVersion)
        Refuse(DesignCodeFault::OtherVersion,
               "is a design code of version " + std::to_string(version) + "; this generator reads version "
                   + std::to_string(kDesignCodeVersion),
               version);
    const std::optional<std::string> bytes = FromBase64Url(std::string_view(compact).substr(2));
    // At least one payload byte must remain besides the checksum, so the shortest body that passes
    // is four bytes, or six characters. This also keeps the subtraction below from wrapping round.
    if (!bytes || bytes->size() <= kChecksumBytes)
        Refuse(DesignCodeFault::Damaged, "is damaged: it is cut short or a character is missing or extra");
    const std::string_view payload = std::string_view(*bytes).substr(0, bytes->size() - kChecksumBytes);
    // The last three bytes are put together high byte first, the order in which SealedDesignCode
    // wrote them.
    std::uint32_t written = 0;
    for (std::size_t i = payload.size(); i < bytes->size(); ++i)
        written = written << 8 | static_cast<unsigned char>((*bytes)[i]);
    if (Checksum(version, payload) != written)
        Refuse(DesignCodeFault::Damaged, "is damaged: its checksum does not match; a character is wrong, missing or extra");
    // Assigned once everything has been read, so a refused code throws earlier and leaves settings
    // as they were.
    settings = ReadSettings(payload, settings);
}

}  // namespace kelvora
