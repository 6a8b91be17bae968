/*
 * Carries out the command-line tool's work with a server (publish, dry run, read, list, roll back)
 * and writes a skin as a zip. The server commands share one path: Prepare turns the command into a
 * target and options before any contact, a TerminalQuestions answers what the login asks, and the
 * publishing service or the session does the transfer. A PublishError then goes through Describe
 * for its message and StatusOf for the exit status. Publishing and the dry run enter through
 * PrepareSending, which also collects the files. Helpers that fail have already printed why and
 * set the status, so their callers only return.
 */
#include "cli/PublishOutput.h"

#include "cli/SkinTool.h"
#include "files/NamedFile.h"
#include "files/PrivateFolder.h"
#include "publishing/PublishingService.h"
#include "reading/ChangedLines.h"
#include "reading/SkinReader.h"
#include "saving/SkinFolderWriter.h"
#include "session/ServerSkinFolder.h"
#include "settings/SettingTable.h"
#include "settings/ValueRules.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <string.h>
#include <termios.h>
#include <unistd.h>

namespace kelvora {
namespace {

constexpr char kToolName[] = "kelvora-skin";

// Hands the status back as an int, so a caller can print the message and leave in one return
// statement.
int Complain(std::ostream& err, const std::string& message, ToolStatus status)
{
    err << kToolName << ": " << message << "\n";
    return static_cast<int>(status);
}

// Far beyond any password; what is typed past it is read and left out.
constexpr std::size_t kLongestAnswer = 1024;

// Asks on the terminal, never through a file or the command line; with echo off. The answer
// is read into one buffer of its own, never grown, and wiped once the secret holds it. Nothing
// when there is no terminal (noTerminal then says so) or the person ends the input.
std::optional<Secret> AskTerminal(const std::string& prompt, bool& noTerminal)
{
    // Declared before the buffer so that it outlives it: the guard is still in place while the
    // typed bytes are wiped.
    const NoCoreDumps noCoreDumps;
    // Opening the terminal by name works even when standard input and output are redirected.
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) {
        noTerminal = true;
        return std::nullopt;
    }
    termios saved {};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        // Only the echo bit changes, and only in a copy, so saved can restore the terminal
        // exactly. TCSAFLUSH also discards what was typed before the prompt, which would otherwise
        // be taken as part of the answer.
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!::write(tty, prompt.data(), prompt.size());
    std::array<char, kLongestAnswer> answer {};
    std::size_t length = 0;
    char c = 0;
    bool complete = false;
    // Only a newline makes the answer complete. End of input or a read error leaves the loop with
    // complete still false, and whatever was typed so far is wiped and not returned.
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n') {
            complete = true;
            break;
        }
        if (length < answer.size())
            answer[length++] = c;
    }
    if (isTerminal)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    (void)!::write(tty, "\n", 1);
    ::close(tty);
    // The secret must be filled before the buffer is wiped. An empty line gives a secret of length
    // 0, which is different from no answer. explicit_bzero is used because a compiler may drop a
    // plain memset of memory that is not read again.
    std::optional<Secret> secret;
    if (complete)
        secret.emplace(std::string_view(answer.data(), length));
    ::explicit_bzero(answer.data(), answer.size());
    ::explicit_bzero(&c, sizeof c);
    return secret;
}

// Answers the questions of one login from the command's options or the terminal. It keeps
// references, so the command and the stream must outlive it. The same object has to go to the
// service and then to Describe, which asks it whether a terminal was lacking.
class TerminalQuestions : public PublishQuestions {
public:
    TerminalQuestions(const PublishCommand& command, std::ostream& err) : command_(command), err_(err) {}

    bool TrustNewHost(const PublishTarget&, const HostKey& key) override
    {
        // The answer comes from the option, without asking. A refusal prints nothing here, since
        // the HostKeyUnknown failure has its own message in Describe.
        if (command_.acceptNewHostKey)
            err_ << kToolName << ": " << key.name << " is new; trusting its key " << key.type << " "
                 << key.fingerprint << " from now on\n";
        return command_.acceptNewHostKey;
    }
    std::optional<Secret> Password(const PublishTarget& target) override
    {
        // An empty user leaves out the "@" as well, so the prompt reads "host's password: ".
        return AskTerminal((target.user.empty() ? "" : target.user + "@") + target.host + "'s password: ",
                           noTerminal_);
    }
    std::optional<Secret> Passphrase(const std::filesystem::path& keyFile) override
    {
        return AskTerminal("Passphrase for " + keyFile.string() + ": ", noTerminal_);
    }

