// The point numbering test over a generated drawing of parcel boundaries opened for editing, which numbers
// its points into a new list: on a grid of nodes, each boundary between two neighbours is a line from its
// node over its midpoint to the next node and on to the next boundary's midpoint (about 4 vertices a line,
// 1.5 list points a line). The midpoints of 2 % of the lines are disturbed at every vertex on them, the
// kinds in turn: no link, neither number, link nor list point, a second number and list point, a quality
// code of its own, a linked number without list point, a number without link or list point. The test
// corrects the drawing and its list, so every iteration opens a copy of the disturbed files, outside the
// timing; once before, the groups it leaves are checked. Beside its floor in the same run: the
// drawing's points extracted into a work list and sorted once by position. Reported: both times, the
// memory the test adds, the list points and the groups it leaves.
#include "areas/QydTestSez.h"
#include "areas/tests/SezBody.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "foundation/DCisBod.h"
#include "foundation/DStream.h" // styMemory
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <utility>
#include <vector>
#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t DisturbEvery = 50;
constexpr int32_t DisturbKinds = 6;

// n x n parcels of 10 m; the midpoints lie 1 m off the straight boundary, so that they are points of their own.
test::TBuf BoundaryDrawing(int32_t n) {
    test::TBuf b = test::BuildHeader({});
    Append(b, test::CatalogueRecordOf({test::Feature(1, Fea_Line, "Hranice", 1, 0x0001)}));
    int32_t oid = 0;
    const auto node = [](int32_t a) { return test::ParcelNode(a); };
    constexpr int32_t off = test::ParcelSide / 10;
    // Boundary k of row a: along x when alongX, else along y.
    const auto line = [&](int32_t a, int32_t k, bool alongX) {
        std::vector<test::TV> vs;
        const auto put = [&](int32_t s, int32_t t) {
            vs.push_back(alongX ? test::TV{s, t, 0, uint8_t(vs.empty() ? 0 : 1)}
                                : test::TV{t, s, 0, uint8_t(vs.empty() ? 0 : 1)});
        };
        put(node(k), node(a));
        put(node(k) + test::ParcelSide / 2, node(a) + off);
        put(node(k + 1), node(a));
        if (k + 1 < n)
            put(node(k + 1) + test::ParcelSide / 2, node(a) + off);
        test::TBuf r = test::Line115(vs, ++oid);
        PutU16(r, 2, 1);
        int32_t lim[4] = {vs[0].x, vs[0].y, vs[0].x, vs[0].y};
        for (const test::TV& v : vs) {
            lim[0] = std::min(lim[0], v.x);
            lim[1] = std::min(lim[1], v.y);
            lim[2] = std::max(lim[2], v.x);
            lim[3] = std::max(lim[3], v.y);
        }
        for (size_t i = 0; i < 4; ++i)
            PutI32(r, 8 + 4 * i, lim[i]);
        Append(b, r);
    };
    for (int32_t a = 0; a <= n; ++a)
        for (int32_t k = 0; k < n; ++k) {
            line(a, k, true);
            line(a, k, false);
        }
    Append(b, test::EndMark());
    const int32_t lim[4] = {node(0), node(0), node(n) + off, node(n) + off};
    for (size_t i = 0; i < 4; ++i)
        PutI32(b, 8 + 4 * i, lim[i]);
    PutI32(b, 32, oid); // MaxOID
    return b;
}

class TCislovanaKresba : public test::WorkGdsTest {
public:
    explicit TCislovanaKresba(int64_t lines) {
        SetUp();
        const std::string file =
            WriteBytes("orig/net.QYD2", BoundaryDrawing(test::ParcelMapSide(lines)));
        G = Open(file, otEdit);
        if (!G || !G->Repos() || !G->Repos()->XSezObj)
            return;
        Groups = Disturb(*G->Repos());
        G.reset();
        Ok = true;
    }
    ~TCislovanaKresba() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    // A fresh copy of the disturbed drawing and its list, opened.
    bool Reopen() {
        G.reset();
        namespace fs = std::filesystem;
        fs::remove_all(Path("run"));
        fs::copy(Path("orig"), Path("run"));
        G = Open(Path("run/net.QYD2"), otEdit);
        return G && G->Repos() && G->Repos()->XSezObj;
    }
    // The floor: every point into a work list, sorted by position once.
    int32_t Floor() {
        if (!G)
            return 0;
        TAbstractRepos& r = *G->Repos();
        TWorkSour ws(&r, styMemory);
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            r.x_St.ActObj->ToWorkSour(int32_t(r.x_St.ActObj->ElInd), ws, false);
        ws.Sort(&TWorkSour::CompXY);
        return ws.NumRec();
    }
    int32_t Test() { return G ? TQydTestSez(*G->Repos(), false).SezTest2() : -1; }
    int32_t ListPoints() const { return G ? G->Repos()->XSezObj->GetCount() : 0; }

