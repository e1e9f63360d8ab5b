/*
 * Checks the geometry of single elements: areas, lengths, chords, sub-elements, limits, fences,
 * perpendiculars, quality codes and point numbers. Elements are mostly made from a hand-built
 * record through CreateFromPel, with a light test repository standing behind them. Record
 * coordinates are integers in hundredths of a metre, while points, lengths and areas come back in
 * metres, so 100 in a record is 1 in a result. A vertex's last number says how it is reached: 0
 * starts, 1 is straight, 2 lies on an arc and 4 is a circle given by centre and radius. Fonts,
 * symbol names and the point list are bound only in the tests that need them.
 */
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"

#include "display/DgElem.h"
#include "display/tests/DgElemFixtures.h"
#include "display/tests/FakeFontLib.h"
#include "display/PolyOci0.h"
#include "foundation/SIGLIB_Transf.h"
#include "pointlists/tests/SezTestKit.h"
#include "store/DWorkObj_Geom.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double GeomTestPi = std::numbers::pi;

// The body is that of a 115 line whatever the type; only the type byte is overwritten. That lets a
// test give the same vertices to another element type.
TBuf GeomLine(uint8_t typ, const std::vector<TV>& vs) {
    TBuf r = Line115(vs);
    PutU8(r, 0, typ);
    return r;
}

// A 115 line whose vertices carry quality codes and, with pol, their own point as position point.
TBuf GeomQualityLine(const std::vector<TV>& vs, const std::vector<TKK2Rec>& kk, bool pol) {
    TBuf r = Line115(vs);
    for (size_t i = 0; i < vs.size(); ++i) {
        // A 40-byte head and 6 more bytes come before the vertices, which take 49 bytes each.
        // Vertex 1 therefore starts at 40 + 6 + 49 = 95, with its quality codes at 127 and 128. kk
        // needs an entry for each vertex.
        const size_t v = 40 + 6 + 49 * i;
        PutU8(r, v + 32, uint8_t(kk[i].K_O));
        PutU8(r, v + 33, uint8_t(kk[i].K_P));
        if (pol) {
            PutI32(r, v + 35, vs[i].x);
            PutI32(r, v + 39, vs[i].y);
        }
    }
    return r;
}

double GeomArea(TElemObj& el, int32_t& maxTp, TXYpolType& jePol, double& pol) {
    // The range starts inside out, smallest at 9 and largest at -9, so that the first code met can
    // replace both ends. It is dropped here; callers get only the class, the position type and the
    // position area.
    TKK2Rec mi{9, 9}, ma{-9, -9};
    return el.PlochaPel(el.PelSpan(), ma, maxTp, false, jePol, pol, mi);
}

// Fonts of the tests are bound for one test and unbound afterwards.
class GeomFontTest : public ::testing::Test {
protected:
    void SetUp() override { SetGdsFontLib(std::make_unique<TFakeFontLib>()); }
    // The library and the name lookup are global. Left bound, they would change the Limits test,
    // which expects the boxes made without a font library.
    void TearDown() override {
        SetGdsFontLib(nullptr);
        ResetReposPorts();
    }
};

} // namespace

