#include "areas/KrizTopo.h"

#include "display/DGBroker.h" // TPassHold
#include "foundation/DPomUtil.h" // CreateProgressList
#include "foundation/DStream.h" // SetStreamNotice
#include "foundation/DSysUtil_HourGlass.h"
#include "platform/Dbf.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Path.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Atr.h"     // atDbfLink
#include "store/DWorkObj_Cisla.h"   // TReposParcelDb
#include "cadastre/register/EnLinks.h" // TNyspaLink, TDgnEnLink
#include "cadastre/register/tests/EnFolderFixture.h" // WriteEnFolder
#include "platform/DbfUpdate.h"
#include "platform/testsupport/TestFiles.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/tests/QydBuilder.h"

#include "areas/Plochy1.h"
#include "areas/ProjZaborPort.h"
#include "cadastre/parcel/DbfStruk.h"
#include "store/DWorkObj_Areal.h"

#include <geos_c.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace tarvo::test {
namespace {

class KrizTopoTest : public WorkGdsTest {
protected:
    // A new drawing of the family under edit, with one boundary feature.
    std::unique_ptr<TGdsPoly> Drawing(const std::string& name, TSezTyp family,
                                      const std::vector<TFeatureRec>& feats = {Feature(1, 2, "Hranice")}) {
        Open(Path(name), otNew, Catalogue(feats, name + ".bin"), family).reset();
        return Open(Path(name), otEdit, {}, family);
    }
    static void AddLine(TAbstractRepos& r, const std::vector<TDPoint>& pts, uint16_t idf,
                        const std::vector<uint8_t>& geo = {}) {
        TElemObj el(&r, ToTypElem(2, 115));
        MakeLine(el, pts, geo);
        el.SetTypEl(115);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        r.AddObj(el);
    }
    // The live elements of the feature.
    static int32_t Count(TAbstractRepos& r, uint16_t idf) {
        int32_t n = 0;
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt))
            n += r.wSt.ActObj->IdfEl() == idf ? 1 : 0;
        return n;
    }
    // The texts of the drawing with the entity and MSLINK of their links, sorted.
    static std::vector<std::string> Labels(TAbstractRepos& r) {
        std::vector<std::string> v;
        r.StartObjekty(NoLimits(), true, r.wSt);
        while (r.NextObjektRO(r.wSt)) {
            const TElemObj& el = *r.wSt.ActObj;
            if (TypeCode(el.eh().Typ) != 17)
                continue;
            const uint8_t* rec = nullptr;
            TDgnLinkR link;
            if (el.GetPElAtr(atDbfLink, rec) >= 0 && rec)
                std::memcpy(&link, rec + 4, sizeof link);
            v.push_back(el.ElTxt() + "@" + std::to_string(link.entity) + "/" + std::to_string(link.mslink));
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    // Each label of the drawing by its text, as it is stored: justification, width × height, frame, feature,
    // level, colour, sketch only, without numbers, and whether it stands at a row's point of the table.
    static std::map<std::string, std::string> Ulozene(TAbstractRepos& x, const platform::TDbfTable& t) {
        std::map<std::string, std::string> v;
        x.StartObjekty(NoLimits(), true, x.wSt);
        while (x.NextObjektRO(x.wSt)) {
            const TElemObj& el = *x.wSt.ActObj;
            if (TypeCode(el.eh().Typ) != 17)
                continue;
            bool naBode = false;
            for (uint32_t i = 0; i < t.RecordCount(); ++i)
                naBode |= std::abs(el.XYD().X - t.AsFloat(i, t.FieldIndex("DEFX"))) < 0.01 &&
                          std::abs(el.XYD().Y - t.AsFloat(i, t.FieldIndex("DEFY"))) < 0.01;
            v[el.ElTxt()] = platform::Format(
                "%d %0.2fx%0.2f %d %d %d %d %d %d %d",
                {int32_t(el.ElTxCentr()), el.Width(), el.Height(), int32_t(el.ElTxRam()), int32_t(el.IdfEl()),
                 int32_t(el.eh().Lvl), int32_t(el.dh().PenC), int32_t(el.JenNacrt()), int32_t(el.BezCisel()),
                 int32_t(naBode)});
        }
        return v;
    }
    // The overlay of the work drawing's boundaries ("Pa") with the "Bonity" lines of bon, up to the kernel.
    static bool Prekryv(TFKrizTopo& k, TGdsPoly& g, TGdsPoly& bon, const char* pripona = "_BoKn") {
        k.SetGds(&g);
        k.PojmenovatPomocny(pripona);
        (void)k.OtevritPomocny("Pa", 7);
        if (!k.Topologie2(bon, "Bonity", "Bonity", false))
            return false;
        k.Jadro({});
        return true;
    }
    // The values of the columns row by row, sorted.
    static std::vector<std::string> Sloupce(const std::string& jm, const std::vector<const char*>& sloupce) {
        const platform::TDbfTable t(jm);
        std::vector<std::string> v;
        for (uint32_t i = 0; i < t.RecordCount(); ++i) {
            std::string r;
            for (const char* s : sloupce)
                r += (r.empty() ? "" : " ") + t.AsString(i, t.FieldIndex(s));
            v.push_back(r);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    int32_t Sources(const std::string& name) const {
        return int32_t(std::count_if(Broker.GDS_L.begin(), Broker.GDS_L.end(),
                                     [&](const TGDSource* s) { return s->SourceName() == name; }));
    }
};

TEST_F(KrizTopoTest, TheAuxiliaryDrawingIsNamedByTheStoreKind) {
    struct TCase {
        const char* Vykres;
        TSezTyp Druh;
        uint8_t JeXY2, Line;
        const char* Jmeno;
        char LineStr;
        uint8_t Areal;
    };
    const TCase cases[] = {
        {"a.QYD", ss_qyd, 1, 121, "a_KnPkX.QYD", 'y', 123},
        {"b.QYD2", ss_qyd2, 2, 115, "b_KnPkX.QYD2", 's', 114},
        {"c.QY15", ss_qy15, 3, 115, "c_KnPkX.QY15", 's', 114},
        {"d.qyd2", ss_qyd2, 2, 115, "d_KnPkX.qyd2", 's', 114},
    };
    for (const TCase& c : cases) {
        auto g = Drawing(c.Vykres, c.Druh);
        TFKrizTopo k;
        k.SetGds(g.get());
        EXPECT_EQ(k.FJeXY2, c.JeXY2) << c.Vykres;
        EXPECT_EQ(k.EltLine, c.Line) << c.Vykres;
        EXPECT_NE(k.Topo1.EBits, nullptr) << "an empty feature set of the catalogue";
        k.PojmenovatPomocny("_KnPkX");
        EXPECT_EQ(k.X_Name, Path(c.Jmeno));
        EXPECT_EQ(k.JmDb, Path(std::string(c.Jmeno).substr(0, std::string(c.Jmeno).find('.')) + ".dbf"));
        EXPECT_EQ(k.LyxLineStr, c.LineStr);
        EXPECT_EQ(k.EltAreal, c.Areal);
        k.PojmenovatPomocny(Root.Path + "/proj/", "trvaly");
        EXPECT_EQ(k.X_Name,
                  Root.Path + "/proj/trvaly" + std::string(c.Jmeno).substr(std::string(c.Jmeno).find('.')));
    }
}

TEST_F(KrizTopoTest, ADrawingWithoutADatabaseIsToldSo) {
    auto g = Drawing("a.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    EXPECT_EQ(k.FDbKN, 0);
    ASSERT_FALSE(Pom->Status.empty());
    EXPECT_EQ(Pom->Status.back(), "Není vazba na databázi");
}

TEST_F(KrizTopoTest, TheDescriptorNamesThePieceTableAndOnlyAComparisonItsTerritory) {
    auto g = Drawing("a.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    k.ZapsatDgx(66);
    EXPECT_EQ(ReadTestFile(Path("a_BoKn.DGX")),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\n"
              "[TABLES]\r\nCount=1\r\nTable_0=66,a_BoKn\r\n");
    k.PojmenovatPomocny("_KnPkX");
    k.ZapsatDgx(44, TFKrizTopo::TUzemi{693936, 12});
    EXPECT_EQ(ReadTestFile(Path("a_KnPkX.DGX")),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nKU_Cis=693936\r\nKU_PorCis=12\r\n"
              "[TABLES]\r\nCount=1\r\nTable_0=44,a_KnPkX\r\n");
}

// The layer open, then deleted with its store kind's side files (named as the drawing writes them) and
// nothing of another kind.
TEST_F(KrizTopoTest, DeletingTheAuxiliaryDrawingClosesItsLayerAndRemovesItsFiles) {
    struct TCase {
        const char* Vykres;
        TSezTyp Druh;
        std::vector<std::string> Jeho;
        const char* Cizi;
    };
    const TCase cases[] = {
        {"a.QYD", ss_qyd, {".QYD", ".XYZ", ".XYP", ".PRN"}, ".XYZ2"},
        {"b.QYD2", ss_qyd2, {".QYD2", ".XYZ2", ".XYP2", ".PRN2"}, ".XY15"},
        {"c.QY15", ss_qy15, {".QY15", ".XY15", ".XYP15", ".PR15"}, ".XYZ2"},
    };
    Catalogue({Feature(1, Fea_Line, "x_1")});
    for (const TCase& c : cases) {
        auto g = Drawing(c.Vykres, c.Druh);
        TFKrizTopo k;
        k.SetGds(g.get());
        k.PojmenovatPomocny("_KnPkX");
        (void)k.OtevritPomocny("x_1", 7);
        ASSERT_EQ(Sources(k.X_Name), 1) << c.Vykres;
        const std::string kmen = platform::ChangeFileExt(k.X_Name, "");
        std::vector<std::string> jeho = c.Jeho;
        jeho.insert(jeho.end(), {".DGX", ".dbf", ".mdx"});
        for (const std::string& e : jeho)
            if (platform::FindFileNoCase(kmen + e).empty())
                Write(platform::ExtractFileName(kmen + e), "x");
        Write(platform::ExtractFileName(kmen + c.Cizi), "x");
        Write(platform::ExtractFileName(platform::ChangeFileExt(c.Vykres, "_BoKn.dbf")), "x");
        k.SmazatPomocny();
        EXPECT_EQ(Sources(k.X_Name), 0) << c.Vykres;
        EXPECT_EQ(k.Pomocny(), nullptr);
        for (const std::string& e : jeho)
            EXPECT_TRUE(platform::FindFileNoCase(kmen + e).empty()) << c.Vykres << " " << e;
        EXPECT_TRUE(platform::FileExists(kmen + c.Cizi)) << "a side file of another store kind";
        EXPECT_TRUE(platform::FileExists(Path(platform::ChangeFileExt(c.Vykres, "_BoKn.dbf"))));
        EXPECT_TRUE(platform::FileExists(Path(c.Vykres))) << "the work drawing";
    }
}

// A source of the auxiliary drawing's name that refuses to close stops the run; no file is touched.
TEST_F(KrizTopoTest, ALayerThatRefusesToCloseStopsTheRunAndKeepsItsFiles) {
    class TOdmita : public TGDSource {
    public:
        TOdmita() : TGDSource("Qyd") {}
        bool QueryClose() override { return false; }
    };
    Catalogue({Feature(1, Fea_Line, "x_1")});
    auto g = Drawing("w.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    TGDSource* odmita = Broker.InsertComponent(std::make_unique<TOdmita>());
    odmita->SetSourceName(k.X_Name);
    Broker.AddGDS(odmita);
    for (const char* e : {".QYD2", ".dbf", ".DGX"})
        Write(platform::ExtractFileName(platform::ChangeFileExt(k.X_Name, e)), "puvodni");
    const std::string zprava = "Pomocný výkres " + k.X_Name + " nelze zavřít.";
    EXPECT_EQ(ErrorText([&] { (void)k.OtevritPomocny("x_1", 7); }), zprava);
    EXPECT_EQ(ErrorText([&] { k.SmazatPomocny(); }), zprava);
    EXPECT_EQ(Sources(k.X_Name), 1);
    EXPECT_EQ(k.Pomocny(), nullptr);
    for (const char* e : {".QYD2", ".dbf", ".DGX"})
        EXPECT_EQ(ReadTestFile(platform::ChangeFileExt(k.X_Name, e)), "puvodni") << e;
    EXPECT_EQ(HourGlassCount(), 0) << "the wait cursor ended on the way out";
    Broker.DelGDS(odmita, false);
}

// A drawing without a store leaves nothing of the drawing attached before.
TEST_F(KrizTopoTest, ADrawingWithoutAStoreResetsTheKindAndTheDatabase) {
    auto g = Drawing("w.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    ASSERT_EQ(k.FJeXY2, 2);
    k.SetGds(nullptr);
    EXPECT_EQ(k.FJeXY2, 0);
    EXPECT_EQ(k.EltLine, 0);
    EXPECT_EQ(k.FDbKN, 0);
    EXPECT_EQ(k.Topo1.EBits, nullptr);
}

// Without a work drawing or a name the auxiliary drawing is neither closed, opened nor deleted: the names made
// of an empty one would be files of the current folder.
TEST_F(KrizTopoTest, AnUnnamedAuxiliaryDrawingStopsBeforeAnyFileIsTouched) {
    const std::string cwd = Root.Dir("cwd");
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(cwd);
    const char* files[] = {".xy15", ".dgx", ".dbf", ".mdx", ".QY15"};
    for (const char* f : files)
        std::ofstream(cwd + "/" + f) << "x";
    auto g = Drawing("w.QY15", ss_qy15);
    TFKrizTopo fresh, unnamed;
    unnamed.SetGds(g.get());
    for (TFKrizTopo* k : {&fresh, &unnamed}) {
        EXPECT_EQ(ErrorText([&] { k->SmazatPomocny(); }), "Pomocný výkres není pojmenován");
        EXPECT_EQ(ErrorText([&] { (void)k->OtevritPomocny("x_1", 7); }), "Pomocný výkres není pojmenován");
    }
    std::filesystem::current_path(was);
    for (const char* f : files)
        EXPECT_TRUE(std::filesystem::exists(cwd + "/" + f)) << f;
    EXPECT_EQ(unnamed.Pomocny(), nullptr);
}

TEST_F(KrizTopoTest, TopologyOneGoesIntoTheAuxiliaryDrawingInSegmentsUnderItsFeature) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "x_1")});
    auto g =
        Drawing("w.QYD2", ss_qyd2,
                {Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                 Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040), Feature(3, Fea_Line, "Jiná", 0, 0)});
    AddLine(*g->Repos(), {{0, 0}, {10, 0}, {10, 10}}, 1);
    AddLine(*g->Repos(), {{0, 0}, {0, 10}}, 3);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    (void)k.OtevritPomocny("x_1", 7);
    ASSERT_NE(k.Pomocny(), nullptr);
    EXPECT_EQ(Sources(k.X_Name), 1);
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 2), 2) << "one boundary line of two segments";
    EXPECT_EQ(k.arr, (std::vector<uint16_t>{2, 0}));
    TEBits* topo1 = g->Repos()->TopoX_1.EBits;
    ASSERT_NE(topo1, nullptr);
    EXPECT_TRUE(topo1->GetBit(1));
    EXPECT_FALSE(topo1->GetBit(2)) << "without PK lines the mask leaves the PK boundaries out";

    AddLine(*g->Repos(), {{0, 10}, {10, 10}}, 2);
    TAbstractRepos& w = *g->Repos();
    w.StartObjektyF(NoLimits(), true, w.x_St, w.TopoX_1.Ityp, w.TopoX_1.EBits);
    (void)k.OtevritPomocny("x_1", 7);
    EXPECT_TRUE(!(w.x_St.TPR.StatF & 0x4) || w.x_St.TPR.EBits == w.TopoX_1.EBits)
        << "a cursor gives the old set back before it goes";
    while (w.NextObjektRO(w.x_St)) {
    }
    EXPECT_EQ(Sources(k.X_Name), 1) << "a second run replaces the layer";
    EXPECT_EQ(k.nPkLin, 1);
    EXPECT_TRUE(g->Repos()->TopoX_1.EBits->GetBit(2)) << "with PK lines the mask takes them";
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 2), 3);

    k.PojmenovatPomocny("_BoPk");
    int32_t kurzor = 0;
    SetHourGlassShow([&](bool on) { kurzor += on ? 1 : 0; });
    EXPECT_EQ(ErrorText([&] { (void)k.OtevritPomocny("x_9", 7); }), "Topologie <x_9> nenalezena !");
    SetHourGlassShow({});
    EXPECT_EQ(kurzor, 1);
    EXPECT_EQ(HourGlassCount(), 0) << "the wait cursor ended on the way out";
    EXPECT_EQ(Sources(k.X_Name), 0) << "the empty layer closed";
    EXPECT_FALSE(platform::FileExists(k.X_Name));
    EXPECT_FALSE(platform::FileExists(k.JmDb)) << "no piece table";
}

// A pass holds the old layer across a second opening, so it is freed only once the new layer has its name.
TEST_F(KrizTopoTest, TheOldLayerFreedLateLeavesTheNewLayersFiles) {
    Catalogue({Feature(1, Fea_Line, "x_1")});
    auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
    AddLine(*g->Repos(), {{0, 0}, {10, 0}}, 1);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    const auto jeho = [&] {
        std::set<std::string> f;
        for (const auto& e : std::filesystem::directory_iterator(Root.Path))
            if (e.path().filename().string().starts_with("w_BoKn."))
                f.insert(e.path().filename().string());
        return f;
    };
    (void)k.OtevritPomocny("x_1", 7);
    const std::set<std::string> soubory = jeho();
    ASSERT_TRUE(soubory.contains("w_BoKn.QYD2"));
    std::vector<std::string> upozorneni;
    SetStreamNotice([&](const std::string& m) { upozorneni.push_back(m); });
    {
        const TPassHold<TGDSource> kresleni(*k.Pomocny());
        (void)k.OtevritPomocny("x_1", 7);
        EXPECT_EQ(Sources(k.X_Name), 1);
    }
    SetStreamNotice(nullptr);
    EXPECT_EQ(upozorneni, std::vector<std::string>{}) << "the old layer's close touches no file of the new one";
    EXPECT_EQ(jeho(), soubory);
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 1), 1);
}

TEST_F(KrizTopoTest, TopologyTwoComesFromTheNamedFeaturesOfTheSecondDrawing) {
    Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "Bonity")});
    auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
    AddLine(*g->Repos(), {{0, 0}, {10, 0}}, 1);
    auto bon = Drawing(
        "b.QYD2", ss_qyd2,
        {Feature(1, Fea_Line, "Bonity"), Feature(2, Fea_Line, "Bonity_Nh"), Feature(3, Fea_Line, "Jiná")});
    AddLine(*bon->Repos(), {{5, -5}, {5, 5}, {6, 6}}, 1);
    AddLine(*bon->Repos(), {{0, 5}, {9, 5}}, 2);
    AddLine(*bon->Repos(), {{0, 7}, {9, 7}}, 3);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_BoKn");
    (void)k.OtevritPomocny("x_1", 7);
    ASSERT_TRUE(k.Topologie2(*bon, "Bonity;Bonity_Nh", "Bonity", false));
    TAbstractRepos& x = *k.Pomocny()->Repos();
    EXPECT_EQ(k.arr, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(Count(x, 2), 3) << "both features' lines in segments";
    EXPECT_EQ(Count(x, 1), 1);
    const TDefTopoRec& obe = k.Pomocny()->Topo0();
    ASSERT_NE(obe.EBits, nullptr);
    EXPECT_TRUE(obe.EBits->GetBit(1) && obe.EBits->GetBit(2)) << "the search topology takes both";

    std::vector<bool> kurzor;
    SetHourGlassShow([&](bool on) { kurzor.push_back(on); });
    ASSERT_TRUE(k.Topologie2(*bon, "Bonity", "Bonity", false));
    EXPECT_EQ(kurzor, (std::vector<bool>{true, false})) << "the copy under the wait cursor";
    std::vector<std::string> upozorneni;
    SetStreamNotice([&](const std::string& m) { upozorneni.push_back(m); });
    EXPECT_FALSE(k.Topologie2(*bon, "Nic", "Bonity", false));
    SetStreamNotice(nullptr);
    EXPECT_EQ(upozorneni, std::vector<std::string>{}) << "its store closed before its files went";
    EXPECT_FALSE(platform::FileExists(k.X_Name));
    SetHourGlassShow({});
    EXPECT_EQ(HourGlassCount(), 0);
    EXPECT_EQ(k.Pomocny(), nullptr);
    EXPECT_EQ(Sources(k.X_Name), 0) << "the auxiliary drawing closed";
}

// Two squares of 100 m² side by side and a soil-quality line that crosses one of them or none.
TEST_F(KrizTopoTest, EveryClosedPieceBecomesARowOfThePieceTable) {
    struct TCase {
        std::vector<TDPoint> Bonita;
        std::vector<std::string> Plochy; // AREA|BPEJVYM, sorted
    };
    const TCase cases[] = {
        {{{50, 50}, {60, 50}}, {"100.00|100", "100.00|100"}},
        {{{5, -5}, {5, 15}}, {"100.00|100", "50.00|50", "50.00|50"}},
    };
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity")});
    for (const TCase& c : cases) {
        auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
        AddLine(*g->Repos(), {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, 1);
        AddLine(*g->Repos(), {{10, 0}, {10, 10}}, 1);
        auto bon = Drawing("b.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
        AddLine(*bon->Repos(), c.Bonita, 1);
        TFKrizTopo k;
        ASSERT_TRUE(Prekryv(k, *g, *bon));
        EXPECT_EQ(k.Kusy(TFKrizTopo::TRozlozeni::Bonity, 66), int32_t(c.Plochy.size()));
        platform::TDbfTable t(k.JmDb);
        std::vector<std::string> plochy;
        for (uint32_t i = 0; i < t.RecordCount(); ++i) {
            EXPECT_EQ(t.AsString(i, t.FieldIndex("ENTITY")), "66");
            EXPECT_EQ(t.AsString(i, t.FieldIndex("MSLINK")), std::to_string(i + 1));
            EXPECT_EQ(t.AsString(i, t.FieldIndex("JEKNLV")), "-1");
            plochy.push_back(t.AsString(i, t.FieldIndex("AREA")) + "|" +
                             t.AsString(i, t.FieldIndex("BPEJVYM")));
        }
        std::sort(plochy.begin(), plochy.end());
        EXPECT_EQ(plochy, c.Plochy);

        k.Dokoncit("BPEJVYM,MSLINK", 66, "gpBon");
        const platform::TDbfTable serazena(k.JmDb);
        std::vector<std::string> poradi;
        for (uint32_t i = 0; i < serazena.RecordCount(); ++i)
            poradi.push_back(serazena.AsString(i, serazena.FieldIndex("BPEJVYM")));
        EXPECT_TRUE(std::is_sorted(
            poradi.begin(), poradi.end(),
            [](const std::string& a, const std::string& b) { return std::stoi(a) < std::stoi(b); }))
            << "sorted by the columns";
        EXPECT_EQ(poradi.size(), c.Plochy.size());
        EXPECT_EQ(k.Pomocny()->SourceType(), "gpBon");
        EXPECT_TRUE(std::filesystem::exists(Path("w_BoKn.DGX")));
        g.reset();
        bon.reset();
    }
}

// The later slots of a land take open the saved working copy and copy nothing, and without one open and copy
// as the first; a take's topology 1 is the work drawing's take areas, in segments.
TEST_F(KrizTopoTest, TheAuxiliaryDrawingReopensFromItsWorkingCopyOrTakesTheTakeAreas) {
    Catalogue({Feature(1, Fea_Line, "x_1")});
    auto g = Drawing("w.QYD2", ss_qyd2,
                     {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Area, "Zábor A"),
                      Feature(3, Fea_Area, "Zábor dočasný A"), Feature(4, Fea_Area, "Břemeno A")});
    TAbstractRepos& w = *g->Repos();
    AddLine(w, {{0, 0}, {10, 0}, {10, 10}}, 1);
    // A take area of two kinds each and an easement, as closed areals of 4 sides.
    const auto plocha = [&w](double x, uint16_t idf) {
        TElemObj ring(&w, ToTypElem(2, 115));
        MakeLine(ring, {{x, 0}, {x + 2, 0}, {x + 2, 2}, {x, 2}, {x, 0}});
        ring.ComputeLimits();
        TElemObj el(&w, ToTypElem(2, 114));
        el.AreaAddPl(ring);
        el.SetIdfEl(idf);
        el.ComputeLimits();
        w.AddObj(el);
    };
    plocha(20, 2);
    plocha(30, 3);
    plocha(40, 4);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny(Root.Dir("proj") + "/", "trvaly");
    (void)k.OtevritPomocny("x_1", 7);
    ASSERT_EQ(Count(*k.Pomocny()->Repos(), 1), 2);
    std::string wDir;
    ASSERT_TRUE(k.Pomocny()->SaveAsWork(wDir));

    k.PojmenovatPomocny(Root.Path + "/proj/", "docasny");
    (void)k.OtevritPomocny("x_1", 7, TFKrizTopo::TOtevreni::ZeZalohy, wDir);
    ASSERT_NE(k.Pomocny(), nullptr);
    EXPECT_EQ(k.Pomocny()->SourceName(), k.X_Name);
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 1), 2) << "the working copy's lines and no new copy";
    EXPECT_EQ(k.arr, (std::vector<uint16_t>{1, 0}));
    k.PojmenovatPomocny(Root.Path + "/proj/", "bremeno");
    (void)k.OtevritPomocny("x_1", 7, TFKrizTopo::TOtevreni::ZeZalohy, "");
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 1), 2) << "no working copy: the lines copied as for the first slot";

    k.PojmenovatPomocny(Root.Path + "/proj/", "ZabVlast");
    (void)k.OtevritPomocny("x_1", 0, TFKrizTopo::TOtevreni::Zabor);
    const TDefTopoRec& topo1 = w.TopoX_1;
    EXPECT_EQ(topo1.StatF, 20u | 1u);
    EXPECT_EQ(topo1.Ityp, 33);
    EXPECT_TRUE(topo1.EBits->GetBit(2) && topo1.EBits->GetBit(3));
    EXPECT_FALSE(topo1.EBits->GetBit(1) || topo1.EBits->GetBit(4)) << "neither boundaries nor easements";
    EXPECT_EQ(Count(*k.Pomocny()->Repos(), 1), 8) << "the two take areas in their four sides each";
}

// The labels of a soil-quality table and of a take table, each linked to its row with the overlay's entity,
// lettered by its feature (its sizes, flags and frame, or the pass's own sizes), at the row's inner point.
TEST_F(KrizTopoTest, TheLabelPassesWriteLinkedTextsOfTheirRows) {
    // Výměra: text mask 1 (font 23), 2.5 × 3.0, sketch only and without numbers; Kód BPEJ an import target
    // only (StatX bit 0), so its labels keep their numbers.
    TFeatureRec vymera = Feature(3, Fea_Text, "Výměra"), kod = Feature(4, Fea_Text, "Kód BPEJ");
    vymera.MskT.M = 1;
    vymera.MskK.M = (250u << 16) | 300u;
    vymera.KrAtr = 0x8001;
    kod.StatX = 1;
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity"), vymera, kod,
               Feature(5, Fea_Text, "Popis objektu")});
    auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
    AddLine(*g->Repos(), {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, 1);
    auto bon = Drawing("b.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
    AddLine(*bon->Repos(), {{5, -5}, {5, 15}}, 1);
    bon->Repos()->TopoHled.StatF = 5;
    TFKrizTopo k;
    ASSERT_TRUE(Prekryv(k, *g, *bon));
    ASSERT_EQ(k.Kusy(TFKrizTopo::TRozlozeni::Bonity, 66), 2);
    {
        const platform::TDbfTable t(k.JmDb);
        platform::UpdateDbfRecord(t, 0, {{t.FieldIndex("BPEJKOD"), std::string("01200")},
                                         {t.FieldIndex("ENTITY"), int64_t(7)}});
        platform::UpdateDbfRecord(t, 1, {{t.FieldIndex("BPEJVYM"), platform::TFieldValue{}}});
    }
    const TFKrizTopo::TPopisy vymery = k.Popisy(TFKrizTopo::TPopis::BonitaVymera, 66);
    EXPECT_EQ(vymery.Pocet, 2) << "a blank area labelled 0";
    EXPECT_DOUBLE_EQ(vymery.Area, 200.0);
    EXPECT_EQ(k.Popisy(TFKrizTopo::TPopis::BonitaKod, 66).Pocet, 1) << "only the rows with a code";
    {
        const platform::TDbfTable t(k.JmDb);
        std::vector<std::string> cekane{"01200@66/1", "0@66/2",
                                        t.AsString(0, t.FieldIndex("BPEJVYM")) + "@66/1"};
        std::sort(cekane.begin(), cekane.end());
        EXPECT_EQ(Labels(*k.Pomocny()->Repos()), cekane) << "the operation's entity, not the row's";
        const std::map<std::string, std::string> stored = Ulozene(*k.Pomocny()->Repos(), t);
        EXPECT_EQ(stored.at("01200"), "32 0.70x1.00 128 4 14 4 0 0 1");
        EXPECT_EQ(stored.at(t.AsString(0, t.FieldIndex("BPEJVYM"))), "128 2.50x3.00 128 3 13 3 1 1 1");
    }
    k.Dokoncit("MSLINK", 66, "gpBon");
    EXPECT_EQ(bon->Repos()->TopoHled.StatF, 0u) << "the second drawing's search topology cleared";

    ASSERT_TRUE(Prekryv(k, *g, *bon, "_Zab"));
    ASSERT_EQ(k.Kusy(TFKrizTopo::TRozlozeni::Zabor, 3), 2);
    {
        const platform::TDbfTable t(k.JmDb);
        platform::UpdateDbfRecord(t, 1, {{t.FieldIndex("PLOIND"), int64_t(100001)},
                                         {t.FieldIndex("STAVBA"), std::string("Sklad, Dílna")}});
    }
    const TFKrizTopo::TPopisy plochy = k.Popisy(TFKrizTopo::TPopis::Vymera, 3);
    EXPECT_EQ(plochy.Pocet, 1) << "only the rows inside a take area";
    EXPECT_EQ(plochy.BezParcely, 1);
    EXPECT_EQ(plochy.BezLv, 1);
    EXPECT_EQ(k.Popisy(TFKrizTopo::TPopis::Stavba, 3).Pocet, 1);
    EXPECT_EQ(ErrorText([&] { k.Popisy(TFKrizTopo::TPopis::Stavba, 70000); }), "Entita 70000 popisů není platná.");
    const platform::TDbfTable t(k.JmDb);
    EXPECT_EQ(plochy.Plocha, t.AsInteger(1, t.FieldIndex("PLOCHA")));
    const std::vector<std::string> popisy = Labels(*k.Pomocny()->Repos());
    EXPECT_EQ(popisy.size(), 2u);
    EXPECT_TRUE(std::count(popisy.begin(), popisy.end(), "Sklad, Dílna@3/2"));
    const std::map<std::string, std::string> stored = Ulozene(*k.Pomocny()->Repos(), t);
    EXPECT_EQ(stored.at(t.AsString(1, t.FieldIndex("PLOCHA"))), "0 2.50x3.00 128 3 13 3 1 1 1");
    EXPECT_EQ(stored.at("Sklad, Dílna"), "0 0.40x0.60 128 5 15 5 0 0 1");
}

// A catalogue without the label's feature gives labels of the drawing's default lettering, not of size 0.
TEST_F(KrizTopoTest, ALabelWithoutItsFeatureTakesTheDefaultLettering) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity")});
    auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
    AddLine(*g->Repos(), {{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}, 1);
    auto bon = Drawing("b.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
    AddLine(*bon->Repos(), {{50, 50}, {60, 50}}, 1);
    TFKrizTopo k;
    ASSERT_TRUE(Prekryv(k, *g, *bon));
    ASSERT_EQ(k.Kusy(TFKrizTopo::TRozlozeni::Bonity, 66), 1);
    EXPECT_EQ(k.Popisy(TFKrizTopo::TPopis::BonitaVymera, 66).Pocet, 1);
    TAbstractRepos& x = *k.Pomocny()->Repos();
    TGdsTxParam vychozi;
    x.DefTxtPar(vychozi);
    x.StartObjekty(NoLimits(), true, x.wSt);
    int32_t n = 0;
    while (x.NextObjektRO(x.wSt))
        if (const TElemObj& el = *x.wSt.ActObj; TypeCode(el.eh().Typ) == 17) {
            ++n;
            EXPECT_NEAR(el.Height(), vychozi.my, 0.02);
            EXPECT_NEAR(el.Width(), vychozi.mx, 0.02);
            EXPECT_EQ(el.ElFont(), vychozi.fn);
            EXPECT_EQ(el.eh().Lvl, 1);
            EXPECT_EQ(el.dh().PenC, vychozi.dhdr.PenC);
            EXPECT_EQ(el.dh().PenW, vychozi.dhdr.PenW);
            EXPECT_EQ(el.ElTxRam(), 128);
        }
    EXPECT_EQ(n, 1);
}

// The register's parcels as a link answers them, in its order.
class TParcelyDb : public TReposParcelDb {
public:
    bool SelWorkPar(bool) override {
        FAt = 0;
        return true;
    }
    bool GetSelWorkPar(TMemParQydRec& row) override {
        if (FAt >= Rows.size())
            return false;
        row = Rows[FAt];
        return true;
    }
    bool NextWorkPar() override { return ++FAt < Rows.size(); }
    // A parcel of the territory; without a title deed as both link families mark it.
    void Add(uint8_t zdp, uint8_t sk, int32_t pc, bool lv, uint16_t druPoz, uint16_t pod = 0) {
        TMemParQydRec r;
        r.ccV = Parcela(zdp, sk, pc, pod);
        r.ccV.Cflag4 = lv ? 0 : 0x2000;
        r.LV = lv ? 40 + pc : -1;
        r.TEL_ID = lv ? 1000 + pc : 0;
        r.DRUPOZ_KOD = druPoz;
        r.ZPVYPA_KOD = 7;
        Rows.push_back(r);
    }
    static TParCisVFKA Parcela(uint8_t zdp, uint8_t sk, int32_t pc, uint16_t pod = 0, uint8_t dil = 0) {
        TParCisVFKA c;
        c.KU = 693936, c.ZDP = zdp, c.SK12 = sk, c.PC = pc, c.POD = pod, c.DIL = dil;
        return c;
    }
    std::vector<TMemParQydRec> Rows;

private:
    size_t FAt = 0;
};

// Three KN parcels in a row (1/4 with a title deed, building parcel 2 without a land kind, 3/2 part 1 not
// in the database), a PK parcel 5 inside parcel 1, and a soil-quality square beside them all: the pieces are parcel
// 1 around the PK parcel, the PK parcel, parcels 2 and 3 and the square.
class KrizTopoParcelyTest : public KrizTopoTest {
protected:
    void SetUp() override {
        KrizTopoTest::SetUp();
        Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity")});
        G = Drawing("w.QYD2", ss_qyd2,
                    {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040),
                     Feature(3, Fea_Centr, "PK parc.pozem.")});
        TAbstractRepos& w = *G->Repos();
        // Lines from node to node, as the area builder wants them.
        for (const double x : {0.0, 10.0, 20.0}) {
            AddLine(w, {{x, 0}, {x + 10, 0}}, 1);
            AddLine(w, {{x, 10}, {x + 10, 10}}, 1);
        }
        for (const double x : {0.0, 10.0, 20.0, 30.0})
            AddLine(w, {{x, 0}, {x, 10}}, 1);
        AddLine(w, {{2, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}}, 2);
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, 1, 4)), {1, 1});
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 1, 2)), {15, 5});
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, 3, 2, 1)), {25, 5});
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 5)), {5, 5}, 3);
        Db.Add(0, 2, 1, true, 2, 4);
        Db.Add(0, 1, 2, false, 0);
        w.DbParc1R.flag = 1;
        w.SetKnDBTyp();
        w.SetAdoLnk(&Db);
        B = Drawing("b.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
        AddLine(*B->Repos(), {{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}}, 1);
    }
    void TearDown() override {
        if (G)
            G->Repos()->SetAdoLnk(nullptr);
        KrizTopoTest::TearDown();
    }
    // The piece table of the layout with the KN pass, and the PK pass when asked.
    void Kusy(TFKrizTopo& k, TFKrizTopo::TRozlozeni rozlozeni, bool pk) {
        ASSERT_TRUE(Prekryv(k, *G, *B, "_Kus"));
        ASSERT_EQ(k.Kusy(rozlozeni, 3), 5);
        EXPECT_GE(k.PlochyParcel(false, 7), 3);
        k.PruchodParcel(TFKrizTopo::TPruchod::KN);
        if (pk) {
            EXPECT_EQ(k.PlochyParcel(true, 7), 1);
            k.PruchodParcel(TFKrizTopo::TPruchod::PK);
        }
    }
    // The rows as the values of the columns in the order given (the area identifiers as "id" or 0), sorted.
    std::vector<std::string> Radky(const std::string& jm, const std::vector<const char*>& sloupce) const {
        const platform::TDbfTable t(jm);
        std::vector<std::string> v;
        for (uint32_t i = 0; i < t.RecordCount(); ++i) {
            std::string r;
            for (const char* s : sloupce) {
                const int32_t f = t.FieldIndex(s);
                const std::string h = f < 0 ? "-" : t.AsString(i, f);
                r += (r.empty() ? "" : " ") + (std::string(s).starts_with("POMIND") ? (h != "0" ? "id" : "0") : h);
            }
            v.push_back(r);
        }
        std::sort(v.begin(), v.end());
        return v;
    }
    std::unique_ptr<TGdsPoly> G, B;
    TParcelyDb Db;
};

TEST_F(KrizTopoParcelyTest, TheKnPassWritesTheParcelOfEveryPieceAndThePkPassThePkParcelOverIt) {
    TFKrizTopo k;
    Kusy(k, TFKrizTopo::TRozlozeni::Porovnani, true);
    // The parcel, its "0" columns, then land kind, sheets, code and the area identifiers.
    const std::vector<const char*> sloupce = {
        "PARCIS",  "ZDP",     "SK12",     "KATUZE", "PARPOD", "PARDIL", "KATUZE0", "SK120",  "PARCIS0",
        "PARPOD0", "PARDIL0", "DRUHPOZ0", "DRUHPOZ", "LVCIS", "LV0",    "JEKNLV",  "POMIND", "POMIND0"};
    EXPECT_EQ(Radky(k.JmDb, sloupce),
              (std::vector<std::string>{
                  "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",                   // the square beside
                  "1 0 2 693936 4 0 693936 2 1 4 0 2 2 41 41 1 id id",     // parcel 1/4 around the PK one
                  "2 0 1 693936 0 0 693936 1 2 0 0 13 13 -1 -1 0 id id",   // building parcel 2
                  "3 0 2 693936 2 1 693936 2 3 2 1 0 0 -1 -1 -1 id id",    // parcel 3/2 part 1, not in the db
                  "5 1 2 693936 0 0 693936 2 1 4 0 2 2 -1 41 -1 id id",    // PK 5 over KN 1/4, PK not in the db
              }));
}

TEST_F(KrizTopoParcelyTest, ThePkParcelInTheDatabaseLeavesTheKnCodeAndTheSupplementMarksOnlyMissingKnParcels) {
    Db.Add(1, 2, 5, false, 0);
    TFKrizTopo k;
    Kusy(k, TFKrizTopo::TRozlozeni::Zabor, true);
    k.PruchodParcel(TFKrizTopo::TPruchod::DoplnekKN);
    EXPECT_EQ(Radky(k.JmDb, {"PARCIS", "ZDP", "LV0", "JEKNLV", "POMIND0", "KATUZE0", "SK120", "PARPOD0", "PARDIL0",
                             "DRUHPOZ0"}),
              (std::vector<std::string>{"0 0 0 0 0 0 0 0 0 0", "1 0 41 1 id 693936 2 4 0 2",
                                        "2 0 -1 0 id 693936 1 0 0 13", "3 0 -5 -1 id 693936 2 2 1 0",
                                        "5 1 41 1 id 693936 2 4 0 2"}));
}

// Without a cadastral database every numbered KN parcel counts as absent, 2 less under a PK parcel.
TEST_F(KrizTopoParcelyTest, WithoutADatabaseEveryParcelIsAbsentFromIt) {
    TAbstractRepos& w = *G->Repos();
    w.SetAdoLnk(nullptr);
    w.DbParc1R.flag = 0;
    w.SetKnDBTyp();
    TFKrizTopo k;
    Kusy(k, TFKrizTopo::TRozlozeni::Porovnani, true);
    EXPECT_TRUE(k.mmQ.empty());
    EXPECT_EQ(Radky(k.JmDb, {"PARCIS", "JEKNLV"}), (std::vector<std::string>{"0 0", "1 -1", "2 -1", "3 -1", "5 -3"}));
}

// The register's parcel table read through its column map: its columns under their other names (territory,
// land kind, sheet) are found, the older form's land use converted from its culture pair, and a table
// without a column the map needs gives no parcels, so every parcel is absent from it.
TEST_F(KrizTopoParcelyTest, TheRegistersParcelTableIsReadThroughItsColumnMap) {
    const std::string dir = Root.Dir("nyspa");
    // The sub-number under its own name or the register's older one, the sheet likewise.
    const auto tabulka = [&dir](bool sPoddelenim, bool stare) {
        const char* pod = stare ? "PARLOM" : "PARPOD";
        const char* lvPole = stare ? "LV" : "CISLO_TEL";
        std::vector<platform::TDbfField> pole = {{"KATUZE_KOD", 'N', 6, 0}, {"PARSKUP", 'N', 1, 0},
                                                 {"PARCIS", 'N', 5, 0}, {"DRUPOZ_KOD", 'N', 2, 0},
                                                 {lvPole, 'N', 5, 0}, {"NEMVYUZ", 'N', 3, 0}};
        if (sPoddelenim)
            pole.insert(pole.begin() + 3, {pod, 'N', 3, 0});
        if (stare)
            pole.push_back({"PPOLVZ", 'N', 6, 0}); // the older register's culture pair
        platform::TDbfWriter t(pole, 0xC8);
        for (const auto& [pc, cisPod, lv] : {std::tuple{1, 4, 41}, std::tuple{2, 0, 0}}) {
            t.Append();
            t.SetInteger(t.FieldIndex("KATUZE_KOD"), 693936);
            t.SetInteger(t.FieldIndex("PARSKUP"), 2);
            t.SetInteger(t.FieldIndex("PARCIS"), pc);
            if (sPoddelenim)
                t.SetInteger(t.FieldIndex(stare ? "PARLOM" : "PARPOD"), cisPod);
            t.SetInteger(t.FieldIndex("DRUPOZ_KOD"), 2);
            t.SetInteger(t.FieldIndex(stare ? "LV" : "CISLO_TEL"), lv);
            t.SetInteger(t.FieldIndex("NEMVYUZ"), 12);
        }
        t.SaveToFile(dir + "/NYSPA007.dbf");
    };
    TAbstractRepos& w = *G->Repos();
    w.SetAdoLnk(nullptr);
    for (const auto& [sPoddelenim, stare] : {std::pair{true, false}, std::pair{true, true}, std::pair{false, false}}) {
        tabulka(sPoddelenim, stare);
        auto registr = std::make_shared<TNyspaLink>(G.get(), 0, 1);
        registr->SetDbPath(dir);
        registr->SetPorCis(7);
        G->SetDbLink(registr);
        TFKrizTopo k;
        k.SetGds(G.get());
        ASSERT_EQ(k.FDbKN, 1);
        k.NactiParcelyDb();
        if (!sPoddelenim) {
            EXPECT_TRUE(k.mmQ.empty()) << "a column of the map missing";
            continue;
        }
        ASSERT_EQ(k.mmQ.size(), 2u) << (stare ? "PARLOM, LV" : "PARPOD, CISLO_TEL");
        EXPECT_EQ(int32_t{k.mmQ[0].Ci.PC}, 1);
        EXPECT_EQ(int32_t{k.mmQ[0].Ci.POD}, 4);
        EXPECT_EQ(k.mmQ[0].JeLv, 1);
        EXPECT_EQ(k.mmQ[1].JeLv, 0) << "no sheet number, no title deed";
        EXPECT_EQ(k.mmQ[0].Kvalita, 255) << "no quality column";
        EXPECT_EQ(k.mmQ[0].ZpVyuz, stare ? 1 : 12) << "culture 2 with use 12 is land use 1 in the older form";
    }
    // A register folder's link, whose parcel tables are of the older form too.
    test::WriteEnFolder(dir);
    auto en = std::make_shared<TDgnEnLink>(G.get(), 0, 1);
    en->SetDbPath(dir);
    en->SetPorCis(7);
    G->SetDbLink(en);
    TFKrizTopo k;
    k.SetGds(G.get());
    k.NactiParcelyDb();
    const auto p12 = std::find_if(k.mmQ.begin(), k.mmQ.end(), [](const TFKrizTopo::TParcelaDb& p) {
        return p.Ci.PC == 12 && p.Ci.POD == 345 && p.Ci.DIL == 0;
    });
    ASSERT_NE(p12, k.mmQ.end());
    EXPECT_EQ(p12->ZpVyuz, 1) << "culture 2 with use 12";
    G->SetDbLink(nullptr);
}

// Two soil-quality areas: one across the boundary of parcels 2 and 3 (two pieces), one beside them; the
// rows inside get the area's identifier × 100000 and their count in table order. The widened column takes
// the largest area identifier with the largest count.
TEST_F(KrizTopoParcelyTest, TheAreasOfTopologyTwoNumberThePiecesInside) {
    B = Drawing("b2.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
    AddLine(*B->Repos(), {{17, 2}, {23, 2}, {23, 8}, {17, 8}, {17, 2}}, 1);
    AddLine(*B->Repos(), {{40, 0}, {50, 0}, {50, 10}, {40, 10}, {40, 0}}, 1);
    TFKrizTopo k;
    ASSERT_TRUE(Prekryv(k, *G, *B, "_Kus"));
    ASSERT_GT(k.Kusy(TFKrizTopo::TRozlozeni::Zabor, 3), 0);
    EXPECT_EQ(k.PlochyTopo2(1), 2);
    const platform::TDbfTable t(k.JmDb);
    std::vector<int64_t> poradi, plochy;
    for (uint32_t i = 0; i < t.RecordCount(); ++i)
        if (const int64_t v = t.AsInteger(i, t.FieldIndex("PLOIND")); v != 0) {
            poradi.push_back(v % 100000);
            plochy.push_back(v / 100000);
        }
    EXPECT_EQ(poradi, (std::vector<int64_t>{1, 2, 3})) << "counted over the table";
    ASSERT_EQ(plochy.size(), 3u);
    EXPECT_EQ(std::set<int64_t>(plochy.begin(), plochy.end()), (std::set<int64_t>{1, 2}));
    EXPECT_EQ(std::count(plochy.begin(), plochy.end(), plochy[0] == plochy[1] ? plochy[0] : plochy[2]), 2)
        << "the two pieces of the first area share its identifier";
    EXPECT_EQ(TFKrizTopo::PloInd(99999, 99999), int64_t(9999999999));
    EXPECT_EQ(ErrorText([] { TFKrizTopo::PloInd(100000, 1); }), "Číslování dílů podle ploch: příliš mnoho ploch nebo dílů.");
    EXPECT_EQ(ErrorText([] { TFKrizTopo::PloInd(1, 100000); }), "Číslování dílů podle ploch: příliš mnoho ploch nebo dílů.");
    platform::UpdateDbfRecord(t, 0, {{t.FieldIndex("PLOIND"), TFKrizTopo::PloInd(99999, 99999)}});
    EXPECT_EQ(platform::TDbfTable(k.JmDb).AsInteger(0, t.FieldIndex("PLOIND")), int64_t(9999999999));
}

// Without PK boundary features topology 1 takes the KN boundaries only and the PK pass does nothing.
TEST_F(KrizTopoTest, WithoutPkLinesThePkPassDoesNotRun) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity")});
    auto g = Drawing("w.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
    TAbstractRepos& w = *g->Repos();
    AddLine(w, {{0, 0}, {10, 0}}, 1);
    AddLine(w, {{10, 0}, {10, 10}}, 1);
    AddLine(w, {{10, 10}, {0, 10}}, 1);
    AddLine(w, {{0, 10}, {0, 0}}, 1);
    TParCisVFKA c;
    c.KU = 693936, c.SK12 = 2, c.PC = 9;
    AddCentroid(w, VfkAToNParCis(c), {5, 5});
    auto bon = Drawing("b.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Bonity")});
    AddLine(*bon->Repos(), {{20, 20}, {30, 20}}, 1);
    TFKrizTopo k;
    k.SetGds(g.get());
    k.PojmenovatPomocny("_Kus");
    (void)k.OtevritPomocny("Pa", 7);
    EXPECT_EQ(k.nPkLin, 0);
    EXPECT_FALSE(w.TopoX_1.StatF & 0x80);
    ASSERT_TRUE(k.Topologie2(*bon, "Bonity", "Bonity", false));
    k.Jadro({});
    ASSERT_EQ(k.Kusy(TFKrizTopo::TRozlozeni::Porovnani, 44), 1);
    EXPECT_GE(k.PlochyParcel(false, 7), 1);
    k.PruchodParcel(TFKrizTopo::TPruchod::KN);
    EXPECT_EQ(k.PlochyParcel(true, 7), 0) << "no PK boundary feature";
    k.PruchodParcel(TFKrizTopo::TPruchod::PK);
    const platform::TDbfTable t(k.JmDb);
    EXPECT_EQ(t.AsString(0, t.FieldIndex("PARCIS")), "9");
    EXPECT_EQ(t.AsString(0, t.FieldIndex("JEKNLV")), "-1") << "the KN pass alone";
}

// Parcel 4 without a number and the PK parcel 6 with a title deed beside the KN parcels join the fixture:
// every code but 3, 4 and 5 is met once, and the codes 3 to 5 by the table of codes.
// The fields of each piece table's layout as GDAL's dBASE driver reads them (name, N or C, width and
// decimals), in order, and its rows.
TEST_F(KrizTopoParcelyTest, GdalReadsEveryPieceLayoutWithItsFieldsAndRows) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo (gdal-bin)";
    const std::string parcela = "KATUZE N6.0,ZDP N1.0,SK12 N1.0,PARCIS N5.0,PARPOD N3.0,PARDIL N1.0,KATUZE_PUV N6.0,",
                      nula = "KATUZE0 N6.0,SK120 N1.0,PARCIS0 N5.0,PARPOD0 N3.0,PARDIL0 N1.0,DRUHPOZ0 N2.0,POMIND0 N10.0,"
                             "LV0 N5.0,JEKNLV N2.0,",
                      kus = "ENTITY N5.0,MSLINK N10.0,CISLO_OBJ N5.0,DEFY N12.2,DEFX N12.2,AREA N10.2,";
    struct TCase {
        TFKrizTopo::TRozlozeni Rozlozeni;
        std::string Pole;
    };
    const TCase cases[] = {
        {TFKrizTopo::TRozlozeni::Zabor,
         "CISPOR N5.0," + kus + parcela + "DRUHPOZ N2.0,NEMVYUZ N3.0,LVCIS N5.0,POMIND N10.0,PLOIND N10.0,PLOCHA N8.0,"
             "PLOCHAEN N8.0," + nula + "IDPAR C19.0,STAVBA C149.0,PARVYM N8.0"},
        {TFKrizTopo::TRozlozeni::Porovnani,
         kus + parcela + "DRUHPOZ N2.0,LVCIS N5.0,POMIND N10.0,PLOIND N10.0,PLOCHA N8.0,PLOCHAEN N8.0," + nula +
             "IDPAR C19.0,STAV N2.0"},
        {TFKrizTopo::TRozlozeni::Bonity,
         "ENTITY N5.0,MSLINK N10.0,DEFY N12.2,DEFX N12.2,AREA N10.2," + parcela +
             "DRUHPOZ N2.0,LVCIS N5.0,BPEJKOD C5.0,BPEJVYM N9.0,POMIND N10.0,MINVYM N6.0," + nula +
             "GPDIL C10.0,IDPAR C19.0"},
        {TFKrizTopo::TRozlozeni::Stavby,
         "CISPOR N5.0," + kus + "DRUHPOZ N2.0,PLOIND N10.0,PLOCHA N8.0,STAVBA C149.0"},
    };
    for (const TCase& c : cases) {
        TFKrizTopo k;
        Kusy(k, c.Rozlozeni, false);
        // "NAME: Integer (5.0)" as "NAME N5.0", "Real (12.2)" as N, "String (5.0)" as C.
        const std::string pole = RunTool(
            "ogrinfo -ro -al -so '" + k.JmDb + "' | sed -n 's/^\\([A-Za-z0-9_]*\\): \\([A-Za-z0-9]*\\) (\\(.*\\))$/\\1 \\2\\3/p' | "
            "sed 's/ Integer64/ N/;s/ Integer/ N/;s/ Real/ N/;s/ String/ C/' | paste -sd, -");
        EXPECT_EQ(pole, c.Pole + "\n") << int(c.Rozlozeni);
        EXPECT_EQ(RunTool("ogrinfo -ro -al -so '" + k.JmDb + "' | sed -n 's/^Feature Count: //p'"), "5\n")
            << int(c.Rozlozeni);
    }
}

// Each piece of the comparison by its code, through the whole run: a PK parcel with an ownership sheet over KN
// parcel 1 with one (3); PK parcel 9, missing from the database, over building parcel 2, in it without a sheet
// (4) - its PK area holds KN parcel 2's centroid as well and takes its own; PK parcel 10 without a sheet, in
// the database, over KN parcel 3, missing from it (6); in two KN areas without a KN
// number, PK parcel 7 with a sheet (2) and PK parcel 8 missing from the database (5), each KN area around
// them without any number (1).
TEST_F(KrizTopoParcelyTest, EveryComparisonCodeComesOutOfTheRun) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Centr, "Díl uživatel"), Feature(3, Fea_Fill, "Výplň uživ. 3")});
    TAbstractRepos& w = *G->Repos();
    for (const double x : {30.0, 40.0}) {
        AddLine(w, {{x, 0}, {x + 10, 0}}, 1);
        AddLine(w, {{x, 10}, {x + 10, 10}}, 1);
        AddLine(w, {{x + 10, 0}, {x + 10, 10}}, 1);
        AddLine(w, {{x + 2, 2}, {x + 8, 2}, {x + 8, 8}, {x + 2, 8}, {x + 2, 2}}, 2);
    }
    AddLine(w, {{12, 2}, {18, 2}, {18, 8}, {12, 8}, {12, 2}}, 2);
    AddLine(w, {{22, 2}, {28, 2}, {28, 8}, {22, 8}, {22, 2}}, 2);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 10)), {27, 7}, 3);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 7)), {35, 5}, 3);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 8)), {45, 5}, 3);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 9)), {17, 7}, 3);
    Db.Add(1, 2, 5, true, 0);
    Db.Add(1, 2, 7, true, 0);
    Db.Add(1, 2, 10, false, 0);
    TFKrizTopo k;
    k.SetGds(G.get());
    EXPECT_GT(k.StartPkKnBezLv(), 0);
    EXPECT_EQ(Sloupce(k.JmDb, {"STAV", "PARCIS", "ZDP", "PARCIS0", "KATUZE0", "JEKNLV"}),
              (std::vector<std::string>{"1 0 0 0 0 -1", "1 0 0 0 0 -1", "2 7 1 0 0 -1", "3 5 1 1 693936 1",
                                        "4 9 1 2 693936 -2", "5 8 1 0 0 -3", "6 10 1 3 693936 -1",
                                        "7 3 0 3 693936 -1",
                                        "8 2 0 2 693936 0"}));
}

// A drawing whose every piece is in order - a KN parcel without an ownership sheet wholly under a PK parcel
// with one, both in the database - leaves no file of the run.
TEST_F(KrizTopoTest, AComparisonWithoutFaultsLeavesNothing) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Centr, "Díl uživatel"), Feature(3, Fea_Fill, "Výplň uživ. 3")});
    auto g = Drawing("w.QYD2", ss_qyd2,
                     {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040),
                      Feature(3, Fea_Centr, "PK parc.pozem.")});
    TAbstractRepos& w = *g->Repos();
    for (const uint16_t idf : {1, 2})
        AddLine(w, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, idf);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, 1)), {2, 2});
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 5)), {7, 7}, 3);
    TParcelyDb db;
    db.Add(0, 2, 1, false, 2);
    db.Add(1, 2, 5, true, 0);
    w.DbParc1R.flag = 1;
    w.SetKnDBTyp();
    w.SetAdoLnk(&db);
    TFKrizTopo k;
    k.SetGds(g.get());
    EXPECT_EQ(k.StartPkKnBezLv(), 0);
    w.SetAdoLnk(nullptr);
    std::vector<std::string> zbylo;
    for (const auto& e : std::filesystem::directory_iterator(Root.Path))
        if (e.path().filename().string().starts_with("w_KnPkX"))
            zbylo.push_back(e.path().filename().string());
    EXPECT_EQ(zbylo, std::vector<std::string>{});
    EXPECT_TRUE(Dialogs.Messages.empty()) << "a drawing with PK parcels";
}

TEST_F(KrizTopoParcelyTest, TheComparisonNumbersAndFillsTheFaultyPiecesAndKeepsOnlyTheirRows) {
    Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Centr, "Díl uživatel"), Feature(3, Fea_Fill, "Výplň uživ. 3")});
    TAbstractRepos& w = *G->Repos();
    AddLine(w, {{30, 0}, {40, 0}}, 1);
    AddLine(w, {{30, 10}, {40, 10}}, 1);
    AddLine(w, {{40, 0}, {40, 10}}, 1);
    AddLine(w, {{60, 0}, {62, 0}, {62, 2}, {60, 2}, {60, 0}}, 2);
    AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 6)), {61, 1}, 3);
    Db.Add(1, 2, 6, true, 0);
    TFKrizTopo k;
    k.SetGds(G.get());
    EXPECT_EQ(k.StartPkKnBezLv(), 5);
    EXPECT_EQ(Sources(k.X_Name), 0) << "closed for the main window to open again";
    const platform::TDbfTable t(k.JmDb);
    std::vector<std::string> radky;
    for (uint32_t i = 0; i < t.RecordCount(); ++i)
        radky.push_back(t.AsString(i, t.FieldIndex("STAV")) + " " + t.AsString(i, t.FieldIndex("CISLO_OBJ")) + " " +
                        t.AsString(i, t.FieldIndex("PARCIS")));
    EXPECT_EQ(radky, (std::vector<std::string>{"1 1 0", "2 2 6", "6 3 5", "7 4 3", "8 5 2"}))
        << "only the faulty rows, numbered in the order of their codes";
    if (std::system("command -v ogrinfo >/dev/null 2>&1") == 0) {
        EXPECT_EQ(RunTool("ogrinfo -ro -al -so '" + k.JmDb + "' | sed -n 's/^Feature Count: //p'"), "5\n")
            << "GDAL reads the rebuilt table";
    }
    EXPECT_EQ(ReadTestFile(platform::ChangeFileExt(k.X_Name, ".DGX")),
              "[START]\r\nDATABASE=\r\nDb_TYP=MULTITABLE\r\nDGN_Entity=1\r\nKU_Cis=0\r\nKU_PorCis=" +
                  std::to_string(w.Hdr0.hdrM.En_KU) + "\r\n[TABLES]\r\nCount=1\r\nTable_0=44,w_KnPkX\r\n");

    auto x = Open(k.X_Name, otEdit, {}, ss_qyd2);
    TAbstractRepos& r = *x->Repos();
    std::multiset<int32_t> vyplne;
    int32_t cisla = 0, hranice = 0;
    r.StartObjekty(NoLimits(), true, r.wSt);
    while (r.NextObjektRO(r.wSt)) {
        const TElemObj& el = *r.wSt.ActObj;
        if (el.IdfEl() == 3)
            vyplne.insert(el.dh().BruC);
        cisla += el.IdfEl() == 2;
        hranice += el.IdfEl() == 1;
    }
    EXPECT_EQ(cisla, 5);
    EXPECT_EQ(hranice, 0) << "the boundary lines are gone";
    EXPECT_EQ(vyplne, (std::multiset<int32_t>{192, 14, 9, 201, 212}));
}

TEST(KrizTopoKody, ThePartsOfAPieceGiveItsCode) {
    struct TCase {
        int64_t Ku, Ku0, Zdp, Lv, Lv0, JeKnLv;
        int32_t Kod;
        const char* Co;
    };
    const TCase cases[] = {
        {0, 0, 0, 0, 0, 0, 1, "no number"},
        {1, 0, 1, 12, 0, 0, 2, "PK with LV, no KN below"},
        {1, 1, 1, 12, 13, 0, 3, "PK with LV over KN with LV"},
        {1, 1, 1, 12, -1, 0, 0, "PK with LV over KN without"},
        {1, 1, 1, -1, -1, -2, 4, "PK without LV missing from the database"},
        {1, 1, 1, -1, -1, -3, 5, "PK and KN missing"},
        {1, 1, 1, -1, -1, 0, 6, "PK without an owner"},
        {1, 1, 0, -1, -1, -1, 7, "KN missing from the database"},
        {1, 1, 0, -1, -1, 0, 8, "KN without LV and no PK over it"},
        {1, 1, 0, 12, 12, 1, 0, "KN with LV"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TFKrizTopo::KodPorovnani(c.Ku, c.Ku0, c.Zdp, c.Lv, c.Lv0, c.JeKnLv), c.Kod) << c.Co;
}

TEST_F(KrizTopoTest, ADrawingWithoutACompletePkParcelIsToldSo) {
    auto g = Drawing("w.QYD2", ss_qyd2);
    TFKrizTopo k;
    k.SetGds(g.get());
    EXPECT_EQ(k.StartPkKnBezLv(), 0);
    EXPECT_EQ(Dialogs.Messages, (std::vector<std::string>{"Ve výkrese není žádná kompletní parcela PK !"}));
    EXPECT_FALSE(platform::FileExists(Path("w_KnPkX.QYD2")));
}

// A geometric plan of six parcels of 20 × 20 m in two rows (1 to 3 below, 4 to 6 above; parcel 5 not in the
// database, parcel 6 of land kind 11), and a soil-quality drawing of two areas, "01200" left and "34567"
// right, parted by a slanted line that crosses parcels 2 and 5.
class KrizTopoBonityTest : public KrizTopoTest {
protected:
    void SetUp() override {
        KrizTopoTest::SetUp();
        Catalogue({Feature(1, Fea_Line, "Pa"), Feature(2, Fea_Line, "Bonity"), Feature(3, Fea_Text, "Výměra"),
                   Feature(4, Fea_Text, "Kód BPEJ")});
        G = Drawing("w.QYD2", ss_qyd2,
                    {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Centr, "PK parc.pozem.")});
        TAbstractRepos& w = *G->Repos();
        for (const double y : {0.0, 20.0, 40.0})
            for (const double x : {0.0, 20.0, 40.0})
                AddLine(w, {{x, y}, {x + 20, y}}, 1);
        for (const double y : {0.0, 20.0})
            for (const double x : {0.0, 20.0, 40.0, 60.0})
                AddLine(w, {{x, y}, {x, y + 20}}, 1);
        for (int32_t pc = 1; pc <= 6; ++pc) {
            AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, pc)), Stred(pc));
            if (pc != 5)
                Db.Add(0, 2, pc, true, pc == 6 ? 11 : 2);
        }
        w.DbParc1R.flag = 1;
        w.SetKnDBTyp();
        w.SetAdoLnk(&Db);
        B = Drawing("b.QYD2", ss_qyd2,
                    {Feature(1, Fea_Line, "Bonity"), Feature(2, Fea_Text, "Kód BPEJ"), Feature(3, Fea_Text, "Kód ne BPEJ")});
    }
    void TearDown() override {
        if (G)
            G->Repos()->SetAdoLnk(nullptr);
        KrizTopoTest::TearDown();
    }
    static TDPoint Stred(int32_t pc) { return {10.0 + 20 * ((pc - 1) % 3), pc <= 3 ? 10.0 : 30.0}; }
    // The soil-quality areas of the polygons (node to node, each ring closed) with their codes at the points.
    void Bonity(const std::vector<std::vector<TDPoint>>& hrany, const std::vector<std::pair<std::string, TDPoint>>& kody) {
        TAbstractRepos& b = *B->Repos();
        for (const std::vector<TDPoint>& h : hrany)
            AddLine(b, h, 1);
        TFeatureRec f;
        ASSERT_TRUE(b.LFeaM->GetFeat(2, f));
        for (const auto& [kod, p] : kody) {
            TElemObj el(&b, ToTypElem(2, 17));
            b.InitFeatText(el, f);
            el.SetXYD(p);
            el.SetElTxt(kod);
            el.ElStat |= esAll;
            b.AddObj(el);
        }
    }
    // The overlay of all six parcels (KN, or PK with jePK), the registered areas ra and the plan's land kinds
    // druhy of some (by parcel number; the others the graphic area and none); uprava sees the numbered areas.
    void Prekryv(TFKrizTopo& k, const std::map<int32_t, int32_t>& ra = {}, bool jePK = false,
                 const std::map<int32_t, uint8_t>& druhy = {},
                 const std::function<void(TArealObj&)>& uprava = {}, int32_t ploch = 6) {
        TAbstractRepos& w = *G->Repos();
        const std::unique_ptr<TEBits> bits = w.LFeaM->CreateFBits();
        bits->SetBit(1, true);
        TDefTopoRec topo;
        topo.EBits = bits.get();
        topo.StatF = 1 | 4;
        int32_t pocet = 0;
        PloX = w.CislovanePlochy(topo, jePK ? 4 : 3, jePK ? 2 : 1, jePK, false, pocet);
        ASSERT_EQ(PloX->Count(), ploch);
        std::vector<int32_t> xl;
        std::vector<TBonGpParcela> parX(static_cast<size_t>(ploch));
        for (int32_t i = 0; i < PloX->Count(); ++i)
            xl.push_back(i);
        for (const auto& [pc, vymera] : ra)
            parX[size_t(PloX->DpInAreal(Stred(pc), nullptr, true, false))].Vymera = vymera;
        for (const auto& [pc, druh] : druhy)
            parX[size_t(PloX->DpInAreal(Stred(pc), nullptr, true, false))].DruPoz = druh;
        if (uprava)
            uprava(*PloX);
        k.SetGds(G.get());
        k.StartBonGP(xl, *PloX, jePK, parX);
    }
    // The soil-quality areas of the first test: "01200" left of a slanted line, "34567" right of it.
    void DveBonity() {
        Bonity({{{-5, -5}, {33, -5}}, {{33, -5}, {37, 45}}, {{37, 45}, {-5, 45}}, {{-5, 45}, {-5, -5}},
                {{33, -5}, {65, -5}}, {{65, -5}, {65, 45}}, {{65, 45}, {37, 45}}},
               {{"01200", {5, 42}}, {"34567", {60, 42}}});
    }
    // The sums of mGpBon as "parcel code area land-kind".
    static std::vector<std::string> Soucty(const TFKrizTopo& k) {
        std::vector<std::string> v;
        for (const TGpBonRec& r : k.mGpBon)
            v.push_back(std::to_string(r.Ci.PC) + " " + r.Kod.Str() + " " + std::to_string(r.Vymera) + " " +
                        std::to_string(r.DruPoz));
        return v;
    }
    std::unique_ptr<TGdsPoly> G, B;
    std::unique_ptr<TArealObj> PloX;
    TParcelyDb Db;
};

// The parts summed per parcel and code against GEOS's intersections of the same polygons; the code keeps its
// leading zero; the sums leave out land kinds 0 (parcel 5) and 11 (parcel 6) and reach the workbook and
// mGpBon in parcel order.
TEST_F(KrizTopoBonityTest, ThePartsOfEachParcelAreTheIntersectionsWithTheSoilQualityAreas) {
    const std::vector<TDPoint> levy = {{-5, -5}, {33, -5}, {37, 45}, {-5, 45}},
                               pravy = {{33, -5}, {65, -5}, {65, 45}, {37, 45}};
    DveBonity();
    TFKrizTopo k;
    // Parcel 1 balanced to 399 in one part, parcel 2 to 402 in two (284 and 116 m²).
    Prekryv(k, {{1, 399}, {2, 402}});
    ASSERT_TRUE(platform::FileExists(Path("w_BoKn.dbf")));
    EXPECT_EQ(k.Pomocny()->SourceType(), "gpBon");

    std::map<std::pair<int64_t, std::string>, double> dily;
    const platform::TDbfTable t(k.JmDb);
    for (uint32_t i = 0; i < t.RecordCount(); ++i) {
        const int64_t pc = t.AsInteger(i, t.FieldIndex("PARCIS"));
        EXPECT_EQ(t.AsInteger(i, t.FieldIndex("POMIND")) > 0, pc > 0) << "a parcel's piece lies in its area";
        if (pc > 0)
            dily[{pc, t.AsString(i, t.FieldIndex("BPEJKOD"))}] += t.AsFloat(i, t.FieldIndex("AREA"));
    }
    GEOSContextHandle_t h = GEOS_init_r();
    const auto polygon = [h](const std::vector<TDPoint>& p) {
        GEOSCoordSequence* cs = GEOSCoordSeq_create_r(h, uint32_t(p.size() + 1), 2);
        for (size_t i = 0; i <= p.size(); ++i)
            GEOSCoordSeq_setXY_r(h, cs, uint32_t(i), p[i % p.size()].X, p[i % p.size()].Y);
        return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, cs), nullptr, 0);
    };
    GEOSGeometry* bonity[2] = {polygon(levy), polygon(pravy)};
    std::map<std::pair<int64_t, std::string>, double> geos;
    for (int32_t pc = 1; pc <= 6; ++pc) {
        const TDPoint s = Stred(pc);
        GEOSGeometry* parcela = GEOSGeom_createRectangle_r(h, s.X - 10, s.Y - 10, s.X + 10, s.Y + 10);
        for (int32_t b = 0; b < 2; ++b) {
            GEOSGeometry* prunik = GEOSIntersection_r(h, parcela, bonity[b]);
            double a = 0;
            GEOSArea_r(h, prunik, &a);
            if (a > 0)
                geos[{pc, b == 0 ? "01200" : "34567"}] = a;
            GEOSGeom_destroy_r(h, prunik);
        }
        GEOSGeom_destroy_r(h, parcela);
    }
    for (GEOSGeometry* b : bonity)
        GEOSGeom_destroy_r(h, b);
    GEOS_finish_r(h);
    ASSERT_EQ(dily.size(), geos.size());
    for (const auto& [klic, a] : geos) {
        ASSERT_TRUE(dily.count(klic)) << klic.first << " " << klic.second;
        EXPECT_NEAR(dily[klic], a, 0.01) << klic.first << " " << klic.second;
    }
    EXPECT_EQ(geos.size(), 8u) << "parcels 2 and 5 in both areas";

    // The corrections reach the table on disk.
    std::map<int64_t, int64_t> naDisku;
    const platform::TDbfTable opravena(k.JmDb);
    for (uint32_t i = 0; i < opravena.RecordCount(); ++i)
        naDisku[opravena.AsInteger(i, opravena.FieldIndex("PARCIS"))] +=
            opravena.AsInteger(i, opravena.FieldIndex("BPEJVYM"));
    EXPECT_EQ(naDisku[1], 399);
    EXPECT_EQ(naDisku[2], 402);
    EXPECT_EQ(naDisku[3], 400) << "RA = G: unchanged";

    // Parcels 1 to 4 only: 5 has no land kind, 6 one of 11.
    EXPECT_EQ(Soucty(k), (std::vector<std::string>{"1 01200 399 2", "2 01200 285 2", "2 34567 117 2", "3 34567 400 2",
                                                   "4 01200 400 2"}));
    // New points of the auxiliary drawing in the sketch 9997 under the territory's serial number × 10.
    const TReposHdrM1& hlavicka = k.Pomocny()->Repos()->Hdr0;
    EXPECT_EQ(hlavicka.hdrM.ZpmzD.nac, 9997);
    EXPECT_EQ(hlavicka.hdrM.ZpmzD.ku, G->Repos()->Hdr0.hdrM.En_KU * 10);

    if (!platform::FileExists("/usr/bin/python3") ||
        RunTool("/usr/bin/python3 -c \"import openpyxl; print('ok')\" 2>/dev/null") != "ok\n")
        GTEST_SKIP() << "no python3-openpyxl";
    const std::string kniha = RunTool(
        "/usr/bin/python3 -c \"import openpyxl,sys; b=openpyxl.load_workbook(sys.argv[1]); "
        "[print(' '.join('' if c is None else str(c) for c in r)) for r in b.active.iter_rows(values_only=True)]\" " +
        Path("w_BoKn.xlsx"));
    std::vector<std::string> radky;
    std::istringstream in(kniha);
    for (std::string l; std::getline(in, l);)
        radky.push_back(l);
    ASSERT_EQ(radky.size(), 6u);
    EXPECT_EQ(radky[0], "KATUZE ZDP SK12 PARCIS PARPOD PARDIL KATUZE_PUV BPEJKOD DRUHPOZ IDPAR BPEJVYM");
    EXPECT_EQ(radky[1], "693936 0 2 1 0 0 0 01200 2  399");
    EXPECT_EQ(radky[4], "693936 0 2 3 0 0 0 34567 2  400");
}

