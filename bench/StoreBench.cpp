// The element store on a drawing of a cadastral area of 100k, 1M and 3M elements: opening it (the
// address table is rebuilt from the whole file) and a cursor's pass over every element, beside their
// floor: one read of the file that steps from record to record by the length fields; and the peak
// memory of an opening and a walk as a program's first.
#include "bench/BenchFiles.h"
#include "bench/BenchPeak.h"
#include "bench/CellDrawing.h"
#include "store/DWorkLyx_Repos.h"
#include "store/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr int32_t DrawingHeadLen = 2048;

// The drawing of a cadastral area: 300 cells to a row.
const bench::TCellDrawing& AreaDrawing(int64_t elements) {
    return bench::CellDrawing(elements, 300);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
}

// The records counted by one pass over the file in 4 MiB blocks, stepping by the length fields.
int32_t CountByLength(const std::string& name) {
    bench::TBlockReader file(name);
    int64_t ofs = DrawingHeadLen;
    int32_t n = 0;
    while (const char* p = file.At(ofs, ElemHeadLen)) {
        TElemRecHdr h;
        std::memcpy(&h, p, sizeof h);
        int32_t first = 0;
        std::memcpy(&first, &h, 4);
        if (first == -1) // the end mark
            break;
        ofs += ElemHeadLen + int64_t(h.eh.DLen) + h.eh.ALen_;
        ++n;
    }
    return n;
}

void BM_ReadByLengthFloor(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    for (auto _ : state)
        if (CountByLength(d.Name) != d.Elements + 1) // with the catalogue
            state.SkipWithError("the floor missed records");
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_ReadByLengthFloor)->Apply(Sizes);

void BM_OpenDrawing(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    const bench::TPeakMemory peak;
    for (auto _ : state) {
        auto r = TLyxRepos::Create(d.Name, omExcl);
        benchmark::DoNotOptimize(r->Count());
        bench::FreeUntimed(state, r);
    }
    peak.Report(state);
    state.counters["file_MB"] = double(std::filesystem::file_size(d.Name)) / (1 << 20);
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_OpenDrawing)->Apply(Sizes);

void BM_WalkDrawing(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    const bench::TPeakMemory peak;
    auto r = TLyxRepos::Create(d.Name, omRead);
    TDRect none;
    InitDRectEmpty(none);
    for (auto _ : state) {
        int32_t n = 0;
        r->StartObjekty(none, true, r->x_St);
        while (r->NextObjekt(r->x_St))
            ++n;
        if (n != d.Elements + 2) // with the header and the catalogue
            state.SkipWithError("the cursor missed elements");
    }
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_WalkDrawing)->Apply(Sizes);

struct TPeaks {
    double Total = -1; // the process's peak resident size, MB
    double Added = -1; // what the opening and the walk added to it
};

// Opens the drawing and walks every element in a child process, which starts with the benchmark
// program's pages and hands back what it has freed: its peaks.
TPeaks OpenAndWalkInChild(const bench::TCellDrawing& d) {
    return bench::InChildProcess<TPeaks>(
        [&](int fd) {
            const bench::TPeakMemory peak;
            TPeaks p;
            {
                auto r = TLyxRepos::Create(d.Name, omRead);
                int32_t n = 0;
                r->StartObjekty(NoLimits(), true, r->x_St);
                while (r->NextObjekt(r->x_St))
                    ++n;
                if (n == d.Elements + 2) { // with the header and the catalogue
                    p.Added = peak.AddedMegabytes();
                    p.Total = bench::StatusMegabytes("VmHWM");
                }
            }
            return ::write(fd, &p, sizeof p) == ssize_t(sizeof p);
        },
        [](int fd) {
            TPeaks p;
            if (::read(fd, &p, sizeof p) != ssize_t(sizeof p))
                p = {};
            return p;
        });
}

// The peak memory of opening and walking a drawing ("peak_MB", the whole process; "peak_MB_added",
// the work's own), the largest of the iterations'.
void BM_OpenWalkPeak(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    TPeaks most;
    for (auto _ : state) {
        const TPeaks p = OpenAndWalkInChild(d);
        if (p.Total < 0) {
            state.SkipWithError("the child did not open and walk the drawing");
            return;
        }
        most.Total = std::max(most.Total, p.Total);
        most.Added = std::max(most.Added, p.Added);
    }
    state.counters["peak_MB"] = most.Total;
    state.counters["peak_MB_added"] = most.Added;
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_OpenWalkPeak)->Apply(Sizes)->Iterations(3);

} // namespace
