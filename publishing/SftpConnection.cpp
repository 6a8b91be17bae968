/*
 * Carries out file operations on a server over SFTP, in two ways on one channel: single steps
 * through libssh's calls, and batches of packets built here and written together before their
 * answers are read, so that many small steps cost one round trip. The batches all meet in Send,
 * which numbers the requests, puts the closes waiting in deferred_ before them and returns one
 * reply for each request it was given. Failures become a PublishError through Fail after a libssh
 * call and mostly through FailWith after a batch. roundTrips_ counts the waits for the server.
 */
#include "publishing/SftpConnection.h"

#include "publishing/SshLogin.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

// The batches below write on libssh's channel between its own calls, which holds only while
// libssh keeps no request outstanding and nothing buffered between them, as 0.10 does.
static_assert(LIBSSH_VERSION_INT >= SSH_VERSION_INT(0, 10, 6) && LIBSSH_VERSION_INT < SSH_VERSION_INT(0, 11, 0),
              "SftpConnection needs libssh 0.10.6 or later, below 0.11");

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <chrono>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

// The most file content put into one write request, and the buffer of ReadFile. A file of 70000
// bytes goes out as writes of 32768, 32768 and 4464 bytes.
constexpr std::size_t kWriteChunk = 32 * 1024;

struct KeyFree {
    void operator()(ssh_key key) const { ssh_key_free(key); }
};
using Key = std::unique_ptr<ssh_key_struct, KeyFree>;

struct AttributesFree {
    void operator()(sftp_attributes attributes) const { sftp_attributes_free(attributes); }
};
using Attributes = std::unique_ptr<sftp_attributes_struct, AttributesFree>;

SftpConnection::Entry EntryOf(const sftp_attributes_struct& attributes)
{
    SftpConnection::Entry entry;
    entry.name = attributes.name ? attributes.name : "";
    entry.size = attributes.size;
    entry.folder = attributes.type == SSH_FILEXFER_TYPE_DIRECTORY;
    entry.link = attributes.type == SSH_FILEXFER_TYPE_SYMLINK;
    entry.file = attributes.type == SSH_FILEXFER_TYPE_REGULAR;
    // mtime means something just when the flags say the server sent it; otherwise modified keeps
    // its default.
    if (attributes.flags & SSH_FILEXFER_ATTR_ACMODTIME)
        entry.modified = attributes.mtime;
    return entry;
}

// SFTP sends numbers with the highest byte first: 32768 is 0x00008000 and becomes 00 00 80 00.
void PutU32(std::string& packet, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        packet += static_cast<char>((value >> shift) & 0xFF);
}

void PutU64(std::string& packet, std::uint64_t value)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        packet += static_cast<char>((value >> shift) & 0xFF);
}

// An SFTP string is its length in four bytes and then its bytes, without a NUL: "sub" becomes 00
// 00 00 03 73 75 62.
void PutString(std::string& packet, std::string_view text)
{
    PutU32(packet, static_cast<std::uint32_t>(text.size()));
    packet += text;
}

std::string PathField(const std::string& path)
{
    std::string fields;
    PutString(fields, path);
    return fields;
}

std::string RenameFields(const std::string& from, const std::string& to)
{
    std::string fields;
    PutString(fields, from);
    PutString(fields, to);
    return fields;
}

SftpConnection::Entry EntryFrom(const std::string& name, const SftpAttributes& attributes)
{
    SftpConnection::Entry entry;
    entry.name = name;
    entry.size = attributes.size.value_or(0);
    entry.folder = attributes.Folder();
    entry.link = attributes.Link();
    entry.file = attributes.RegularFile();
    entry.modified = attributes.modified;
    return entry;
}

// A status answer for path; nothing for a path that names nothing or is refused.
std::optional<SftpConnection::Entry> EntryOfReply(const std::string& path, const SftpReply& reply)
{
    const std::optional<SftpAttributes> attributes = reply.Attributes();
    if (!attributes)
        return std::nullopt;
    // The name is what follows the last slash: "themes/skin" gives "skin". Without a slash rfind
    // gives npos, and npos + 1 is 0, so the whole path is the name.
    return EntryFrom(path.substr(path.rfind('/') + 1), *attributes);
}

// The answers to the batches, read from the session's channel.
class ChannelSource : public SftpByteSource {
public:
    ChannelSource(ssh_session session, ssh_channel channel, int timeoutMs)
        : session_(session), channel_(channel), timeoutMs_(timeoutMs)
    {}

