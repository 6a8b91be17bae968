/*
 * Turns the bytes of SFTP answers into SftpReply values and decodes what they hold.
 * SftpReplyReader::Batch has Next cut one packet at a time from the byte source, then puts each in
 * its request's place; callers afterwards decode a reply by its kind. Broken framing throws
 * SftpProtocolError, while fields cut short inside a whole packet give an empty optional, or a bad
 * message from Status. Decoding starts afresh from the reply's fields on each call and leaves them
 * unchanged.
 */
#include "publishing/SftpReplies.h"

#include <sys/stat.h>

namespace kelvora {
namespace {

// Bits of the word that opens an attributes block. The fields carry no tags, so ReadAttributes
// must take them in wire order.
constexpr std::uint32_t kHasSize = 0x00000001;
constexpr std::uint32_t kHasOwner = 0x00000002;
constexpr std::uint32_t kHasPermissions = 0x00000004;
constexpr std::uint32_t kHasTimes = 0x00000008;
constexpr std::uint32_t kHasExtended = 0x80000000;

// Most significant byte first: 00 00 01 02 gives 258. The caller makes sure that four bytes are
// there. Reading them as unsigned keeps a byte of 0x80 or more from turning negative where char is
// signed.
std::uint32_t GetU32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// Takes fields from the front of an answer's bytes; each take fails once they run out.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::uint32_t> U32()
    {
        if (bytes_.size() < 4)
            return std::nullopt;
        const std::uint32_t value = GetU32(bytes_.data());
        bytes_.remove_prefix(4);
        return value;
    }
    std::optional<std::uint64_t> U64()
    {
        // The high half comes first, so halves 1 and 2 give 4294967298. When only the high half is
        // there it is already taken, so a reader is no use after a failed take.
        const std::optional<std::uint32_t> high = U32();
        const std::optional<std::uint32_t> low = high ? U32() : std::nullopt;
        if (!low)
            return std::nullopt;
        return (std::uint64_t(*high) << 32) | *low;
    }
    std::optional<std::string_view> String()
    {
        const std::optional<std::uint32_t> length = U32();
        // Compared with what is left after the length itself: a length of 5 with 3 bytes remaining
        // fails.
        if (!length || *length > bytes_.size())
            return std::nullopt;
        const std::string_view text = bytes_.substr(0, *length);
        bytes_.remove_prefix(*length);
        return text;
    }

private:
    // A view, so the answer's bytes must outlive the reader and whatever String() returned.
    std::string_view bytes_;
};

}  // namespace

void SftpTextSource::ReadExactly(char* buffer, std::size_t count)
{
    // Checked first because copy() would quietly deliver fewer bytes.
    if (count > bytes_.size())
        throw SftpProtocolError("an answer from the server broke off");
    bytes_.copy(buffer, count);
    bytes_.remove_prefix(count);
}

bool SftpAttributes::Folder() const
{
    // Without permissions the kind is unknown, and all three tests answer false.
    return permissions && S_ISDIR(*permissions);
}

bool SftpAttributes::Link() const
{
    return permissions && S_ISLNK(*permissions);
}

bool SftpAttributes::RegularFile() const
{
    return permissions && S_ISREG(*permissions);
}

namespace {

std::optional<SftpAttributes> ReadAttributes(FieldReader& reader)
{
    const std::optional<std::uint32_t> flags = reader.U32();
    if (!flags)
        return std::nullopt;
    SftpAttributes attributes;
    if (*flags & kHasSize) {
        attributes.size = reader.U64();
        if (!attributes.size)
            return std::nullopt;
    }
    // Two 32-bit numbers taken as one and dropped; left unread, they would be mistaken for the
    // permissions or times.
    if ((*flags & kHasOwner) && !reader.U64())
        return std::nullopt;
    if (*flags & kHasPermissions) {
        attributes.permissions = reader.U32();
        if (!attributes.permissions)
            return std::nullopt;
    }
    if (*flags & kHasTimes) {
        // The access time is read only to get past it to the modification time.
        const std::optional<std::uint32_t> accessed = reader.U32();
        attributes.modified = accessed ? reader.U32() : std::nullopt;
        if (!attributes.modified)
            return std::nullopt;
    }
    if (*flags & kHasExtended) {
        // Each pair takes at least eight bytes, so a count the answer cannot hold ends the loop early.
        const std::optional<std::uint32_t> count = reader.U32();
        if (!count)
            return std::nullopt;
        for (std::uint32_t i = 0; i < *count; ++i) {
            if (!reader.String() || !reader.String())
                return std::nullopt;
        }
    }
    return attributes;
}

}  // namespace

