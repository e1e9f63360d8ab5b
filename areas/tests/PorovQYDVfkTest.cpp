// The comparison of VFK elements on the sample's drawing: two copies of it, one of them changed.
#include "areas/PorovQYD.h" // JmenoSPriponou
#include "areas/PorovQYDVfk.h"
#include "display/DGBroker.h"            // TPassHold
#include "foundation/tests/ProgressStubs.h"         // CreateProgressList
#include "foundation/DSysUtil_Records.h" // RecordsCtx
#include "areas/tests/ExportVseDrawing.h"
#include "cadastre/db/DmKnA.h"
#include "platform/Db.h"
#include "platform/IniFile.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj_Cisla.h" // TReposParcelDb
#include "store/DWorkObj_Hooks.h" // TVfkSezRecN
#include "display/DgData_Dgx.h"
#include "platform/Files.h" // FindFileNoCase
#include "platform/Path.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "workdrawing/DWorkGds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {
namespace {

class PorovQYDVfk : public ExportVseDrawingTest {
protected:
    // Drawing 0: a copy of the sample's drawing named stem; G stays the drawing as made, drawing 1.
    std::unique_ptr<TGdsPoly> Kopie(const std::string& stem) {
        const std::string made = G->SourceName();
        OpenCopy(stem);
        std::unique_ptr<TGdsPoly> kopie = std::move(G);
        G = Open(made, otEdit);
        EXPECT_TRUE(G && G->Repos());
        return kopie;
    }
    // The differences of drawing 0 against G, the difference drawings written (drawing 0's database read
    // through odkaz0 when given).
    std::vector<TElVfkIdent> Rozdily(TGdsPoly& vyk0, TReposParcelDb* odkaz0 = nullptr) {
        TPorovQydVfk p;
        p.Napln(*vyk0.Repos(), vyk0.SourceName(), *G->Repos(), G->SourceName());
        EXPECT_GT(p.nCast0, 0);
        EXPECT_EQ(p.nCast0, p.nCast1);
        p.NeniVeDruhem();
        EXPECT_EQ(p.Popis(), std::to_string(p.Rozdily().size()) + " rozdílů ");
        std::filesystem::remove(JmenoSPriponou(G->SourceName(), "_difS"));
        std::filesystem::remove(JmenoSPriponou(vyk0.SourceName(), "_difN"));
        const TOdkaz0 odkaz(vyk0, odkaz0);
        p.ZapisRozdily(vyk0, *G);
        return p.Rozdily();
    }
    // Drawing 0's database link replaced for a scope.
    class TOdkaz0 {
    public:
        TOdkaz0(TGdsPoly& vyk0, TReposParcelDb* odkaz) : R(*vyk0.Repos()), Puvodni(R.AdoLnk) {
            if (odkaz)
                R.AdoLnk = odkaz;
        }
        ~TOdkaz0() { R.AdoLnk = Puvodni; }
        TOdkaz0(const TOdkaz0&) = delete;
        TOdkaz0& operator=(const TOdkaz0&) = delete;

    private:
        TAbstractRepos& R;
        TReposParcelDb* Puvodni;
    };
    // The VFK identifiers of the VFK elements of a drawing file.
    std::vector<int64_t> VfkPrvky(const std::string& file) {
        std::vector<int64_t> ids;
        auto d = Open(file, otReadOnly);
        EXPECT_TRUE(d && d->Repos()) << file;
        return d && d->Repos() ? VfkId(*d->Repos()) : ids;
    }
    static std::vector<int64_t> VfkId(TAbstractRepos& r) {
        std::vector<int64_t> ids;
        TVfkIdRec id[32];
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            if (r.x_St.ActObj->ElZVFK() && r.GetVfkID(r.x_St, id) > 0)
                ids.push_back(id[0].value);
        return ids;
    }
    // The element number of the first VFK line with identifiers.
    static int32_t VfkLinie(TAbstractRepos& r) {
        TVfkIdRec ids[32];
        r.StartAll(r.x_St);
        while (r.NextObjektSeq(r.x_St))
            if (r.x_St.ActObj->TypEl() == 115 && r.x_St.ActObj->ElZVFK() && r.GetVfkID(r.x_St, ids) > 0)
                return int32_t(r.x_St.ActObj->ElInd);
        return 0;
    }
};

// The points of drawing 0's work database as its link reads them, and one more of point part 0; Pri runs
// first, while the merged drawing is filled.
class TBodyBezCisla : public TReposParcelDb {
public:
    TBodyBezCisla(TReposParcelDb& link, const TXyzObj0& list) : Link(link), List(list) {}
    bool IntitVfkSez(TSezTyp kind, const TDataTransfObj& tr, std::vector<TVfkSezRecN>& table) override {
        if (Pri)
            Pri();
        if (!Link.IntitVfkSez(kind, tr, table) || table.empty())
            return false;
        TVfkSezRecN nula = table.front();
        List.SetVcb(nula.cbN, 0);
        table.push_back(nula);
        return true;
    }
    TReposParcelDb& Link;
    const TXyzObj0& List;
    std::function<void()> Pri;
};

// The point numbers of a work database, read through the store's converter.
std::vector<TCisloBoduKM> CislaBodu(const std::string& db, TAbstractRepos& r) {
    TDmKnAdo dm;
    dm.OpenDb(db);
    std::vector<TVfkSezRecN> body;
    EXPECT_TRUE(r.TrObj && dm.IntitVfkSez(r.RepXY_2(), *r.TrObj, body)) << db;
    std::vector<TCisloBoduKM> cisla;
    for (const TVfkSezRecN& b : body)
        cisla.push_back(b.cbN);
    return cisla;
}

} // namespace

TEST_F(PorovQYDVfk, TwoCopiesOfTheSampleAgree) {
    auto k = Kopie("vfkStejna");
    EXPECT_TRUE(Rozdily(*k).empty());
    EXPECT_FALSE(std::filesystem::exists(JmenoSPriponou(G->SourceName(), "_difS"))) << "no result drawings";
    EXPECT_FALSE(std::filesystem::exists(JmenoSPriponou(k->SourceName(), "_difN")));
}

// A VFK line deleted in drawing 0 is a difference of drawing 1, a new VFK line with an identifier one of
// drawing 0; in the list's order and form.
TEST_F(PorovQYDVfk, ADeletedAndANewLineAreTheDifferences) {
    auto k = Kopie("vfkZmena");
    TAbstractRepos& r = *k->Repos();
    const int32_t smazana = VfkLinie(r);
    ASSERT_GT(smazana, 0);
    TVfkIdRec id[32];
    ASSERT_TRUE(r.GotoObj_(r.x_St, smazana) && r.GetVfkID(r.x_St, id) > 0);
    const int64_t idSmazane = id[0].value;
    ASSERT_TRUE(r.DelObj(r.St, smazana));
    const int32_t nova = NovaVfkLinie(r, 4711);
    ASSERT_GT(nova, 0);

    const TKK2Rec puvodni = RecordsCtx().DataLoadPar.KK;
    RecordsCtx().DataLoadPar.KK = {1, 1}; // not the codes the result drawings open with
    const std::vector<TElVfkIdent> d = Rozdily(*k);
    const uint16_t kk = RecordsCtx().DataLoadPar.KK.TpObr();
    RecordsCtx().DataLoadPar.KK = puvodni;
    EXPECT_EQ(kk, (TKK2Rec{1, 1}).TpObr()) << "the program's load parameters as they were";
    const auto otevren = [this](const std::string& f) {
        return Broker.FindSourceName(platform::ExpandFileName(f)) >= 0;
    };
    EXPECT_FALSE(otevren(JmenoSPriponou(G->SourceName(), "_difS"))) << "closed";
    EXPECT_FALSE(otevren(JmenoSPriponou(k->SourceName(), "_difN"))) << "closed";
    ASSERT_EQ(d.size(), 2u);
    const TElVfkIdent& zDruheho = d[0].VykN == 1 ? d[0] : d[1];
    const TElVfkIdent& zPrvniho = d[0].VykN == 1 ? d[1] : d[0];
    EXPECT_EQ(int(zDruheho.VykN), 1);
    EXPECT_EQ(int32_t(zDruheho.ElInd), smazana);
    EXPECT_EQ(int(zPrvniho.VykN), 0);
    EXPECT_EQ(int32_t(zPrvniho.ElInd), nova);
    EXPECT_EQ(int64_t(zPrvniho.e.value), 4711);
    for (const TElVfkIdent& x : d)
        EXPECT_EQ(x.Stat & 2, 2) << int32_t(x.ElInd);
    // Each drawing's difference in its difference drawing, the program's load parameters as they were.
    EXPECT_EQ(VfkPrvky(JmenoSPriponou(G->SourceName(), "_difS")), std::vector<int64_t>{idSmazane});
    EXPECT_EQ(VfkPrvky(JmenoSPriponou(k->SourceName(), "_difN")), std::vector<int64_t>{4711});
    EXPECT_EQ(TPorovQydVfk::Radek(zPrvniho), "0;1;115;" + std::to_string(zPrvniho.e.kind) + ";4711;" +
                                                 std::to_string(zPrvniho.RIZENI_ID_VZNIKU) + ";" +
                                                 std::to_string(nova));
}

