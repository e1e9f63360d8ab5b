// The area window's outputs into the drawing, read back from the drawing's file opened again: area texts by
// the format's rounding, a fixed text skipping areas with a sheet, building symbols only where none lies,
// and the boundaries of chosen areas selected with the further drawing on them.
#include "areas/Plochy1_Zapis.h"

#include "areas/Plochy1.h"
#include "areas/tests/AreaDrawing.h"
#include "display/GdsResFont.h"
#include "display/tests/FakeFontLib.h"
#include "foundation/DSysUtil_Files.h" // XyzFileExt
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_FeatCursor.h"
#include "store/DWorkObj_Plochy.h"
#include "platform/testsupport/TestFiles.h" // TUndeletableFile
#include "store/tests/ReposFixture.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Hromad.h" // AddSymbols
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tarvo::test {
namespace {

constexpr uint16_t FeaVymera = 2, FeaDruh = 3, FeaJiny = 4, FeaBudova = 5, FeaVypln = 6, FeaUziv2 = 7;

// A fill feature of the fill colour.
TFeatureRec Vypln(uint16_t idf, const char* name, uint8_t colF) {
    TFeatureRec f = Feature(idf, Fea_Fill, name);
    f.dh.BruC = colF;
    return f;
}

// The two squares of 1 m² with the text features of the pages, one of no page's sub-kind, and the
// building symbol "4.02".
class Plochy1Zapis : public ReposTest {
protected:
    void SetUp() override {
        ReposTest::SetUp();
        Jm = Write("p.QYD2",
                   TwoSquaresDrawingOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                        Feature(FeaVymera, Fea_Text, "Výměra", 11),
                                        Feature(FeaDruh, Fea_Text, "Druh povrchu", 10),
                                        Feature(FeaJiny, Fea_Text, "Jiný", 3), Feature(FeaBudova, Fea_Point, "4.02", 0, 7),
                                        Vypln(FeaVypln, "Plná", 1), Vypln(FeaUziv2, "Výplň uživ. 2", 9)}));
        Otevri();
    }
    void TearDown() override {
        P.reset();
        R.reset();
        ReposTest::TearDown();
    }
    // The drawing opened (again) and its areas built.
    void Otevri() {
        P.reset();
        R.reset();
        R = TLyxRepos::Create(Jm, omExcl);
        P = std::make_unique<TPlochy1>(*R);
        ASSERT_EQ(P->NastavTyp(0), 0);
        P->Plochuj(false);
        ASSERT_EQ(A().Count(), 2);
    }
    TArealObj& A() const { return *P->WActPl(); }
    // The number of the square (0 the left one), as the areas found it.
    bool Cislo(int32_t ctverec, TElemObj& el) const {
        const TPlochaRec2& r = *A().Rec(ctverec == 0 ? Levy() : 1 - Levy());
        return r.CO && r.CO->Count() > 0 && R->ReadElInd(r.CO->Cia[0].ci.ind, el);
    }
    // The index of the left square.
    int32_t Levy() const { return A().Rec(0)->DefB.X < A().Rec(1)->DefB.X ? 0 : 1; }
    // The elements of the feature in the file opened again: their texts by the square they lie in (0 the
    // left one, 1 the right one), in element order.
    std::vector<std::pair<int32_t, std::string>> ZnovuElementy(uint16_t idf) {
        Otevri();
        std::vector<std::pair<int32_t, std::string>> out;
        TFeatureCursor c(*R, {idf});
        while (const TElemObj* el = c.Next()) {
            const int32_t a = A().DpInAreal(el->XYD(), nullptr, true, false);
            out.emplace_back(a < 0 ? -1 : a == Levy() ? 0 : 1, el->TypEl() == 17 ? el->ElTxt() : std::string());
        }
        return out;
    }
    std::string Jm;
    std::unique_ptr<TLyxRepos> R;
    std::unique_ptr<TPlochy1> P;
};

TEST_F(Plochy1Zapis, ThePagesOfferTheTextFeaturesOfTheirSubKindsByName) {
    const std::vector<std::pair<std::string, uint16_t>> expected = {{"Druh povrchu", FeaDruh},
                                                                    {"Výměra", FeaVymera}};
    EXPECT_EQ(TextoveFeatury(*R), expected);
}