TEST(DWorkObjGeom, Areas) {
    TTestRepos repos;
    struct Case {
        const char* name;
        std::vector<TV> vs;
        double area;
    };
    // The sign follows the direction: counter-clockwise is positive, clockwise negative. The half
    // circle has a radius of 1 m, its arc passing through (0, 1) and a straight side closing it,
    // hence π/2.
    const Case cases[] = {
        {"counter-clockwise, closed", {{0, 0, 0, 0}, {100, 0, 0, 1}, {100, 100, 0, 1}, {0, 100, 0, 1}, {0, 0, 0, 1}}, 1},
        {"counter-clockwise, open", {{0, 0, 0, 0}, {100, 0, 0, 1}, {100, 100, 0, 1}, {0, 100, 0, 1}}, 1},
        {"clockwise", {{0, 0, 0, 0}, {0, 100, 0, 1}, {100, 100, 0, 1}, {100, 0, 0, 1}, {0, 0, 0, 1}}, -1},
        {"half circle over its diameter", {{100, 0, 0, 0}, {0, 100, 0, 2}, {-100, 0, 0, 2}, {100, 0, 0, 1}},
         GeomTestPi / 2},
        {"circle by centre", {{0, 0, 100, 4}}, GeomTestPi},
        {"two vertices", {{0, 0, 0, 0}, {100, 0, 0, 1}}, 0},
    };
    for (const auto& c : cases) {
        auto el = TElemObj::CreateFromPel(&repos, GeomLine(115, c.vs));
        int32_t maxTp = 0;
        TXYpolType j;
        double pol = 0;
        EXPECT_NEAR(GeomArea(*el, maxTp, j, pol), c.area, 1e-9) << c.name;
        // These vertices have no position points, so no position type is found and the position
        // area stays 0.
        EXPECT_EQ(j, noXYpol) << c.name;
        EXPECT_EQ(pol, 0) << c.name;
        // The element's area is its polygon's, and an open ring makes none.
        const double polygon = std::string_view(c.name) == "counter-clockwise, open" ? 0 : c.area;
        EXPECT_NEAR(el->ComputeArea(), polygon, 1e-9) << c.name;
    }
}

TEST(DWorkObjGeom, QualityOfRings) {
    TTestRepos repos;
    repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_mm, false);
    // A class-8 point on the straight edge between class-3 corners 10 m apart.
    for (const auto& [off, maxTp] : {std::pair{5, 3}, std::pair{20, 8}}) {
        const std::vector<TV> ring = {{0, 0, 0, 0},         {5000, off, 0, 1},     {10000, 0, 0, 1},
                                      {10000, 10000, 0, 1}, {0, 10000, 0, 1},      {0, 0, 0, 1}};
        const std::vector<TKK2Rec> kk = {{3, 0}, {8, 0}, {3, 0}, {3, 0}, {3, 0}, {3, 0}};
        auto el = TElemObj::CreateFromPel(&repos, GeomQualityLine(ring, kk, false));
        int32_t tp = 0;
        TXYpolType j;
        double pol = 0;
        GeomArea(*el, tp, j, pol);
        EXPECT_EQ(tp, maxTp) << off;
    }

    // The side of 1000 is 10 m as drawing coordinates. The position points go through the
    // millimetre transformation set above, where 1000 is 1 m, so the position area is 1 and not
    // 100.
    const std::vector<TV> square = {{0, 0, 0, 0}, {1000, 0, 0, 1}, {1000, 1000, 0, 1}, {0, 1000, 0, 1}};
    auto all = TElemObj::CreateFromPel(&repos, GeomQualityLine(square, {{3, 3}, {3, 3}, {3, 3}, {3, 3}}, true));
    // One vertex with K_P 0 is enough to turn the result to NoGpu, yet the position area is still
    // computed.
    auto oneWithout =
        TElemObj::CreateFromPel(&repos, GeomQualityLine(square, {{3, 3}, {3, 0}, {3, 3}, {3, 3}}, true));
    int32_t tp = 0;
    TXYpolType j;
    double pol = 0;
    GeomArea(*all, tp, j, pol);
    EXPECT_EQ(j, IsGpu);
    EXPECT_NEAR(pol, 1, 1e-9);
    GeomArea(*oneWithout, tp, j, pol);
    EXPECT_EQ(j, NoGpu);
    EXPECT_NEAR(pol, 1, 1e-9);

    // The two parts of a code are ranged separately. From {3, 5} and {7, -1} the smallest is {3,
    // -1}, a pair that occurs in neither input.
    TKK2Rec mi{9, 9}, ma{-9, -9};
    for (const TKK2Rec kk : {TKK2Rec{3, 5}, TKK2Rec{7, -1}})
        KKSpan(ss_qyd2, kk, mi, ma);
    EXPECT_EQ(mi, (TKK2Rec{3, -1}));
    EXPECT_EQ(ma, (TKK2Rec{7, 5}));
    // With K_P 0 the single class is K_O without its sign, 6 for -6. With K_P 4 the result is 4,
    // although K_O is 6.
    EXPECT_EQ(KKSingle(ss_qyd2, {-6, 0}), 6);
    EXPECT_EQ(KKSingle(ss_qyd2, {6, 4}), 4);
}

