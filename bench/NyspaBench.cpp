// The comparison of a drawing's parcels with the cadastral database: the records of both sides in their
// reading order, sorted by the comparison key, merged group by group and made into the result table,
// beside its floor (the same records sorted twice with std::sort and merged in one pass).
#include "areas/UNyspComp.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "platform/DataSet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tarvo {
namespace {

struct TSides {
    std::vector<TNyspaRec_> G, N;
};

// A district of n parcels in ten territories, in a shuffled order on both sides: every 50th parcel in
// two parts on the database side, every 100th only in the database, every 97th only in the drawing, the
// drawing areas off by up to a metre.
TSides District(int32_t n) {
    TSides s;
    std::mt19937 rnd(227);
    for (int32_t i = 0; i < n; ++i) {
        TNyspaRec_ r;
        r.Katuze_Kod = 600000 + i % 10;
        r.zdp = 0;
        r.sk12 = i % 4 == 0 ? 1 : 2;
        r.ParSkup0 = r.sk12;
        r.DbSk = r.sk12;
        r.ParCis = i / 10 + 1;
        r.ParPod = uint16_t(i % 3);
        r.kkMax = 8;
        r.VymeraI = 100 + int32_t(rnd() % 5000);
        r.VymeraD = r.VymeraI;
        if (i % 100 != 0) {
            TNyspaRec_ g = r;
            g.Typ = u'G';
            g.VymeraD = r.VymeraI + double(int32_t(rnd() % 200) - 100) / 100;
            g.ElInd = i + 1;
            g.VyplnInd = int32_t(s.G.size());
            s.G.push_back(g);
        }
        if (i % 97 == 0 && i % 100 != 0)
            continue;
        r.Typ = u'N';
        s.N.push_back(r);
        if (i % 50 == 0)
            for (uint8_t dil = 1; dil <= 2; ++dil) {
                TNyspaRec_ d = r;
                d.ParDil = dil;
                d.VymeraI = r.VymeraI / 2;
                s.N.push_back(d);
            }
    }
    std::shuffle(s.G.begin(), s.G.end(), rnd);
    std::shuffle(s.N.begin(), s.N.end(), rnd);
    return s;
}

void Compare(const TSides& d) {
    std::vector<TNyspaRec_> g = d.G, n = d.N;
    SortNyspa(g);
    SortNyspa(n);
    TNyspaSums sums;
    const std::vector<TNyspaRec_> merged = NyspaMerge(g, n, sums);
    platform::TDataSet t;
    NyspaTable(merged, t);
    benchmark::DoNotOptimize(t.RecordCount());
}

void Floor(const TSides& d) {
    std::vector<TNyspaRec_> g = d.G, n = d.N;
    const auto less = [](const TNyspaRec_& a, const TNyspaRec_& b) { return CompNyspaKey(a, b) < 0; };
    std::sort(g.begin(), g.end(), less);
    std::sort(n.begin(), n.end(), less);
    std::vector<TNyspaRec_> merged;
    merged.reserve(g.size() + n.size());
    std::merge(g.begin(), g.end(), n.begin(), n.end(), std::back_inserter(merged), less);
    benchmark::DoNotOptimize(merged.data());
}

// Paired: the comparison and its floor at 50,000 and 200,000 parcels (ratio_compare_200k_floor_200k);
// growth is the 200,000 figure over four times the 50,000 one; the memory one comparison of 200,000 adds.
void BM_NyspaCompare(benchmark::State& state) {
    const TSides small = District(50000), large = District(200000);
    bench::TPairedRuns::Run(state, {"floor_200k", "floor_50k", "compare_50k", "compare_200k"},
                            {[&] { Floor(large); }, [&] { Floor(small); }, [&] { Compare(small); },
                             [&] { Compare(large); }});
    const auto ms = [&](const char* k) { return double(state.counters[k]); };
    state.counters["growth_200k_4x50k"] = ms("ms_compare_200k") / (4 * ms("ms_compare_50k"));
    const bench::TPeakMemory m;
    Compare(large);
    m.Report(state);
}
BENCHMARK(BM_NyspaCompare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace tarvo
