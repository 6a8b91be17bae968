#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The SFTP version 3 numbers the batched requests and their answers use.
namespace sftp {
constexpr unsigned char kOpen = 3;
constexpr unsigned char kClose = 4;
constexpr unsigned char kRead = 5;
constexpr unsigned char kWrite = 6;
constexpr unsigned char kLinkStatus = 7;
constexpr unsigned char kOpenFolder = 11;
constexpr unsigned char kReadFolder = 12;
constexpr unsigned char kRemove = 13;
constexpr unsigned char kMakeFolder = 14;
constexpr unsigned char kRemoveFolder = 15;
constexpr unsigned char kRename = 18;
constexpr unsigned char kExtended = 200;

constexpr unsigned char kStatus = 101;
constexpr unsigned char kHandle = 102;
constexpr unsigned char kData = 103;
constexpr unsigned char kName = 104;
constexpr unsigned char kAttributes = 105;

constexpr int kOk = 0;
constexpr int kEndOfFile = 1;
constexpr int kNoSuchFile = 2;
constexpr int kPermissionDenied = 3;
constexpr int kFailure = 4;
constexpr int kBadMessage = 5;
}  // namespace sftp

// An answer that breaks the protocol: a length out of bounds, an identifier not asked for or
// answered twice. The stream can't be trusted after one.
class SftpProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the bytes of the answers come from: a connection's channel, or a test's text.
class SftpByteSource {
public:
    virtual ~SftpByteSource() = default;
    // Fills buffer whole, or throws.
    virtual void ReadExactly(char* buffer, std::size_t count) = 0;
};

// Bytes held in memory; running out of them is a protocol error.
class SftpTextSource : public SftpByteSource {
public:
    explicit SftpTextSource(std::string_view bytes) : bytes_(bytes) {}
    void ReadExactly(char* buffer, std::size_t count) override;

private:
    std::string_view bytes_;
};

// A file's attributes as an answer gives them; each only when its flag says it is there.
struct SftpAttributes {
    std::optional<std::uint64_t> size;
    std::optional<std::uint32_t> permissions;  // with the kind of file, as st_mode
    std::optional<std::uint32_t> modified;  // seconds since 1970
    bool Folder() const;
    bool Link() const;
    bool RegularFile() const;
};

// One entry of a folder's listing.
struct SftpName {
    std::string name;
    SftpAttributes attributes;
};

// One answer of a batch: its kind, its place in the batch and what follows the identifier.
struct SftpReply {
    unsigned char type = 0;
    std::size_t index = 0;
    std::string fields;

    // Of a handle or data answer.
    std::optional<std::string> Text() const;
    // Of a status answer; a bad message for any other.
    int Status() const;
    // Of an attributes answer; nothing for any other, or for attributes cut short.
    std::optional<SftpAttributes> Attributes() const;
    // Of a name answer; nothing for any other, or for names cut short.
    std::optional<std::vector<SftpName>> Names() const;
};

// Reads the answers to a batch of requests, whose identifiers run from firstId on, from a
// byte source: each packet's length checked before anything is read into it.
class SftpReplyReader {
public:
    // Twice OpenSSH's own limit for a packet; the longest answer asked for is a read of 128 KiB.
    static constexpr std::uint32_t kLongestPacket = 512 * 1024;

    explicit SftpReplyReader(SftpByteSource& source) : source_(source) {}

    // Every answer of the batch, in the order of the requests, each identifier answered once.
    // Throws SftpProtocolError.
    std::vector<SftpReply> Batch(std::uint32_t firstId, std::size_t count);

private:
    SftpReply Next(std::uint32_t firstId, std::size_t count);
    SftpByteSource& source_;
};

// The attributes as SFTP version 3 lays them out; nothing when they are cut short.
std::optional<SftpAttributes> ParseSftpAttributes(std::string_view fields);

}  // namespace kelvora