// The merged drawing: drawing 1's unchanged VFK elements and own elements, drawing 0's new line, not the
// line drawing 0 lost; the database's points without those of point part 0; drawing 1's descriptor naming
// the work database relative to the merged drawing's folder, also over what the merged drawing's own
// descriptor had pending when it closed.
TEST_F(PorovQYDVfk, TheMergedDrawingTakesTheNewLinesAndKeepsTheOwnElements) {
    OpenCopy("vfkSlouceni1");
    auto k = Kopie("vfkSlouceni0");
    TAbstractRepos& r1 = *G->Repos();
    ASSERT_TRUE(r1.XSezObj);
    TElemObj vlastni(&r1, Full(115));
    MakeLine(vlastni, {{1000, 3000}, {1020, 3000}});
    vlastni.SetIdfEl(1);
    vlastni.ComputeLimits();
    ASSERT_GT(r1.AddObj(vlastni), 0);
    r1.Post();
    TAbstractRepos& r0 = *k->Repos();
    const int32_t smazana = VfkLinie(r0);
    TVfkIdRec id[32];
    ASSERT_TRUE(smazana > 0 && r0.GotoObj_(r0.x_St, smazana) && r0.GetVfkID(r0.x_St, id) > 0);
    const int64_t idSmazane = id[0].value;
    ASSERT_TRUE(r0.DelObj(r0.St, smazana));
    ASSERT_GT(NovaVfkLinie(r0, 4713), 0);

    ASSERT_TRUE(r0.AdoLnk);
    TBodyBezCisla body(*r0.AdoLnk, *G->Repos()->XSezObj);
    const std::string sloucene = JmenoSPriponou(G->SourceName(), "_N");
    bool nevyrizeno = false;
    body.Pri = [&] {
        const int32_t i = Broker.FindSourceName(platform::ExpandFileName(sloucene));
        if (i < 0)
            return;
        TGDSource& novy = *Broker.GDS_L[size_t(i)];
        novy.DgxLoaded();
        novy.DgxObj()->SetDatabaze("jina.mdb");
        nevyrizeno = novy.DgxObj()->DgxSet() != 0;
    };
    std::filesystem::remove(sloucene);
    const size_t n = Rozdily(*k, &body).size();
    ASSERT_EQ(n, 2u);
    EXPECT_TRUE(nevyrizeno) << "the merged drawing's descriptor had a change pending";
    EXPECT_LT(Broker.FindSourceName(platform::ExpandFileName(sloucene)), 0) << "closed";

    std::vector<int64_t> ocekavane = VfkId(r1);
    std::erase(ocekavane, idSmazane);
    ocekavane.push_back(4713);
    std::vector<int64_t> vfk = VfkPrvky(sloucene);
    std::sort(ocekavane.begin(), ocekavane.end());
    std::sort(vfk.begin(), vfk.end());
    EXPECT_EQ(vfk, ocekavane);

    auto d = Open(sloucene, otReadOnly);
    ASSERT_TRUE(d && d->Repos() && d->Repos()->XSezObj);
    TAbstractRepos& r = *d->Repos();
    const auto vlastniPrvky = [](TAbstractRepos& s) {
        std::vector<std::vector<TLPoint>> prvky;
        s.StartAll(s.x_St);
        while (s.NextObjektSeq(s.x_St))
            if (!(s.x_St.ActObj->eh().EFlag & (EFlagVfk | EFlagSystem))) {
                std::vector<TLPoint> v;
                for (int32_t i = 0; i < s.x_St.ActObj->nVertex(); ++i)
                    v.push_back(s.x_St.ActObj->GetLXY(i));
                prvky.push_back(v);
            }
        return prvky;
    };
    const auto vlastni1 = vlastniPrvky(r1);
    EXPECT_FALSE(vlastni1.empty());
    EXPECT_EQ(vlastniPrvky(r), vlastni1) << "drawing 1's own elements";

    TXyzObj0& sez = *r.XSezObj;
    TXyzData0& data = *sez.XYZData();
    EXPECT_GT(data.GetCount(), 0);
    for (int32_t i = 1; i <= data.GetCount(); ++i) {
        if (data.ReadBodA(*data.ActBod, i)) {
            EXPECT_NE(sez.GetVcb(data.ActBod->FBod().CbN), 0) << i;
        }
    }
    // Drawing 1's list was made from the same database: each of its points is there.
    TXyzData0& data1 = *r1.XSezObj->XYZData();
    int32_t chybi = 0;
    for (int32_t i = 1; i <= data1.GetCount(); ++i)
        if (data1.ReadBodA(*data1.ActBod, i) && !JeSmazany(data1.ActBod->FBod().RTyp) &&
            !sez.GetBod(data1.ActBod->FBod().CbN))
            ++chybi;
    EXPECT_GT(data1.GetCount(), 1000);
    EXPECT_EQ(chybi, 0);

    const std::string db = platform::ExpandFileName(ExportVseDb());
    const platform::TMemIniFile dgx(platform::FindFileNoCase(platform::ChangeFileExt(sloucene, ".DGX")));
    EXPECT_EQ(dgx.ReadString("START", "DATABASE", ""), platform::ExtractFileName(db)) << "beside it";
    ASSERT_TRUE(d->DgxLoaded());
    EXPECT_EQ(d->DgxObj()->Databaze(), db);
}