std::optional<SftpAttributes> ParseSftpAttributes(std::string_view fields)
{
    FieldReader reader(fields);
    return ReadAttributes(reader);
}

std::optional<std::vector<SftpName>> SftpReply::Names() const
{
    if (type != sftp::kName)
        return std::nullopt;
    FieldReader reader(fields);
    const std::optional<std::uint32_t> count = reader.U32();
    if (!count)
        return std::nullopt;
    std::vector<SftpName> names;
    // Each name takes at least twelve bytes, so a count the answer cannot hold ends the loop early.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const std::optional<std::string_view> name = reader.String();
        // The second string is skipped, but must be taken to reach the attributes. One broken
        // entry discards the whole list.
        std::optional<SftpAttributes> attributes = name && reader.String() ? ReadAttributes(reader) : std::nullopt;
        if (!attributes)
            return std::nullopt;
        names.push_back({std::string(*name), *attributes});
    }
    return names;
}

std::optional<std::string> SftpReply::Text() const
{
    if (type != sftp::kHandle && type != sftp::kData)
        return std::nullopt;
    const std::optional<std::string_view> text = FieldReader(fields).String();
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

int SftpReply::Status() const
{
    if (type != sftp::kStatus)
        return sftp::kBadMessage;
    const std::optional<std::uint32_t> status = FieldReader(fields).U32();
    return status ? static_cast<int>(*status) : sftp::kBadMessage;
}

std::optional<SftpAttributes> SftpReply::Attributes() const
{
    return type == sftp::kAttributes ? ParseSftpAttributes(fields) : std::nullopt;
}

SftpReply SftpReplyReader::Next(std::uint32_t firstId, std::size_t count)
{
    char header[4];
    source_.ReadExactly(header, sizeof header);
    const std::uint32_t length = GetU32(header);
    // A type and an identifier at least; the length is checked before anything is allocated.
    if (length < 5 || length > kLongestPacket)
        throw SftpProtocolError("a broken answer from the server");
    std::string body(length, '\0');
    source_.ReadExactly(body.data(), length);
    SftpReply reply;
    reply.type = static_cast<unsigned char>(body[0]);
    // Unsigned: an identifier below the first wraps round to far beyond the batch.
    reply.index = static_cast<std::uint32_t>(GetU32(body.data() + 1) - firstId);
    reply.fields = body.substr(5);
    // Batch uses the index on its vectors unchecked, so this bound protects them.
    if (reply.index >= count)
        throw SftpProtocolError("an unexpected answer from the server");
    return reply;
}

// Answers may come in any order: with firstId 10 and count 3, identifiers 12, 10, 11 fill places
// 2, 0, 1. As repeats throw, count answers leave no place empty. A count of zero reads nothing.
std::vector<SftpReply> SftpReplyReader::Batch(std::uint32_t firstId, std::size_t count)
{
    std::vector<SftpReply> replies(count);
    std::vector<bool> answered(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        SftpReply reply = Next(firstId, count);
        if (answered[reply.index])
            throw SftpProtocolError("an unexpected answer from the server: one request answered twice");
        answered[reply.index] = true;
        replies[reply.index] = std::move(reply);
    }
    return replies;
}

}  // namespace kelvora
