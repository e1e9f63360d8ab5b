#include "export/drawing/LyxAreal.h"

#include "areas/tests/AreaDrawing.h" // NumberAt
#include "foundation/DLibType.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSysUtil_Parcels.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "store/DWorkLyx_Repos.h"
#include "store/DWorkObj.h"
#include "workdrawing/tests/ExportFixture.h"

#include <filesystem>
#include <map>

namespace tarvo::test {
namespace {

// Three squares of 10 m of the KN boundary side by side (0-10, 10-20, 20-30), a building square of its own
// boundary in the first with the culture symbol "4.02", and a line of another feature. The first square holds
// a building-parcel number, the second only a number flagged as text, the third a land-parcel number; an
// other-parcels number lies in the third too.
class ExpLyxArealTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        OpenPlan({Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Line, "Budova", 1, 0x0080),
                  Feature(3, Fea_Point, "4.02", 0, 0, 6), Feature(4, Fea_Area, "Parcela staveb. A"),
                  Feature(5, Fea_Line, "Hranice BPEJ", 3), Feature(6, Fea_Line, "Pomocná"),
                  Feature(7, Fea_Text, "Kód BPEJ"), Feature(8, Fea_Point, "3.01", 0, 0, 6)});
        AddParcelSquares();
        AddSymbol(3, {4, 4});
        Pomocna = AddLine({{40, 0}, {50, 5}}, 6, 20);
        NumberAt(R(), MakeNParCis(0, 693936, 0, 0, 0, 0, 11, 1), {8, 8});
        NumberAt(R(), MakeNParCis(1, 693936, 0, 0, 0, 0, 12, 2), {15, 5});
        NumberAt(R(), MakeNParCis(0, 693936, 0, 0, 0, 0, 13, 2), {25, 5});
        NumberAt(R(), MakeNParCis(0, 693936, 3, 0, 0, 0, 14, 2), {25, 8});
        R().Post();
        Out = Path("plan/GP.QYO");
    }

    struct TPrvek {
        uint8_t Typ;
        uint16_t Idf;
        uint8_t Lvl, Col;
        std::string Cislo; // a parcel number's short form
    };
    std::vector<TPrvek> Prvky() {
        auto r = TLyxRepos::Create(Out, omRead);
        std::vector<TPrvek> v;
        TElemObj el(r.get(), Full(17));
        for (int32_t n = 1; n <= r->Count(); ++n) {
            if (!r->ReadElInd(n, el))
                continue;
            TPrvek p{TypeCode(el.eh().Typ), el.IdfEl(), el.LvlEl(), el.ColEl(), {}};
            if (p.Typ == 123) // the areal of the drawing's generation
                p.Typ = 114;
            if (p.Typ == 114 || p.Typ == 116) {
                TNParCisRec cc;
                el.ToNParCisRec(cc);
                p.Cislo = Klic(cc);
            }
            v.push_back(p);
        }
        return v;
    }
    std::vector<TPrvek> Typu(uint8_t typ) {
        std::vector<TPrvek> v;
        for (const TPrvek& p : Prvky())
            if (p.Typ == typ)
                v.push_back(p);
        return v;
    }
    static std::string Klic(const TNParCisRec& cc) {
        return std::to_string(cc.KuZdpSk) + "/" + std::to_string(cc.ParPodDil) + "/" + std::to_string(cc.Cflag4);
    }
    static std::string Cislo(int32_t zdp, int32_t pc, int32_t sk) {
        return Klic(MakeNParCis(0, 693936, uint8_t(zdp), 0, 0, 0, pc, uint8_t(sk)));
    }

    std::string Out;
    std::vector<std::string> Radky; // of the exports whose lines the test does not read
    int32_t Pomocna = 0;
};