    void ReadExactly(char* buffer, std::size_t count) override
    {
        // One read may bring only part of what was asked for, so it goes on until count bytes are
        // there. The timeout applies to each read and not to the sum of them.
        for (std::size_t got = 0; got < count;) {
            const int read = ssh_channel_read_timeout(channel_, buffer + got, static_cast<std::uint32_t>(count - got),
                                                      0, timeoutMs_);
            // Zero and negative results both end the batch: without the rest of this answer the
            // start of the next one cannot be found.
            if (read <= 0)
                throw PublishError(PublishFailure::ConnectionLost, "",
                                   read == 0 ? "no answer from the server" : ssh_get_error(session_));
            got += static_cast<std::size_t>(read);
        }
    }

private:
    ssh_session session_;
    ssh_channel channel_;
    int timeoutMs_;
};

using sftp::kAttributes;
using sftp::kHandle;
constexpr unsigned char kSftpOpen = sftp::kOpen;
constexpr unsigned char kSftpClose = sftp::kClose;
constexpr unsigned char kSftpRead = sftp::kRead;
constexpr unsigned char kSftpWrite = sftp::kWrite;
constexpr unsigned char kSftpLinkStatus = sftp::kLinkStatus;
constexpr unsigned char kSftpRemove = sftp::kRemove;
constexpr unsigned char kSftpRemoveFolder = sftp::kRemoveFolder;
constexpr unsigned char kSftpRename = sftp::kRename;
constexpr unsigned char kSftpMkdir = sftp::kMakeFolder;
constexpr unsigned char kSftpOpenFolder = sftp::kOpenFolder;
constexpr unsigned char kSftpReadFolder = sftp::kReadFolder;
constexpr unsigned char kSftpName = sftp::kName;
constexpr unsigned char kSftpExtended = sftp::kExtended;
constexpr unsigned char kSftpHandle = sftp::kHandle;
constexpr unsigned char kSftpData = sftp::kData;

}  // namespace

SftpConnection::SftpConnection(const PublishTarget& target, const PublishOptions& options,
                               PublishQuestions& questions)
    : timeoutMs_(static_cast<int>(options.timeout.count() * 1000))
{
    session_ = OpenLoggedInSession(target, options, questions);
    // A constructor that throws gets no destructor call, so what is open is freed here by hand,
    // the SFTP session before the SSH session it runs on.
    try {
        StartSftp();
    } catch (...) {
        // The failure may have come before there was an SFTP session to free.
        if (sftp_)
            sftp_free(sftp_);
        ssh_disconnect(session_);
        ssh_free(session_);
        throw;
    }
}

SftpConnection::~SftpConnection()
{
    sftp_free(sftp_);
    ssh_disconnect(session_);
    ssh_free(session_);
}

// OpenSSH turns Nagle's algorithm off only once the subsystem runs, so until then its answer
// waits for the acknowledgement of what it sent before, which the kernel delays by 40 ms.
// The channel is opened without blocking and each arrival acknowledged at once.
bool SftpConnection::AcknowledgingEachArrival(const std::function<int()>& step)
{
    // Without blocking, step returns SSH_AGAIN while it waits, which gives the loop its chance to
    // set the socket option between arrivals.
    ssh_set_blocking(session_, 0);
    pollfd socket {ssh_get_fd(session_), POLLIN, 0};
    int result = SSH_AGAIN;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    // step runs before the clock is looked at, so it runs at least once and an answer that comes
    // late still counts. When time runs out the result is still SSH_AGAIN and the method returns
    // false.
    while ((result = step()) == SSH_AGAIN && std::chrono::steady_clock::now() < deadline) {
        ::poll(&socket, 1, 100);
        // The kernel can leave this mode again by itself, so it is set after each wait and not
        // just once. The 100 ms limit of poll lets the loop notice the deadline on a silent line
        // too.
        const int quick = 1;
        ::setsockopt(socket.fd, IPPROTO_TCP, TCP_QUICKACK, &quick, sizeof quick);
    }
    // Restored on success and failure alike: the libssh calls in the other methods take their
    // first result as final and do not repeat on SSH_AGAIN.
    ssh_set_blocking(session_, 1);
    return result == SSH_OK;
}

