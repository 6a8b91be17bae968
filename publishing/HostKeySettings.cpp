/*
 * Collects from ssh config files what bears on the host key check for one host.
 * ReadHostKeySettings passes the files in order to one Reader, whose File reads each whole and
 * gives Take its lines as Split cuts them. Take then switches the current block on or off, follows
 * an Include back into File, or records a value. The keywords seen and the host and user found so
 * far carry over from file to file, so the order of files and lines decides which value counts.
 */
#include "publishing/HostKeySettings.h"

#include "publishing/KnownHosts.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <glob.h>
#include <map>
#include <pwd.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

constexpr int kDeepestInclude = 16;  // as libssh and OpenSSH
constexpr off_t kLargestFile = 4 * 1024 * 1024;

// Changes only A to Z, whatever the locale, and leaves other bytes as they are.
std::string Lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

// Empty when the user has no passwd entry or the lookup fails. The name points into buffer, so it
// is copied into the returned string before buffer goes away.
std::string LocalUser()
{
    std::array<char, 16384> buffer {};
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
}

// The whole file, once it is known to be a regular file; nothing when it does not exist.
std::optional<std::string> ReadConfigFile(const fs::path& file)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type check
    // below then refuses it.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A path that runs through something other than a folder counts as missing too. Other
        // failures, such as a denied permission, throw.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw SshConfigError(file, std::strerror(errno));
    }
    // The checks go through the open descriptor, so they concern the very file that is read, even
    // if the path is replaced meanwhile. A failure is kept in problem rather than thrown at once,
    // so that the descriptor is closed first and errno is read before close can change it.
    struct stat status {};
    std::string text;
    std::string problem;
    if (::fstat(fd, &status) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    else if (status.st_size > kLargestFile)
        problem = "larger than an ssh config can be";
    std::array<char, 65536> buffer {};
    while (problem.empty()) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            problem = std::strerror(errno);
        if (got <= 0)
            break;
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);
    if (!problem.empty())
        throw SshConfigError(file, problem);
    return text;
}

// A line's keyword and its arguments, as ssh_config(5) splits them: "Keyword value",
// "Keyword=value", arguments in double quotes, a word beginning with # ends the line.
struct Line {
    std::string keyword;
    std::vector<std::string> arguments;
};

// For example, Host = web "a b" # x gives the keyword Host with the arguments web and a b. A blank
// line or a comment gives an empty keyword, which Take skips.
Line Split(std::string_view text)
{
    Line line;
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string_view::npos || text[at] == '#')
        return line;
    const std::size_t end = std::min(text.find_first_of(" \t=", at), text.size());
    line.keyword = std::string(text.substr(at, end - at));
    at = std::min(text.find_first_not_of(" \t", end), text.size());
    // Only one equals sign is a separator; a second one would begin the first argument.
    if (at < text.size() && text[at] == '=')
        ++at;
    while ((at = text.find_first_not_of(" \t", at)) != std::string_view::npos) {
        // Tested only where a word begins, so a#b stays one argument.
        if (text[at] == '#')
            break;
        std::string word;
        if (text[at] == '"') {
            // Without a closing quote the word runs to the end of the line; at then lies past the
            // end, where the next search finds nothing and ends the loop.
            const std::size_t close = std::min(text.find('"', at + 1), text.size());
            word = std::string(text.substr(at + 1, close - at - 1));
            at = close + 1;
        } else {
            const std::size_t blank = std::min(text.find_first_of(" \t", at), text.size());
            word = std::string(text.substr(at, blank - at));
            at = blank;
        }
        line.arguments.push_back(std::move(word));
    }
    return line;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// Serves one subject, which it holds by reference, so the ConfigFor must outlive it.
class Reader {
public:
    Reader(const ConfigFor& subject, fs::path userFolder)
        : subject_(subject), userFolder_(std::move(userFolder)), host_(subject.alias),
          user_(subject.user.empty() ? std::string() : subject.user)
    {}