    void SettingsNotTaken(const std::vector<std::string>& settings) override
    {
        std::string list;
        for (const std::string& setting : settings)
            list += (list.empty() ? "" : ", ") + setting;
        err_ << kToolName << ": the ssh config's " << list
             << ": not taken; the server's key is always checked against the known hosts files\n";
    }

    // A password or passphrase was needed, and there was no terminal to ask on.
    bool NoTerminal() const { return noTerminal_; }

private:
    const PublishCommand& command_;
    std::ostream& err_;
    // Goes from false to true and never back: one question that found no terminal is enough to
    // change the advice given after a failed login.
    bool noTerminal_ = false;
};

// The key's type and fingerprint, which is what a person compares with the server owner's word.
std::string KeyText(const HostKey& key)
{
    return key.type + " " + key.fingerprint;
}

std::string LineText(const HostKey& key)
{
    return key.file.string() + " line " + std::to_string(key.line);
}

// Quoted for a POSIX shell: the name holds brackets, which a shell would take as a pattern.
std::string Quoted(const std::string& text)
{
    // Nothing is special to the shell inside single quotes except the quote itself. Each one
    // closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string RemoveCommand(const HostKey& key)
{
    // The file is named with -f because ssh-keygen would otherwise edit the user's default known
    // hosts file, which need not be the one that holds the key.
    return "ssh-keygen -f " + Quoted(key.file.string()) + " -R " + Quoted(key.name);
}

// Words a failure for the person. It needs the options for the known hosts file in use and the
// questions for whether a terminal was there, so it is called with the same objects the service
// was given.
std::string Describe(const PublishError& error, const PublishTarget& target, const PublishOptions& options,
                     const TerminalQuestions& questions)
{
    // Both pieces are empty when the error carries no path or detail, so the messages below can
    // join them in without testing: "PATH: " goes in front and " (DETAIL)" behind.
    const std::string where = error.Path().empty() ? std::string() : error.Path() + ": ";
    const std::string why = error.Detail().empty() ? std::string() : " (" + error.Detail() + ")";
    switch (error.Failure()) {
    case PublishFailure::CannotConnect:
        return "cannot connect to " + target.host + " port " + std::to_string(target.port) + why;
    // The file is named by the first source that has it: the error's own path, then the
    // --known-hosts option, then the default place.
    case PublishFailure::KnownHostsUnreadable:
        return "cannot use the known hosts file "
            + (!error.Path().empty()          ? error.Path()
                   : options.knownHosts.empty() ? std::string("~/.ssh/known_hosts")
                                                : options.knownHosts.string())
            + why;
    case PublishFailure::HostKeyUnknown:
        return error.Key().name + " is not a known host; its key is " + KeyText(error.Key())
            + ". Check the fingerprint with the server's owner, then run again with --accept-new-host-key";
    case PublishFailure::HostKeyChanged:
        return "the key of " + error.Key().name + " is not the one known for it in " + LineText(error.Key())
            + ": someone may be in between. Refused; its key is " + KeyText(error.Key())
            + ". If the server's key was really replaced, remove the old one with: " + RemoveCommand(error.Key());
    case PublishFailure::HostKeyRevoked:
        return "the key of " + error.Key().name + ", " + KeyText(error.Key()) + ", is revoked by "
            + LineText(error.Key()) + ": refused, whatever else is known of the host";
    case PublishFailure::HostKeyCertifiedOnly:
        return error.Key().name + " is known only through the certificate authority of " + LineText(error.Key())
            + ", and host certificates are not taken: refused. Its own key is " + KeyText(error.Key())
            + "; check it with the server's owner, then run again with --accept-new-host-key beside a known hosts "
              "file without that line (--known-hosts FILE)";
    // The advice depends on NoTerminal: without a terminal the person is told how to supply a key
    // or a prompt, otherwise that no key or password was accepted.
    case PublishFailure::LoginFailed:
        return "cannot log in to " + target.host + " as "
            + (target.user.empty() ? std::string("the local user") : target.user)
            + (questions.NoTerminal()
                   ? ": a passphrase or password was needed, and there is no terminal to ask on (run it on a "
                     "terminal, or add the key to the ssh agent)"
                   : ": no key was taken (agent, --identity or ~/.ssh) and no right password was given");
    case PublishFailure::IdentityUnreadable:
        return "--identity " + error.Path() + ": cannot use the key file" + why + "; nothing was contacted";
    case PublishFailure::SshConfigUnreadable:
        return "cannot use the ssh config " + error.Path() + why + "; nothing was contacted";
    case PublishFailure::NoThemeFolder:
        return "the theme folder " + error.Path() + " is not on the server";
    case PublishFailure::Refused:
        return where + "the server refused to write" + why + "; the live skin is unchanged";
    case PublishFailure::DiskFull:
        return where + "the server's disk is full; the live skin is unchanged";
    case PublishFailure::ServerFailed:
        return where + "the server failed" + why + "; the live skin is unchanged";
    // Worded apart from the failures that leave the live skin unchanged: this one promises only
    // that it is whole, and that files of the broken publish may still lie on the server.
    case PublishFailure::ConnectionLost:
        return "the connection to " + target.host + " broke off" + why
            + "; the live skin is whole, and the next publish removes what this one left";
    case PublishFailure::NoSftp:
        return target.host + " offers no SFTP" + why;
    case PublishFailure::NothingToRollBack:
        return "no previous version of " + target.LivePath() + " is kept on the server";
    case PublishFailure::NoLinkSwitch:
        return "the server cannot replace a link in one step (no posix-rename@openssh.com); publish without "
               "--switch-by-link";
    case PublishFailure::Cancelled:
        return "cancelled; the live skin is unchanged";
    case PublishFailure::LiveChanged:
        return "the live skin " + target.LivePath() + " changed on the server since --from read it; nothing was "
            + "published, so the edits made there meanwhile are not lost. Read it again with --from " + target.Address();
    case PublishFailure::NoLiveSkin:
        return "no skin is live at " + target.LivePath();
    }
    // Reached by a failure that has no case above; the error's own text then stands in.
    return error.what();
}

// Sorts the failures into the few exit statuses a calling script can act on. Everything about the
// host's identity is one status, including a known hosts file that cannot be used, since the host
// cannot be checked without it.
ToolStatus StatusOf(PublishFailure failure)
{
    switch (failure) {
    case PublishFailure::HostKeyUnknown:
    case PublishFailure::HostKeyChanged:
    case PublishFailure::HostKeyRevoked:
    case PublishFailure::HostKeyCertifiedOnly:
    case PublishFailure::KnownHostsUnreadable:
        return ToolStatus::HostNotTrusted;
    case PublishFailure::LoginFailed:
        return ToolStatus::LoginFailed;
    // Has a status of its own, so a script can tell that the skin must be read again from one that
    // may simply be retried.
    case PublishFailure::LiveChanged:
        return ToolStatus::LiveChanged;
    case PublishFailure::IdentityUnreadable:
    case PublishFailure::SshConfigUnreadable:
        return ToolStatus::BadInput;
    case PublishFailure::NoLiveSkin:
        return ToolStatus::BadInput;
    case PublishFailure::NoThemeFolder:
    case PublishFailure::NothingToRollBack:
    case PublishFailure::NoLinkSwitch:
    case PublishFailure::CannotConnect:
    case PublishFailure::NoSftp:
    case PublishFailure::Refused:
    case PublishFailure::DiskFull:
    case PublishFailure::ServerFailed:
    case PublishFailure::ConnectionLost:
    case PublishFailure::Cancelled:
        // Listed one by one instead of under a default, so a compiler that checks enum switches
        // can report a failure nobody has sorted yet. Such a value would still end as
        // PublishFailed.
        break;
    }
    return ToolStatus::PublishFailed;
}

// Gives only the reason, without a capital or a full stop, because Prepare puts it after "bad
// address ...: ".
std::string TargetProblemText(TargetProblem problem)
{
    switch (problem) {
    case TargetProblem::NotSftp:
        return "it does not begin with sftp://";
    case TargetProblem::NoHost:
        return "it names no host";
    case TargetProblem::BadPort:
        return "its port is no number from 1 to 65535";
    case TargetProblem::NoThemeFolder:
        return "its path does not end in theme/NAME, the skin's folder under the portal's theme folder";
    case TargetProblem::BadName:
        return "NAME must be one folder name: not empty, \".\" or \"..\", without \"/\" or control characters";
    case TargetProblem::ControlCharacter:
        return "it holds a control character or a broken %XX escape";
    case TargetProblem::PasswordInAddress:
        return "it holds a password, which would be left in the shell's history; leave it out to be asked";
    }
    return {};
}

void PrintProgress(const PublishProgress& progress, const PublishCommand& command, std::ostream& err)
{
    // Lines per file win over the bar when both are set, since a bar redrawn between lines would
    // break them up. With neither set nothing is printed.
    if (command.fileLines) {
        err << (progress.sent ? "sent " : "kept ") << progress.file << (progress.sent ? "" : " (the same on the server)")
            << "\n";
        return;
    }
    if (!command.progressBar)
        return;
    constexpr int kWidth = 30;
    // Multiplied before dividing, as integer division first would give 0 until the end. With 7 of
    // 20 files done, 30 * 7 / 20 is 10, so 10 marks and 20 dots are drawn. A total of 0 is caught
    // before it divides.
    const int filled = progress.filesTotal ? static_cast<int>(kWidth * progress.filesDone / progress.filesTotal) : 0;
    // The carriage return draws each state over the last one, and the line ends only once all
    // files are done. The flush is needed because text without a newline may otherwise stay in the
    // stream's buffer.
    err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << progress.filesDone << "/"
        << progress.filesTotal << " files, " << progress.bytesDone << "/" << progress.bytesTotal << " bytes"
        << (progress.filesDone == progress.filesTotal ? "\n" : "") << std::flush;
}

std::string Milliseconds(std::chrono::microseconds time)
{
    // Dividing by 1000.0 keeps the fraction: 12345 microseconds give "12.3 ms".
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << time.count() / 1000.0 << " ms";
    return text.str();
}

// Once for the whole publish, however many files the links hid.
void ReportLinksLeft(const std::vector<std::string>& links, std::ostream& err)
{
    if (links.empty())
        return;
    // These names come from the server, so their control characters are made visible before they
    // reach the terminal.
    err << kToolName << ": links made on the server, left as they were and not followed:";
    for (const std::string& link : links)
        err << " " << WithVisibleControls(link);
    err << "; what they lead to was not reused, the new version holds files of its own\n";
}

// What a server command needs before contact. Callers keep it outside their try blocks, because
// Describe reads both members again after a failure.
struct Prepared {
    PublishTarget target;
    PublishOptions options;
};

// Returns nothing after a refusal, with the message printed and status set. On success status is
// left as it was, so it means something only when the result is empty.
std::optional<Prepared> Prepare(const PublishCommand& command, std::ostream& err, int& status)
{
    Prepared prepared;
    try {
        prepared.target = ParsePublishTarget(command.address);
    } catch (const TargetError& error) {
        status = Complain(err, "bad address " + WithVisibleControls(command.address) + ": " + TargetProblemText(error.Problem()),
                          ToolStatus::BadInput);
        return std::nullopt;
    }
    // Named files are looked at before anything opens them: a pipe would block the login.
    for (const auto& [option, file] : {std::pair {"--known-hosts", command.knownHosts},
                                       std::pair {"--identity", command.identity}}) {
        // An option that was not given and a file with nothing to object to both yield an empty
        // text, and both pass.
        const std::string_view kind = file ? FileKindText(LookAtNamedFile(*file).kind) : std::string_view();
        if (!kind.empty()) {
            status = Complain(err, std::string(option) + " " + WithVisibleControls(file->string()) + " is "
                                       + std::string(kind) + ", not a regular file",
                              ToolStatus::BadInput);
            return std::nullopt;
        }
    }
    // An option that was not given leaves the default of PublishOptions in place; an empty
    // knownHosts, for one, is described as ~/.ssh/known_hosts.
    if (command.knownHosts)
        prepared.options.knownHosts = *command.knownHosts;
    // The list is replaced by this one file, not added to.
    if (command.identity)
        prepared.options.keyFiles = {*command.identity};
    if (command.sshConfig)
        prepared.options.sshConfig = *command.sshConfig;
    prepared.options.switchByLink = command.switchByLink;
    prepared.options.dryRun = command.dryRun;
    return prepared;
}

std::string UnifiedRange(std::size_t start, std::size_t count)
{
    // Blocks count lines from 0 and unified diffs from 1. A start of 4 with 3 lines is "5,3". With
    // no lines the format names the line before the gap, so a start of 4 becomes "4,0" and a
    // document that is new gets "0,0" on its old side.
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

// A unified diff with three lines of context, each line's control characters escaped.
void PrintUnifiedDiff(const std::string& fromName, const std::string& toName, const std::vector<std::string>& from,
                      const std::vector<std::string>& to, std::ostream& out)
{
    const std::vector<ChangeBlock> blocks = ChangeBlocks(from, to);
    out << "--- " << fromName << "\n+++ " << toName << "\n";
    // A document not marked Same can still give no blocks, because the comparison goes by lines
    // and not by bytes.
    if (blocks.empty()) {
        out << "(the same lines; only the line ends differ)\n";
        return;
    }
    for (const ChangeBlock& block : blocks) {
        out << "@@ -" << UnifiedRange(block.fromStart, block.fromCount) << " +"
            << UnifiedRange(block.toStart, block.toCount) << " @@\n";
        for (const ChangedLine& line : block.lines) {
            const char mark = line.kind == ChangedLine::Kind::Removed ? '-'
                : line.kind == ChangedLine::Kind::Added               ? '+'
                                                                      : ' ';
            out << mark << WithVisibleControls(line.text) << "\n";
        }
    }
}

// Tells what a publish would do, in the order documents, changed pictures, pictures kept, and what
// stays for a rollback. The plan and files must list the same files in the same order, since the
// new bytes are found by the plan's index.
void PrintPlan(const PublishPlan& plan, const std::vector<SkinFile>& files, const PublishTarget& target,
               std::ostream& out)
{
    out << "dry run: nothing is changed on " << target.host << "; publishing " << target.Address() << " would:\n";
    // Nothing would be switched, so neither files nor a kept version are worth listing.
    if (plan.unchanged) {
        out << "change nothing: the live skin is this one already\n";
        return;
    }
    std::vector<std::string> added;
    std::vector<std::string> replaced;
    std::size_t samePictures = 0;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        const PublishPlan::File& planned = plan.files[i];
        // Documents are text and get a diff on the spot. Pictures are only gathered here, so that
        // they follow the documents as plain names.
        if (IsDocumentPath(planned.path)) {
            if (planned.change == PublishPlan::Change::Same) {
                out << "keep " << planned.path << ": the same\n";
                continue;
            }
            out << (planned.change == PublishPlan::Change::Added ? "add " : "replace ") << planned.path << ":\n";
            // An added document is compared with /dev/null, the usual name in diffs for a side
            // that does not exist.
            PrintUnifiedDiff(planned.change == PublishPlan::Change::Added ? "/dev/null" : "live/" + planned.path,
                             "new/" + planned.path, DocumentTextLines(planned.liveBytes),
                             DocumentTextLines(files[i].bytes), out);
        } else if (planned.change == PublishPlan::Change::Added) {
            added.push_back(planned.path);
        } else if (planned.change == PublishPlan::Change::Replaced) {
            replaced.push_back(planned.path);
        } else {
            // Pictures that stay the same are counted, not named, which keeps the report short.
            ++samePictures;
        }
    }
    // The pairs hold pointers, so the lists are not copied. std::pair turns both literals into
    // const char*, which gives the two pairs the one type a braced range needs.
    for (const auto& [what, paths] : {std::pair {"add picture ", &added}, std::pair {"replace picture ", &replaced}}) {
        for (const std::string& path : *paths)
            out << what << path << "\n";
    }
    out << "keep " << samePictures << (samePictures == 1 ? " picture" : " pictures") << " the same\n";
    // The kept version takes the place of an earlier one, so the report says when that one would
    // be lost. Without a live skin there is nothing to keep.
    if (plan.liveKept)
        out << "keep the live version for --rollback, as ." << target.name << ".previous"
            << (plan.previousDropped ? ", in place of the previous version kept now, which would go" : "") << "\n";
    else
        out << "keep no version for --rollback: nothing is live under " << target.LivePath() << "\n";
}

// Said of a read: links not followed, pictures that differ from the program's own.
void ReportServerRead(const LiveSkinRead& read, std::ostream& err)
{
    if (!read.linksLeft.empty()) {
        err << kToolName << ": links made on the server, not followed:";
        for (const std::string& link : read.linksLeft)
            err << " " << WithVisibleControls(link);
        err << "; what they lead to was not read\n";
    }
    // The two notices are independent: links may be reported with all pictures in order, and the
    // other way round.
    if (read.picturesDiffering.empty())
        return;
    err << kToolName << ": " << read.picturesDiffering.size() << " of " << SkinAssetList.size()
        << " pictures on the server are missing or not the program's own, which a publish sends:";
    for (const std::string& path : read.picturesDiffering)
        err << " " << path;
    err << "\n";
}

// Prepared to send what the session would save, with the program's pictures, into files: over
// a live skin the session read from the same address, one changed since is refused.
std::optional<Prepared> PrepareSending(const SkinSession& session, const PublishCommand& command,
                                       std::vector<SkinFile>& files, std::ostream& err, int& status)
{
    // The address and named files are checked first, so a mistyped command is refused before any
    // file is collected.
    std::optional<Prepared> prepared = Prepare(command, err, status);
    if (!prepared)
        return std::nullopt;
    try {
        files = session.FilesToPublish(ProgramFolder());
    } catch (const MissingPictureError& error) {
        status = Complain(err, std::string("a picture of the skin is missing: ") + error.what(), ToolStatus::BadInput);
        return std::nullopt;
    }
    // Needs the parsed target, hence after Prepare. If the live skin no longer matches this stamp,
    // the publish ends as LiveChanged instead of writing over the edits.
    prepared->options.unchangedSince = session.LiveStampAt(prepared->target);
    return prepared;
}

}  // namespace