void SftpConnection::StartSftp()
{
    ssh_channel channel = ssh_channel_new(session_);
    // Holds channel by reference, so setting it to null below stops this from freeing it a second
    // time. A session that still stands means the server gives no SFTP; a fallen one is a lost
    // connection.
    auto fail = [this, &channel]() {
        if (channel)
            ssh_channel_free(channel);
        throw PublishError(ssh_is_connected(session_) ? PublishFailure::NoSftp : PublishFailure::ConnectionLost, "",
                           ssh_get_error(session_));
    };
    // The order of the tests matters: a null channel is not used, and the subsystem is requested
    // once the channel is open.
    if (channel == nullptr || !AcknowledgingEachArrival([&channel] { return ssh_channel_open_session(channel); })
        || !AcknowledgingEachArrival([&channel] { return ssh_channel_request_subsystem(channel, "sftp"); }))
        fail();
    sftp_ = sftp_new_channel(session_, channel);
    if (sftp_ == nullptr)
        fail();
    channel = nullptr;  // the SFTP session's now
    // A failure from here on leaves the freeing to the constructor's catch, where sftp_free takes
    // the channel along.
    if (sftp_init(sftp_) != SSH_OK)
        fail();
    // The server names its extensions in its answer to sftp_init, so they cannot be asked about
    // earlier. ReplaceAtOnce, HardLinks and NewFilesFirst send these requests without looking at
    // the flags themselves.
    posixRename_ = sftp_extension_supported(sftp_, "posix-rename@openssh.com", "1") == 1;
    hardLink_ = sftp_extension_supported(sftp_, "hardlink@openssh.com", "1") == 1;
}

void SftpConnection::Fail(const std::string& path)
{
    // Both are read before anything else, because sftp_statvfs below sends a request of its own
    // and can replace them.
    const std::string detail = ssh_get_error(session_);
    const int status = sftp_get_error(sftp_);
    // A lost connection is ruled out first, since the question about free space needs a server
    // that still answers.
    if (!ssh_is_connected(session_) || status == SSH_FX_CONNECTION_LOST || status == SSH_FX_NO_CONNECTION
        || ssh_get_error_code(session_) == SSH_FATAL)
        throw PublishError(PublishFailure::ConnectionLost, path, detail);
    if (status == SSH_FX_PERMISSION_DENIED || status == SSH_FX_WRITE_PROTECT)
        throw PublishError(PublishFailure::Refused, path, detail);
    // SFTP 3 has no word for a full disk; the file system's free space tells.
    const std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    ++roundTrips_;
    if (sftp_statvfs_t space = sftp_statvfs(sftp_, folder.empty() ? "." : folder.c_str())) {
        // f_bavail counts the blocks and f_favail the inodes left for ordinary users; with either
        // at 0 nothing new can be stored. For "themes/a.css" the folder asked about is "themes",
        // for a bare "a.css" it is ".". If the server cannot say, the error stays ServerFailed.
        const bool full = space->f_bavail == 0 || space->f_favail == 0;
        sftp_statvfs_free(space);
        if (full)
            throw PublishError(PublishFailure::DiskFull, path, detail);
    }
    throw PublishError(PublishFailure::ServerFailed, path, detail);
}

std::optional<SftpConnection::Entry> SftpConnection::LinkStatus(const std::string& path)
{
    ++roundTrips_;
    const Attributes attributes(sftp_lstat(sftp_, path.c_str()));
    if (!attributes) {
        // A path that names nothing is an ordinary result, but just from a connection that still
        // stands.
        if (sftp_get_error(sftp_) == SSH_FX_NO_SUCH_FILE && ssh_is_connected(session_))
            return std::nullopt;
        // Fail throws on each of its paths, so attributes is not null below.
        Fail(path);
    }
    Entry entry = EntryOf(*attributes);
    // The answer to a status request carries no name, so it is taken from the path.
    entry.name = path.substr(path.rfind('/') + 1);
    return entry;
}

std::vector<SftpConnection::Entry> SftpConnection::List(const std::string& folder)
{
    return ListOpened(folder, Send({{kSftpOpenFolder, PathField(folder)}}).front());
}