// The area rounded by the format: 12.345 m² (below the half as stored) to 12.3, 12.36 m² to 12.4.
TEST_F(Plochy1Zapis, TheAreaAsTextIsRoundedByTheFormat) {
    A().Rec(Levy())->PG = 12.345;
    A().Rec(1 - Levy())->PG = 12.36;
    EXPECT_EQ(VymeraJakoText(*P, FeaVymera, 1), 2);
    const std::vector<std::pair<int32_t, std::string>> expected = {{0, "12.3"}, {1, "12.4"}};
    std::vector<std::pair<int32_t, std::string>> back = ZnovuElementy(FeaVymera);
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, expected);
    A().Rec(0)->PG = 12.5;
    VymeraJakoText(*P, FeaVymera, 0);
    EXPECT_EQ(ZnovuElementy(FeaVymera).size(), 4u);
}

TEST_F(Plochy1Zapis, WithoutATextFeatureNothingIsWritten) {
    for (const uint16_t idf : {uint16_t(0), FeaBudova, uint16_t(77)}) {
        EXPECT_THROW(VymeraJakoText(*P, idf, 1), EAreasError) << idf;
        EXPECT_THROW(TextDoDefBodu(*P, idf, "x", false), EAreasError) << idf;
    }
    EXPECT_TRUE(ZnovuElementy(0).empty() && ZnovuElementy(FeaBudova).empty());
}

TEST_F(Plochy1Zapis, AFixedTextSkipsAreasWithASheetWhenAskedAndAnEmptyTextAddsNone) {
    EXPECT_EQ(TextDoDefBodu(*P, FeaDruh, "", false), 0);
    A().Rec(Levy())->LvCis = 5;
    EXPECT_EQ(TextDoDefBodu(*P, FeaDruh, "orná", true), 1);
    EXPECT_EQ(ZnovuElementy(FeaDruh), (std::vector<std::pair<int32_t, std::string>>{{1, "orná"}}));
    EXPECT_EQ(TextDoDefBodu(*P, FeaDruh, "orná", false), 2) << "no sheets looked up in this run";
}

TEST_F(Plochy1Zapis, ABuildingSymbolGoesOnlyWhereNoneLies) {
    TFeatureRec budova;
    ASSERT_TRUE(R->LFeaM->GetFeat(FeaBudova, budova));
    ASSERT_EQ(AddSymbols(*R, budova, {{R->TrObj->LP_DP({30, 30}), 0}}, false), 1);
    EXPECT_EQ(ZnackaDoDefBodu(*P), 1);
    std::vector<std::pair<int32_t, std::string>> back = ZnovuElementy(FeaBudova);
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, (std::vector<std::pair<int32_t, std::string>>{{0, ""}, {1, ""}}));
    EXPECT_EQ(ZnackaDoDefBodu(*P), 0) << "both hold one now";
}

// "Centroidy do def. bodu": the number of an area moves with its text point to the area's definition point,
// one of flag 32 stays; a second run changes nothing. In a drawing of framed numbers a number of frame type 1
// takes the frame's corner and centre, another the definition point and the corner, both becoming framed
// (Dikat) centroids.
TEST_F(Plochy1Zapis, CentroidsMoveToTheDefinitionPoints) {
    NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({10, 10}));
    NumberAt(*R, MakeNParCis(32, 693936, zdp_KN, 0, 0, 0, 13, 2), R->TrObj->LP_DP({190, 10}));
    P->Plochuj(false);
    EXPECT_EQ(CentroidyDoDefBodu(*P), 1);
    EXPECT_EQ(CentroidyDoDefBodu(*P), 0) << "nothing left to move";
    Otevri();
    TElemObj el(R.get(), Full(116));
    const auto cislo = [&](int32_t ctverec) { return Cislo(ctverec, el); };
    ASSERT_TRUE(A().NactiPlochu(Levy()));
    TDPoint def;
    A().wObj->DeFBod0(def);
    ASSERT_TRUE(cislo(0));
    EXPECT_LT(DistDP(el.XYD(), def), 0.01);
    EXPECT_LT(DistDP(el.XYCTxD(), def), 0.01);
    EXPECT_FALSE(el.JeDikat());
    ASSERT_TRUE(cislo(1));
    EXPECT_LT(DistDP(el.XYD(), R->TrObj->LP_DP({190, 10})), 0.01) << "flag 32";

    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    R->Hdr0.TypCentr = 2;
    const auto ramec = [&](uint8_t typ) {
        EXPECT_TRUE(cislo(0));
        el.SetElTxRam(typ);
        el.SetHeight(0.2); // a frame of some size
        el.SetWidth(0.15);
        R->SaveElement(el, false);
        P->Plochuj(false);
        EXPECT_EQ(CentroidyDoDefBodu(*P), 1);
        P->Plochuj(false);
        EXPECT_TRUE(cislo(0));
    };
    ramec(1);
    TRectRam ram{};
    el.CentrToMem(el.wd, 0, 0, el.wd.ATxMerKoef);
    ASSERT_TRUE(el.CentrNumberFrame(def, el.ElFont(), el.Width(), el.Height(), ram));
    ASSERT_GT(DistDP(ram[0], ram[9]), 0.05);
    EXPECT_LT(DistDP(el.XYD(), ram[0]), 0.01);
    EXPECT_LT(DistDP(el.XYCTxD(), ram[9]), 0.01) << "the frame's centre";
    EXPECT_TRUE(el.JeDikat());
    EXPECT_EQ(el.CentrTyp(), cen_Dikat) << "the kind with the flag";
    ramec(0);
    EXPECT_LT(DistDP(el.XYD(), def), 0.01);
    EXPECT_LT(DistDP(el.XYCTxD(), ram[0]), 0.01) << "the frame's corner";
    EXPECT_TRUE(el.JeDikat());
    EXPECT_EQ(el.CentrTyp(), cen_Dikat) << "the kind with the flag";
    SetGdsFontLib(nullptr);
}

