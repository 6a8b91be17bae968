// A design made from a brand colour and a contrast repair, as the window makes them while the
// person watches the preview, next to the check they end in, the floor of the same work.
#include "check/SkinCheck.h"
#include "design/BrandDesign.h"
#include "design/ContrastRepair.h"

#include <benchmark/benchmark.h>

namespace kelvora {
namespace {

void BM_DesignFromBrandColour(benchmark::State& state)
{
    const DesignRequest request {{0x1E, 0x6F, 0xB8}, std::nullopt,
                                 state.range(0) ? DesignMode::Dark : DesignMode::Light,
                                 state.range(1) ? ContrastLevel::AAA : ContrastLevel::AA};
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeDesign(request));
}
BENCHMARK(BM_DesignFromBrandColour)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"dark", "aaa"})
    ->Unit(benchmark::kMicrosecond);

void BM_RepairDefaults(benchmark::State& state)
{
    const SkinSettings defaults;
    const ContrastLevel level = state.range(0) ? ContrastLevel::AAA : ContrastLevel::AA;
    for (auto _ : state)
        benchmark::DoNotOptimize(RepairContrast(defaults, level));
}
BENCHMARK(BM_RepairDefaults)->Arg(0)->Arg(1)->ArgName("aaa")->Unit(benchmark::kMicrosecond);

// A design that passes: the repair is its check and nothing more.
void BM_RepairPassingDesign(benchmark::State& state)
{
    const SkinSettings design = MakeDesign({{0x1E, 0x6F, 0xB8}, std::nullopt});
    for (auto _ : state)
        benchmark::DoNotOptimize(RepairContrast(design));
}
BENCHMARK(BM_RepairPassingDesign)->Unit(benchmark::kMicrosecond);

void BM_CheckOfTheDesign(benchmark::State& state)
{
    const SkinSettings design = MakeDesign({{0x1E, 0x6F, 0xB8}, std::nullopt});
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSkin(design));
}
BENCHMARK(BM_CheckOfTheDesign)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvora
