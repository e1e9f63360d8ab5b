#include "export/drawing/LyxObr.h"

#include "export/drawing/tests/ObrInstalace.h"

#include "areas/tests/AreaDrawing.h" // NumberAt
#include "formats/gre/dKdObj.h"
#include "formats/gre/ObjFeat.h" // fkPopis
#include "import/DataLoad.h"     // NewWorkDataLoad, OpenFytObrSource
#include "formats/shx/Dshx_Znx.h"
#include "foundation/DSysUtil_Startup.h" // StartupCtx
#include "platform/Files.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Exception.h"
#include "platform/Path.h"
#include "export/drawing/LyxPlochy.h" // KazdyPrvek
#include "store/DWorkObj.h"
#include "store/DWorkObj_Records.h" // TypeCode
#include "store/FeatObj.h"
#include "workdrawing/DWorkGds_FeatMap.h" // LoadFeatureMapping
#include "workdrawing/tests/ExportFixture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace tarvo::test {
namespace {

// Three squares of 10 m of the parcel boundary side by side, a building square of its own boundary in the
// first with the culture "4.02" and one in the second with the culture "3.03", a line of level 7 and one of level 4 crossing the third, the symbol "5.1"
// on the numbered first point of the first of them, and a text of "Popis objektu". The first and third squares
// hold parcel numbers, the second only a number flagged as text.
class ExpLyxObrTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        OpenPlan({Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Budova", 1, 0x0080),
                  Feature(3, Fea_Point, "4.02", 0, 0, 6), Feature(6, Fea_Line, "Pomocná"),
                  Feature(7, Fea_Text, "Popis objektu"), Feature(8, Fea_Point, "3.03", 0, 0, 6),
                  Feature(9, Fea_Point, "Bod"), Feature(4, Fea_Line, "Hranice parcel", 1, 0x0020)});
        AddParcelSquares();
        AddSymbol(3, {4, 4});
        AddSymbol(8, {25, 2});
        // A building outline in the second square whose culture is no building's.
        AddSquare(R(), {12, 2}, 4, 2);
        AddSymbol(8, {14, 4});
        Number(AddLine({{21, 1}, {29, 9}, {21, 9}}, 6, 7), 0, 1, 2, 3);
        {
            TRepStatRec& c = R().St;
            ASSERT_TRUE(R().GotoElInd(AddSymbol(9, {21, 1}), c));
            TCisloBoduK cb;
            cb.Kat = -1;
            cb.c3 = {1, 2, 3};
            c.ActObj->SetSymbCBN(TCisloBoduKM::Of(cb));
            c.ActObj->SetSymb(510);
            c.ActObj->Post();
        }
        {
            // "5.2", which the library lacks.
            TRepStatRec& c = R().St;
            ASSERT_TRUE(R().GotoElInd(AddSymbol(9, {29, 9}), c));
            TCisloBoduK cb;
            cb.Kat = -1;
            cb.c3 = {1, 2, 4};
            c.ActObj->SetSymbCBN(TCisloBoduKM::Of(cb));
            c.ActObj->SetSymb(520);
            c.ActObj->Post();
        }
        AddLine({{22, 5}, {28, 5}}, 6, 4);
        {
            // Turned clockwise by a quarter.
            TRepStatRec& c = R().St;
            ASSERT_TRUE(R().GotoElInd(AddText({25, 7}, "Dvůr", 7, 20, 2), c));
            c.ActObj->SetRotat(-std::numbers::pi / 2);
            c.ActObj->Post();
        }
        NumberAt(R(), MakeNParCis(0, 693936, 0, 0, 0, 0, 11, 1), {8, 8});
        NumberAt(R(), MakeNParCis(1, 693936, 0, 0, 0, 0, 12, 2), {15, 5});
        NumberAt(R(), MakeNParCis(0, 693936, 0, 0, 0, 0, 13, 2), {25, 5});
        R().Post();
        Out = Path("plan/GP.OBR");
    }
    void TearDown() override {
        UvolniVseShxZnx();
        WorkGdsExportTest::TearDown();
    }


    // The objects of the written file, in its order.
    std::vector<TObjObr> Objekty() {
        TObrN obr(Out, 0);
        std::vector<TObjObr> v;
        for (int32_t i = 1; i <= obr.nObj; ++i)
            if (obr.GotoObj(i, 0))
                v.push_back(obr.Objekt);
        return v;
    }
    static std::vector<TObjObr> Kategorie(const std::vector<TObjObr>& v, int8_t kat) {
        std::vector<TObjObr> r;
        for (const TObjObr& o : v)
            if (o.okat == kat)
                r.push_back(o);
        return r;
    }

    std::string Out;
    std::vector<std::string> Radky; // of the exports whose lines the test does not read
};

