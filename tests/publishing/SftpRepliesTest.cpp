/*
 * Builds SFTP answers byte by byte and checks that reading them never goes past the bytes they
 * hold. U32, U64 and Text encode single fields, and Packet frames them with a length, type and
 * identifier. The framing cases run whole streams through SftpReplyReader::Batch, which must match
 * each answer to its request or refuse the batch. The field tests skip the framing and build an
 * SftpReply directly, then ask it for text, status, attributes or names.
 */
#include "publishing/SftpReplies.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelvora {
namespace {

// The identifier of a batch's first request; request i has kFirst + i. It lies far from 1, which a
// case below uses as an identifier from outside the batch.
constexpr std::uint32_t kFirst = 0x4b560000;

// Highest byte first, as SFTP sends its numbers: 1000 becomes 00 00 03 E8. The shift is signed
// because the loop ends when it reaches -8.
std::string U32(std::uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// The high half goes first, and the second cast drops it from the low one: 1234 becomes 00 00 00
// 00 00 00 04 D2.
std::string U64(std::uint64_t value)
{
    return U32(static_cast<std::uint32_t>(value >> 32)) + U32(static_cast<std::uint32_t>(value));
}

// The length comes before the bytes and no terminator follows, so "abc" takes seven bytes and an
// empty text four zero bytes.
std::string Text(const std::string& text)
{
    return U32(static_cast<std::uint32_t>(text.size())) + text;
}

// The length counts the type (1 byte), the identifier (4) and the fields, but not itself.
// Text("h") is 5 bytes of fields, so the length says 10 and the packet takes 14.
std::string Packet(unsigned char type, std::uint32_t id, const std::string& fields)
{
    return U32(static_cast<std::uint32_t>(5 + fields.size())) + static_cast<char>(type) + U32(id) + fields;
}

// A status answer's fields: code, message and language tag, 19 bytes in all. It must stay above
// kFramingCases, which copies it while the file's globals are initialized in order.
const std::string kOk = U32(sftp::kOk) + Text("Success") + Text("");

struct FramingCase {
    const char* what;
    // How many answers Batch is asked for, chosen apart from how many packets the bytes hold: the
    // cut and duplicate cases rely on the difference.
    std::size_t count;
    std::string bytes;
    // The answers' types in the order of the requests; empty when the reading refuses.
    std::vector<unsigned char> types;
};

// GoogleTest finds this by the argument's type, so it must stay in FramingCase's namespace;
// otherwise a failure shows the struct's raw bytes.
void PrintTo(const FramingCase& framing, std::ostream* out)
{
    *out << framing.what;
}

// The refused lengths sit at the limits: 4 is one less than type and identifier need, and
// kLongestPacket + 1 is one too many. In "cut inside the body" the length promises 24 bytes, but
// the 12 kept leave only 8 after it.
const FramingCase kFramingCases[] = {
    {"answers in order", 2, Packet(sftp::kStatus, kFirst, kOk) + Packet(sftp::kHandle, kFirst + 1, Text("h")),
     {sftp::kStatus, sftp::kHandle}},
    {"answers out of order go to their requests", 3,
     Packet(sftp::kData, kFirst + 2, Text("x")) + Packet(sftp::kStatus, kFirst, kOk)
         + Packet(sftp::kHandle, kFirst + 1, Text("h")),
     {sftp::kStatus, sftp::kHandle, sftp::kData}},
    {"an empty batch reads nothing", 0, "", {}},
    {"a type nobody asked for is still an answer", 1, Packet(250, kFirst, ""), {250}},
    {"one request answered twice", 2, Packet(sftp::kStatus, kFirst, kOk) + Packet(sftp::kStatus, kFirst, kOk), {}},
    {"an identifier before the batch", 1, Packet(sftp::kStatus, kFirst - 1, kOk), {}},
    {"an identifier after the batch", 2, Packet(sftp::kStatus, kFirst + 2, kOk), {}},
    {"libssh's own identifier", 1, Packet(sftp::kStatus, 1, kOk), {}},
    {"a length shorter than type and identifier", 1, U32(4) + std::string(4, '\x65'), {}},
    {"a length of nothing", 1, U32(0), {}},
    {"a length beyond any answer", 1, U32(0xFFFFFFFF) + "\x65", {}},
    {"a length one past the longest answer", 1, U32(SftpReplyReader::kLongestPacket + 1) + "\x65", {}},
    {"cut inside the length", 1, std::string("\0\0", 2), {}},
    {"cut inside the body", 1, Packet(sftp::kStatus, kFirst, kOk).substr(0, 12), {}},
    {"cut before the last answer", 2, Packet(sftp::kStatus, kFirst, kOk), {}},
};

class SftpFraming : public testing::TestWithParam<FramingCase> {};

TEST_P(SftpFraming, EachRequestGetsItsOwnAnswerOrTheBatchIsRefused)
{
    const FramingCase& framing = GetParam();
    SftpTextSource source(framing.bytes);
    SftpReplyReader reader(source);
    // Empty types alone do not mean a refusal: a batch of no requests also has none and must
    // return normally.
    if (framing.types.empty() && framing.count > 0) {
        EXPECT_THROW(reader.Batch(kFirst, framing.count), SftpProtocolError);
        return;
    }
    const std::vector<SftpReply> replies = reader.Batch(kFirst, framing.count);
    std::vector<unsigned char> types;
    // Position and index must agree whatever the order of arrival: answers for kFirst + 2, kFirst
    // and kFirst + 1 come back as status, handle, data.
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].index, i);
        types.push_back(replies[i].type);
    }
    EXPECT_EQ(types, framing.types);
}

INSTANTIATE_TEST_SUITE_P(Cases, SftpFraming, testing::ValuesIn(kFramingCases),
                         [](const testing::TestParamInfo<FramingCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a test
                             // name, and each name once, so two cases must differ in more than
                             // punctuation.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// What one answer's fields give, whatever they hold.
TEST(SftpReplyFields, TextStatusAndAttributesStayWithinTheirBytes)
{
    struct Case {
        const char* what;
        unsigned char type;
        std::string fields;
        // No value means the fields give no text; an empty string means a text of length zero, as
        // U32(0) gives in the last case.
        std::optional<std::string> text;
        int status;
    };
    // A length is checked against the bytes left after it: "ab" is read and the "zz" behind it
    // ignored, while 10 with three bytes left gives nothing. For 0xFFFFFFFF, adding the 4 bytes of
    // the length in 32 bits would wrap to 3 and seem to fit.
    const Case cases[] = {
        {"a handle", sftp::kHandle, Text("abc"), "abc", sftp::kBadMessage},
        {"data with bytes after it", sftp::kData, Text("ab") + "zz", "ab", sftp::kBadMessage},
        {"data longer than it says", sftp::kData, U32(10) + "abc", std::nullopt, sftp::kBadMessage},
        {"data length far beyond", sftp::kData, U32(0xFFFFFFFF) + "abc", std::nullopt, sftp::kBadMessage},
        {"no length at all", sftp::kHandle, "ab", std::nullopt, sftp::kBadMessage},
        {"a status is no text", sftp::kStatus, kOk, std::nullopt, sftp::kOk},
        {"a refusal", sftp::kStatus, U32(sftp::kPermissionDenied), std::nullopt, sftp::kPermissionDenied},
        {"a status cut short", sftp::kStatus, std::string("\0\0", 2), std::nullopt, sftp::kBadMessage},
        {"a handle is no status", sftp::kHandle, U32(0), std::string(), sftp::kBadMessage},
    };
    for (const Case& c : cases) {
        SftpReply reply {c.type, 0, c.fields};
        EXPECT_EQ(reply.Text(), c.text) << c.what;
        EXPECT_EQ(reply.Status(), c.status) << c.what;
        EXPECT_FALSE(reply.Attributes()) << c.what;
    }
}

TEST(SftpReplyFields, AttributesReadAsVersionThreeLaysThemOut)
{
    struct Case {
        const char* what;
        std::string fields;
        bool read;
        std::optional<std::uint64_t> size;
        std::optional<std::uint32_t> modified;
        // The kind comes from the permissions, so without them all three stay false.
        bool folder = false, link = false, file = false;
    };
    const std::string owner = U32(1000) + U32(1000);
    // Access time, then modification time; the two differ so that reading the wrong one shows.
    const std::string times = U32(1) + U32(1700000000);
    // The flags say which fields follow: 0xF announces size, owner, permissions and times, 0x5
    // only size and permissions. Four zero bytes are a valid answer with nothing in it, but an
    // empty answer is not, as the flags themselves are missing.
    const Case cases[] = {
        {"OpenSSH's for a file", U32(0xF) + U64(1234) + owner + U32(S_IFREG | 0644) + times, true, 1234, 1700000000,
         false, false, true},
        {"a folder", U32(0x4) + U32(S_IFDIR | 0755), true, std::nullopt, std::nullopt, true},
        {"a link", U32(0x4) + U32(S_IFLNK | 0777), true, std::nullopt, std::nullopt, false, true},
        {"no permissions: no kind", U32(0x1) + U64(5), true, 5, std::nullopt},
        {"no flags", U32(0), true, std::nullopt, std::nullopt},
        {"extended pairs after the rest", U32(0x80000004) + U32(S_IFDIR | 0755) + U32(2) + Text("a@b") + Text("c")
             + Text("d@e") + Text(""),
         true, std::nullopt, std::nullopt, true},
        {"cut inside the size", U32(0x1) + U32(0), false, {}, {}},
        {"cut inside the owner", U32(0x2) + U32(0), false, {}, {}},
        {"cut before the permissions", U32(0x5) + U64(1), false, {}, {}},
        {"cut inside the times", U32(0x8) + U32(1), false, {}, {}},
        {"more extended pairs than bytes", U32(0x80000000) + U32(0xFFFFFFFF) + Text("a") + Text("b"), false, {}, {}},
        {"an extended name longer than the answer", U32(0x80000000) + U32(1) + U32(100) + "x", false, {}, {}},
        {"no flags at all", "", false, {}, {}},
    };
    for (const Case& c : cases) {
        SftpReply reply {sftp::kAttributes, 0, c.fields};
        const std::optional<SftpAttributes> attributes = reply.Attributes();
        ASSERT_EQ(attributes.has_value(), c.read) << c.what;
        if (!attributes)
            continue;
        EXPECT_EQ(attributes->size, c.size) << c.what;
        EXPECT_EQ(attributes->modified, c.modified) << c.what;
        EXPECT_EQ(attributes->Folder(), c.folder) << c.what;
        EXPECT_EQ(attributes->Link(), c.link) << c.what;
        EXPECT_EQ(attributes->RegularFile(), c.file) << c.what;
        // Needed because the bytes alone could pass for text: the flags of "no flags" would read
        // as a length of zero.
        EXPECT_FALSE(reply.Text()) << c.what;
    }
}

// A listing's answer: each name with its long form and its attributes, as many as it says.
TEST(SftpReplyFields, NamesOfAListingStayWithinTheirBytes)
{
    // Sixteen bytes, against eight for the folder: the second name is found only if the first
    // entry's attributes were read to their exact end. Cut to 6, it keeps the flags and two bytes
    // of the size.
    const std::string file = U32(0x5) + U64(7) + U32(S_IFREG | 0644);
    const std::string folder = U32(0x4) + U32(S_IFDIR | 0755);
    struct Case {
        const char* what;
        unsigned char type;
        std::string fields;
        std::optional<std::vector<std::string>> names;
    };
    // A count of 0 gives an empty list, but a listing that breaks off gives none at all, not the
    // names read so far.
    const Case cases[] = {
        {"two names", sftp::kName, U32(2) + Text("a.css") + Text("-rw-r--r-- a.css") + file + Text("img") + Text("") + folder,
         std::vector<std::string> {"a.css", "img"}},
        {"none", sftp::kName, U32(0), std::vector<std::string> {}},
        {"more names than bytes", sftp::kName, U32(0xFFFFFFFF) + Text("a") + Text("") + file, std::nullopt},
        {"cut inside the attributes", sftp::kName, U32(1) + Text("a") + Text("") + file.substr(0, 6), std::nullopt},
        {"no long form", sftp::kName, U32(1) + Text("a"), std::nullopt},
        {"no count", sftp::kName, "", std::nullopt},
        {"a status is no listing", sftp::kStatus, kOk, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<std::vector<SftpName>> names = SftpReply {c.type, 0, c.fields}.Names();
        // Must stop the test on a mismatch, since c.names is dereferenced below whenever names
        // were read.
        ASSERT_EQ(names.has_value(), c.names.has_value()) << c.what;
        if (!names)
            continue;
        std::vector<std::string> got;
        for (const SftpName& name : *names)
            got.push_back(name.name);
        EXPECT_EQ(got, *c.names) << c.what;
    }
    // Relies on "two names" staying the first case.
    const std::vector<SftpName> two = *SftpReply {sftp::kName, 0, cases[0].fields}.Names();
    EXPECT_EQ(two[0].attributes.size, 7u);
    EXPECT_TRUE(two[0].attributes.RegularFile());
    EXPECT_TRUE(two[1].attributes.Folder());
}

}  // namespace
}  // namespace kelvora
