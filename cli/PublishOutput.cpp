#include "cli/PublishOutput.h"

#include "cli/SkinTool.h"
#include "files/NamedFile.h"
#include "publishing/PublishingService.h"
#include "saving/SkinFolderWriter.h"
#include "settings/ValueRules.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <string.h>
#include <termios.h>
#include <unistd.h>

namespace kelvora {
namespace {

constexpr char kToolName[] = "kelvora-skin";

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
    const NoCoreDumps noCoreDumps;
    const int tty = ::open("/dev/tty", O_RDWR | O_CLOEXEC);
    if (tty < 0) {
        noTerminal = true;
        return std::nullopt;
    }
    termios saved {};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    (void)!::write(tty, prompt.data(), prompt.size());
    std::array<char, kLongestAnswer> answer {};
    std::size_t length = 0;
    char c = 0;
    bool complete = false;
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
    std::optional<Secret> secret;
    if (complete)
        secret.emplace(std::string_view(answer.data(), length));
    ::explicit_bzero(answer.data(), answer.size());
    ::explicit_bzero(&c, sizeof c);
    return secret;
}

class TerminalQuestions : public PublishQuestions {
public:
    TerminalQuestions(const PublishCommand& command, std::ostream& err) : command_(command), err_(err) {}

    bool TrustNewHost(const PublishTarget&, const HostKey& key) override
    {
        if (command_.acceptNewHostKey)
            err_ << kToolName << ": " << key.name << " is new; trusting its key " << key.type << " "
                 << key.fingerprint << " from now on\n";
        return command_.acceptNewHostKey;
    }
    std::optional<Secret> Password(const PublishTarget& target) override
    {
        return AskTerminal((target.user.empty() ? "" : target.user + "@") + target.host + "'s password: ",
                           noTerminal_);
    }
    std::optional<Secret> Passphrase(const std::filesystem::path& keyFile) override
    {
        return AskTerminal("Passphrase for " + keyFile.string() + ": ", noTerminal_);
    }

    // A password or passphrase was needed, and there was no terminal to ask on.
    bool NoTerminal() const { return noTerminal_; }

private:
    const PublishCommand& command_;
    std::ostream& err_;
    bool noTerminal_ = false;
};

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
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string RemoveCommand(const HostKey& key)
{
    return "ssh-keygen -f " + Quoted(key.file.string()) + " -R " + Quoted(key.name);
}

std::string Describe(const PublishError& error, const PublishTarget& target, const PublishOptions& options,
                     const TerminalQuestions& questions)
{
    const std::string where = error.Path().empty() ? std::string() : error.Path() + ": ";
    const std::string why = error.Detail().empty() ? std::string() : " (" + error.Detail() + ")";
    switch (error.Failure()) {
    case PublishFailure::CannotConnect:
        return "cannot connect to " + target.host + " port " + std::to_string(target.port) + why;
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
    case PublishFailure::LoginFailed:
        return "cannot log in to " + target.host + " as "
            + (target.user.empty() ? std::string("the local user") : target.user)
            + (questions.NoTerminal()
                   ? ": a passphrase or password was needed, and there is no terminal to ask on (run it on a "
                     "terminal, or add the key to the ssh agent)"
                   : ": no key was taken (agent, --identity or ~/.ssh) and no right password was given");
    case PublishFailure::NoThemeFolder:
        return "the theme folder " + error.Path() + " is not on the server";
    case PublishFailure::Refused:
        return where + "the server refused to write" + why + "; the live skin is unchanged";
    case PublishFailure::DiskFull:
        return where + "the server's disk is full; the live skin is unchanged";
    case PublishFailure::ServerFailed:
        return where + "the server failed" + why + "; the live skin is unchanged";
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
    }
    return error.what();
}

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
        break;
    }
    return ToolStatus::PublishFailed;
}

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
    if (command.fileLines) {
        err << (progress.sent ? "sent " : "kept ") << progress.file << (progress.sent ? "" : " (the same on the server)")
            << "\n";
        return;
    }
    if (!command.progressBar)
        return;
    constexpr int kWidth = 30;
    const int filled = progress.filesTotal ? static_cast<int>(kWidth * progress.filesDone / progress.filesTotal) : 0;
    err << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << progress.filesDone << "/"
        << progress.filesTotal << " files, " << progress.bytesDone << "/" << progress.bytesTotal << " bytes"
        << (progress.filesDone == progress.filesTotal ? "\n" : "") << std::flush;
}

