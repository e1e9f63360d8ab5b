#include "areas/Plochy1.h"

#include "areas/Plochy1_Export.h"
#include "areas/tests/AreaDrawing.h"
#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h" // DgnSeed2D
#include "dgn/v7/DgnObjN_Encoding.h" // DgnSwapWordsAdd
#include "platform/Files.h"
#include "platform/testsupport/TestFiles.h" // RunTool
#include "display/tests/FakeFontLib.h"
#include "foundation/DPomUtil.h"
#include "foundation/DSysUtil_Parcels.h"
#include "foundation/DSysUtil_Text.h" // TrimBlanks
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj_Cisla.h" // TCentrPolohaRec
#include "foundation/DMemRec.h"
#include "store/DWorkObj_Plochy.h"
#include "store/DWorkObj_Atr.h" // atDbfLink, TDgnLinkR
#include "platform/Dbf.h"
#include "workdrawing/DWorkGds_EsriWriter.h"
#include "store/tests/FakeParcelDb.h"
#include "store/tests/ReposFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <map>
#include <set>
#include <sstream>

namespace tarvo {
namespace {

TPlochaRec2 Plocha(TNParCisRec cislo, uint16_t centroidu = 1) {
    TPlochaRec2 r = NewPlochaRec();
    r.Pom1_.ccN = cislo;
    r.nCent = centroidu;
    return r;
}

TNParCisRec Bez() {
    TNParCisRec n;
    n.Cflag4 = ParcUnset;
    return n;
}

TEST(Plochy1, RoundingTakesHalvesToTheEvenNumber) {
    EXPECT_EQ(Rnd(10.5), 10);
    EXPECT_EQ(Rnd(11.5), 12);
    EXPECT_EQ(Rnd(-125.5), -126);
    EXPECT_EQ(Rnd(12.49), 12);
}

TEST(Plochy1, DesignationsOfTheListsAndOfTheBalancing) {
    const TNParCisRec pozemek = MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 1700, 2);
    const TNParCisRec stavebni = MakeNParCis(0, 693936, zdp_KN, 0, 0, 3, 125, 1);
    struct Case {
        TPlochaRec2 r;
        std::string list, balancing;
    };
    TNParCisRec marked = pozemek;
    marked.Cflag4 |= 0x80;
    TNParCisRec simplified = MakeNParCis(0, 693936, zdp_KN, 0, 0, 2, 44, 2);
    simplified.Cflag4 |= 0x100;
    const Case cases[] = {
        {Plocha(pozemek), "  1700", "  1700.000"},
        {Plocha(stavebni), "  st. 125/3", "  -125.003"},
        {Plocha(marked), "  1700", "* 1700.000"},
        {Plocha(simplified), "  (44/2)", "  (  44.002)"},
        {Plocha(TextToNParCis("ZAHR ", 693936)), "  ZAHR", "  ZAHR"},
        {Plocha(Bez(), 0), "", "bez čísla   "},
        {Plocha(Bez(), 2), "", "chybné číslo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OznaceniParcely(c.r), c.list) << c.balancing;
        EXPECT_EQ(OznaceniVyrovnani(c.r), c.balancing) << c.list;
    }
}

TEST(Plochy1, TheCaptionNamesWhatIsMissing) {
    EXPECT_EQ(NalezenoCaption(615, 0, 0, 0), "Nalezeno 615 ploch");
    EXPECT_EQ(NalezenoCaption(12, 2, 1, 3),
              "Nalezeno 12 ploch, 2 bez čísla, 1 více čísel  (3 x nekorektní spojnice)");
    EXPECT_EQ(TypHrCaptions().size(), 17u);
    EXPECT_EQ(TypHrCaptions()[13], "Křížení Topo1-Topo2");
    EXPECT_EQ(TypPlochyOfTypHr(0, false), 1);
    EXPECT_EQ(TypPlochyOfTypHr(16, false), 17);
    EXPECT_EQ(TypPlochyOfTypHr(20, false), 17) << "a project";
    EXPECT_EQ(TypPlochyOfTypHr(2, true), 14) << "land-take buildings";
}

std::vector<TVyrovnaniPlocha> Plochy(std::initializer_list<double> pg) {
    std::vector<TVyrovnaniPlocha> out;
    int32_t n = 1;
    for (double p : pg)
        out.push_back({p, "  " + std::to_string(n++), ""});
    return out;
}

int32_t Adjusted(const std::vector<TVyrovnaniPlocha>& p, const TVyrovnani& v) {
    int32_t s = 0;
    for (size_t i = 0; i < p.size(); ++i)
        s += Rnd(p[i].PG) + v.Opr[i];
    return s;
}

// The cases of the distribution: what each area gets and that the adjusted areas add up to the block.
TEST(Plochy1, TheSumsGoToCsvWithTheNameQuoted) {
    EXPECT_EQ(
        SoucetCsv({" 2;orná    ;    3;       12.35", "0 ;        ;    1;        1.00",
                   "  ;Celkem  ;    4;       13.35", "x"}),
        (std::vector<std::string>{"2;\" orná\";3;12.35", "0;\" \";1;1.00", ";\" Celkem\";4;13.35", "x"}));
}

TEST(Plochy1, TheBalancingDistributesTheDifferenceToTheBlock) {
    struct Case {
        std::vector<TVyrovnaniPlocha> p;
        double blok;
        int32_t D;
        std::vector<int32_t> opr;
    };
    const Case cases[] = {
        {Plochy({10.4, 20.2, 30.3}), -60.4, 0, {0, 0, 0}},                // already adds up
        {Plochy({100.4, 200.4, 300.4, 400.4}), -1002.0, 2, {0, 0, 1, 1}}, // the two largest
        {Plochy({100.2, 200.3, 300.1}), -599.0, -1, {0, -1, 0}},          // below: the area nearest a half
        {Plochy({50.0, 50.0}), -105.0, 5, {}},                            // more than the passes give
        {Plochy({30.0, 60.0, 10.0}), -110.0, 10, {3, 6, 1}},              // the rest to the largest
        {Plochy({30.0, 60.0, 10.0}), -90.0, -10, {-3, -6, -1}},           // also below
    };
    for (const Case& c : cases) {
        const TVyrovnani v = VyrovnaniVymer(c.p, c.blok);
        EXPECT_EQ(v.D, c.D);
        if (!c.opr.empty()) {
            EXPECT_EQ(v.Opr, c.opr) << c.D;
        }
        EXPECT_EQ(Adjusted(c.p, v), v.B) << c.D;
    }
    EXPECT_THROW(VyrovnaniVymer(Plochy({1.0}), 0), EAreasError) << "no block record";
    EXPECT_THROW(VyrovnaniVymer(Plochy({0.2}), -0.4), EAreasError) << "a block under half a metre";
}

TEST(Plochy1, TheBalancingProtocolLines) {
    std::vector<TVyrovnaniPlocha> p = {{12.349, "  1700.000", "orná"}, {10.5, "bez čísla   ", ""}};
    const TVyrovnani v = VyrovnaniVymer(p, -22.849);
    EXPECT_EQ(v.B, 23);
    EXPECT_EQ(v.D, 1);
    const std::vector<std::string> lines = {
        "Číslo plochy  Kult.     Plocha   Oprava   Plocha m2",
        std::string(52, '-'),
        "  1700.000     orná        12.34     1           13",
        "bez čísla                  10.50     0           10",
        std::string(52, '-'),
        "Součet ploch               22.85     1           23",
        "Plocha bloku               22.85                 23",
    };
    EXPECT_EQ(v.Lines, lines);
}

} // namespace
} // namespace tarvo