TEST_F(ExpLyxObrTest, ParcelsBuildingLinesAndTextsReadBack) {
    ZapisObrInstalaci(Path("app"));
    const TObrInstalace inst;
    TExpLyxObr e(*G, inst);
    EXPECT_EQ(e.Meritko(), "Měřítko výstupu 1 : 1000");
    EXPECT_EQ(platform::ExtractFileName(e.NavrhJmena()), "GP.OBR");
    EXPECT_FALSE(e.JmenoPovoleno(Path("plan/gp.qyd"))) << "the drawing's own file";
    std::vector<std::string> radky;
    e.Export(Out, {}, radky);
    ASSERT_GE(radky.size(), 7u);
    EXPECT_EQ(radky[2], "Parcely: 3");
    EXPECT_EQ(radky[3], "Budovy: 1");
    EXPECT_EQ(radky[5], "Popisy: 1 ");
    EXPECT_EQ(radky.back(), "Vytvořen " + Out);
    EXPECT_EQ(e.Nalez().Protokol,
              std::vector<std::string>{"Knihovna značek ZNAN nemá značku 5.2: 1 bodů bez značky"});

    const std::vector<TObjObr> v = Objekty();
    EXPECT_EQ(int32_t(v.size()), e.Nalez().Objektu);
    std::map<int32_t, TObjObr> parcely;
    for (const TObjObr& o : Kategorie(v, -2))
        parcely.emplace(int32_t(o.ocisl), o);
    ASSERT_EQ(parcely.size(), 3u);
    EXPECT_TRUE(parcely.count(-1)) << "the square of a text number has none";
    const int32_t p11 = 11 * 10000, p13 = 13 * 10000;
    ASSERT_TRUE(parcely.count(p11) && parcely.count(p13));
    EXPECT_EQ(int32_t(parcely[p11].opopis), 1);
    EXPECT_EQ(int32_t(parcely[p13].okul), 4) << "the culture 3.03";
    EXPECT_EQ(int32_t(parcely[p13].ovym), 10000) << "100 m2 in hundredths";
    const std::vector<TObjObr> budovy = Kategorie(v, -4);
    ASSERT_EQ(budovy.size(), 1u) << "the outline of culture 3.03 is no building";
    EXPECT_EQ(int32_t(budovy[0].ocisl), 0) << "a building without a number";
    EXPECT_EQ(int32_t(budovy[0].okul), 13) << "4.02";
    EXPECT_EQ(int32_t(budovy[0].ovnej), p11) << "it stands on parcel 11";
    // Level 7 keeps its category, level 4 goes with level 5; both lie in parcel 13.
    const std::vector<TObjObr> c7 = Kategorie(v, -7), c5 = Kategorie(v, -5);
    ASSERT_EQ(c7.size(), 1u);
    ASSERT_EQ(c5.size(), 1u);
    EXPECT_EQ(int32_t(c7[0].onobr), 4) << "three vertices and the end record";
    EXPECT_TRUE(Kategorie(v, -102).empty()) << "no territory lines: no territory object";

    TObrN obr(Out, 0);
    EXPECT_EQ(obr.PocetTextu(), 1);
    obr.Cti_Bez_Limit = true;
    ASSERT_TRUE(obr.GotoObj(-1, -1)) << "the first text";
    EXPECT_EQ(int32_t(obr.elemrec.ekat), -92);
    EXPECT_EQ(int32_t(obr.elemrec.txfi), 27000) << "-90 degrees as 270";
    EXPECT_EQ(int32_t(obr.elemrec.txvel), 200);
    EXPECT_EQ(obr.ElemTx, "Dv\x96r") << "ů in the older code page";
    // The symbol "5.1" (code 51 of the library) stands on the line's numbered first vertex.
    for (int32_t i = 1; i <= obr.nObj; ++i)
        if (obr.GotoObj(i, 0) && obr.Objekt.okat == -7) {
            ASSERT_FALSE(obr.UzObr.empty());
            EXPECT_EQ(int32_t(obr.UzObr[0].pznb), 51);
            EXPECT_EQ(int32_t(obr.UzObr[1].pznb), 0);
            EXPECT_EQ(int32_t(obr.UzObr[2].pstc), 9) << "the last vertex";
        }
    EXPECT_EQ(int32_t(obr.ObrRec.Obr_uz), int32_t(obr.ObrRec.Obr_obj) + 62 * obr.nObj);
}