std::optional<SftpConnection::Listing> SftpConnection::ListIfThere(const std::string& folder,
                                                                   const std::vector<std::string>& alsoStatus,
                                                                   const Alongside& alongside)
{
    // The status and the open go out together, before it is known whether the folder is there.
    // replies[0] is the status, replies[1] the open, and replies[2 + i] belongs to alsoStatus[i].
    std::vector<Request> requests {{kSftpLinkStatus, PathField(folder)}, {kSftpOpenFolder, PathField(folder)}};
    for (const std::string& path : alsoStatus)
        requests.push_back({kSftpLinkStatus, PathField(path)});
    const std::vector<SftpReply> replies = Send(requests);
    if (replies[0].Status() == SSH_FX_NO_SUCH_FILE) {
        // The folder can appear between the two requests; the handle that the open then gave still
        // has to be closed.
        if (replies[1].type == kSftpHandle)
            deferred_.push_back({kSftpClose, replies[1].fields});
        return std::nullopt;
    }
    Listing listing;
    for (std::size_t i = 0; i < alsoStatus.size(); ++i)
        listing.statuses.push_back(EntryOfReply(alsoStatus[i], replies[2 + i]));
    // alongside sees the statuses before the folder is read, and the requests it returns travel
    // with the first reads; their answers land in listing.alongside.
    const std::vector<Request> along = alongside ? alongside(listing.statuses) : std::vector<Request>();
    listing.entries = ListOpened(folder, replies[1], along, &listing.alongside);
    return listing;
}

// Two reads at a time: the server sends a folder of up to a hundred names in one answer and
// its end in the next, so a skin's folder takes one round trip. The close goes with the next batch.
std::vector<SftpConnection::Entry> SftpConnection::ListOpened(const std::string& folder, const SftpReply& opened,
                                                              const std::vector<Request>& alongside,
                                                              std::vector<SftpReply>* answers)
{
    if (opened.type != kSftpHandle) {
        // FailWith throws, so the extra requests are sent before it or not at all.
        if (answers)
            *answers = Send(alongside);
        FailWith(opened.Status(), folder);
    }
    // The fields of a handle reply are the handle with its length in front, just as a read or a
    // close wants it, so they are passed on unchanged.
    const Request read {kSftpReadFolder, opened.fields};
    std::vector<Entry> entries;
    std::vector<Request> first {read, read};
    first.insert(first.end(), alongside.begin(), alongside.end());
    for (bool end = false, once = true; !end; once = false) {
        std::vector<SftpReply> replies = Send(once ? first : std::vector<Request> {read, read});
        // Places 0 and 1 answer the reads and the extra answers start at 2. They have to be copied
        // out before resize drops them.
        if (once && answers)
            answers->assign(replies.begin() + 2, replies.end());
        replies.resize(2);
        for (const SftpReply& reply : replies) {
            // Both reads were sent before either was answered, so after the one that reports the
            // end the other has nothing to add.
            if (end)
                break;
            if (reply.type != kSftpName) {
                // End of file is the normal end of a listing. With another status the handle is
                // queued for closing first, because FailWith does not return.
                if (reply.Status() != SSH_FX_EOF) {
                    deferred_.push_back({kSftpClose, opened.fields});
                    FailWith(reply.Status(), folder);
                }
                end = true;
                continue;
            }
            const std::optional<std::vector<SftpName>> names = reply.Names();
            if (!names)
                throw PublishError(PublishFailure::ConnectionLost, folder, "a broken listing from the server");
            for (const SftpName& name : *names) {
                // Servers list the folder itself and its parent too; kept as entries, they would
                // lead a walk through the tree round in circles or out of it.
                if (name.name != "." && name.name != "..")
                    entries.push_back(EntryFrom(name.name, name.attributes));
            }
        }
    }
    deferred_.push_back({kSftpClose, opened.fields});
    return entries;
}

void SftpConnection::MakeFolder(const std::string& path)
{
    ++roundTrips_;
    if (sftp_mkdir(sftp_, path.c_str(), 0755) != SSH_OK)
        Fail(path);
}

void SftpConnection::Rename(const std::string& from, const std::string& to)
{
    ++roundTrips_;
    // The plain rename of SFTP 3 does not replace something already at to; ReplaceAtOnce is the
    // one that does.
    if (sftp_rename(sftp_, from.c_str(), to.c_str()) != SSH_OK)
        Fail(to);
}

void SftpConnection::Remove(const std::string& path)
{
    ++roundTrips_;
    if (sftp_unlink(sftp_, path.c_str()) != SSH_OK)
        Fail(path);
}

void SftpConnection::RemoveFolder(const std::string& path)
{
    ++roundTrips_;
    if (sftp_rmdir(sftp_, path.c_str()) != SSH_OK)
        Fail(path);
}