    void File(const fs::path& file, bool required, int depth)
    {
        const std::optional<std::string> text = ReadConfigFile(file);
        if (!text) {
            if (required)
                throw SshConfigError(file, "no such file");
            return;
        }
        // Each file begins where the one including it stands; a file of its own, applying.
        bool applies = true;
        // A last line without a line break ends at the size of the text; start then passes the
        // size and the loop stops.
        for (std::size_t start = 0; start < text->size();) {
            const std::size_t end = std::min(text->find('\n', start), text->size());
            std::string_view line(text->data() + start, end - start);
            if (line.ends_with('\r'))
                line.remove_suffix(1);
            Take(Split(line), applies, depth);
            start = end + 1;
        }
    }

    HostKeySettings Result() const { return result_; }

private:
    void Take(const Line& line, bool& applies, int depth)
    {
        const std::string keyword = Lowered(line.keyword);
        if (keyword.empty())
            return;
        if (keyword == "host") {
            // Compares the name as typed, not host_, so an earlier HostName does not change which
            // Host blocks apply.
            applies = KnownHosts::MatchesPatternList(Lowered(subject_.alias), Lowered(CommaList(line.arguments)));
            return;
        }
        if (keyword == "match") {
            applies = Matches(line.arguments);
            return;
        }
        if (!applies)
            return;
        // Handled before the first-value rule, so every Include that applies is followed.
        if (keyword == "include") {
            for (const std::string& pattern : line.arguments)
                Include(pattern, depth);
            return;
        }
        if (keyword == "identityfile" && !line.arguments.empty()) {
            result_.identityFiles.push_back(KeyFile(line.arguments.front()));
            return;  // every one counts
        }
        // The order of the two tests matters: a keyword without arguments is not marked as seen,
        // so a later line can still give its value. The set spans all files, so after
        // StrictHostKeyChecking yes, a later no is neither used nor reported.
        if (line.arguments.empty() || !seen_.insert(keyword).second)
            return;  // the first value wins
        const std::string value = Lowered(line.arguments.front());
        if (keyword == "hostname")
            host_ = line.arguments.front();
        else if (keyword == "user" && subject_.user.empty())
            user_ = line.arguments.front();
        else if (keyword == "hashknownhosts")
            result_.hashKnownHosts = value == "yes";
        else if (Weakens(keyword, value, line.arguments))
            result_.notTaken.push_back(line.keyword + " " + Joined(line.arguments));
    }

    // Sees only the value that won. The two paths are compared from arguments, as value is in
    // lower case and would not match a path with capitals.
    bool Weakens(const std::string& keyword, const std::string& value, const std::vector<std::string>& arguments) const
    {
        if (keyword == "stricthostkeychecking")
            return value == "no" || value == "off" || value == "accept-new";
        if (keyword == "userknownhostsfile")
            return ExpandedTilde(arguments.front()) != subject_.knownHosts;
        if (keyword == "globalknownhostsfile")
            return arguments.front() != "/etc/ssh/ssh_known_hosts";
        if (keyword == "verifyhostkeydns")
            return value == "yes" || value == "ask";
        if (keyword == "nohostauthenticationforlocalhost")
            return value == "yes";
        return keyword == "knownhostscommand" || keyword == "hostkeyalias";
    }

    // Host a b !c becomes a,b,!c, the single list that MatchesPatternList takes.
    static std::string CommaList(const std::vector<std::string>& words)
    {
        std::string list;
        for (const std::string& word : words)
            list += (list.empty() ? "" : ",") + word;
        return list;
    }

