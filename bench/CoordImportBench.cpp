// The coordinate import: 500,000 points of a generated free-format text file staged into a list of
// 1,000,000 points with both near-point searches on, beside its floor (reading the file's lines and
// parsing their numbers alone), and the search for near points within the input beside the same query
// over SQLite's R*Tree module. All four are timed in turn inside each iteration (paired).
#include "bench/BenchPaired.h"
#include "display/DGData_S.h"
#include "foundation/DStream.h"
#include "foundation/DStream_TxFile.h"
#include "pointlists/AscToSez.h"
#include "pointlists/SezXYZ0_Seznamy.h"
#include "pointlists/tests/SezTestKit.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// Generates a point list file and a text file once per process, then times four closures over them
// that share one importer. The import closure reads the text, stages its points in the importer
// and searches for neighbours. The two closures after it search those staged points again, so they
// depend on it having run first in the same iteration. The floor closure shares only the text
// stream. Counts leave the closures through captured variables and become counters after the last
// iteration.
constexpr int32_t ListPoints = 1000000;
constexpr int32_t InputPoints = 500000;

// Lays index i on a grid of 1000 nodes to a row, so i = 1001 gives X 740010 and Y 1045010.
TDPoint Uzel(int64_t i) {
    return {740000 + double(i % 1000) * 10, 1045000 + double(i / 1000) * 10};
}

// The list on a 10 m grid; the input a metre off every second node, with a pair 0.2 m apart every 1000
// points, so both searches find something.
struct TImportData {
    TImportData() : List(Tmp.Root.Path + "/cil.XYZ"), Text(Tmp.Root.Path + "/vstup.txt") {
        CreateCompareObj();
        ResetRoundState();
        ResetGseRootSettings();
        platform::MessageBus().Reset();
        SezObjHooks() = TSezObjHooks{};
        {
            // The block ends the writing object's life before the benchmark opens the same file
            // for reading.
            auto l = Open(fmCreate);
            l->SetEnableCtrl(false);
            for (int64_t i = 0; i < ListPoints; ++i) {
                TDSezRec_2 b =
                    Bod(6930, uint16_t(1 + i / 1000), uint16_t(1 + i % 1000), Uzel(i).X, Uzel(i).Y);
                l->XYZData()->AddBod(b);
            }
        }
        std::ofstream f(Text, std::ios::binary);
        char line[96];
        for (int64_t i = 0; i < InputPoints; ++i) {
            const bool par = i % 1000 == 1; // lies 0.2 m from the point before
            // A pair's second point reuses its predecessor's node: i = 1 takes node 0 and gets X
            // 740001.20 beside 740001.00 for i = 0. The 500,000 points thus hold 500 pairs, and
            // the highest node used, 999998, still lies in the list.
            const TDPoint p = Uzel(2 * (par ? i - 1 : i));
            const double dx = par ? 1.2 : 1.0;
            // Y is written before X, and the three zero-padded parts form one 12-digit number, so
            // a line holds four numbers.
            const int n = std::snprintf(line, sizeof line, "%04d%04d%04d %.2f %.2f 250.00\r\n", 7000,
                                        int(1 + i / 1000), int(1 + i % 1000), p.Y + 1.0, p.X + dx);
            f.write(line, n);
        }
    }
    std::unique_ptr<TXyzObj0> Open(uint32_t mode) const {
        std::string lok = "Praha";
        uint8_t orez = 1;
        return CreateSezObj(List, mode, lok, orez, 7, 0, {});
    }

    // Declared before the two paths because their initialisers read the folder's path.
    TTempDirGuard Tmp;
    std::string List, Text;
};

// Built on the first call, which comes before the timed loop, and kept for the rest of the run.
TImportData& Data() {
    static TImportData d;
    return d;
}