TEST_F(ExpLyxObrTest, EveryParcelTakesTheChosenCategory) {
    ZapisObrInstalaci(Path("app"));
    const TObrInstalace inst;
    TExpLyxObr e(*G, inst);
    TExpObrVolby volby;
    volby.Kat2 = true;
    volby.Kat2Hodnota = -33;
    e.Export(Out, volby, Radky);
    const std::vector<TObjObr> v = Objekty();
    EXPECT_EQ(Kategorie(v, -33).size(), 3u);
    EXPECT_TRUE(Kategorie(v, -2).empty());
    volby.Kat2Hodnota = 5;
    EXPECT_THROW(e.Export(Path("plan/B.OBR"), volby, Radky), platform::Exception);
    EXPECT_FALSE(platform::FileExists(Path("plan/B.OBR")));
}

// Neither the symbol library nor its font stays attached.
void ExpectNothingAttached(const std::string& pripad) {
    for (const auto& z : ShxZnxCtx().ZnxSloty)
        EXPECT_FALSE(z) << pripad;
    for (const auto& f : ShxZnxCtx().ShxFonty)
        EXPECT_FALSE(f) << pripad;
}

TEST_F(ExpLyxObrTest, MissingInstallationDataNamesTheFile) {
    const std::pair<const char*, const char*> pripady[] = {
        {"ZNAN.ZNX", "Nenalezen soubor ZNAN.ZNX"},
        {"ces.shx", "Nenalezen nebo chybný soubor CES.SHX"},
        {"complex.shx", "Nenalezen nebo chybný soubor COMPLEX.SHX"},
        {"TYPCAR.DEF", "Nenalezen soubor TYPCAR.DEF"}};
    for (const auto& [bez, zprava] : pripady) {
        std::filesystem::remove_all(Path("app"));
        Root.Dir("app");
        ZapisObrInstalaci(Path("app"), bez);
        try {
            const TObrInstalace inst;
            ADD_FAILURE() << bez;
        } catch (const platform::Exception& x) {
            EXPECT_EQ(std::string(x.what()), zprava);
        }
        ExpectNothingAttached(bez);
    }
    ZapisObrInstalaci(Path("app"));
    { const TObrInstalace inst; }
    ExpectNothingAttached("all there");
}

