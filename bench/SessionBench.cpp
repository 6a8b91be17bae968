// The skin session's history after 200 of the person's steps: the memory it holds (the
// counters HistoryBytes and BytesPerStep) and the time an undo and a redo of them take; a key
// typed with the history full; next to one copy of the five documents, the floor of keeping
// any earlier state at all.
#include "generation/GenerationRun.h"
#include "session/SkinSession.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

namespace {

using namespace kelvora;

constexpr int kSteps = 200;

std::string Colour(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", i * 0x010203 & 0xFFFFFF);
    return text;
}

// Steps of the kinds a person takes, each filling a history of kSteps steps.
const std::vector<std::pair<const char*, std::function<void(SkinSession&, int)>>>& StepKinds()
{
    static const std::vector<std::pair<const char*, std::function<void(SkinSession&, int)>>> kinds {
        {"colours picked", [](SkinSession& s, int i) { s.SetText(SettingId::PageBg, Colour(i)); }},
        // A colour changed and a run keeping the hand edits, in turns.
        {"colour and run",
         [](SkinSession& s, int i) {
             if (i % 2 == 0)
                 s.SetText(SettingId::PageBg, Colour(i));
             else
                 (void)s.Run(KeepHandEdits::Yes);
         }},
        {"editor typing",
         [](SkinSession& s, int i) {
             std::vector<std::string> lines = s.Document(DocumentId::Style).lines;
             lines.insert(lines.begin(), "/* " + std::to_string(i) + " */");
             s.EditDocument(DocumentId::Style, std::move(lines), StepKind::Own);
         }},
        {"plain runs of designs",
         [](SkinSession& s, int i) {
             if (i % 2 == 0)
                 s.ChoosePreset(static_cast<std::size_t>(i / 2) % 6);
             else
                 (void)s.Run(KeepHandEdits::No);
         }},
    };
    return kinds;
}

SkinSession Filled(int kind)
{
    SkinSession session;
    (void)session.Run(KeepHandEdits::No);
    // A hand edit, so the runs merge.
    std::vector<std::string> lines = session.Document(DocumentId::Index).lines;
    lines.front() += " <!-- moje -->";
    session.EditDocument(DocumentId::Index, lines, StepKind::Own);
    for (int i = 0; session.History().UndoSteps() < static_cast<std::size_t>(kSteps); ++i)
        StepKinds()[static_cast<std::size_t>(kind)].second(session, i);
    return session;
}

void HistoryOf200Steps(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    state.SetLabel(StepKinds()[static_cast<std::size_t>(kind)].first);
    SkinSession session = Filled(kind);
    for (auto _ : state) {
        while (session.CanUndo())
            session.Undo();
        while (session.CanRedo())
            session.Redo();
    }
    state.counters["HistoryBytes"] = static_cast<double>(session.History().Bytes());
    state.counters["BytesPerStep"] = static_cast<double>(session.History().Bytes()) / kSteps;
    state.counters["UndoRedoPerStep"] =
        benchmark::Counter(2.0 * kSteps, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(HistoryOf200Steps)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One key typed into an editor with the history full: the step and keeping the history's
// bounds, what each key costs beyond the editor's own work.
void KeyTypedWithAFullHistory(benchmark::State& state)
{
    SkinSession session;
    (void)session.Run(KeepHandEdits::No);
    for (std::size_t i = 0; session.History().UndoSteps() < SessionHistory::kMaxSteps; ++i)
        session.SetText(SettingId::PageBg, Colour(static_cast<int>(i % 4096)));
    std::vector<std::string> lines = session.Document(DocumentId::Style).lines;
    for (auto _ : state) {
        lines.front() += 'x';
        session.EditDocument(DocumentId::Style, lines, StepKind::Typing);
    }
    state.counters["Steps"] = static_cast<double>(session.History().UndoSteps());
}
BENCHMARK(KeyTypedWithAFullHistory)->Unit(benchmark::kMicrosecond);

// The floor: one copy of the five documents, what keeping a single earlier state costs.
void CopyOfTheDocuments(benchmark::State& state)
{
    SkinDocumentSet documents;
    ProgressLog log;
    RunGeneration(SkinSettings(), documents, log);
    for (auto _ : state) {
        SkinDocumentSet copy = documents;
        benchmark::DoNotOptimize(copy);
    }
    SkinSession one;
    (void)one.Run(KeepHandEdits::No);
    state.counters["DocumentBytes"] = static_cast<double>(one.History().Bytes());
}
BENCHMARK(CopyOfTheDocuments);

}  // namespace
