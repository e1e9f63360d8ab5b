// A VFK work database made into a work drawing (open kind 11, all territories) with its lines, symbols,
// texts and parcel numbers, for the work database of the sample export and for one of ten times its size,
// both made outside the timing; beside the floor of running the reader's queries and reading every row
// through the database layer. The larger database
// holds ten copies of every row with all identifiers and references shifted per copy, and the
// territories moved to other codes per copy, so that the copies stay apart as ten exports would.
#include "bench/BenchPaired.h"
#include "bench/VfkDbCopies.h"
#include "cadastre/vfk/CtiVKF.h"
#include "cadastre/vfk/VfkPorts.h"
#include "cadastre/vfk/tests/VfkTestData.h"
#include "import/DataLoad.h"
#include "import/DataLoad_Vfk.h" // the reader's line and parcel queries
#include "import/tests/VfkCatalogue.h"
#include "platform/Db.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

// The sample imported as it stands.
struct TKeepPseudonyms : IVfkUi {
    void MessageBox(const std::string&, const std::string&) override {}
    bool Confirm(const std::string&, const std::string&) override { return false; }
    int32_t ZobrazVolbu(const std::string&, const std::vector<std::string>&, const std::vector<std::string>&,
                        int32_t, bool) override {
        return 1;
    }
    int32_t OdpseudonymizujVFK(const std::string&) override { return 1; }
};

// The work databases of the sample and of ten times its size, made once.
class TVfkDatabases {
public:
    TVfkDatabases() {
        const std::string vfk = test::UnzipExportVse(Dir.Path);
        if (vfk.empty())
            return;
        TKeepPseudonyms ui;
        VfkPorts().Ui = &ui;
        std::vector<std::string> err, stav;
        const bool ok = CtiVfk(vfk, "", nullptr, 0, VfkNovaDb, &err, &stav);
        VfkPorts().Ui = nullptr;
        if (!ok)
            return;
        Files.push_back(std::filesystem::path(vfk).replace_extension(".sqlite").string());
        Files.push_back(Dir.Path + "/Export_x10.sqlite");
        std::filesystem::copy_file(Files[0], Files[1]);
        bench::MultiplyVfkDb(Files[1], 10);
    }

    test::TTestDir Dir;
    std::vector<std::string> Files;
};

const TVfkDatabases& Databases() {
    static const TVfkDatabases d;
    return d;
}

// The work drawing's environment with the program's loader and data module.
class TVfkDrawingSetup : public test::WorkGdsTest {
public:
    TVfkDrawingSetup() {
        SetUp();
        WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
        WorkGdsPorts().Import.NewCadastralDb = NewKnCadastralDb;
        Cat = Catalogue(test::VfkFeatures());
    }
    ~TVfkDrawingSetup() override { TearDown(); }
    void TestBody() override {}

    // A drawing of the database, in a folder of its own so that each run makes a new one.
    int64_t Draw(const std::string& db) {
        const std::string folder = Root.Dir("run" + std::to_string(++Runs));
        const std::string copy = folder + "/" + std::filesystem::path(db).filename().string();
        std::filesystem::copy_file(db, copy);
        const std::unique_ptr<TGdsPoly> g = OpenAllAreas(copy, 693936, Cat); // chosen: the sample's area
        Points = g && g->Repos()->XSezObj ? g->Repos()->XSezObj->Count() : -1;
        return g ? g->Repos()->Count() : -1;
    }

    std::string Cat;
    int32_t Runs = 0;
    int32_t Points = 0; // the list points of the last drawing
};

// The reader's queries over every table they join, each row read.
int64_t Floor(const std::string& db) {
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadOnly);
    const std::string queries[] = {
        "SELECT S.ID, S.STAV_DAT, S.KATUZE_KOD, S.UPLNE_CISLO, S.SOURADNICE_Y, S.SOURADNICE_X, S.KODCHB_KOD, "
        "S1.SOURADNICE_Y, S1.SOURADNICE_X, S1.KODCHB_KOD FROM SOBR S LEFT JOIN SPOL S1 ON S.ID = S1.ID "
        "WHERE S.STAV_DAT IN (-1, 0, 1, 2)",
        VfkBoundaryQuery(5, false, false),
        VfkInnerQuery(5, false, false),
        "SELECT S.*, Z.TYPPPD_KOD FROM SBP S JOIN ZVB Z ON S.ZVB_ID = Z.ID AND S.STAV_DAT = Z.STAV_DAT AND "
        "S.PRIZNAK_KONTEXTU = Z.PRIZNAK_KONTEXTU ORDER BY S.STAV_DAT, S.PRIZNAK_KONTEXTU, S.ZVB_ID, "
        "S.PORADOVE_CISLO_BODU",
        VfkBuildingQuery(5, false, false),
        "SELECT H.*, M.* FROM HBPEJ H JOIN SBM M ON H.ID = M.HBPEJ_ID ORDER BY H.STAV_DAT, "
        "H.PRIZNAK_KONTEXTU, M.HBPEJ_ID, M.PORADOVE_CISLO_BODU",
        // The symbols, texts and parcel images.
        "SELECT * FROM OB WHERE OBRBUD_TYPE = 'ZDB' ORDER BY ID",
        "SELECT * FROM DPM WHERE DPM_TYPE IN ('BPP', 'MEZ', 'BDPP', 'TPP') ORDER BY ID",
        "SELECT C.*, B.UPLNE_CISLO, B.SOURADNICE_Y, B.SOURADNICE_X, B.KODCHB_KOD FROM OBBP C LEFT JOIN SOBR "
        "B ON "
        "B.ID = C.BP_ID ORDER BY C.ID",
        "SELECT * FROM OBPEJ ORDER BY ID",
        VfkParcelQuery(false, true, false),
    };
    int64_t values = 0;
    for (const std::string& q : queries) {
        platform::TDbStatement s = c.Prepare(q);
        const int n = s.ColumnCount();
        while (s.Step())
            for (int i = 0; i < n; ++i)
                values += s.ColumnNull(i) ? 0 : int64_t(s.ColumnText(i).size());
    }
    return values;
}

void BM_VfkDrawing(benchmark::State& state) {
    const TVfkDatabases& d = Databases();
    if (d.Files.size() != 2) {
        state.SkipWithError("no outside test data");
        return;
    }
    TVfkDrawingSetup setup;
    int64_t small = 0, large = 0;
    int32_t smallPoints = 0, largePoints = 0;
    bench::TPairedRuns::Run(state, {"x1", "x10"},
                            {[&] {
                                 small = setup.Draw(d.Files[0]);
                                 smallPoints = setup.Points;
                             },
                             [&] {
                                 large = setup.Draw(d.Files[1]);
                                 largePoints = setup.Points;
                             }});
    state.counters["elements_x1"] = double(small);
    state.counters["elements_x10"] = double(large);
    state.counters["points_x1"] = double(smallPoints);
    state.counters["points_x10"] = double(largePoints);
}
BENCHMARK(BM_VfkDrawing)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VfkDrawingFloor(benchmark::State& state) {
    const TVfkDatabases& d = Databases();
    if (d.Files.size() != 2) {
        state.SkipWithError("no outside test data");
        return;
    }
    int64_t values = 0;
    bench::TPairedRuns::Run(state, {"x1", "x10"},
                            {[&] { values += Floor(d.Files[0]); }, [&] { values += Floor(d.Files[1]); }});
    benchmark::DoNotOptimize(values);
}
BENCHMARK(BM_VfkDrawingFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