// The data the build ships beside the program: the symbol set with the line symbol, fonts the shape reader
// takes (the text fonts with the Czech letters at their places in the older code page) and line types.
TEST_F(ExpLyxObrTest, TheShippedDataWriteAFileThatConvertsToAscii) {
    StartupCtx().ProgramFileName = std::string(TARVO_PROGRAM_DIR) + "/tarvo";
    const TObrInstalace inst;
    EXPECT_NE(inst.Zn218, 0) << "the line symbol -2.18";
    // Every symbol of the library is bound to its shape in the font.
    for (const auto& z : ShxZnxCtx().ZnxSloty)
        if (z && z->jznx == "ZNAN") {
            EXPECT_GE(z->nznb, 10);
            for (int32_t k = 1; k <= z->nznb; ++k)
                EXPECT_GE(int32_t(z->znba.z[k].tvar), 0) << z->znba.z[k].Jmeno();
            for (int32_t k = 1; k <= z->nzns; ++k)
                EXPECT_GE(int32_t(z->znsa.z[k].tvar), 0) << z->znsa.z[k].Jmeno();
            uint8_t kod = 0;
            EXPECT_TRUE(z->hledznbod("1.01", kod)) << "the name of code 101";
        }
    EXPECT_GE(TShxObj::CreateOld(inst.Shx0[0])->IndShapeJmeno("2.18"), 0) << "the symbols by name";
    for (const TShxOldObj& f : {std::cref(inst.Shx0[1]), std::cref(inst.Shx0[2])})
        EXPECT_GT(TShxObj::CreateOld(f)->tmHeight, 0) << f.oshx.jmeno;
    const std::unique_ptr<TShxObj> ces = TShxObj::CreateOld(inst.Shx0[1]);
    EXPECT_GE(ces->Shx_Ind(0xA9), 0) << "ř of the older code page";
    EXPECT_GE(ces->Shx_Ind('A'), 0);
    EXPECT_EQ(inst.TypyCar.typ[1].count, 2) << "type 2: a dash and a gap";
    TExpLyxObr e(*G, inst);
    e.Export(Out, {}, Radky);
    TObrN obr(Out, 0);
    EXPECT_EQ(obr.nObj, e.Nalez().Objektu);
    const std::string asc = Root.Dir("asc");
    obr.ObrToAsc(asc);
    int32_t pre = 0;
    for (const auto& f : std::filesystem::directory_iterator(asc))
        pre += f.path().extension() == ".PRE";
    EXPECT_GE(pre, 1);
    EXPECT_TRUE(platform::FileExists(asc + "/LOKALITA.DEF"));
}

