// The HP-GL decoder on plots of about 100 and 400 MB made by repeating the body of the outside sample BF_ISO.plt
// (its instructions between the header and the closing PG), paired with its floor, a plain byte scan of
// the same file, in wall time (the decoder spreads the pieces of a large plot over worker threads; the
// processor time of all threads is reported beside); the peak memory the decoding adds is reported beside
// the size of its command stream: flat, the larger plot's peak is that of the smaller.
// One replay of the decoded plot into a 1024 x 768 headless view is timed apart.
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/tests/DisplayFakes.h"
#include "formats/hpgl/HpglGds.h"
#include "foundation/DSysUtil_Palette.h"
#include "foundation/tests/StreamTestFiles.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// The repeated plot of about that many bytes in a temporary folder; no file when the sample is missing.
struct TBigPlot {
    explicit TBigPlot(int64_t plotBytes = 100 << 20) {
        const std::string sample = ReadTestFile(std::string(TARVO_TESTDATA) + "/ezdxf-dxf-hpgl-shx/BF_ISO.plt");
        const size_t from = sample.find(';') + 1, to = sample.rfind("PG;");
        if (sample.empty() || to == std::string::npos || to <= from)
            return;
        const std::string body = sample.substr(from, to - from);
        std::ofstream o(Name, std::ios::binary);
        o << sample.substr(0, from);
        for (int64_t n = 0; n < plotBytes; n += int64_t(body.size()))
            o << body;
        o << "PG;";
        Made = bool(o);
    }
    TTempDirGuard Tmp;
    const std::string Name = Tmp.Root.Path + "/plot.plt";
    bool Made = false;
};

// The floor: every byte of the file read through a 16 KB buffer and looked at once.
int64_t ByteScan(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (!f)
        return 0;
    char buf[16384];
    int64_t semicolons = 0;
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        for (size_t i = 0; i < n; ++i)
            semicolons += buf[i] == ';';
    std::fclose(f);
    return semicolons;
}

void BM_HpglDecode(benchmark::State& state) {
    const TBigPlot plot(state.range(0) << 20);
    if (!plot.Made) {
        state.SkipWithError("no outside test data");
        return;
    }
    int64_t streamBytes = 0;
    double peak = -1, cpu = 0;
    bench::TPairedRuns::Run(
        state, {"floor", "decode"},
        {[&] { benchmark::DoNotOptimize(ByteScan(plot.Name)); },
         [&] {
             const bench::TPeakMemory p;
             const double c0 = bench::ClockMs(CLOCK_PROCESS_CPUTIME_ID);
             THpglObj o(plot.Name);
             cpu = bench::ClockMs(CLOCK_PROCESS_CPUTIME_ID) - c0;
             streamBytes = o.StreamBytes();
             peak = p.AddedMegabytes();
         }},
        bench::WallMs);
    state.counters["cpu_ms_decode_last"] = cpu;
    state.counters["stream_MB"] = double(streamBytes) / (1 << 20);
    state.counters["peak_MB_added"] = peak;
}
BENCHMARK(BM_HpglDecode)->Arg(100)->Arg(400)->Iterations(5)->Unit(benchmark::kMillisecond);

// One replay of the decoded plot into a view fitted to it.
void BM_HpglReplay(benchmark::State& state) {
    const TBigPlot plot;
    if (!plot.Made) {
        state.SkipWithError("no outside test data");
        return;
    }
    StartBroker();
    InitDrawingPalette();
    TGDBroker broker;
    TFakeControl control(true, 1024, 768);
    TGDView view(&control);
    broker.AddGDV(&view);
    auto gds = THpglGds::CreateObj(&broker, plot.Name);
    for (auto _ : state)
        view.FITALL();
    state.counters["instructions"] = gds->CountEnt();
    gds.reset();
}
BENCHMARK(BM_HpglReplay)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