TEST(DWorkObjGeom, LengthsClosednessAndChords) {
    TTestRepos repos;
    // A circle by centre and radius 5 m.
    auto circle = TElemObj::CreateFromPel(&repos, GeomLine(115, {{1000, 2000, 500, 4}}));
    EXPECT_TRUE(circle->GetIsClosed());
    EXPECT_NEAR(circle->GetLengthL(), 2 * GeomTestPi * 5, 1e-9);
    std::vector<TDPoint> pts;
    circle->ConvertToPolyPoint(pts, false, 0.01);
    ASSERT_GT(pts.size(), 2u);
    // The circle has its centre at (10, 20), and its chords start and end at the east point, 10 +
    // 5 = 15. The point is given twice, so the chords close.
    for (const TDPoint& p : {pts.front(), pts.back()}) {
        EXPECT_NEAR(p.X, 15, 1e-9);
        EXPECT_NEAR(p.Y, 20, 1e-9);
    }
    circle->ConvertToPolyPoint(pts, false, 3);
    EXPECT_EQ(pts.size(), 9u) << "7 intermediate points above half the radius";
    circle->ConvertToPolyPoint(pts, false, 0);
    EXPECT_EQ(pts.size(), 257u) << "255 per sweep without a tolerance";
    // With true the points are added behind the 257 already there; with false the vector is filled
    // afresh, as the calls above show.
    circle->ConvertToPolyPoint(pts, true, 3);
    EXPECT_EQ(pts.size(), 257u + 9u);

    // An arc of 120 degrees halved by its middle vertex.
    auto xy = [](double deg) {
        const double a = deg * GeomTestPi / 180;
        return TV{int32_t(std::lround(500 * std::cos(a))), int32_t(std::lround(500 * std::sin(a))), 0, 0};
    };
    TV m = xy(60), e = xy(120);
    m.geo = 2;
    e.geo = 2;
    auto arc = TElemObj::CreateFromPel(&repos, GeomLine(115, {xy(0), m, e}));
    arc->ConvertToPolyPoint(pts, false, 3);
    // Both ends and three points between them, against seven between for the full circle at the
    // same radius and tolerance.
    EXPECT_EQ(pts.size(), 5u);
    EXPECT_NEAR(arc->GetLengthL(), 5 * 2 * GeomTestPi / 3, 1e-3);

    const std::vector<TV> triangle = {{0, 0, 0, 0}, {100, 0, 0, 1}, {0, 100, 0, 1}, {0, 0, 0, 1}};
    EXPECT_TRUE(TElemObj::CreateFromPel(&repos, GeomLine(115, triangle))->GetIsClosed());
    // Without the last vertex, which repeats the first, the same triangle is open.
    EXPECT_FALSE(TElemObj::CreateFromPel(&repos, GeomLine(115, {triangle[0], triangle[1], triangle[2]}))
                     ->GetIsClosed());
    TElemObj empty(&repos, ToTypElem(2, 115));
    EXPECT_FALSE(empty.GetIsClosed());
    // Side 1 is the one ending at vertex 1 and measures 1 m; the slanting side after it would give
    // about 1.41.
    EXPECT_NEAR(TElemObj::CreateFromPel(&repos, GeomLine(115, triangle))->ComputeLengthI(1), 1, 1e-12);

    // Sub-elements of polylines only.
    TPolySubEl2 seg;
    for (uint8_t typ : {uint8_t(111), uint8_t(6)}) {
        auto polygon = TElemObj::CreateFromPel(&repos, GeomLine(typ, triangle));
        // StartSubEl puts the walk at the beginning, and each GetSubEl then moves on by one piece.
        // For these two types the first call already ends it.
        polygon->StartSubEl();
        EXPECT_FALSE(polygon->GetSubEl(seg)) << int(typ);
    }
    auto line = TElemObj::CreateFromPel(&repos, GeomLine(115, {{0, 0, 0, 0}, {100, 0, 0, 1}, {200, 100, 0, 2},
                                                               {300, 0, 0, 2}}));
    line->StartSubEl();
    ASSERT_TRUE(line->GetSubEl(seg));
    EXPECT_TRUE(seg.FSt);
    EXPECT_EQ(seg.geo, 1);
    EXPECT_EQ(seg.nv, 2);
    // The second piece shares vertex (100, 0) with the first and takes both arc vertices, which
    // makes three: start, middle and end. FSt marks the first piece and FKo the last.
    ASSERT_TRUE(line->GetSubEl(seg));
    EXPECT_FALSE(seg.FSt);
    EXPECT_EQ(seg.geo, 2);
    EXPECT_EQ(seg.nv, 3);
    EXPECT_TRUE(seg.FKo);
    EXPECT_EQ(seg.v[2].PL.XYL, (TLPoint{300, 0}));
    EXPECT_FALSE(line->GetSubEl(seg));
    // Code 7 is no known way to reach a vertex, so the walk throws and does not skip it.
    auto bad = TElemObj::CreateFromPel(&repos, GeomLine(115, {{0, 0, 0, 0}, {100, 0, 0, 7}, {200, 0, 0, 1}}));
    bad->StartSubEl();
    EXPECT_THROW(bad->GetSubEl(seg), EElemError);

    // Twin polylines.
    const std::vector<TV> open = {{0, 0, 0, 0}, {1000, 0, 0, 1}, {1000, 1000, 0, 1}};
    // The same vertices in the opposite order. CompLineStr gives -1 for such a twin, 1 for one in
    // the same direction and 0 for a different line.
    const std::vector<TV> back = {{1000, 1000, 0, 0}, {1000, 0, 0, 1}, {0, 0, 0, 1}};
    auto a = TElemObj::CreateFromPel(&repos, GeomLine(115, open));
    auto b = TElemObj::CreateFromPel(&repos, GeomLine(115, back));
    auto c = TElemObj::CreateFromPel(&repos, GeomLine(115, open));
    EXPECT_EQ(a->CompLineStr(*b), -1);
    EXPECT_EQ(a->CompLineStr(*c), 1);
    auto d = TElemObj::CreateFromPel(&repos, GeomLine(115, {open[0], open[1]}));
    EXPECT_EQ(a->CompLineStr(*d), 0);
}

