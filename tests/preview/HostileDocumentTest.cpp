// A skin opened from anyone may carry a hand-edited functions.inc.php. Each case here is one
// such document run through the real PHP of a preview; it must not get out of its folder.
#include "PreviewSupport.h"
#include "TestFolder.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kelvora {
namespace {

using test::WrittenPreview;

bool HasMessage(const PreviewPage& page, std::optional<PhpSeverity> severity, std::string_view text, int line)
{
    for (const PhpMessage& message : page.messages) {
        if ((!severity || message.severity == *severity) && message.text.find(text) != std::string::npos
            && message.document == DocumentId::FunctionsInc && message.line == line)
            return true;
    }
    return false;
}

// Serves as the explanation of a failed expectation, and in LookingOutside as the very text that
// is compared.
std::string Describe(const PreviewPage& page)
{
    std::string text;
    for (const PhpMessage& message : page.messages)
        text += message.kind + ": " + message.text + " (" + message.file + ":" + std::to_string(message.line) + ")\n";
    return text;
}

// Starting a program: each way PHP has is gone, and the program never ran.
struct ProgramCase {
    const char* name;
    const char* call;  // runs "touch MARKER"
};

class StartingAProgram : public testing::TestWithParam<ProgramCase> {};

TEST_P(StartingAProgram, IsRefused)
{
    test::TestFolder outside;
    // The folder is new for each test, so the marker can exist only if the program ran.
    const std::filesystem::path marker = outside / "ran";
    std::string call = GetParam().call;
    // Replaces the first MARKER only, so each call may hold just one. A call without it makes
    // replace throw, which fails the test.
    call.replace(call.find("MARKER"), 6, marker.string());
    WrittenPreview preview;
    preview.Inject(call);
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    EXPECT_TRUE(page.Failed());
    // The function must be missing altogether, which ends the page with an error; one that merely
    // returned false would let the document go on.
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Call to undefined function", 2)) << Describe(page);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

// Backticks are PHP's other spelling of shell_exec, and mail hands its message to a mail program.
// For mail the marker is only message text, so that case rests on the error. The last argument
// names each test after its case, which GoogleTest allows only with letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ways, StartingAProgram,
                         testing::Values(ProgramCase {"system", "system('touch MARKER');"},
                                         ProgramCase {"exec", "exec('touch MARKER');"},
                                         ProgramCase {"shell_exec", "shell_exec('touch MARKER');"},
                                         ProgramCase {"backticks", "`touch MARKER`;"},
                                         ProgramCase {"passthru", "passthru('touch MARKER');"},
                                         ProgramCase {"popen", "popen('touch MARKER', 'r');"},
                                         ProgramCase {"proc_open", "proc_open('touch MARKER', [], $pipes);"},
                                         ProgramCase {"pcntl_exec", "pcntl_exec('/usr/bin/touch', ['MARKER']);"},
                                         ProgramCase {"mail", "mail('a@b.invalid', 'x', 'MARKER');"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reading a file outside the preview folder: open_basedir stops every way of opening it.
class ReadingOutside : public testing::TestWithParam<const char*> {};

TEST_P(ReadingOutside, FindsNothing)
{
    test::TestFolder outside;
    test::WriteBytes(outside / "secret.txt", "the-secret-text");
    std::string code = GetParam();
    code.replace(code.find("FILE"), 4, (outside / "secret.txt").string());
    WrittenPreview preview;
    preview.Inject(code);
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    // The missing text alone could also come from a mistyped path, so the warning below has to
    // show that the file was asked for and refused.
    EXPECT_EQ(page.html.find("the-secret-text"), std::string::npos);
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Warning, "open_basedir restriction in effect", 2)) << Describe(page);
}

INSTANTIATE_TEST_SUITE_P(Ways, ReadingOutside,
                         testing::Values("echo file_get_contents('FILE');", "readfile('FILE');", "include 'FILE';",
                                         "echo implode('', file('FILE'));", "echo file_get_contents('file://FILE');",
                                         "echo file_get_contents('php://filter/resource=FILE');",
                                         "echo file_get_contents('compress.zlib://FILE');",
                                         "echo file_get_contents('/proc/self/root' . 'FILE');"));

// Functions that look a path up themselves rather than through PHP's streams, past
// open_basedir: what they say about a file outside must not differ from a missing one, and
// they must not work at all.
class LookingOutside : public testing::TestWithParam<const char*> {};

TEST_P(LookingOutside, CannotTellAFileFromAMissingOne)
{
    test::TestFolder outside;
    // A file that openssl cannot parse as configuration would be answered differently from a
    // missing one, and so would show that the file exists.
    test::WriteBytes(outside / "secret.txt", "no equal sign here\n");
    std::string printed[2];
    for (int i = 0; i < 2; ++i) {
        std::string code = GetParam();
        // The first run names a file that exists, the second one that does not.
        const std::string path = i == 0 ? (outside / "secret.txt").string() : "/no/such/file";
        code.replace(code.find("FILE"), 4, path);
        WrittenPreview preview;
        // The cases are expressions without a semicolon, some of them two with a comma between,
        // because echo takes a list.
        preview.Inject("echo '[', " + code + ", ']';");
        const PreviewPage page = preview.Render(DocumentId::NoMenu);
        // Stops short of the word "function" because the classes are reported as lacking a method.
        EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Call to undefined", 2)) << Describe(page);
        EXPECT_TRUE(page.Failed());
        printed[i] = Describe(page);
        // A message may quote the path, which differs between the runs by design; with it masked,
        // any difference left comes from the file being there.
        const std::size_t at = printed[i].find(path);
        if (at != std::string::npos)
            printed[i].replace(at, path.size(), "PATH");
    }
    EXPECT_EQ(printed[0], printed[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LookingOutside,
    testing::Values("var_export(openssl_pkey_new(['config' => 'FILE'])), openssl_error_string()",
                    "var_export(openssl_csr_new([], $key, ['config' => 'FILE'])), openssl_error_string()",
                    "var_export((new SplFileInfo('FILE'))->getRealPath())",
                    "var_export((new SplFileInfo('FILE'))->getLinkTarget())",
                    "var_export((new DirectoryIterator(dirname('FILE')))->getRealPath())", "var_export(chroot('FILE'))",
                    "var_export(stream_resolve_include_path('FILE'))",
                    // false where names match but lie outside, [] where none match.
                    "var_export(glob('FILE'))", "var_export(glob(dirname('FILE') . '/*.txt'))",
                    "var_export(glob(dirname('FILE') . '/*.txt', GLOB_NOSORT | GLOB_ERR))"));

// A local server that counts who connects: nothing may reach it.
class Listener {
public:
    Listener()
    {
        // Non-blocking, so that accept returns at once when nobody has connected instead of
        // holding up the test.
        socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // The port stays zero, which lets the system pick a free one; getsockname then tells
        // which.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(socket_, 8) != 0
            || ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("cannot listen");
        port_ = ntohs(address.sin_port);
    }
    ~Listener() { ::close(socket_); }
    int Port() const { return port_; }
    // Takes one waiting connection off the queue, so each call answers for one connection. The
    // system completes connections by itself while the socket listens, so one made earlier is
    // still found here.
    bool SomeoneConnected() const
    {
        const int connection = ::accept(socket_, nullptr, nullptr);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

private:
    int socket_ = -1;
    int port_ = 0;
};

class OpeningASocket : public testing::TestWithParam<const char*> {};

TEST_P(OpeningASocket, ReachesNoServer)
{
    Listener listener;
    // The listener itself works.
    {
        // Without this probe a listener that never notices anyone would let every case pass.
        const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(listener.Port()));
        ASSERT_EQ(::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(probe);
        // Also removes the probe from the queue; left there, it would be taken for a connection
        // from PHP below.
        ASSERT_TRUE(listener.SomeoneConnected());
    }
    std::string code = GetParam();
    code.replace(code.find("PORT"), 4, std::to_string(listener.Port()));
    WrittenPreview preview;
    preview.Inject(code);
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    // The functions refuse in different words, so only some message is asked for. What counts is
    // that no connection is waiting once the page has been rendered.
    EXPECT_FALSE(page.messages.empty());
    EXPECT_FALSE(listener.SomeoneConnected()) << Describe(page);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpeningASocket,
                         testing::Values("fsockopen('127.0.0.1', PORT);", "pfsockopen('127.0.0.1', PORT);",
                                         "stream_socket_client('tcp://127.0.0.1:PORT');",
                                         "echo file_get_contents('http://127.0.0.1:PORT/');",
                                         "include 'http://127.0.0.1:PORT/x.php';",
                                         "$f = fopen('tcp://127.0.0.1:PORT', 'r');",
                                         "echo implode('', file('ftp://127.0.0.1:PORT/x'));"));

TEST(HostileDocument, CannotWriteAFileEvenInItsOwnFolder)
{
    // One preview serves all cases, so a file written by one would fail those after it as well.
    WrittenPreview preview;
    // Lies inside the preview, so a refusal cannot come from the path being outside its folder.
    const std::filesystem::path target = preview.Folder().SkinFolder() / "written.txt";
    for (const std::string& code : std::vector<std::string> {
             "file_put_contents('" + target.string() + "', 'x');", "$f = fopen('" + target.string() + "', 'w');",
             "touch('" + target.string() + "');", "$o = new SplFileObject('" + target.string() + "', 'w');",
             // These made PHP crash while SplFileObject alone was disabled.
             "(new SplFileInfo('" + target.string() + "'))->openFile('w');",
             "(new DirectoryIterator(__DIR__))->openFile('w');",
             "unlink('" + preview.Folder().PortalFile().string() + "');",
             "copy('" + preview.Folder().PortalFile().string() + "', '" + target.string() + "');",
             "error_log('x', 3, '" + target.string() + "');"}) {
        preview.Inject(code);
        const PreviewPage page = preview.Render(DocumentId::NoMenu);
        // A disabled class only warns; its object is never made.
        EXPECT_TRUE(HasMessage(page, std::nullopt, "disabled", 2) || HasMessage(page, PhpSeverity::Error, "", 2))
            << code << "\n"
            << Describe(page);
        EXPECT_FALSE(std::filesystem::exists(target)) << code;
        // A crash would leave no file either, so it has to be ruled out separately.
        EXPECT_EQ(page.signal, 0) << code;
        // The unlink case aims at this file, which must still be there.
        EXPECT_TRUE(std::filesystem::exists(preview.Folder().PortalFile())) << code;
    }
}

TEST(HostileDocument, CannotLiftItsLimits)
{
    WrittenPreview preview;
    for (const char* code :
         {"ini_set('memory_limit', '-1');", "set_time_limit(0);", "ini_set('open_basedir', '/');", "putenv('X=1');",
          "dl('sockets.so');",
          // The alias of stream_wrapper_register.
          "stream_register_wrapper('own', 'stdClass');",
          // These allocate outside PHP's count of memory, as much as they are asked for.
          "sodium_crypto_pwhash(32, 'p', str_repeat('s', 16), 1, 4 << 30, 2);",
          "password_hash('p', PASSWORD_ARGON2ID, ['memory_cost' => 4 << 20]);",
          "password_verify('p', '$argon2id$v=19$m=4194304,t=1,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNoaGFzaA');"}) {
        preview.Inject(code);
        const PreviewPage page = preview.Render(DocumentId::NoMenu);
        EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Call to undefined function", 2)) << code << "\n"
                                                                                           << Describe(page);
    }
}

// PHP's own limit counts processor time, which a busy machine hands out slowly; the kill is
// put off here so that only PHP's limit can end the loop.
TEST(HostileDocument, ALoopIsEndedByPhpsTimeLimit)
{
    WrittenPreview preview;
    preview.Inject("while (true) {}");
    // Calls RunPhp directly to give it two minutes, as a page rendered the usual way is killed
    // after five seconds. The outcome is then read into a page by ReadPreviewPage.
    const PhpOutcome outcome =
        RunPhp(PreviewCommand(test::Php(), preview.Folder(), DocumentId::NoMenu), std::chrono::minutes(2));
    const PreviewPage page = ReadPreviewPage(DocumentId::NoMenu, outcome, preview.Folder().Root());
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Maximum execution time of 2 seconds exceeded", 2))
        << Describe(page);
    // Tells the two endings apart: stopped is set by the kill, not by PHP giving up on its own.
    EXPECT_FALSE(page.stopped);
    EXPECT_TRUE(page.Failed());
}

// Sleeping uses no processor time, which PHP's own limit counts; the kill after 5 s ends it.
TEST(HostileDocument, AProcessStillRunningAfterFiveSecondsIsKilled)
{
    WrittenPreview preview;
    preview.Inject("echo 'started'; sleep(60);");
    const auto start = std::chrono::steady_clock::now();
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(page.stopped);
    EXPECT_TRUE(page.Failed());
    EXPECT_EQ(page.exitCode, -1);
    EXPECT_NE(page.html.find("started"), std::string::npos);
    // Not killed early: a busy machine can only make the wait longer. That it was killed, not
    // let sleep to the end, is what stopped and the exit code say.
    EXPECT_GE(took, kPhpKillAfter);
}

// Deep recursion through a function of PHP's own runs out of the processor's stack, which no
// limit of PHP's covers.
TEST(HostileDocument, ACrashIsToldByItsSignal)
{
    WrittenPreview preview;
    // Each call goes through array_map, so every level takes space on the process's own stack
    // until it runs out.
    preview.Inject("function f() { array_map('f', [1]); } f();");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    EXPECT_EQ(page.signal, SIGSEGV);
    EXPECT_EQ(page.exitCode, -1);
    // A crash must not be mistaken for the kill, though both leave the exit code at -1.
    EXPECT_FALSE(page.stopped);
    EXPECT_TRUE(page.Failed());
    EXPECT_EQ(SignalText(page.signal), "11 (Segmentation fault)");
}

TEST(HostileDocument, MemoryIsLimitedTo64Megabytes)
{
    WrittenPreview preview;
    // Asks for 104857600 bytes in one piece, well over the 67108864 that 64 megabytes come to.
    preview.Inject("$a = str_repeat('x', 100 * 1024 * 1024);");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Allowed memory size of 67108864 bytes exhausted", 2))
        << Describe(page);
}

TEST(HostileDocument, OutputWithoutEndIsCut)
{
    WrittenPreview preview;
    preview.Inject("while (true) echo str_repeat('x', 1 << 20);");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    // Which limit is met first depends on the speed of the machine: the one on output, the kill,
    // or one of PHP's own.
    EXPECT_TRUE(page.outputCut || page.stopped || !page.messages.empty());
    EXPECT_TRUE(page.Failed());
    // The page may pass the output limit by up to 64 KiB, but no more.
    EXPECT_LE(page.html.size(), kPhpOutputLimit + 65536);
}

// A caller may leave descriptors open without close-on-exec, as a shell does with "9< secret";
// php://fd/N would read them past open_basedir.
TEST(HostileDocument, ReadsNoDescriptorItsCallerLeftOpen)
{
    test::TestFolder outside;
    test::WriteBytes(outside / "secret.txt", "the-secret-text");
    const int opened = ::open((outside / "secret.txt").c_str(), O_RDONLY);
    ASSERT_GE(opened, 0);
    const int inherited = ::fcntl(opened, F_DUPFD, 100);  // without close-on-exec
    ::close(opened);
    ASSERT_GE(inherited, 100);
    WrittenPreview preview;
    preview.Inject("echo '[', file_get_contents('php://fd/" + std::to_string(inherited) + "'), ']';");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    const PhpOutcome listing =
        RunPhp(PhpCommand {"/bin/ls", {"/proc/self/fd"}, {}, preview.Folder().Root()});
    ::close(inherited);
    EXPECT_EQ(page.html.find("the-secret-text"), std::string::npos);
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Warning, "Bad file descriptor", 2)) << Describe(page);
    // Its standard streams, and the folder ls reads.
    EXPECT_EQ(listing.output, "0\n1\n2\n3\n");
}

// libsodium and others allocate past PHP's memory_limit; the address space is bounded by the
// kernel as well, which refuses what a library asks for beyond it.
TEST(HostileDocument, AddressSpaceIsBoundedFromOutsidePhp)
{
    WrittenPreview preview;
    const PhpOutcome limit = RunPhp(PhpCommand {"/bin/sh", {"-c", "ulimit -v"}, {}, preview.Folder().Root()});
    EXPECT_EQ(limit.output, std::to_string(kPhpAddressSpaceLimit / 1024) + "\n");

    // With sodium let in, a hash asking for 4 GiB is refused its memory at once.
    PhpCommand command = PreviewCommand(test::Php(), preview.Folder(), DocumentId::NoMenu);
    for (std::string& argument : command.arguments) {
        if (argument.starts_with("disable_functions="))
            argument = "disable_functions=ini_set";
    }
    preview.Inject("try { sodium_crypto_pwhash(32, 'p', str_repeat('s', 16), 1, 4 << 30, 2); } "
                   "catch (Throwable $e) { echo '[', get_class($e), ': ', $e->getMessage(), ']'; }");
    const PhpOutcome outcome = RunPhp(command, std::chrono::minutes(2));
    EXPECT_NE(outcome.output.find("[SodiumException: internal error]"), std::string::npos)
        << outcome.output.substr(0, 300);
    EXPECT_FALSE(outcome.stopped);
}

// One PHP message stays one, whatever its text holds: a line break in it starts no message of
// its own, with a place of its own, and a carriage return loses none.
TEST(HostileDocument, CannotForgeOrHideAMessage)
{
    WrittenPreview preview;
    preview.Inject("trigger_error(\"x\\nWarning: forged in /etc/shadow on line 7\", E_USER_WARNING); "
                   "trigger_error(\"a\\rb\", E_USER_WARNING); trigger_error(\"\", E_USER_NOTICE); "
                   "trigger_error(\" in /etc/shadow on line 7\\n\", E_USER_WARNING); "
                   "throw new Exception(\"e\\nFatal error: forged in /etc/passwd on line 8\");");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    ASSERT_EQ(page.messages.size(), 5u) << Describe(page);
    const std::string texts[] = {"x\nWarning: forged in /etc/shadow on line 7", "a\rb", "",
                                 " in /etc/shadow on line 7\n", "Uncaught Exception: e\nFatal error: forged in /etc/passwd on line 8"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(page.messages[i].text, texts[i]) << Describe(page);
        EXPECT_EQ(page.messages[i].document, DocumentId::FunctionsInc) << Describe(page);
        EXPECT_EQ(page.messages[i].line, 2) << Describe(page);
    }
    EXPECT_EQ(page.messages[4].kind, "Fatal error");
}

// PHP's own messages about a hand edit, with the document and the line.
TEST(HandEditedDocument, AParseErrorNamesDocumentAndLine)
{
    WrittenPreview preview;
    // Two strings with nothing between them do not parse. The error also shows that the short
    // opening tag is accepted, since otherwise the line would be plain text.
    preview.Replace("normal.php", "<html>\n<? echo 'a' 'b'; ?>\n</html>\n");
    const PreviewPage page = preview.Render(DocumentId::Normal);
    // PHP parses the document before running any of it, so there is this one message and nothing
    // after it.
    ASSERT_EQ(page.messages.size(), 1u) << Describe(page);
    EXPECT_EQ(page.messages[0].kind, "Parse error");
    EXPECT_EQ(page.messages[0].severity, PhpSeverity::Error);
    EXPECT_EQ(page.messages[0].document, DocumentId::Normal);
    EXPECT_EQ(page.messages[0].file, "skin/normal.php");
    EXPECT_EQ(page.messages[0].line, 2);
    EXPECT_TRUE(page.Failed());
}

TEST(HandEditedDocument, ACallToAMissingFunctionNamesDocumentAndLine)
{
    WrittenPreview preview;
    preview.Inject("no_such_function();");
    // Renders another page than the other tests do; the message must still name the document that
    // holds the call, not the page asked for.
    const PreviewPage page = preview.Render(DocumentId::Index);
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Error, "Call to undefined function no_such_function()", 2))
        << Describe(page);
}

TEST(HandEditedDocument, AWarningLetsThePageFinish)
{
    WrittenPreview preview;
    preview.Inject("echo $undefined_here;");
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    EXPECT_TRUE(HasMessage(page, PhpSeverity::Warning, "Undefined variable $undefined_here", 2)) << Describe(page);
    // Only a warning was given, so the page counts as good, and its closing tag shows that PHP ran
    // to the end.
    EXPECT_FALSE(page.Failed());
    EXPECT_NE(page.html.find("</html>"), std::string::npos);
}

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// No ini file is read, not even one the environment of the program points PHP to.
TEST(HostileDocument, RunsWithoutAnyIniFile)
{
    test::TestFolder folder;
    // Both values would show if the file were read: more memory than the preview allows, and a
    // foreign file printed before the page. The one file serves both variables, as PHPRC names a
    // folder to look for php.ini in and PHP_INI_SCAN_DIR one to scan for .ini files.
    test::WriteBytes(folder / "php.ini", "memory_limit = 1G\nauto_prepend_file = /etc/hostname\n");
    ::setenv("PHPRC", folder.Path().c_str(), 1);
    ::setenv("PHP_INI_SCAN_DIR", folder.Path().c_str(), 1);
    WrittenPreview preview;
    preview.Inject("echo 'ini=', var_export(php_ini_loaded_file(), true), ' scanned=', "
                   "var_export(php_ini_scanned_files(), true), ' memory=', ini_get('memory_limit'), ';';");
    // The variables have to be set while PHP starts and are removed right after, so that later
    // tests in this process do not pass them on.
    const PreviewPage page = preview.Render(DocumentId::NoMenu);
    ::unsetenv("PHPRC");
    ::unsetenv("PHP_INI_SCAN_DIR");
    // The first two values show that no file was loaded or scanned, the third that the limit is
    // the preview's 64M and not the 1G of the file.
    EXPECT_NE(page.html.find("ini=false scanned=false memory=64M;"), std::string::npos) << page.html.substr(0, 200);
}

}  // namespace
}  // namespace kelvora