// Each drawing linked to a database of its own, drawing 0's beside the drawings or in another folder, each
// database with a point only it has: the merged drawing's list takes drawing 0's point and not drawing 1's,
// and its descriptor names drawing 0's database by its path relative to the merged drawing's folder.
TEST_F(PorovQYDVfk, TheMergedDrawingTakesThePointsOfThePickedDrawingsDatabase) {
    OpenCopy("vfkDveDb1");
    const std::string slozka = platform::ExtractFilePath(platform::ExpandFileName(G->SourceName()));
    // A copy of the sample's database with a copy of a point of a survey sketch under a number the sketch
    // does not use.
    const auto databaze = [&](const std::string& db, int32_t cislo) {
        std::filesystem::create_directories(std::filesystem::path(db).parent_path());
        std::filesystem::copy_file(ExportVseDb(), db, std::filesystem::copy_options::overwrite_existing);
        platform::TDbConnection c(db, platform::TDbConnection::TOpen::ReadWrite);
        c.Exec("CREATE TEMP TABLE N AS SELECT * FROM SOBR WHERE ID = (SELECT MIN(ID) FROM SOBR "
               "WHERE STAV_DAT = 0 AND CISLO_ZPMZ > 0)");
        c.Exec("UPDATE N SET ID = ID + 1000000000, CISLO_BODU = " + std::to_string(cislo) +
               ", UPLNE_CISLO = CAST(UPLNE_CISLO AS INTEGER) / 10000 * 10000 + " + std::to_string(cislo));
        c.Exec("INSERT INTO SOBR SELECT * FROM N");
    };
    // The drawing reopened linked to the database.
    const auto pripoj = [&](std::unique_ptr<TGdsPoly>& g, const std::string& db) {
        g->CreateAdoDgx(db, g->SourceName(), 693936, g->Repos()->Hdr0.hdrM.En_KU);
        const std::string file = g->SourceName();
        g.reset();
        g = Open(file, otEdit);
        ASSERT_TRUE(g && g->Repos() && g->Repos()->AdoLnk);
    };
    // The point numbers of the database that the sample's database lacks.
    const auto navic = [](const std::string& db, TAbstractRepos& r) {
        std::vector<TCisloBoduKM> c = CislaBodu(db, r);
        for (const TCisloBoduKM& x : CislaBodu(ExportVseDb(), r))
            std::erase(c, x);
        return c;
    };
    const std::string db1 = slozka + "Export_vse1.sqlite";
    databaze(db1, 9998);
    pripoj(G, db1);
    const std::vector<TCisloBoduKM> jen1 = navic(db1, *G->Repos());
    ASSERT_EQ(jen1.size(), 1u) << "one point that only drawing 1's database has";
    const struct {
        std::string db, klic;
    } radky[] = {
        {"Export_vse0.sqlite", "Export_vse0.sqlite"},
        {"jina/Export_vse0.sqlite", "jina\\Export_vse0.sqlite"},
    };
    for (const auto& radek : radky) {
        SCOPED_TRACE(radek.db);
        const std::string db0 = slozka + radek.db;
        databaze(db0, 9999);
        auto k = Kopie("vfkDveDb0");
        pripoj(k, db0);
        TAbstractRepos& r0 = *k->Repos();
        ASSERT_TRUE(r0.DelObj(r0.St, VfkLinie(r0)));
        ASSERT_GT(NovaVfkLinie(r0, 4716), 0);
        const std::vector<TCisloBoduKM> jen0 = navic(db0, r0);
        ASSERT_EQ(jen0.size(), 1u) << "one point that only drawing 0's database has";
        ASSERT_FALSE(G->Repos()->XSezObj->GetBod(jen0[0]));

        const std::string sloucene = JmenoSPriponou(G->SourceName(), "_N");
        std::filesystem::remove(sloucene);
        ASSERT_EQ(Rozdily(*k).size(), 2u);
        auto d = Open(sloucene, otReadOnly);
        ASSERT_TRUE(d && d->Repos() && d->Repos()->XSezObj);
        EXPECT_TRUE(d->Repos()->XSezObj->GetBod(jen0[0])) << "a point of drawing 0's database";
        EXPECT_FALSE(d->Repos()->XSezObj->GetBod(jen1[0])) << "not one of drawing 1's database";
        const platform::TMemIniFile dgx(platform::FindFileNoCase(platform::ChangeFileExt(sloucene, ".DGX")));
        EXPECT_EQ(dgx.ReadString("START", "DATABASE", ""), radek.klic);
        ASSERT_TRUE(d->DgxLoaded());
        EXPECT_EQ(d->DgxObj()->Databaze(), db0);
    }
}

