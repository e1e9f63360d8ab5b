// The element store on a drawing of a cadastral area of 100k, 1M and 3M elements: opening it (the
// address table is rebuilt from the whole file) and a cursor's pass over every element, beside their
// floor: one read of the file that steps from record to record by the length fields; and the peak
// memory of an opening and a walk as a program's first. The segment records of every line beside the
// walk, and the easement crossings beside their limit index and its queries.
#include "bench/BenchFiles.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "bench/CellDrawing.h"
#include "foundation/DStream_RecFile.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj_LimIdx.h"
#include "store/DWorkObj_Rozloz.h"
#include "store/tests/CatalogueBuilder.h"
#include "store/tests/QuietSource.h"
#include "store/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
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

// The peak memory of opening and walking a drawing ("peak_MB", the whole process; "peak_MB_added",
// the work's own), the largest of the iterations', each in a child process that starts with the benchmark
// program's pages.
void BM_OpenWalkPeak(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    bench::ReportPeaksInChild(state, [&] {
        auto r = TLyxRepos::Create(d.Name, omRead);
        int32_t n = 0;
        r->StartObjekty(NoLimits(), true, r->x_St);
        while (r->NextObjekt(r->x_St))
            ++n;
        return n == d.Elements + 2; // with the header and the catalogue
    });
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_OpenWalkPeak)->Apply(Sizes)->Iterations(3);

// The walk of the drawing and the segment records of its lines, in turn in each iteration.
void BM_RozlozLine(benchmark::State& state) {
    const bench::TCellDrawing& d = AreaDrawing(state.range(0));
    auto r = TLyxRepos::Create(d.Name, omRead);
    int32_t records = 0;
    auto walk = [&] {
        int32_t n = 0;
        r->StartObjekty(NoLimits(), true, r->x_St);
        while (r->NextObjekt(r->x_St))
            ++n;
        if (n != d.Elements + 2)
            state.SkipWithError("the cursor missed elements");
    };
    auto rozloz = [&] {
        TFile_Rec f("$.$", fmCreate, 0, int32_t(sizeof(TRozlozRec)), 1);
        r->RozlozLine(1, f, records);
    };
    bench::TPairedRuns::Run(state, {"walk", "rozloz"}, {walk, rozloz});
    state.counters["records"] = records;
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_RozlozLine)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A drawing of parcel boundaries and easement segments (centimetres): rows of vertical boundary lines
// 10 m apart, 8 m long, and per row easement segments 20 m long across two boundaries each.
struct TBremenoDrawing {
    static constexpr int32_t Rows = 100, Columns = 1000, PerRow = 10;

    TBremenoDrawing() {
        ResetReposPorts();
        ResetRoundState();
        std::vector<TBuf> records{
            CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 1), Feature(2, Fea_Line, "Bř.věcné_Nh")})};
        auto line = [&](uint16_t idf, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            TBuf l = Line115({{x1, y1, 0, 0}, {x2, y2, 0, 1}}, int32_t(records.size()));
            PutU16(l, 2, idf);
            PutU16(l, 28, 0x0002);
            const int32_t lim[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
            for (size_t k = 0; k < 4; ++k)
                PutI32(l, 8 + 4 * k, lim[k]);
            records.push_back(l);
            return TLRect{lim[0], lim[1], lim[2], lim[3]};
        };
        for (int32_t row = 0; row < Rows; ++row)
            for (int32_t c = 0; c < Columns; ++c)
                Boundaries.push_back(line(1, c * 1000, row * 1000, c * 1000, row * 1000 + 800));
        for (int32_t row = 0; row < Rows; ++row)
            for (int32_t k = 0; k < PerRow; ++k) {
                const int32_t x = k * (Columns / PerRow) * 1000 + 500;
                Easements.push_back(line(2, x, row * 1000 + 400, x + 2000, row * 1000 + 400));
            }
        TBuf b = DrawingOf(records);
        PutI32(b, 32, int32_t(records.size())); // MaxOID
        WriteBytes(Source, std::string(b.begin(), b.end()));
    }

    std::vector<TLRect> Boundaries, Easements;
    TTempDirGuard Tmp;
    const std::string Source = Tmp.Root.Path + "/bremeno-source.QYD2";
    const std::string Name = Tmp.Root.Path + "/bremeno.QYD2";
};

// The easement run on a fresh copy of the drawing with a new coordinate list, beside its floor: the same
// R-tree built over the boundaries' limits and queried with every easement segment's limits.
void BM_KrizNovBremen(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx();
    static const TBremenoDrawing d;
    TQuietSource source;
    std::vector<double> run, floor;
    int32_t count = 0;
    size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(std::filesystem::path(d.Name).replace_extension(".XYZ2"));
        std::filesystem::copy_file(d.Source, d.Name, std::filesystem::copy_options::overwrite_existing);
        auto r = TLyxRepos::Create(d.Name, omExcl);
        r->FGds = &source;
        r->TestOpenSez(false, 0);
        r->XSezObj->ExtTiskProt = [](bool, const std::string&) {};
        state.ResumeTiming();
        double t0 = bench::ThreadMs();
        r->KrizNovBremen(count);
        run.push_back(bench::ThreadMs() - t0);

        t0 = bench::ThreadMs();
        std::vector<int32_t> all(d.Boundaries.size());
        for (size_t k = 0; k < all.size(); ++k)
            all[k] = int32_t(k);
        TObjLimIdx_T index(nullptr, all, {}, [&](int32_t i) { return d.Boundaries[size_t(i)]; }, {});
        std::vector<int32_t> hits;
        found = 0;
        for (const TLRect& e : d.Easements) {
            index.ListObjInLRect(e, hits, true);
            found += hits.size();
        }
        floor.push_back(bench::ThreadMs() - t0);
        bench::FreeUntimed(state, r);
    }
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double msRun = median(run), msFloor = median(floor);
    state.counters["ms_bremeno"] = msRun;
    state.counters["ms_floor"] = msFloor;
    state.counters["ratio_bremeno_floor"] = msFloor > 0 ? msRun / msFloor : 0;
    state.counters["easements"] = count;
    state.counters["candidates"] = double(found);
}
BENCHMARK(BM_KrizNovBremen)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
