// Opening a coordinate list of a cadastral area: the store's file, the number index, the opening
// analysis and the XY search index.
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Points = 100000;

// The list in a temporary folder: points a little off the nodes of a 10 m grid over a 3 km square,
// 1000 to a sketch.
struct TAreaList {
    TAreaList() {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
        TXyzObjTest l(Name, fmCreate);
        for (int32_t i = 0; i < Points; ++i) {
            const double jitter = (i * 7919 % 101) / 100.0;
            l.Pridej(Bod(1230, uint16_t(1 + i / 1000), uint16_t(1 + i % 1000),
                         740000 + (i % 316) * 10 + jitter, 1045000 + (i / 316) * 10 - jitter));
        }
    }
    ~TAreaList() { platform::MessageBus().Reset(); }

    static constexpr uint32_t OpenRW = fmOpenReadWrite | fmShareDenyWrite;
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/area.XYZ2";
};

void BM_OpenPointList(benchmark::State& state) {
    const TAreaList a;
    for (auto _ : state) {
        TXyzObjTest l(a.Name, TAreaList::OpenRW);
        if (l.Count() != Points || !l.HledInd())
            state.SkipWithError("the list did not open whole");
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK(BM_OpenPointList)->Unit(benchmark::kMillisecond);

} // namespace