namespace tarvo::test {
namespace {

// Parcel boundaries ("Hranice", a KN boundary class).
class Plochy1Run : public ReposTest {
protected:
    std::unique_ptr<TLyxRepos> TwoSquares() {
        return TLyxRepos::Create(Write("p.QYD2", TwoSquaresDrawing()), omExcl);
    }
    // The two squares with a label in each ({text, feature}: 2 "Číslo LV", 3 another text feature) and
    // one "LV 99" outside both.
    std::unique_ptr<TLyxRepos> SquaresWithLabels(const std::pair<const char*, uint16_t> (&labels)[2]) {
        static const TBuf drawing =
            DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Text, "Číslo LV"), Feature(3, Fea_Text, "Jiné")}),
                       BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                       BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                       BoundaryLine({{100, 0}, {100, 100}})});
        auto r = TLyxRepos::Create(Write("lv" + std::to_string(++Files) + ".QYD2", drawing), omExcl);
        const std::pair<TLPoint, std::pair<const char*, uint16_t>> texts[] = {
            {{50, 50}, labels[0]}, {{150, 50}, labels[1]}, {{500, 500}, {"LV 99", 2}}};
        for (const auto& [at, label] : texts)
            Label(*r, at, label.first, label.second);
        return r;
    }
    // A label of the feature at the point (centimetres); its element number.
    static int32_t Label(TAbstractRepos& r, const TLPoint& at, const char* text, uint16_t idf) {
        TElemObj t(&r, Full(17));
        t.LoadFromPel(TextRecordABC());
        t.SetElTxt(text);
        t.SetXYD(r.TrObj->LP_DP(at));
        t.SetIdfEl(idf);
        return r.AddObj(t);
    }
    // The two squares of the crossing boundary "x_1" (also a KN boundary class) with no labels yet of the
    // text feature "Výměra" (2).
    std::unique_ptr<TLyxRepos> CrossingSquares() {
        static const TBuf drawing = DrawingOf(
            {CatalogueRecordOf({Feature(1, Fea_Line, "x_1", 1, 0x0001), Feature(2, Fea_Text, "Výměra")}),
             BoundaryLine({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
             BoundaryLine({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
             BoundaryLine({{100, 0}, {100, 100}})});
        return TLyxRepos::Create(Write("x" + std::to_string(++Files) + ".QYD2", drawing), omExcl);
    }
    int32_t Files = 0;
};

// "Plocha.Obr" truncates an area of 12.349 m², "Součty dle kultur" rounds it.
TEST_F(Plochy1Run, TheTableTruncatesWhereTheSumsRound) {
    auto r = TLyxRepos::Create(
        Write("s.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}),
                                   BoundaryLine({{0, 0}, {10, 0}, {10, 12349}, {0, 12349}, {0, 0}})})),
        omExcl);
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(a.Count(), 1);
    EXPECT_EQ(p.Radek(a, 0, 0)[3], "12.34");
    EXPECT_EQ(p.SoucetKultur(a),
              (std::vector<std::string>{"0 ;        ;    1;       12.35", "  ;Celkem  ;    1;       12.35"}));
}

// The areas of the kind p writes with the rows into a new DGN file from the seed (the empty 2D one by
// default).
int32_t DoDgn(TPlochy1& p, const std::string& file, int32_t kind, const std::vector<TCentrKutlRec0>& radky,
              const std::string& seed = DgnSeed2D(), double plMin = 0, double plMax = 0) {
    platform::WriteFileAtomic(file, seed);
    TDgnObj dgn(file, fmOpenReadWrite | fmShareExclusive, nullptr);
    return p.PlochyDoDgn(dgn, kind, radky, plMin, plMax);
}

// "Plochy  do DGN": a ring of 101 points (its closing one counted) is one shape, of 102 a complex shape.
TEST_F(Plochy1Run, ARingAboveTheDgnVertexLimitIsAComplexShape) {
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const auto prsten = [](int32_t body, int32_t y) {
        std::vector<std::pair<int32_t, int32_t>> p;
        for (int32_t k = 0; k < body - 3; ++k)
            p.push_back({k * 10, y});
        p.push_back({(body - 4) * 10, y + 100});
        p.push_back({0, y + 100});
        p.push_back({0, y});
        return BoundaryLine(p);
    };
    auto r = TLyxRepos::Create(Write("k.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}),
                                                          prsten(101, 0), prsten(102, 1000)})),
                               omExcl);
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    ASSERT_EQ(p.WActPl()->Count(), 2);
    const std::string file = Path("k.dgn");
    EXPECT_EQ(DoDgn(p, file, expDgnVse, RadkyExportu(expDgnVse, {}, {})), 2);
    std::vector<std::string> typy;
    std::istringstream in(RunTool("ogrinfo -ro -al -q '" + file + "'"));
    for (std::string l; std::getline(in, l);)
        if (l.find("Type (Integer) = ") != std::string::npos)
            typy.push_back(TrimBlanks(l.substr(l.find('=') + 1)));
    std::sort(typy.begin(), typy.end());
    EXPECT_EQ(typy, (std::vector<std::string>{"14", "6"}));
}

// The elements ogrinfo reads from a DGN file, one line each: "type level colour", " filled" with a fill and
// the text of a text, sorted.
std::vector<std::string> DgnPrvky(const std::string& file) {
    std::vector<std::string> v;
    std::istringstream in(RunTool("ogrinfo -ro -al -q '" + file + "'"));
    std::string prvek;
    std::map<std::string, std::string> pole;
    const auto konec = [&] {
        if (!pole.empty())
            v.push_back(pole["Type"] + " " + pole["Level"] + " " + pole["ColorIndex"] + pole["fill"] +
                        (pole.count("Text") ? " " + pole["Text"] : ""));
        pole.clear();
    };
    for (std::string r; std::getline(in, r);) {
        if (r.starts_with("OGRFeature"))
            konec();
        for (const char* jmeno : {"Type", "Level", "ColorIndex", "Text"})
            if (const size_t i = r.find(std::string("  ") + jmeno + " ("); i != std::string::npos)
                pole[jmeno] = TrimBlanks(r.substr(r.find(" = ", i) + 3));
        if (r.find("BRUSH(") != std::string::npos)
            pole["fill"] = " filled";
    }
    konec();
    std::sort(v.begin(), v.end());
    return v;
}

