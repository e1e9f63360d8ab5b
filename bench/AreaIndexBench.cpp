// The two area-search indexes of the work drawing built over a generated parcel map of 100k and 1M
// boundary lines (10 m parcels, one line per side), in paired runs beside their floor: the store's
// read-only walk of the same elements that reads every element's limits.
#include "bench/BenchPaired.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_PlHled.h"
#include "workdrawing/tests/ParcelMap.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

using namespace tarvo;

namespace {

// The map written once per size in a temporary folder that lives to the end of the run.
struct TParcelFile {
    explicit TParcelFile(int64_t lines) {
        const test::TBuf b = test::ParcelMapDrawing(test::ParcelMapSide(lines));
        test::WriteBytes(Name, std::string(b.begin(), b.end()));
    }
    test::TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/parcels.QYD2";
};

const TParcelFile& ParcelFile(int64_t lines) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    static std::map<int64_t, std::unique_ptr<TParcelFile>> made;
    auto& f = made[lines];
    if (!f)
        f = std::make_unique<TParcelFile>(lines);
    return *f;
}

// The map opened read-only in the work-drawing tests' environment.
class TMapSetup : public test::WorkGdsTest {
public:
    explicit TMapSetup(const std::string& file) {
        SetUp();
        G = Open(file, otReadOnly);
    }
    ~TMapSetup() override {
        G.reset();
        TearDown();
    }
    void TestBody() override {}
    std::unique_ptr<TGdsPoly> G;
};

void BM_AreaIndex(benchmark::State& state) {
    const TParcelFile& file = ParcelFile(state.range(0));
    TMapSetup s(file.Name);
    if (!s.G) {
        state.SkipWithError("the map did not open");
        return;
    }
    TGdsPoly& g = *s.G;
    int64_t seen = 0;
    int32_t n = 0;
    uint32_t t = 0;
    bench::TPairedRuns::Run(state, {"floor", "tree", "raster"},
                            {[&] {
                                 double sum = 0;
                                 HledWalk(g, g.Repos()->wSt, [&](TElemObj& el) { sum += el.GetLimits().X2; });
                                 benchmark::DoNotOptimize(sum);
                             },
                             [&] {
                                 g.TestTrHled(n, t, false);
                                 seen = n;
                             },
                             [&] { g.TestPixHled(n, t, false); }});
    if (state.counters["ms_floor"] > 0)
        state.counters["ratio_tree_floor"] = state.counters["ms_tree"] / state.counters["ms_floor"];
    state.counters["lines"] = double(seen);
}
BENCHMARK(BM_AreaIndex)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