// A number moved into its frame in a drawing of framed numbers is a framed centroid lettered as a text
// also in the drawing opened again: the marks of its number change with its kind.
TEST_F(Plochy1Zapis, ACentroidMovedIntoItsFrameStaysFramedWhenReopened) {
    NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({10, 10}));
    P->Plochuj(false);
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    R->Hdr0.TypCentr = 2;
    TElemObj el(R.get(), Full(116));
    ASSERT_TRUE(Cislo(0, el));
    el.SetElTxRam(1);
    el.SetHeight(0.2);
    el.SetWidth(0.15);
    el.NulPC_CFlag(0x0010);
    R->SaveElement(el, false);
    P->Plochuj(false);
    EXPECT_EQ(CentroidyDoDefBodu(*P), 1);
    Otevri();
    TElemObj back(R.get(), Full(116));
    ASSERT_TRUE(Cislo(0, back));
    EXPECT_EQ(back.CentrTyp(), cen_Dikat);
    EXPECT_TRUE(back.JeDikat());
    EXPECT_NE(back.GetPC_CFlag(0x0010), 0) << "lettered as a text";
    EXPECT_EQ(back.GetPC_CFlag(0x0020), 0) << "no arrow";
    SetGdsFontLib(nullptr);
}

TEST_F(Plochy1Zapis, TheUserFillSlotsAreTheDrawingsOwnAndReadBackByte) {
    std::array<TUzivVypln, 4> sloty = UzivatelskeVyplne(*R);
    EXPECT_EQ(sloty[0].Idf, 0) << "the drawing has no \"Výplň uživ. 1\"";
    ASSERT_EQ(sloty[1].Idf, FeaUziv2);
    EXPECT_EQ(sloty[1].ColF, 9) << "its feature's own fill colour";
    CtiUzivVypln(sloty[1], "7; x ;300");
    EXPECT_EQ(UzivVyplnText(sloty[1]), "7;9;0") << "a number that does not read as a byte stays";
    CtiUzivVypln(sloty[1], "1;2;3");
    EXPECT_EQ(UzivVyplnText(sloty[1]), "1;2;3");
}