// A sliver of 0.8 m² between a parcel line and a soil-quality line joins its neighbour; one of 1.2 m² stays a
// piece of its own.
TEST_F(KrizTopoBonityTest, ASliverUpToOneSquareMetreJoinsItsNeighbour) {
    Bonity({{{0, 0}, {20, 0.08}}, {{20, 20}, {40, 20.12}}}, {});
    TFKrizTopo k;
    Prekryv(k);
    const std::vector<std::string> r = Sloupce(k.JmDb, {"PARCIS"});
    EXPECT_EQ(std::count(r.begin(), r.end(), "1"), 1) << "0.8 m² in parcel 1";
    EXPECT_EQ(std::count(r.begin(), r.end(), "5"), 2) << "1.2 m² in parcel 5";
    EXPECT_EQ(r.size(), 7u);
    // No soil-quality area: every part is without a code, five of them named.
    const std::vector<std::string>& prn = Pom->Prn;
    ASSERT_GE(prn.size(), 4u);
    EXPECT_EQ(prn[prn.size() - 4], "Plochování bonit - počet dílů parcel bez bonity: 7");
    EXPECT_EQ(std::count(prn[prn.size() - 3].begin(), prn[prn.size() - 3].end(), ','), 4);
    EXPECT_TRUE(prn[prn.size() - 3].ends_with("...")) << prn[prn.size() - 3];
    EXPECT_EQ(prn[prn.size() - 2], "Pokud neočekávaně chybí bonity, zkontrolujte duplicity linií obvodů bonit");
    EXPECT_EQ(prn.back(), "pomocí funkce \"LYX > Topologie > Kontrola spojnic\".");
}

// Two-vertex soil-quality stubs hanging from a parcel boundary: one of 0.015 m goes, one of 0.05 m stays; the
// pieces are the same either way.
TEST_F(KrizTopoBonityTest, ShortLooseStubsOfTheSoilQualityLinesGo) {
    DveBonity();
    Bonity({{{10, 0}, {10, 0.015}}, {{30, 20}, {30, 20.05}}}, {});
    TFKrizTopo k;
    Prekryv(k);
    ASSERT_NE(k.Pomocny(), nullptr);
    TAbstractRepos& x = *k.Pomocny()->Repos();
    std::vector<double> kratke;
    x.StartObjekty(NoLimits(), true, x.wSt);
    while (x.NextObjektRO(x.wSt)) {
        const TElemObj& el = *x.wSt.ActObj;
        if (el.IdfEl() == k.arr[1] && el.nVertex() == 2 && DistDP(el.GetXY(0), el.GetXY(1)) < 1)
            kratke.push_back(std::round(DistDP(el.GetXY(0), el.GetXY(1)) * 1000) / 1000);
    }
    EXPECT_EQ(kratke, std::vector<double>{0.05});
    EXPECT_EQ(Soucty(k).size(), 5u);
}

// A second run offers the soil-quality drawing, never the first run's auxiliary drawing: with only that one
// open beside the plan nothing is picked and the first run's layer and sums stay; a drawing without the
// soil-quality lines gives no table and clears the sums.
TEST_F(KrizTopoBonityTest, ASecondRunNeverTakesTheFirstRunsAuxiliaryDrawing) {
    DveBonity();
    TFKrizTopo k;
    Prekryv(k);
    ASSERT_EQ(k.mGpBon.size(), 5u);
    const std::string x = k.X_Name;
    Prekryv(k);
    EXPECT_EQ(k.mGpBon.size(), 5u) << "the soil-quality drawing picked again";
    EXPECT_EQ(Sources(x), 1);

    B.reset();
    Prekryv(k);
    EXPECT_EQ(Sources(x), 1) << "nothing to pick: the layer stays";
    EXPECT_EQ(k.mGpBon.size(), 5u);

    B = Drawing("c.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Jiná")});
    AddLine(*B->Repos(), {{-5, -5}, {65, 45}}, 1);
    Prekryv(k);
    EXPECT_TRUE(k.mGpBon.empty()) << "no result of an earlier run";
    EXPECT_EQ(Sources(x), 0) << "closed without the soil-quality lines";
}

// The auxiliary drawing is held in memory through the run: a write of it that fails, in the middle of the run (the
// copy of topology 2 ends its batch) or late, reaches the caller of the run, not a notice nor the end of the
// program; its bytes stay held, so the close writes them once the file takes them.
TEST_F(KrizTopoBonityTest, AFailedWriteOfTheAuxiliaryDrawingReachesTheCaller) {
    // From the progress text Od on, the auxiliary drawing's data file takes no more writes: its descriptors are
    // swapped for read-only ones of the same file, and swapped back after the run.
    struct TZamek : TProgressLabel, TProgressGauge {
        std::string Jmeno, Od;
        std::vector<std::pair<int, int>> Puvodni; // descriptor, its saved read-write copy
        std::string Caption() const override { return {}; }
        void SetCaption(const std::string& text) override {
            if (!Puvodni.empty() || text.rfind(Od, 0) != 0)
                return;
            for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
                std::error_code ec;
                if (std::filesystem::read_symlink(e.path(), ec) != Jmeno || ec)
                    continue;
                const int fd = std::stoi(e.path().filename().string());
                const int cteni = ::open(Jmeno.c_str(), O_RDONLY);
                Puvodni.emplace_back(fd, ::dup(fd));
                ::dup2(cteni, fd);
                ::close(cteni);
            }
        }
        void Repaint() override {}
        int32_t Progress() const override { return 0; }
        void SetProgress(int32_t) override {}
        bool Visible() const override { return false; }
        void SetVisible(bool) override {}
        void Uvolnit() {
            for (const auto& [fd, rw] : Puvodni) {
                ::dup2(rw, fd);
                ::close(rw);
            }
            Puvodni.clear();
        }
    };
    DveBonity();
    for (const char* od : {"Kopiruji topologii 2", "Příprava parcelních čísel"}) {
        TZamek zamek;
        zamek.Jmeno = std::filesystem::weakly_canonical(Path("w_BoKn.QYD2")).string();
        zamek.Od = od;
        TFKrizTopo k;
        CreateProgressList(&zamek, &zamek);
        EXPECT_THROW(Prekryv(k), platform::EWriteError) << od;
        FreeProgressList();
        const bool zamceno = !zamek.Puvodni.empty();
        zamek.Uvolnit();
        ASSERT_TRUE(zamceno) << od;
        ASSERT_EQ(Sources(k.X_Name), 1) << od;
        const auto* x = dynamic_cast<TGdsPoly*>(Broker.GDS_L[size_t(Broker.FindSourceName(k.X_Name))]);
        ASSERT_TRUE(x && x->Repos());
        EXPECT_GT(x->Repos()->Count(), 2) << od << ": the run's elements stay held";
        k.SmazatPomocny();
        EXPECT_FALSE(std::filesystem::exists(k.X_Name)) << od;
    }
}

// Plan areas of two rings, parcel 1 around an island of 16 m² and parcel 2 around one whose top is an arc
// (chord 4 m, height 1 m: a segment of 2.7956 m² over the square), neither numbered: the islands' boundaries
// are cut as the outer ones are, the arc as an arc, so the parcels' pieces hold their areas less the
// islands', which are pieces of no parcel.
TEST_F(KrizTopoBonityTest, AnAreaWithAHoleLeavesTheHoleOutOfItsPieces) {
    AddLine(*G->Repos(), {{2, 2}, {6, 2}, {6, 6}, {2, 6}, {2, 2}}, 1);
    AddLine(*G->Repos(), {{22, 2}, {26, 2}, {26, 6}, {24, 7}, {22, 6}, {22, 2}}, 1, {0, 1, 1, 2, 2, 1});
    DveBonity();
    TFKrizTopo k;
    Prekryv(
        k, {}, false, {},
        [](TArealObj& p) {
            for (const int32_t pc : {1, 2}) {
                ASSERT_TRUE(p.NactiPlochu(p.DpInAreal(Stred(pc), nullptr, true, false)));
                EXPECT_EQ(p.wObj->AreaLines(), 2) << pc << ": two rings";
            }
        },
        8);
    std::map<int64_t, double> plochy;
    const platform::TDbfTable t(k.JmDb);
    for (uint32_t i = 0; i < t.RecordCount(); ++i)
        plochy[t.AsInteger(i, t.FieldIndex("PARCIS"))] += t.AsFloat(i, t.FieldIndex("AREA"));
    const double oblouk = 16 + 2.7956;
    EXPECT_NEAR(plochy[1], 400 - 16, 0.01);
    EXPECT_NEAR(plochy[2], 400 - oblouk, 0.05) << "the arc's segment out too";
    EXPECT_NEAR(plochy[0], 3500 - 2400 + 16 + oblouk, 0.05)
        << "the soil quality outside the parcels, the islands";
    EXPECT_EQ(Soucty(k).front(), "1 01200 384 2");
}

// PK parcels of the plan: their land kind comes from the database, so their parts are summed.
TEST_F(KrizTopoBonityTest, ThePartsOfPkParcelsAreSummedWithTheirLandKind) {
    TAbstractRepos& w = *G->Repos();
    for (int32_t pc = 1; pc <= 6; ++pc) {
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(3, 2, 100 + pc)), {Stred(pc).X + 2, Stred(pc).Y + 2}, 2);
        Db.Add(3, 2, 100 + pc, true, 5);
    }
    DveBonity();
    TFKrizTopo k;
    Prekryv(k, {}, true);
    EXPECT_EQ(k.X_Name, Path("w_BoPk.QYD2"));
    const std::vector<std::string> soucty = Soucty(k);
    ASSERT_EQ(soucty.size(), 8u);
    EXPECT_EQ(soucty.front(), "101 01200 400 5");
    EXPECT_EQ(soucty.back(), "106 34567 400 5");
}

// An area with its own number and no centroid of its kind (as numbering from the plan's list leaves it)
// takes its land kind from the plan's record of the area, not the database's.
TEST_F(KrizTopoBonityTest, AnAreaWithoutItsOwnCentroidTakesTheLandKindOfThePlan) {
    DveBonity();
    TFKrizTopo k;
    Prekryv(k, {}, false, {{6, 7}}, [](TArealObj& p) {
        const int32_t a = p.DpInAreal(Stred(6), nullptr, true, false);
        TPlochaRec2* r = p.Rec(a); // packed: its fields are read and written by value
        TPlochyCentrList* co = r->CO;
        ASSERT_TRUE(co);
        EXPECT_EQ(int32_t(r->nCent), 1) << "numbered by its centroid";
        for (TErrCentrDsc& e : co->Cia)
            e.JinCentr = true;
    });
    const std::vector<std::string> soucty = Soucty(k);
    ASSERT_EQ(soucty.size(), 6u);
    EXPECT_EQ(soucty.back(), "6 34567 400 7") << "parcel 6's land kind 11 in the database gives way to the plan's";
}

// Which rows the balancing corrects and by how much (the rows' BPEJVYM after it); rows of one parcel apart in
// the table are balanced together.
TEST(KrizTopoVyrovnani, TheBalancingSharesTheDifferenceByTheParts) {
    struct TRadek {
        int32_t Plocha; // POMIND0
        int32_t Vym;
        const char* Kod;
        int32_t Zdp = 0;
    };
    struct TCase {
        const char* Jmeno;
        std::vector<TRadek> Radky;
        TFKrizTopo::TBonPlocha Plocha; // of area 1; area 2 is G = D = RA = 400
        std::vector<int32_t> Vysledek;
    };
    const TCase cases[] = {
        {"one part takes the registered area", {{1, 400, "01200"}}, {400, 400, 401}, {401}},
        {"one part with the area figure", {{1, 400, "01200"}}, {400, 399, 401}, {401}},
        {"two parts: the last metre to the first largest", {{1, 200, "1"}, {1, 200, "2"}}, {400, 399, 401}, {200, 201}},
        {"three parts stay a metre off", {{1, 100, "1"}, {1, 100, "2"}, {1, 200, "3"}}, {400, 399, 401}, {101, 101, 200}},
        {"parts without a code take nothing", {{1, 150, "1"}, {1, 150, "2"}, {1, 100, ""}}, {400, 400, 404}, {151, 152, 100}},
        {"parts that do not cover the parcel", {{1, 195, "1"}, {1, 195, "2"}}, {400, 400, 404}, {195, 195}},
        {"a parcel apart in the table", {{1, 200, "1"}, {2, 400, "2"}, {1, 200, "3"}}, {400, 400, 402}, {201, 400, 201}},
        {"PK rows are not balanced against KN parcels", {{1, 400, "1", 3}}, {400, 400, 401}, {400}},
        {"nothing to do", {{1, 400, "1"}}, {400, 400, 400}, {400}},
    };
    for (const TCase& c : cases) {
        std::vector<TKrizBondilR> rows;
        for (const TRadek& r : c.Radky) {
            TKrizBondilR b;
            b.RecNo = int32_t(rows.size());
            b.PLID_Kn = r.Plocha;
            b.BpejVym = r.Vym;
            b.BpejKod = r.Kod;
            b.ZDP = r.Zdp;
            rows.push_back(b);
        }
        TFKrizTopo::VyrovnejBonity(rows, false, [&](int32_t id) -> std::optional<TFKrizTopo::TBonPlocha> {
            return id == 1 ? c.Plocha : TFKrizTopo::TBonPlocha{400, 400, 400};
        });
        std::vector<int32_t> v;
        for (const TKrizBondilR& r : rows)
            v.push_back(r.BpejVym + r.Oprava);
        EXPECT_EQ(v, c.Vysledek) << c.Jmeno;
    }
}

