// The plan data on the drawing of the outside VFK sample, linked to its work database: the candidates, the
// old parcel's data, and a plan dividing parcel 1444 whose parts python computes exactly.
#include "geomplan/UGpDataObj.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "foundation/SIGLIB_CodePage.h"
#include "geomplan/DBgrType.h"
#include "cadastre/register/LyxDm.h"
#include "geomplan/GpGroma.h"
#include "geomplan/GpIdentPK.h"
#include "geomplan/GpVykaz.h"
#include "store/DWorkObj.h"
#include "platform/testsupport/TestFiles.h"
#include "platform/xlsx/Xlsx.h"
#include "platform/Path.h"

#include "geomplan/tests/GpFixture.h" // Val
#include "geomplan/tests/GpSampleDrawing.h"
#include "store/DWorkObj_Areal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace tarvo::test {
namespace {

using UGpSampleTest = GpSampleTest;

const TGpKandidat* Find(const std::vector<TGpKandidat>& k, const std::string& text) {
    const auto i = std::find_if(k.begin(), k.end(), [&](const TGpKandidat& c) { return c.Text == text; });
    return i == k.end() ? nullptr : &*i;
}

// The divided drawing's candidates as the window takes them (1444 is still one area there), 1444 chosen.
const TGpKandidat* Vyber1444(TUGpDataObj& o, std::vector<TGpKandidat>& k) {
    k = o.MoznePlochy(o.PloKn, 2, 63, false, 0);
    const TGpKandidat* p = Find(k, "  1444.000 *");
    if (p) {
        o.PloKn->Rec(p->Obj)->PloStat = 1;
        o.ListKN = {p->Obj};
    }
    return p;
}

TEST_F(UGpSampleTest, TheCandidatesAreTheDrawingsAreasAllFoundInTheWorkDatabase) {
    TUGpDataObj o;
    o.SetGds(G.get());
    ASSERT_TRUE(o.MaDbLink());
    EXPECT_TRUE(o.JeTestMdb) << "a new plan on a drawing with its database checks against it";
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 1, 63, false, 0);
    EXPECT_GT(k.size(), 100u);
    EXPECT_EQ(std::count_if(k.begin(), k.end(),
                            [](const TGpKandidat& c) { return c.Text.find("MDB=?") != std::string::npos; }),
              0);
    EXPECT_EQ(std::count_if(k.begin(), k.end(), [](const TGpKandidat& c) { return c.Text == "  1444.000"; }),
              1);

    // Parcel 1444 chosen: its registered area, land kind and title deed from the work database.
    const TGpKandidat* p1444 = Find(k, "  1444.000");
    ASSERT_TRUE(p1444);
    o.PloKn->Rec(p1444->Obj)->PloStat = 1;
    o.ListKN = {p1444->Obj};
    o.StartDily();
    o.StareKN();
    ASSERT_EQ(o.GplKn->Count(), 1);
    const TGpPloMemRecN& p = o.GplKn->Rec(0);
    EXPECT_EQ(Val(p.ci2.ID_PAR), 3168983306);
    EXPECT_EQ(Val(p.PloUz), 1545) << "the registered area";
    EXPECT_EQ(o.GplKn->SumPlUz, 1545);
    EXPECT_EQ(Val(p.ci2.DRUPOZ), 2);
    EXPECT_EQ(Val(p.kval), 0);
    EXPECT_EQ(Val(p.LvN), 319) << "the title deed's number (ogrinfo: CISLO_TEL of its TEL_ID 674700306)";
}

