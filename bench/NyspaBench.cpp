// The comparison of a drawing's parcels with the cadastral database: the drawing's records sorted by the
// comparison key, the database side read from its work database as the comparison reads it, both merged
// group by group and made into the result table, beside its floor (the same records sorted twice with
// std::sort and merged in one pass, the database side in the order its query delivers it).
#include "areas/UNyspBeh.h"
#include "areas/UNyspComp.h"
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "cadastre/vfk/CtiVKF.h"
#include "foundation/tests/TestFolders.h"
#include "platform/DataSet.h"
#include "platform/Db.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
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
    std::mt19937 rnd(5489);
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

// The records the comparison read, in the order its query delivers them: the generator put the i-th
// inserted record into row i + 1, and a parcel part is one by territory, number, subdivision and part.
std::vector<TNyspaRec_> Delivered(platform::TDbConnection& db, const std::vector<int32_t>& kuList,
                                  const std::vector<TNyspaRec_>& inserted, const std::vector<TNyspaRec_>& read) {
    using TPart = std::tuple<int32_t, int32_t, int32_t, int32_t>;
    const auto part = [](const TNyspaRec_& r) { // copies: the record is packed
        return TPart{int32_t(r.Katuze_Kod), int32_t(r.ParCis), int32_t(r.ParPod), int32_t(r.ParDil)};
    };
    std::map<TPart, const TNyspaRec_*> byPart;
    for (const TNyspaRec_& r : read)
        byPart.emplace(part(r), &r);
    platform::TDbStatement s = db.Prepare(NyspaDatabazeDotaz(db, kuList).Sql);
    BindKu(s, kuList);
    std::vector<TNyspaRec_> out;
    while (s.Step()) // the row id is the query's last column
        out.push_back(*byPart.at(part(inserted.at(size_t(s.ColumnInt64(s.ColumnCount() - 1) - 1)))));
    return out;
}

// The district's database side as a work database of the cadastre: its parcels (PAR, indexed as the import
// indexes it) with their title deeds (TEL, a deed for every 40 parcels), in the shuffled order. Read holds
// the records the comparison's query reads, in the order it delivers them.
class TWorkDb {
public:
    explicit TWorkDb(const TSides& d) {
        const std::string file = Dir.Path + "/work.sqlite";
        {
            platform::TDbConnection db(file, platform::TDbConnection::TOpen::Create);
            db.Exec(
                "CREATE TABLE PAR (ID INTEGER, KATUZE_KOD INTEGER, ZDPAZE_KOD INTEGER, DRUH_CISLOVANI_PAR "
                "INTEGER, KMENOVE_CISLO_PAR INTEGER, PODDELENI_CISLA_PAR INTEGER, DIL_PARCELY INTEGER, "
                "DRUPOZ_KOD INTEGER, VYMERA_PARCELY INTEGER, ZPURVY_KOD INTEGER, KATUZE_KOD_PUV INTEGER, "
                "ZPVYPA_KOD INTEGER, TEL_ID INTEGER, STAV_DAT INTEGER, PRIZNAK_KONTEXTU INTEGER)");
            db.Exec("CREATE TABLE TEL (ID INTEGER, CISLO_TEL INTEGER)");
            db.Exec("BEGIN");
            platform::TDbStatement par = db.Prepare("INSERT INTO PAR VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,0,3)");
            for (size_t i = 0; i < d.N.size(); ++i) {
                const TNyspaRec_& r = d.N[i];
                const int64_t v[] = {
                    int64_t(i) + 1, r.Katuze_Kod, r.zdp, r.sk12, r.ParCis,           r.ParPod, r.ParDil, 2,
                    r.VymeraI,      r.KVALITA,    0,     0,      int64_t(i / 40) + 1};
                for (int c = 0; c < int(std::size(v)); ++c)
                    par.BindInt64(c + 1, v[c]);
                par.Step();
                par.Reset();
            }
            platform::TDbStatement tel = db.Prepare("INSERT INTO TEL VALUES (?,?)");
            for (size_t t = 0; t <= d.N.size() / 40; ++t) {
                tel.BindInt64(1, int64_t(t) + 1);
                tel.BindInt64(2, int64_t(t) + 100);
                tel.Step();
                tel.Reset();
            }
            db.Exec("COMMIT");
            VytvorIndexyVfk(db, nullptr);
        }
        Db = std::make_unique<platform::TDbConnection>(file, platform::TDbConnection::TOpen::ReadOnly);
        for (const TNyspaRec_& r : d.N)
            if (const int32_t ku = r.Katuze_Kod; std::find(KuList.begin(), KuList.end(), ku) == KuList.end())
                KuList.push_back(ku); // the record is packed: find takes the code by reference
        Read = Delivered(*Db, KuList, d.N, NyspaDatabaze(*Db, KuList));
    }
    test::TTestDir Dir;
    std::unique_ptr<platform::TDbConnection> Db;
    std::vector<int32_t> KuList;
    std::vector<TNyspaRec_> Read;
};