TEST_F(Plochy1Zapis, OnlyAreasOfASelectedFirstCentroidAreFilled) {
    const int32_t cislo = NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), R->TrObj->LP_DP({150, 50}));
    ASSERT_TRUE(R->GotoObj_(R->wSt, cislo) && R->wSt.ActObj->SetSelection(elSelect));
    R->wSt.ActObj->Post();
    P->Plochuj(false);
    EXPECT_EQ(VyplnVybrane(*P, {.Idf = FeaVypln, .ColO = 4, .ColF = 5, .Vzor = 3, .Obvod = false}), 1);
    Otevri();
    TFeatureCursor c(*R, {FeaVypln});
    int32_t n = 0;
    while (TElemObj* el = c.Next()) {
        ++n;
        TDPoint d;
        el->DeFBod0(d);
        EXPECT_EQ(A().DpInAreal(d, nullptr, true, false), Levy()) << "the area of the selected number";
        EXPECT_EQ(el->dh().PenC, 4);
        EXPECT_EQ(el->dh().BruC, 5);
        EXPECT_EQ(el->dh().BruS, 3);
        EXPECT_EQ(el->eh().Lvl, 16) << "the feature's level";
        EXPECT_TRUE(el->eh().EFlag & 0x4000) << "no outline";
    }
    EXPECT_EQ(n, 1);
    EXPECT_EQ(VyplnVybrane(*P, {.Idf = FeaVymera}), 0) << "no fill feature";
}

TEST_F(Plochy1Zapis, AreasOfSelectedNumbersHaveTheirBoundariesAndTheDrawingOnThemSelected) {
    const int32_t cislo = NumberAt(*R, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), R->TrObj->LP_DP({50, 50}));
    // Texts on levels 3 and 2 in the numbered square, one on level 3 in the other.
    const auto text = [&](const TLPoint& at, uint8_t lvl) {
        TElemObj t(R.get(), Full(17));
        t.LoadFromPel(TextRecordABC());
        t.SetElTxt("x");
        t.SetXYD(R->TrObj->LP_DP(at));
        t.SetIdfEl(FeaJiny);
        t.eh().Lvl = lvl;
        t.ComputeLimits();
        return R->AddObj(t);
    };
    const int32_t naL3 = text({20, 20}, 3), naL2 = text({70, 20}, 2), vedle = text({150, 50}, 3);
    ASSERT_TRUE(R->GotoObj_(R->wSt, cislo) && R->wSt.ActObj->SetSelection(elSelect));
    R->wSt.ActObj->Post();
    P->Plochuj(false);
    const auto vybran = [&](int32_t e) {
        TElemObj el(R.get(), Full(115));
        return R->ReadElInd(e, el) && el.ElSelected();
    };
    EXPECT_EQ(OznacPlochy(*P, false, elSelect, false), 2) << "the numbered square's outer line and the side";
    EXPECT_FALSE(vybran(naL3));
    EXPECT_EQ(OznacPlochy(*P, false, elSelect, true), 1) << "its lines selected already, the text on level 3";
    EXPECT_TRUE(vybran(naL3));
    EXPECT_FALSE(vybran(naL2));
    EXPECT_FALSE(vybran(vedle));
    // All areas, cancelled: every boundary line and the further drawing of the numbered square.
    EXPECT_EQ(OznacPlochy(*P, true, elUnSelect, true), 3);
    EXPECT_FALSE(vybran(naL3));
    EXPECT_TRUE(vybran(cislo)) << "the centroid is on no such level";
}

// The areas as separate drawings of the work drawing's family, in a sub-folder of its folder.
class Plochy1Vykresy : public WorkGdsTest {
protected:
    void SetUp() override {
        WorkGdsTest::SetUp();
        const std::vector<TFeatureRec> fea = {Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                              Feature(FeaJiny, Fea_Text, "Jiný", 3)};
        Catalogue(fea);
        G = Open(WriteBytes("d/p.QYD2", TwoSquaresDrawingOf(fea)), otEdit);
        ASSERT_TRUE(G && G->Repos());
        P = std::make_unique<TPlochy1>(*G->Repos());
        ASSERT_EQ(P->NastavTyp(0), 0);
        P->Plochuj(false);
        ASSERT_EQ(P->WActPl()->Count(), 2);
    }
    void TearDown() override {
        P.reset();
        G.reset();
        WorkGdsTest::TearDown();
    }
    // The lines of a drawing made, opened again.
    int32_t Cary(const std::string& file) {
        std::unique_ptr<TGdsPoly> d = Open(file, otEdit);
        int32_t n = 0;
        TAbstractRepos& r = *d->Repos();
        r.StartObjInKatTyp(NoLimits(), true, r.wSt, ElemTypes({115}), Levels1To127());
        while (r.NextObjektRO(r.wSt))
            ++n;
        return n;
    }
    std::unique_ptr<TGdsPoly> G;
    std::unique_ptr<TPlochy1> P;
};