// An easement plan on the sample: its candidates are the centroid entries, a PK parcel the database lacks is
// offered with "MDB=?" only while the database test is off, and a PK parcel taken by the identification
// gets its title deed from the title-deed table (-1, unknown, without one).
TEST_F(UGpSampleTest, AnEasementPlansPkParcelsAreCheckedAgainstTheDatabase) {
    OpenCopy("Export_vse_vb");
    ASSERT_FALSE(HasFatalFailure());
    const TDRect& lim = G->Repos()->Limits();
    AddCentroid(*G->Repos(), MakeNParCis(0, 693936, 3, 0, 0, 0, 99999, 2),
                {(lim.X1 + lim.X2) / 2, (lim.Y1 + lim.Y2) / 2});
    TUGpDataObj o;
    o.SetGds(G.get());
    ASSERT_TRUE(o.MaDbLink());
    // The plan is kept beside the drawings of the folder, which the other tests open: it leaves as an
    // ordinary plan, the database link as it was.
    struct TZpet {
        TUGpDataObj& o;
        bool telT;
        ~TZpet() {
            o.FAgp->GpSpecial = 0;
            o.FAdoLnk->DM1->JeTelT = telT;
        }
    } zpet{o, o.FAdoLnk->DM1->JeTelT};
    o.FAgp->GpSpecial = 1;
    G->Repos()->CreateCentrIdx();
    const auto missing = [&] {
        const std::vector<TGpKandidat> pk = o.MoznePlochy(o.PloPk, 0, 0, true, 0);
        const auto i = std::find_if(pk.begin(), pk.end(), [](const TGpKandidat& c) {
            return c.Text.find("99999") != std::string::npos;
        });
        return i == pk.end() ? std::string("(not offered)") : i->Text;
    };
    o.JeTestMdb = false;
    EXPECT_EQ(missing(), "  99999.000  MDB=?");
    o.JeTestMdb = true;
    EXPECT_EQ(missing(), "(not offered)");

    const std::vector<TGpKandidat> kn = o.MoznePlochy(o.PloKn, 0, 0, false, 0);
    const TGpKandidat* p1444 = Find(kn, "  1444.000");
    ASSERT_TRUE(p1444);
    for (const bool telT : {true, false}) {
        o.FAdoLnk->DM1->JeTelT = telT;
        o.StartDily();
        TGpIdentPK walk(o);
        EXPECT_EQ(walk.Prijmi({p1444->Obj}), std::vector<int32_t>{p1444->Obj});
        ASSERT_EQ(o.GplPk->Count(), 1);
        EXPECT_EQ(Val(o.GplPk->Rec(0).LvN), telT ? 319 : -1)
            << (telT ? "the title deed's number" : "unknown");
        EXPECT_EQ(o.dily.Count(), 1);
    }
}

TEST_F(UGpSampleTest, TheDrawingsPlanIsBoundByItsDrawingAndSavedWhenTheDrawingGoes) {
    WorkGdsPorts().NewGpData = &NewUGpData;
    G->InitGP();
    ASSERT_TRUE(G->aGP);
    EXPECT_EQ(WorkGdsCtx().UGpDataGds, G.get());
    EXPECT_EQ(WorkGdsCtx().UGpData.get(), G->aGP);
    const std::string file = G->aGP->FileName();
    ASSERT_FALSE(file.empty());
    std::filesystem::remove(file);
    G.reset();
    EXPECT_TRUE(std::filesystem::exists(file)) << "saved with the drawing";
    EXPECT_FALSE(WorkGdsCtx().UGpData) << "nothing left to save it again";
}

// The plan's parcels and parts of the divided drawing, 1444 chosen; false when it is not a candidate.
bool Parts1444(TUGpDataObj& o, TGdsPoly* drawing) {
    o.SetGds(drawing);
    std::vector<TGpKandidat> k;
    if (!Vyber1444(o, k))
        return false;
    o.StartDily();
    o.StareKN();
    o.NoveKN();
    o.NoveDily();
    return true;
}