TEST(DWorkObjGeom, Limits) {
    TTestRepos repos;
    // An arc from the east through the north to the south: its box reaches west.
    auto arc = TElemObj::CreateFromPel(&repos, GeomLine(115, {{500, 0, 0, 0}, {0, 500, 0, 2}, {0, -500, 0, 2}}));
    EXPECT_TRUE(arc->ComputeLimits());
    const TLRect l = arc->eh().LimL;
    EXPECT_NEAR(l.X1, -500, 1);
    EXPECT_NEAR(l.X2, 500, 1);
    EXPECT_NEAR(l.Y1, -500, 1);
    EXPECT_NEAR(l.Y2, 500, 1);
    EXPECT_EQ(+arc->ElStat, esAll);
    // Nothing has changed since the first call, so the second reports false.
    EXPECT_FALSE(arc->ComputeLimits());

    // A circle whose box reaches past the coordinates' range: the box stops at its end.
    auto huge = TElemObj::CreateFromPel(&repos, GeomLine(115, {{-1000000000, 0, 2000000000, 4}}));
    EXPECT_TRUE(huge->ComputeLimits());
    EXPECT_TRUE(EqualLRect(huge->eh().LimL, SetLRect(-2147483647, -2000000000, 1000000000, 2000000000)));

    // An element without vertices gets a box turned inside out, with its lower ends above its
    // upper ones, and not a box at the origin.
    TElemObj cleared(&repos, ToTypElem(2, 115));
    EXPECT_FALSE(cleared.ComputeLimits());
    EXPECT_TRUE(EqualLRect(cleared.eh().LimL, SetLRect(2147483647, 2147483647, -2147483647, -2147483647)));

    // Without a font library: the text's position, the symbol's square.
    auto text = TElemObj::CreateFromPel(&repos, TextRecordABC());
    text->ComputeLimits();
    EXPECT_TRUE(EqualLRect(text->eh().LimL, SetLRect(100000, 200000, 100000, 200000)));
    // The square reaches 1.5 × 2 m = 3 m from the symbol's position each way, so 100000 becomes
    // 99700 and 100300. The smaller width of 50 does not narrow it.
    repos.FMultFaktSymb = 1.5;
    TBuf symbol = SymbolRecord113();
    PutU16(symbol, 40 + 8, 100); // 2 m high
    PutU16(symbol, 40 + 10, 50);
    auto sym = TElemObj::CreateFromPel(&repos, symbol);
    EXPECT_TRUE(sym->ComputeLimits());
    EXPECT_TRUE(EqualLRect(sym->eh().LimL, SetLRect(99700, 199700, 100300, 200300)));

    // An arc keeps what it holds.
    constexpr int32_t ArcLim[4] = {1, 2, 3, 4};
    TBuf arcRec = Head(16, 10, 0, 5, ArcLim, 48, 0x0102, 0);
    Append(arcRec, TBuf(48, 0));
    auto kept = TElemObj::CreateFromPel(&repos, arcRec);
    // The state bit is set by hand to show that the call clears it even though the box is left
    // alone.
    kept->ElStat = esLim;
    EXPECT_FALSE(kept->ComputeLimits());
    EXPECT_TRUE(EqualLRect(kept->eh().LimL, SetLRect(1, 2, 3, 4)));
    EXPECT_EQ(+kept->ElStat, 0);

    // An areal takes ring 0's limits.
    TElemObj areal(&repos, ToTypElem(2, 114));
    auto ring = TElemObj::CreateFromPel(&repos, GeomLine(115, {{0, 0, 0, 0}, {100, 0, 0, 1}, {0, 100, 0, 1},
                                                               {0, 0, 0, 1}}));
    ring->ComputeLimits();
    areal.AreaAddPl(*ring);
    // The areal's own box is wiped after the ring is added, so the expected values can only come
    // from the ring.
    areal.eh().LimL = {};
    EXPECT_TRUE(areal.ComputeLimits());
    EXPECT_TRUE(EqualLRect(areal.eh().LimL, SetLRect(0, 0, 100, 100)));
}

TEST_F(GeomFontTest, FencesAndFrames) {
    TTestRepos repos;
    repos.FTxMerKoef = 1;
    // "ABC" at (1000, 2000) 2 m high: the fake's frame runs 6 m along X, its top towards -Y.
    auto text = TElemObj::CreateFromPel(&repos, TextRecordABC());
    EXPECT_TRUE(text->ComputeLimits());
    EXPECT_EQ(text->eh().LimL.X2, 100600);
    // Fences are given in metres, unlike the records. This one covers Y from 1990 to 1999, beside
    // the text's position at 2000 but across its frame.
    TGdsComplexElem top(3);
    test::SquareFence(top, 1003, 1990, 1010, 1999);
    EXPECT_TRUE(text->FencePresah(top)) << "the frame reaches in, the position does not";
    TGdsComplexElem fence(1);
    test::SquareFence(fence, 1003, 2001, 1010, 2010);
    TGdsComplexElem away(2);
    test::SquareFence(away, 1010, 2010, 1020, 2020);
    EXPECT_FALSE(text->FencePresah(away));

    // The line runs at Y 2005 from X 1000 to 1005. It begins outside the fence and crosses its
    // side at 1003, so it both meets the fence and lies on its border.
    auto line = TElemObj::CreateFromPel(&repos, GeomLine(115, {{100000, 200500, 0, 0}, {100500, 200500, 0, 1}}));
    EXPECT_TRUE(line->FencePresah(fence));
    EXPECT_TRUE(line->LineNaFence(fence));
    EXPECT_FALSE(line->FencePresah(away));

    // A symbol's frame through its name.
    auto& fonts = static_cast<TFakeFontLib&>(*GdsFontLib());
    // A symbol is found in two steps: its code 7 gives a name through the port, and the name gives
    // a place in this list. The real name stands at index 1 because index 0 counts as not found.
    fonts.Symbols = {"", "ZNAK7"};
    ReposPorts().JmenoZnackyDleKodu = [](uint16_t s) { return s == 7 ? std::string("ZNAK7") : std::string(); };
    TBuf symbol = SymbolRecord113();
    PutU16(symbol, 40 + 8, 100); // 10 by 10 in the frame's units
    PutU16(symbol, 40 + 10, 100);
    auto sym = TElemObj::CreateFromPel(&repos, symbol);
    EXPECT_TRUE(sym->ComputeLimits());
    // The frame reaches 10 m from the position each way, so its first corner is at 1000 - 10 =
    // 990.
    EXPECT_TRUE(EqualLRect(sym->eh().LimL, SetLRect(99000, 199000, 101000, 201000)));
    TArrDP8 ram{};
    TDPoint ref;
    EXPECT_TRUE(sym->GetSymbRam(ram, ref));
    EXPECT_NEAR(ram[0].X, 990, 1e-9);
    EXPECT_NEAR(ref.X, 1000, 1e-9);
    ReposPorts().JmenoZnackyDleKodu = nullptr;
    EXPECT_FALSE(sym->GetSymbRam(ram, ref)) << "no name, index 0";
}

TEST(DWorkObjGeom, PerpendicularsAndPoints) {
    TTestRepos repos;
    auto line = TElemObj::CreateFromPel(&repos, GeomLine(115, {{0, 0, 0, 0}, {1000, 0, 0, 1}}));
    TDPoint foot;
    double o = 0, s = 0;
    // The offset o is signed, positive on the left of the line's direction and negative on the
    // right; s is the distance from the start to the foot.
    EXPECT_TRUE(line->Normala({5, 2}, foot, o, s));
    EXPECT_NEAR(foot.X, 5, 1e-12);
    EXPECT_NEAR(foot.Y, 0, 1e-12);
    EXPECT_NEAR(o, 2, 1e-12) << "left of the line";
    EXPECT_NEAR(s, 5, 1e-12);
    EXPECT_TRUE(line->Normala({5, -3}, foot, o, s));
    EXPECT_NEAR(o, -3, 1e-12);
    EXPECT_FALSE(line->Normala({15, 0}, foot, o, s)) << "beyond the end";

    // Round the outside of a corner the corner itself is nearest.
    auto corner = TElemObj::CreateFromPel(&repos, GeomLine(115, {{0, 0, 0, 0}, {1000, 0, 0, 1}, {1000, 1000, 0, 1}}));
    // The result is false, but the outputs are still filled with the corner and its distance of 10
    // m along the line. A caller must not take false to mean that foot and s are untouched.
    EXPECT_FALSE(corner->Normala({12, -1}, foot, o, s)) << "no foot on a segment";
    EXPECT_NEAR(foot.X, 10, 1e-12);
    EXPECT_NEAR(foot.Y, 0, 1e-12);
    EXPECT_NEAR(s, 10, 1e-12);

    TDPoint p;
    // Ten metres use up the first side, and the remaining five go up the second, to (10, 5).
    EXPECT_TRUE(corner->NativeToPoint(15, p));
    EXPECT_NEAR(p.X, 10, 1e-12);
    EXPECT_NEAR(p.Y, 5, 1e-12);
    // The line is only 20 m long; a distance past its end gives the last vertex and still true.
    EXPECT_TRUE(corner->NativeToPoint(99, p));
    EXPECT_NEAR(p.Y, 10, 1e-12);

    // Arc middle marks: the first, third ... of a run of arc vertices.
    auto arcs = TElemObj::CreateFromPel(
        &repos, GeomLine(115, {{0, 0, 0, 0}, {1, 1, 0, 2}, {2, 0, 0, 2}, {3, 1, 0, 2}, {4, 0, 0, 1}}));
    arcs->SetAtr_ArcCen(true);
    std::vector<int> marks;
    // ed() begins after the 40-byte head, so the vertex offset here is 6 + 49 * i without the 40
    // used on whole records. The mark is bit 0x02 of the vertex's byte 17.
    for (int32_t i = 0; i < 5; ++i)
        marks.push_back(arcs->ed()[6 + 49 * i + 17] & 0x02);
    EXPECT_EQ(marks, (std::vector<int>{0, 2, 0, 2, 0}));
    arcs->SetAtr_ArcCen(false);
    EXPECT_EQ(arcs->ed()[6 + 49 + 17] & 0x02, 0);

    // The quality range of the vertices.
    auto q = TElemObj::CreateFromPel(&repos, GeomQualityLine({{0, 0, 0, 0}, {1, 0, 0, 1}}, {{3, 1}, {6, -2}}, false));
    repos.Hdr0.hdrM.VykVer1 = 5;
    q->SetElMaxTP();
    EXPECT_EQ(q->ElMinKK(), (TKK2Rec{3, -2}));
    EXPECT_EQ(q->ElMaxKK(), (TKK2Rec{6, 1}));
}

namespace {

class GeomListTest : public SezFixture {};

// Vertex i of a 115 record gets the number ku-na-bo.
void GeomNumberVertex(TBuf& rec, size_t i, uint16_t ku, uint16_t na, uint16_t bo) {
    const size_t v = 40 + 6 + 49 * i;
    // The same -1 goes first into the numbers made by MakeCisloBoduM2 below.
    PutI32(rec, v + 20, -1);
    PutU16(rec, v + 24, ku);
    PutU16(rec, v + 26, na);
    PutU16(rec, v + 28, bo);
}

} // namespace

TEST_F(GeomListTest, SelectedPointsOfAnElement) {
    TTestRepos repos;
    auto list = std::make_unique<TXyzObjTest>(Path("s.XYZ2"), fmCreate);
    for (uint16_t i = 1; i <= 3; ++i)
        list->Pridej(Bod(1230, 5, i, i, i * 10));
    list->SelectAll();
    // Rows count from 0, so row 1 is point 2. Points 1 and 3 stay selected.
    list->SetSelectRow(1, false);
    // The repository owns the list from here on, and the local pointer is empty.
    repos.XSezObj = std::move(list);

    TBuf rec = Line115({{5000, 5000, 0, 0}, {5100, 5000, 0, 1}, {5200, 5000, 0, 1}, {5300, 5000, 0, 1}});
    GeomNumberVertex(rec, 0, 1230, 5, 1);
    GeomNumberVertex(rec, 1, 1230, 5, 2);
    GeomNumberVertex(rec, 2, 1230, 5, 3);
    GeomNumberVertex(rec, 3, 0, 0, 3); // no territory part: not looked up
    auto line = TElemObj::CreateFromPel(&repos, rec);
    line->SetBezCisel(false); // a new line has none
    // Vertices 0 and 2 carry the selected points 1 and 3. Vertex 1 carries the deselected point 2,
    // and vertex 3 has the point part 3 but no territory.
    EXPECT_EQ(line->SelBodSezCount(), 2);
    line->SetBezCisel(true);
    EXPECT_EQ(line->SelBodSezCount(), 0) << "a line without point numbers";

    auto sym = TElemObj::CreateFromPel(&repos, SymbolRecord113());
    sym->SetSymbCBNK(MakeCisloBoduM2(-1, 1230, 5, 3, 0));
    EXPECT_EQ(sym->SelBodSezCount(), 1);
    sym->SetSymbCBNK(MakeCisloBoduM2(-1, 1230, 5, 2, 0));
    EXPECT_EQ(sym->SelBodSezCount(), 0);
    sym->SetSymbCBNK(MakeCisloBoduM2(-1, 1230, 5, 0, 0));
    EXPECT_EQ(sym->SelBodSezCount(), 0) << "a number without its point part";

    // The grid cells of the line: its first point and the cells its segment runs through.
    TPolyOci grid(100);
    TListPolyID cells;
    line->GetPolyOci(grid, cells);
    EXPECT_EQ(cells.Count(), 1) << "3 m of line inside one 100 m cell";
    // The same list is passed again and holds one cell, not two: the call replaces what the line
    // left, although the symbol lies in another cell.
    sym->GetPolyOci(grid, cells);
    EXPECT_EQ(cells.Count(), 1);
}