// The export's file read back: the program's OBR import ("Import kresby OBR", open kind 12 by a table made
// from the file) makes a new work drawing of the same parcel numbers, and the ASCII conversion writes one
// prescription per object group closed by "/", the locality, the point list with each number once and the
// texts.
TEST_F(ExpLyxObrTest, TheFileImportsIntoANewDrawingAndConvertsToAscii) {
    ZapisObrInstalaci(Path("app"));
    // A name of its own: the import makes its drawing beside the file.
    const std::string Kresba = Path("plan/KRESBA.OBR");
    // A second line through the numbered first point of the level 7 line: its number twice in the file.
    const int32_t druha = AddLine({{21, 1}, {25, 1}}, 6, 7);
    Number(druha, 0, 1, 2, 3);
    Number(druha, 1, 1, 2, 6);
    R().Post();
    {
        const TObrInstalace inst;
        TExpLyxObr e(*G, inst);
        e.Export(Kresba, {}, Radky);
    }
    G.reset();
    WorkGdsPorts().Import.NewLoader = NewWorkDataLoad;
    WorkGdsPorts().Import.LoadMapping = LoadFeatureMapping;
    FeatureFytPorts().Open = OpenFytObrSource;
    TFeatureRec parcela = Feature(3, Fea_Centr, "Parcela");
    parcela.KrAtr = 0x0200;
    parcela.MskT.M = 1;
    parcela.MskK.M = 250 | 200 << 16;
    const std::string cat = Catalogue({Feature(1, Fea_Line, "Hranice", 1, 0x0001), parcela}, "app/obr.bin");
    {
        TFeatureFyt t;
        t.LoadFromObr(Kresba);
        for (int32_t i = 0; i < t.Count(); ++i) {
            auto* r = static_cast<TFytFeatureRec*>(t.GetFeat(i));
            r->Name.Assign(std::string(r->Typ == fkPopis ? "Parcela" : "Hranice"));
        }
        Dlp.JmFea = Path("plan/obr.fed");
        t.SaveToFeaTxt(Dlp.JmFea);
    }
    std::set<std::string> cisla;
    {
        const std::unique_ptr<TGdsPoly> g = Open(Kresba, 12, cat);
        ASSERT_TRUE(g && g->Repos());
        KazdyPrvek(*g->Repos(), [&](TElemObj& el) {
            if (TypeCode(el.TypEl()) != 122)
                return;
            int32_t typ = 0, dil = 0, kup = 0, ku = 0;
            std::string text;
            el.CentrToEditStr(typ, dil, text, kup, ku);
            cisla.insert(text);
        });
    }
    ResetFeatureFytPorts();
    EXPECT_EQ(cisla, (std::set<std::string>{"11", "13"})) << "the numbered parcels, the text number not";

    TObrN obr(Kresba, 0);
    const std::string asc = Root.Dir("asc");
    obr.ObrToAsc(asc);
    std::map<std::string, std::string> soubory;
    for (const auto& f : std::filesystem::directory_iterator(asc))
        soubory[f.path().filename().string()] = TTestDir::Read(f.path().string());
    int32_t pre = 0;
    for (const auto& [jmeno, obsah] : soubory)
        if (jmeno.ends_with(".PRE")) {
            ++pre;
            const size_t konec = obsah.find_last_not_of("\r\n");
            EXPECT_TRUE(konec != std::string::npos && obsah[konec] == '/') << jmeno;
        }
    const int32_t skupinObjektu = int32_t(std::count_if(obr.SkObr.begin(), obr.SkObr.end(),
                                                        [](const TSkObr& g) { return g.snobr > 0; }));
    EXPECT_GE(skupinObjektu, 1);
    EXPECT_EQ(pre, skupinObjektu) << "one per object group";
    EXPECT_TRUE(soubory.count("LOKALITA.DEF"));
    const auto sPriponou = [&](const char* pripona) {
        return std::find_if(soubory.begin(), soubory.end(), [&](const auto& f) { return f.first.ends_with(pripona); });
    };
    const auto sou = sPriponou(".SOU");
    ASSERT_NE(sou, soubory.end());
    std::istringstream radky(sou->second);
    std::vector<std::string> body;
    for (std::string r; std::getline(radky, r);)
        if (std::istringstream cisloBodu(r); cisloBodu >> r)
            body.push_back(r);
    EXPECT_EQ(body, (std::vector<std::string>{"0100020003", "0100020006"})) << "each number once";
    EXPECT_NE(sPriponou(".GTX"), soubory.end()) << "the text";
}

// With another library in slot 1 the symbol set goes to a free slot; the file holds the tables of that set,
// whose codes its vertex records use.
TEST_F(ExpLyxObrTest, TheFileHoldsTheSymbolTablesOfTheAttachedSet) {
    ZapisObrInstalaci(Path("app"));
    ShxZnxCtx().ZnxSloty[1] = TZnxObj::Create_KD("JINA");
    const TObrInstalace inst;
    ASSERT_NE(inst.Znx(), ShxZnxCtx().ZnxSloty[1].get());
    const int32_t znb = inst.Znx()->nznb, zns = inst.Znx()->nzns;
    TExpLyxObr e(*G, inst);
    e.Export(Out, {}, Radky);
    TObrN obr(Out, 0);
    EXPECT_EQ(int32_t(obr.ObrRec.obr_znb), znb);
    EXPECT_EQ(int32_t(obr.ObrRec.obr_zns), zns);
    EXPECT_EQ(obr.JmenoZnacky(1, 51), "5.1") << "the code the vertex records give the symbol";
}

