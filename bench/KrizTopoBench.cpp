// The soil-quality overlay of a geometric plan over generated parcel maps of 5,000 and 20,000 parcels of 10 m
// with a quarter as many soil-quality squares of 20 m, shifted so that no line of one lies near a line of the
// other, beside GEOS in the same run: an STRtree of the soil-quality polygons and GEOSIntersection of each
// parcel with the polygons whose boxes meet it. Reported: both times and their ratio, the growth of ours, the
// peak memory of ours, and whether every (parcel, code) area of the piece table equals GEOS's to 0.01 m².
#include "areas/KrizTopo.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "foundation/SIGLIB_Transf.h"
#include "foundation/tests/StreamTestFiles.h"
#include "platform/Dbf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

using namespace tarvo;

namespace {

// Stored units (centimetres) of the plan: its parcels' side; the soil-quality squares' side and shift.
constexpr int32_t Bonita = 2000, Posun = -637;
constexpr int32_t PrvniKod = 10000;

// The plan's parcels (n × n) and the soil-quality drawing of m × m squares, each with its code at its centre.
class TBonityMap : public test::WorkGdsTest {
public:
    explicit TBonityMap(int32_t n)
        : N(n), M(int32_t(std::ceil(double(n * test::ParcelSide - Posun) / Bonita))) {
        SetUp();
        Catalogue({test::Feature(1, Fea_Line, "Pa"), test::Feature(2, Fea_Line, "Bonity"),
                   test::Feature(3, Fea_Text, "Výměra"), test::Feature(4, Fea_Text, "Kód BPEJ")});
        G = Open(WriteBytes("plan.QYD2", test::ParcelMapDrawing(n, true)), otEdit, {}, ss_qyd2);
        if (G && G->Repos())
            Tr = G->Repos()->TrObj.get();
        Open(Path("bon.QYD2"), otNew,
             Catalogue({test::Feature(1, Fea_Line, "Bonity"), test::Feature(2, Fea_Text, "Kód BPEJ"),
                        test::Feature(3, Fea_Text, "Kód ne BPEJ")},
                       "bon.bin"),
             ss_qyd2)
            .reset();
        B = Open(Path("bon.QYD2"), otEdit, {}, ss_qyd2);
        if (!G || !G->Repos() || !B || !B->Repos())
            return;
        TAbstractRepos& b = *B->Repos();
        const auto linie = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            TElemObj el(&b, ToTypElem(2, 115));
            test::MakeLine(el, {Metry(x1, y1), Metry(x2, y2)});
            el.SetTypEl(115);
            el.SetIdfEl(1);
            el.ComputeLimits();
            b.AddObj(el);
        };
        for (int32_t a = 0; a <= M; ++a)
            for (int32_t k = 0; k < M; ++k) {
                linie(Uzel(k), Uzel(a), Uzel(k + 1), Uzel(a));
                linie(Uzel(a), Uzel(k), Uzel(a), Uzel(k + 1));
            }
        TFeatureRec kod;
        b.LFeaM->GetFeat(2, kod);
        for (int32_t i = 0; i < M; ++i)
            for (int32_t j = 0; j < M; ++j) {
                TElemObj el(&b, ToTypElem(2, 17));
                b.InitFeatText(el, kod);
                el.SetXYD(Metry(Uzel(i) + Bonita / 2, Uzel(j) + Bonita / 2));
                el.SetElTxt(std::to_string(PrvniKod + i * M + j));
                el.ElStat |= esAll;
                b.AddObj(el);
            }
        // The plan's parcel areas, all of them listed.
        TAbstractRepos& w = *G->Repos();
        Bits = w.LFeaM->CreateFBits();
        Bits->SetBit(1, true);
        TDefTopoRec topo;
        topo.EBits = Bits.get();
        topo.StatF = 1 | 4;
        PloX = w.PlochyTopologie(topo, 3, false);
        for (int32_t i = 0; i < PloX->Count(); ++i) {
            Xl.push_back(i);
            ParX.push_back({});
        }
    }
    ~TBonityMap() override {
        PloX.reset();
        G.reset();
        B.reset();
        TearDown();
    }
    void TestBody() override {}
    // A point of the plan's stored units in metres.
    TDPoint Metry(int32_t x, int32_t y) const { return Tr->LP_DP(TLPoint{x, y}); }
    // The square between stored corners (x1, y1) and (x2, y2) in metres.
    GEOSGeometry* Ctverec(GEOSContextHandle_t h, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
        const TDPoint a = Metry(x1, y1), b = Metry(x2, y2);
        return GEOSGeom_createRectangle_r(h, std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X),
                                          std::max(a.Y, b.Y));
    }
    static int32_t Uzel(int32_t a) { return Posun + a * Bonita; }

    // GEOS's area of each (parcel i * n + j, soil-quality square) pair that overlaps.
    std::map<std::pair<int32_t, int32_t>, double> Geos() const {
        GEOSContextHandle_t h = GEOS_init_r();
        std::vector<GEOSGeometry*> bonity;
        GEOSSTRtree* strom = GEOSSTRtree_create_r(h, 10);
        for (int32_t i = 0; i < M; ++i)
            for (int32_t j = 0; j < M; ++j) {
                bonity.push_back(Ctverec(h, Uzel(i), Uzel(j), Uzel(i + 1), Uzel(j + 1)));
                GEOSSTRtree_insert_r(h, strom, bonity.back(), reinterpret_cast<void*>(intptr_t(i * M + j)));
            }
        std::map<std::pair<int32_t, int32_t>, double> plochy;
        struct TDotaz {
            GEOSContextHandle_t H;
            const GEOSGeometry* Parcela;
            const std::vector<GEOSGeometry*>* Bonity;
            std::vector<std::pair<int32_t, double>> Dily;
        };
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j) {
                GEOSGeometry* p = Ctverec(h, test::ParcelNode(i), test::ParcelNode(j), test::ParcelNode(i + 1),
                                          test::ParcelNode(j + 1));
                TDotaz d{h, p, &bonity, {}};
                GEOSSTRtree_query_r(
                    h, strom, p,
                    [](void* item, void* data) {
                        auto* d = static_cast<TDotaz*>(data);
                        const auto b = int32_t(reinterpret_cast<intptr_t>(item));
                        GEOSGeometry* prunik = GEOSIntersection_r(d->H, d->Parcela, (*d->Bonity)[size_t(b)]);
                        double a = 0;
                        if (prunik && GEOSArea_r(d->H, prunik, &a) && a > 0)
                            d->Dily.emplace_back(b, a);
                        if (prunik)
                            GEOSGeom_destroy_r(d->H, prunik);
                    },
                    &d);
                for (const auto& [b, a] : d.Dily)
                    plochy[{i * N + j, b}] = a;
                GEOSGeom_destroy_r(h, p);
            }
        GEOSSTRtree_destroy_r(h, strom);
        for (GEOSGeometry* g : bonity)
            GEOSGeom_destroy_r(h, g);
        GEOS_finish_r(h);
        return plochy;
    }

    // The piece table summed per (parcel, soil-quality square): the parcel by the cell of its area's centre.
    std::map<std::pair<int32_t, int32_t>, double> Nase(const std::string& jm) const {
        std::map<int32_t, int32_t> parcely;
        for (int32_t r = 0; r < PloX->Count(); ++r) {
            const TPlochaRec2 p = *PloX->Rec(r);
            const int32_t i = int32_t((int64_t(p.LimL.X1) + p.LimL.X2) / 2 / test::ParcelSide);
            const int32_t j = int32_t((int64_t(p.LimL.Y1) + p.LimL.Y2) / 2 / test::ParcelSide);
            parcely[p.PLID_] = i * N + j;
        }
        std::map<std::pair<int32_t, int32_t>, double> plochy;
        const platform::TDbfTable t(jm);
        const int32_t iPom = t.FieldIndex("POMIND"), iKod = t.FieldIndex("BPEJKOD"), iArea = t.FieldIndex("AREA");
        for (uint32_t r = 0; r < t.RecordCount(); ++r) {
            const auto p = parcely.find(int32_t(t.AsInteger(r, iPom)));
            const std::string kod = t.AsString(r, iKod);
            if (p != parcely.end() && !kod.empty())
                plochy[{p->second, std::stoi(kod) - PrvniKod}] += t.AsFloat(r, iArea);
        }
        return plochy;
    }

    int32_t N, M;
    const TDataTransfObj* Tr = nullptr;
    std::unique_ptr<TGdsPoly> G, B;
    std::unique_ptr<TEBits> Bits;
    std::unique_ptr<TArealObj> PloX;
    std::vector<int32_t> Xl;
    std::vector<TBonGpParcela> ParX;
};