TEST_F(Plochy1Vykresy, EachAreaBecomesADrawingOfItsNameAndTheFolderKeepsOnlyItsLinks) {
    namespace fs = std::filesystem;
    const std::string slozka = SlozkaVykresu(G->SourceName(), "Plosky");
    EXPECT_EQ(slozka, Path("d/Plosky/"));
    Write("d/Plosky/stary.QYD2", "x");
    Write("venku.txt", "keep");
    fs::create_symlink(Path("venku.txt"), Path("d/Plosky/odkaz"));
    EXPECT_EQ(PlochyDoVykresu(*P, *G, slozka, {"1/2", "*1/2"}), 2);
    EXPECT_FALSE(fs::exists(Path("d/Plosky/stary.QYD2"))) << "emptied";
    EXPECT_TRUE(fs::is_symlink(Path("d/Plosky/odkaz"))) << "a link survives";
    EXPECT_EQ(TTestDir::Read(Path("venku.txt")), "keep");
    ASSERT_TRUE(fs::exists(Path("d/Plosky/1_2.QYD2")));
    ASSERT_TRUE(fs::exists(Path("d/Plosky/1_2_1.QYD2")));
    EXPECT_EQ(Cary(Path("d/Plosky/1_2.QYD2")), 2) << "the outer line and the shared side";
    EXPECT_EQ(Cary(Path("d/Plosky/1_2_1.QYD2")), 2);
    // Again: the folder emptied first, so the names are the same.
    EXPECT_EQ(PlochyDoVykresu(*P, *G, slozka, {"1/2", "1/2"}), 2);
    EXPECT_FALSE(fs::exists(Path("d/Plosky/1_2_2.QYD2")));
}

TEST_F(Plochy1Vykresy, ASubFolderNameOfMoreThanOneComponentIsRefusedAndTouchesNothing) {
    namespace fs = std::filesystem;
    struct Case {
        const char* Sub;
        const char* Zprava;
    };
    const Case cases[] = {{"", "Název podadresáře nesmí být prázdný"},
                          {"..", "Název podadresáře musí být jméno jedné složky: .."},
                          {".", "Název podadresáře musí být jméno jedné složky: ."},
                          {"a/b", "Název podadresáře musí být jméno jedné složky: a/b"},
                          {"/tmp", "Název podadresáře musí být jméno jedné složky: /tmp"}};
    for (const Case& c : cases) {
        std::string zprava;
        try {
            SlozkaVykresu(G->SourceName(), c.Sub);
        } catch (const EAreasError& e) {
            zprava = e.what();
        }
        EXPECT_EQ(zprava, c.Zprava) << c.Sub;
    }
    // A sub-folder that is a link to another folder is neither followed nor emptied.
    fs::create_directory(Path("jinde"));
    Write("jinde/cizi.QYD2", "x");
    fs::create_directory_symlink(Path("jinde"), Path("d/Plosky"));
    EXPECT_THROW(PlochyDoVykresu(*P, *G, Path("d/Plosky/"), {"a", "b"}), EAreasError);
    EXPECT_TRUE(fs::exists(Path("jinde/cizi.QYD2")));
    EXPECT_FALSE(fs::exists(Path("jinde/a.QYD2")));
}

TEST_F(Plochy1Vykresy, TheNamesComeFromTheCaptionsOrTheTextsOfAFeatureInTheAreas) {
    TAbstractRepos& r = *G->Repos();
    const auto text = [&](const TLPoint& at, const char* s) {
        TElemObj t(&r, Full(17));
        t.LoadFromPel(TextRecordABC());
        t.SetElTxt(s);
        t.SetXYD(r.TrObj->LP_DP(at));
        t.SetIdfEl(FeaJiny);
        t.ComputeLimits();
        r.AddObj(t);
    };
    text({20, 20}, " Zahrada ");
    text({30, 30}, "druhý");
    text({500, 500}, "venku");
    TPopisyPloch popisy;
    popisy.Napln(*P);
    EXPECT_EQ(popisy.Druhy(r), (std::vector<std::string>{"Interní popis - 2", "Jiný - 1"}));
    const int32_t levy = P->WActPl()->Rec(0)->DefB.X < P->WActPl()->Rec(1)->DefB.X ? 0 : 1;
    std::vector<std::string> jmena = popisy.Jmena(*P, 1);
    ASSERT_EQ(jmena.size(), 2u);
    EXPECT_EQ(jmena[size_t(levy)], "Zahrada") << "the area's first text";
    EXPECT_EQ(jmena[size_t(1 - levy)], "nahr_0");
    EXPECT_EQ(popisy.Jmena(*P, 0), (std::vector<std::string>{"nahr_0", "nahr_1"})) << "no numbers";
}

