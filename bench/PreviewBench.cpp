// One refresh of the page "Podgląd" as the window makes it (a generation run, the preview
// folder, PHP on the stand-in portal, the page loaded in the preview's browser) next to the
// least such a refresh can cost: starting PHP with no work and no ini file, then loading a
// finished copy of the same page in the same browser. Both run in one process, in turns,
// and the ratio of their medians is printed last.
//   kelvora_preview_bench [--benchmark_repetitions=N]
// Needs a display (Xvfb will do) or QT_QPA_PLATFORM=offscreen, and as root
// QTWEBENGINE_DISABLE_SANDBOX=1.
#include "generation/GenerationRun.h"
#include "generator/WebViewPlugin.h"
#include "generator/preview/PreviewRunner.h"
#include "generator/preview/WebViewPreview.h"

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace kelvora;

// The browser and the runner, shared by both measurements so each pays the same for its
// view.
struct Bench {
    QWidget window;
    PreviewRunner runner;
    std::unique_ptr<PreviewBrowser> browser;
    std::optional<PreviewOutcome> finished;  // a finished page, for the floor

    Bench()
    {
        window.resize(610, 330);
        browser = MakeWebViewPreview(&window, runner.Folder());
        if (!browser)
            qFatal("the web view plugin cannot be loaded");
        browser->Widget()->resize(window.size());
        window.show();
    }

    // Shows html and waits until the browser has loaded it.
    void Load(const QString& html, const QString& folder)
    {
        QEventLoop loop;
        const QMetaObject::Connection quit = QObject::connect(browser.get(), &PreviewBrowser::loaded, &loop, &QEventLoop::quit);
        browser->ShowPage(html, folder);
        loop.exec();
        QObject::disconnect(quit);
    }

    PreviewOutcome Render(const SkinSettings& settings)
    {
        SkinDocumentSet documents;
        ProgressLog log;
        RunGeneration(settings, documents, log);
        std::optional<PreviewOutcome> outcome;
        QEventLoop loop;
        const auto connection =
            QObject::connect(&runner, &PreviewRunner::rendered, &loop, [&](const PreviewOutcome& made) {
                outcome = made;
                loop.quit();
            });
        runner.Render(documents, PreviewLayout::Index);
        loop.exec();
        QObject::disconnect(connection);
        return *outcome;
    }
};

// Made on first use and ended before the application, which the browser needs.
std::unique_ptr<Bench> shared;

Bench& Shared()
{
    if (!shared)
        shared = std::make_unique<Bench>();
    return *shared;
}

void PreviewRefresh(benchmark::State& state)
{
    Bench& bench = Shared();
    SkinSettings settings;
    int change = 0;
    for (auto _ : state) {
        // Each refresh follows a changed field, as when a user picks colours one by one.
        settings.SetText(SettingId::LeftBlockTitleBg, change++ % 2 ? "#123456" : "#654321");
        const PreviewOutcome outcome = bench.Render(settings);
        if (!outcome.notice.isEmpty() || outcome.html.isEmpty()) {
            state.SkipWithError(outcome.notice.toStdString().c_str());
            return;
        }
        bench.Load(outcome.html, outcome.skinFolder);
        bench.finished = outcome;
    }
}

void Floor(benchmark::State& state)
{
    Bench& bench = Shared();
    if (!bench.finished)
        bench.finished = bench.Render(SkinSettings());
    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    for (auto _ : state) {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        process.start(php, {QStringLiteral("-n"), QStringLiteral("-r"), QString()});
        loop.exec();
        bench.Load(bench.finished->html, bench.finished->skinFolder);
    }
}

// Keeps the medians of the runs while the console shows them as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name.substr(0, run.run_name.function_name.find('/'))] =
                    run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

}  // namespace

BENCHMARK(PreviewRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(1.0);
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->MinTime(1.0);

int main(int argc, char* argv[])
{
    PrepareApplicationForWebViews();
    QApplication application(argc, argv);
    // The two measurements take turns, so a machine busy for a while weighs on both alike.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.medians.count("PreviewRefresh") && reporter.medians.count("Floor")) {
        const double refresh = reporter.medians["PreviewRefresh"];
        const double floor = reporter.medians["Floor"];
        std::printf("median refresh %.2f ms, floor %.2f ms, ratio %.2f\n", refresh, floor, refresh / floor);
    }
    shared.reset();
    benchmark::Shutdown();
    return 0;
}
