// The soil-quality map of the outside VFK sample's drawing written as a VFK change file: one boundary line
// cancelled in VFK editing and one new code text, read back by our VFK reader and by GDAL.
#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/db/DmKnA.h"
#include "cadastre/vfk/VFKOBJ.h"
#include "geomplan/tests/GpBonExport.h"
#include "cadastre/vfkexp/VfkExp.h"     // VfkBaseKod
#include "cadastre/vfkexp/VfkExp_Gds.h" // VfkExpCentroid
#include "display/tests/FakeFontLib.h"
#include "platform/Exception.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "transform/Klad2880.h"  // List2880Bodu
#include "transform/ListJTSK.h" // KodyListuBodu

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>

namespace tarvo::test {

using ExpVfkBonityTest = GpBonExportTest;

TEST_F(ExpVfkBonityTest, CancelledLineAndNewCodeTextAsGdalAndOurReaderReadThem) {
    const auto lines = Hranice();
    ASSERT_GT(lines.size(), 2u);
    const auto [cancelled, cancelledId] = lines[0];
    ASSERT_GT(cancelledId, 0);
    Flag(cancelled, 0x1000);
    const TDPoint at = DRectCenter(G->Repos()->Limits());
    NovyKod("Šťáva", at);

    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    auto* link = dynamic_cast<TAdoEnLink*>(G->DbLink());
    ASSERT_TRUE(link && link->DM1);
    EXPECT_FALSE(link->DM1->DbKN->InTransaction()) << "the export reads only while it writes";
    b.ZrusVyberBon();
    b.OznacBon();
    // The lines come from the exchange file: marked, not counted; the new text counts.
    EXPECT_EQ(b.SelKre, 0);
    EXPECT_EQ(b.nCent, 1);
    EXPECT_TRUE(b.LzeExportovat());
    b.PlochyBon();
    EXPECT_EQ(b.VyberOznacene(), int32_t(lines.size()) + 1);
    EXPECT_EQ(R().SelObjCount(), int32_t(lines.size()) + 1);
    EXPECT_EQ(b.Popis().rfind("Elementy pro export Linie=0 Popis=1", 0), 0u) << b.Popis();

    // The new rows: every other boundary line with its two codes.
    int32_t withCodes = 0;
    for (const auto& [n, id] : lines) {
        const uint8_t* rec = nullptr;
        if (n != cancelled && R().GotoElInd(n, R().wSt) && R().wSt.ActObj->GetPElAtr(4201, rec) >= 0)
            withCodes += (LoadBytes<int32_t>(rec + 4) != 0 || LoadBytes<int32_t>(rec + 8) != 0) ? 1 : 0;
    }
    ASSERT_GT(withCodes, 0);

    for (const bool utf8 : {true, false}) {
        const std::string file = Root.Path + (utf8 ? "/bon_utf8.vfk" : "/bon_iso.vfk");
        TExpVfkBonity x(*G);
        ASSERT_EQ(x.Aktivuj(), 0);
        x.Export(file, utf8);
        EXPECT_FALSE(link->DM1->DbKN->InTransaction());
        const std::map<std::string, int32_t> back = ReadBack(file);
        EXPECT_EQ(back.at("HBPEJ"), withCodes + 1);
        EXPECT_EQ(back.at("OBPEJ"), 1);
        const std::string bytes = ReadTestFile(file);
        EXPECT_NE(bytes.find(utf8 ? "&HCODEPAGE;\"UTF-8\"" : "&HCODEPAGE;\"WE8ISO8859P2\""), std::string::npos);
        EXPECT_NE(bytes.find("&HJMENO;\"Lyx_Bon\""), std::string::npos);
        EXPECT_EQ(bytes.substr(bytes.size() - 4), "&K\r\n");

        if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
            continue;
        const std::string db = Root.Path + (utf8 ? "/bon_utf8.db" : "/bon_iso.db");
        const std::string env = "OGR_VFK_DB_NAME='" + db + "' ";
        const std::string summary = RunTool(env + "ogrinfo -ro -so '" + file + "' 2>&1");
        for (const char* layer : {"HBPEJ", "OBPEJ", "SBM", "SOBR", "SPOL"})
            EXPECT_NE(summary.find(std::string(": ") + layer + " "), std::string::npos) << layer << "\n" << summary;
        platform::TDbConnection gdal(db, platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement q = gdal.Prepare(
            "SELECT (SELECT COUNT(*) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 1), "
            "(SELECT MIN(ID) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 1), "
            "(SELECT COUNT(*) FROM HBPEJ WHERE PRIZNAK_KONTEXTU = 3), (SELECT TEXT FROM OBPEJ), "
            "(SELECT BPEJ_KOD FROM OBPEJ)");
        ASSERT_TRUE(q.Step());
        EXPECT_EQ(q.ColumnInt64(0), 1);
        EXPECT_EQ(q.ColumnInt64(1), cancelledId);
        EXPECT_EQ(q.ColumnInt64(2), withCodes);
        EXPECT_EQ(q.ColumnText(3), "Šťáva");
        EXPECT_EQ(q.ColumnText(4), "Šťáva");
    }
}

TEST_F(ExpVfkBonityTest, CancelledElementWithoutItsLinkLeavesNoFile) {
    const auto lines = Hranice();
    ASSERT_FALSE(lines.empty());
    const int32_t n = lines[0].first;
    Flag(n, 0x1000);
    ASSERT_TRUE(R().GotoObj_(R().St, n));
    R().St.ActObj->DelElAtr(4106);
    R().St.ActObj->ElStat |= esAll;
    R().SaveElement(*R().St.ActObj, false);
    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    b.OznacBon();
    const std::string file = Root.Path + "/bez.vfk";
    try {
        b.Export(file, true);
        ADD_FAILURE() << "exported";
    } catch (const platform::Exception& e) {
        EXPECT_STREQ(e.what(), "U rušeného elementu chybí vazba na databázi");
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ExpVfkBonityTest, MissingSupportFilesAndTheProposedName) {
    std::filesystem::remove(DataSubDir("Vfk") + "VfkTYPPPD.bin");
    TExpVfkBonity b(*G);
    EXPECT_EQ(b.Aktivuj(), 2);
    EXPECT_EQ(TExpVfkBonity::ChybiSoubor(2), "V adresáři " + AppDir() + " chybí soubor\rVfkTYPPPD.bin");
    EXPECT_EQ(TExpVfkBonity::ChybiSoubor(1), "V adresáři " + AppDir() + " chybí soubor\rVfkStruct.bin a VfkTYPPPD.bin");
    EXPECT_EQ(TExpVfkBonity::NavrhJmena("/data/x/plan.qyd"), "/data/x/plan_imBon.vfk");
}

// Marking without the soil-quality features builds no areas and still marks the code text; a code text whose
// type record is no longer valid is neither marked nor counted.
TEST_F(ExpVfkBonityTest, NoSoilQualityFeaturesBuildNoAreasAndAnExpiredTypeMarksNothing) {
    NovyKod("50100", DRectCenter(R().Limits()));
    int32_t prejmenovano = 0;
    for (const char* name : {"Bonity", "Bonity_Nh", "Bonitní díly"})
        if (R().LFeaM->GotoName(name)) {
            auto* f = static_cast<TFeatureRec*>(R().LFeaM->FM_().GetRecPtr(R().LFeaM->ActFeatPos()));
            f->Name.Assign(std::string("x") + std::to_string(++prejmenovano));
        }
    ASSERT_GT(prejmenovano, 0) << "the catalogue has the features";
    R().LFeaM->RebuildIndexes();
    {
        TExpVfkBonity b(*G);
        ASSERT_EQ(b.Aktivuj(), 0);
        b.ZrusVyberBon();
        b.OznacBon();
        b.PlochyBon();
        EXPECT_FALSE(b.PloBon) << "no areas";
        EXPECT_EQ(b.nCent, 1);
        EXPECT_GE(b.VyberOznacene(), 1);
    }
    TTYPPPDMem types;
    ASSERT_TRUE(LoadVfkTYPPPD(types));
    TVfkTYPPPDrecN t;
    t.kod = 1042;
    ASSERT_TRUE(types.FindTypPPD(t, true));
    std::memcpy(&t, types.GetRecPtr(types.FindInd()), sizeof t);
    t.Platny = false;
    std::memcpy(types.GetRecPtr(types.FindInd()), &t, sizeof t);
    types.SaveToFile(DataSubDir("Vfk") + "VfkTYPPPD.bin");
    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    b.ZrusVyberBon();
    b.OznacBon();
    EXPECT_EQ(b.nCent, 0);
    EXPECT_FALSE(b.LzeExportovat());
    EXPECT_EQ(b.VyberOznacene(), int32_t(Hranice().size())) << "the boundary lines only";
}

TEST(ExpVfkBonityRules, CodesStatesAndBoundaryFeature) {
    EXPECT_EQ(VfkBaseKod(12), 1200);
    EXPECT_EQ(VfkBaseKod(998), 99800);
    EXPECT_EQ(VfkBaseKod(1205), 1205);
    TFeatureRec hr;
    hr.TopN = 3;
    hr.MskT.M = 0x20u << 16;
    TFeatureRec jina;
    jina.TopN = 1;
    jina.MskT.M = 0x20u << 16;
    EXPECT_TRUE(HraniceBon(hr));
    EXPECT_FALSE(HraniceBon(jina));
    EXPECT_EQ(StavBon(0, jina), 2);
    EXPECT_EQ(StavBon(0x800 | 0x1000, hr), 1);
    EXPECT_EQ(StavBon(0x800, hr), 2);
    EXPECT_EQ(StavBon(0x800, TFeatureRec{}), 0);
}

} // namespace tarvo::test

namespace tarvo::test {

// The sample's parcel centroids decoded for the exporter name the parcel rows of their identifiers.
TEST_F(ExpVfkBonityTest, TheDecodedCentroidsNameTheirParcelRows) {
    platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement q =
        db.Prepare("SELECT KMENOVE_CISLO_PAR, IFNULL(PODDELENI_CISLA_PAR, 0), KATUZE_KOD FROM PAR WHERE ID = ?");
    int32_t compared = 0;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({116, 122}), Levels1To127());
    while (R().NextObjektRO(R().wSt) && compared < 50) {
        const TVfkExpCentroid c = VfkExpCentroid(*G, *R().wSt.ActObj);
        if (c.ParId <= 0)
            continue;
        q.Reset();
        q.BindInt64(1, c.ParId);
        ASSERT_TRUE(q.Step()) << c.ParId;
        EXPECT_EQ(c.Kmen, q.ColumnInt64(0)) << c.Cislo;
        EXPECT_EQ(c.Poddeleni, q.ColumnInt64(1)) << c.Cislo;
        EXPECT_EQ(c.Katuze, q.ColumnInt64(2)) << c.Cislo;
        EXPECT_EQ(c.Cislo.rfind(std::to_string(c.Kmen), 0), 0u) << c.Cislo;
        ++compared;
    }
    EXPECT_EQ(compared, 50);
}

} // namespace tarvo::test

namespace tarvo::test {

namespace {

// Points of the drawing's list with a number and a position, at least 1 m apart in turn.
std::vector<TDSezRec_2> ListPoints(TXyzObj0& list, size_t n) {
    std::vector<TDSezRec_2> out;
    for (list.First(); !list.Eof() && out.size() < n; list.Next()) {
        const TDSezRec_2 b = list.XYZData()->ActBod->FBod();
        if ((b.BStatS & 2) && !JeNullDP(b.XYpol) && (out.empty() || DistDP(out.back().XY, b.XY) > 1))
            out.push_back(b);
    }
    return out;
}

// A new line of the sample's first line's type and the feature through the points, numbered as the list
// numbers them; with part the vertices are part points from the exchange file.
int32_t LineThrough(TAbstractRepos& r, uint16_t idf, const std::vector<TDSezRec_2>& pts, bool part) {
    r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({115, 121}), Levels1To127());
    if (!r.NextObjektRO(r.wSt))
        return -1;
    const std::unique_ptr<TElemObj> el = r.wSt.ActObj->CreateToNew();
    el->SetIdfEl(idf);
    for (const TDSezRec_2& b : pts) {
        TLyxDVert_2N v;
        v.XYD = b.XY;
        v.cbN = b.CbN;
        v.KK = b.KK;
        v.XYDpol = b.XYpol;
        v.StatV = 0x8000;
        v.Atr.geo = uint8_t(1 | (part ? 0x20 : 0));
        el->AddVertN(v);
    }
    el->SetCastGP(true);
    el->ElStat |= esAll;
    el->ComputeLimits();
    return r.AddObj(*el);
}

} // namespace

// A point of a line takes its position-change mark (both top bits of the list record's second status word; one
// is not enough) and its protocol line from the drawing's list; the first vertex counts as straight, a later
// vertex of kind 0 starts a part and stays 0 for the joined lines to leave out.
TEST_F(ExpVfkBonityTest, APointOfALineTakesItsChangeMarkAndProtocolLineFromTheList) {
    ASSERT_TRUE(R().XSezObj);
    TXyzObj0& list = *R().XSezObj;
    const std::vector<TDSezRec_2> pts = ListPoints(list, 3);
    ASSERT_EQ(pts.size(), 3u);
    const uint16_t idf = R().LFeaM->Features()[size_t(R().LFeaM->FindLyxFea(1040))].IDF;
    const int32_t n = LineThrough(R(), idf, pts, false);
    ASSERT_GT(n, 0);
    ASSERT_TRUE(R().GotoObj_(R().St, n));
    TElemObj& el = *R().St.ActObj;
    ASSERT_EQ(el.nVertex(), 3);
    const TCisloBoduKM cb = el.GetVeCbKM(1);
    ASSERT_EQ(list.CbCompareKM(&pts[1].CbN, &cb), 0);
    TDSezRec_2 rec = pts[1];
    for (const uint16_t stat : {uint16_t(0x8000), uint16_t(0xC000), uint16_t(0x8000)}) {
        rec.BStatS1 = stat;
        ASSERT_TRUE(list.GetBod(rec.CbN));
        ASSERT_TRUE(list.RewriteBod(rec, nullptr));
        ASSERT_TRUE(list.GetBod(rec.CbN));
        const uint16_t stored = list.XYZData()->ActBod->FBod().BStatS1;
        ASSERT_EQ(stored, stat);
        const std::string line = list.TiskBoduErrPozem(list.XYZData()->ActBod->FBod());
        const TVfkExpElem e = VfkExpElem(*G, el, Feature(el.IdfEl()));
        EXPECT_EQ(e.V[1].Bod.ChangedPos, stat == 0xC000) << stat;
        EXPECT_EQ(e.V[1].Bod.Protokol, line);
        EXPECT_NE(e.V[1].Bod.Protokol.find(list.TiskCisBod(rec.CbN)), std::string::npos) << e.V[1].Bod.Protokol;
    }
    for (const int32_t i : {0, 2})
        el.SetGeom(i, uint8_t(el.GetGeom(i) & 0xF0));
    const TVfkExpElem e = VfkExpElem(*G, el, Feature(el.IdfEl()));
    EXPECT_EQ(e.V[0].Kind, 1);
    EXPECT_EQ(e.V[2].Kind, 0);
}

// New pieces of a boundary line whose part points come from the exchange file go out joined: two pieces
// meeting end to end make one HP row whose SBP points are those of both, the shared one once.
TEST_F(ExpVfkBonityTest, NewPiecesOfABoundaryLineGoOutAsOneJoinedLine) {
    ASSERT_TRUE(R().XSezObj);
    TTYPPPDMem types;
    ASSERT_TRUE(LoadVfkTYPPPD(types));
    // A boundary-line feature whose drawing-object type is planimetric.
    uint16_t idf = 0;
    for (const TFeatureRec& f : R().LFeaM->Features()) {
        TVfkTYPPPDrecN t;
        t.kod = VfkBaseKod(f.LyxFea);
        if (((f.LyxFea >= 201 && f.LyxFea <= 206) || f.LyxFea == 219) && types.FindTypPPD(t, true) && t.Polohopis) {
            idf = f.IDF;
            break;
        }
    }
    ASSERT_NE(idf, 0);
    const std::vector<TDSezRec_2> pts = ListPoints(*R().XSezObj, 3);
    ASSERT_EQ(pts.size(), 3u);
    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    b.ZrusVyberBon();
    ASSERT_GT(LineThrough(R(), idf, {pts[0], pts[1]}, true), 0);
    ASSERT_GT(LineThrough(R(), idf, {pts[1], pts[2]}, true), 0);
    const std::string file = Root.Path + "/spojene.vfk";
    b.Export(file, true);
    const std::map<std::string, int32_t> back = ReadBack(file);
    EXPECT_EQ(back.count("HP") ? back.at("HP") : 0, 1);
    EXPECT_EQ(back.count("SBP") ? back.at("SBP") : 0, 3);
}

// A parcel label set off with an arrow goes with the arrow from the parcel's point towards the label, as long
// as the layout stored it; the number is the label's lettering.
TEST_F(ExpVfkBonityTest, TheArrowOfAParcelLabelIsDecoded) {
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    struct TBezFontu {
        ~TBezFontu() { SetGdsFontLib(nullptr); }
    } bezFontu;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({116, 122}), Levels1To127());
    int32_t n = -1;
    while (n < 0 && R().NextObjektRO(R().wSt))
        if (R().wSt.ActObj->GetFPar_ID() > 0)
            n = int32_t(R().wSt.ActObj->ElInd);
    ASSERT_GE(n, 0);
    ASSERT_TRUE(R().GotoObj_(R().St, n));
    TElemObj& el = *R().St.ActObj;
    const TVfkExpCentroid plain = VfkExpCentroid(*G, el);
    EXPECT_FALSE(plain.HasArrow);
    TParCisVFKA p;
    el.ToNParCisVfk(p);
    EXPECT_EQ(plain.Cislo, p.POD != 0 ? std::to_string(p.PC) + "/" + std::to_string(p.POD) : std::to_string(p.PC));

