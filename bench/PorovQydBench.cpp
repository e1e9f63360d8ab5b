// The comparison of the line parts of two generated parcel maps of one size, the second with the end of every
// hundredth line moved, so that 1 % of the parts differ: both drawings decomposed into one record file, that
// file sorted and the pass that finds the parts of the first missing in the second. Beside its floor in the
// same run: the decomposition of both drawings into the record file and one sort of it by the parts' order.
// Reported: both times, the memory the comparison adds, the parts and the parts missing.
#include "areas/PorovQYD.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "foundation/DStream.h" // fmCreate
#include "foundation/DStream_RecFile.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Rozloz.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t DifferEvery = 100;

class TDvaVykresy : public test::WorkGdsTest {
public:
    explicit TDvaVykresy(int64_t lines) {
        SetUp();
        const int32_t n = test::ParcelMapSide(lines);
        A = Open(WriteBytes("a/1.QYD2", test::ParcelMapDrawing(n)), otReadOnly);
        B = Open(WriteBytes("a/2.QYD2", test::ParcelMapDrawing(n, false, false, DifferEvery)), otReadOnly);
        Ok = A && A->Repos() && B && B->Repos();
    }
    ~TDvaVykresy() override {
        A.reset();
        B.reset();
        TearDown();
    }
    void TestBody() override {}
    // The floor: both drawings' parts into one record file, sorted once.
    int32_t Floor() {
        TFile_Rec f("$.$", platform::fmCreate, 0, int32_t(sizeof(TRozlozRec)), styBuffered);
        int32_t n0 = 0, n1 = 0;
        A->Repos()->RozlozLine(0, f, n0);
        B->Repos()->RozlozLine(1, f, n1);
        SeradCasti(f);
        return n0 + n1;
    }
    // The comparison; the parts missing.
    size_t Porovnej() {
        TPorovQyd p;
        p.Napln(*A->Repos(), A->SourceName(), *B->Repos(), B->SourceName());
        p.NeniVeDruhem();
        return p.Chybejici().size();
    }

    std::unique_ptr<TGdsPoly> A, B;
    bool Ok = false;
};

void BM_PorovQyd(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    TDvaVykresy d(state.range(0));
    if (!d.Ok) {
        state.SkipWithError("the drawings did not open");
        return;
    }
    int32_t parts = 0;
    size_t missing = 0;
    double peak = -1;
    bench::TPairedRuns::Run(state, {"floor", "ours"},
                            {[&] { parts = d.Floor(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 missing = d.Porovnej();
                                 peak = m.AddedMegabytes();
                             }});
    state.counters["parts"] = parts;
    state.counters["missing"] = double(missing);
    if (peak >= 0)
        state.counters["peak_MB_added"] = peak;
}
// One million lines a drawing is the growth run: filtered by name when wanted.
BENCHMARK(BM_PorovQyd)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PorovQyd)->Name("BM_PorovQydGrowth")->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