// "Plochy s textem": an area with a label of a chosen text on that text's row (one filled, one not) with the
// text at its label on the level above, in the design file's active text size (the numbers' size where the
// file has none); a text no area holds writes nothing.
TEST_F(Plochy1Run, AChosenTextPutsItsAreasOnItsRow) {
    auto r = SquaresWithLabels({{" A ", 3}, {"B", 3}});
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    p.PopisyTextu({"A", "B", "LV 99", "C"});
    EXPECT_EQ(p.PocetTxt, (std::vector<int32_t>{1, 1, 0, 0})) << "the label outside the areas not counted";
    std::vector<TCentrKutlRec0> radky = RadkyExportu(expDgnText, {}, {}, p.VybTxt);
    std::vector<std::string> parametry;
    for (const TCentrKutlRec0& e : radky)
        parametry.push_back(e.Name.Str() + " " + std::to_string(e.df[epLvl]) + " " +
                            std::to_string(e.df[epCol]) + " " + std::to_string(e.df[epColF]) + " / " +
                            std::to_string(e.FillTyp));
    EXPECT_EQ(parametry,
              (std::vector<std::string>{"A 1 0 1 / 2", "B 2 1 2 / 2", "LV 99 3 2 3 / 2", "C 4 3 4 / 2"}));
    radky[1].FillTyp = VyplnZadna;
    // The seed holds no active text size; a copy with one of 2.5 m high and 2 m wide (its units are mm).
    std::string seed = DgnSeed2D();
    const auto velikost = [&](int32_t ofs, int32_t uor) {
        const uint32_t v = DgnSwapWordsAdd(uor);
        for (int32_t b = 0; b < 4; ++b)
            seed[size_t(28 + ofs + b)] = char((v >> (8 * b)) & 0xFF);
    };
    const auto popisky = [&](const std::string& file, const std::string& semeno) {
        EXPECT_EQ(DoDgn(p, file, expDgnText, radky, semeno), 2);
        std::istringstream in(RunTool("ogrinfo -ro -al -q '" + file + "'"));
        std::vector<std::string> v;
        for (std::string l; std::getline(in, l);)
            if (const size_t i = l.find(",s:");
                l.find("LABEL(") != std::string::npos && i != std::string::npos)
                v.push_back(l.substr(i + 3, l.find('g', i) - i - 3));
        return v;
    };
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    const std::string file = Path("texty.dgn");
    EXPECT_EQ(popisky(file, DgnSeed2D()), (std::vector<std::string>{"0.850", "0.850"}))
        << "the numbers' size";
    EXPECT_EQ(DgnPrvky(file), (std::vector<std::string>{"17 2 0 A", "17 3 1 B", "6 1 0 filled", "6 2 1"}));
    velikost(1144, 2500);
    velikost(1148, 2000);
    EXPECT_EQ(popisky(Path("velke.dgn"), seed), (std::vector<std::string>{"2.500", "2.500"}));
}

// "Vybrané plochy s číslem": only the area of the selected number, its outline of colour 0 around the fill of
// colour 2.
TEST_F(Plochy1Run, OnlyTheAreaOfTheSelectedNumberGoesIntoTheDgn) {
    auto r = TwoSquares();
    const int32_t vybrane =
        NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), r->TrObj->LP_DP({50, 50}));
    NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r->TrObj->LP_DP({150, 50}));
    ASSERT_TRUE(r->GotoObj_(r->wSt, vybrane) && r->wSt.ActObj->SetSelection(elSelect));
    r->wSt.ActObj->Post();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    const std::string file = Path("vybrane.dgn");
    EXPECT_EQ(DoDgn(p, file, expDgnVybrane, RadkyExportu(expDgnVybrane, {}, {})), 1);
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    EXPECT_EQ(DgnPrvky(file), std::vector<std::string>{"6 1 0 filled"});
    const std::string vypln = RunTool("ogrinfo -ro -al -q '" + file + "'");
    EXPECT_NE(vypln.find("BRUSH(fc:"), std::string::npos) << vypln;
}

// "Plochy  s číslem" of the inner drawing: every area, its label as it stands on the level above.
TEST_F(Plochy1Run, TheInnerDrawingsAreasCarryTheirLabels) {
    auto r = SquaresWithLabels({{"A", 3}, {"B", 3}});
    r->Hdr0.TypCentr = cen_None; // centroids of their own, not labels
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    p.TextCentroidy({3}, *p.WActPl());
    p.TypHr = KindVnitrni;
    const std::string file = Path("vnitrni.dgn");
    EXPECT_EQ(DoDgn(p, file, expDgnCislo, RadkyExportu(expDgnCislo, {}, {})), 2);
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    EXPECT_EQ(DgnPrvky(file), (std::vector<std::string>{"17 2 0 A", "17 2 0 B", "6 1 0", "6 1 0"}));
}

// A ring with an arc is a complex shape of a line string and the arc, which GDAL strokes: the segment over
// the chord is in the area.
TEST_F(Plochy1Run, AnArcOfARingGoesIntoTheDgnAsAnArc) {
    auto r = TLyxRepos::Create(
        Write("o.QYD2", DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001)}),
                                   BoundaryLine({{0, 0}, {100, 0}, {100, 100}, {50, 120}, {0, 100}, {0, 0}},
                                                {}, 1, {3, 4})})),
        omExcl);
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    ASSERT_EQ(p.WActPl()->Count(), 1);
    const std::string file = Path("oblouk.dgn");
    EXPECT_EQ(DoDgn(p, file, expDgnVse, RadkyExportu(expDgnVse, {}, {})), 1);
    if (std::system("command -v ogrinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ogrinfo";
    EXPECT_EQ(DgnPrvky(file), std::vector<std::string>{"14 1 0 filled"});
    const std::string a = RunTool(
        "ogrinfo -ro -q -dialect SQLite -sql \"SELECT ST_Area(GEOMETRY) AS A FROM elements\" '" + file + "'");
    // The circular segment of chord 1 m and height 0.2 m: 0.137 m² (a straight pair of sides would give 0.1).
    const size_t at = a.find("A (Real) = ");
    ASSERT_NE(at, std::string::npos) << a;
    EXPECT_NEAR(std::strtod(a.c_str() + at + 11, nullptr), 1.137, 0.005) << a;
    EXPECT_NEAR(p.WActPl()->Rec(0)->PG, 1.137, 0.005) << "the area's own";
}

// "Plochy s výměrou v rozmezí": an area of exactly the minimum or the maximum is written.
TEST_F(Plochy1Run, TheAreaRangeTakesItsBounds) {
    auto r = CrossingSquares();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    ASSERT_EQ(p.WActPl()->Count(), 2);
    const double pg = p.WActPl()->Rec(0)->PG, druha = p.WActPl()->Rec(1)->PG;
    ASSERT_EQ(druha, pg) << "two squares alike";
    const struct {
        double Min, Max;
        int32_t Zapsano;
    } pripady[] = {{pg, pg, 2}, {0, pg, 2}, {pg, 10, 2}, {0, pg - 0.001, 0}, {pg + 0.001, 10, 0}};
    for (const auto& c : pripady) {
        const std::string file = Path("rozmezi.dgn");
        EXPECT_EQ(
            DoDgn(p, file, expDgnRozmezi, RadkyExportu(expDgnRozmezi, {}, {}), DgnSeed2D(), c.Min, c.Max),
            c.Zapsano)
            << c.Min << " " << c.Max;
    }
}

TEST_F(Plochy1Run, AKindOfBoundaryBuildsTheDrawingsAreaSet) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    EXPECT_EQ(p.Kinds().size(), 17u) << "no line projects";
    EXPECT_NE(p.NastavTyp(10), 0) << "no feature chooser: nothing to start";
    EXPECT_FALSE(p.StartEnabled());
    ASSERT_EQ(p.NastavTyp(0), 0);
    EXPECT_TRUE(p.StartEnabled());
    p.Plochuj(false);
    ASSERT_NE(p.WActPl(), nullptr);
    EXPECT_EQ(p.WActPl(), r->PloA.get()) << "the store keeps the set";
    EXPECT_EQ(p.WActPl()->Count(), 2);
    EXPECT_EQ(p.WActPl()->TypPlochy, 1) << "the area kind of \"Starý stav KN\"";
    EXPECT_DOUBLE_EQ(p.WActPl()->Rec(0)->PG, 1);
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 2 bez čísla");
    EXPECT_EQ(ProgressList().DisableCount(), 0) << "the cancel control is back";

    // Limited to a fence away from the lines, nothing is found.
    p.Okno = true;
    p.Lima = {50, 50, 60, 60};
    p.Plochuj(false);
    EXPECT_EQ(p.WActPl()->Count(), 0);
    EXPECT_EQ(p.Caption(), "Nalezeno 0 ploch");
    p.Plochuj(true);
    EXPECT_EQ(p.Caption(), "") << "a run without numbers reports nothing";
}

