// The check of one design, which the window runs after every change of a field, and a
// preview's PHP run next to PHP doing nothing.
#include "check/SkinCheck.h"
#include "generation/GenerationRun.h"
#include "presets/Presets.h"
#include "preview/PhpCommand.h"
#include "preview/PreviewFolder.h"
#include "preview/PreviewPage.h"

#include <benchmark/benchmark.h>

namespace kelvora {
namespace {

// PHP from the PATH; without one the benchmark is skipped.
std::optional<std::filesystem::path> PhpOrSkip(benchmark::State& state)
{
    auto php = FindPhp();
    if (!php)
        state.SkipWithError("no php on the PATH");
    return php;
}

void BM_CheckDefaults(benchmark::State& state)
{
    const SkinSettings settings;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSkin(settings));
}
BENCHMARK(BM_CheckDefaults)->Unit(benchmark::kMicrosecond);

void BM_CheckPresetWithNamesAndRgb(benchmark::State& state)
{
    SkinSettings settings = PresetSettings(*FindPreset("ocean"));
    settings.SetText(SettingId::PageBg, "aliceblue");
    settings.SetText(SettingId::LinkText, "rgb(0, 90, 128)");
    settings.SetText(SettingId::InputBg, "red;}");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSkin(settings));
}
BENCHMARK(BM_CheckPresetWithNamesAndRgb)->Unit(benchmark::kMicrosecond);

// The floor of any preview: starting PHP without an ini file and running nothing.
void BM_PhpDoingNothing(benchmark::State& state)
{
    const auto php = PhpOrSkip(state);
    if (!php)
        return;
    PhpCommand command {php->string(), {"-n", "-r", ""}, {"LC_ALL=C"}, "/"};
    for (auto _ : state)
        benchmark::DoNotOptimize(RunPhp(command));
}
BENCHMARK(BM_PhpDoingNothing)->Unit(benchmark::kMillisecond);

// One refresh of the core's part: a generation run, the documents into the preview folder
// (the pictures are there from the first), and PHP rendering index.php.
void BM_PreviewRefresh(benchmark::State& state)
{
    const auto php = PhpOrSkip(state);
    if (!php)
        return;
    PreviewFolder folder;
    SkinSettings settings = PresetSettings(*FindPreset("dark"));
    int n = 0;
    for (auto _ : state) {
        settings.SetText(SettingId::PageBg, (++n % 2) ? "#101010" : "#121212");
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        folder.Write(documents, KELVORA_PROGRAM_FOLDER);
        benchmark::DoNotOptimize(RenderPreview(*php, folder, DocumentId::Index));
    }
}
BENCHMARK(BM_PreviewRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora

namespace kelvora {
namespace {

// The documents alone into the preview folder, as the save writes them.
void BM_PreviewFolderWrite(benchmark::State& state)
{
    PreviewFolder folder;
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    for (auto _ : state)
        folder.Write(documents, KELVORA_PROGRAM_FOLDER);
}
BENCHMARK(BM_PreviewFolderWrite)->Unit(benchmark::kMillisecond);

// PHP rendering index.php of a folder already written.
void BM_PhpRenderIndex(benchmark::State& state)
{
    const auto php = PhpOrSkip(state);
    if (!php)
        return;
    PreviewFolder folder;
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    folder.Write(documents, KELVORA_PROGRAM_FOLDER);
    for (auto _ : state)
        benchmark::DoNotOptimize(RenderPreview(*php, folder, DocumentId::Index));
}
BENCHMARK(BM_PhpRenderIndex)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
