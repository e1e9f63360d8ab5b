// The line check with all tests and the window's limits over generated networks of parcel boundaries, every
// boundary between two neighbouring grid nodes a line of its own and 1 % of the lines with an end moved 3 cm
// back and across (a loose end close to two lines), beside GEOS in the same run: an STRtree of capacity 12
// over the same segments, each segment's candidates (its box grown by the close distance 0.05 m) tested with
// GEOSIntersects and GEOSDistance. Reported: both times and their ratio at 100,000 lines, the peak memory of
// ours, the findings; and the growth of ours from 10,000 to 300,000 lines beside n log n's.
#include "areas/TestSpTree.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hooks.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t FaultEvery = 100;

class TLineNet : public test::WorkGdsTest {
public:
    explicit TLineNet(int64_t lines) {
        SetUp();
        G = Open(WriteBytes("net.QYD2",
                            test::ParcelMapDrawing(test::ParcelMapSide(lines), true, true, FaultEvery)),
                 otReadOnly);
        if (!G || !G->Repos())
            return;
        ReposPorts().VybFeat = [](TFeatureQYD&, TDefTopoRec& topo, TFeatChooserAnswer&) {
            topo.EBits->SetBit(1, true);
            return true;
        };
        T.SetGds(G.get());
        Ok = T.VyberTopo();
    }
    ~TLineNet() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    // The check as the window starts it; the findings.
    int32_t Check() {
        T.SetTestPar(0.05, 200.01, 0.05, true, true, true, true, true, true);
        T.NulujTest();
        uint32_t t0 = 0, t1 = 0;
        int32_t n = 0;
        T.TestujObj(t0, t1, n, {});
        return T.NumErr;
    }
    // The drawing's segments in metres.
    std::vector<std::array<TDPoint, 2>> Segments() {
        std::vector<std::array<TDPoint, 2>> out;
        TAbstractRepos& r = *G->Repos();
        r.StartObjekty(NoLimits(), true, r.St);
        while (r.NextObjektRO(r.St)) {
            const TElemObj& el = *r.St.ActObj;
            for (int32_t i = 0; TestSpRObj::IsLine(el) && i + 1 < el.nVertex(); ++i)
                out.push_back({el.GetXY(i), el.GetXY(i + 1)});
        }
        return out;
    }
    std::unique_ptr<TGdsPoly> G;
    TestSpRObj T;
    bool Ok = false;
};

// The segments as GEOS line strings with their query boxes, made once outside the timing.
class TGeosNet {
public:
    explicit TGeosNet(const std::vector<std::array<TDPoint, 2>>& segs) : H(GEOS_init_r()) {
        for (const auto& s : segs) {
            GEOSCoordSequence* cs = GEOSCoordSeq_create_r(H, 2, 2);
            GEOSCoordSeq_setXY_r(H, cs, 0, s[0].X, s[0].Y);
            GEOSCoordSeq_setXY_r(H, cs, 1, s[1].X, s[1].Y);
            Lines.push_back(GEOSGeom_createLineString_r(H, cs));
            Boxes.push_back(GEOSGeom_createRectangle_r(
                H, std::min(s[0].X, s[1].X) - 0.05, std::min(s[0].Y, s[1].Y) - 0.05,
                std::max(s[0].X, s[1].X) + 0.05, std::max(s[0].Y, s[1].Y) + 0.05));
        }
    }
    ~TGeosNet() {
        for (GEOSGeometry* g : Lines)
            GEOSGeom_destroy_r(H, g);
        for (GEOSGeometry* g : Boxes)
            GEOSGeom_destroy_r(H, g);
        GEOS_finish_r(H);
    }
    TGeosNet(const TGeosNet&) = delete;
    TGeosNet& operator=(const TGeosNet&) = delete;

    // The pair phase: the tree, then every pair of candidates once; the pairs that meet or lie closer than
    // 0.05 m.
    int64_t Pairs() {
        GEOSSTRtree* tree = GEOSSTRtree_create_r(H, 12);
        for (size_t i = 0; i < Lines.size(); ++i)
            GEOSSTRtree_insert_r(H, tree, Lines[i], reinterpret_cast<void*>(i));
        struct TQuery {
            TGeosNet* Net;
            size_t I;
            int64_t Found;
        } q{this, 0, 0};
        for (q.I = 0; q.I < Lines.size(); ++q.I)
            GEOSSTRtree_query_r(
                H, tree, Boxes[q.I],
                [](void* item, void* data) {
                    auto& q = *static_cast<TQuery*>(data);
                    const auto j = reinterpret_cast<size_t>(item);
                    if (j <= q.I)
                        return;
                    GEOSContextHandle_t h = q.Net->H;
                    double d = 1;
                    if (GEOSIntersects_r(h, q.Net->Lines[q.I], q.Net->Lines[j]) == 1 ||
                        (GEOSDistance_r(h, q.Net->Lines[q.I], q.Net->Lines[j], &d) == 1 && d < 0.05))
                        ++q.Found;
                },
                &q);
        GEOSSTRtree_destroy_r(H, tree);
        return q.Found;
    }

    GEOSContextHandle_t H;
    std::vector<GEOSGeometry*> Lines, Boxes;
};

void BM_TestSpojnic(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    TLineNet net(state.range(0));
    if (!net.Ok) {
        state.SkipWithError("the network did not open");
        return;
    }
    TGeosNet geos(net.Segments());
    int32_t findings = 0;
    int64_t pairs = 0;
    double peak = -1;
    bench::TPairedRuns::Run(state, {"geos", "ours"},
                            {[&] { pairs = geos.Pairs(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 findings = net.Check();
                                 peak = m.AddedMegabytes();
                             }});
    state.counters["findings"] = findings;
    state.counters["geos_pairs"] = double(pairs);
    if (peak >= 0)
        state.counters["peak_MB_added"] = peak;
}
BENCHMARK(BM_TestSpojnic)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ours at 10,000, 100,000 and 300,000 lines in turn; n log n would grow 41-fold from the first to the last.
void BM_TestSpojnicGrowth(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    const std::vector<int64_t> sizes = {10000, 100000, 300000};
    std::vector<std::unique_ptr<TLineNet>> nets;
    for (const int64_t n : sizes) {
        nets.push_back(std::make_unique<TLineNet>(n));
        if (!nets.back()->Ok) {
            state.SkipWithError("a network did not open");
            return;
        }
    }
    bench::TPairedRuns::Run(
        state, {"n10000", "n100000", "n300000"},
        {[&] { nets[0]->Check(); }, [&] { nets[1]->Check(); }, [&] { nets[2]->Check(); }});
    state.counters["nlogn_ratio"] = (300000 * std::log(300000.0)) / (10000 * std::log(10000.0));
}
BENCHMARK(BM_TestSpojnicGrowth)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