// A name is taken in any letter case and by any entry of the folder: a link named like a side file of the
// drawing, or one that leads nowhere, is neither written through nor followed.
TEST_F(Plochy1Vykresy, ANameTakenInAnyCaseOrByALinkIsNotUsed) {
    namespace fs = std::filesystem;
    const std::string slozka = SlozkaVykresu(G->SourceName(), "Plosky");
    EXPECT_EQ(PlochyDoVykresu(*P, *G, slozka, {"Zahrada", "zahrada"}), 2);
    EXPECT_TRUE(fs::exists(Path("d/Plosky/Zahrada.QYD2")));
    EXPECT_TRUE(fs::exists(Path("d/Plosky/zahrada_1.QYD2"))) << "its list would be the other one's";
    Write("venku.seznam", "keep");
    fs::create_symlink(Path("venku.seznam"), Path("d/Plosky/b") + XyzFileExt(2));
    fs::create_symlink(Path("nikde/x.QYD2"), Path("d/Plosky/c.QYD2"));
    EXPECT_EQ(PlochyDoVykresu(*P, *G, slozka, {"b", "c"}), 2);
    EXPECT_TRUE(fs::exists(Path("d/Plosky/b_1.QYD2")));
    EXPECT_TRUE(fs::exists(Path("d/Plosky/c_1.QYD2")));
    EXPECT_EQ(TTestDir::Read(Path("venku.seznam")), "keep") << "byte for byte";
    EXPECT_FALSE(fs::exists(Path("nikde"))) << "the dangling link not followed";
}

// A drawing that refuses to close.
class TOdmitajiciVykres : public TGdsPoly {
public:
    explicit TOdmitajiciVykres(const std::string& jm) : TGdsPoly("QYD") { SetSourceName(jm); }
    bool QueryClose() override { return false; }
};

TEST_F(Plochy1Vykresy, TheDrawingsOpenFromTheFolderCloseBeforeItIsEmptiedAndARefusalStopsTheRun) {
    const std::string slozka = SlozkaVykresu(G->SourceName(), "Plosky");
    // A drawing of an earlier run, open: closed, and its file then goes with the rest.
    Root.Dir("d/Plosky");
    std::unique_ptr<TGdsPoly> stary = Open(Path("d/Plosky/1_2.QYD2"), otNew, Path("app/LyxFeat.bin"), ss_qyd2);
    // Held by another owner, the broker could not free it: the run stops.
    EXPECT_THROW(PlochyDoVykresu(*P, *G, slozka, {"1/2", "1/2"}), EAreasError);
    EXPECT_TRUE(std::filesystem::exists(Path("d/Plosky/1_2.QYD2")));
    TGDSource* vlastni = Broker.InsertComponent(std::move(stary));
    EXPECT_EQ(PlochyDoVykresu(*P, *G, slozka, {"1/2", "1/2"}), 2);
    EXPECT_EQ(std::find(Broker.GDS_L.begin(), Broker.GDS_L.end(), vlastni), Broker.GDS_L.end()) << "closed";
    EXPECT_FALSE(std::filesystem::exists(Path("d/Plosky/1_2_2.QYD2"))) << "its name free before the names are chosen";
    // One that refuses: nothing deleted, no drawing made.
    auto* odmita = Broker.InsertComponent(std::make_unique<TOdmitajiciVykres>(Path("d/Plosky/1_2.QYD2")));
    Broker.AddGDS(odmita);
    std::string zprava;
    try {
        PlochyDoVykresu(*P, *G, slozka, {"a", "b"});
    } catch (const EAreasError& e) {
        zprava = e.what();
    }
    EXPECT_EQ(zprava, "Výkres " + Path("d/Plosky/1_2.QYD2") + " nelze zavřít");
    EXPECT_TRUE(std::filesystem::exists(Path("d/Plosky/1_2_1.QYD2")));
    EXPECT_FALSE(std::filesystem::exists(Path("d/Plosky/a.QYD2")));
}

