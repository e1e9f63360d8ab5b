// The drawing analysis of a drawing of 100k and 1M lines of one feature beside its floor: two
// read-only walks of the store and a sort of the same 12-byte index records; and its peak memory.
#include "appearance/LyxAnal.h"
#include "bench/BenchPeak.h"
#include "bench/CellDrawing.h"
#include "store/DWorkLyx_Repos.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <tuple>
#include <vector>

using namespace tarvo;

namespace {

const bench::TCellDrawing& AnalDrawing(int64_t elements) {
    return bench::CellDrawing(elements, 300);
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

void BM_Analyzuj(benchmark::State& state) {
    const bench::TCellDrawing& d = AnalDrawing(state.range(0));
    auto r = TLyxRepos::Create(d.Name, omRead);
    const bench::TPeakMemory peak;
    for (auto _ : state) {
        const TQydAnalysis a = Analyzuj(*r);
        if (int64_t(a.Index.size()) != d.Elements)
            state.SkipWithError("the analysis missed elements");
        benchmark::DoNotOptimize(a.Groups.DFM.size());
    }
    peak.Report(state);
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_Analyzuj)->Apply(Sizes);

// The floor: the two walks reading each element's feature record, and the sort of its index records.
void BM_AnalyzujFloor(benchmark::State& state) {
    const bench::TCellDrawing& d = AnalDrawing(state.range(0));
    auto r = TLyxRepos::Create(d.Name, omRead);
    for (auto _ : state) {
        TAnalFeatRecA rec;
        int64_t n = 0;
        r->ForEach_([&](TAbstractRepos&, TRepStatRec& c) {
            c.ActObj->GetFeatRec0(rec);
            n += rec.IDF;
        });
        std::vector<TIndexTypEl> index;
        r->ForEach_([&](TAbstractRepos&, TRepStatRec& c) {
            c.ActObj->GetFeatRec0(rec);
            index.push_back({uint16_t(rec.FeaID.dh.PenC % 10), 0, 0, c.ActObj->ElInd, -1});
        });
        std::sort(index.begin(), index.end(), [](const TIndexTypEl& x, const TIndexTypEl& y) {
            return std::tuple(x.IndDfm, x.Sta, x.IndEl) < std::tuple(y.IndDfm, y.Sta, y.IndEl);
        });
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(index.data());
    }
    state.SetItemsProcessed(state.iterations() * d.Elements);
}
BENCHMARK(BM_AnalyzujFloor)->Apply(Sizes);

} // namespace