TEST_F(UGpSampleTest, ANewBoundaryAcrossAParcelMakesTwoPartsBalancedToItsRegisteredArea) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    Divide1444();
    if (HasFatalFailure())
        return;
    TUGpDataObj o;
    o.SetGds(G.get());
    std::vector<TGpKandidat> k;
    const TGpKandidat* p1444 = Vyber1444(o, k);
    ASSERT_TRUE(p1444);
    EXPECT_FALSE(Find(k, "  1444.001 +")) << "the new parcels are not in the old state";
    o.StartDily();
    o.StareKN();
    ASSERT_EQ(o.GplKn->Count(), 1);
    EXPECT_EQ(Val(o.GplKn->Rec(0).PloUz), 1545);
    o.NoveKN();
    ASSERT_EQ(o.GplKnN->Count(), 2) << "1444 ceases, 1444/1 and 1444/2 are new";
    TAbstractRepos& r = *G->Repos();
    for (int32_t i = 0; i < 2; ++i) {
        const TGpPloMemRecN& n = o.GplKnN->Rec(i);
        EXPECT_EQ(NParCisToVfkA(n.ci2.ccN).POD, i + 1);
        EXPECT_EQ(o.PloKnN->DpInAreal(r.TrObj->LP_DP(i == 0 ? GpSample1444::North : GpSample1444::South),
                                      nullptr, true, false),
                  Val(n.ind_))
            << "1444/1 in the north";
    }
    o.NoveDily();
    ASSERT_EQ(o.dily.Count(), 2);

    const std::vector<TOracleDil> oracle = OracleDily(o, 1545, Root.Path);
    ASSERT_EQ(oracle.size(), 2u) << "python's answer";
    int32_t oldRows = 0, newRows[2] = {};
    for (int32_t i = 0; i < 2; ++i) {
        const TDilPlochGPN d = PartAt(o.dily, i);
        char pDil[32];
        std::snprintf(pDil, sizeof pDil, "%.2f", d.pDil);
        EXPECT_EQ(pDil, oracle[size_t(i)].Dil) << "part " << i;
        EXPECT_EQ(Val(d.ciKn.ind), p1444->Obj) << "both parts of 1444";
        oldRows += d.IndKn == 0;
        if (d.IndKnN >= 0 && d.IndKnN < 2)
            ++newRows[d.IndKnN];
    }
    EXPECT_EQ(oldRows, 1) << "1444 on one part row";
    EXPECT_EQ(newRows[0], 1);
    EXPECT_EQ(newRows[1], 1);

    // Both new parcels adjustable: the parts' used areas follow the rule and make up 1545.
    for (int32_t i = 0; i < 2; ++i)
        o.GplKnN->Rec(i).kval = 0;
    o.VypocetVymer0();
    int32_t sum = 0;
    for (int32_t i = 0; i < 2; ++i) {
        const TDilPlochGPN d = PartAt(o.dily, i);
        EXPECT_EQ(Val(d.pDilUz), oracle[size_t(i)].Uz) << "part " << i;
        sum += d.pDilUz;
    }
    EXPECT_EQ(sum, 1545);

    // The statement: 1444 ceases, each new parcel on its own row with its part.
    TvorVykaz(o, {});
    TGpDataObj& gp = *o.FAgp;
    std::vector<std::string> rows;
    for (int32_t i = 0; i < gp.Vykaz.Count(); ++i) {
        const auto* b = static_cast<const uint8_t*>(gp.Vykaz.GetRecPtr(i));
        std::string s;
        for (int32_t c : {0, 5, 12, 15, 16, 17})
            s += AnsiToUtf8(ShortStrAt(b, VykazCols[size_t(c)])) + "|";
        rows.push_back(s);
    }
    const auto area = [&](int32_t i) {
        const std::array<std::string, 3> f = VymeraHaAM(oracle[size_t(i)].Uz);
        return f[0] + "|" + f[1] + "|" + f[2] + "|";
    };
    EXPECT_EQ(rows, (std::vector<std::string>{"1444|zaniká|||||", "|1444/1|1444|" + area(0),
                                              "|1444/2|1444|" + area(1), "||||||"}));
}