void Compare(const TSides& d, const TWorkDb& w) {
    std::vector<TNyspaRec_> g = d.G;
    SortNyspaKey(g);
    const std::vector<TNyspaRec_> n = NyspaDatabaze(*w.Db, w.KuList);
    TNyspaSums sums;
    const std::vector<TNyspaRec_> merged = NyspaMerge(g, n, sums);
    platform::TDataSet t;
    NyspaTable(merged, t);
    benchmark::DoNotOptimize(t.RecordCount());
}

void Floor(const TSides& d, const TWorkDb& w) {
    std::vector<TNyspaRec_> g = d.G, n = w.Read;
    const auto less = [](const TNyspaRec_& a, const TNyspaRec_& b) { return CompNyspaKey(a, b) < 0; };
    std::sort(g.begin(), g.end(), less);
    std::sort(n.begin(), n.end(), less);
    std::vector<TNyspaRec_> merged;
    merged.reserve(g.size() + n.size());
    std::merge(g.begin(), g.end(), n.begin(), n.end(), std::back_inserter(merged), less);
    benchmark::DoNotOptimize(merged.data());
}

// Paired: the comparison and its floor at 50,000 and 200,000 parcels (ratio_compare_200k_floor_200k);
// growth is the 200,000 figure over four times the 50,000 one, beside the floor's own; the label gives the
// verdict: linear while the comparison grows no faster than 1.25 or its floor, whichever is more. The memory
// one comparison of 200,000 adds.
void BM_NyspaCompare(benchmark::State& state) {
    const TSides small = District(50000), large = District(200000);
    const TWorkDb smallDb(small), largeDb(large);
    // A query that missed part of the district would time a trivial merge.
    if (smallDb.Read.size() != small.N.size() || largeDb.Read.size() != large.N.size()) {
        state.SkipWithError("the work database does not read back the whole district");
        return;
    }
    bench::TPairedRuns::Run(state, {"floor_200k", "floor_50k", "compare_50k", "compare_200k"},
                            {[&] { Floor(large, largeDb); }, [&] { Floor(small, smallDb); },
                             [&] { Compare(small, smallDb); }, [&] { Compare(large, largeDb); }});
    const auto ms = [&](const char* k) { return double(state.counters[k]); };
    const double growth = ms("ms_compare_200k") / (4 * ms("ms_compare_50k"));
    const double floorGrowth = ms("ms_floor_200k") / (4 * ms("ms_floor_50k"));
    state.counters["growth_200k_4x50k"] = growth;
    state.counters["floor_growth_200k_4x50k"] = floorGrowth;
    state.SetLabel(growth <= std::max(1.25, floorGrowth) ? "growth linear" : "growth above linear");
    const bench::TPeakMemory m;
    Compare(large, largeDb);
    m.Report(state);
}
BENCHMARK(BM_NyspaCompare)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace tarvo