// A result drawing open under its name is refused before anything is written.
TEST_F(PorovQYDVfk, AnOpenResultDrawingIsRefused) {
    auto k = Kopie("vfkOtevreny");
    ASSERT_GT(NovaVfkLinie(*k->Repos(), 4712), 0);
    TPorovQydVfk p;
    p.Napln(*k->Repos(), k->SourceName(), *G->Repos(), G->SourceName());
    p.NeniVeDruhem();
    ASSERT_FALSE(p.Rozdily().empty());
    const std::string difS = platform::ExpandFileName(JmenoSPriponou(G->SourceName(), "_difS"));
    p.ZapisRozdily(*k, *G);
    auto otevreny = Open(difS, otReadOnly);
    ASSERT_TRUE(otevreny && otevreny->Repos());
    const std::string pred = TTestDir::Read(difS);
    try {
        p.ZapisRozdily(*k, *G);
        ADD_FAILURE() << "an open drawing replaced";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Výkres " + difS + " je otevřen");
    }
    EXPECT_EQ(TTestDir::Read(difS), pred) << "byte for byte";
}

// A drawing closed through its broker while a difference drawing opens (its progress pumps) stops the
// writing; the caller's holds keep both drawings until it has stopped.
TEST_F(PorovQYDVfk, ADrawingClosedWhileAResultDrawingOpensStopsTheWriting) {
    test::TProgressGaugeOnce ukazatel;
    auto k = Kopie("vfkZavreny");
    ASSERT_GT(NovaVfkLinie(*k->Repos(), 4714), 0);
    TPorovQydVfk p;
    p.Napln(*k->Repos(), k->SourceName(), *G->Repos(), G->SourceName());
    p.NeniVeDruhem();
    ASSERT_FALSE(p.Rozdily().empty());
    const std::string difN = JmenoSPriponou(k->SourceName(), "_difN");
    std::filesystem::remove(difN);
    TGdsPoly* vyk0 = k.get();
    Broker.InsertComponent(std::move(k));
    ukazatel.OnFirst = [&] { Broker.DelGDS(vyk0, true, true); };
    const std::string difS = JmenoSPriponou(G->SourceName(), "_difS");
    {
        const TPassHold<TGDSource> hold0(*vyk0), hold1(*G);
        CreateProgressList(nullptr, &ukazatel);
        try {
            p.ZapisRozdily(*vyk0, *G);
            ADD_FAILURE() << "a closed drawing not told";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Výkres " + vyk0->SourceName() + " byl zavřen");
        }
        FreeProgressList();
        EXPECT_TRUE(vyk0->Leaving()) << "closed while the first drawing opened";
    }
    for (const std::string& f : {difS, platform::ChangeFileExt(difS, ".DGX"), difN})
        EXPECT_TRUE(platform::FindFileNoCase(f).empty()) << f << ": nothing left of the drawing being written";
}