// The area workbook of the divided 1444, read back by openpyxl: a row for each part with the old parcel on
// the first, the parts' balanced areas as python computes them, the totals, the closing row at the foot of
// the page; each further computation takes the next free name, a template without its job row writes none.
TEST_F(UGpSampleTest, TheAreaWorkbookWritesTheGroupBesideTheDrawing) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";
    Divide1444();
    if (HasFatalFailure())
        return;
    const std::string templates = Root.Dir("app/TemplateXLS");
    std::filesystem::copy_file(TARVO_PROGRAM_DIR "/TemplateXLS/Vypocetvymer.xlsx",
                               templates + "/Vypocetvymer.xlsx");
    TUGpDataObj o;
    ASSERT_TRUE(Parts1444(o, G.get()));
    for (int32_t i = 0; i < 2; ++i)
        o.GplKnN->Rec(i).kval = 0;
    const std::vector<TOracleDil> oracle = OracleDily(o, 1545, Root.Path);
    ASSERT_EQ(oracle.size(), 2u);
    o.VypocetVymer0();
    const std::string folder = platform::ExtractFilePath(G->Repos()->GetFileName());
    const std::string py =
        Root.Write("rows.py", "import sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\n"
                              "print('|'.join(wb.sheetnames))\nws = wb.active\n"
                              "for r in range(1, ws.max_row + 1):\n"
                              "    v = ['' if ws.cell(r, c).value is None else str(ws.cell(r, c).value)"
                              " for c in range(2, 22)]\n"
                              "    if any(v): print(r, '|'.join(v))\n");
    const auto rows = [&](const std::string& file) {
        std::vector<std::string> lines;
        std::istringstream in(RunTool("/usr/bin/python3 '" + py + "' '" + folder + file + "'"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    };
    const std::vector<std::string> b = rows("vymery.xlsx");
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b[0], "Výpočet výměr");
    const auto row = [&](const std::string& text) {
        const auto it = std::find_if(b.begin(), b.end(),
                                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return it == b.end() ? std::string() : it->substr(it->find(' ') + 1);
    };
    // The part rows and the group's sum row under them, as the sheet holds them: the old parcel's registered
    // area on the first part, the graphic areas, the correction (none on the second part: its cells stay
    // empty) and the used areas python computes; the sums of the old, graphic, corrected and used areas.
    std::vector<std::string> parts;
    std::string sum;
    for (size_t i = 0; i < b.size(); ++i)
        if (b[i].find("|1444/") != std::string::npos) {
            parts.push_back(b[i].substr(b[i].find(' ') + 1));
            sum = i + 1 < b.size() ? b[i + 1].substr(b[i + 1].find(' ') + 1) : std::string();
        }
    EXPECT_EQ(oracle[0].Uz, 887);
    EXPECT_EQ(oracle[1].Uz, 658);
    ASSERT_EQ(parts, (std::vector<std::string>{"1|1444||15|45||1444/1|0||8|88||8|88|||-1||8|87",
                                               "||||||1444/2|0||6|58||6|58|||||6|58"}));
    EXPECT_EQ(sum, "|||15|45||||||||15|46|||-1||15|45") << "the group's sums";
    EXPECT_EQ(row("dosavadní stav"), "|||-15|45|dosavadní stav" + std::string(14, '|'));
    EXPECT_EQ(row("nový stav"), "|||+15|45|nový stav" + std::string(14, '|'));
    EXPECT_EQ(row("rozdíl"), "||||0|rozdíl" + std::string(14, '|')) << "a balanced group's difference";
    EXPECT_NE(row("Číslo zakázky: "), "");
    const std::string closing = *std::find_if(
        b.begin(), b.end(), [](const std::string& l) { return l.find("Vypracoval:") != std::string::npos; });
    EXPECT_GE(std::stoi(closing), 59) << "filler rows down to the foot of the page";

    o.VypocetVymer0();
    EXPECT_TRUE(std::filesystem::exists(folder + "vymery_v01.xlsx"));
    platform::TXlsxBook t;
    t.Open(templates + "/Vypocetvymer.xlsx");
    const platform::TXlsxRange u = t.UsedRange(1);
    for (int32_t r = u.Row; r < u.Row + u.Rows; ++r)
        if (t.CellText(1, r, 1) == "!$_ZAK_D")
            t.SetText(1, r, 1, "");
    t.Save(templates + "/Vypocetvymer.xlsx");
    o.VypocetVymer0();
    const std::vector<std::string> c = rows("vymery_v02.xlsx");
    ASSERT_GT(c.size(), 4u);
    EXPECT_TRUE(std::none_of(c.begin(), c.end(),
                             [](const std::string& l) { return l.find("zakázky") != std::string::npos; }));
    EXPECT_EQ(c[4].substr(c[4].find(' ') + 1), parts[0]) << "the part rows right after the heading";

    // Every name taken: nothing is saved and the message names the folder.
    for (int32_t v = 3; v <= 1000; ++v) {
        char name[32];
        std::snprintf(name, sizeof name, "vymery_v%02d.xlsx", v);
        std::ofstream(folder + name) << "x";
    }
    TGpRecordingDialogs dialogs;
    TWorkGdsDialogs* const was = std::exchange(WorkGdsPorts().Dialogs, &dialogs);
    o.VypocetVymer0();
    WorkGdsPorts().Dialogs = was;
    EXPECT_FALSE(std::filesystem::exists(folder + "vymery_v1001.xlsx"));
    ASSERT_EQ(dialogs.Shown.size(), 1u);
    EXPECT_NE(dialogs.Shown[0].find("vymery_v1000.xlsx"), std::string::npos) << dialogs.Shown[0];
    EXPECT_NE(dialogs.Shown[0].find("ve složce " + folder.substr(0, 8)), std::string::npos) << dialogs.Shown[0];
}

TEST_F(UGpSampleTest, ACancelledBoundaryMergesTwoParcelsWithAPartOfEach) {
    OpenCopy("Export_vse_gp");
    ASSERT_FALSE(HasFatalFailure());
    TAbstractRepos& r = *G->Repos();
    TNParCisRec soused;
    {
        TUGpDataObj probe;
        probe.SetGds(G.get());
        probe.MoznePlochy(probe.PloKn, 2, 63, false, 0);
        const int32_t nb =
            probe.PloKn->DpInAreal(r.TrObj->LP_DP(GpSample1444::Neighbour), nullptr, true, false);
        ASSERT_GE(nb, 0);
        soused = probe.PloKn->Rec(nb)->Pom1_.ccN;
    }
    // The boundary between 1444 and its neighbour cancelled, both numbers ceasing, one new parcel 1444/5.
    ASSERT_TRUE(r.LFeaM->GotoName("HP rušená"));
    const uint16_t rusena = r.LFeaM->aFeat().IDF;
    int32_t cancelled = 0;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjekt(r.wSt)) {
        TElemObj& e = *r.wSt.ActObj;
        if (e.nVertex() == 2 && e.GetLXY(0) == GpSample1444::WestFrom &&
            e.GetLXY(1) == GpSample1444::WestTo) {
            e.SetIdfEl(rusena);
            r.SaveElement(e, false);
            ++cancelled;
        }
    }
    ASSERT_EQ(cancelled, 1);
    ASSERT_EQ(MarkCeasing(r, MakeNParCis(0, 693936, 0, 0, 0, 0, 1444, 2)), 1);
    ASSERT_EQ(MarkCeasing(r, soused), 1);
    AddCentroid(r, MakeNParCis(cf_Plus, 693936, 0, 0, 0, 5, 1444, 2), r.TrObj->LP_DP(GpSample1444::North));
    // The store's area builds see the new feature of an existing line once the drawing is opened again.
    const std::string copy = G->SourceName();
    G.reset();
    G = Open(copy, otEdit);
    TUGpDataObj o;
    o.SetGds(G.get());

    // The old state keeps both parcels; the new one is their union, cut into one part of each.
    const std::vector<TGpKandidat> k = o.MoznePlochy(o.PloKn, 2, 63, false, 0);
    for (const std::string& text : {std::string("  1444.000 *"), KandidatText(soused, true) + " *"}) {
        const TGpKandidat* c = Find(k, text);
        ASSERT_TRUE(c) << text;
        o.PloKn->Rec(c->Obj)->PloStat = 1;
        o.ListKN.push_back(c->Obj);
    }
    o.StartDily();
    o.StareKN();
    ASSERT_EQ(o.GplKn->Count(), 2);
    o.NoveKN();
    ASSERT_EQ(o.GplKnN->Count(), 1);
    EXPECT_EQ(NParCisToVfkA(o.GplKnN->Rec(0).ci2.ccN).POD, 5);
    o.NoveDily();
    ASSERT_EQ(o.dily.Count(), 2) << "a part of each old parcel";
    const TDilPlochGPN a = PartAt(o.dily, 0), b = PartAt(o.dily, 1);
    EXPECT_FALSE(a.ciKn.ccN == b.ciKn.ccN);
    EXPECT_TRUE(a.ciKnN.ccN == b.ciKnN.ccN);
    o.GplKnN->Rec(0).kval = 0;
    o.VypocetVymer0();
    EXPECT_EQ(PartAt(o.dily, 0).pDilUz + PartAt(o.dily, 1).pDilUz, o.GplKn->SumPlUz)
        << "the registered areas of both";
}

