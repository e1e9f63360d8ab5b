// The area export ("Export plochy") of generated work drawings of about 100,000 and 1,000,000 elements: a
// grid of parcels with a numbered centroid each, a building with its culture symbol in every tenth parcel
// and a coarser grid of soil-quality lines, exported with the buildings and the soil units; beside it in the
// same run its floor, the element store's area building (TvorShape) over the parcel boundaries of the same
// drawing. Reported: both times, their ratio and the peak memory the export adds. Goal: the export within
// 3 × the floor, growing no faster than n log n from size to size, in flat memory.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/ArealMap.h"
#include "bench/ExportDrawing.h" // TempDir
#include "export/drawing/LyxAreal.h"
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj_Areal.h"
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarvo;

namespace {

void BM_ArealExport(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    // About 3.5 elements a parcel: two lines, the number and a tenth of a building (four lines and its
    // symbol); the few soil lines add next to nothing.
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)) / 3.5)));
    bench::TArealMap map(n);
    if (!map.G || !map.G->Repos()) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    TAbstractRepos& r = *map.G->Repos();
    const std::string out = bench::TempDir() + "tarvo-bench-areal.Qyo2";
    TExpArealVolby v;
    v.Budovy = true;
    v.Bonity = true;
    double peak = -1;
    int32_t areas = 0;
    std::vector<std::string> radky;
    // Wall time: the export writes its file, the floor writes nothing.
    bench::TPairedRuns::Run(state, {"tvorshape", "export"},
                            {[&] { areas = map.Parcely(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 radky.clear();
                                 TExpLyxAreal(*map.G).Export(out, v, radky);
                                 peak = std::max(peak, m.AddedMegabytes());
                             }},
                            bench::WallMs);
    std::remove(out.c_str());
    // The export's own counts: its parcels are the floor's areas, and it found the buildings.
    const auto pocet = [&](const std::string& prefix) {
        for (const std::string& s : radky)
            if (s.starts_with(prefix))
                return std::atoi(s.c_str() + prefix.size());
        return -1;
    };
    const int32_t parcely = pocet("Parcely: "), budovy = pocet("Budovy: ");
    state.counters["elements"] = double(r.Count());
    state.counters["parcels"] = double(areas);
    state.counters["parcels_export"] = double(parcely);
    state.counters["buildings"] = double(budovy);
    state.counters["peak_MB_added"] = peak;
    if (parcely != areas || budovy <= 0)
        state.SkipWithError("the export's counts differ from the floor's");
}
BENCHMARK(BM_ArealExport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
