// One whole generation run next to copying its finished lines into fresh documents, the
// least a run can cost: the ratio of the two says what filling the templates adds.
#include "generation/GenerationRun.h"

#include <benchmark/benchmark.h>

namespace {

void GenerationRun(benchmark::State& state)
{
    const kelvora::SkinSettings settings;
    for (auto _ : state) {
        kelvora::SkinDocumentSet documents;
        kelvora::ProgressLog log;
        kelvora::RunGeneration(settings, documents, log);
        benchmark::DoNotOptimize(documents);
    }
}
BENCHMARK(GenerationRun);

void CopyFinishedLines(benchmark::State& state)
{
    kelvora::SkinDocumentSet finished;
    kelvora::ProgressLog finishedLog;
    kelvora::RunGeneration(kelvora::SkinSettings(), finished, finishedLog);
    for (auto _ : state) {
        kelvora::SkinDocumentSet documents;
        kelvora::ProgressLog log;
        for (std::size_t i = 0; i < documents.documents.size(); ++i) {
            kelvora::DocumentLines& lines = documents.documents[i].lines;
            lines.reserve(finished.documents[i].lines.size());
            for (const std::string_view line : finished.documents[i].lines)
                lines.emplace_back(line);
        }
        for (const std::string& line : finishedLog)
            log.emplace_back(line);
        benchmark::DoNotOptimize(documents);
    }
}
BENCHMARK(CopyFinishedLines);

}  // namespace