TEST_F(UGpSampleTest, TheGromaFileOfTheDividedParcelHoldsItsSettingsStatesAndParts) {
    Divide1444();
    if (HasFatalFailure())
        return;
    TUGpDataObj o;
    ASSERT_TRUE(Parts1444(o, G.get()));
    ASSERT_EQ(o.dily.Count(), 2);
    // The code lists beside the program; the kinds as the tables' pop-ups set them; 1444/1 of a graphic area,
    // 1444/2 of coordinates.
    std::filesystem::copy(TARVO_PROGRAM_DIR "/VfkCisel", FilesCtx().DataDir + "VfkCisel");
    ResetDmLyx();
    DmLyx().NactiCislnikyVFK();
    o.GplKn->Rec(0).ci2.DRUPOZ = 2;
    o.GplKn->Rec(0).ci2.ZPVYPA = 2;
    o.GplKnN->Rec(0).ci2.DRUPOZ = 13;
    o.GplKnN->Rec(1).ci2.DRUPOZ = 14;
    o.GplKnN->Rec(0).kval = 0;
    o.GplKnN->Rec(1).kval = 2;
    std::vector<std::string> expected = {
        "[Header]", "Application=Groma", "Module=GP", "File=ParcList", "FileVersion=1",
        "",         "[Settings]",        "Nazev=",    "Zhotovil=\"\""};
    for (const char* l : {"Cislo=",
                          "Okres=",
                          "Obec=",
                          "Ku=",
                          "CilsoKu=693936",
                          "NazevKu=",
                          "CisloZpmz=0",
                          "Ml=",
                          "Hranice=",
                          "Pristroj=",
                          "Zameril=",
                          "ZamerilDatum=",
                          "Vypocetl=",
                          "VypocetlDatum=",
                          "Overil=",
                          "OverilDatum=",
                          "OverilCislo=",
                          "Potvrdil=",
                          "PotvrdilDatum=",
                          "PotvrdilCislo=",
                          "DuvodZmeny=",
                          "Objednatel=",
                          "Nadpis=0",
                          "SourSystem=0",
                          "TypMapy=1",
                          "KodKvality=3",
                          "SingleOwner=0",
                          "VecneBremeno=0",
                          "CorrectOldStateSum=0",
                          "KnInBrackets=0",
                          "CorrectOldStateSumParagraph=",
                          "ReportCorrectOldStateSum=1",
                          "ReportMergeDpeParcs=1",
                          "ReportOwnersManualId=0",
                          "BpejAdjust=1",
                          "CorrectInComparison=0",
                          "CorrectInComparisonParagraph=",
                          "",
                          "[MapSheets]",
                          "TYPE=KN,NAME=\"\",SCALE=1000,SD=0.00,SV=0.00,P=0.00",
                          "TYPE=DPE,NAME=\"\",SCALE=2880,SD=0.00,SV=0.00,P=0.00",
                          "",
                          "[OldState]"})
        expected.emplace_back(l);
    expected.push_back("PARC=1444,AREA=1545,QUALITY=\"0 - graficky\",PARCTYPE=\"orná "
                       "půda\",USAGE=\"školka\",LVNUM=319,PARID=\"\","
                       "CORR=0,DISAPPEAR=2");
    for (const char* l :
         {"", "[NewState]",
          "PARC=1444/1,AREA=0,DETTYPE=\"0 - graficky\",PARCTYPE=\"zast. "
          "plocha\",USAGE=\"\",NOADJ=0,NEWOWNER=\"\"",
          "PARC=1444/2,AREA=658,DETTYPE=\"2 - S-JTSK\",PARCTYPE=\"ostatní "
          "plochy\",USAGE=\"\",NOADJ=0,NEWOWNER=\"\"",
          "", "[KN]",
          "OLDPARC=1444,NEWPARC=1444/1,PART=,AREA1=888,DETTYPE1=\"0 - graficky\",AREA2=888,DETTYPE2=\"0 - "
          "graficky\",MAPSHEET=\"\",ADJ=2",
          "OLDPARC=1444,NEWPARC=1444/2,PART=,AREA1=658,DETTYPE1=\"2 - S-JTSK\",AREA2=658,DETTYPE2=\"0 - "
          "graficky\",MAPSHEET=\"\",ADJ=2",
          "", "[DPE]", "", "[DPEParts]", "", "[Texts]"})
        expected.emplace_back(l);
    const std::vector<std::string> lines = DoGromy(o);
    ResetDmLyx();
    for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i)
        EXPECT_EQ(i < lines.size() ? lines[i] : "<none>", i < expected.size() ? expected[i] : "<none>")
            << "line " << i + 1;
}

} // namespace
} // namespace tarvo::test