    // All criteria must hold, and a Match without any applies to nothing. For host web user git,
    // the index steps over each pattern list, so the criteria are read at 0 and 2; all takes no
    // list. A leading ! turns one criterion around.
    bool Matches(const std::vector<std::string>& criteria) const
    {
        bool result = !criteria.empty();
        for (std::size_t i = 0; i < criteria.size(); ++i) {
            std::string criterion = Lowered(criteria[i]);
            const bool negated = criterion.starts_with('!');
            if (negated)
                criterion.erase(0, 1);
            if (criterion == "all") {
                result = result && !negated;
                continue;
            }
            const std::string patterns = i + 1 < criteria.size() ? Lowered(criteria[++i]) : std::string();
            bool matched = false;
            // host_ is the alias until a HostName applies, so the same Match host line can give
            // another result further down.
            if (criterion == "host")
                matched = KnownHosts::MatchesPatternList(Lowered(host_), patterns);
            else if (criterion == "originalhost")
                matched = KnownHosts::MatchesPatternList(Lowered(subject_.alias), patterns);
            else if (criterion == "user")
                matched = KnownHosts::MatchesPatternList(Lowered(user_.empty() ? LocalUser() : user_), patterns);
            else if (criterion == "localuser")
                matched = KnownHosts::MatchesPatternList(Lowered(LocalUser()), patterns);
            else
                return false;  // exec, canonical, final, localnetwork, tagged: nothing is run or guessed
            result = result && (matched != negated);
        }
        return result;
    }

    void Include(const std::string& pattern, int depth)
    {
        // The files given at the start have depth 0, so an Include is followed from depths 0 to
        // 15, and one in a file at depth 16 throws. This also ends a file that includes itself.
        if (depth >= kDeepestInclude)
            throw SshConfigError(pattern, "included more than " + std::to_string(kDeepestInclude) + " deep");
        const std::string path = pattern.starts_with('/') || pattern.starts_with('~')
                                     ? ExpandedTilde(pattern).string()
                                     : (userFolder_ / pattern).string();
        glob_t found {};
        // A pattern that matches nothing is no error. glob returns the paths sorted, which settles
        // whose value comes first, and a file gone since then is passed over as not required.
        if (::glob(path.c_str(), 0, nullptr, &found) == 0) {
            for (std::size_t i = 0; i < found.gl_pathc; ++i)
                File(found.gl_pathv[i], false, depth + 1);
        }
        ::globfree(&found);
    }

    // With the user folder /home/u/.ssh, %d/key becomes /home/u/.ssh/key, while a relative key
    // becomes /home/u/key. One pass from left to right makes %%d a plain %d; other percent signs
    // stay as written.
    fs::path KeyFile(const std::string& path) const
    {
        std::string expanded;
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '%' && i + 1 < path.size() && path[i + 1] == 'd') {
                expanded += userFolder_.string();
                ++i;
            } else if (path[i] == '%' && i + 1 < path.size() && path[i + 1] == '%') {
                expanded += '%';
                ++i;
            } else {
                expanded += path[i];
            }
        }
        const fs::path file = ExpandedTilde(expanded);
        return file.is_absolute() ? file : userFolder_.parent_path() / file;
    }

    // Home is taken as the parent of userFolder_, not from the environment. A path such as
    // ~other/key comes back unchanged.
    fs::path ExpandedTilde(const std::string& path) const
    {
        if (path == "~" || path.starts_with("~/"))
            return userFolder_.parent_path() / path.substr(std::min<std::size_t>(2, path.size()));
        return path;
    }

    const ConfigFor& subject_;
    const fs::path userFolder_;
    std::string host_;
    std::string user_;
    std::set<std::string> seen_;
    HostKeySettings result_;
};

}  // namespace

// The base is built first, so file is still whole for the message when it is moved into file_
// afterwards.
SshConfigError::SshConfigError(fs::path file, const std::string& why)
    : std::runtime_error(file.string() + ": " + why), file_(std::move(file)), why_(why)
{
}

HostKeySettings ReadHostKeySettings(const std::vector<fs::path>& files, bool firstRequired, const ConfigFor& subject,
                                    const fs::path& userFolder)
{
    Reader reader(subject, userFolder);
    // Only the first file can be required; later ones may be missing.
    for (std::size_t i = 0; i < files.size(); ++i)
        reader.File(files[i], firstRequired && i == 0, 0);
    return reader.Result();
}

}  // namespace kelvora