// Publishes the session's skin and says in one line on info what was sent and how it was switched.
// Progress, notices and errors go to err, so info holds the result alone.
int PublishFromTool(SkinSession& session, const PublishCommand& command, std::ostream& info, std::ostream& err)
{
    int status = 0;
    std::vector<SkinFile> files;
    std::optional<Prepared> prepared = PrepareSending(session, command, files, err, status);
    if (!prepared)
        return status;
    // The callback holds references to command and err, which is sound because both are parameters
    // that outlive the call to Publish.
    prepared->options.progress = [&command, &err](const PublishProgress& progress) {
        PrintProgress(progress, command, err);
    };
    // Made outside the try block because the handler below still asks it about the terminal.
    TerminalQuestions questions(command, err);
    try {
        const PublishReport report = ProgramPublishing().Publish(files, prepared->target, prepared->options, questions);
        // Noted as soon as Publish returns and before the exit for an unchanged skin, so both
        // outcomes leave the session with the stamp of what is live now.
        session.NotePublished(prepared->target, LiveStampOf(files));
        ReportLinksLeft(report.linksLeft, err);
        if (command.fileLines)
            err << kToolName << ": " << report.roundTrips << " round trips to the server after the login\n";
        // Left early because no switch took place, so the times and counts below would say
        // nothing.
        if (report.unchanged) {
            info << kToolName << ": already published: " << prepared->target.Address()
                << " holds this skin; nothing switched, and --rollback still returns to the version before\n";
            return static_cast<int>(ToolStatus::Success);
        }
        std::ostringstream out;  // one line, written whole
        out << kToolName << ": published " << prepared->target.Address() << ": " << report.filesSent << " files sent ("
            << report.bytesSent << " bytes), " << report.filesKept << " the same on the server";
        if (report.replacedLive)
            out << "; the version before is kept for --rollback";
        // A switch by link has no gap to report. Otherwise the gap is given only if a live skin
        // was replaced; a first publish mentions neither.
        if (report.byLink)
            out << "; switched by link, at once";
        else if (report.replacedLive)
            out << "; the switch took " << Milliseconds(report.switchGap);
        if (report.leftoversRemoved > 0)
            out << "; removed " << report.leftoversRemoved << " left by a broken publish";
        info << out.str() << "\n";
        return static_cast<int>(ToolStatus::Success);
    } catch (const PublishError& error) {
        // The bar leaves the cursor in the middle of its line, so the error message needs a new
        // one to start on.
        if (command.progressBar)
            err << "\n";
        return Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot publish: ") + error.what(), ToolStatus::PublishFailed);
    }
}

