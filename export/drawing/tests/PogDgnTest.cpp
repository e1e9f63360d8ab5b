// The graphic-notes export to DGN: the table of a drawing's appearances, its grid, its ".pof" files and
// the design file written from it, over a graphic-notes drawing built in the test.
#include "export/drawing/PogDgn.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/DgnObjN_Seed.h"
#include "export/drawing/tests/PogFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {
namespace {

// One element of the written file: its type, level, colour, weight and style, and a text's font.
struct TZapsany {
    int32_t Typ = 0, Lvl = 0, Col = 0, Tl = 0, Styl = 0, Font = -1;
    bool operator==(const TZapsany&) const = default;
};

std::ostream& operator<<(std::ostream& o, const TZapsany& z) {
    return o << "{" << z.Typ << " L" << z.Lvl << " C" << z.Col << " W" << z.Tl << " S" << z.Styl << " F"
             << z.Font << "}";
}

class PogDgnTest : public PogDrawingTest {
protected:
    void SetUp() override {
        PogDrawingTest::SetUp();
        F.SetGds(G.get());
    }
    void TearDown() override {
        F.SetGds(nullptr);
        PogDrawingTest::TearDown();
    }
    const TPogDgnRow* Radek(uint8_t typ, uint8_t lvl) const {
        for (const TPogDgnRow& w : F.Mrizka)
            if (w.Typ == typ && w.Lvl == lvl)
                return &w;
        return nullptr;
    }
    // OK into "out.dgn" made from the program's 2D seed; the elements written.
    std::vector<TZapsany> Export() {
        F.SeedName = Write("seed.dgn", DgnSeed2D());
        Dialogs.SaveAs = Path("out.dgn");
        EXPECT_TRUE(F.BtnOKClick(Root.Path));
        EXPECT_FALSE(F.Dgn) << "the model is freed";
        TDgnObj d(Path("out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
        TDgnObj seed(F.SeedName, fmOpenRead | fmShareDenyNone, nullptr);
        std::vector<TZapsany> r;
        TDgnElement el;
        for (int32_t i = seed.CountRec() + 1; i <= d.CountRec(); ++i)
            if (d.GetElement(i, el) && !el.ElKom) {
                const int32_t s = el.E[34] | el.E[35] << 8;
                r.push_back(
                    {el.ElTyp, el.ElLev, s >> 8, (s >> 3) & 31, s & 7, el.ElTyp == 17 ? el.E[36] : -1});
            }
        return r;
    }
    TPogDgn F;
};

TEST_F(PogDgnTest, EqualAppearancesMakeOneRowAndLevelsAreProposedWithinTheDgnOnes) {
    Linie(5, 3, 2, 1);
    Linie(5, 3, 2, 1, 20);
    Linie(0, 4, 0, 0);
    Linie(70, 7, 1, 2);
    Linie(10, 255, 15, 40);
    Text(5, 3, "Poznámka");
    Symbol(8, 12);
    Kota(9);
    ASSERT_TRUE(F.FormShow());
    EXPECT_EQ(F.mPog.DFM.Count(), 7) << "two equal lines are one combination; the dimension's is not shown";
    ASSERT_EQ(F.Mrizka.size(), 6u);
    const TPogDgnRow* mimo = Radek(Fea_Line, 10);
    ASSERT_TRUE(mimo);
    EXPECT_EQ((std::vector<int32_t>{mimo->LvlDgn, mimo->ColDgn, mimo->StylDgn, mimo->TlDgn}),
              (std::vector<int32_t>{10, 254, 7, 31}))
        << "colour, style and weight proposed within what a design file takes, as they are written";
    const TPogDgnRow* dvojice = Radek(Fea_Line, 5);
    ASSERT_TRUE(dvojice);
    EXPECT_EQ((std::vector<int32_t>{dvojice->LvlDgn, dvojice->ColDgn, dvojice->StylDgn, dvojice->TlDgn}),
              (std::vector<int32_t>{5, 3, 2, 1}));
    ASSERT_TRUE(Radek(Fea_Line, 0));
    EXPECT_EQ(Radek(Fea_Line, 0)->LvlDgn, 1);
    ASSERT_TRUE(Radek(Fea_Line, 70));
    EXPECT_EQ(Radek(Fea_Line, 70)->LvlDgn, 6) << "70 and 63";
    const TPogDgnRow* text = Radek(Fea_Text, 5);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Fnt, 3);
    EXPECT_EQ(text->FntDgn, 3);
    ASSERT_TRUE(Radek(Fea_Point, 8));
    EXPECT_EQ(Radek(Fea_Point, 8)->Symb, 12);
    for (const TPogDgnRow& w : F.Mrizka) {
        EXPECT_TRUE(w.Zapnuto);
        EXPECT_EQ(w.Typ == Fea_Text, w.FntDgn != 0 || w.Fnt != 0) << "only texts show a font";
    }
}

TEST_F(PogDgnTest, ADrawingOfDeletedElementsLeavesTheWindowInert) {
    Smaz(Linie(5, 3, 2, 1));
    Smaz(Text(5, 3, "pryč"));
    EXPECT_FALSE(F.FormShow());
    EXPECT_TRUE(F.Mrizka.empty());
    EXPECT_EQ(F.mPog.DFM.Count(), 0);
}

// A saved table read into the same drawing: an "F;" line changes nothing, a "T;" line of an appearance the
// drawing does not use neither, and every row shows on again afterwards.
TEST_F(PogDgnTest, ALoadedTableTakesOnlySwitchedOnLinesOfTheDrawingsAppearancesAndSwitchesEveryRowOn) {
    Linie(5, 3, 2, 1);
    Linie(6, 4, 0, 0);
    ASSERT_TRUE(F.FormShow());
    ASSERT_EQ(F.Mrizka.size(), 2u);
    F.Mrizka[0].LvlDgn = 20;
    F.Mrizka[0].ColDgn = 9;
    F.Mrizka[1].Zapnuto = false;
    F.Mrizka[1].LvlDgn = 30;
    F.Uloz(Path("a.pof"));
    const std::string saved = TTestDir::Read(Path("a.pof"));
    EXPECT_EQ(saved, "T;0;2;5;3;2;1;0;0;20;9;1;2;0;\r\nF;1;2;6;4;0;0;0;0;6;4;0;0;0;\r\n")
        << "a switched-off row keeps its DGN values";

    TPogDgn g;
    g.SetGds(G.get());
    ASSERT_TRUE(g.FormShow());
    // Numbers their fields cannot hold skip the line; values a design file does not take are held to its
    // ranges, as they will be written.
    struct Case {
        const char* dgn; // level, colour, weight, style, font of the first row's line
        std::vector<int32_t> shown;
    };
    for (const Case& c : {Case{"-1;9;1;2;0", {20, 9, 1, 2, 0}}, Case{"300;9;1;2;0", {20, 9, 1, 2, 0}},
                          Case{"20;9;1;2;256", {20, 9, 1, 2, 0}}, Case{"20;9;1;40000;0", {20, 9, 1, 2, 0}},
                          Case{"0;255;40;-2;0", {1, 254, 31, 0, 0}}, Case{"64;9;1;8;0", {63, 9, 1, 7, 0}}}) {
        SCOPED_TRACE(c.dgn);
        Write("c.pof", saved + "T;0;2;5;3;2;1;0;0;" + c.dgn + ";\r\n");
        g.Nacti(Path("c.pof"));
        ASSERT_EQ(g.Mrizka.size(), 2u);
        EXPECT_EQ((std::vector<int32_t>{g.Mrizka[0].LvlDgn, g.Mrizka[0].ColDgn, g.Mrizka[0].TlDgn,
                                        g.Mrizka[0].StylDgn, g.Mrizka[0].FntDgn}),
                  c.shown);
    }
    Write("b.pof", saved + "T;9;2;7;1;0;0;0;0;40;1;1;1;0;\r\n");
    g.Nacti(Path("b.pof"));
    ASSERT_EQ(g.Mrizka.size(), 2u);
    EXPECT_EQ((std::vector<int32_t>{g.Mrizka[0].LvlDgn, g.Mrizka[0].ColDgn}), (std::vector<int32_t>{20, 9}));
    EXPECT_EQ(g.Mrizka[1].LvlDgn, 6) << "its line was F;";
    EXPECT_EQ(g.mPog.DFM.Count(), 2) << "no row of the unused appearance";
    for (const TPogDgnRow& w : g.Mrizka)
        EXPECT_TRUE(w.Zapnuto);
    EXPECT_ANY_THROW(g.Nacti(Path("missing.pof")));
    EXPECT_EQ(g.Mrizka[0].LvlDgn, 20) << "a file that cannot be read leaves the table";
}

TEST_F(PogDgnTest, TheStateColumnTakesATextBeginningWithAOrT) {
    for (const char* on : {"Ano", "a", "T", "true"})
        EXPECT_TRUE(TPogDgn::ZapnutoZTextu(on)) << on;
    for (const char* off : {"Ne", "", "x", " Ano"})
        EXPECT_FALSE(TPogDgn::ZapnutoZTextu(off)) << off;
    EXPECT_EQ(TPogDgn::ZapnutoText(true), "Ano");
    EXPECT_EQ(TPogDgn::ZapnutoText(false), "Ne");
}

// OK writes the switched-on lines, polygons (listed with the lines of their appearance: a drawing without
// a catalogue gives them no kind), texts and dimension texts with the rows' DGN values; symbols are listed
// only, a switched-off row writes nothing, and the status names the file.
TEST_F(PogDgnTest, TheExportWritesTheDrawingByTheRowsDgnValues) {
    Linie(5, 3, 2, 1);
    Linie(6, 4, 0, 0);
    Linie(10, 5, 0, 0, 50, 111);
    Text(7, 3, "Poznámka");
    Symbol(8, 12);
    Kota(9);
    ASSERT_TRUE(F.FormShow());
    for (TPogDgnRow& w : F.Mrizka) {
        if (w.Typ == Fea_Line && w.Lvl == 6)
            w.Zapnuto = false;
        if (w.Typ == Fea_Line && w.Lvl == 5)
            w.LvlDgn = 11, w.ColDgn = 12, w.StylDgn = 3, w.TlDgn = 4;
        if (w.Typ == Fea_Text)
            w.LvlDgn = 13, w.FntDgn = 2;
    }
    const std::vector<TZapsany> written = Export();
    EXPECT_EQ(written,
              (std::vector<TZapsany>{
                  {4, 11, 12, 4, 3, -1}, {6, 10, 5, 0, 0, -1}, {17, 13, 0, 1, 0, 2}, {17, 9, 0, 0, 0, 1}}));
    EXPECT_EQ(Pom->Status.empty() ? "" : Pom->Status.back(), "Výstup do " + Path("out.dgn"));
}

// A line drawn at an offset is written as its parallel at the offset the drawing's scale gives;
// the parallel of an area (a polygon whose points do not return to the first) is closed, as it is shown.
TEST_F(PogDgnTest, ALineAtAnOffsetIsWrittenAtTheOffsetTheDrawingShows) {
    struct Case {
        int32_t code;
        std::vector<TDPoint> points;
        int32_t typ, vertices; // written
    };
    const Case cases[] = {
        {115, {{1000, 2000}, {1010, 2000}}, 4, 2},
        {111, {{1000, 2000}, {1010, 2000}, {1010, 2010}, {1000, 2010}}, 6, 5},
    };
    for (const Case& c : cases) {
        TElemObj line(&R(), Full(c.code));
        line.SetVertSize(49);
        line.SetnVertex(0);
        for (const TDPoint& p : c.points)
            line.AddDPoint(p, 1);
        line.SetLvlEl(5);
        line.SetPlOdsaz(2);
        ASSERT_DOUBLE_EQ(line.PlOdsaz(), 2);
        line.ComputeLimits();
        R().AddObj(line);
    }
    // The drawing's scale gives the offset, not the text factor of its last drawing (here at 1:1000).
    R().SetDrawScale(500);
    G->TextFaktor = 1;
    ASSERT_TRUE(F.FormShow());
    ASSERT_EQ(Export().size(), std::size(cases));
    TDgnObj d(Path("out.dgn"), fmOpenRead | fmShareDenyNone, nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.code);
        TDgnElement el;
        ASSERT_TRUE(d.GetElement(d.CountRec() - int32_t(std::size(cases) - 1 - i), el));
        ASSERT_EQ(el.ElTyp, c.typ);
        const int32_t n = el.E[36] | el.E[37] << 8;
        ASSERT_EQ(n, c.vertices);
        TLPoint first, last;
        std::memcpy(&first, &el.E[38], sizeof first);
        std::memcpy(&last, &el.E[38 + size_t(n - 1) * sizeof last], sizeof last);
        const TDPoint p = d.DgnToWorld(first);
        EXPECT_NEAR(std::fabs(p.Y - 2000), 1, 1e-3) << p.X << " " << p.Y << ": 1 m off the line";
        EXPECT_EQ(first.X == last.X && first.Y == last.Y, c.code == 111) << "closed as an area";
    }
}

TEST_F(PogDgnTest, NoFileChosenWritesNothing) {
    Linie(5, 3, 2, 1);
    ASSERT_TRUE(F.FormShow());
    Dialogs.SaveAs.clear();
    EXPECT_FALSE(F.BtnOKClick(Root.Path));
    EXPECT_FALSE(F.Dgn);
}

} // namespace
} // namespace tarvo::test