    std::unique_ptr<TGdsPoly> G;
    bool Ok = false;
    int32_t Groups = 0; // the groups the test leaves

private:
    // A number of the disturbances' own sketch, apart from those the opening gave.
    static TCisloBoduK Novy(uint16_t& bo) { return MakeCisloBoduM2(-1, 4321, 7, ++bo, 0); }
    // The midpoint of every 50th line is disturbed at every vertex on it (the row's next line starts over
    // it too), the kinds in turn; the groups the test leaves: the points without number, link or list point,
    // and the numbers without link or list point.
    static int32_t Disturb(TAbstractRepos& r) {
        const TStatBits noSez(r.FStat, rsNoSez);
        const TBezZmen bezZmen(*r.XSezObj);
        std::map<std::pair<int32_t, int32_t>, std::vector<std::pair<int32_t, int32_t>>> mista;
        int32_t k = 0;
        r.StartAll(r.St);
        while (r.NextObjektSeq(r.St))
            if (r.St.ActObj->TypEl() == 115 && ++k % DisturbEvery == 0) {
                const TLPoint p = r.St.ActObj->GetLXY(1);
                mista[{p.X, p.Y}];
            }
        r.StartAll(r.St);
        while (r.NextObjektSeq(r.St)) {
            const TElemObj& el = *r.St.ActObj;
            for (int32_t v = 1; el.TypEl() == 115 && v < el.nVertex(); v += 2) // the midpoints
                if (const auto m = mista.find({el.GetLXY(v).X, el.GetLXY(v).Y}); m != mista.end())
                    m->second.push_back({int32_t(el.ElInd), v});
        }
        uint16_t bo = 0;
        int32_t i = 0, skupiny = 0;
        for (const auto& [misto, vrcholy] : mista) {
            const int32_t druh = i++ % DisturbKinds;
            if (vrcholy.empty() || !r.GotoObj_(r.St, vrcholy[0].first))
                continue;
            const TCisloBoduK cislo = r.St.ActObj->GetVeCbN(vrcholy[0].second);
            const TCisloBoduK novy = Novy(bo);
            int32_t novyPid = 0;
            if (druh == 1 || druh == 4 || druh == 5) // no list point at the place
                r.XSezObj->DelBod(cislo);
            if (druh == 2) {
                PridejBod(r, novy, r.St.ActObj->GetXY(vrcholy[0].second));
                novyPid = r.XSezObj->XYZData()->ActBod->FDIndex;
            }
            skupiny += druh == 1 || druh == 5;
            for (size_t n = 0; n < vrcholy.size(); ++n) {
                const auto [prvek, v] = vrcholy[n];
                if (!r.GotoObj_(r.St, prvek))
                    continue;
                TElemObj& el = *r.St.ActObj;
                switch (druh) {
                case 0: // a number on its list point without link: relinked
                    el.SetVePID(v, 0);
                    break;
                case 1: // neither number, link nor list point: for the user
                    el.SetVeCbN(v, TCisloBoduK{-1, {}, 0});
                    el.SetVePID(v, 0);
                    break;
                case 2: // a second number and list point at the place, used by one vertex: one taken by the scores
                    if (n == 0) {
                        el.SetVeCbN(v, novy);
                        el.SetVePID(v, novyPid);
                    }
                    break;
                case 3: // a quality code of its own: the list's taken
                    el.SetVeKKop(v, {3, 0});
                    break;
                case 4: // a linked number without list point: the point added
                    break;
                default: // a number without link or list point: for the user
                    el.SetVePID(v, 0);
                    break;
                }
                r.ReWriteElement_1(el, false);
            }
        }
        return skupiny;
    }
};

void BM_SezTest(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    TCislovanaKresba d(state.range(0));
    if (!d.Ok) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    // Once, outside the timing: the test leaves exactly the groups the disturbances cannot correct.
    if (!d.Reopen() || d.Test() != d.Groups) {
        state.SkipWithError("the test did not leave the expected groups");
        return;
    }
    int32_t points = 0, groups = 0, listPoints = 0;
    double peak = -1;
    bool open = true;
    bench::TPairedRuns::Run(
        state, {"floor", "ours"},
        {[&] { points = d.Floor(); },
         [&] {
             const bench::TPeakMemory m;
             groups = d.Test();
             peak = m.AddedMegabytes();
         }},
        bench::ThreadMs, [&] {
            open = d.Reopen() && open;
            listPoints = d.ListPoints();
        });
    if (!open)
        state.SkipWithError("a copy of the drawing did not open");
    state.counters["list_points"] = listPoints;
    state.counters["points"] = points;
    state.counters["groups"] = groups;
    if (peak >= 0)
        state.counters["peak_MB_added"] = peak;
}
// One million lines is the growth run, heavy for the Debug tree of the tests: filtered by name when wanted.
BENCHMARK(BM_SezTest)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SezTest)->Name("BM_SezTestGrowth")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