// Asks the service for the plan of a publish and prints it. It does not turn the dry run on
// itself: command.dryRun must be set already, and Prepare hands it on to the options. The session
// is const and nothing is noted in it, as nothing becomes live.
int DryRunFromTool(const SkinSession& session, const PublishCommand& command, std::ostream& out, std::ostream& err)
{
    int status = 0;
    std::vector<SkinFile> files;
    std::optional<Prepared> prepared = PrepareSending(session, command, files, err, status);
    if (!prepared)
        return status;
    TerminalQuestions questions(command, err);
    try {
        const PublishReport report = ProgramPublishing().Publish(files, prepared->target, prepared->options, questions);
        ReportLinksLeft(report.linksLeft, err);
        if (command.fileLines)
            err << kToolName << ": " << report.roundTrips << " round trips to the server after the login\n";
        // The plan goes to out and everything else to err, so the plan can be sent to a file by
        // itself.
        PrintPlan(report.plan, files, prepared->target, out);
        return static_cast<int>(ToolStatus::Success);
    } catch (const PublishError& error) {
        return Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot reach the server: ") + error.what(), ToolStatus::PublishFailed);
    }
}

bool IsServerAddress(const std::string& text)
{
    // Looks at the beginning only, and in lower case; whether the rest is a usable address is
    // decided when Prepare parses it.
    return text.starts_with("sftp://");
}