std::string SftpConnection::ReadLink(const std::string& path)
{
    ++roundTrips_;
    char* target = sftp_readlink(sftp_, path.c_str());
    if (target == nullptr)
        Fail(path);
    // Copied before target is freed, and freed by libssh's own function because libssh allocated
    // it.
    std::string text = target;
    ssh_string_free_char(target);
    return text;
}

void SftpConnection::MakeLink(const std::string& target, const std::string& link)
{
    ++roundTrips_;
    // target is the text stored in the link and link the name that is made. Nothing has to exist
    // at target, so an error names link.
    if (sftp_symlink(sftp_, target.c_str(), link.c_str()) != SSH_OK)
        Fail(link);
}

// libssh 0.10 sends neither of OpenSSH's posix-rename and hardlink requests, and sends every
// request alone, waiting for its answer: a batch of small files costs a round trip for each
// step of each file. These requests are written here as SFTP packets of their own on the
// session's channel, all of a batch before their answers are read, with identifiers of their
// own. libssh reads the channel only while it waits for an answer of its own, and none is
// outstanding between its calls, so every answer to these is read here, whole.
void SftpConnection::SendRequest(unsigned char type, std::uint32_t id, const std::string& fields)
{
    std::string packet;
    // The length counts what follows it: one byte of type, four of identifier and the fields.
    // Removing "a" has 5 bytes of fields, so the length is 10 and the whole packet 14 bytes.
    PutU32(packet, static_cast<std::uint32_t>(1 + 4 + fields.size()));
    packet += static_cast<char>(type);
    PutU32(packet, id);
    packet += fields;
    // A packet written in part would make the server read the next one from the wrong place, so a
    // short write counts as a lost connection.
    if (ssh_channel_write(sftp_->channel, packet.data(), static_cast<std::uint32_t>(packet.size()))
        != static_cast<int>(packet.size()))
        throw PublishError(PublishFailure::ConnectionLost, "", ssh_get_error(session_));
}

// For requests of one type; the reply at place i answers fields[i].
std::vector<SftpReply> SftpConnection::Batch(unsigned char type, const std::vector<std::string>& fields)
{
    std::vector<Request> requests;
    for (const std::string& one : fields)
        requests.push_back({type, one});
    return Send(requests);
}

std::vector<SftpReply> SftpConnection::Send(const std::vector<Request>& requests)
{
    // An empty batch costs no round trip, and the deferred closes go on waiting for one that has
    // requests.
    if (requests.empty())
        return {};
    ++roundTrips_;
    // What waits to be sent goes first; its answers are passed over.
    const std::vector<Request> before = std::exchange(deferred_, {});
    // Two deferred closes and three requests starting at 100 take the identifiers 100 to 104 and
    // leave nextBatchId_ at 105. The first two replies are erased below, so the caller's
    // replies[0] is the answer to 102.
    const std::uint32_t first = nextBatchId_;
    const std::size_t count = before.size() + requests.size();
    // Moved on before anything is sent, so a batch that fails halfway does not leave its
    // identifiers to the next one.
    nextBatchId_ += static_cast<std::uint32_t>(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Request& request = i < before.size() ? before[i] : requests[i - before.size()];
        SendRequest(request.type, first + static_cast<std::uint32_t>(i), request.fields);
    }
    // Lives for this batch alone and takes exactly the bytes it is asked for, so nothing that
    // belongs to a later libssh answer is lost with it.
    ChannelSource channel(session_, sftp_->channel, timeoutMs_);
    try {
        std::vector<SftpReply> replies = SftpReplyReader(channel).Batch(first, count);
        replies.erase(replies.begin(), replies.begin() + static_cast<std::ptrdiff_t>(before.size()));
        return replies;
    } catch (const SftpProtocolError& error) {
        // Nothing after a broken answer can be read as an answer.
        throw PublishError(PublishFailure::ConnectionLost, "", error.what());
    }
}

std::string SftpConnection::Extended(const char* name, const std::string& first, const std::string& second)
{
    // An extended request begins with the extension's name as a string; the two used here follow
    // it with the existing path and then the new one.
    std::string fields;
    PutString(fields, name);
    PutString(fields, first);
    PutString(fields, second);
    return fields;
}

void SftpConnection::ReplaceAtOnce(const std::string& from, const std::string& to)
{
    // posix-rename replaces an existing to in one step on the server, so whoever opens that name
    // finds the old or the new one and no gap between them.
    const int status = Batch(kSftpExtended, {Extended("posix-rename@openssh.com", from, to)}).front().Status();
    if (status == SSH_FX_PERMISSION_DENIED)
        throw PublishError(PublishFailure::Refused, to, "");
    if (status != SSH_FX_OK)
        throw PublishError(PublishFailure::ServerFailed, to, "the server could not rename " + from);
}