// The merged drawing cut short: a fault of the database while it is filled leaves none of its files (the
// difference drawings before it stay); drawing 1 without its descriptor leaves the merged drawing without
// one and says so.
TEST_F(PorovQYDVfk, AMergedDrawingCutShortLeavesNoPartOfItAndAMissingDescriptorIsTold) {
    OpenCopy("vfkPreruseni1");
    auto k = Kopie("vfkPreruseni0");
    ASSERT_GT(NovaVfkLinie(*k->Repos(), 4715), 0);
    ASSERT_TRUE(G->Repos()->XSezObj && k->Repos()->AdoLnk);
    TBodyBezCisla body(*k->Repos()->AdoLnk, *G->Repos()->XSezObj);
    const std::string sloucene = platform::ExpandFileName(JmenoSPriponou(G->SourceName(), "_N"));
    const std::string dgx1 = platform::ChangeFileExt(G->SourceName(), ".DGX");
    const auto zapis = [&] {
        TPorovQydVfk p;
        p.Napln(*k->Repos(), k->SourceName(), *G->Repos(), G->SourceName());
        p.NeniVeDruhem();
        const TOdkaz0 odkaz(*k, &body);
        try {
            p.ZapisRozdily(*k, *G);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    body.Pri = [] { throw std::runtime_error("databáze nečitelná"); };
    EXPECT_EQ(zapis(), "databáze nečitelná");
    body.Pri = nullptr;
    EXPECT_LT(Broker.FindSourceName(sloucene), 0) << "closed";
    for (const std::string& f : {sloucene, platform::ChangeFileExt(sloucene, ".DGX")})
        EXPECT_TRUE(platform::FindFileNoCase(f).empty()) << f;
    EXPECT_FALSE(platform::FindFileNoCase(JmenoSPriponou(k->SourceName(), "_difN")).empty());

    ASSERT_FALSE(platform::FindFileNoCase(dgx1).empty());
    RemoveFile(dgx1);
    EXPECT_EQ(zapis(), "Chybí soubor " + dgx1 + ", výkres " + sloucene + " je bez odkazu na databázi");
    EXPECT_TRUE(std::filesystem::exists(sloucene)) << "the merged drawing itself is whole";
    EXPECT_TRUE(platform::FindFileNoCase(platform::ChangeFileExt(sloucene, ".DGX")).empty());
}

// The drawing's database changed in its settings to one that does not open: the old link is freed and the
// store keeps none, so the comparison refuses the drawing instead of reading the freed link.
TEST_F(PorovQYDVfk, ADatabaseThatDoesNotOpenLeavesNoLinkAndTheComparisonIsRefused) {
    auto k = Kopie("vfkBezDb");
    ASSERT_TRUE(k->Repos()->AdoLnk);
    ASSERT_TRUE(k->DgxLoaded());
    k->DgxObj()->SetDatabaze(platform::ExtractFilePath(k->SourceName()) + "zadna/nic.sqlite");
    k->TestDbf();
    EXPECT_EQ(k->Repos()->AdoLnk, nullptr);
    TPorovQydVfk p;
    try {
        p.Napln(*k->Repos(), k->SourceName(), *G->Repos(), G->SourceName());
        ADD_FAILURE() << "a drawing without its database compared";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Porovnání kresby z VFK potřebuje oba výkresy připojené k databázi VFK");
    }
}

// Two versions of the family are refused before anything is read, a drawing without its work database too.
TEST_F(PorovQYDVfk, DrawingsOfTwoVersionsOrWithoutTheirDatabaseAreRefused) {
    TPorovQydVfk p;
    const auto zprava = [&](const std::string& file0, TAbstractRepos& vyk1) {
        try {
            p.Napln(*G->Repos(), file0, vyk1, G->SourceName());
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    const std::string ext = platform::ExtractFileExt(G->SourceName());
    EXPECT_EQ(zprava(ext == ".QYD" ? "a/jiny.QY15" : "a/jiny.QYD", *G->Repos()),
              "Porovnavat lze pouze vykresy stejneho typu!");
    auto bez = Open(WriteBytes("bez/p" + ext, OneLineDrawing(0, 0, 100, 0)), otEdit);
    ASSERT_TRUE(bez && bez->Repos());
    EXPECT_EQ(zprava(G->SourceName(), *bez->Repos()),
              "Porovnání kresby z VFK potřebuje oba výkresy připojené k databázi VFK");
    p.NeniVeDruhem();
    EXPECT_TRUE(p.Rozdily().empty());
}

} // namespace tarvo::test