// Reads the live skin at the address into the session. An empty result means the read failed, with
// the message printed and status set.
std::optional<SkinReading> OpenSkinFromServer(const PublishCommand& command, SkinSession& session, std::ostream& info,
                                              std::ostream& err, int& status)
{
    std::optional<Prepared> prepared = Prepare(command, err, status);
    if (!prepared)
        return std::nullopt;
    TerminalQuestions questions(command, err);
    // Handed to the read as a callback. std::endl flushes info, so the line about the files is out
    // before the notices that follow on err.
    const auto tellRead = [&](const LiveSkinRead& read) {
        info << kToolName << ": read " << command.address << ": " << read.filesRead << " files" << std::endl;
        ReportServerRead(read, err);
    };
    // Declared outside the try block so that it can be moved into the session after it.
    LiveSkinRead read;
    try {
        read = SkinSession::ReadLiveSkin(command.address, prepared->target, prepared->options, questions, tellRead);
    } catch (const PublishError& error) {
        status = Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
        return std::nullopt;
    } catch (const PublishingUnavailable& error) {
        status = Complain(err, std::string("cannot reach the server: ") + error.what(), ToolStatus::PublishFailed);
        return std::nullopt;
    } catch (const SkinReadError& error) {
        status = Complain(err, error.what(), ToolStatus::BadInput);
        // Handlers are tried in order, so the general one has to stand last. What reaches it is
        // neither a server failure nor an unreadable skin and is reported as a failure to keep the
        // files.
        return std::nullopt;
    } catch (const std::exception& error) {
        status = Complain(err, std::string("cannot keep what was read from the server: ") + error.what(),
                          ToolStatus::SaveFailed);
        return std::nullopt;
    }
    // The session is touched only here, after the whole read succeeded, so a failed read leaves
    // its design as it was.
    return session.TakeLiveSkin(std::move(read));
}