// A part point of the boundaries (here in the middle of a square's side) stays in the outline for the three
// part kinds ("Díly", "Díly KN", "Díly PK"); of the states only "Nový stav PK" keeps it, whose lines the
// store takes whole.
TEST_F(Plochy1Run, PartPointsStayInTheOutlinesOfThePartKinds) {
    static const TBuf drawing = DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0041)}),
                                           BoundaryLine({{0, 0}, {100, 0}, {100, 50}}, {2}),
                                           BoundaryLine({{100, 50}, {100, 100}, {0, 100}, {0, 0}}, {0})});
    for (int32_t kind = 0; kind <= 6; ++kind) {
        auto r = TLyxRepos::Create(Write("dp" + std::to_string(kind) + ".QYD2", drawing), omExcl);
        ASSERT_TRUE(r);
        TPlochy1 p(*r);
        ASSERT_EQ(p.NastavTyp(kind), 0) << p.Kinds()[size_t(kind)];
        p.Plochuj(false);
        ASSERT_EQ(p.WActPl()->Count(), 1) << p.Kinds()[size_t(kind)];
        const TPlochaRec2& a = *p.WActPl()->Rec(0);
        EXPECT_DOUBLE_EQ(a.PG, 1) << p.Kinds()[size_t(kind)];
        EXPECT_EQ(a.VCount, kind >= 3 ? 6 : 5) << p.Kinds()[size_t(kind)];
    }
}

// "Vyhledat čísla LV": the digits of the labels of the chosen feature in an area, with the prefix only the
// labels that begin with it; once a run.
TEST_F(Plochy1Run, OwnershipSheetsComeFromTheDigitsOfTheLabels) {
    struct Case {
        const char* prefix;
        std::pair<const char*, uint16_t> labels[2]; // in the left square, in the right one
        int32_t left, right, found;
    };
    const Case cases[] = {
        {"", {{"LV 12", 2}, {"7-3", 2}}, 12, 73, 2},
        {"LV", {{"LV 12", 2}, {"7-3", 2}}, 12, 0, 1},
        {"", {{"LV", 2}, {"0", 2}}, 0, 0, 0},                  // no digits, a zero
        {"", {{"12", 3}, {"1\b2", 2}}, 0, 0, 0},               // another feature, a backspace in the digits
        {"", {{"99999999999", 2}, {"LV 00042", 2}}, 0, 42, 1}, // beyond a 32-bit number, leading zeros
    };
    for (const Case& c : cases) {
        auto r = SquaresWithLabels(c.labels);
        ASSERT_TRUE(r);
        TPlochy1 p(*r);
        ASSERT_EQ(p.NastavTyp(0), 0);
        p.Plochuj(false);
        TArealObj& a = *p.WActPl();
        ASSERT_EQ(a.Count(), 2);
        EXPECT_EQ(p.CislaLV(2, c.prefix), c.found) << c.labels[0].first;
        EXPECT_TRUE(p.JeGetUser1);
        const bool leftFirst = a.Rec(0)->DefB.X < 100;
        EXPECT_EQ(int32_t(a.Rec(leftFirst ? 0 : 1)->LvCis), c.left) << c.labels[0].first;
        EXPECT_EQ(int32_t(a.Rec(leftFirst ? 1 : 0)->LvCis), c.right) << c.labels[1].first;
        EXPECT_EQ(p.CislaLV(2, ""), 0) << "once a run";
        p.Plochuj(false);
        EXPECT_FALSE(p.JeGetUser1) << "a run looks them up afresh";
        EXPECT_TRUE(p.LvList(*p.WActPl()).empty()) << "no database";
    }
}

// "Přehled  LV" with a database: cadastral area and sheet of the areas with descriptions, sorted, once.
TEST_F(Plochy1Run, TheSheetListNamesTheCadastralAreaAndTheSheet) {
    auto r = SquaresWithLabels({{"LV 12", 2}, {"LV 12", 2}});
    r->DbParc1R.flag = 1;
    r->SetKnDBTyp();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(p.CislaLV(2, "LV"), 2);
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (!a.Rec(i)->CO || a.Rec(i)->CO->Count() == 0)
            a.AddCOList(*a.Rec(i), a.DefPoint(*a.Rec(i))).AddCiTx("12", 1, a.DefPoint(*a.Rec(i)));
        a.Rec(i)->Pom1_.ccN.KuZdpSk = 69393612;
    }
    const std::vector<std::pair<std::string, int32_t>> list = p.LvList(a);
    ASSERT_EQ(list.size(), 1u) << "one sheet";
    EXPECT_EQ(list[0], (std::pair<std::string, int32_t>{"693936    12", 0}));
    // "Vyplňuj LV" names the sheet of the area's first description.
    a.Rec(1)->CO->Cia[0].LV = 12;
    EXPECT_EQ(p.VyplnujLV(a, 1), "693936    12");
    a.Rec(1)->LvCis = 0;
    EXPECT_EQ(p.VyplnujLV(a, 1), "") << "no sheet of its own";
    EXPECT_EQ(p.VyplnujLV(a, 2), "") << "no such area";
}

// "Dohledat čísla parcel" with frames of a fixed-metric font (two characters as wide as two heights, as
// high as the width, down from the point): only a number anchored at its text point and higher than
// 0.2 whose frame's centre lies in another area than its corner moves, to that centre, centred.
TEST_F(Plochy1Run, TheNumberSearchMovesNumbersWhoseFrameCentreLiesInAnotherArea) {
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    struct Case {
        const char* what;
        double x, y, textX, height; // metres from the squares' corner, the text point's x
        bool moves;
    };
    // The drawing's world turns the squares: they lie one above the other, the shared side at y = 1.
    const Case cases[] = {
        {"across the shared side", 0.2, 1.1, 0.2, 0.3, true},
        {"text point elsewhere", 0.2, 1.1, 0.5, 0.3, false},
        {"height 0.2", 0.2, 1.1, 0.2, 0.2, false},
        {"centre outside every area", 0.2, 0.1, 0.2, 0.3, false},
        {"within its area", 0.2, 1.8, 0.2, 0.3, false},
    };
    int32_t file = 0;
    for (const Case& c : cases) {
        auto r =
            TLyxRepos::Create(Write("d" + std::to_string(++file) + ".QYD2", TwoSquaresDrawing()), omExcl);
        ASSERT_TRUE(r);
        // The squares' lower-left corner in the drawing's world (its axes may run against the stored ones).
        const TDPoint a = r->TrObj->LP_DP({0, 0}), b = r->TrObj->LP_DP({200, 100});
        const TDPoint o{std::min(a.X, b.X), std::min(a.Y, b.Y)};
        ASSERT_NEAR(std::fabs(b.X - a.X), 1, 1e-9) << "the squares' side across";
        ASSERT_NEAR(std::fabs(b.Y - a.Y), 2, 1e-9) << "both squares up";
        const TDPoint at{o.X + c.x, o.Y + c.y};
        const int32_t ind = NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), at);
        {
            TElemObj el(r.get(), Full(116));
            ASSERT_TRUE(r->ReadElInd(ind, el));
            el.SetXYCTxD({o.X + c.textX, at.Y});
            el.SetHeight(c.height);
            el.SetWidth(0.4);
            r->SaveElement(el, false);
        }

        TPlochy1 p(*r);
        ASSERT_EQ(p.NastavTyp(0), 0);
        p.Plochuj(false);
        TElemObj back(r.get(), Full(116));
        ASSERT_TRUE(r->ReadElInd(ind, back));
        const uint32_t flag = back.GetPC_CFlag(16);
        EXPECT_EQ(p.DohledejCisla(), c.moves ? 1 : 0) << c.what;
        ASSERT_TRUE(r->ReadElInd(ind, back));
        if (c.moves) {
            EXPECT_NEAR(back.XYD().X, at.X + 0.3, 1e-6) << "the frame's centre";
            EXPECT_NEAR(back.XYD().Y, at.Y - 0.2, 1e-6);
            EXPECT_EQ(back.ElTxCentr(), 'c');
            EXPECT_EQ(back.GetPC_CFlag(16), flag) << "the number's flag as it was";
        } else {
            EXPECT_EQ(back.XYD(), at) << c.what;
        }
    }
    SetGdsFontLib(nullptr);
}

// "Dílky PK" needs the database; with one, every part is told the PK and the KN area it lies in.
TEST_F(Plochy1Run, PartsOfPkParcelsNameTheirPkAndKnAreas) {
    auto r = TwoSquares();
    const TDPoint in = r->TrObj->LP_DP({50, 50});
    const int32_t ind = NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), in);
    TPlochy1 p(*r);
    try {
        p.DilkyPK();
        ADD_FAILURE() << "no database";
    } catch (const EAreasError& e) {
        EXPECT_STREQ(e.what(), "Není databáze !");
    }
    EXPECT_EQ(p.PlDil, nullptr) << "abandoned";

    r->DbParc1R.flag = 1;
    r->SetKnDBTyp();
    p.DilkyPK();
    ASSERT_TRUE(p.PlKN && p.PlPK && p.PlDil);
    EXPECT_EQ(p.PlKN->Count(), 2);
    EXPECT_EQ(p.PlPK->Count(), 0) << "no PK boundary";
    ASSERT_EQ(p.PlDil->Count(), 2);
    EXPECT_EQ(p.VtActPl(), p.PlDil.get()) << "the table shows the parts";
    int32_t numbered = 0;
    for (int32_t i = 0; i < p.PlDil->Count(); ++i) {
        const TPlochyCentrList* co = p.PlDil->Rec(i)->CO;
        ASSERT_TRUE(co);
        ASSERT_EQ(co->Count(), 3);
        EXPECT_EQ(co->Cia[1].Caption31, "  neleží v PK");
        EXPECT_EQ(co->Cia[1].ci.ind, MarkerNoPK);
        numbered += co->Cia[2].ci.ind == ind;
        if (co->Cia[2].ci.ind != ind) {
            EXPECT_EQ(co->Cia[2].ci.ind, MarkerNoOwn) << "the KN area without a number";
        }
    }
    EXPECT_EQ(numbered, 1) << "the KN area's number";
    EXPECT_EQ(p.PlDil->nGener, 0) << "nothing to number without a PK parcel";
    p.Plochuj(false);
    EXPECT_EQ(p.VtActPl(), p.WActPl()) << "a run shows its set again";
}

// "Očísluj": a part marked to be numbered whose PK parcel has a sheet gets a copy of that parcel's number at
// its own point, generated, smaller under 30 m².
TEST_F(Plochy1Run, NumberedPartsTakeTheTextSizeOfTheirArea) {
    struct Case {
        double pg;
        bool marked;
        int32_t lv;
        double height, width; // 0: no number
    };
    const Case cases[] = {
        {29.99, true, 5, 1.139, 1.005}, {30, true, 5, 1.7, 1.5}, {30.01, true, 5, 1.7, 1.5},
        {10, false, 5, 0, 0},           {10, true, 0, 0, 0},
    };
    int32_t file = 0;
    for (const Case& c : cases) {
        auto r =
            TLyxRepos::Create(Write("o" + std::to_string(++file) + ".QYD2", TwoSquaresDrawing()), omExcl);
        ASSERT_TRUE(r);
        const TDPoint in = r->TrObj->LP_DP({50, 50});
        const int32_t ind = NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2), in);
        TPlochy1 p(*r);
        ASSERT_EQ(p.NastavTyp(0), 0);
        p.Plochuj(false);
        TArealObj& a = *p.WActPl();
        ASSERT_EQ(a.Count(), 2);
        const int32_t k = a.Rec(0)->CO->Cia[0].ci.ind == ind ? 0 : 1, dil = 1 - k;
        TPlochaRec2& r2 = *a.Rec(dil);
        r2.PG = c.pg;
        TErrCentrDsc own = r2.CO->Cia[0];
        own.JeGener = c.marked;
        own.cp = a.DefPoint(r2);
        TErrCentrDsc pk = a.Rec(k)->CO->Cia[0];
        pk.LV = c.lv;
        r2.CO->Cia = {own, pk};

        const std::vector<int32_t> added = p.Ocisluj(a);
        if (c.height == 0) {
            EXPECT_TRUE(added.empty()) << c.pg << " " << c.marked << " " << c.lv;
            continue;
        }
        ASSERT_EQ(added.size(), 1u) << c.pg;
        TElemObj el(r.get(), Full(116));
        ASSERT_TRUE(r->ReadElInd(added[0], el));
        EXPECT_NEAR(el.Height(), c.height, 0.02) << c.pg << " (stored in 0.02)";
        EXPECT_NEAR(el.Width(), c.width, 0.02) << c.pg;
        EXPECT_NEAR(el.XYD().X, own.cp.X, 1e-6);
        EXPECT_NEAR(el.XYD().Y, own.cp.Y, 1e-6);
        EXPECT_EQ(el.XYCTxD(), el.XYD()) << "the text point with it";
        EXPECT_NE(el.GetPC_CFlag(16), 0u) << "generated";
        EXPECT_EQ(el.GetPC_CFlag(0x1E8), 0u);
        TElemObj src(r.get(), Full(116));
        ASSERT_TRUE(r->ReadElInd(ind, src));
        EXPECT_EQ(src.XYD(), in) << "the PK number stays";
    }
}

// "Dílky PK" then "Očísluj" on a drawing of KN and PK boundaries (side a): a KN parcel (12, known to the
// database without a sheet) over x 0..2a and a PK parcel (7, with sheet 5) over x a..3a give three parts;
// only the middle one, in both parcels and without a number of its own, is to be numbered, and "Očísluj"
// gives it a generated copy of the PK number at its own point (a framed number: at the frame's corner).
TEST_F(Plochy1Run, APartOfAPkParcelWithoutANumberIsNumberedFromThePkParcel) {
    SetGdsFontLib(std::make_unique<TFakeFontLib>());
    struct Case {
        int32_t a;     // centimetres
        uint8_t frame; // the drawing's centroid kind
        double height, width;
    };
    const Case cases[] = {
        {100, 0, 1.139, 1.005}, {1000, 0, 1.7, 1.5}, {1000, 2, 1.7, 1.5}, {100, 2, 1.139, 1.005}};
    int32_t file = 0;
    for (const Case& c : cases) {
        const int32_t a = c.a;
        // Feature 1 bounds KN parcels, 2 PK parcels, 3 both.
        const TBuf drawing =
            DrawingOf({CatalogueRecordOf({Feature(1, Fea_Line, "Hranice", 1, 0x0001),
                                          Feature(2, Fea_Line, "Hranice PK", 1, 0x0040),
                                          Feature(3, Fea_Line, "Hranice KN a PK", 1, 0x0041)}),
                       BoundaryLine({{a, 0}, {0, 0}, {0, a}, {a, a}}), BoundaryLine({{2 * a, 0}, {2 * a, a}}),
                       BoundaryLine({{a, 0}, {2 * a, 0}}, {}, 3), BoundaryLine({{a, a}, {2 * a, a}}, {}, 3),
                       BoundaryLine({{a, 0}, {a, a}}, {}, 2),
                       BoundaryLine({{2 * a, 0}, {3 * a, 0}, {3 * a, a}, {2 * a, a}}, {}, 2)});
        auto r = TLyxRepos::Create(Write("dp" + std::to_string(++file) + ".QYD2", drawing), omExcl);
        ASSERT_TRUE(r);
        r->Hdr0.TypCentr = c.frame;
        const TNParCisRec kn = MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2);
        const TNParCisRec pk = MakeNParCis(0, 693936, zdp_PK, 0, 0, 0, 7, 1);
        NumberAt(*r, kn, r->TrObj->LP_DP({a / 2, a / 2}));
        const int32_t pkInd = NumberAt(*r, pk, r->TrObj->LP_DP({5 * a / 2, a / 2}));
        TFakeParcelDb db;
        db.Parcels = {{kn, 120, 2, -1, 0}, {pk, 70, 2, 5, 9}};
        r->FKnDbTyp = 3;
        r->AdoLnk = &db;
        TPlochy1 p(*r);
        p.DilkyPK();
        ASSERT_TRUE(p.PlDil);
        TArealObj& d = *p.PlDil;
        ASSERT_EQ(d.Count(), 3) << a;
        EXPECT_EQ(d.nGener, 1) << a;
        const TDPoint middle = r->TrObj->LP_DP({3 * a / 2, a / 2});
        const int32_t part = d.DpInAreal(middle, nullptr, true, false);
        ASSERT_GE(part, 0);
        const TErrCentrDsc own = d.Rec(part)->CO->Cia[0];
        EXPECT_TRUE(own.JeGener) << "the middle part";
        EXPECT_EQ(own.Caption31, "  Doplnit díl PK");
        EXPECT_EQ(own.LV, 5) << "the PK parcel's sheet";

        const std::vector<int32_t> added = p.Ocisluj(d);
        ASSERT_EQ(added.size(), 1u) << "only the middle part";
        TElemObj el(r.get(), Full(116));
        ASSERT_TRUE(r->ReadElInd(added[0], el));
        TNParCisRec copy{};
        el.ToNParCisRec(copy);
        EXPECT_EQ(copy.ParPodDil, pk.ParPodDil) << "a copy of the PK number";
        EXPECT_EQ(copy.KuZdpSk, pk.KuZdpSk);
        EXPECT_NE(el.GetPC_CFlag(16), 0u) << "generated";
        EXPECT_NEAR(el.Height(), c.height, 0.02) << a;
        EXPECT_NEAR(el.Width(), c.width, 0.02) << a;
        // A framed number goes to the frame's corner when the frame starts inside the part.
        TDPoint at = own.cp;
        TRectRam ram{};
        if (c.frame == 2) {
            ASSERT_TRUE(el.CentrNumberFrame(own.cp, el.ElFont(), c.width, c.height, ram)) << a;
            ASSERT_EQ(d.DpInAreal({ram[0].X + 0.05, ram[0].Y + 0.05}, nullptr, true, false), part) << a;
            at = ram[0];
        }
        EXPECT_NEAR(el.XYD().X, at.X, 1e-6) << a << " frame " << +c.frame;
        EXPECT_NEAR(el.XYD().Y, at.Y, 1e-6) << a << " frame " << +c.frame;
        EXPECT_EQ(el.XYCTxD(), el.XYD()) << "the text point with it";
        EXPECT_EQ(d.DpInAreal(el.XYD(), nullptr, true, false), part) << a;
        TElemObj src(r.get(), Full(116));
        ASSERT_TRUE(r->ReadElInd(pkInd, src));
        EXPECT_EQ(src.XYD(), r->TrObj->LP_DP({5 * a / 2, a / 2})) << "the PK number stays";
        r->AdoLnk = nullptr;
    }
    SetGdsFontLib(nullptr);
}

// The colours that mark doubtful rows: by the number count of the area and the row's description.
TEST_F(Plochy1Run, DoubtfulRowsAreColoured) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 1), 0xFFFF00) << "an area without a number";
    EXPECT_EQ(p.BarvaBunky(a, 0, 1, 1), -1) << "no such description";
    EXPECT_EQ(p.BarvaBunky(a, 5, 0, 1), -1) << "no such area";

    struct Case {
        int32_t n, desc;
        bool element, jinCentr, dupl;
        int32_t col, rgb;
    };
    const Case cases[] = {
        {2, 1, true, true, false, 1, 0xFF00FF},   {2, 0, true, false, false, 1, 0xFF0000},
        {-8, 0, true, false, false, 1, 0xC0C0C0}, {-1000, 0, true, false, false, 1, 0xC0C0C0},
        {-1001, 0, true, false, false, 1, -1},    {-7, 0, true, false, false, 1, 0x00FF00},
        {-1, 1, true, false, false, 1, -1},       {0, 1, true, false, false, 1, 0xFFA000},
        {0, 1, false, false, false, 1, 0xFFFF00}, {1, 0, false, false, false, 1, 0xFFFF00},
        {1, 1, false, false, false, 1, -1},       {1, 1, true, true, false, 1, 0x00FFFF},
        {1, 1, true, false, true, 1, 0x808000},   {3, 1, true, false, true, 2, 0x808000},
        {1, 0, true, false, false, 1, -1},        {1, 0, true, false, false, 2, -1},
    };
    TPlochyCentrList& co = *a.Rec(0)->CO;
    for (const Case& c : cases) {
        TErrCentrDsc d;
        d.ci.ind = c.element ? 7 : MarkerNoOwn;
        d.JinCentr = c.jinCentr;
        d.jeDupl = c.dupl;
        co.Cia = {d, d};
        co.nDupC = c.n;
        EXPECT_EQ(p.BarvaBunky(a, 0, c.desc, c.col), c.rgb)
            << "n " << c.n << " desc " << c.desc << " col " << c.col;
    }
    // The database columns: no database area, a negative sheet, a sheet of another owner.
    TErrCentrDsc d;
    d.ci.ind = 7;
    co.Cia = {d};
    co.nDupC = 1;
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 6), 0xC0C0C0);
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 7), 0xC0C0C0);
    co.Cia[0].PlDb = 3;
    co.Cia[0].LV = 12;
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 6), -1);
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 7), -1);
    co.Cia[0].JinLV = true;
    EXPECT_EQ(p.BarvaBunky(a, 0, 0, 7), 0xFF0000);
}

// The centroids that lie in no area are listed by parcel number.
TEST_F(Plochy1Run, CentroidsWithoutAnAreaAreListedByNumber) {
    auto r = TwoSquares();
    for (const int32_t pc : {20, 5, 12})
        NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, pc, 2), r->TrObj->LP_DP({500 + 100 * pc, 500}));
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    std::vector<std::string> texts = p.BezPlochyTexty();
    for (std::string& t : texts)
        t = TrimBlanks(t);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"693936 KN 2 5.000", "693936 KN 2 12.000", "693936 KN 2 20.000"}));
    TDPoint at;
    ASSERT_TRUE(p.PolohaBezPlochy(0, at));
    EXPECT_EQ(at, r->TrObj->LP_DP({1000, 500})) << "the place goes with its entry";
}

// After a numbering run the set is in the order of the numbers when every area has just one number, else
// in the order of the centroids.
TEST_F(Plochy1Run, ARunOrdersTheSetByNumberOnlyWhenEveryAreaHasOne) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    EXPECT_EQ(p.Razeni, TRazeni::Centroidy) << "areas without a number";
    // The square that comes first by area (both 1 m²) gets the higher number.
    const TPlochaRec2 first = *p.WActPl()->Rec(0), second = *p.WActPl()->Rec(1);
    NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 9, 2), p.WActPl()->DefPoint(first));
    NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 3, 2), p.WActPl()->DefPoint(second));
    p.Plochuj(false);
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch");
    EXPECT_EQ(p.Razeni, TRazeni::Cisla);
    EXPECT_EQ(p.WActPl()->Rec(0)->Pom1_.ccN.ParPodDil / 10000, 3) << "by number";
    EXPECT_EQ(p.WActPl()->Rec(1)->Pom1_.ccN.ParPodDil / 10000, 9);
}

// "Vyber elementy ve výkrese": the lines around one square are selected, the other square's outer line not.
TEST_F(Plochy1Run, TheBoundaryLinesOfAnAreaAreSelected) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    EXPECT_EQ(p.VyberElementy(a, 0), 2) << "its outer line and the shared side";
    int32_t selected = 0;
    for (int32_t el = 3; el <= 5; ++el) {
        TElemObj e(r.get(), Full(115));
        ASSERT_TRUE(r->ReadElInd(el, e));
        selected += (e.ElIdx.eStat & 0x02) ? 1 : 0;
    }
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(p.VyberElementy(a, 1), 1) << "the shared side is selected already";
    EXPECT_EQ(p.VyberElementy(a, 7), 0) << "no such area";
}

// Column 1 holds the caption by characters: a label with diacritics keeps all 31.
TEST_F(Plochy1Run, TheTableRowKeepsACaptionOf31Characters) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    const std::string text = "Ochranné pásmo vodního zdroje I"; // 31 characters, 35 bytes
    a.AddCOList(*a.Rec(0), a.DefPoint(*a.Rec(0))).AddCiTx(text, 1, a.DefPoint(*a.Rec(0)));
    EXPECT_EQ(p.Radek(a, 0, 0)[1], text);
}

// The error lists as their entries read, and the places they show.
TEST_F(Plochy1Run, TheErrorListsNameTheirCentroids) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    const auto entry = [](TNParCisRec cislo, TDPoint at) {
        TCentrPolohaRec c;
        c.XY = at;
        c.ccN = cislo;
        return c;
    };
    const TCentrPolohaRec bez = entry(MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 1700, 2), {3, 4});
    p.BezPlochy->AppendRecord(&bez);
    p.BezPlochy->Post();
    const TCentrPolohaRec text = entry(TextToNParCis("ZAHR ", 693936), {5, 6});
    p.BezPlochy->AppendRecord(&text);
    p.BezPlochy->Post();
    // 125 and 125/3 part 2.
    TCentrPolohaRec pair[2] = {entry(MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 125, 2), {1, 1}),
                               entry(MakeNParCis(0, 693936, zdp_KN, 0, 2, 3, 125, 2), {2, 2})};
    p.NekorCentr->AppendRecord(pair);
    p.NekorCentr->Post();
    const std::vector<std::string> bezPlochy = p.BezPlochyTexty();
    ASSERT_EQ(bezPlochy.size(), 2u);
    EXPECT_EQ(bezPlochy[1], "ZAHR");
    EXPECT_EQ(p.NekorTexty(), std::vector<std::string>{" 125.000 |  125.003.2"});
    TDPoint at;
    ASSERT_TRUE(p.PolohaNekor(0, true, at));
    EXPECT_EQ(at, (TDPoint{2, 2})) << "the second of the pair";
    ASSERT_TRUE(p.PolohaBezPlochy(1, at));
    EXPECT_EQ(at, (TDPoint{5, 6}));
    EXPECT_FALSE(p.PolohaBezPlochy(2, at));
    EXPECT_TRUE(p.LasoTexty().empty()) << "no run yet";
}

} // namespace
} // namespace tarvo::test

namespace tarvo::test {
namespace {

// The piece table of an overlay as its link answers: the rows of ENTITY 1 and MSLINK 7 and 8, their PARCIS
// 12 and 13.
class TPieceTable : public TLinkedTable {
public:
    std::string TableFile() override { return {}; }
    void Close() override {}
    void Open() override {}
    bool Locate(int32_t entity, int32_t mslink) override {
        Mslink = mslink;
        return Current = entity == 1 && (mslink == 7 || mslink == 8);
    }
    int32_t FieldCount() override { return 0; }
    bool FieldValue(int32_t, platform::TFieldValue&) override { return false; }
    platform::TFieldValue FieldByName(std::string_view name) override {
        static const std::map<std::string_view, platform::TFieldValue> row{
            {"KATUZE", 693936}, {"DRUHPOZ", 2}, {"POMIND0", 10002}, {"AREA", 1.0}};
        if (Current && name == "PARCIS")
            return Mslink + 5;
        const auto it = row.find(name);
        return Current && it != row.end() ? it->second : platform::TFieldValue();
    }
    bool Current = false;
    int32_t Mslink = 0;
};

// "Plochy do SHP" of a crossing's pieces: with the table of the drawing's link of numbered parts a piece
// takes the columns of its label's row (structure 5, the part number as DILEK); a piece without a label,
// its caption the numbering's "bez čísla", is left out, as an empty label captions none.
TEST_F(Plochy1Run, ThePiecesOfACrossingTakeTheirRowsIntoTheShapefile) {
    auto r = CrossingSquares();
    const auto label = [&](const TLPoint& at, const char* text, int32_t mslink) {
        TElemObj t(r.get(), Full(17));
        t.LoadFromPel(TextRecordABC());
        t.SetElTxt(text);
        t.SetXYD(r->TrObj->LP_DP(at));
        t.SetIdfEl(2);
        t.AddElAtrRec(atDbfLink, TDgnLinkR{1, mslink});
        r->AddObj(t);
    };
    label({50, 50}, "12.5", 7);
    label({150, 50}, "", 8);
    r->Hdr0.TypCentr = cen_None;
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(13), 0);
    p.Plochuj(false);
    ASSERT_EQ(p.WActPl()->Count(), 2);
    TPieceTable dilky;
    const std::string shp = Path("dilky_pl.shp");
    {
        const std::unique_ptr<TEsriWriter> w = NewEsriWriter();
        EXPECT_EQ(p.PlochyDoShp(*w, shp, 15, 0, nullptr, &dilky), 1);
    }
    const platform::TDbfTable t(Path("dilky_pl.dbf"));
    ASSERT_EQ(t.RecordCount(), 1u);
    ASSERT_GE(t.FieldIndex("DILEK"), 0) << "structure 5";
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("PARCIS")), 12);
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("KATUZE")), 693936);
    EXPECT_EQ(t.AsInteger(0, t.FieldIndex("DRUHPOZ")), 2);
    EXPECT_DOUBLE_EQ(t.AsFloat(0, t.FieldIndex("DILEK")), 1.0002);
    EXPECT_DOUBLE_EQ(t.AsFloat(0, t.FieldIndex("AREA")), 1.0);
}

// Text centroids: the labels of "Výměra" in a run of "Křížení Topo1-Topo2" and through "Text centroid"; the
// first label of an area centres it, every one counts, those outside or empty are listed.
TEST_F(Plochy1Run, LabelsOfTheAreaFeatureBecomeTextCentroids) {
    auto r = CrossingSquares();
    const int32_t left = Label(*r, {50, 50}, "12.5", 2);
    Label(*r, {150, 40}, "A", 2);
    Label(*r, {150, 60}, "B", 2);
    const int32_t outside = Label(*r, {500, 500}, "C", 2);
    Label(*r, {60, 60}, "", 2);
    r->Hdr0.TypCentr = cen_None; // centroids of their own, not labels
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(13), 0);
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(int32_t(a.CentrTyp), 1);
    EXPECT_EQ(p.Razeni, TRazeni::Centroidy) << "one area has two labels";
    // Ordered by the count of labels: the left square first.
    EXPECT_EQ(int32_t(a.Rec(0)->nTxtID), 1);
    EXPECT_EQ(int32_t(a.Rec(0)->TxtID), left);
    EXPECT_EQ(int32_t(a.Rec(0)->DefTx.X), int32_t(a.Rec(0)->DefB.X)) << "the label is the area's point";
    EXPECT_EQ(int32_t(a.Rec(1)->nTxtID), 2);
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 1 více čísel");
    EXPECT_EQ(p.BezPlochyTexty(), (std::vector<std::string>{"C", ""}));
    TDPoint at;
    ASSERT_TRUE(p.PolohaBezPlochy(0, at));
    EXPECT_EQ(at, r->TrObj->LP_DP({500, 500})) << "the label's own position";
    EXPECT_EQ(p.BezTxtCent[0].second, outside);
    EXPECT_FALSE(p.VybranyTxtCentr);

    // The same through "Text centroid" after a run of another kind; a run afresh lists centroids again.
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    EXPECT_EQ(int32_t(p.WActPl()->Rec(0)->nTxtID), 0);
    EXPECT_TRUE(p.BezPlochyTexty().empty());
    ASSERT_TRUE(p.TextCentroid());
    EXPECT_EQ(int32_t(p.WActPl()->Rec(0)->nTxtID) + int32_t(p.WActPl()->Rec(1)->nTxtID), 3);
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 1 více čísel");
    EXPECT_EQ(p.BezPlochyTexty().size(), 2u);
}

// In a drawing whose centroids are map labels, its centroids become the text centroids with their numbers.
TEST_F(Plochy1Run, CentroidsOfALabelDrawingBecomeTextCentroids) {
    auto r = CrossingSquares();
    ASSERT_EQ(int32_t(r->Hdr0.TypCentr), int32_t(cen_Kartol));
    Label(*r, {150, 50}, "A", 2);
    const TNParCisRec n12 = MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 12, 2);
    const int32_t c12 = NumberAt(*r, n12, r->TrObj->LP_DP({50, 50}));
    NumberAt(*r, MakeNParCis(0, 693936, zdp_KN, 0, 0, 0, 13, 2), r->TrObj->LP_DP({500, 500}));
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    ASSERT_TRUE(p.TextCentroid());
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(a.Count(), 2);
    const TPlochaRec2& left = *a.Rec(a.Rec(0)->DefB.X < 100 ? 0 : 1);
    const TPlochaRec2& right = *a.Rec(a.Rec(0)->DefB.X < 100 ? 1 : 0);
    EXPECT_EQ(int32_t(left.TxtID), c12);
    EXPECT_EQ(int32_t(left.nTxtID), 1);
    EXPECT_EQ(int32_t(left.Pom1_.ccN.ParPodDil), int32_t(n12.ParPodDil)) << "the number is the area's";
    EXPECT_EQ(int32_t(right.nTxtID), 0) << "the label of the feature is not read";
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 1 bez čísla");
    EXPECT_EQ(p.BezPlochyTexty().size(), 1u) << "the number outside";
}

// Land-take buildings: each closed line is an area of its own, described by the text associated with it; a
// line that closes nothing or has no text is an incorrect line; a building text of no area is listed.
TEST_F(Plochy1Run, ClosedBuildingLinesBecomeAreasDescribedByTheirTexts) {
    const auto asoc = [](TBuf rec, uint8_t id) {
        PutU16(rec, 30, 10);
        Append(rec, TBuf{10, 0, 0x6B, 0x10, id, 0, 0, 0, 0, 0});
        return rec;
    };
    TBuf text = TextRecordABC(); // "ABC" of "Označení stavby", far from the lines
    PutU16(text, 2, 2);
    const TBuf drawing =
        DrawingOf({CatalogueRecordOf(
                       {Feature(1, Fea_Line, "Hranice", 1, 0x0001), Feature(2, Fea_Text, "Označení stavby")}),
                   asoc(BoundaryLine({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}), 9),
                   BoundaryLine({{200, 0}, {300, 0}, {300, 100}, {200, 100}, {200, 0}}), // closed, no text
                   asoc(BoundaryLine({{400, 0}, {500, 0}, {500, 100}}), 8),              // open
                   asoc(text, 9), text});
    auto r = TLyxRepos::Create(Write("zab.QYD2", drawing), omExcl);
    TPlochy1 p(*r);
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.JeZabStavba = true; // as the feature chooser answers
    p.Plochuj(false);
    TArealObj& a = *p.WActPl();
    ASSERT_EQ(a.Count(), 2);
    EXPECT_EQ(int32_t(a.TypPlochy), 14);
    ASSERT_TRUE(a.LasoList);
    EXPECT_EQ(*a.LasoList, (std::vector<int32_t>{4, 5}));
    int32_t described = 0;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (const TPlochaRec2& rec = *a.Rec(i); rec.CO && rec.CO->Count() > 0 && rec.CO->Cia[0].ci.ind == 6) {
            EXPECT_EQ(rec.CO->Cia[0].Caption31, "ABC");
            EXPECT_DOUBLE_EQ(rec.PG, 1);
            ++described;
        }
    EXPECT_EQ(described, 1);
    EXPECT_EQ(p.BezPlochyTexty(), (std::vector<std::string>{"ABC"})) << "the text of no area";
    EXPECT_EQ(p.LasoTexty(), (std::vector<std::string>{"4", "5"}));
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 1 bez čísla  (2 x nekorektní spojnice)");
}

TEST_F(Plochy1Run, TextCentroidNeedsTheAreaFeature) {
    auto r = TwoSquares();
    TPlochy1 p(*r);
    EXPECT_FALSE(p.TextCentroid()) << "no set yet";
    ASSERT_EQ(p.NastavTyp(0), 0);
    p.Plochuj(false);
    EXPECT_FALSE(p.TextCentroid()) << "no \"Výměra\"";
    EXPECT_EQ(p.Caption(), "Nalezeno 2 ploch, 2 bez čísla");
    EXPECT_EQ(int32_t(p.WActPl()->CentrTyp), 0);
}

} // namespace
} // namespace tarvo::test