TEST_F(ExpLyxArealTest, TheParcelsOfTheCadastreWithTheirNumbersAndTheBuilding) {
    TExpLyxAreal e(*G);
    EXPECT_EQ(e.Cil().Pripona, ".Qyo");
    EXPECT_EQ(e.Meritko(), "Měřítko výstupu 1 : 1000");
    EXPECT_FALSE(e.JmenoPovoleno(Path("plan/gp.qyd"))) << "the drawing's own file";
    TExpArealVolby v;
    v.Budovy = true;
    v.VyplnBarva = 5;
    v.VyplnVzor = 3;
    std::vector<std::string> radky;
    e.Export(Out, v, radky);
    // Four areas of the building boundaries (the squares, one with its hole, and the building); twenty
    // elements, the building's four outline lines its own: it belongs to the first parcel.
    EXPECT_EQ(radky, (std::vector<std::string>{"Parcely: 3", "Budovy: 4", "Vnitřní kresba: 16 ", "Vytvořen " + Out}));
    std::map<std::string, TPrvek> plochy;
    std::vector<TPrvek> budovy;
    for (const TPrvek& p : Typu(114)) {
        if (p.Lvl == 105)
            budovy.push_back(p);
        else
            plochy.emplace(p.Cislo, p);
    }
    ASSERT_EQ(plochy.size(), 2u) << "the square of a text number has none and is left out";
    ASSERT_TRUE(plochy.count(Cislo(0, 11, 1)));
    EXPECT_EQ(plochy[Cislo(0, 11, 1)].Idf, 4) << "the catalogue's building parcel";
    ASSERT_TRUE(plochy.count(Cislo(0, 13, 2)));
    EXPECT_EQ(plochy[Cislo(0, 13, 2)].Idf, 0) << "a land parcel of the default feature";
    EXPECT_EQ(plochy[Cislo(0, 13, 2)].Lvl, 102);
    ASSERT_EQ(budovy.size(), 1u) << "the building of culture 4.02";
    EXPECT_EQ(budovy[0].Lvl, 105);
    EXPECT_EQ(budovy[0].Col, 2);
    // The cadastre's numbers are copied, the other parcels' are not; the boundary of written parcels is not.
    std::vector<std::string> cisla;
    for (const TPrvek& p : Typu(116))
        cisla.push_back(p.Cislo);
    EXPECT_EQ(cisla.size(), 2u) << ::testing::PrintToString(cisla);
    EXPECT_EQ(std::count(cisla.begin(), cisla.end(), Cislo(3, 14, 2)), 0);
    int32_t pomocne = 0, hranice = 0;
    for (const TPrvek& p : Typu(115)) {
        pomocne += p.Idf == 6;
        hranice += p.Idf == 1;
    }
    EXPECT_EQ(pomocne, 1) << "the other drawing goes along";
    EXPECT_TRUE(std::none_of(Typu(115).begin(), Typu(115).end(), [](const TPrvek& p) { return p.Idf == 2; }))
        << "the building's outline is the building's area";
    EXPECT_LT(hranice, 10) << "boundary lines of the written parcels are left out";
}

TEST_F(ExpLyxArealTest, WithOnlyTheOtherDrawingTheBoundaryAreasAndTheRestGo) {
    TExpArealVolby v;
    v.ParcelyKN = false;
    v.HraniceKU = false;
    TExpLyxAreal(*G).Export(Out, v, Radky);
    const std::vector<TPrvek> areas = Typu(114);
    ASSERT_EQ(areas.size(), 3u) << "the three squares of the boundary";
    for (const TPrvek& p : areas) {
        EXPECT_EQ(p.Lvl, 102) << "as land parcels";
        EXPECT_EQ(p.Col, 9);
        EXPECT_EQ(p.Cislo, Klic(TNParCisRec{})) << "without numbers";
    }
    EXPECT_TRUE(Typu(116).empty()) << "no parcel numbers without their parcels";
    EXPECT_EQ(Typu(115).size(), 15u) << "every line: ten of the boundary, four of the building, the other one";
    EXPECT_EQ(Typu(113).size(), 1u);
}