std::vector<bool> SftpConnection::HardLinks(const std::vector<std::pair<std::string, std::string>>& fromTo)
{
    std::vector<std::string> requests;
    for (const auto& [from, to] : fromTo)
        requests.push_back(Extended("hardlink@openssh.com", from, to));
    // made[i] answers for fromTo[i]. A link that could not be made is a false and not an
    // exception, which leaves the caller to deal with it.
    std::vector<bool> made;
    for (const SftpReply& reply : Batch(kSftpExtended, requests))
        made.push_back(reply.Status() == SSH_FX_OK);
    return made;
}

std::vector<bool> SftpConnection::RemoveAll(const std::vector<std::string>& paths)
{
    std::vector<std::string> requests;
    for (const std::string& path : paths) {
        requests.emplace_back();
        PutString(requests.back(), path);
    }
    // A file that was already gone gives false as well, since just the OK status counts as
    // removed.
    std::vector<bool> removed;
    for (const SftpReply& reply : Batch(kSftpRemove, requests))
        removed.push_back(reply.Status() == SSH_FX_OK);
    return removed;
}

void SftpConnection::FailWith(int status, const std::string& path)
{
    // Works from the status in a reply, because libssh's own error state knows nothing of requests
    // written by Send; that is also why the texts are fixed here. Like Fail, it throws on each of
    // its paths.
    if (status == SSH_FX_PERMISSION_DENIED || status == SSH_FX_WRITE_PROTECT)
        throw PublishError(PublishFailure::Refused, path, "Permission denied");
    const std::string folder = path.substr(0, path.rfind('/') == std::string::npos ? 0 : path.rfind('/'));
    ++roundTrips_;
    if (sftp_statvfs_t space = sftp_statvfs(sftp_, folder.empty() ? "." : folder.c_str())) {
        const bool full = space->f_bavail == 0 || space->f_favail == 0;
        sftp_statvfs_free(space);
        if (full)
            throw PublishError(PublishFailure::DiskFull, path, "");
    }
    throw PublishError(PublishFailure::ServerFailed, path, status == SSH_FX_NO_SUCH_FILE ? "No such file" : "Failure");
}

std::vector<bool> SftpConnection::WriteNewFiles(const NewFiles& upload)
{
    // Two round trips, or one if no file was opened. NewFilesRest finds its answers by place, so
    // it needs them in the order in which NewFilesFirst built the requests: folders, links, opens.
    return NewFilesRest(upload, Send(NewFilesFirst(upload)));
}

std::vector<SftpConnection::Request> SftpConnection::NewFilesFirst(const NewFiles& upload)
{
    // The server does each request in the order sent, so a folder is there before the files
    // in it are opened, and a file is written whole before its close.
    std::vector<Request> first;
    for (const std::string& folder : upload.folders) {
        first.push_back({kSftpMkdir, PathField(folder)});
        // The path is followed by attributes: a flag word saying that just permissions come, then
        // the mode.
        PutU32(first.back().fields, SSH_FILEXFER_ATTR_PERMISSIONS);
        PutU32(first.back().fields, 0755);
    }
    for (const auto& [from, to] : upload.links)
        first.push_back({kSftpExtended, Extended("hardlink@openssh.com", from, to)});
    for (const NewFile& file : upload.files) {
        first.push_back({kSftpOpen, PathField(file.name)});
        // CREAT with EXCL makes the open fail when the name exists, so an upload does not write
        // into a file, or through a link, that is already there.
        PutU32(first.back().fields, SSH_FXF_WRITE | SSH_FXF_CREAT | SSH_FXF_EXCL);
        PutU32(first.back().fields, SSH_FILEXFER_ATTR_PERMISSIONS);
        PutU32(first.back().fields, 0644);
    }
    return first;
}

