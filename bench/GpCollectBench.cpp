// The geometric plan's collection on a generated map of 5 041 parcels (71 x 71 squares of 10 m, numbers
// 50001 ...) linked to a work database (the outside sample's, with a row for each generated parcel): 150
// of the parcels, spread over the map, divided by a new diagonal boundary into two new parcels each, 300
// parts. Measured: the candidates, the collection of the old and new parcels and of the parts and the
// balancing, beside their floor in the same run, step by step in turn so that both share the same seconds
// of the machine: the store's closed-area builds of the same four areal lists alone. Reported: both
// times, their ratio, the memory the first plan adds, and the parts and candidates found (none of them
// "MDB=?").
#include "bench/BenchPaired.h"
#include "bench/BenchPeak.h"
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/tests/KnTestDb.h" // ExportVseDb
#include "foundation/DSysUtil_Files.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // TAnsiCodePageCodec
#include "geomplan/UGpDataObj.h"
#include "platform/AnsiCodec.h"
#include "platform/Db.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tarvo;

namespace {

constexpr int32_t Side = 71;          // parcels a side
constexpr int32_t Divided = 150;      // old parcels of the plan
constexpr int32_t FirstNumber = 50001; // of parcel (0, 0); row by row
constexpr int32_t Ku = 693936;
constexpr double Cell = 10; // metres

bool IsDivided(int32_t k) {
    return k % 33 == 0 && k / 33 < Divided;
}

TNParCisRec Number(int32_t flags, int32_t k, int32_t pod = 0) {
    return MakeNParCis(flags, Ku, 0, 0, 0, pod, FirstNumber + k, 2);
}

// The work database: the sample's, with a copy of the row of one of its land parcels for every generated
// parcel (its own id and number, 100 m²).
std::string PlanDb(const std::string& folder) {
    const std::string db = folder + "/plan.sqlite";
    std::filesystem::copy_file(test::ExportVseDb(), db, std::filesystem::copy_options::overwrite_existing);
    platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
    c.Exec("BEGIN; CREATE TEMP TABLE g AS SELECT * FROM PAR WHERE ID = 3168983306;"
           "CREATE TEMP TABLE h AS SELECT * FROM PAR WHERE 0;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(Side * Side) +
           ") INSERT INTO h SELECT g.* FROM g, n;"
           "UPDATE h SET ID = 9000000000 + rowid, KMENOVE_CISLO_PAR = " +
           std::to_string(FirstNumber - 1) +
           " + rowid, PODDELENI_CISLA_PAR = NULL, VYMERA_PARCELY = 100;"
           "INSERT INTO PAR SELECT * FROM h; COMMIT;");
    return db;
}

class TPlanMap : public test::WorkGdsTest {
public:
    TPlanMap() {
        platform::SetAnsiCodec(&Cp1250);
        SetUp();
        FilesCtx().DataDir = Root.Dir("data") + "/";
        for (const char* f : {"GPVYKAZ.bgr", "GPPOPIS.bgr"})
            std::filesystem::copy_file(std::string(TARVO_PROGRAM_DIR) + "/" + f, Root.Dir("app") + "/" + f);
        WorkGdsPorts().NewDbLink = [](TGdsPoly& g, const TDbLinkSettings& s) -> std::shared_ptr<TGdsDbLink> {
            return s.Kind == 2 ? NewAdoEnLink(&g, s) : nullptr;
        };
        const std::string file = Path("plan.QYD2");
        Open(file, otNew,
             Catalogue({test::Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                        test::Feature(2, Fea_Line, "HP nová", 1, 0x00200001)}),
             ss_qyd2)
            .reset();
        G = Open(file, otEdit, {}, ss_qyd2);
        Draw(*G->Repos());
        G->CreateAdoDgx(PlanDb(Root.Path), file, Ku, 0);
        G.reset();
        G = Open(file, otEdit, {}, ss_qyd2);
        G->SetAKatuze_Kod(Ku);
    }
    ~TPlanMap() override {
        G.reset();
        TearDown();
        platform::SetAnsiCodec(nullptr);
    }
    void TestBody() override {}

