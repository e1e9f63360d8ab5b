// Coordinate lists of 100k, 1M and 3M points: opening an .XYZ2 and an .XY15 list (the store's file, the
// number index, the opening analysis and the XY search index), lookups by number and nearest-point
// searches, each beside its floor over the same points: one read of the file, a hash map of the numbers
// and a uniform grid of the positions.
#include "bench/BenchPeak.h"
#include "display/DGData_S.h"
#include "foundation/DSysUtil_Files.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using tarvo::bench::TPeakMemory;

namespace {

constexpr double Krok = 10;   // metres between neighbouring points
constexpr int32_t Rada = 1000; // points to a row

TDPoint Poloha(int64_t i) {
    const double jitter = double(i * 7919 % 101) / 100.0;
    return {740000 + double(i % Rada) * Krok + jitter, 1045000 + double(i / Rada) * Krok - jitter};
}

TCisloBoduKM Cislo(bool m15, int64_t i) {
    const auto na = static_cast<uint16_t>(1 + i / 1000 % 9000), bo = static_cast<uint16_t>(1 + i % 1000);
    const auto ku = static_cast<uint16_t>(1 + i / 9000000);
    return m15 ? TCisloBoduKM::Of(MakeCisloBoduM(600000 + ku, 50, na, bo))
               : TCisloBoduKM::Of(MakeCisloBoduM2(-1, 6930 + ku, na, bo, 0));
}

std::unique_ptr<TXyzObj0> Otevri(const std::string& name, uint32_t mode) {
    std::string lok = "Praha";
    uint8_t orez = 0;
    const bool m15 = name.ends_with(".XY15");
    return CreateSezObj(name, mode, lok, orez, m15 ? 8 : 7, 0, {});
}

// The list in a temporary folder: points a little off the nodes of a 10 m grid, 1000 to a row and to a
// sketch, written through the store (the index is the opening's work).
struct TAreaList {
    TAreaList(const char* ext, int64_t points) : Points(points), Name(Tmp.Root.Path + "/area" + ext) {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
        auto l = Otevri(Name, fmCreate);
        l->SetEnableCtrl(false);
        const bool m15 = Name.ends_with(".XY15");
        for (int64_t i = 0; i < Points; ++i) {
            TDSezRec_2 b = Bod(0, 0, 0, Poloha(i).X, Poloha(i).Y);
            b.CbN = Cislo(m15, i);
            l->XYZData()->AddBod(b);
        }
    }

    const int64_t Points;
    TTempDirGuard Tmp;
    const std::string Name;
};

// One list per kind and size for all benchmarks of the run.
const TAreaList& AreaList(const char* ext, int64_t points) {
    // The program's state is made before the lists, so that it outlives them: their temporary folders
    // are forgotten through it when the run ends.
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static std::map<std::pair<std::string, int64_t>, std::unique_ptr<TAreaList>> made;
    auto& l = made[{ext, points}];
    if (!l)
        l = std::make_unique<TAreaList>(ext, points);
    return *l;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
}

// A stored number's 12 bytes as a hash-map key.
struct TKey {
    uint64_t Lo = 0;
    uint32_t Hi = 0;
    static TKey Of(const void* p) {
        TKey k;
        std::memcpy(&k.Lo, p, 8);
        std::memcpy(&k.Hi, static_cast<const char*>(p) + 8, 4);
        return k;
    }
    bool operator==(const TKey&) const = default;
};
struct THashKey {
    size_t operator()(const TKey& k) const { return std::hash<uint64_t>()(k.Lo * 31 + k.Hi); }
};
static_assert(sizeof(TCisloBoduKM) == 12);

// The floors: the numbers in a hash map, the positions in a uniform grid of 10 m cells.
struct TFloor {
    explicit TFloor(const std::string& bytes, int32_t recLen) {
        const size_t n = (bytes.size() - TXyzDataXYZ_0::HdrLen) / size_t(recLen);
        Numbers.reserve(n);
        Pos.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const char* r = bytes.data() + TXyzDataXYZ_0::HdrLen + i * size_t(recLen);
            Numbers.emplace(TKey::Of(r + offsetof(TLSezRec_2, CbN)), int32_t(i));
            TLPoint p;
            std::memcpy(&p, r + offsetof(TLSezRec_2, XY), sizeof p);
            Pos.push_back({double(p.X), double(p.Y)});
        }
        for (size_t i = 0; i < Pos.size(); ++i)
            Grid[CellKey(Pos[i])].push_back(int32_t(i));
    }
    static int64_t CellKey(TDPoint p) {
        return (int64_t(std::floor(p.X / CellUnits)) << 32) ^ int64_t(std::floor(p.Y / CellUnits));
    }
    // The nearest point within tol of p (list units), -1 when none.
    int32_t Nearest(TDPoint p, double tol) const {
        int32_t best = -1;
        double bestD = tol * tol;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const auto it = Grid.find(CellKey({p.X + dx * CellUnits, p.Y + dy * CellUnits}));
                if (it == Grid.end())
                    continue;
                for (int32_t i : it->second) {
                    const double ex = Pos[size_t(i)].X - p.X, ey = Pos[size_t(i)].Y - p.Y, d = ex * ex + ey * ey;
                    if (d <= bestD) {
                        bestD = d;
                        best = i;
                    }
                }
            }
        return best;
    }

    static constexpr double CellUnits = Krok * 1000; // millimetres
    std::unordered_map<TKey, int32_t, THashKey> Numbers;
    std::vector<TDPoint> Pos;
    std::unordered_map<int64_t, std::vector<int32_t>> Grid;
};

