// Ways to make a save's 39 new files durable before they are renamed into place: one flush
// after another (what a save did first), one syncfs of the whole file system, writing started
// on every file (sync_file_range) and then awaited by flushing each, flushes in parallel, one
// thread a file (what a save did next), eight threads sharing the files, and the save's own
// posix::FlushTogether (no more threads than cores, eight at most, each taking the next file).
// Each is timed on a quiet file system and on a busy one, where another writer keeps dirtying
// a large file, because syncfs writes out that writer's data too. Each iteration writes the files, makes
// them durable, renames them and flushes their folder: the part of a save the choice changes.
// Set KELVORA_BENCH_DIR to time on another file system than the temporary folder's.
#include "generation/GenerationRun.h"
#include "saving/PosixFile.h"
#include "saving/SkinFolderWriter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace kelvora {
namespace {

namespace fs = std::filesystem;

enum class Method { EachInTurn, SyncFs, StartedThenAwaited, Parallel, EightThreads, SavesOwn };

// The bytes of a finished skin: the five documents and the 34 pictures.
std::vector<std::string> SkinFiles()
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    std::vector<std::string> files;
    for (const SkinDocument& document : documents.documents)
        files.push_back(DocumentFileBytes(document));
    const fs::path assets = AssetFolder(KELVORA_PROGRAM_FOLDER);
    for (const SkinAsset& asset : SkinAssetList) {
        std::ifstream in(assets / asset.folder / asset.fileName, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

fs::path BenchFolder()
{
    const char* base = std::getenv("KELVORA_BENCH_DIR");
    fs::path folder = fs::path(base ? base : fs::temp_directory_path().c_str())
        / ("kelvora_durability_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    return folder;
}

void MakeDurable(Method method, const std::vector<int>& fds, int folderFd)
{
    switch (method) {
    case Method::EachInTurn:
        for (int fd : fds)
            ::fsync(fd);
        break;
    case Method::SyncFs:
        ::syncfs(folderFd);
        break;
    case Method::StartedThenAwaited:
        for (int fd : fds)
            ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        for (int fd : fds)
            ::fdatasync(fd);
        break;
    case Method::Parallel: {
        std::vector<std::thread> threads;
        for (int fd : fds)
            threads.emplace_back([fd] { ::fsync(fd); });
        for (std::thread& thread : threads)
            thread.join();
        break;
    }
    case Method::EightThreads: {  // fewer threads, each flushing several files in turn
        constexpr std::size_t kThreads = 8;
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&fds, t] {
                for (std::size_t i = t; i < fds.size(); i += kThreads)
                    ::fsync(fds[i]);
            });
        for (std::thread& thread : threads)
            thread.join();
        break;
    }
    case Method::SavesOwn:
        (void)posix::FlushTogether(fds);
        break;
    }
}

// Another program writing a large file without flushing it, for as long as it lives.
class BusyWriter {
public:
    explicit BusyWriter(const fs::path& folder) : path_(folder / "busy.dat"), thread_([this] { Run(); }) {}
    ~BusyWriter()
    {
        stop_ = true;
        thread_.join();
        ::unlink(path_.c_str());
    }

private:
    void Run()
    {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const std::string chunk(1 << 20, 'x');
        constexpr off_t kSize = off_t {256} << 20;
        for (off_t offset = 0; !stop_; offset = (offset + off_t(chunk.size())) % kSize) {
            if (::pwrite(fd, chunk.data(), chunk.size(), offset) < 0)
                break;
        }
        ::close(fd);
    }

    fs::path path_;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

void BM_DurableFiles(benchmark::State& state, Method method)
{
    const std::vector<std::string> files = SkinFiles();
    const fs::path folder = BenchFolder();
    std::optional<BusyWriter> busy;
    if (state.range(0) != 0)
        busy.emplace(folder);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::vector<int> fds(files.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string name = ".file" + std::to_string(i) + ".tmp";
            fds[i] = ::openat(folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (::write(fds[i], files[i].data(), files[i].size()) != static_cast<ssize_t>(files[i].size()))
                state.SkipWithError("a write failed");
        }
        MakeDurable(method, fds, folderFd);
        for (std::size_t i = 0; i < files.size(); ++i) {
            ::close(fds[i]);
            const std::string from = ".file" + std::to_string(i) + ".tmp";
            const std::string to = "file" + std::to_string(i);
            ::renameat(folderFd, from.c_str(), folderFd, to.c_str());
        }
        ::fsync(folderFd);
        state.PauseTiming();
        for (std::size_t i = 0; i < files.size(); ++i)
            ::unlinkat(folderFd, ("file" + std::to_string(i)).c_str(), 0);
        state.ResumeTiming();
    }
    ::close(folderFd);
    busy.reset();
    fs::remove_all(folder);
}
#define DURABLE_FILES(name, method) \
    BENCHMARK_CAPTURE(BM_DurableFiles, name, method)->ArgName("busy")->Arg(0)->Arg(1) \
        ->Unit(benchmark::kMillisecond)->MinTime(0.5)->UseRealTime()
DURABLE_FILES(each_in_turn, Method::EachInTurn);
DURABLE_FILES(syncfs, Method::SyncFs);
DURABLE_FILES(started_then_awaited, Method::StartedThenAwaited);
DURABLE_FILES(parallel, Method::Parallel);
DURABLE_FILES(eight_threads, Method::EightThreads);
DURABLE_FILES(saves_own, Method::SavesOwn);

}  // namespace
}  // namespace kelvora
