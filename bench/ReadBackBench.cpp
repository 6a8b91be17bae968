// Opening a saved skin and running it again, next to a plain generation run: reading the
// five documents back and a run that keeps their hand edits, in memory and with the
// documents written to disk as the command-line tool does.
#include "generation/GenerationRun.h"
#include "reading/MergeRun.h"
#include "reading/SkinReader.h"
#include "saving/FolderLock.h"
#include "saving/SkinFolderWriter.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kelvora;

SkinSettings Designed()
{
    SkinSettings settings;
    settings.SetText(SettingId::PageBg, "#203040");
    settings.SetText(SettingId::SiteName, "Kasia's \u017Bycie");
    settings.SetText(SettingId::MainBlockTitleBg, "#A0B0C0");
    settings.SetFlag(SettingId::IndexWidthPercent, true);
    return settings;
}

// A saved skin with a few hand edits, as a person leaves one: a changed line, inserted lines,
// a removed line and an edited PHP string.
class SavedSkin {
public:
    SavedSkin()
    {
        char pattern[] = "/tmp/kelvora-bench-XXXXXX";
        folder_ = fs::path(mkdtemp(pattern)) / "my_skin";
        fs::create_directory(folder_);
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(Designed(), documents, log);
        const auto edit = [&](DocumentId id, auto change) {
            std::vector<std::string> lines = documents[id].lines;
            change(lines);
            documents[id].lines = lines;
        };
        edit(DocumentId::Style, [](std::vector<std::string>& style) {
            style.insert(style.begin() + 137, {"  /* moja linia */", "  cursor: default;"});
            style.at(17) = "  color: #000000; /* mine */";
        });
        edit(DocumentId::Index, [](std::vector<std::string>& index) { index.at(6) = "header_open(); // mine"; });
        edit(DocumentId::Normal, [](std::vector<std::string>& normal) { normal.erase(normal.begin() + 3); });
        edit(DocumentId::FunctionsInc, [](std::vector<std::string>& functions) {
            std::string& footer = functions.at(293);
            footer.replace(footer.find("Powered by"), 10, "Napędzane przez");
        });
        (void)SaveSkin(documents, folder_, folder_ / "no-pictures");  // the pictures do not matter here
    }
    ~SavedSkin() { fs::remove_all(folder_.parent_path()); }

    const fs::path& Folder() const { return folder_; }

private:
    fs::path folder_;
};

const SavedSkin& Skin()
{
    static const SavedSkin skin;
    return skin;
}

SkinSettings Changed()
{
    SkinSettings settings = Designed();
    settings.SetText(SettingId::PageBg, "#405060");
    settings.SetText(SettingId::CalendarTitleText, "#FF0000");
    return settings;
}

void PlainGenerationRun(benchmark::State& state)
{
    const SkinSettings settings = Changed();
    for (auto _ : state) {
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        benchmark::DoNotOptimize(documents);
    }
}
BENCHMARK(PlainGenerationRun);

void ReadBackAndMergeRun(benchmark::State& state)
{
    const fs::path& folder = Skin().Folder();
    const SkinSettings next = Changed();
    std::size_t kept = 0;
    for (auto _ : state) {
        const SkinReading reading = ReadSkin(folder);
        ProgressLog log;
        MergedRun run = MergeRun(reading, next, log);
        kept = run.keptEdits;
        benchmark::DoNotOptimize(run);
    }
    state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(ReadBackAndMergeRun);

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Both runs by turns, so the ratio compares runs made under the same load of the machine:
// "ratio" is the median read-back-and-merge over the median generation run.
void ReadBackAndMergeAgainstGeneration(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const fs::path& folder = Skin().Folder();
    const SkinSettings next = Changed();
    std::vector<double> generation;
    std::vector<double> readBack;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        {
            SkinDocumentSet documents;
            ProgressLog log;
            RunGeneration(next, documents, log);
            benchmark::DoNotOptimize(documents);
        }
        const Clock::time_point generated = Clock::now();
        {
            const SkinReading reading = ReadSkin(folder);
            ProgressLog log;
            MergedRun run = MergeRun(reading, next, log);
            benchmark::DoNotOptimize(run);
        }
        const Clock::time_point merged = Clock::now();
        generation.push_back(std::chrono::duration<double, std::micro>(generated - start).count());
        readBack.push_back(std::chrono::duration<double, std::micro>(merged - generated).count());
    }
    const double generationMedian = Median(generation);
    const double readBackMedian = Median(readBack);
    state.counters["generation_us"] = generationMedian;
    state.counters["readback_merge_us"] = readBackMedian;
    state.counters["ratio"] = generationMedian > 0 ? readBackMedian / generationMedian : 0;
}
BENCHMARK(ReadBackAndMergeAgainstGeneration);