// A land-take project as the overlays see it: what they write is kept for the checks.
class TProjekt : public TProjZaborPort {
public:
    std::string Dir;
    TGdsPoly *Par = nullptr, *Zab = nullptr, *Bon = nullptr, *Z = nullptr;
    std::array<TZabSlot, 16> Sloty{};
    TZabHdr Hdr;
    bool ZGp = false;
    std::vector<TZabPloGP> Gp;
    std::vector<TZabSumPC> Sumy;
    bool Zmeneno = false;
    std::string FProjDir() const override { return Dir; }
    TGdsPoly* FvPar() const override { return Par; }
    TGdsPoly* FvZab() const override { return Zab; }
    TGdsPoly* FvBon() const override { return Bon; }
    TGdsPoly* zGds() const override { return Z; }
    std::array<TZabSlot, 16>& ZabA() override { return Sloty; }
    TZabHdr& MHdr() override { return Hdr; }
    bool CBxPloGP() const override { return ZGp; }
    const std::vector<TZabPloGP>& PloGP() const override { return Gp; }
    std::vector<TZabSumPC>& mSumPC() override { return Sumy; }
    void SetFModify(bool v) override { Zmeneno = Zmeneno || v; }
    TDruhZaboru DruhZaboru(int32_t k) const override {
        static const TDruhZaboru druhy[] = {{},
                                            {"Zábor", "trvaly"},
                                            {"Zábor jiný správce", "trvaly_jin"},
                                            {"Zábor bez výkupu", "trvaly_bez"},
                                            {"Zábor dočasný", "docasny"},
                                            {"Zábor doč.do 1roku", "docasny_do1"},
                                            {"Zábor doč.nad rok", "docasny_nad1"},
                                            {"Zájmové území", "obvod"},
                                            {"Zábor stavba", "stavby"},
                                            {"Bř.věcné", "bremeno0"}};
        return k >= 1 && k < int32_t(std::size(druhy)) ? druhy[k] : TDruhZaboru{};
    }
};

// Two KN parcels of 20 × 20 m side by side (1 left, 2 right) in the parcel drawing; a permanent take
// 5..15 × 5..15 inside parcel 1 and a temporary take 15..25 × 5..15 across both, as lines of their kinds in the
// take drawing and as take areas (objects 1 and 2) with their rows in "ZabObj.dbf".
class KrizTopoZaborTest : public KrizTopoTest {
protected:
    void SetUp() override {
        KrizTopoTest::SetUp();
        Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "x_2"), Feature(3, Fea_Text, "Výměra")});
        Projekt.Dir = Root.Dir("proj") + "/";
        P = Drawing("proj/par.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Hranice", 1, 0x0001)});
        Parcely(*P->Repos());
        Zb = Drawing("proj/zab.QYD2", ss_qyd2, {Feature(1, Fea_Line, "Zábor"), Feature(4, Fea_Line, "Zábor dočasný")});
        AddLine(*Zb->Repos(), Ctverec(5), 1);
        AddLine(*Zb->Repos(), Ctverec(15), 4);
        Za = Drawing("proj/ZabObj.QYD2", ss_qyd2,
                     {Feature(1, Fea_Area, "Zábor A"), Feature(4, Fea_Area, "Zábor dočasný A")});
        Plocha(*Za->Repos(), Ctverec(5), 1);
        Plocha(*Za->Repos(), Ctverec(15), 4);
        platform::TDbfWriter t({{"CISPOR", 'N', 5}, {"CISLO_OBJ", 'N', 5}, {"ENTITY", 'N', 5}, {"DRUHPOZ", 'N', 2},
                                {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2}, {"PLOCHA", 'N', 8}, {"PLOCHAEN", 'N', 8}},
                               0x65);
        for (const auto& [c, druh, x] : {std::tuple{1, 1, 10.0}, std::tuple{2, 4, 20.0}}) {
            t.Append();
            t.SetInteger(0, c);
            t.SetInteger(1, c);
            t.SetInteger(2, druh);
            t.SetInteger(3, 2);
            t.SetFloat(4, 10);
            t.SetFloat(5, x);
            t.SetInteger(6, 100);
            t.SetInteger(7, 0);
        }
        t.SaveToFile(Projekt.Dir + "ZabObj.dbf");
        Projekt.Par = P.get(), Projekt.Zab = Zb.get(), Projekt.Z = Za.get();
    }
    // KN parcels 1 and 2 of boundary feature 1.
    static void Parcely(TAbstractRepos& w) {
        for (const double x : {0.0, 20.0}) {
            AddLine(w, {{x, 0}, {x + 20, 0}}, 1);
            AddLine(w, {{x, 20}, {x + 20, 20}}, 1);
        }
        for (const double x : {0.0, 20.0, 40.0})
            AddLine(w, {{x, 0}, {x, 20}}, 1);
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, 1)), {2, 2});
        AddCentroid(w, VfkAToNParCis(TParcelyDb::Parcela(0, 2, 2)), {38, 2});
    }
    static std::vector<TDPoint> Ctverec(double x) { return {{x, 5}, {x + 10, 5}, {x + 10, 15}, {x, 15}, {x, 5}}; }
    static void Plocha(TAbstractRepos& r, const std::vector<TDPoint>& body, uint16_t idf) {
        TElemObj ring(&r, ToTypElem(2, 115));
        MakeLine(ring, body);
        ring.ComputeLimits();
        TElemObj el(&r, ToTypElem(2, 114));
        el.AreaAddPl(ring);
        el.SetIdfEl(idf);
        el.SetLvlEl(1);
        el.ComputeLimits();
        r.AddObj(el);
    }
    // A building of the take drawing: the closed line of its feature with the designation text associated.
    static void Stavba(TAbstractRepos& z, const std::vector<TDPoint>& body, uint32_t asoc, const char* jmeno,
                       const TDPoint& kde, uint16_t idf = 8) {
        TElemObj line(&z, ToTypElem(2, 115));
        MakeLine(line, body);
        line.SetIdfEl(idf);
        line.AddElAtrRec(atAsoc, TElemAsocRec{asoc, 17, 0});
        line.ComputeLimits();
        z.AddObj(line);
        TFeatureRec f;
        ASSERT_TRUE(z.LFeaM->GetFeat(9, f));
        TElemObj text(&z, ToTypElem(2, 17));
        z.InitFeatText(text, f);
        text.SetXYD(kde);
        text.SetElTxt(jmeno);
        text.AddElAtrRec(atAsoc, TElemAsocRec{asoc, 115, 0});
        text.ElStat |= esAll;
        z.AddObj(text);
    }
    // The take drawing as drawn, opened again as the project's, with slot druh of its category.
    void ZnovuOtevriZabor(uint8_t druh) {
        Zb.reset();
        Zb = Open(Path("proj/zab.QYD2"), otEdit, {}, ss_qyd2);
        Projekt.Zab = Zb.get();
        Projekt.Sloty[druh].Druh = druh;
    }
    // The building pieces of slot 8 made by k over the take areas, from the take drawing as drawn.
    void StavbyZaboru(TFKrizTopo& k) {
        ZnovuOtevriZabor(8);
        Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "x_2"), Feature(3, Fea_Text, "Popis objektu")});
        k.SetGds(Za.get());
        k.StartZabStavby(Projekt);
    }
    static std::vector<std::string> Soubor(const std::string& jm) {
        std::vector<std::string> v;
        std::istringstream in(ReadTestFile(jm));
        for (std::string l; std::getline(in, l);)
            v.push_back(l.substr(0, l.find('\r')));
        return v;
    }
    // The labels of the finished layer as saved: the layer closed and opened again from its files.
    std::vector<std::string> UlozenePopisy(TFKrizTopo& k) {
        const std::string jm = k.X_Name;
        EXPECT_TRUE(Broker.DelGDS(k.Pomocny(), true));
        return Labels(*Open(jm, otEdit, {}, ss_qyd2)->Repos());
    }
    TProjekt Projekt;
    std::unique_ptr<TGdsPoly> P, Zb, Za;
};

// Two take kinds of one run, the second reusing the first one's working copy: a line added to the parcels after
// the first slot does not reach the second; each slot gets its pieces' counts and sums and its state.
TEST_F(KrizTopoZaborTest, EachTakeKindIsOverlaidWithTheParcelsAndALaterSlotReusesTheWorkingCopy) {
    Projekt.Sloty[0].Druh = 1;
    Projekt.Sloty[1].Druh = 4;
    std::string wDir;
    TFKrizTopo k;
    k.SetGds(P.get());
    k.StartZabor(Projekt, 0, wDir, true);
    EXPECT_TRUE(k.FBylPrvni);
    EXPECT_EQ(k.Pomocny()->SourceType(), "xPlo");
    ASSERT_FALSE(wDir.empty());
    EXPECT_EQ(Sloupce(Projekt.Dir + "trvaly.dbf", {"ENTITY", "PARCIS", "PLOCHA"}),
              (std::vector<std::string>{"1 1 100", "1 1 300", "1 2 400"}));
    EXPECT_EQ(Projekt.Sloty[0].Pocet, 1) << "the piece inside the take";
    EXPECT_EQ(Projekt.Sloty[0].Plocha, 100);
    EXPECT_EQ(Projekt.Hdr.ZabCount[0], 1);
    EXPECT_EQ(Projekt.Hdr.ZabSt[0], ZabStPrekryto);

    AddLine(*P->Repos(), {{0, 10}, {20, 10}}, 1);
    k.StartZabor(Projekt, 1, wDir, false);
    EXPECT_EQ(Sloupce(Projekt.Dir + "docasny.dbf", {"ENTITY", "PARCIS", "PLOCHA"}),
              (std::vector<std::string>{"4 1 350", "4 1 50", "4 2 350", "4 2 50"}))
        << "the parcels of the working copy, without the new line";
    EXPECT_EQ(Projekt.Sloty[1].Pocet, 2);
    EXPECT_EQ(Projekt.Sloty[1].Plocha, 100);
    EXPECT_TRUE(Projekt.Zmeneno);

    // A first slot that overlays nothing (a kind without features) leaves no working copy of the run: the
    // later slot copies the parcels anew, though an old copy lies in the folder.
    Projekt.Sloty[0].Druh = 15;
    k.StartZabor(Projekt, 0, wDir, true);
    EXPECT_TRUE(wDir.empty());
    EXPECT_FALSE(k.FBylPrvni);
    std::string stara = Projekt.Dir + "WorkGds/";
    k.StartZabor(Projekt, 1, stara, false);
    EXPECT_EQ(Sloupce(Projekt.Dir + "docasny.dbf", {"PARCIS"}).size(), 6u) << "the new line cuts parcel 1";

    EXPECT_TRUE(k.FBylPrvni) << "that slot saved the run's working copy";

    // A slot whose take drawing has none of its lines keeps no results of an earlier overlay, and the
    // project is changed.
    Projekt.Sloty[1].Druh = 2;
    Projekt.Zmeneno = false;
    k.StartZabor(Projekt, 1, stara, false);
    EXPECT_EQ(Projekt.Sloty[1].Pocet, 0);
    EXPECT_EQ(Projekt.Hdr.ZabSt[1], 0u);
    EXPECT_TRUE(Projekt.Zmeneno);
}

// A working copy that cannot be saved (a file where its folder goes) costs the run only its reuse: the slot
// is overlaid and reported as ever, the run holds no copy, and the later slot copies the parcels anew.
TEST_F(KrizTopoZaborTest, AWorkingCopyThatCannotBeSavedIsNotReused) {
    Projekt.Sloty[0].Druh = 1;
    Projekt.Sloty[1].Druh = 4;
    platform::WriteFileAtomic(Projekt.Dir + "WorkGds", "not a folder");
    std::string wDir = "stale/";
    TFKrizTopo k;
    k.SetGds(P.get());
    k.StartZabor(Projekt, 0, wDir, true);
    EXPECT_FALSE(k.FBylPrvni);
    EXPECT_TRUE(wDir.empty()) << "no working copy to reopen";
    EXPECT_EQ(Projekt.Sloty[0].Pocet, 1);
    EXPECT_EQ(Projekt.Hdr.ZabSt[0], ZabStPrekryto);
    AddLine(*P->Repos(), {{0, 10}, {20, 10}}, 1);
    k.StartZabor(Projekt, 1, wDir, false);
    EXPECT_EQ(Sloupce(Projekt.Dir + "docasny.dbf", {"PARCIS"}).size(), 6u) << "the new line cuts parcel 1";
    EXPECT_EQ(Projekt.Hdr.ZabSt[1], ZabStPrekryto);
}

// The take areas against the parcels: parcel 1 of registered area 403 from the plan's data is balanced to it
// exactly with the residue on its rest; parcel 2, in no list, keeps its raw areas and RA -1.
TEST_F(KrizTopoZaborTest, TheTakePartsOfAParcelAreBalancedToItsRegisteredArea) {
    Projekt.ZGp = true;
    Projekt.Gp.push_back({TParcelyDb::Parcela(0, 2, 1), 403});
    Projekt.Hdr.VyrovNaSpi = true;
    for (const int32_t pc : {1, 2}) {
        TZabSumPC suma;
        suma.Ci = TParcelyDb::Parcela(0, 2, pc);
        suma.Ci0 = TParcelyDb::Parcela(0, 2, pc);
        Projekt.Sumy.push_back(suma);
    }
    TFKrizTopo k;
    k.SetGds(P.get());
    k.StartZabInVla(Projekt);
    EXPECT_EQ(k.Pomocny()->SourceType(), "xEN");
    EXPECT_EQ(Sloupce(Projekt.Dir + "ZabVlast.dbf", {"PARCIS", "ENTITY", "CISLO_OBJ", "PLOCHA", "PLOCHAEN"}),
              (std::vector<std::string>{"1 1 1 100 101", "1 4 2 50 50", "1 66 0 250 252", "2 4 2 50 50",
                                        "2 66 0 350 350"}));
    EXPECT_EQ(Soubor(Projekt.Dir + "ZabEN.csv"),
              (std::vector<std::string>{
                  "KATUZE;SK12;PARCIS;PARPOD;PARDIL;ZDP;KATUZEPUV;PLODB;PLOGR;ROZDIL;PLOVYR;TRV;TRVJIN;TRVBEZ;DOCA;"
                  "DOCADO1;DOCANAD1;ZBYTEK",
                  "693936;2;1;;;;;403;400;3;403;100+1;;;50+0;;;250+2",
                  "693936;2;2;;;;;-1;400;;400;;;;50+0;;;350+0"}));
    EXPECT_EQ(Sloupce(Projekt.Dir + "ZabObj.dbf", {"CISLO_OBJ", "PLOCHAEN"}),
              (std::vector<std::string>{"1 101", "2 100"}));
    ASSERT_EQ(k.moprplo.size(), 1u);
    EXPECT_EQ(k.moprplo[0].CisloObj, 1);
    // The parcel has its rest outside the takes and RA covers them: the raw takes.
    EXPECT_EQ(Projekt.Sumy[0].Celkem, 150);
    EXPECT_EQ(Projekt.Sumy[0].Druhy[1], 100);
    EXPECT_EQ(Projekt.Sumy[0].Druhy[4], 50);
    // Without a registered area the raw takes.
    EXPECT_EQ(Projekt.Sumy[1].Celkem, 50);
    EXPECT_EQ(Projekt.Sumy[1].Druhy[1], 0);
    EXPECT_EQ(Projekt.Sumy[1].Druhy[4], 50);
}