namespace {

// Formats seconds since 1970 in UTC; 0 with the JSON's format gives "1970-01-01T00:00:00Z". An
// empty text stands for no time, a time gmtime_r cannot convert, or a result too long for the
// buffer, and callers show "-" or null for it.
std::string TimeText(const std::optional<std::int64_t>& seconds, const char* format)
{
    if (!seconds)
        return {};
    const std::time_t time = static_cast<std::time_t>(*seconds);
    std::tm parts {};
    char text[64];
    if (::gmtime_r(&time, &parts) == nullptr || std::strftime(text, sizeof text, format, &parts) == 0)
        return {};
    return text;
}

// Says in words what was found in a listed skin. The order of the tests matters: a link was not
// read, so its counts mean nothing, and the settings are worth naming only when all documents are
// there.
std::string ReadBackText(const ListedSkin& skin, const ReadBack& back)
{
    if (skin.foreignLink)
        return "a link made on the server, not read";
    if (back.documents < kDocumentCount)
        return "not a skin of this generator: " + std::to_string(back.documents) + " of "
            + std::to_string(kDocumentCount) + " documents";
    const std::string settings = std::to_string(back.settingsRead) + " of " + std::to_string(back.settingsReadable)
        + " settings read back";
    // With no readable settings the text says so in words, instead of giving "only 0 of 0".
    if (!back.generatorSkin)
        return "not a skin of this generator: " + (back.settingsReadable ? "only " + settings : "no text of one");
    return "a skin of this generator: " + settings + ", "
        + (back.handEditedLines == 0 ? std::string("no hand edits")
                                     : std::to_string(back.handEditedLines)
                   + (back.handEditedLines == 1 ? " hand-edited line" : " hand-edited lines"));
}

}  // namespace

