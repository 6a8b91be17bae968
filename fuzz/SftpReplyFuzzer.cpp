// Answers of an SFTP server as a hostile one may send them, to a batch of requests: the
// first byte is how many requests the batch had (1 to 16), the next four the first
// identifier, the rest the bytes of the answers. Reading either gives one answer for each
// request, in its place, or refuses with SftpProtocolError; whatever the fields hold, reading
// a handle, a status or the attributes out of an answer stays within its bytes.

#include "publishing/SftpReplies.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const std::size_t count = data[0] % 16 + 1;
    const std::uint32_t firstId = (std::uint32_t(data[1]) << 24) | (std::uint32_t(data[2]) << 16)
        | (std::uint32_t(data[3]) << 8) | data[4];
    kelvora::SftpTextSource source(std::string_view(reinterpret_cast<const char*>(data) + 5, size - 5));
    try {
        const std::vector<kelvora::SftpReply> replies = kelvora::SftpReplyReader(source).Batch(firstId, count);
        if (replies.size() != count)
            std::abort();
        for (std::size_t i = 0; i < replies.size(); ++i) {
            const kelvora::SftpReply& reply = replies[i];
            if (reply.index != i)
                std::abort();
            const std::optional<std::string> text = reply.Text();
            if (text && text->size() + 4 > reply.fields.size())
                std::abort();
            (void)reply.Status();
            if (const std::optional<kelvora::SftpAttributes> attributes = reply.Attributes())
                (void)(attributes->Folder() || attributes->Link() || attributes->RegularFile());
        }
    } catch (const kelvora::SftpProtocolError&) {
    }
    return 0;
}