TEST_F(Plochy1Vykresy, AFileThatCannotBeDeletedStopsTheRunBeforeAnyDrawing) {
    const std::string slozka = SlozkaVykresu(G->SourceName(), "Plosky");
    Write("d/Plosky/stary.QYD2", "x");
    const TUndeletableFile nesmazatelny(Path("d/Plosky/stary.QYD2"));
    if (!nesmazatelny.Made())
        GTEST_SKIP() << "no immutable files here";
    std::string zprava;
    try {
        PlochyDoVykresu(*P, *G, slozka, {"a", "b"});
    } catch (const EAreasError& e) {
        zprava = e.what();
    }
    EXPECT_EQ(zprava, "Soubor " + Path("d/Plosky/stary.QYD2") + " nelze smazat");
    EXPECT_FALSE(std::filesystem::exists(Path("d/Plosky/a.QYD2")));
}

// The points of the boundary's vertices go with the lines into the area's drawing's list.
TEST_F(Plochy1Vykresy, ThePointsOfTheBoundaryGoIntoTheNewDrawingsList) {
    TAbstractRepos& r = *G->Repos();
    ASSERT_TRUE(r.XSezObj);
    const auto cb = [](uint16_t bo) { return MakeCisloBoduM2(-1, 1230, 5, bo, 0); };
    const auto bod = [&](uint16_t bo, TDPoint xy) {
        TDSezRec_2 b;
        InitBodrs(b);
        b.CbN = r.ToCislo(cb(bo));
        b.XY = xy;
        b.BStatS = 6;
        ASSERT_GE(r.XSezObj->AddBod(b), 0);
    };
    // The left square's outer line gets numbers 1, 2, 3 (put in the list) and 99.
    const TDPoint v[] = {r.TrObj->LP_DP({100, 0}), r.TrObj->LP_DP({0, 0}), r.TrObj->LP_DP({0, 100}),
                         r.TrObj->LP_DP({100, 100})};
    bod(1, v[0]), bod(2, v[1]), bod(3, v[2]);
    // It takes the place of the drawing's first line.
    ASSERT_TRUE(r.GotoObj_(r.wSt, 3) && r.wSt.ActObj->nVertex() == 4);
    ASSERT_TRUE(r.DeleteElement(r.wSt));
    TElemObj line(&r, ToTypElem(2, 115));
    line.LoadFromPel(Line115({{0, 0, 0, 0}}));
    line.SetnVertex(0);
    line.SetBezCisel(false);
    for (const TDPoint& p : v)
        line.AddDPoint(p, 1);
    const uint16_t cisla[] = {1, 2, 3, 99};
    for (int32_t k = 0; k < 4; ++k)
        line.SetVeCbN(k, cb(cisla[k]));
    line.SetIdfEl(1);
    line.ComputeLimits();
    ASSERT_GT(r.AddObj(line), 0); // which gives the list a point of 99 too
    P->Plochuj(false);
    ASSERT_EQ(P->WActPl()->Count(), 2);
    const int32_t levy = P->WActPl()->Rec(0)->DefB.X < P->WActPl()->Rec(1)->DefB.X ? 0 : 1;
    std::vector<std::string> jmena = {"b", "b"};
    jmena[size_t(levy)] = "levy";
    EXPECT_EQ(PlochyDoVykresu(*P, *G, SlozkaVykresu(G->SourceName(), "Plosky"), jmena), 2);
    std::unique_ptr<TGdsPoly> d = Open(Path("d/Plosky/levy.QYD2"), otEdit);
    TAbstractRepos& q = *d->Repos();
    ASSERT_TRUE(q.XSezObj);
    for (int32_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(q.XSezObj->GetBod(q.ToCislo(cb(cisla[k])))) << cisla[k];
        EXPECT_EQ(q.XSezObj->XYZData()->ActBod->FBod().XY, v[k]) << cisla[k];
    }
    // The copied line where it was, its vertices numbered by the copied points.
    bool nasel = false;
    q.StartObjInKatTyp(NoLimits(), true, q.wSt, ElemTypes({115}), Levels1To127());
    while (q.NextObjektRO(q.wSt)) {
        const TElemObj& el = *q.wSt.ActObj;
        if (el.nVertex() != 4)
            continue;
        nasel = true;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(el.GetXY(k), v[k]) << k;
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(el.GetVeCbKM(k), q.ToCislo(cb(cisla[k]))) << k;
    }
    EXPECT_TRUE(nasel);
}

} // namespace
} // namespace tarvo::test
