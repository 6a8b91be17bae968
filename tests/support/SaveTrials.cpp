/*
 * Runs a given program as real child processes and counts how often its saves end up torn, mixed,
 * lost or with stray files beside them. For the kill and the concurrent trials, WholeSkin first
 * collects the bytes of an undisturbed skin, and the folders left by the stressed saves are
 * compared with those. The other two trials need no such reference and search the text for the
 * setting values they passed in. Runs that must start together wait on one Gate, which the parent
 * closes after starting both. What goes wrong in a trial comes back in counters, while a failed
 * reference or first save throws.
 */
#include "SaveTrials.h"

#include "ChildProcess.h"
#include "TestFolder.h"
#include "saving/SkinFolderWriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <unistd.h>
#include <vector>

namespace kelvora::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// These names are the keys of WholeSkin's documents, so a document left out here would not be
// compared and StrayEntries would count it as stray.
constexpr const char* kDocumentNames[] = {"functions.inc.php", "index.php", "normal.php", "no_menu.php", "style.css"};

// A pipe that holds children back until it is opened: each waits to read from it, and closing
// the writing end lets them all go at once.
struct Gate {
    // -1 means no gate, and the child started by Start then skips the wait.
    int read = -1;
    int write = -1;
};

// Starts program with arguments, its output thrown away; with a gate, once the gate opens.
pid_t Start(const fs::path& program, const std::vector<std::string>& arguments, Gate gate = {})
{
    return StartProcess(program, arguments, [gate] {
        // The child inherits the writing end as well, and the read below ends only when no process
        // holds that end any more. A child that kept its copy would wait for itself forever. With
        // two children, neither goes on before the other has closed its copy too.
        if (gate.read >= 0) {
            ::close(gate.write);
            char byte;
            // Nothing is written to the pipe, so read returns 0 once the gate opens; only an
            // interrupted call is repeated.
            while (::read(gate.read, &byte, 1) < 0 && errno == EINTR) {}
        }
        const int null = ::open("/dev/null", O_RDWR);
        return null >= 0 && ::dup2(null, 1) >= 0 && ::dup2(null, 2) >= 0;
    });
}

// Runs one save to its end without a gate. The result is 0 for success, -1 after a signal, and 127
// when the child could not set up its output or start the program.
int Save(const fs::path& program, const fs::path& folder, const std::vector<std::string>& settings = {})
{
    std::vector<std::string> arguments = settings;
    arguments.insert(arguments.end(), {"--output", folder.string()});
    return WaitProcess(Start(program, arguments));
}

std::vector<std::string> SaveArguments(const fs::path& folder)
{
    return {"--output", folder.string()};
}

// What a whole skin holds: each document's and each picture's bytes by path in the skin.
class WholeSkin {
public:
    // settings must be those of the saves compared later, or whole documents would count as
    // differing.
    WholeSkin(const fs::path& program, const fs::path& reference, const std::vector<std::string>& settings = {})
    {
        if (Save(program, reference, settings) != 0)
            throw std::runtime_error("the reference save failed");
        for (const char* name : kDocumentNames)
            documents_[name] = ReadBytes(reference / name);
        const fs::path assets = AssetFolder(program.parent_path());
        // Pictures are read from the program's assets and not from the reference save, so one that
        // saving itself changes still shows up as a difference.
        for (const SkinAsset& asset : SkinAssetList) {
            const fs::path inSkin = fs::path(asset.folder) / asset.fileName;
            pictures_[inSkin] = ReadBytes(assets / inSkin);
        }
    }

    const std::map<fs::path, std::string>& Documents() const { return documents_; }
    const std::map<fs::path, std::string>& Pictures() const { return pictures_; }

    // Every entry of folder, kv_img and gfx that is none of the skin's files or folders.
    int StrayEntries(const fs::path& folder) const
    {
        int stray = 0;
        // Only these three folders are listed, nothing deeper. The empty path is the skin's top,
        // where an entry's key is its bare name. A leftover gfx/x.tmp is looked up under that
        // path, found in neither map and adds 1. A folder that does not exist sets error and adds
        // nothing, as when a kill comes early.
        for (const fs::path& sub : {fs::path(), fs::path("kv_img"), fs::path("gfx")}) {
            std::error_code error;
            for (auto it = fs::directory_iterator(folder / sub, error); !error && it != fs::directory_iterator();
                 it.increment(error)) {
                const fs::path inSkin = sub / it->path().filename();
                const bool known =
                    documents_.contains(inSkin) || pictures_.contains(inSkin) || inSkin == "kv_img" || inSkin == "gfx";
                stray += known ? 0 : 1;
            }
        }
        return stray;
    }

private:
    std::map<fs::path, std::string> documents_;
    std::map<fs::path, std::string> pictures_;
};

