// PHP's messages as a skin's PHP may make them: the input is PHP's error output, write by write,
// the writes parted by NUL bytes. Whatever they hold, the messages are few and short, each of a
// kind PHP has and at a place it can name, and a document only inside the preview folder.

#include "preview/PhpMessage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> writes(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            writes.emplace_back();
        else
            writes.back().push_back(static_cast<char>(data[i]));
    }
    const std::filesystem::path root = "/tmp/kelvora-preview-1-abcdef";
    const std::vector<kelvora::PhpMessage> messages = kelvora::ParsePhpMessages(writes, root);
    if (messages.size() > 500 || messages.size() > writes.size())
        std::abort();
    for (const kelvora::PhpMessage& message : messages) {
        // Each byte of ISO-8859-2 is at most two of UTF-8.
        if (message.text.size() > 8000 || message.line < 0 || message.kind.empty())
            std::abort();
        if (message.document && !message.file.starts_with("skin/"))
            std::abort();
    }
    return 0;
}