// The floor of the files' share: opening and reading the five documents, nothing more.
void FiveFilesOpenedAndRead(benchmark::State& state)
{
    const fs::path& folder = Skin().Folder();
    std::vector<std::string> paths;
    for (const SkinDocument& document : SkinDocumentSet {}.documents)
        paths.push_back((folder / document.name).string());
    std::string bytes(std::size_t {1} << 20, '\0');
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string& path : paths) {
            const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            for (ssize_t got; (got = ::read(file, bytes.data(), bytes.size())) > 0;)
                total += static_cast<std::size_t>(got);
            ::close(file);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(FiveFilesOpenedAndRead);

// What reading spends on the folder beside its documents: its shared lock and the listing
// of the two picture folders for links.
void FolderLockAndPictureLinks(benchmark::State& state)
{
    const fs::path& folder = Skin().Folder();
    for (auto _ : state) {
        const posix::FolderLock lock(folder, kFolderLockWait, posix::FolderLock::Mode::Shared);
        std::vector<PictureLink> links = FindPictureLinks(folder);
        benchmark::DoNotOptimize(links);
    }
}
BENCHMARK(FolderLockAndPictureLinks);

void ReadBack(benchmark::State& state)
{
    const fs::path& folder = Skin().Folder();
    for (auto _ : state) {
        SkinReading reading = ReadSkin(folder);
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(ReadBack);

// The same reading of documents already in memory: what ReadBack spends on the files is the
// difference.
void ReadBackFromMemory(benchmark::State& state)
{
    const SkinDocumentSet documents = ReadSkin(Skin().Folder()).documents;
    for (auto _ : state) {
        SkinReading reading = ReadDocuments(documents, "my_skin");
        benchmark::DoNotOptimize(reading);
    }
}
BENCHMARK(ReadBackFromMemory);

void MergeRunAlone(benchmark::State& state)
{
    const SkinReading reading = ReadSkin(Skin().Folder());
    const SkinSettings next = Changed();
    for (auto _ : state) {
        ProgressLog log;
        MergedRun run = MergeRun(reading, next, log);
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(MergeRunAlone);

// The same two as the command-line tool does them, the five documents written to disk.
void WriteDocuments(const SkinDocumentSet& documents, const fs::path& folder)
{
    for (const SkinDocument& document : documents.documents)
        WriteDocumentFile(document, folder / document.name);
}

void PlainGenerationRunSaved(benchmark::State& state)
{
    const SkinSettings settings = Changed();
    const fs::path folder = Skin().Folder().parent_path() / "plain";
    fs::create_directories(folder);
    for (auto _ : state) {
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        WriteDocuments(documents, folder);
    }
}
BENCHMARK(PlainGenerationRunSaved)->UseRealTime();

void ReadBackAndMergeRunSaved(benchmark::State& state)
{
    const SkinSettings next = Changed();
    const fs::path folder = Skin().Folder().parent_path() / "merged";
    fs::create_directories(folder);
    for (auto _ : state) {
        const SkinReading reading = ReadSkin(Skin().Folder());
        ProgressLog log;
        const MergedRun run = MergeRun(reading, next, log);
        WriteDocuments(run.documents, folder);
    }
}
BENCHMARK(ReadBackAndMergeRunSaved)->UseRealTime();

}  // namespace
