// The point numbering test over a generated drawing of parcel boundaries opened for editing, which numbers
// its points into a new list; 2 % of the lines lose the link of their first vertex. Beside its floor in the
// same run: the drawing's points extracted into a work list and sorted once by position. Reported: both
// times, the memory the test adds and the groups it leaves.
#include "areas/QydTestSez.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "foundation/DStream.h" // styMemory
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_WorkSour.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvo;

namespace {

constexpr int32_t DisturbEvery = 50;

class TCislovanaKresba : public test::WorkGdsTest {
public:
    explicit TCislovanaKresba(int64_t lines) {
        SetUp();
        G = Open(WriteBytes("net.QYD2", test::ParcelMapDrawing(test::ParcelMapSide(lines), true)), otEdit);
        if (!G || !G->Repos() || !G->Repos()->XSezObj)
            return;
        TAbstractRepos& r = *G->Repos();
        const TStatBits noSez(r.FStat, rsNoSez);
        int32_t k = 0;
        r.StartAll(r.St);
        while (r.NextObjektSeq(r.St)) {
            TElemObj& el = *r.St.ActObj;
            if (el.TypEl() != 115 || ++k % DisturbEvery != 0)
                continue;
            el.SetVePID(0, 0);
            r.ReWriteElement_1(el, false);
        }
        Ok = true;
    }
    ~TCislovanaKresba() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    // The floor: every point into a work list, sorted by position once.
    int32_t Floor() {
        TAbstractRepos& r = *G->Repos();
        TWorkSour ws(&r, styMemory);
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            r.x_St.ActObj->ToWorkSour(int32_t(r.x_St.ActObj->ElInd), ws, false);
        ws.Sort(&TWorkSour::CompXY);
        return ws.NumRec();
    }
    int32_t Test() { return TQydTestSez(*G->Repos(), false).SezTest2(); }
    std::unique_ptr<TGdsPoly> G;
    bool Ok = false;
};

void BM_SezTest(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    TCislovanaKresba d(state.range(0));
    if (!d.Ok) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    int32_t points = 0, groups = 0;
    double peak = -1;
    bench::TPairedRuns::Run(state, {"floor", "ours"},
                            {[&] { points = d.Floor(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 groups = d.Test();
                                 peak = m.AddedMegabytes();
                             }});
    state.counters["points"] = points;
    state.counters["groups"] = groups;
    if (peak >= 0)
        state.counters["peak_MB_added"] = peak;
}
BENCHMARK(BM_SezTest)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