void BM_CoordImport(benchmark::State& state) {
    TImportData& d = Data();
    auto list = d.Open(fmOpenRead | fmShareDenyNone);
    TGDSourceS gds("Sez");
    list->SetSezGds(&gds);
    list->HledInd(); // the list's index is the opening's work, not the import's
    TEFileStream fs(d.Text, fmOpenRead | fmShareDenyNone);
    TAscToSez imp(*list);
    imp.Volby.Poradi = 5;
    // Input points lie about 1.41 m from their node, or 1.56 m for the shifted ones, so 3.0
    // reaches them. The 0.28 below reaches only the 0.2 m pairs.
    imp.Volby.BlizkeSezTol = 3.0;
    imp.Volby.BlizkeVstupTol = 0.28;
    int64_t found = 0, staged = 0, nearIn = 0, nearSql = 0;

    auto readLines = [&](TLstTxtStream& ss) {
        ss.NaplnLPtr();
        const int32_t n = ss.Count();
        std::vector<std::string> lines(static_cast<size_t>(n), std::string());
        // GetLine counts from 1, the vector from 0.
        for (int32_t i = 1; i <= n; ++i)
            lines[size_t(i - 1)] = ss.GetLine(i);
        return lines;
    };
    auto floor = [&] {
        TLstTxtStream ss(fs);
        double sum = 0;
        for (const std::string& s : readLines(ss)) {
            const char* p = s.data();
            const char* e = p + s.size();
            // from_chars does not advance when it finds no number, so the limit of four also ends
            // the loop on a malformed line.
            for (int f = 0; f < 4 && p < e; ++f) {
                double v = 0;
                p = std::from_chars(p, e, v).ptr;
                sum += v;
                while (p < e && *p == ' ')
                    ++p;
            }
        }
        benchmark::DoNotOptimize(sum);
    };
    auto import = [&] {
        TLstTxtStream ss(fs);
        const std::vector<std::string> lines = readLines(ss);
        // Both switches are set on every run because the vstup closure leaves the list search off.
        imp.Volby.BlizkeSeznam = imp.Volby.BlizkeVstup = true;
        imp.AnalVolny([&lines](int32_t i) { return lines[size_t(i - 1)]; }, int32_t(lines.size()));
        found = imp.NajdiBlizke();
        staged = int64_t(imp.Body().size());
    };
    auto vstup = [&] {
        // Only the list search is turned off; the input search stays on from the import, whose
        // staged points are reused without parsing.
        imp.Volby.BlizkeSeznam = false;
        nearIn = imp.NajdiBlizke();
    };
    // The same search over SQLite's R*Tree: the staged points' stored positions loaded, then each
    // point's box of the tolerance queried and the hits within the rounded distance counted.
    auto sqlite = [&] {
        // The load is timed together with the queries. The rtree_i32 variant keeps coordinates as
        // 32-bit integers, so the box comparisons are exact.
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE VIRTUAL TABLE b USING rtree_i32(id, x1, x2, y1, y2)", nullptr, nullptr,
                     nullptr);
        // One transaction around all inserts spares a commit per row.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO b VALUES (?, ?, ?, ?, ?)", -1, &ins, nullptr);
        const TXyzData0& x = *list->XYZData();
        std::vector<TLPoint> lp;
        for (const TAscBodrs& b : imp.Body())
            lp.push_back(x.DP_LP(b.Bo.XY));
        for (size_t i = 0; i < lp.size(); ++i) {
            sqlite3_bind_int64(ins, 1, int64_t(i) + 1);
            sqlite3_bind_int(ins, 2, lp[i].X);
            sqlite3_bind_int(ins, 3, lp[i].X);
            sqlite3_bind_int(ins, 4, lp[i].Y);
            sqlite3_bind_int(ins, 5, lp[i].Y);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, "SELECT id FROM b WHERE x1 >= ? AND x2 <= ? AND y1 >= ? AND y2 <= ?", -1, &q,
                           nullptr);
        const int32_t t = x.ToLong(imp.Volby.BlizkeVstupTol);
        int64_t pairs = 0, withNear = 0;
        for (size_t i = 0; i < lp.size(); ++i) {
            sqlite3_bind_int(q, 1, lp[i].X - t);
            sqlite3_bind_int(q, 2, lp[i].X + t);
            sqlite3_bind_int(q, 3, lp[i].Y - t);
            sqlite3_bind_int(q, 4, lp[i].Y + t);
            int64_t here = 0;
            while (sqlite3_step(q) == SQLITE_ROW) {
                const size_t j = size_t(sqlite3_column_int64(q, 0) - 1);
                // The box also returns the point itself and corners beyond the tolerance. With t =
                // 28, an offset of (20, 20) rounds to 28 and counts, while (28, 28) rounds to 40
                // and does not.
                if (j != i &&
                    std::nearbyint(std::hypot(double(lp[j].X) - lp[i].X, double(lp[j].Y) - lp[i].Y)) <= t)
                    ++here;
            }
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(q);
            pairs += here;
            // Counts points having a neighbour, not pairs, so both ends of a pair count.
            withNear += here > 0;
        }
        // Statements are finalized first, since sqlite3_close refuses a connection that still has
        // open ones.
        sqlite3_finalize(q);
        sqlite3_close(db);
        nearSql = withNear;
        benchmark::DoNotOptimize(pairs);
    };
    bench::TPairedRuns::Run(state, {"floor", "import", "vstup", "sqlite_rtree"},
                            {floor, import, vstup, sqlite});
    // Run itself relates only the last work to the first, so the two useful ratios are formed here
    // from the medians it has stored.
    state.counters["ratio_import_floor"] = state.counters["ms_import"] / state.counters["ms_floor"];
    state.counters["ratio_vstup_sqlite"] = state.counters["ms_vstup"] / state.counters["ms_sqlite_rtree"];
    state.counters["staged"] = double(staged);
    state.counters["with_near"] = double(found);
    state.counters["near_in_input"] = double(nearIn);
    state.counters["near_in_input_sqlite"] = double(nearSql);
    // The list is declared before gds and outlives it, so it is detached before gds is destroyed.
    list->SetSezGds(nullptr);
}
// The benchmark's own time is wall time for all four works together, while the ms_ counters hold
// thread processor time, each the middle of three values.
BENCHMARK(BM_CoordImport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