void BM_StartBonGP(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)))));
    TBonityMap map(n);
    if (!map.PloX || map.PloX->Count() != n * n) {
        state.SkipWithError("the plan did not open");
        return;
    }
    std::map<std::pair<int32_t, int32_t>, double> theirs;
    std::string jm;
    double peak = -1;
    bench::TPairedRuns::Run(state, {"geos", "startbongp"},
                            {[&] { theirs = map.Geos(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 TFKrizTopo k;
                                 k.SetGds(map.G.get());
                                 k.StartBonGP(map.Xl, *map.PloX, false, map.ParX);
                                 jm = k.JmDb;
                                 peak = m.AddedMegabytes();
                             }});
    const std::map<std::pair<int32_t, int32_t>, double> ours = jm.empty() ? decltype(ours){} : map.Nase(jm);
    const bool equal = std::equal(ours.begin(), ours.end(), theirs.begin(), theirs.end(), [](const auto& o, const auto& g) {
        return o.first == g.first && std::fabs(o.second - g.second) <= 0.01;
    });
    state.counters["parcels"] = double(n * n);
    state.counters["soil_areas"] = double(map.M * map.M);
    state.counters["pairs"] = double(theirs.size());
    state.counters["pairs_ours"] = double(ours.size());
    double rozdil = 0;
    for (const auto& [klic, a] : theirs)
        if (const auto o = ours.find(klic); o != ours.end())
            rozdil = std::max(rozdil, std::fabs(o->second - a));
        else
            rozdil = std::max(rozdil, a);
    state.counters["max_diff_m2"] = rozdil;

    state.counters["equal_to_geos"] = equal ? 1 : 0;
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_StartBonGP)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