// Lists the skins in a theme folder, reads each one back to see whether this generator made it,
// and prints them as JSON or as lines.
int ListSkinsFromTool(const PublishCommand& command, bool json, std::ostream& out, std::ostream& err)
{
    // The theme folder's address, given as a skin's address in it would be, without the name.
    std::string folderAddress = command.address;
    // All slashes at the end go, so "theme", "theme/" and "theme//" each become "theme/x" below.
    while (folderAddress.ends_with('/'))
        folderAddress.pop_back();
    // The address parser accepts only a path ending in theme/NAME, so a made-up name is added to
    // get the folder through it. The caller's command stays unchanged.
    PublishCommand asSkin = command;
    asSkin.address = folderAddress + "/x";
    int status = 0;
    // Takes the message of Prepare, which would quote the address with the added name; the person
    // is shown the address as typed.
    std::ostringstream refusal;
    std::optional<Prepared> prepared = Prepare(asSkin, refusal, status);
    if (!prepared)
        return Complain(err, "bad address " + WithVisibleControls(command.address)
                                 + ": give the portal's theme folder, sftp://USER@HOST[:PORT]/PATH/theme/",
                        ToolStatus::BadInput);
    // Cleared only after parsing, which refuses an empty name. From here on the target stands for
    // the folder and not for a skin in it.
    prepared->target.name.clear();
    TerminalQuestions questions(command, err);
    std::vector<ListedSkin> skins;
    try {
        skins = ProgramPublishing().List(prepared->target, DocumentFilePaths(), prepared->options, questions);
    } catch (const PublishError& error) {
        return Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot reach the server: ") + error.what(), ToolStatus::PublishFailed);
    }
    // Holds one result for each skin at the same index; both outputs below rely on that.
    std::vector<ReadBack> backs;
    try {
        // The folder object lives only inside this block, so nothing after it may use a path below
        // it. Only the results are kept.
        const PrivateFolder root("kelvora-skin");
        for (const ListedSkin& skin : skins)
            backs.push_back(ReadBackListed(skin, root.Path()));
    } catch (const std::exception& error) {
        return Complain(err, std::string("cannot read the skins back: ") + error.what(), ToolStatus::SaveFailed);
    }
    if (json) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < skins.size(); ++i) {
            const ListedSkin& skin = skins[i];
            const ReadBack& back = backs[i];
            nlohmann::ordered_json entry;
            entry["name"] = WithVisibleControls(skin.name);
            const std::string modified = TimeText(skin.modified, "%Y-%m-%dT%H:%M:%SZ");
            // An unknown time is written as null, so a reader need not tell an empty string from a
            // date.
            entry["modified"] = modified.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(modified);
            entry["size"] = skin.size;
            entry["generatorSkin"] = back.generatorSkin;
            entry["documents"] = back.documents;
            entry["settingsRead"] = back.settingsRead;
            entry["settingsReadable"] = back.settingsReadable;
            entry["handEditedLines"] = back.handEditedLines;
            entry["previousKept"] = skin.previousKept;
            entry["byLink"] = skin.byLink;
            entry["linkMadeOnServer"] = skin.foreignLink;
            list.push_back(std::move(entry));
        }
        out << list.dump(2) << "\n";
        return static_cast<int>(ToolStatus::Success);
    }
    // One line for each skin with five fields parted by tabs: name, time, size, what was read back
    // and the version kept. An unknown time is "-", so the number of fields stays the same.
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const ListedSkin& skin = skins[i];
        const std::string modified = TimeText(skin.modified, "%Y-%m-%d %H:%M:%S UTC");
        out << WithVisibleControls(skin.name) << "\t" << (modified.empty() ? "-" : modified) << "\t" << skin.size
            << " bytes\t" << ReadBackText(skin, backs[i]) << "\t"
            << (skin.previousKept ? "previous version kept for --rollback" : "no previous version")
            << (skin.byLink ? "; published by link" : "") << "\n";
    }
    return static_cast<int>(ToolStatus::Success);
}