    // The grid's boundaries, a parcel number in each square; a divided parcel ceases ("-") with a new
    // diagonal boundary and its new parcels /1 and /2 ("+") on either side.
    static void Draw(TAbstractRepos& r) {
        auto line = [&r](TDPoint a, TDPoint b, uint16_t idf) {
            TElemObj el(&r, test::Full(115));
            test::MakeLine(el, {a, b});
            el.SetIdfEl(idf);
            el.ComputeLimits();
            r.AddObj(el);
        };
        for (int32_t a = 0; a <= Side; ++a)
            for (int32_t k = 0; k < Side; ++k) {
                line({k * Cell, a * Cell}, {(k + 1) * Cell, a * Cell}, 1);
                line({a * Cell, k * Cell}, {a * Cell, (k + 1) * Cell}, 1);
            }
        for (int32_t k = 0; k < Side * Side; ++k) {
            const double x = (k % Side) * Cell, y = (k / Side) * Cell;
            if (!IsDivided(k)) {
                test::AddCentroid(r, Number(0, k), {x + 5, y + 5});
                continue;
            }
            line({x, y}, {x + Cell, y + Cell}, 2);
            test::AddCentroid(r, Number(cf_Minus, k), {x + 2, y + 6});
            test::AddCentroid(r, Number(cf_Plus, k, 1), {x + 7, y + 3});
            test::AddCentroid(r, Number(cf_Plus, k, 2), {x + 3, y + 7});
        }
    }

    TAnsiCodePageCodec Cp1250;
    std::unique_ptr<TGdsPoly> G;
};

// What the plan's window runs, in four steps: the candidates of both registers with the divided parcels
// ticked, the old parcels, the new ones, the parts and the balancing.
constexpr int32_t Steps = 4;

struct TPlanCounts {
    int32_t Parts = 0, Candidates = 0, Unknown = 0;
};

void PlanStep(TUGpDataObj& o, int32_t step, TPlanCounts& n) {
    switch (step) {
    case 0: {
        const std::vector<TGpKandidat> kn = o.MoznePlochy(o.PloKn, 2, 63, false, 0);
        n.Candidates = int32_t(kn.size());
        n.Unknown = int32_t(std::count_if(kn.begin(), kn.end(), [](const TGpKandidat& c) {
            return c.Text.find("MDB=?") != std::string::npos;
        }));
        o.ListKN.clear();
        for (const TGpKandidat& c : kn) {
            TPlochaRec2& p = *o.PloKn->Rec(c.Obj);
            const int32_t k = NParCisToVfkA(p.Pom1_.ccN).PC - FirstNumber;
            p.PloStat = IsDivided(k) ? 1 : 0;
            if (p.PloStat)
                o.ListKN.push_back(c.Obj);
        }
        break;
    }
    case 1:
        o.MoznePlochy(o.PloPk, 2, 64, true, 0);
        o.StartDily();
        o.StareKN();
        o.StarePK();
        break;
    case 2:
        o.NoveKN();
        for (int32_t i = 0; i < o.GplKnN->Count(); ++i)
            o.GplKnN->Rec(i).kval = 0;
        o.NovePK();
        break;
    default:
        o.NoveDily();
        o.VypocetVymer0();
        n.Parts = o.dily.Count();
        break;
    }
}

// The same four areal lists built by the store alone, the new ones within the plan's limits.
void FloorStep(TUGpDataObj& f, int32_t step, const TDRect& limits) {
    switch (step) {
    case 0:
        f.Plochuj(f.PloKn, 2, false, 63, 0);
        break;
    case 1:
        f.Plochuj(f.PloPk, 2, false, 64, 0);
        break;
    case 2:
        f.LimB = limits;
        f.Plochuj(f.PloKnN, 1, false, 63, 2);
        break;
    default:
        f.Plochuj(f.PloDil, 3, true, 127, 2);
        break;
    }
}

void BM_GpCollect(benchmark::State& state) {
    [[maybe_unused]] static const TFilesContext& files = FilesCtx(); // outlives the folders
    if (test::ExportVseDb().empty()) {
        state.SkipWithError("no outside test data");
        return;
    }
    TPlanMap map;
    if (!map.G || !map.G->Repos()) {
        state.SkipWithError("the map did not open");
        return;
    }
    TUGpDataObj o, f;
    o.SetGds(map.G.get());
    f.SetGds(map.G.get());
    TPlanCounts n;
    // A first plan, untimed: the memory it adds and its limits for the floor.
    const bench::TPeakMemory m;
    for (int32_t s = 0; s < Steps; ++s)
        PlanStep(o, s, n);
    state.counters["peak_mb"] = m.AddedMegabytes();
    const TDRect limits = o.LimB;
    bench::TPairedRuns::RunInSteps(state, {"floor", "plan"}, Steps, [&](size_t work, int32_t step) {
        if (work == 0)
            FloorStep(f, step, limits);
        else
            PlanStep(o, step, n);
    });
    state.counters["candidates"] = n.Candidates;
    state.counters["mdb_unknown"] = n.Unknown;
    state.counters["parts"] = n.Parts;
    state.counters["new_parcels"] = o.GplKnN->Count();
}
BENCHMARK(BM_GpCollect)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace
