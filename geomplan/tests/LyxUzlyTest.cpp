// The nodes of a drawing's lines and the plan's part points among them, on small drawings of boundary lines:
// which meetings are nodes, which nodes lie on a straight run of plan lines, the vertex bits written at a
// node, and the nodes placed as cells into a DGN file.
#include "geomplan/LyxUzly.h"

#include "dgn/model/DgnObjN.h"
#include "dgn/model/tests/DgnFileBuilder.h" // OutsideDgn, ReadBytes
#include "dgn/source/tests/CellLibraryFixture.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/tests/CatalogueBuilder.h"
#include "workdrawing/DWorkGds.h"
#include "geomplan/tests/UzlyDrawing.h"
#include "workdrawing/tests/QydBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvo::test {

namespace {

// Boundary lines (topology 1, KN boundary) of the old state, of the new state only (0x20), the plan's
// inner lines (0x40) and lines of another kind (0x100).
constexpr uint16_t FStara = 1, FNova = 2, FVnitrni = 3, FJina = 4;

class LyxUzlyTest : public WorkGdsDrawingTest {
protected:
    void SetUp() override {
        WorkGdsDrawingTest::SetUp();
        OpenNew("uzly.qyd", {Feature(FStara, Fea_Line, "Hranice", 1, 0x1), Feature(FNova, Fea_Line, "Nova", 1, 0x200001),
                             Feature(FVnitrni, Fea_Line, "Vnitrni", 1, 0x400001),
                             Feature(FJina, Fea_Line, "Jina", 1, 0x1000001)});
        ASSERT_TRUE(G && G->Repos());
    }
    int32_t Line(uint16_t idf, const std::vector<TDPoint>& pts, uint8_t sila = 1) { return UzlyLine(R(), idf, pts, sila); }
    uint8_t Geom(int32_t n, int32_t v) {
        EXPECT_TRUE(R().GotoElInd(n, R().wSt));
        return R().wSt.ActObj->GetGeom(v);
    }
};

} // namespace

TEST_F(LyxUzlyTest, ThreeLinesMeetingMakeANodeAndPairsDoNot) {
    Line(FStara, {{0, 0}, {10, 0}});
    Line(FStara, {{10, 0}, {20, 0}}); // a pair at (10, 0)
    Line(FStara, {{0, 0}, {0, 10}});
    Line(FStara, {{0, 0}, {-10, 0}});
    TLyxUzly u(*G, 0);
    u.NajdiUzly();
    ASSERT_EQ(u.Uzly().size(), 1u);
    EXPECT_NEAR(u.Uzly()[0].P.X, 0, 1e-6);
    EXPECT_NEAR(u.Uzly()[0].P.Y, 0, 1e-6);
    EXPECT_EQ(u.Uzly()[0].Posledni - u.Uzly()[0].Prvni, 2);
    EXPECT_EQ(u.Dotaz(), "");
}

TEST_F(LyxUzlyTest, AChainHasNoNodes) {
    Line(FStara, {{0, 0}, {10, 0}});
    Line(FStara, {{10, 0}, {20, 5}});
    TLyxUzly u(*G, 0);
    u.NajdiUzly();
    EXPECT_TRUE(u.Uzly().empty());
}

// Two thin new lines in a straight run with one inner line of the plan: a part point; with a line of the
// other kind as well the first kind drops it, the second keeps it; a bend drops it in both.
TEST_F(LyxUzlyTest, PartPointsLieOnAStraightRunOfPlanLines) {
    Line(FNova, {{-10, 0}, {0, 0}});
    Line(FNova, {{0, 0}, {10, 0}});
    Line(FVnitrni, {{0, 0}, {0, 10}});
    Line(FNova, {{100, 0}, {110, 0}});
    Line(FNova, {{110, 0}, {120, 3}}); // a bend
    Line(FVnitrni, {{110, 0}, {110, 10}});
    for (int32_t typ : {1, 2}) {
        TLyxUzly u(*G, typ);
        u.NajdiUzly();
        ASSERT_EQ(u.Uzly().size(), 1u) << typ;
        EXPECT_NEAR(u.Uzly()[0].P.X, 0, 1e-6);
    }
    Line(FJina, {{0, 0}, {0, -10}});
    TLyxUzly jen(*G, 1), druhy(*G, 2);
    jen.NajdiUzly();
    druhy.NajdiUzly();
    EXPECT_TRUE(jen.Uzly().empty());
    EXPECT_EQ(druhy.Uzly().size(), 1u);
}

TEST_F(LyxUzlyTest, TheBitsAtANodeAreSetClearedAndClearedInTheWholeDrawing) {
    const int32_t a = Line(FNova, {{-10, 0}, {0, 0}});
    const int32_t b = Line(FNova, {{0, 0}, {10, 0}});
    const int32_t c = Line(FVnitrni, {{0, 0}, {0, 10}});
    TLyxUzly u(*G, 1);
    EXPECT_EQ(u.Dotaz(), "Zrušit současné nastavení\rbodů pro dily GP?");
    EXPECT_EQ(u.Legenda(), "* = neexportuj do VFK");
    u.NajdiUzly();
    ASSERT_EQ(u.Uzly().size(), 1u);
    std::string cb;
    std::vector<TPrvekUzlu> p = u.Prvky(0, cb);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(cb, "?????");
    EXPECT_FALSE(p[0].Oznacen);
    ASSERT_TRUE(u.Nastav(0, b, true));
    EXPECT_EQ(Geom(b, 0) & 64, 64) << "the first vertex is at the node";
    EXPECT_EQ(Geom(b, 1) & 64, 0);
    u.OznacVse(0, true);
    for (int32_t n : {a, c})
        EXPECT_EQ(Geom(n, n == a ? 1 : 0) & 64, 64) << n;
    // The other kind shows the bit as "*" and its own pop-up items change nothing.
    TLyxUzly k2(*G, 2);
    k2.NajdiUzly();
    for (const TPrvekUzlu& e : k2.Prvky(0, cb))
        EXPECT_TRUE(e.Hvezda && !e.Oznacen);
    k2.OznacVse(0, true);
    EXPECT_EQ(Geom(b, 0) & 32, 0);
    u.OznacVse(0, false);
    EXPECT_EQ(Geom(b, 0) & 64, 0);
    u.Nastav(0, b, true);
    u.NajdiUzly(true);
    EXPECT_EQ(Geom(b, 0) & 64, 0) << "the answer Yes clears the bit in the whole drawing";
    ASSERT_EQ(u.Uzly().size(), 1u);
}

TEST_F(LyxUzlyTest, ANodeOfManyLinesListsSixtyThree) {
    for (int32_t i = 0; i < 70; ++i)
        Line(FStara, {{0, 0}, {10 * std::cos(i * 0.08), 10 * std::sin(i * 0.08)}});
    TLyxUzly u(*G, 0);
    u.NajdiUzly();
    ASSERT_EQ(u.Uzly().size(), 1u);
    std::string cb;
    EXPECT_EQ(u.Prvky(0, cb).size(), 63u);
}

// One cell per node into a copy of the outside seed file, at the node's position, level, colour and size.
TEST_F(LyxUzlyTest, TheNodesGoIntoADgnFileAsCells) {
    const std::string seed = OutsideDgn("seed_2d.dgn");
    if (seed.empty())
        GTEST_SKIP() << "no outside test data";
    Line(FStara, {{0, 0}, {10, 0}});
    Line(FStara, {{0, 0}, {0, 10}});
    Line(FStara, {{0, 0}, {-10, 0}});
    Line(FStara, {{50, 50}, {60, 50}});
    Line(FStara, {{50, 50}, {50, 60}});
    Line(FStara, {{50, 50}, {40, 50}});
    TLyxUzly u(*G, 0);
    u.NajdiUzly();
    ASSERT_EQ(u.Uzly().size(), 2u);
    const std::string dgn = Path("uzly.dgn"), lib = Path("uzly.cel");
    std::filesystem::copy_file(seed, dgn);
    const std::vector<uint8_t> cel = TestLibrary();
    Write("uzly.cel", std::string(cel.begin(), cel.end()));
    const int32_t before = [&] {
        TDgnObj r(dgn, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
        return r.CountRec();
    }();
    TLyxUzly::TBunka b;
    b.Knihovna = lib;
    b.Nazev = "PT1";
    b.Vrstva = 12;
    b.Barva = 5;
    b.Velikost = 2;
    EXPECT_EQ(u.ExportDgn(dgn, b), 2);
    TDgnObj r(dgn, platform::fmOpenRead | platform::fmShareDenyNone, nullptr);
    std::vector<TDPoint> cells;
    for (int32_t n = before + 1; n <= r.CountRec(); ++n) {
        TDgnElement el;
        ASSERT_TRUE(r.GetElement(n, el));
        if (el.ElTyp != 2) {
            EXPECT_EQ(el.ElLev, 12) << "a component";
            continue;
        }
        EXPECT_EQ(el.E[35], 5) << "a point cell's header takes the colour";
        cells.push_back(r.XYToWorld({(el.ElRect.X1 + el.ElRect.X2) / 2, (el.ElRect.Y1 + el.ElRect.Y2) / 2}));
    }
    ASSERT_EQ(cells.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_NEAR(cells[i].X, u.Uzly()[i].P.X, 0.01);
        EXPECT_NEAR(cells[i].Y, u.Uzly()[i].P.Y, 0.01);
    }
    EXPECT_EQ(r.CountRec() - before, 4) << "two cells of a header and one line each";
}

} // namespace tarvo::test