std::vector<bool> SftpConnection::NewFilesRest(const NewFiles& upload, const std::vector<SftpReply>& answered)
{
    // Keeps the first failure, since later ones are often its consequences: a folder that could
    // not be made fails each open inside it too.
    std::optional<std::pair<int, std::string>> failed;
    for (std::size_t i = 0; i < upload.folders.size() && !failed; ++i) {
        if (answered[i].Status() != SSH_FX_OK)
            failed.emplace(answered[i].Status(), upload.folders[i]);
    }
    std::vector<bool> linked;
    // A failed link does not fail the upload; it comes back as a false at its own place.
    for (std::size_t i = 0; i < upload.links.size(); ++i)
        linked.push_back(answered[upload.folders.size() + i].Status() == SSH_FX_OK);
    // With 2 folders, 3 links and 4 files, the answers to the opens are at places 5 to 8.
    const std::size_t opensAt = upload.folders.size() + upload.links.size();
    std::vector<std::optional<std::string>> handles;
    for (std::size_t i = 0; i < upload.files.size(); ++i) {
        const SftpReply& opened = answered[opensAt + i];
        handles.push_back(opened.type == kSftpHandle ? opened.Text() : std::nullopt);
        if (!handles.back() && !failed)
            failed.emplace(opened.Status(), upload.files[i].name);
    }

    // Written and closed in one batch; the server reports a write that did not reach its disk
    // at the latest when it closes. After a failure the files opened are only closed.
    std::vector<Request> second;
    // ofFile[k] is the file that second[k] works on. The number of writes differs from file to
    // file, so a failed reply could not be traced to its file without it.
    std::vector<std::size_t> ofFile;
    for (std::size_t i = 0; i < upload.files.size(); ++i) {
        if (!handles[i])
            continue;
        const std::string& bytes = *upload.files[i].bytes;
        // An empty file gets no write; its open and close are enough to make it. Offsets run 0,
        // 32768, 65536 and so on, and substr cuts the last piece short.
        for (std::size_t offset = 0; offset < bytes.size() && !failed; offset += kWriteChunk) {
            second.push_back({kSftpWrite, PathField(*handles[i])});
            PutU64(second.back().fields, offset);
            PutString(second.back().fields, std::string_view(bytes).substr(offset, kWriteChunk));
            ofFile.push_back(i);
        }
        second.push_back({kSftpClose, PathField(*handles[i])});
        ofFile.push_back(i);
    }
    const std::vector<SftpReply> written = Send(second);
    // Skipped when the first batch already failed, so that the earlier cause is the one reported.
    for (std::size_t k = 0; k < written.size() && !failed; ++k) {
        if (written[k].Status() != SSH_FX_OK)
            failed.emplace(written[k].Status(), upload.files[ofFile[k]].name);
    }
    // Thrown after the second batch, so the files that did open have had their closes sent.
    if (failed)
        FailWith(failed->first, failed->second);
    return linked;
}

std::vector<int> SftpConnection::RenameAll(const std::vector<std::pair<std::string, std::string>>& fromTo,
                                           const std::vector<std::string>& thenFiles,
                                           const std::vector<std::string>& thenFolders)
{
    // Everything is sent before any answer is read, so a failed rename does not hold back the
    // removals after it. The statuses keep the order of sending: with 2 renames and 3 files, those
    // of the folders start at place 5.
    std::vector<Request> requests;
    for (const auto& [from, to] : fromTo)
        requests.push_back({kSftpRename, RenameFields(from, to)});
    for (const std::string& path : thenFiles)
        requests.push_back({kSftpRemove, PathField(path)});
    for (const std::string& path : thenFolders)
        requests.push_back({kSftpRemoveFolder, PathField(path)});
    std::vector<int> statuses;
    for (const SftpReply& reply : Send(requests))
        statuses.push_back(reply.Status());
    return statuses;
}

std::vector<bool> SftpConnection::RemoveFilesThenFolders(const std::vector<std::string>& files,
                                                          const std::vector<std::string>& folders)
{
    // A folder has to be empty before it can be removed, so files go first. The order within
    // folders is kept as given, so a caller with nested ones has to name the innermost first.
    std::vector<Request> requests;
    for (const std::string& path : files)
        requests.push_back({kSftpRemove, PathField(path)});
    for (const std::string& path : folders)
        requests.push_back({kSftpRemoveFolder, PathField(path)});
    std::vector<bool> removed;
    for (const SftpReply& reply : Send(requests))
        removed.push_back(reply.Status() == SSH_FX_OK);
    return removed;
}

std::vector<bool> SftpConnection::RemoveFolders(const std::vector<std::string>& paths)
{
    std::vector<std::string> requests;
    for (const std::string& path : paths) {
        requests.emplace_back();
        PutString(requests.back(), path);
    }
    // A folder with something still in it stays where it is and gives false.
    std::vector<bool> removed;
    for (const SftpReply& reply : Batch(kSftpRemoveFolder, requests))
        removed.push_back(reply.Status() == SSH_FX_OK);
    return removed;
}