std::string Milliseconds(std::chrono::microseconds time)
{
    std::ostringstream text;
    text << std::fixed << std::setprecision(1) << time.count() / 1000.0 << " ms";
    return text.str();
}

// Once for the whole publish, however many files the links hid.
void ReportLinksLeft(const std::vector<std::string>& links, std::ostream& err)
{
    if (links.empty())
        return;
    err << kToolName << ": links made on the server, left as they were and not followed:";
    for (const std::string& link : links)
        err << " " << WithVisibleControls(link);
    err << "; what they lead to was not reused, the new version holds files of its own\n";
}

struct Prepared {
    PublishTarget target;
    PublishOptions options;
};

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
        const std::string_view kind = file ? FileKindText(LookAtNamedFile(*file).kind) : std::string_view();
        if (!kind.empty()) {
            status = Complain(err, std::string(option) + " " + WithVisibleControls(file->string()) + " is "
                                       + std::string(kind) + ", not a regular file",
                              ToolStatus::BadInput);
            return std::nullopt;
        }
    }
    if (command.knownHosts)
        prepared.options.knownHosts = *command.knownHosts;
    if (command.identity)
        prepared.options.keyFiles = {*command.identity};
    prepared.options.switchByLink = command.switchByLink;
    return prepared;
}

}  // namespace

int PublishFromTool(const SkinDocumentSet& documents, const PublishCommand& command, std::ostream& info,
                    std::ostream& err)
{
    int status = 0;
    std::optional<Prepared> prepared = Prepare(command, err, status);
    if (!prepared)
        return status;
    std::vector<SkinFile> files;
    try {
        files = SkinFiles(documents, AssetFolder(ProgramFolder()));
    } catch (const MissingPictureError& error) {
        return Complain(err, std::string("a picture of the skin is missing: ") + error.what(), ToolStatus::BadInput);
    }
    prepared->options.progress = [&command, &err](const PublishProgress& progress) {
        PrintProgress(progress, command, err);
    };
    TerminalQuestions questions(command, err);
    try {
        const PublishReport report = ProgramPublishing().Publish(files, prepared->target, prepared->options, questions);
        ReportLinksLeft(report.linksLeft, err);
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
        if (report.byLink)
            out << "; switched by link, at once";
        else if (report.replacedLive)
            out << "; the switch took " << Milliseconds(report.switchGap);
        if (report.leftoversRemoved > 0)
            out << "; removed " << report.leftoversRemoved << " left by a broken publish";
        info << out.str() << "\n";
        return static_cast<int>(ToolStatus::Success);
    } catch (const PublishError& error) {
        if (command.progressBar)
            err << "\n";
        return Complain(err, Describe(error, prepared->target, prepared->options, questions), StatusOf(error.Failure()));
    } catch (const PublishingUnavailable& error) {
        return Complain(err, std::string("cannot publish: ") + error.what(), ToolStatus::PublishFailed);
    }
}

int RollBackFromTool(const PublishCommand& command, std::ostream& info, std::ostream& err)
{
    int status = 0;
    std::optional<Prepared> prepared = Prepare(command, err, status);
    if (!prepared)
        return status;
    TerminalQuestions questions(command, err);
    try {
        const RollbackReport report = ProgramPublishing().RollBack(prepared->target, prepared->options, questions);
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

int WriteZipFromTool(const SkinDocumentSet& documents, const std::filesystem::path& zipFile, std::ostream& info,
                     std::ostream& err)
{
    if (ZipFolderName(zipFile).empty())
        return Complain(err, "--zip " + WithVisibleControls(zipFile.string())
                                 + ": the file's name, less .zip, names the skin's folder",
                        ToolStatus::BadInput);
    try {
        ProgramPublishing().WriteZip(SkinFiles(documents, AssetFolder(ProgramFolder())), zipFile);
    } catch (const MissingPictureError& error) {
        return Complain(err, std::string("a picture of the skin is missing: ") + error.what(), ToolStatus::SaveFailed);
    } catch (const ZipNameTakenError& error) {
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
