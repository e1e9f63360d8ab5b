// Coordinate lists of a cadastral area: opening an .XYZ2 and an .XY15 list (the store's file, the
// number index, the opening analysis and the XY search index), then lookups by number and by position.
#include "display/DGData_S.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t Points = 100000;

TDPoint Poloha(int32_t i) {
    const double jitter = (i * 7919 % 101) / 100.0;
    return {740000 + (i % 316) * 10 + jitter, 1045000 + (i / 316) * 10 - jitter};
}

TCisloBoduKM Cislo(bool m15, int32_t i) {
    const auto na = static_cast<uint16_t>(1 + i / 1000), bo = static_cast<uint16_t>(1 + i % 1000);
    return m15 ? TCisloBoduKM::Of(MakeCisloBoduM(600008, 50, na, bo))
               : TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930, na, bo, 0));
}

std::unique_ptr<TXyzObj0> Otevri(const std::string& name, uint32_t mode) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    const bool m15 = name.ends_with(".XY15");
    return OtevriSeznamXYZ(name, mode, lok, orez, m15 ? 8 : 7, 0, {});
}

// The list in a temporary folder: points a little off the nodes of a 10 m grid over a 3 km square,
// 1000 to a sketch.
struct TAreaList {
    explicit TAreaList(const char* ext) : Name(Tmp.Root.Path + "/area" + ext) {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
        auto l = Otevri(Name, fmCreate);
        l->SetEnableCtrl(false);
        const bool m15 = Name.ends_with(".XY15");
        for (int32_t i = 0; i < Points; ++i) {
            TDSezRec_2 b = Bod(0, 0, 0, Poloha(i).X, Poloha(i).Y);
            b.CbN = Cislo(m15, i);
            l->AddBod(b);
        }
    }
    ~TAreaList() { platform::MessageBus().Reset(); }

    TTempDirGuard Tmp;
    const std::string Name;
};

void BM_OpenPointList(benchmark::State& state, const char* ext) {
    const TAreaList a(ext);
    for (auto _ : state) {
        auto l = Otevri(a.Name, OpenRW);
        if (l->Count() != Points || !l->HledInd())
            state.SkipWithError("the list did not open whole");
    }
    state.SetItemsProcessed(state.iterations() * Points);
}
BENCHMARK_CAPTURE(BM_OpenPointList, XYZ2, ".XYZ2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OpenPointList, XY15, ".XY15")->Unit(benchmark::kMillisecond);

void BM_FindByNumber(benchmark::State& state, const char* ext) {
    const TAreaList a(ext);
    auto l = Otevri(a.Name, OpenRW);
    const bool m15 = a.Name.ends_with(".XY15");
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l->GetBod(Cislo(m15, i)));
        i = (i + 7919) % Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FindByNumber, XYZ2, ".XYZ2");
BENCHMARK_CAPTURE(BM_FindByNumber, XY15, ".XY15");

// NejBlizsiBl and BlizkeBodyXYobr through the index over the list's drawing source.
void BM_NearestPoint(benchmark::State& state, bool obr) {
    const TAreaList a(".XYZ2");
    auto l = Otevri(a.Name, OpenRW);
    TGDSourceS gds("Sez");
    l->SetSezGds(&gds);
    int32_t i = 0;
    for (auto _ : state) {
        const TDPoint p = Poloha(i);
        benchmark::DoNotOptimize(obr ? l->BlizkeBodyXYobr(p, 3, false) : l->NejBlizsiBl(p, 3));
        i = (i + 7919) % Points;
    }
    l->SetSezGds(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_NearestPoint, NejBlizsiBl, false);
BENCHMARK_CAPTURE(BM_NearestPoint, BlizkeBodyXYobr, true);

} // namespace