// How many of files that are present in folder differ from their whole form; missing ones
// count when `missingCounts`.
int Differing(const std::map<fs::path, std::string>& files, const fs::path& folder, bool missingCounts)
{
    int differing = 0;
    for (const auto& [name, bytes] : files) {
        std::error_code error;
        // symlink_status does not follow links, so a link whose target is gone counts as present
        // and not as missing.
        if (!fs::exists(fs::symlink_status(folder / name, error))) {
            differing += missingCounts ? 1 : 0;
            continue;
        }
        differing += ReadBytes(folder / name) == bytes ? 0 : 1;
    }
    return differing;
}

// Times five saves from before the fork until the child is reaped, each into its own folder. After
// sorting, index 5 / 2 = 2 is the third of the five, so one unusually slow run does not stretch
// the delays that RunKillTrials draws from it.
Clock::duration MedianSaveTime(const fs::path& program, const fs::path& work)
{
    std::vector<Clock::duration> times;
    for (int run = 0; run < 5; ++run) {
        const fs::path folder = work / ("timed-" + std::to_string(run));
        const Clock::time_point start = Clock::now();
        Save(program, folder);
        times.push_back(Clock::now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

KillTrials RunKillTrials(const fs::path& program, const fs::path& work, int count, unsigned seed)
{
    // The reference uses no settings, just like the saves below, so their documents can be
    // compared byte for byte.
    const WholeSkin skin(program, work / "reference");
    // Up to a little past the end of a whole save, so that every stage of it gets hit.
    const auto longest = std::chrono::duration_cast<std::chrono::microseconds>(MedianSaveTime(program, work) * 6 / 5);
    std::mt19937 random(seed);
    // Both ends can be drawn: with a median of 50 ms, longest is 60000 and the delay lies between
    // 0 and 60000 microseconds. The same seed gives the same draws only for the same longest.
    std::uniform_int_distribution<long> delay(0, longest.count());

    KillTrials trials;
    for (int trial = 0; trial < count; ++trial) {
        const fs::path folder = work / ("killed-" + std::to_string(trial));
        const pid_t save = Start(program, SaveArguments(folder));
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(save, SIGKILL);
        ++trials.tried;
        // A save that ended before the signal stays a zombie until this wait, so its process id
        // cannot have passed to another process and its own exit status comes back. The wait also
        // has to come before the checks below, since the folder may still change until the child
        // is gone.
        trials.killed += WaitProcess(save) == -1 ? 1 : 0;

        // A kill may come before a file is written, so missing files do not count here. These
        // checks must precede the next save, which writes into the same folder.
        trials.partialPictures += Differing(skin.Pictures(), folder, false);
        trials.partialDocuments += Differing(skin.Documents(), folder, false);
        trials.temporariesAfterKill += skin.StrayEntries(folder);

        const bool saved = Save(program, folder) == 0;
        trials.temporariesAfterNextSave += skin.StrayEntries(folder);
        // Now missing files count as well, because this save ran to its end. One that exits with
        // another status than 0 is counted as incomplete even if all the bytes match.
        const bool whole =
            Differing(skin.Pictures(), folder, true) == 0 && Differing(skin.Documents(), folder, true) == 0;
        trials.incompleteAfterNextSave += saved && whole ? 0 : 1;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return trials;
}

ConcurrentTrials RunConcurrentSaves(const fs::path& program, const fs::path& work, int pairs)
{
    // Settings that make each of the five documents differ between the two saves.
    const std::vector<std::string> first = {"--set", "SiteName=Pierwszy", "--set", "IndexWidth=701",
                                            "--set", "NormalWidth=702",   "--set", "NoMenuWidth=703",
                                            "--set", "PageBg=#111111"};
    const std::vector<std::string> second = {"--set", "SiteName=Drugi",  "--set", "IndexWidth=801",
                                             "--set", "NormalWidth=802", "--set", "NoMenuWidth=803",
                                             "--set", "PageBg=#222222"};
    const WholeSkin skinOfFirst(program, work / "reference-first", first);
    const WholeSkin skinOfSecond(program, work / "reference-second", second);
    // The count below tells the saves apart by bytes alone. If index.php were the same in both, a
    // folder written wholly by the second save would give ofFirst 1 and ofSecond 4 and pass for a
    // mixed skin.
    for (const char* name : kDocumentNames) {
        if (skinOfFirst.Documents().at(name) == skinOfSecond.Documents().at(name))
            throw std::logic_error(std::string("both saves would write the same ") + name);
    }

    ConcurrentTrials trials;
    for (int pair = 0; pair < pairs; ++pair) {
        const fs::path folder = work / ("shared-" + std::to_string(pair));
        fs::create_directory(folder);
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        const Gate gate {ends[0], ends[1]};
        std::vector<std::string> firstArguments = first;
        std::vector<std::string> secondArguments = second;
        for (auto* arguments : {&firstArguments, &secondArguments})
            arguments->insert(arguments->end(), {"--output", folder.string()});
        const pid_t one = Start(program, firstArguments, gate);
        const pid_t other = Start(program, secondArguments, gate);
        ::close(gate.read);
        ::close(gate.write);  // both go now
        // Both saves must have ended before the documents are read, or a save still at work could
        // look like a broken or mixed skin.
        trials.failedSaves += (WaitProcess(one) != 0 ? 1 : 0) + (WaitProcess(other) != 0 ? 1 : 0);
        ++trials.pairs;

        int ofFirst = 0;
        int ofSecond = 0;
        for (const char* name : kDocumentNames) {
            const std::string bytes = ReadBytes(folder / name);
            if (bytes == skinOfFirst.Documents().at(name))
                ++ofFirst;
            else if (bytes == skinOfSecond.Documents().at(name))
                ++ofSecond;
            else
                ++trials.brokenDocuments;
        }
        // Broken documents belong to neither side: 3 of the first, 1 of the second and 1 broken
        // make one mixed skin and one broken document, while 5 and 0 make none.
        trials.mixedSkins += ofFirst > 0 && ofSecond > 0 ? 1 : 0;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return trials;
}

namespace {

// Runs program to its end with its standard output caught: the exit status and the output.
std::pair<int, std::string> RunCaught(const fs::path& program, const std::vector<std::string>& arguments,
                                      const fs::path& output)
{
    // Made before the fork, because building a string may allocate, which the child must not do
    // before its exec.
    const std::string outputPath = output.string();
    const pid_t child = StartProcess(program, arguments, [&outputPath] {
        // A file takes any amount of output without a reader, so the parent can simply wait.
        // O_TRUNC matters because the caller passes the same path for each read, and a longer
        // earlier output would otherwise leave its tail behind.
        const int out = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int null = ::open("/dev/null", O_RDWR);
        return out >= 0 && null >= 0 && ::dup2(out, 1) >= 0 && ::dup2(null, 2) >= 0;
    });
    const int status = WaitProcess(child);
    return {status, ReadBytes(output)};
}

bool Holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

// If both runs read the old skin before either saves, the later save puts back the old value of
// the setting it did not change, for example #ABCDEF together with Stara. Both changes survive
// only when one run reads what the other has saved.
ReadModifyWriteTrials RunReadModifyWrites(const fs::path& program, const fs::path& work, int pairs)
{
    ReadModifyWriteTrials trials;
    for (int pair = 0; pair < pairs; ++pair) {
        const fs::path folder = work / ("edited-" + std::to_string(pair));
        if (Save(program, folder, {"--set", "PageBg=#000000", "--set", "SiteName=Stara"}) != 0)
            throw std::runtime_error("the first save failed");
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::system_error(errno, std::generic_category(), "pipe");
        const Gate gate {ends[0], ends[1]};
        const pid_t one =
            Start(program, {"--from", folder.string(), "--set", "PageBg=#ABCDEF", "--output", folder.string()}, gate);
        const pid_t other =
            Start(program, {"--from", folder.string(), "--set", "SiteName=Nowa", "--output", folder.string()}, gate);
        ::close(gate.read);
        ::close(gate.write);  // both go now
        trials.failedRuns += (WaitProcess(one) != 0 ? 1 : 0) + (WaitProcess(other) != 0 ? 1 : 0);
        ++trials.pairs;
        // The first save wrote #000000 and Stara, so the values searched for here have to come
        // from the two runs.
        const bool both = Holds(ReadBytes(folder / "style.css"), "background-color: #ABCDEF;")
            && Holds(ReadBytes(folder / "functions.inc.php"), ">Nowa</a>");
        trials.lostUpdates += both ? 0 : 1;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    return trials;
}

MixedReadTrials RunReadsDuringSaves(const fs::path& program, const fs::path& work, int reads)
{
    const fs::path folder = work / "read-while-saved";
    const std::vector<std::string> first = {"--set", "PageBg=#111111", "--set", "SiteName=Pierwszy"};
    const std::vector<std::string> second = {"--set", "PageBg=#222222", "--set", "SiteName=Drugi"};
    if (Save(program, folder, first) != 0)
        throw std::runtime_error("the first save failed");
    std::atomic<bool> stop {false};
    // Two threads now start children at the same time. That works because WaitProcess waits for
    // one process id and cannot reap the other thread's child.
    std::thread saves([&] {
        // The folder already holds the first design, so the even rounds, beginning with 0, save
        // the second and each successful save changes the design.
        for (int n = 0; !stop; ++n)
            Save(program, folder, n % 2 == 0 ? second : first);
    });
    MixedReadTrials trials;
    for (int read = 0; read < reads; ++read) {
        const auto [status, printed] =
            RunCaught(program, {"--from", folder.string(), "--print-settings"}, work / "printed.json");
        ++trials.reads;
        if (status != 0) {
            ++trials.failedReads;
            continue;
        }
        // A read of one design gives two equal answers: true and true for the first, false and
        // false for the second. #111111 with Drugi gives true and false and counts as mixed.
        const bool ofFirst = Holds(printed, "\"PageBg\": \"#111111\"");
        const bool firstName = Holds(printed, "\"SiteName\": \"Pierwszy\"");
        trials.mixedReads += ofFirst == firstName ? 0 : 1;
    }
    // The thread looks at stop only between saves, so join may wait for one more save to end. It
    // must come before the return, since the thread uses this function's variables by reference.
    stop = true;
    saves.join();
    return trials;
}

}  // namespace kelvora::test