// A file this export wrote, open in the reader, holds its tables in a slot named after its font "ZNAN";
// the export attaching its set then (here with "5.1" moved to code 52) takes a slot of its own, and each
// keeps its tables.
TEST_F(ExpLyxObrTest, AnOpenExportedFileAndTheExportKeepTheirOwnTables) {
    ZapisObrInstalaci(Path("app"));
    {
        const TObrInstalace inst;
        TExpLyxObr(*G, inst).Export(Out, {}, Radky);
    }
    std::ofstream(Path("app/ZNAN.ZNX"), std::ios::binary) << "52 0 1 1 5.1\n18 0 1 1 -2.18\n";
    TObrN obr(Out, 0);
    ASSERT_GT(obr.IndZnx, 0);
    const TZnxObj* vlastni = ShxZnxCtx().ZnxSloty[size_t(obr.IndZnx)].get();
    EXPECT_EQ(vlastni->jznx, "ZNAN");
    {
        const TObrInstalace inst;
        EXPECT_NE(inst.Znx(), vlastni);
        EXPECT_EQ(vlastni->PocUziti, 1);
        EXPECT_NE(inst.Znx()->znba.iz[52], 0);
        EXPECT_EQ(inst.Znx()->znba.iz[51], 0);
        const std::string druhy = Path("plan/GP2.OBR");
        TExpLyxObr(*G, inst).Export(druhy, {}, Radky);
        EXPECT_EQ(TObrN(druhy, 0).JmenoZnacky(1, 52), "5.1") << "the file holds the set's tables";
    }
    ASSERT_EQ(ShxZnxCtx().ZnxSloty[size_t(obr.IndZnx)].get(), vlastni);
    EXPECT_EQ(obr.JmenoZnacky(1, 51), "5.1");
    EXPECT_EQ(obr.JmenoZnacky(1, 52), "");
}

// A territory boundary around the squares (which bound the territory too) with a parcel boundary across
// its ring: of the boundary's four areas the ring, the largest, is the territory.
TEST_F(ExpLyxObrTest, TheTerritoryIsTheLargestBoundaryArea) {
    const std::vector<TDPoint> obvod = {{-10, -10}, {40, -10}, {40, 20}, {40, 40}, {-10, 40}, {-10, 20}, {-10, -10}};
    for (size_t i = 0; i + 1 < obvod.size(); ++i)
        AddLine({obvod[i], obvod[i + 1]}, 1, 10);
    AddLine({{-10, 20}, {40, 20}}, 4, 10);
    R().Post();
    ZapisObrInstalaci(Path("app"));
    const TObrInstalace inst;
    std::vector<std::string> radky;
    TExpLyxObr(*G, inst).Export(Out, {}, radky);
    ASSERT_GE(radky.size(), 3u);
    EXPECT_EQ(radky[2], "Parcely: 5");
    const std::vector<TObjObr> uzemi = Kategorie(Objekty(), -102);
    ASSERT_EQ(uzemi.size(), 1u);
    EXPECT_EQ(int32_t(uzemi[0].ovym), (2500 - 300) * 100) << "the ring, its squares left out";
}

// The point symbols come from the attached set, whatever other slot bears its name.
TEST_F(ExpLyxObrTest, PointSymbolsComeFromTheAttachedSet) {
    ZapisObrInstalaci(Path("app"));
    const TObrInstalace inst;
    TShxZnxContext& c = ShxZnxCtx();
    for (size_t s = c.ZnxSloty.size() - 1; s > 0; --s)
        if (!c.ZnxSloty[s]) {
            c.ZnxSloty[s] = TZnxObj::Create_KD("ZNAN");
            break;
        }
    std::vector<std::string> radky;
    TExpLyxObr(*G, inst).Export(Out, {}, radky);
    ASSERT_GE(radky.size(), 2u);
    EXPECT_EQ(radky[1], "Nalezeno 1 bodových značek");
}

TEST(ExpLyxObr, LandUseCodesAndRecodedTexts) {
    EXPECT_EQ(KodKultury("3.02"), 3);
    EXPECT_EQ(KodKultury("3.08"), 10);
    EXPECT_EQ(KodKultury("3.15"), 17);
    EXPECT_EQ(KodKultury(""), 0);
    EXPECT_EQ(KodKultury("9.99"), 0);
    // "Říčany" in Windows-1250 carried to the Kamenický places.
    EXPECT_EQ(PrekodujText("\xD8\xED\xE8\x61ny"), "\x9E\xA1\x87\x61ny");
}

} // namespace
} // namespace tarvo::test