TEST_F(ExpLyxArealTest, ThePkNumbersGoWithTheOtherParcels) {
    TExpArealVolby v;
    v.ParcelyKN = false;
    v.ParcelyPK = true;
    v.DalsiKresba = false;
    v.HraniceKU = false;
    std::vector<std::string> radky;
    TExpLyxAreal(*G).Export(Out, v, radky);
    EXPECT_EQ(radky[0], "Parcely PK: 0") << "no PK boundary";
    std::vector<std::string> cisla;
    for (const TPrvek& p : Typu(116))
        cisla.push_back(p.Cislo);
    EXPECT_EQ(cisla, std::vector<std::string>{Cislo(3, 14, 2)});
    EXPECT_TRUE(Typu(115).empty());
}

// An island parcel inside the third square is enclosed by it; the soil unit of the first square takes the
// code of its first unmarked text.
TEST_F(ExpLyxArealTest, TheEnclosingParcelsAndTheSoilCodes) {
    AddSquare(R(), {22, 2}, 4, 1);
    AddSquare(R(), {0, 0}, 10, 5);
    AddText({3, 3}, " 54901 ", 7, 5, 1);
    AddText({7, 7}, "32001", 7, 5, 1);
    R().Post();
    TExpArealVolby v;
    v.Bonity = true;
    TExpLyxAreal e(*G);
    std::vector<std::string> radky;
    e.Export(Out, v, radky);
    EXPECT_EQ(radky[0], "Parcely: 4");
    // By area: the island (16 m²), then the three squares, the third (which holds it) last by its place.
    EXPECT_EQ(e.Nalez().VnejsiKN, (std::vector<int32_t>{3, -1, -1, -1}));
    EXPECT_EQ(radky[1], "Bonity: 1");
    EXPECT_EQ(e.Nalez().KodyBpej, (std::vector<std::string>{"32001", "54901"}));
    EXPECT_EQ(e.Nalez().KodBonity, std::vector<int32_t>{1}) << "the first text in the unit";
}

// A building whose first culture is not a building's (3.01 here) is not written: its outline stays in the
// inner drawing, and the progress list's control and the search-mode words are as before.
TEST_F(ExpLyxArealTest, ABuildingOfAnotherCultureKeepsItsOutline) {
    AddSquare(R(), {16, 6}, 3, 2);
    AddSymbol(8, {17, 7});
    R().Post();
    const uint16_t akt = LibTypeCtx().HledTypAkt;
    const int32_t disabled = ProgressList().DisableCount();
    TExpArealVolby v;
    v.Budovy = true;
    TExpLyxAreal(*G).Export(Out, v, Radky);
    EXPECT_EQ(LibTypeCtx().HledTypAkt, akt);
    EXPECT_EQ(ProgressList().DisableCount(), disabled);
    int32_t budovy = 0, obrysy = 0;
    for (const TPrvek& p : Prvky()) {
        budovy += p.Typ == 114 && p.Lvl == 105;
        obrysy += p.Typ == 115 && p.Idf == 2;
    }
    EXPECT_EQ(budovy, 1) << "only the building of 4.02";
    EXPECT_EQ(obrysy, 4) << "the other building's outline goes as lines";
}

// A failure while the file is written leaves the file of that name as it was and nothing beside it.
TEST_F(ExpLyxArealTest, AFailedExportLeavesTheOldFile) {
    WriteBytes("plan/GP.QYO", TBuf{'o', 'l', 'd'});
    WriteBytes("app/LyxFeat.bin", TBuf{'x'});
    EXPECT_THROW(TExpLyxAreal(*G).Export(Out, {}, Radky), platform::Exception);
    EXPECT_EQ(platform::ReadWholeFile(Out), "old");
    int32_t files = 0;
    for (const auto& f : std::filesystem::directory_iterator(Path("plan")))
        files += f.path().filename().string().starts_with("~");
    EXPECT_EQ(files, 0);
    EXPECT_THROW(TExpLyxAreal(*G).Export(G->SourceName(), {}, Radky), platform::Exception) << "never over the drawing";
}

} // namespace
} // namespace tarvo::test
