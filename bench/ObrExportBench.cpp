// The export to an OBR drawing ("Export Kartol OBR") of generated work drawings of about 100,000 and
// 600,000 elements (a drawing of a million needs more than the file's 2,048 groups and is refused): the area benchmarks' grid of parcels with numbered centroids, buildings with their
// culture symbols, soil lines (exported as line objects) and a text in every tenth parcel, exported by the
// symbol set, fonts and line types the program ships; beside it in the same run its floor, the element
// store's area building (TvorShape) over the parcel boundaries of the same drawing. Reported: both times,
// their ratio and the peak memory the export adds. Goal: the export within 3 × the floor, growing no faster
// than n log n from size to size, in flat memory.
#include "bench/ArealMap.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/ExportDrawing.h" // TempDir
#include "export/drawing/LyxObr.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "foundation/tests/StreamTestFiles.h"
#include "store/DWorkObj_Areal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace tarvo;

namespace {

void BM_ObrExport(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    // About 3.6 elements a parcel: two lines, the number, a tenth of a building (four lines and its symbol)
    // and a tenth of a text; the few soil lines add next to nothing.
    const auto n = int32_t(std::lround(std::sqrt(double(state.range(0)) / 3.6)));
    bench::TArealMap map(n, true);
    if (!map.G || !map.G->Repos()) {
        state.SkipWithError("the drawing did not open");
        return;
    }
    // The installation data beside the program.
    StartupCtx().ProgramFileName = std::string(TARVO_PROGRAM_DIR) + "/tarvo";
    std::unique_ptr<TObrInstalace> inst;
    try {
        inst = std::make_unique<TObrInstalace>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    TAbstractRepos& r = *map.G->Repos();
    const std::string out = bench::TempDir() + "tarvo-bench-export.OBR";
    double peak = -1;
    int32_t areas = 0;
    TExpObrNalez nalez;
    // Wall time: the export writes its file and temporary files, the floor writes nothing.
    bench::TPairedRuns::Run(state, {"tvorshape", "export"},
                            {[&] { areas = map.Parcely(); },
                             [&] {
                                 const bench::TPeakMemory m;
                                 std::vector<std::string> radky;
                                 TExpLyxObr e(*map.G, *inst);
                                 try {
                                     e.Export(out, {}, radky);
                                 } catch (const std::exception& x) {
                                     state.SkipWithError(x.what());
                                 }
                                 nalez = e.Nalez();
                                 peak = std::max(peak, m.AddedMegabytes());
                             }},
                            bench::WallMs);
    std::remove(out.c_str());
    state.counters["elements"] = double(r.Count());
    state.counters["parcels"] = double(areas);
    state.counters["parcels_export"] = double(nalez.Parcel);
    state.counters["buildings"] = double(nalez.Budov);
    state.counters["objects"] = double(nalez.Objektu);
    state.counters["texts"] = double(nalez.Textu);
    state.counters["peak_MB_added"] = peak;
    if (nalez.Parcel != areas || nalez.Budov <= 0 || nalez.Textu <= 0)
        state.SkipWithError("the export's counts differ from the floor's");
}
BENCHMARK(BM_ObrExport)->Arg(100000)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
