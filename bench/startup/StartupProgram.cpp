// The program's own start-up (RunProgram), with the banner browser of its plugin, up to the
// main window's first paint; then it waits for the banner page to be shown (loaded and
// adjusted) and adds the time that took after the first paint, or null when it took more
// than 10 seconds.
//   kelvora-startup-program [--first-paint]   the option ends it at the first paint, for a
//                                             profiler (valgrind --tool=callgrind, perf)
#include "FirstPaint.h"

#include "app/ProgramWindows.h"
#include "generator/banner/BannerBrowser.h"
#include "generator/window/TForm4.h"

#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

namespace {

constexpr int kBannerTimeoutMs = 10000;

}  // namespace

int main(int argc, char* argv[])
{
    using kelvora::bench::FirstPaint;
    using kelvora::bench::SecondsOf;

    const bool paintOnly = argc > 1 && std::string_view(argv[1]) == "--first-paint";
    std::optional<std::string> painted;
    double paintedAt = 0;
    std::optional<double> bannerShownAt;
    const auto reportWhenBoth = [&] {
        if (painted && bannerShownAt)
            FirstPaint::Report(*painted + ", \"banner_ms\": " + std::to_string((*bannerShownAt - paintedAt) * 1000));
    };

    kelvora::StartupHooks hooks;
    hooks.services = [&](kelvora::WindowServices& services) {
        services.makeBanner = [&](QWidget* parent, kelvora::ErrorReporter& errors) {
            auto banner = std::make_unique<kelvora::BannerBrowser>(parent, errors);
            banner->OnPageAdjusted([&] {
                if (!bannerShownAt)
                    bannerShownAt = SecondsOf(CLOCK_MONOTONIC);
                reportWhenBoth();
            });
            return banner;
        };
    };
    hooks.windows = [&](kelvora::ProgramWindows& windows) {
        new FirstPaint(&windows.MainWindow(), [&](std::string fields) {
            if (paintOnly)
                FirstPaint::Report(fields);
            painted = std::move(fields);
            paintedAt = SecondsOf(CLOCK_MONOTONIC);
            reportWhenBoth();
            QTimer::singleShot(kBannerTimeoutMs, [&] { FirstPaint::Report(*painted + ", \"banner_ms\": null"); });
        });
    };
    // The program takes no --first-paint of its own: it is the benchmark's.
    std::vector<char*> arguments(argv, argv + argc);
    if (paintOnly)
        arguments.erase(arguments.begin() + 1);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    return kelvora::RunProgram(count, arguments.data(), hooks);
}