void BM_OpenPointList(benchmark::State& state, const char* ext) {
    const TAreaList& a = AreaList(ext, state.range(0));
    const TPeakMemory peak;
    for (auto _ : state) {
        auto l = Otevri(a.Name, OpenRW);
        if (l->Count() != a.Points || !l->HledInd())
            state.SkipWithError("the list did not open whole");
        bench::FreeUntimed(state, l);
    }
    state.SetItemsProcessed(state.iterations() * a.Points);
    peak.Report(state);
}
BENCHMARK_CAPTURE(BM_OpenPointList, XYZ2, ".XYZ2")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_OpenPointList, XY15, ".XY15")->Apply(Sizes);

// The opening's floor: the file read once, its numbers into a hash map and its points into a grid.
void BM_OpenPointListFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    for (auto _ : state) {
        auto f = std::make_unique<const TFloor>(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
        if (int64_t(f->Numbers.size()) != a.Points)
            state.SkipWithError("the floor missed records");
        bench::FreeUntimed(state, f);
    }
    state.SetItemsProcessed(state.iterations() * a.Points);
}
BENCHMARK(BM_OpenPointListFloor)->Apply(Sizes);

void BM_FindByNumber(benchmark::State& state, const char* ext) {
    const TAreaList& a = AreaList(ext, state.range(0));
    auto l = Otevri(a.Name, OpenRW);
    const bool m15 = a.Name.ends_with(".XY15");
    int64_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(l->GetBod(Cislo(m15, i)));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FindByNumber, XYZ2, ".XYZ2")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FindByNumber, XY15, ".XY15")->Apply(Sizes);

void BM_FindByNumberFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    const TFloor f(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
    int64_t i = 0;
    for (auto _ : state) {
        const TCisloBoduKM cb = Cislo(false, i);
        benchmark::DoNotOptimize(f.Numbers.find(TKey::Of(&cb)));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByNumberFloor)->Apply(Sizes);

// NejBlizsiBl and BlizkeBodyXYobr through the index over the list's drawing source.
void BM_NearestPoint(benchmark::State& state, bool obr) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    auto l = Otevri(a.Name, OpenRW);
    TGDSourceS gds("Sez");
    l->SetSezGds(&gds);
    int64_t i = 0;
    for (auto _ : state) {
        const TDPoint p = Poloha(i);
        benchmark::DoNotOptimize(obr ? l->BlizkeBodyXYobr(p, 3, false) : l->NejBlizsiBl(p, 3));
        i = (i + 7919) % a.Points;
    }
    l->SetSezGds(nullptr);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_NearestPoint, NejBlizsiBl, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_NearestPoint, BlizkeBodyXYobr, true)->Apply(Sizes);

void BM_NearestPointFloor(benchmark::State& state) {
    const TAreaList& a = AreaList(".XYZ2", state.range(0));
    const TFloor f(TTestDir::Read(a.Name), int32_t(sizeof(TLSezRec_2)));
    const auto l = Otevri(a.Name, OpenRO); // for the stored units of a position
    int64_t i = 0;
    for (auto _ : state) {
        const TLPoint q = l->XYZData()->DP_LP(Poloha(i));
        benchmark::DoNotOptimize(f.Nearest({double(q.X), double(q.Y)}, 3000));
        i = (i + 7919) % a.Points;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NearestPointFloor)->Apply(Sizes);

} // namespace