// PK parcel 7 (10..30) over KN parcels 1 and 2, of registered area 404: its four parts in two records share
// the area as one parcel, each record its own part of it, the residue on the largest part.
TEST_F(KrizTopoZaborTest, APkParcelOverTwoKnParcelsIsBalancedAsOneParcel) {
    Projekt.Par = nullptr;
    P.reset();
    P = Drawing("proj/par.QYD2", ss_qyd2,
                {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Evid.nemovitostí", 1, 0x0040),
                 Feature(3, Fea_Centr, "PK parc.pozem.")});
    TAbstractRepos& r = *P->Repos();
    Parcely(r);
    AddLine(r, {{10, 0}, {10, 20}}, 2);
    AddLine(r, {{30, 0}, {30, 20}}, 2);
    AddLine(r, {{10, 0}, {30, 0}}, 2);
    AddLine(r, {{10, 20}, {30, 20}}, 2);
    AddCentroid(r, VfkAToNParCis(TParcelyDb::Parcela(1, 2, 7)), {12, 18}, 3);
    Projekt.Par = P.get();
    Projekt.ZGp = true;
    Projekt.Gp.push_back({TParcelyDb::Parcela(1, 2, 7), 404});
    TFKrizTopo k;
    k.SetGds(P.get());
    k.StartZabInVla(Projekt);
    const std::vector<std::string> csv = Soubor(Projekt.Dir + "ZabEN.csv");
    EXPECT_EQ(std::vector<std::string>(csv.begin() + 1, csv.end()),
              (std::vector<std::string>{"693936;2;1;;;;;-1;200;;200;50+0;;;;;;150+0",
                                        "693936;2;7;;;1;;404;200;2;202;50+1;;;50+0;;;100+1",
                                        "693936;2;7;;;1;;404;200;2;202;;;;50+0;;;150+2"}));
    EXPECT_EQ(Sloupce(Projekt.Dir + "ZabVlast.dbf", {"PARCIS", "PARCIS0", "ENTITY", "PLOCHA", "PLOCHAEN"}),
              (std::vector<std::string>{"1 1 1 50 50", "1 1 66 150 150", "2 2 66 200 200", "7 1 1 50 51",
                                        "7 1 4 50 50", "7 1 66 50 50", "7 1 66 50 51", "7 2 4 50 50",
                                        "7 2 66 150 152"}));
    EXPECT_EQ(Sloupce(Projekt.Dir + "ZabObj.dbf", {"CISLO_OBJ", "PLOCHAEN"}),
              (std::vector<std::string>{"1 101", "2 100"}));
}

// Take areas that the take-area table gives no take kind of, or no kinds at all, stop the balancing before
// anything is written.
TEST_F(KrizTopoZaborTest, ATakeAreaWithoutItsKindStopsTheBalancing) {
    for (const bool sloupec : {true, false}) {
        std::vector<platform::TDbfField> pole = {{"CISLO_OBJ", 'N', 5}, {"DEFY", 'N', 12, 2}, {"DEFX", 'N', 12, 2},
                                                 {"PLOCHA", 'N', 8}, {"PLOCHAEN", 'N', 8}};
        if (sloupec)
            pole.push_back({"ENTITY", 'N', 5});
        platform::TDbfWriter t(pole, 0x65);
        for (const auto& [c, x] : {std::pair{1, 10.0}, std::pair{2, 20.0}}) {
            t.Append();
            t.SetInteger(0, c);
            t.SetFloat(1, 10);
            t.SetFloat(2, x);
            t.SetInteger(3, 100);
            t.SetInteger(4, 0);
            if (sloupec)
                t.SetInteger(5, c == 1 ? 1 : 8);
        }
        t.SaveToFile(Projekt.Dir + "ZabObj.dbf");
        RemoveFile(Projekt.Dir + "ZabEN.csv");
        TFKrizTopo k;
        k.SetGds(P.get());
        const std::string chyba = ErrorText([&] { k.StartZabInVla(Projekt); });
        EXPECT_TRUE(chyba.ends_with(" nemá v tabulce ZabObj.dbf platný druh záboru (ENTITY 1 až 6).")) << chyba;
        EXPECT_TRUE(!sloupec || chyba.starts_with("Plocha záboru 2 ")) << "the area of kind 8";
        EXPECT_FALSE(platform::FileExists(Projekt.Dir + "ZabEN.csv"));
        EXPECT_EQ(Sloupce(Projekt.Dir + "ZabObj.dbf", {"PLOCHAEN"}), (std::vector<std::string>{"0", "0"}));
    }
}

// Takes larger than the parcel's registered area: the project's sums take the balanced takes, which add up.
TEST_F(KrizTopoZaborTest, TakesLargerThanTheParcelGiveTheBalancedSums) {
    Projekt.ZGp = true;
    Projekt.Gp.push_back({TParcelyDb::Parcela(0, 2, 1), 120});
    Projekt.Hdr.VyrovNaSpi = true;
    TZabSumPC suma;
    suma.Ci = suma.Ci0 = TParcelyDb::Parcela(0, 2, 1);
    Projekt.Sumy.push_back(suma);
    TFKrizTopo k;
    k.SetGds(P.get());
    k.StartZabInVla(Projekt);
    EXPECT_EQ(Projekt.Sumy[0].Celkem, 45);
    EXPECT_EQ(Projekt.Sumy[0].Druhy[1], 30);
    EXPECT_EQ(Projekt.Sumy[0].Druhy[4], 15);
}

TEST_F(KrizTopoZaborTest, AnEmptyBalancingIsAProblemOfItsProcedure) {
    TFKrizTopo k;
    k.SetGds(P.get());
    k.PojmenovatPomocny(Projekt.Dir, "ZabVlast");
    DbfStrukPlochy(k.JmDb, true, false);
    EXPECT_EQ(ErrorText([&] { k.DoplnVlastZObj(Projekt); }), "Problém v proceduře: KrizTopo.DoplnVlastZObj.");
    EXPECT_EQ(Pom->Prn.back(), "Problém v proceduře: KrizTopo.DoplnVlastZObj.");
}

// Two buildings overlapping inside the permanent take, each a closed line associated with its designation: the
// piece in both lists both names once each, the pieces carry their take area's order and object numbers.
TEST_F(KrizTopoZaborTest, ABuildingPieceListsTheBuildingsHoldingIt) {
    Zb.reset();
    Zb = Drawing("proj/zab.QYD2", ss_qyd2, {Feature(8, Fea_Line, "Zábor stavba"), Feature(9, Fea_Text, "Označení stavby")});
    Stavba(*Zb->Repos(), {{6, 6}, {11, 6}, {11, 12}, {6, 12}, {6, 6}}, 1, "A1", {7, 7});
    Stavba(*Zb->Repos(), {{9, 6}, {14, 6}, {14, 12}, {9, 12}, {9, 6}}, 2, "B2", {13, 7});
    TFKrizTopo k;
    StavbyZaboru(k);
    EXPECT_EQ(Sloupce(Projekt.Dir + "stavby.dbf", {"STAVBA", "CISPOR", "CISLO_OBJ", "PLOCHA"}),
              (std::vector<std::string>{"1 1 52", "2 2 100", "A1 1 1 18", "A1,B2 1 1 12", "B2 1 1 18"}));
    EXPECT_EQ(Projekt.Sloty[8].Pocet, 3) << "a label of each building piece";
    EXPECT_EQ(Projekt.Hdr.ZabSt[8], ZabStPrekryto);
    EXPECT_TRUE(Pom->Prn.empty() || Pom->Prn.back() != "Problém při plochování stavebních objektů.");
    EXPECT_EQ(UlozenePopisy(k), (std::vector<std::string>{"A1,B2@8/1", "A1@8/2", "B2@8/3"}))
        << "labelled after the finish, the labels are saved with the layer";

    // An easement slot names its pieces by the closed easement lines with a designation.
    Zb.reset();
    Zb = Drawing("proj/zab.QYD2", ss_qyd2, {Feature(10, Fea_Line, "Bř.věcné"), Feature(9, Fea_Text, "Označení stavby")});
    Stavba(*Zb->Repos(), {{6, 6}, {12, 6}, {12, 12}, {6, 12}, {6, 6}}, 5, "B9", {7, 7}, 10);
    ZnovuOtevriZabor(9);
    Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "x_2"), Feature(3, Fea_Text, "Výměra")});
    std::string wDir;
    TFKrizTopo v;
    v.SetGds(P.get());
    v.StartZabor(Projekt, 9, wDir, true);
    EXPECT_EQ(Sloupce(Projekt.Dir + "bremeno0.dbf", {"PARCIS", "STAVBA", "PLOCHA"}),
              (std::vector<std::string>{"1  364", "1 B9 36", "2  400"}));
}

// A building below 0.1 m² is no building: its piece stays, without its name; one just above the limit names its own.
TEST_F(KrizTopoZaborTest, ABuildingBelowATenthOfASquareMetreNamesNoPiece) {
    Zb.reset();
    Zb = Drawing("proj/zab.QYD2", ss_qyd2, {Feature(8, Fea_Line, "Zábor stavba"), Feature(9, Fea_Text, "Označení stavby")});
    for (const auto& [x, sirka, asoc, jmeno] : {std::tuple{7.0, 0.3, 1u, "C3"}, std::tuple{10.0, 0.35, 2u, "D4"}})
        Stavba(*Zb->Repos(), {{x, 7}, {x + sirka, 7}, {x + sirka, 7.3}, {x, 7.3}, {x, 7}}, asoc, jmeno,
               {x + 0.1, 7.1});
    TFKrizTopo k;
    StavbyZaboru(k);
    // The unnamed "1 0" is the piece of the 0.09 m² building.
    EXPECT_EQ(Sloupce(Projekt.Dir + "stavby.dbf", {"STAVBA", "CISLO_OBJ", "PLOCHA"}),
              (std::vector<std::string>{"1 0", "1 100", "2 100", "D4 1 0"}));
}

// Without the designation feature the take drawing's buildings have no names, which the protocol says.
TEST_F(KrizTopoZaborTest, BuildingsWithoutTheirDesignationFeatureAreAProblem) {
    Zb.reset();
    Zb = Drawing("proj/zab.QYD2", ss_qyd2, {Feature(8, Fea_Line, "Zábor stavba")});
    AddLine(*Zb->Repos(), {{6, 6}, {11, 6}, {11, 12}, {6, 12}, {6, 6}}, 8);
    Projekt.Zab = Zb.get();
    Projekt.Sloty[8].Druh = 8;
    Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "x_2"), Feature(3, Fea_Text, "Popis objektu")});
    TFKrizTopo k;
    k.SetGds(Za.get());
    k.StartZabStavby(Projekt);
    EXPECT_EQ(Sloupce(Projekt.Dir + "stavby.dbf", {"STAVBA"}), (std::vector<std::string>{"", "", ""}));
    ASSERT_FALSE(Pom->Prn.empty());
    EXPECT_EQ(Pom->Prn.back(), "Problém při plochování stavebních objektů.");
}

// The take areas cut by two soil-quality areas: each piece named by the code of the soil-quality area holding
// it, the take pieces also by their take area.
TEST_F(KrizTopoZaborTest, TheSoilQualityPartsOfTheTakesAreNamedByTheirCodes) {
    auto bon = Drawing("proj/bon.QYD2", ss_qyd2,
                       {Feature(1, Fea_Line, "Bonity"), Feature(2, Fea_Text, "Kód BPEJ"), Feature(3, Fea_Text, "Kód ne BPEJ")});
    TAbstractRepos& b = *bon->Repos();
    for (const std::vector<TDPoint>& l : std::vector<std::vector<TDPoint>>{
             {{10, -5}, {10, 25}}, {{10, -5}, {-5, -5}, {-5, 25}, {10, 25}}, {{10, -5}, {45, -5}, {45, 25}, {10, 25}}})
        AddLine(b, l, 1);
    TFeatureRec f;
    ASSERT_TRUE(b.LFeaM->GetFeat(2, f));
    for (const auto& [kod, p] : {std::pair{"01200", TDPoint{0, 20}}, std::pair{"34567", TDPoint{30, 20}}}) {
        TElemObj el(&b, ToTypElem(2, 17));
        b.InitFeatText(el, f);
        el.SetXYD(p);
        el.SetElTxt(kod);
        el.ElStat |= esAll;
        b.AddObj(el);
    }
    Projekt.Bon = bon.get();
    Catalogue({Feature(1, Fea_Line, "x_1"), Feature(2, Fea_Line, "x_2"), Feature(3, Fea_Text, "Popis objektu")});
    TFKrizTopo k;
    k.SetGds(Za.get());
    k.StartZabBonDily(Projekt);
    EXPECT_EQ(Sloupce(Projekt.Dir + "BonDily.dbf", {"STAVBA", "CISPOR", "ENTITY", "PLOCHA"}),
              (std::vector<std::string>{"01200 0 33 400", "01200 1 33 50", "34567 0 33 900", "34567 1 33 50",
                                        "34567 2 33 100"}));
    EXPECT_EQ(k.Pomocny()->SourceType(), "xPlo");
    EXPECT_TRUE(Projekt.Zmeneno);
    EXPECT_EQ(UlozenePopisy(k), (std::vector<std::string>{"01200@33/2", "01200@33/4", "34567@33/1",
                                                          "34567@33/3", "34567@33/5"}))
        << "labelled after the finish, the labels are saved with the layer";
}

} // namespace
} // namespace tarvo::test