std::vector<std::optional<SftpConnection::Entry>> SftpConnection::LinkStatuses(const std::vector<std::string>& paths)
{
    std::vector<std::string> requests;
    for (const std::string& path : paths) {
        requests.emplace_back();
        PutString(requests.back(), path);
    }
    std::vector<std::optional<Entry>> entries;
    // replies[i] belongs to paths[i]. Absent and refused paths both come out as nothing;
    // LinkStatus is the one that tells them apart.
    const std::vector<SftpReply> replies = Batch(kSftpLinkStatus, requests);
    for (std::size_t i = 0; i < paths.size(); ++i)
        entries.push_back(EntryOfReply(paths[i], replies[i]));
    return entries;
}

std::optional<std::string> SftpConnection::ReadFile(const std::string& path)
{
    roundTrips_ += 2;  // opened, then closed
    sftp_file file = sftp_open(sftp_, path.c_str(), O_RDONLY, 0);
    if (file == nullptr) {
        // A file that cannot be opened gives nothing, whatever the reason; just a lost connection
        // is thrown.
        if (!ssh_is_connected(session_))
            Fail(path);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[kWriteChunk];
    ssize_t read = 0;
    // The comma counts every read, the last one that finds the end included. With full buffers
    // 70000 bytes take 4 reads, which makes 6 round trips with the open and the close.
    while ((++roundTrips_, read = sftp_read(file, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(read));
    sftp_close(file);
    // Content read before an error is dropped, so a caller does not take part of a file for the
    // whole.
    if (read < 0) {
        if (!ssh_is_connected(session_))
            Fail(path);
        return std::nullopt;
    }
    return bytes;
}

std::vector<std::optional<std::string>> SftpConnection::ReadFiles(const std::vector<std::pair<std::string, std::uint64_t>>& files)
{
    // Opened all at once, read all at once: two round trips; the closes go with the next batch.
    return ReadOpened(files, Send(OpensToRead(files)));
}

std::vector<SftpConnection::Request> SftpConnection::OpensToRead(const std::vector<std::pair<std::string, std::uint64_t>>& files)
{
    std::vector<Request> opens;
    for (const auto& [path, size] : files) {
        opens.push_back({kSftpOpen, PathField(path)});
        PutU32(opens.back().fields, SSH_FXF_READ);
        PutU32(opens.back().fields, 0);  // no attributes
    }
    return opens;
}

std::vector<std::optional<std::string>> SftpConnection::ReadOpened(const std::vector<std::pair<std::string, std::uint64_t>>& files,
                                                                   const std::vector<SftpReply>& openAnswers)
{
    std::vector<std::optional<std::string>> handles;
    // openAnswers[i] has to be the answer for files[i], in the order OpensToRead built the
    // requests.
    for (const SftpReply& reply : openAnswers)
        handles.push_back(reply.type == kSftpHandle ? reply.Text() : std::nullopt);

    // Holds a read for the opened files alone, so opened[k] says which file read k is for. If the
    // first and third of three files opened, opened is {0, 2} and contents[1] stays without a
    // value.
    std::vector<std::string> reads;
    std::vector<std::size_t> opened;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!handles[i])
            continue;
        opened.push_back(i);
        reads.emplace_back();
        PutString(reads.back(), *handles[i]);
        PutU32(reads.back(), 0);  // offset, high and low half
        PutU32(reads.back(), 0);
        PutU32(reads.back(), static_cast<std::uint32_t>(files[i].second));
    }
    std::vector<std::optional<std::string>> contents(files.size());
    const std::vector<SftpReply> data = Batch(kSftpRead, reads);
    for (std::size_t k = 0; k < opened.size(); ++k) {
        const std::size_t i = opened[k];
        // An empty file answers the read with end of file.
        contents[i] = data[k].type == kSftpData ? data[k].Text()
            : data[k].Status() == SSH_FX_EOF    ? std::optional<std::string>(std::string())
                                                : std::nullopt;
    }
    // Queued after the reads have been answered: Send puts deferred requests first, so closes
    // queued earlier would reach the server before the reads that need the handles.
    for (const std::size_t i : opened)
        deferred_.push_back({kSftpClose, PathField(*handles[i])});
    return contents;
}

}  // namespace kelvora