    const TDPoint at = el.XYD();
    el.SetXYCTxD({at.X + 40, at.Y});
    el.CentrSipka();
    el.CentrKsipka(G->TextFaktor);
    ASSERT_GT(el.CentrKSipDel(), 0);
    const TVfkExpCentroid c = VfkExpCentroid(*G, el);
    ASSERT_TRUE(c.HasArrow);
    EXPECT_NEAR(c.ArrowStart.X, c.Centr.X, 1e-9);
    EXPECT_NEAR(c.ArrowStart.Y, c.Centr.Y, 1e-9);
    // Towards the label, ending before it.
    const double len = std::hypot(c.ArrowEnd.X - c.ArrowStart.X, c.ArrowEnd.Y - c.ArrowStart.Y);
    const double toLabel = std::hypot(c.Label.X - c.Centr.X, c.Label.Y - c.Centr.Y);
    EXPECT_GT(len, 1.7 * G->TextFaktor);
    EXPECT_LT(len, toLabel);
    const double cross = (c.ArrowEnd.X - c.Centr.X) * (c.Label.Y - c.Centr.Y) -
                         (c.ArrowEnd.Y - c.Centr.Y) * (c.Label.X - c.Centr.X);
    EXPECT_NEAR(cross / (len * toLabel), 0, 0.05);
    EXPECT_EQ(c.Cislo, plain.Cislo);
}

} // namespace tarvo::test

namespace tarvo::test {

// The boundary lines of the sample's territory written anew with the marks a user draws on them, and a new
// parcel row of a decoded centroid, as GDAL reads them back: the exchange file names a line's mark in its type
// code (code × 100 + 2, "značka uprostřed"), which the drawing holds as a symbol on the line; a copy of such a
// line with a boundary mark in its middle is written with that code again, because the export associates the
// mark with it when it starts, and a copy without one keeps the plain code. The parcel's map sheet is the
// S-JTSK sheet of its point, through the sheet indexes the program binds.
TEST_F(ExpVfkBonityTest, MarksOnBoundaryLinesAndTheSheetOfAParcelAsGdalReadsThem) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    std::map<int64_t, int32_t> kody; // HP id: its type code in the exchange file
    {
        platform::TDbConnection db(ExportVseDb(), platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement q =
            db.Prepare("SELECT ID, TYPPPD_KOD FROM HP WHERE TYPPPD_KOD IN (20500, 20502, 20600, 20602)");
        while (q.Step())
            kody[q.ColumnInt64(0)] = int32_t(q.ColumnInt64(1));
    }
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({113, 120}), Levels1To127());
    ASSERT_TRUE(R().NextObjektRO(R().wSt));
    const std::unique_ptr<TElemObj> vzor = R().wSt.ActObj->CopyToNew();
    // New copies of a few lines of each code (no exchange-file flag or link, no part points, every point with
    // its position, as a new point needs one), with the boundary's mark in the middle where the code names it.
    std::vector<std::unique_ptr<TElemObj>> nove;
    std::map<int32_t, int32_t> ocekavane;
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({115, 121}), Levels1To127());
    while (R().NextObjektRO(R().wSt)) {
        const TElemObj& el = *R().wSt.ActObj;
        const auto k = kody.find(el.GetElAtrI64(4101));
        if (k == kody.end() || ocekavane[k->second] == 4 || el.nVertex() < 2)
            continue;
        bool polohy = true;
        for (int32_t i = 0; i < el.nVertex(); ++i)
            polohy = polohy && !IsUndefDPoint(el.GetXYpol(i));
        if (!polohy)
            continue;
        std::unique_ptr<TElemObj> c = el.CopyToNew();
        c->DelElAtr(4101);
        for (int32_t i = 0; i < c->nVertex(); ++i)
            c->SetGeom(i, uint8_t(c->GetGeom(i) & ~0x60));
        c->eh().EFlag = 0;
        c->SetCastGP(true);
        c->ElStat |= esAll;
        c->ComputeLimits();
        if (k->second % 100 == 2) {
            const int32_t m = el.nVertex() / 2;
            const TDPoint a = el.GetXY(m - 1), b = el.GetXY(m);
            std::unique_ptr<TElemObj> z = vzor->CopyToNew();
            z->SetSymb(uint16_t(k->second / 100));
            z->SetXYD({(a.X + b.X) / 2, (a.Y + b.Y) / 2});
            z->eh().EFlag = 0;
            z->ElStat |= esAll;
            z->ComputeLimits();
            nove.push_back(std::move(z));
        }
        nove.push_back(std::move(c));
        ++ocekavane[k->second];
    }
    ASSERT_EQ(ocekavane.size(), 4u);
    for (const auto& e : nove)
        ASSERT_GT(R().AddObj(*e), 0);

    const std::string file = Root.Path + "/znacky.vfk", db = Root.Path + "/znacky.db";
    TExpVfkBonity b(*G);
    ASSERT_EQ(b.Aktivuj(), 0);
    b.Export(file, true);
    RunTool("OGR_VFK_DB_NAME='" + db + "' ogrinfo -ro -so '" + file + "' HP 2>&1");
    std::map<int32_t, int32_t> zapsane;
    {
        platform::TDbConnection gdal(db, platform::TDbConnection::TOpen::ReadOnly);
        platform::TDbStatement q =
            gdal.Prepare("SELECT TYPPPD_KOD, COUNT(*) FROM HP WHERE PRIZNAK_KONTEXTU = 3 GROUP BY TYPPPD_KOD");
        while (q.Step())
            zapsane[int32_t(q.ColumnInt64(0))] = int32_t(q.ColumnInt64(1));
    }
    EXPECT_EQ(zapsane, ocekavane);

    // A new parcel row of the sample's first parcel centroid, over a copy of the work database whose map
    // sheets hold a default sheet and the S-JTSK sheet (1:2000) of its point.
    R().StartObjInKatTyp(NoLimits(), true, R().wSt, ElemTypes({116, 122}), Levels1To127());
    TVfkExpCentroid c;
    while (c.ParId <= 0 && R().NextObjektRO(R().wSt))
        c = VfkExpCentroid(*G, *R().wSt.ActObj);
    ASSERT_GT(c.ParId, 0);
    const std::string kopie = Root.Path + "/listy.sqlite";
    std::filesystem::copy_file(ExportVseDb(), kopie);
    platform::TDbConnection(kopie, platform::TDbConnection::TOpen::ReadWrite)
        .Exec("INSERT INTO MAPLIS (ID, OZNACENI_MAPOVEHO_L) VALUES (899, 'JAMA 1'), (900, 'VOLA,2-1/31')");
    TDmKnAdo dm;
    dm.OpenDb(kopie);
    TTYPPPDMem types;
    ASSERT_TRUE(LoadVfkTYPPPD(types));
    TVfkExpSource s = VfkExpSourceOf(*G, &types);
    s.DM1 = &dm;
    TFExportVfkObj x(s);
    ASSERT_EQ(x.ActivateObj(), 0);
    const std::string program = std::exchange(StartupCtx().ProgramFileName, TARVO_PROGRAM_DIR "/tarvo");
    VfkMapSheetPort() = {List2880Bodu, KodyListuBodu};
    x.Hlavicka1("Lyx", true);
    x.B_PAR->NovyCentroid(c, TVfkExpArea{}, c.Centr.X, c.Centr.Y);
    x.ZapisDat();
    x.WriteLine("&K");
    const std::string parFile = Root.Path + "/parcela.vfk", parDb = Root.Path + "/parcela.db";
    x.SaveOutput(parFile);
    VfkMapSheetPort() = {};
    StartupCtx().ProgramFileName = program;
    RunTool("OGR_VFK_DB_NAME='" + parDb + "' ogrinfo -ro -so '" + parFile + "' PAR 2>&1");
    platform::TDbConnection gdal(parDb, platform::TDbConnection::TOpen::ReadOnly);
    platform::TDbStatement q = gdal.Prepare("SELECT COUNT(*), MIN(MAPLIS_KOD), MIN(KATUZE_KOD) FROM PAR");
    ASSERT_TRUE(q.Step());
    EXPECT_EQ(q.ColumnInt64(0), 1);
    EXPECT_EQ(q.ColumnInt64(1), 900) << "the sheet of the point";
    EXPECT_EQ(q.ColumnInt64(2), c.Katuze);
}

} // namespace tarvo::test
