// Opening a work database in the cadastral data module, on the sample export scaled to 100 territories
// (its territories, parcels, labels, title deeds, relations and owners copied 50 times with new codes
// and identifiers), beside the numbering statistics alone on a bare connection, in paired runs.
#include "bench/BenchPaired.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "platform/Db.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>

using namespace tarvo;

namespace {

// Stands in for the user during the conversion: every prompt gets a fixed answer at once, so the
// import runs unattended and takes the same path each time.
struct TKnBenchUi : IVfkUi {
    void MessageBox(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return 1; // "VFK nepřevádět"
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return -1; }
};

// Copy k of the sample's rows: territory codes shifted by k million, identifiers by k × 10^12, owner
// identifiers (texts) and territory names suffixed.
void AddCopy(platform::TDbConnection& c, int k, const std::map<std::string, int64_t>& sampleRows) {
    // These are SQL fragments appended to a column name. With k = 3, KOD is selected as KOD +
    // 3000000 and OPSUB.ID as ID || '_3'. A NULL stays NULL under both operators, so an absent
    // reference remains absent in the copy. The twelve zeros are appended as text, which keeps the
    // large number out of int arithmetic.
    const std::string ku = " + " + std::to_string(k * 1000000),
                      id = " + " + std::to_string(k) + "000000000000",
                      sfx = " || '_" + std::to_string(k) + "'";
    // A key and the columns that refer to it must get the same shift, or the copied rows would
    // point outside their own copy: VLA.OPSUB_ID takes the suffix of OPSUB.ID, and OP.PAR_ID the
    // offset of PAR.ID. Columns not listed are copied unchanged.
    const std::map<std::string, std::map<std::string, std::string>> shifts = {
        {"KATUZE", {{"KOD", ku}, {"NAZEV", sfx}}},
        {"PAR",
         {{"ID", id},
          {"PAR_ID", id},
          {"TEL_ID", id},
          {"BUD_ID", id},
          {"KATUZE_KOD", ku},
          {"KATUZE_KOD_PUV", ku}}},
        {"OP", {{"ID", id}, {"PAR_ID", id}}},
        {"TEL", {{"ID", id}, {"KATUZE_KOD", ku}}},
        {"VLA", {{"ID", id}, {"TEL_ID", id}, {"OPSUB_ID", sfx}}},
        {"OPSUB", {{"ID", sfx}, {"ID_JE_1_PARTNER_BSM", sfx}, {"ID_JE_2_PARTNER_BSM", sfx}}},
    };
    for (const auto& [table, shift] : shifts) {
        std::string cols;
        for (const std::string& col : c.Columns(table)) {
            const auto it = shift.find(col);
            cols += (cols.empty() ? "" : ", ") + col + (it == shift.end() ? "" : it->second);
        }
        // The row limit keeps earlier copies out of the source. Without it, k = 2 would also pick
        // up the rows of copy 1 and shift them to the identifiers that belong to copy 3. The
        // INSERT names no columns, so the SELECT list has to follow the table's own column order.
        c.Exec("INSERT INTO " + table + " SELECT " + cols + " FROM " + table +
               " WHERE rowid <= " + std::to_string(sampleRows.at(table)));
    }
}

// The work database of the sample scaled to 100 territories with parcels, made once.
const std::string& ScaledDb() {
    static const std::string folder = [] {
        char name[] = "/tmp/tarvo-bench-XXXXXX";
        return std::string(::mkdtemp(name));
    }();
    // Runs on the first call only. An empty string marks failure and is kept too, so later calls
    // return it without trying again.
    static const std::string db = [] {
        const std::string vfk = tarvo::test::UnzipExportVse(folder);
        if (vfk.empty())
            return std::string();
        TKnBenchUi ui;
        VfkPorts().Ui = &ui;
        std::vector<std::string> err;
        const bool ok = CtiVfk(vfk, {}, nullptr, 0, VfkNovaDb, &err, nullptr);
        // Cleared before the result is tested, because ui is local and both ways out must leave no
        // pointer to it.
        VfkPorts().Ui = nullptr;
        if (!ok)
            return std::string();
        const std::string file = folder + "/Export_vse.sqlite";
        platform::TDbConnection c(file, platform::TDbConnection::TOpen::ReadWrite);
        // One transaction spans all 294 INSERTs (49 copies of six tables), sparing a commit for
        // each.
        platform::TDbTransaction t(c);
        // The sample's own rows, below the row numbers of every copy.
        std::map<std::string, int64_t> sampleRows;
        // These names must match the keys of shifts in AddCopy, whose at() throws for a table
        // without an entry here.
        for (const char* table : {"KATUZE", "PAR", "OP", "TEL", "VLA", "OPSUB"}) {
            platform::TDbStatement s = c.Prepare(std::string("SELECT MAX(rowid) FROM ") + table);
            sampleRows[table] = s.Step() ? s.ColumnInt64(0) : 0;
        }
        // Starts at 1 because the sample's own rows count as the first of the 50 sets.
        for (int k = 1; k < 50; ++k)
            AddCopy(c, k, sampleRows);
        t.Commit();
        return file;
    }();
    return db;
}

struct TCleanUp {
    ~TCleanUp() {
        if (!ScaledDb().empty()) {
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(ScaledDb()).parent_path(), ec);
        }
    }
};

void BM_KnOpenDb_100Territories(benchmark::State& state) {
    static TCleanUp cleanUp;
    // Fetched before the paired runs, so building the database stays out of both timings.
    const std::string& db = ScaledDb();
    if (db.empty()) {
        state.SkipWithError("no outside test data");
        return;
    }
    size_t territories = 0;
    bench::TPairedRuns::Run(state, {"statistics", "opendb"},
                            {[&] {
                                 platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
                                 std::vector<TMinMaxParCRec> groups;
                                 std::vector<TKatuze12Rec> katuze12;
                                 NumberingStatistics(c, groups, katuze12);
                                 benchmark::DoNotOptimize(KuMaxOp(c));
                             },
                             [&] {
                                 // A new module for each run, so nothing loaded by the previous
                                 // one is reused.
                                 TDmKnAdo dm;
                                 dm.OpenDb(db);
                                 territories = dm.Katuze12.size();
                             }});
    state.counters["territories"] = double(territories);
}
BENCHMARK(BM_KnOpenDb_100Territories)->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace
