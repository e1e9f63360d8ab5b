// The export to DIKAT of a drawing built in the test, by a "zezirez.txt" of the test's program folder:
// the segment records by line style and associated symbols, the colours of segments with a symbol 290,
// the labels with arrows and for POZEM, "PČB,oměrky", and the drawing's own coordinates beside the DGN
// export's transformed ones.
#include "export/drawing/LyxDikat.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Put.h" // DgnUnitScale
#include "dgn/model/DgnObjN_Seed.h"
#include "dgn/v7/DgnObjN_Encoding.h"
#include "display/tests/DgnElemBuilder.h"
#include "foundation/SIGLIB_CodePage.h"
#include "foundation/SIGLIB_Transf.h" // T2DTransfShift
#include "store/FeatObj.h"
#include "export/drawing/tests/DgnExportFixture.h"
#include "workdrawing/tests/ExportFixture.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

namespace tarvo::test {
namespace {

class QydDikatTest : public WorkGdsExportTest {
protected:
    void SetUp() override {
        WorkGdsExportTest::SetUp();
        TFeatureRec obvod = Feat(5, "Obvod", 7);
        obvod.MskT.M = 0x02000000; // its second word's flag 0x200 shifts the colours
        OpenPlan({Feat(1, "Hranice", 7), Feat(2, "Parcela", 7, Fea_Centr), Feat(3, "Znacka", 7, Fea_Point),
                  Feat(4, "Ciselne", 7), obvod, Feat(6, "PK Parcela", 7, Fea_Centr)});
        TDgnBytes line(3, 0x81, 16);
        line.Point(36, -1000, 0).Point(44, 1000, 0);
        TDgnBytes h = CellHeader("SIPKA", 2, int32_t(line.B.size()));
        h.Range(-1000, -1000, 1000, 1000);
        const std::vector<uint8_t> lib = Library({h, line}, true);
        const std::string cel = Write("app/TEST.CEL", std::string(lib.begin(), lib.end()));
        Write("app/seed.dgn", DgnSeed2D());
        Write("app/zezirez.txt", Utf8ToAnsi("[INIT]\nCELLIBNAME=" + cel +
                                            "\nCELLIBSCALE=1000\n[OBJEKTY]\n"
                                            "1;Hranice;;2;10;3;1;0;0;0;0;;\n"
                                            "2;Hranice&1;;2;11;3;1;1;0;0;0;;\n"
                                            "3;Hranice&2_S;;2;12;3;1;2;0;0;0;;\n"
                                            "4;Parcela;;1;13;6;0;0;1;0;0;;\n"
                                            "5;Znacka;;0;15;1;0;0;0;0;0;;\n"
                                            "6;Šipka;;0;16;2;0;0;0;0;0;SIPKA;\n"
                                            "7;Prodl.šipky;;2;17;8;0;0;0;0;0;;\n"
                                            "8;Parcela popis;;1;18;9;0;0;1;0;0;;\n"
                                            "9;Ciselne;;2;20;5;1;0;0;0;0;;\n"
                                            "10;Ciselne&1;;2;21;120;1;0;0;0;0;;\n"
                                            "11;Hranice&3;;2;30;3;1;0;0;0;0;;\n"
                                            "12;Hranice&4;;2;31;3;1;0;0;0;0;;\n"
                                            "13;Hranice&5;;2;32;3;1;0;0;0;0;;\n"
                                            "14;HraniceKatastralni&;;2;33;3;1;0;0;0;0;;\n"
                                            "15;Obvod;;2;34;5;1;0;0;0;0;;\n"
                                            "16;PK Parcela;;1;40;6;0;0;1;0;0;;\n"
                                            "17;PK šipka;;0;41;2;0;0;0;0;0;SIPKA;\n"
                                            "18;PK prodl.šipky;;2;42;8;0;0;0;0;0;;\n"
                                            "19;PK parc.popis;;1;43;9;0;0;1;0;0;;\n"));
        Dialogs.SaveAs = Path("plan/out.dgn");
    }
    std::vector<TDgnElement> Prvky() { return DgnNovePrvky(Path("plan/out.dgn"), Path("app/seed.dgn")); }
    std::vector<TDgnElement> Export(const std::function<void(TQydDikat&)>& options = {}) {
        TQydDikat q;
        q.SetGds(G.get());
        EXPECT_TRUE(q.FormShow());
        q.SeedName = Path("app/seed.dgn");
        if (options)
            options(q);
        EXPECT_TRUE(q.BtnOKClick());
        return Prvky();
    }
    int32_t Symbol(const TDPoint& p, uint16_t code) {
        auto el = BlankElement(R(), 113, 5, 3, 40);
        el->SetXYD(p);
        el->SetWidth(1);
        el->SetHeight(1);
        el->SetSymb(code);
        el->ComputeLimits();
        return R().AddObj(*el);
    }
    static constexpr double X0 = 1100000, Y0 = 700000;
};

TEST_F(QydDikatTest, SegmentsTakeTheirVariantsRecord) {
    TQydDikat q;
    q.SetGds(G.get());
    ASSERT_TRUE(q.FormShow());
    TDgnFeatureRec E; // the element's own record
    E.LVL = 10;
    struct TPripad {
        uint8_t Styl;
        bool S218;
        uint8_t Level;
    } pripady[] = {{10, false, 11}, {7, false, 10}, {5, false, 30}, {12, false, 31},
                   {13, false, 32}, {2, true, 12},  {0, true, 10}};
    for (const TPripad& c : pripady)
        EXPECT_EQ(int{q.VyberSegment(c.Styl, "Hranice", E, c.S218).LVL}, c.Level) << int{c.Styl} << c.S218;
    EXPECT_EQ(int{q.VyberSegment(10, "HraniceKatastralni", E, false).LVL}, 33) << "the name cut to 19 characters";
    TDgnFeatureRec S;
    S.COL = 5;
    EXPECT_EQ(TQydDikat::BarvaSegmentu(S, true, false), 149);
    EXPECT_EQ(TQydDikat::BarvaSegmentu(S, false, true), 149) << "the feature's flag";
    EXPECT_EQ(TQydDikat::BarvaSegmentu(S, false, false), 5);
    S.COL = 120;
    EXPECT_EQ(TQydDikat::BarvaSegmentu(S, true, false), 120);
    EXPECT_EQ(TQydDikat::BarvaSegmentu(S, false, true), 120);
}

// A line of three segments (styles 10, 7 and 2 with a symbol 218 beside the third): three lines of their
// records; the associated symbol is no cell of its own.
TEST_F(QydDikatTest, ALineIsWrittenSegmentBySegmentWithItsAssociatedSymbols) {
    const int32_t line = AddLine({{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}}, 1, 5);
    Style(line, 0, 10);
    Style(line, 1, 7);
    Style(line, 2, 2);
    Symbol({X0 + 25, Y0 + 0.1}, 218);
    const std::vector<TDgnElement> els = Export();
    EXPECT_EQ(DgnNaLevelu(els, 11).size(), 1u) << "style 10: Hranice&1";
    EXPECT_EQ(DgnNaLevelu(els, 10).size(), 1u) << "style 7: the element's record";
    EXPECT_EQ(DgnNaLevelu(els, 12).size(), 1u) << "style 2 with the symbol: Hranice&2_S";
    EXPECT_TRUE(DgnNaLevelu(els, 15).empty()) << "the associated symbol is not written";
}

// After an arc (vertices 0 to 2) the symbol 218 beside the segment 2-3 still marks that segment.
TEST_F(QydDikatTest, ASegmentAfterAnArcKeepsItsAssociatedSymbol) {
    const int32_t line = AddLine({{X0, Y0}, {X0 + 5, Y0 + 5}, {X0 + 10, Y0}, {X0 + 20, Y0}, {X0 + 30, Y0}}, 1,
                                 5, {1, 2, 1, 1, 1});
    Style(line, 2, 2);
    Symbol({X0 + 15, Y0 + 0.1}, 218);
    const std::vector<TDgnElement> els = Export();
    const auto s = DgnNaLevelu(els, 12);
    ASSERT_EQ(s.size(), 1u) << "the segment 2-3 by Hranice&2_S";
    EXPECT_EQ(int{s[0]->ElTyp}, 3);
    EXPECT_EQ(DgnNaLevelu(els, 10).size(), 2u) << "the arc and the last segment by Hranice";
}

// An arc or circle form without a circle is written as its straight segments, and the line goes on.
TEST_F(QydDikatTest, AnArcOrCircleWithoutACircleIsStraight) {
    struct TPripad {
        const char* Co;
        std::vector<uint8_t> Kody;
        std::vector<int> Typy;
    };
    const TPripad pripady[] = {
        {"an arc without a circle, then a real one", {0, 1, 2, 1, 2, 1, 1}, {3, 3, 3, 16, 3}},
        {"a circle form without a circle", {0, 3, 1, 3, 1, 1, 1}, {3, 3, 3, 3, 3, 3}},
    };
    for (const TPripad& c : pripady) {
        const int32_t line = AddLine({{X0, Y0},
                                      {X0 + 10, Y0},
                                      {X0 + 20, Y0},
                                      {X0 + 30, Y0},
                                      {X0 + 35, Y0 + (c.Kody[4] == 2 ? 5.0 : 0.0)},
                                      {X0 + 40, Y0},
                                      {X0 + 50, Y0}},
                                     1, 5, c.Kody);
        std::vector<int> typy;
        const std::vector<TDgnElement> els = Export();
        for (const TDgnElement* e : DgnNaLevelu(els, 10))
            typy.push_back(e->ElTyp);
        EXPECT_EQ(typy, c.Typy) << c.Co;
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoElInd(line, st));
        R().DeleteElement(st);
    }
}

// The second half of an arc written straight is a segment of its own, whose own vertex's style gives its
// variant; a real arc takes the colour shift of a 290 beside it.
TEST_F(QydDikatTest, TheSegmentsOfAnArcTakeTheirOwnRecords) {
    const struct {
        const char* Co;
        uint16_t Idf;
        TDPoint Stred; // the arc's middle vertex
        uint8_t Styl;  // of the middle vertex
        uint16_t Znacka;
        TDPoint U;      // the symbol's point
        uint8_t Level;  // where the second half goes
        size_t Pocet;   // elements on that level
        uint8_t Barva;  // of the first of them
    } pripady[] = {
        {"style 10 on a straight arc's middle", 1, {X0 + 10, Y0}, 10, 0, {}, 11, 1, 3},
        {"a 290 beside a real arc", 4, {X0 + 10, Y0 + 10}, 0, 290, {X0 + 10, Y0 + 10.1}, 20, 1, 149},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.Co);
        const int32_t line = AddLine({{X0, Y0}, c.Stred, {X0 + 20, Y0}}, c.Idf, 5, {1, 2, 1});
        Style(line, 1, c.Styl);
        const int32_t u = c.Znacka ? Symbol(c.U, c.Znacka) : 0;
        const std::vector<TDgnElement> els = Export();
        const auto s = DgnNaLevelu(els, c.Level);
        ASSERT_EQ(s.size(), c.Pocet);
        EXPECT_EQ(int{s[0]->E[35]}, int{c.Barva});
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoElInd(line, st));
        R().DeleteElement(st);
        if (u) {
            ASSERT_TRUE(R().GotoElInd(u, st));
            R().DeleteElement(st);
        }
    }
}

// A 3D seed is refused before anything is written: the file stays the copy of the seed.
TEST_F(QydDikatTest, AThreeDimensionalSeedIsRefused) {
    const std::string seed = std::string(TARVO_TESTDATA) + "/gdal-dgn/seed_3d.dgn";
    if (!std::filesystem::exists(seed))
        GTEST_SKIP() << "no outside test data";
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 1, 5);
    TQydDikat q;
    q.SetGds(G.get());
    ASSERT_TRUE(q.FormShow());
    q.SeedName = seed;
    try {
        q.BtnOKClick();
        ADD_FAILURE() << "a 3D seed was written";
    } catch (const EDgnError& e) {
        EXPECT_STREQ(e.what(), TQydDikat::ChybaSeed3D);
    }
    EXPECT_EQ(platform::ReadWholeFile(Path("plan/out.dgn")), platform::ReadWholeFile(seed));
}

// The drawing source's transformation moves what the DGN export writes, while DIKAT keeps the drawing's
// own coordinates: the first vertex of one line as each export writes it.
TEST_F(QydDikatTest, OnlyTheDgnExportFollowsTheSourcesTransformation) {
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 1, 5);
    G->SetTrKlic(T2DTransfShift(100, 50));
    const auto dgn = [&] {
        TQydDgn q;
        q.SetGds(G.get());
        EXPECT_TRUE(q.NactiPopis(Path("app/zezirez.txt")));
        q.SeedName = Path("app/seed.dgn");
        EXPECT_TRUE(q.BtnOKClick());
    };
    const auto dikat = [&] { Export(); };
    const struct {
        const char* Export;
        std::function<void()> Zapis;
        TDPoint Bod;
    } pripady[] = {{"QYD -> DGN", dgn, {X0 + 100, Y0 + 50}}, {"QYD -> DIKAT", dikat, {X0, Y0}}};
    for (const auto& c : pripady) {
        c.Zapis();
        const std::vector<TDgnElement> els = Prvky();
        ASSERT_FALSE(els.empty()) << c.Export;
        const TDgnElement& e = els[0];
        ASSERT_TRUE(e.ElTyp == 3 || e.ElTyp == 4) << c.Export;
        const size_t at = e.ElTyp == 4 ? 38 : 36; // a line string's vertices follow its count
        const TDgnObj d(Path("plan/out.dgn"), platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
        const TDPoint p = d.XYToWorld({DgnInt(e, at), DgnInt(e, at + 4)});
        EXPECT_NEAR(p.X, c.Bod.X, 1e-3) << c.Export;
        EXPECT_NEAR(p.Y, c.Bod.Y, 1e-3) << c.Export;
    }
}

TEST_F(QydDikatTest, ASymbolOf290ShiftsTheSegmentsColour) {
    AddLine({{X0, Y0}, {X0 + 10, Y0}}, 4, 5);
    const int32_t b = AddLine({{X0, Y0 + 50}, {X0 + 10, Y0 + 50}}, 4, 5);
    Style(b, 0, 10);
    Symbol({X0 + 5, Y0 + 0.1}, 290);
    Symbol({X0 + 5, Y0 + 50.1}, 290);
    const std::vector<TDgnElement> els = Export();
    const auto c5 = DgnNaLevelu(els, 20), c120 = DgnNaLevelu(els, 21);
    ASSERT_EQ(c5.size(), 1u);
    ASSERT_EQ(c120.size(), 1u);
    EXPECT_EQ(c5[0]->E[35], 149);
    EXPECT_EQ(c120[0]->E[35], 120);
}

// The segments of a line of a feature flagged 0x200 (of 0x240) take their record's colour + 144.
TEST_F(QydDikatTest, AFlaggedFeaturesSegmentsShiftTheirColour) {
    AddLine({{X0, Y0}, {X0 + 10, Y0}, {X0 + 20, Y0}}, 5, 5);
    const std::vector<TDgnElement> els = Export();
    const auto obvod = DgnNaLevelu(els, 34);
    ASSERT_EQ(obvod.size(), 2u);
    for (const TDgnElement* e : obvod)
        EXPECT_EQ(e->E[35], 149);
}

// The labels by their kind: one without an arrow is its text alone; an arrow label nearer than 0.2 m to its
// frame gets its small text and the text, no arrow; a "PK" label takes the "PK" records of arrow and text.
TEST_F(QydDikatTest, LabelsByTheirKind) {
    const struct {
        const char* Name;
        uint16_t Idf, Sipka;
        TDPoint Text;
        std::vector<std::pair<uint8_t, size_t>> Levels; // level, elements on it
    } pripady[] = {
        {"no arrow", 2, 0, {X0 + 1.5, Y0}, {{13, 1}, {16, 0}, {17, 0}, {18, 0}}},
        {"an arrow under 0.2 m", 2, 1000, {X0 + 0.1, Y0}, {{13, 1}, {16, 0}, {17, 0}, {18, 1}}},
        {"a PK arrow label", 6, 1000, {X0 + 1.5, Y0}, {{40, 1}, {41, 1}, {43, 1}, {16, 0}, {18, 0}}},
    };
    for (const auto& c : pripady) {
        SCOPED_TRACE(c.Name);
        const int32_t l = AddLabel({X0, Y0}, c.Text, c.Idf, 5, c.Sipka);
        const std::vector<TDgnElement> els = Export();
        for (const auto& [level, n] : c.Levels)
            EXPECT_EQ(DgnNaLevelu(els, level).size(), n) << int{level};
        TRepStatRec& st = R().St;
        ASSERT_TRUE(R().GotoObj_(st, l));
        ASSERT_TRUE(R().DeleteElement(st));
    }
}

// An arrow label 1.5 m from its frame gets a half-scale arrow; for POZEM the label is one text at its point.
TEST_F(QydDikatTest, ArrowLabelsAndPozem) {
    AddLabel({X0, Y0}, {X0 + 1.5, Y0}, 2, 5, 1000);
    const std::vector<TDgnElement> els = Export();
    const auto sipky = DgnNaLevelu(els, 16);
    ASSERT_EQ(sipky.size(), 1u);
    EXPECT_NEAR(std::hypot(DgnInt(*sipky[0], 68), DgnInt(*sipky[0], 76)) / dgnput::DgnUnitScale, 0.5, 1e-4);
    EXPECT_EQ(DgnNaLevelu(els, 18).size(), 1u) << "the label's text by \"Parcela popis\"";
    const std::vector<TDgnElement> pozem = Export([](TQydDikat& q) { q.Pozem = true; });
    ASSERT_EQ(pozem.size(), 1u);
    EXPECT_EQ(int{pozem[0].ElTyp}, 17);
    EXPECT_EQ(int{pozem[0].ElLev}, 13);
    // Its origin (its lower left corner) is the label's point.
    const TDgnObj d(Path("plan/out.dgn"), platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    const TDPoint o = d.WorldToDP({X0, Y0});
    EXPECT_NEAR(DgnInt(pozem[0], 50), o.X, 1);
    EXPECT_NEAR(DgnInt(pozem[0], 54), o.Y, 1);
}

TEST_F(QydDikatTest, PointNumbersAndHeightsGoToTheirLevelsInColourZero) {
    auto el = BlankElement(R(), 125, 5, 1, 40);
    el->SetXYD({X0, Y0});
    el->SetWidth(2);
    el->SetHeight(2);
    el->ComputeLimits();
    R().AddObj(*el);
    auto pvb = BlankElement(R(), 119, 5, 1, 40);
    pvb->SetXYD({X0 + 5, Y0});
    pvb->SetWidth(2);
    pvb->SetHeight(2);
    pvb->ComputeLimits();
    R().AddObj(*pvb);
    // A dimension of one value, and one of two values, which is not written.
    const auto kota = [&](std::initializer_list<double> xs) {
        auto k = std::make_unique<TElemObj>(&R(), Full(33));
        TDimElemHdr h;
        h.ktyp = 1;
        h.Hmul = h.Wmul = 100;
        k->SetDimHdr(h);
        k->SetLvlEl(5);
        uint16_t bod = 1;
        for (const double x : xs)
            EXPECT_TRUE(k->AddDimVert(DimVert(X0 + x, Y0, bod++), true));
        k->ComputeLimits();
        R().AddObj(*k);
        return k;
    };
    const std::unique_ptr<TElemObj> jedna = kota({10, 30});
    kota({40, 50, 70});
    TQydDikat q;
    q.SetGds(G.get());
    ASSERT_TRUE(q.FormShow());
    q.SeedName = Path("app/seed.dgn");
    ASSERT_TRUE(q.Button1Click());
    const std::vector<TDgnElement> els = Prvky();
    ASSERT_EQ(els.size(), 3u);
    EXPECT_EQ(int{els[0].ElLev}, 62);
    EXPECT_EQ(int{els[1].ElLev}, 61);
    EXPECT_EQ(int{els[2].ElLev}, 61) << "the dimension's value";
    EXPECT_EQ(int{els[2].ElTyp}, 17);
    const TDgnObj d(Path("plan/out.dgn"), platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    EXPECT_EQ(d.GetTxtText(els[2]), jedna->GetDimTxt(1));
    EXPECT_EQ(int{els[2].E[36]}, 1) << "in font 1";
    for (const TDgnElement& e : els)
        EXPECT_EQ(e.E[35], 0);
}

} // namespace
} // namespace tarvo::test