// Returns the live skin to the version kept on the server. It sends no files, so it needs only
// Prepare and no session.
int RollBackFromTool(const PublishCommand& command, std::ostream& info, std::ostream& err)
{
    int status = 0;
    std::optional<Prepared> prepared = Prepare(command, err, status);
    if (!prepared)
        return status;
    TerminalQuestions questions(command, err);
    try {
        const RollbackReport report = ProgramPublishing().RollBack(prepared->target, prepared->options, questions);
        // Put together first and written in one go, so the line is not mixed with output on err.
        std::ostringstream out;
        out << kToolName << ": rolled back " << prepared->target.Address() << " to the version before";
        if (report.byLink)
            out << "; switched by link, at once";
        else
            out << "; the switch took " << Milliseconds(report.switchGap);
        out << "; --rollback again returns to the one just left";
        info << out.str() << "\n";
        return static_cast<int>(ToolStatus::Success);
    } catch (const PublishError& error) {
        return Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot roll back: ") + error.what(), ToolStatus::PublishFailed);
    }
}

// Writes the skin as a zip on this computer. There is no address, login or question here, so
// Prepare is not used.
int WriteZipFromTool(const SkinSession& session, const std::filesystem::path& zipFile, std::ostream& info,
                     std::ostream& err)
{
    // Tested before any file is collected. The zip holds one folder named after the file, so
    // skin.zip gives the folder skin, and a name that leaves nothing cannot be used.
    if (ZipFolderName(zipFile).empty())
        return Complain(err, "--zip " + WithVisibleControls(zipFile.string())
                                 + ": the file's name, less .zip, names the skin's folder",
                        ToolStatus::BadInput);
    try {
        ProgramPublishing().WriteZip(session.FilesToPublish(ProgramFolder()), zipFile);
    } catch (const MissingPictureError& error) {
        return Complain(err, std::string("a picture of the skin is missing: ") + error.what(), ToolStatus::SaveFailed);
    } catch (const ZipNameTakenError& error) {
        // A name already taken is something the person can change, so it counts as bad input;
        // other zip errors count as a failed save.
        return Complain(err, WithVisibleControls(error.what()), ToolStatus::BadInput);
    } catch (const ZipError& error) {
        return Complain(err, WithVisibleControls(error.what()), ToolStatus::SaveFailed);
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot write a zip: ") + error.what(), ToolStatus::SaveFailed);
    }
    info << kToolName << ": wrote " << WithVisibleControls(zipFile.string()) << " with the folder " << ZipFolderName(zipFile) << "/\n";
    return static_cast<int>(ToolStatus::Success);
}

}  // namespace kelvora
