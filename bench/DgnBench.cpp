// Opening a generated DGN design file of many shapes as a map layer and drawing all of it into the
// off-screen image of a view that shows the whole drawing, beside the floor of reading the file by
// its length fields, and the same files imported into a new work drawing by a conversion table. The
// files stay in the temporary folder (tarvo-bench-dgn-<n>.dgn), where scripts/bench.sh times outside
// readers on them.
#include "bench/BenchFiles.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/DgnFiles.h"
#include "bench/WorkImport.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/source/DgnGds.h"
#include "display/DgCash.h"
#include "display/tests/DgnElemBuilder.h"
#include "display/tests/DisplayFakes.h"
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"
#include "import/DataLoad.h"
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_FeatMap.h"
#include "platform/Bitmap.h"
#include "platform/Files.h"
#include "platform/Messages.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;
using tarvo::bench::MakeDgn;

namespace {

constexpr int32_t Side = 1024;

// The display core's state for DGN layers, made for one benchmark and reset after it.
struct TDgnDisplay {
    TDgnDisplay() {
        platform::MessageBus().Reset();
        ResetDLibType();
        DGBrokerStartup();
        InitDrawingPalette();
    }
    ~TDgnDisplay() {
        ResetDrawCash();
        ResetGdsGlobals();
        platform::MessageBus().Reset();
    }
    TTempDirGuard Temp;
};

void BM_DgnOpenAndDraw(benchmark::State& state) {
    const std::string f = MakeDgn(int32_t(state.range(0)));
    const TDgnDisplay display;
    TGDBroker broker;
    TFakeControl control{true, Side, Side};
    TGDView view{&control};
    broker.AddGDV(&view);
    for (auto _ : state) {
        auto src = TGdsDgn::CreateObj(&broker, f, 64, 3);
        const TDRect e = src->GetExtents();
        const double s = (Side - 32) / std::max(e.X2 - e.X1, e.Y2 - e.Y1);
        const TDPoint c = DRectCenter(e);
        view.WorldToCan = {Side / 2 + s * c.Y, 0, -s, Side / 2 - s * c.X, s, 0};
        view.ComputeReferLimits();
        view.Invalidate();
        benchmark::DoNotOptimize(view.CBMP()->Pixel(Side / 2, Side / 2));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The peak memory of opening the design file as a map layer ("peak_MB", the process; "peak_MB_added",
// the opening's own), in a child process each iteration. Goal: at 1,000,000 shapes at most 1.3 x the
// peak at 100,000.
void BM_DgnOpenPeak(benchmark::State& state) {
    const std::string f = MakeDgn(int32_t(state.range(0)));
    const TDgnDisplay display;
    TGDBroker broker;
    bench::ReportPeaksInChild(state, [&] {
        auto src = TGdsDgn::CreateObj(&broker, f, 64, 3);
        return src->DgnF().CountRec() > state.range(0);
    });
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A design file opened as a map layer in a square headless view of its own, which shows the square
// of Size metres whose lower-left corner lies At metres from the drawing's.
struct TDgnLayer {
    TDgnLayer(int32_t n, double At, double Size) : Control(true, Side, Side), View(&Control) {
        Broker.AddGDV(&View);
        Src = TGdsDgn::CreateObj(&Broker, MakeDgn(n), 64, 3);
        const TDRect e = Src->GetExtents();
        const double s = Side / Size;
        const TDPoint c{e.X1 + At + Size / 2, e.Y1 + At + Size / 2};
        View.WorldToCan = {Side / 2 + s * c.Y, 0, -s, Side / 2 - s * c.X, s, 0};
        View.ComputeReferLimits();
    }
    ~TDgnLayer() { Src.reset(); }
    TGDBroker Broker;
    TFakeControl Control;
    TGDView View;
    std::unique_ptr<TGdsDgn> Src;
};

// Redraws of a view of 150 x 150 m at the same place of the drawing (about a hundred shapes) at
// 100,000, 300,000 and 1,000,000 shapes, paired. Goal: at 1,000,000 at most 1.2 x the redraw at 100,000.
void BM_DgnRedrawZoomed(benchmark::State& state) {
    const TDgnDisplay display;
    std::vector<std::unique_ptr<TDgnLayer>> layers;
    std::vector<std::function<void()>> works;
    for (int32_t n : {100000, 300000, 1000000}) {
        layers.push_back(std::make_unique<TDgnLayer>(n, 2500, 150));
        TGDView& v = layers.back()->View;
        works.push_back([&v] {
            v.Invalidate();
            benchmark::DoNotOptimize(v.CBMP()->Pixel(Side / 2, Side / 2));
        });
    }
    bench::TPairedRuns::Run(state, {"100k", "300k", "1M"}, works);
}

// The elements of a design file counted by its length fields, the read that every reader makes.
int64_t CountByLengths(const std::string& f) {
    bench::TBlockReader file(f);
    int64_t p = 0, n = 0;
    for (const char* h; (h = file.At(p, 4)) != nullptr && uint8_t(h[1]) != 255; ++n)
        p += int64_t((uint8_t(h[2]) | uint8_t(h[3]) << 8) * 2 + 4);
    return n;
}

// The floor: the file read once by its length fields.
void BM_DgnReadLengths(benchmark::State& state) {
    const std::string f = MakeDgn(int32_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CountByLengths(f));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

double WallMs(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A new design file from the program's seed with n shapes of five vertices written through the model,
// the shapes, levels and colours of MakeDgn, until the model is closed: wall time, as the disk's syncs
// are what a writer waits for. Beside it in the same iteration the written file read back: opened as a
// model that reads every element (ms_read_back), and scanned by its length fields (ms_read_lengths).
// Goal: within 10 x the read back, and within the time of ogr2ogr -f DGN of the same shapes
// (scripts/bench.sh times it on tarvo-bench-dgnw-<n>.dgn).
void BM_DgnWrite(benchmark::State& state) {
    const auto n = int32_t(state.range(0));
    const std::string f =
        (std::filesystem::temp_directory_path() / ("tarvo-bench-dgnw-" + std::to_string(n) + ".dgn"))
            .string();
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(double(n))));
    TTempDirGuard temp;
    std::vector<double> read, lengths;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        platform::WriteFileAtomic(f, DgnSeed2D());
        {
            TDgnObj d(f, platform::fmOpenReadWrite | platform::fmShareExclusive, nullptr);
            for (int32_t i = 0; i < n; ++i) {
                const int32_t x = (i % side) * 1500, y = (i / side) * 1500;
                const TLPoint v[5] = {{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}, {x, y}};
                d.LineStr2dAtr(0, uint8_t(1 + i % 60), 0, 0,
                               TDgnObj::WriteSymbology(uint8_t(1 + i % 200), 0, 0), 5, v, true);
            }
        }
        state.SetIterationTime(WallMs(t0) / 1e3);
        auto t1 = std::chrono::steady_clock::now();
        {
            TDgnObj d(f, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
            TDgnElement el;
            int32_t k = 2;
            while (k <= d.CountRec() && d.GetElement(k, el))
                ++k;
            if (k != n + 2)
                state.SkipWithError("elements were lost");
        }
        read.push_back(WallMs(t1));
        t1 = std::chrono::steady_clock::now();
        if (CountByLengths(f) != n + 1)
            state.SkipWithError("elements were lost");
        lengths.push_back(WallMs(t1));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["ms_read_back"] = median(read);
    state.counters["ms_read_lengths"] = median(lengths);
    state.counters["file_MB"] = double(std::filesystem::file_size(f)) / 1e6;
    state.SetItemsProcessed(state.iterations() * n);
}

// The design file imported with open kind 8 into a new work drawing in the work-drawing tests'
// environment, through a conversion table that maps every symbology of the file to one line feature.
class TDgnImport : public bench::TWorkImport {
public:
    explicit TDgnImport(const std::string& dgn) : Dgn(dgn) {
        WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
        WorkGdsPorts().DgnOrigin = DgnOriginOfFile;
        Feats = Catalogue({Usable(1, Fea_Line, "Hranice")});
        TFeatureDgn table;
        table.LoadFromDgn(Dgn);
        for (int32_t i = 0; i < table.Count(); ++i)
            static_cast<TDgnFeatureRec*>(table.GetFeat(i))->Name.Assign("Hranice");
        Dlp.JmFea = Path("dgn.fed");
        table.SaveToFeaTxt(Dlp.JmFea);
    }
    void Import() { Open(Dgn, 8, Feats).reset(); }
    int64_t Elements() { return ImportedElements(Dgn, 8); }

    std::string Dgn;
};

// Goal: within the time of the outside conversion of the same file into a GeoPackage (scripts/bench.sh
// times ogr2ogr beside it), and linear in the shape count; beside it the file's symbologies counted.
void BM_DgnImport(benchmark::State& state) {
    const std::string f = MakeDgn(int32_t(state.range(0)));
    TDgnImport imp(f);
    const bench::TPeakMemory peak;
    bench::TPairedRuns::Run(state, {"features", "import"},
                            {[&] {
                                 TFeatureDgn t;
                                 t.LoadFromDgn(f);
                             },
                             [&] { imp.Import(); }});
    const int64_t elements = imp.Elements();
    if (elements < state.range(0))
        state.SkipWithError("elements were lost");
    peak.Report(state);
    state.counters["elements"] = double(elements);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DgnImport)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DgnOpenAndDraw)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DgnOpenPeak)->Arg(100000)->Arg(1000000)->Iterations(3);
BENCHMARK(BM_DgnRedrawZoomed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DgnWrite)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DgnReadLengths)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
