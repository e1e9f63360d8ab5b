/*
 * Checks areas, perimeters, quality values and printed protocols of polygons, the vertex tables
 * read from records and the edge records of lines. The repository holds one polygon object:
 * InitPolygObj fills it from an element, and ComputeArea leaves its element there too, so a
 * listing printed afterwards shows the element computed last. The next filling replaces st0 and
 * poList, so they are read before it. A single ring has a positive area when walked
 * counter-clockwise and a negative one when walked clockwise.
 */
#include "store/DWorkObj_Polyg.h"

#include "display/DGData_S.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Hrana.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <new>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

constexpr double PolygTestPi = std::numbers::pi;

class PolygTest : public ::testing::Test {
protected:
    PolygTest() {
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_mm, false);
        repos.Hdr0.hdrM.VykVer1 = 5; // vertices keep their quality codes
    }
    // The ports are reached through a free function and outlive the fixture, and one test changes
    // them. TearDown also runs after a failed ASSERT, so later tests start from reset ports.
    void TearDown() override { ResetReposPorts(); }

    // geo may be shorter than pts: vertices without an entry keep the code 1 given by AddDPoint.
    // The limits are computed last, from the final points and codes.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint(pts[i], 1);
        for (size_t i = 0; i < geo.size(); ++i)
            el->SetGeom(int32_t(i), geo[i]);
        el->ComputeLimits();
        return el;
    }
    std::unique_ptr<TElemObj> Square(double x, double y, double a, bool ccw = true) {
        if (ccw)
            return Line({{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}});
        return Line({{x, y}, {x, y + a}, {x + a, y + a}, {x + a, y}, {x, y}});
    }
    // A square ring whose bottom edge has a class-8 point at offset off from it; the corners are class 3.
    std::unique_ptr<TElemObj> SquareWithEdgePoint(double off) {
        auto el = Line({{0, 0}, {5, off}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
        for (int32_t i = 0; i < 6; ++i)
            el->SetVeKKop(i, i == 1 ? TKK2Rec{8, 0} : TKK2Rec{3, 3});
        return el;
    }
    TTestRepos repos;
};

} // namespace

TEST_F(PolygTest, AreasOfRingsAndHoles) {
    EXPECT_NEAR(Square(0, 0, 10)->ComputeArea(), 100, 1e-9);
    EXPECT_NEAR(Square(0, 0, 10, false)->ComputeArea(), -100, 1e-9);
    EXPECT_EQ(Line({{0, 0}, {10, 0}, {10, 10}})->ComputeArea(), 0) << "an open line has no polygon";

    auto outer = Square(0, 0, 10);
    // The direction of a hole must not matter: 100 - 4 = 96, then 95 after a second hole of 1
    // walked the other way round than the first.
    for (bool ccw : {true, false}) {
        TElemObj areal(&repos, ToTypElem(2, 114));
        auto hole = Square(2, 2, 2, ccw);
        areal.AreaAddPl(*outer);
        areal.AreaAddPl(*hole);
        EXPECT_NEAR(areal.ComputeArea(), 96, 1e-9) << ccw;
        auto second = Square(6, 6, 1, !ccw);
        areal.AreaAddPl(*second);
        EXPECT_NEAR(areal.ComputeArea(), 95, 1e-9) << ccw;
        EXPECT_NEAR(areal.GetArea(), 95, 1e-9);
    }

    // The perimeter is the outer ring's.
    TPolygObj& p = repos.PolygObj();
    TElemObj areal(&repos, ToTypElem(2, 114));
    auto hole = Square(2, 2, 2);
    areal.AreaAddPl(*outer);
    areal.AreaAddPl(*hole);
    ASSERT_EQ(p.InitPolygObj(&areal), 0);
    EXPECT_EQ(p.poList.size(), 2u);
    EXPECT_NEAR(p.st0.Obvod, 40, 1e-9);

    // A three-point arc over its diameter; collinear points count as their chords.
    auto half = Line({{1, 0}, {0, 1}, {-1, 0}, {1, 0}}, {0, 2, 2, 1});
    EXPECT_NEAR(half->ComputeArea(), PolygTestPi / 2, 1e-4);
    // Three points in line have no finite radius, so the arc has to fall back to its chords; the
    // triangle left is 2 * 2 / 2 = 2.
    auto flat = Line({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 0}}, {0, 2, 2, 1, 1});
    EXPECT_NEAR(flat->ComputeArea(), 2, 1e-9);
}

TEST_F(PolygTest, CircleByCentreAndItsListing) {
    auto circle = Line({{0, 0}});
    circle->SetGeom(0, 4);
    circle->SetVeZL(0, -5000); // millimetres
    // The sign of the radius passes to the area, -25π = -78.54, but not to the circumference, 10π
    // = 31.42.
    EXPECT_NEAR(circle->ComputeArea(), -78.54, 0.005);
    std::vector<std::string> st;
    // Called without InitPolygObj: the circle is still in the shared object from ComputeArea.
    ASSERT_TRUE(repos.PolygObj().TiskPlochy(&st));
    ASSERT_EQ(st.size(), 2u) << "one part: no end-of-outline line";
    EXPECT_EQ(st[1], "            Poloměr=-5.00");
    EXPECT_NE(st[0].find("  31.42"), std::string::npos) << st[0] << ": the circumference";
}

TEST_F(PolygTest, ProtocolOfTheArea) {
    TPolygObj& p = repos.PolygObj();
    auto ccw = Square(0, 0, 10), cw = Square(0, 0, 10, false);
    for (TElemObj* el : {ccw.get(), cw.get()}) {
        ASSERT_EQ(p.InitPolygObj(el), 0);
        std::vector<std::string> st;
        ASSERT_TRUE(p.TiskPlochyKomplet(&st, -4, true));
        // Eleven lines. The area lines are then taken from the end, so their places do not depend
        // on the number of vertices.
        ASSERT_EQ(st.size(), 2u + 5 + 1 + 2 + 1);
        EXPECT_EQ(st[1], std::string(80, '-'));
        const std::string& obraz = st[st.size() - 3];
        // The corners have no class and -4 was passed, so the 4 shown goes with the argument.
        EXPECT_NE(obraz.find("[KK.max=4 O14.9=8 m2]"), std::string::npos) << obraz;
        EXPECT_NE(obraz.find(" Obvod=40.00"), std::string::npos) << obraz;
        // The clockwise area is -100, and a square root of it would print as nan.
        EXPECT_EQ(obraz.find("nan"), std::string::npos) << obraz;
        EXPECT_EQ(obraz.rfind(el == ccw.get() ? "Výměra obraz =100.00" : "Výměra obraz =-100.00", 0), 0u)
            << obraz;
        EXPECT_NE(st[st.size() - 2].find("Výměra GPU   =" + std::string(el == ccw.get() ? "100.00" : "-100.00")),
                  std::string::npos)
            << st[st.size() - 2];
        EXPECT_NE(st[st.size() - 2].find("kval=0"), std::string::npos) << "corners without a class";
    }
    EXPECT_FALSE(p.TiskPlochyKomplet(nullptr, 0, false));
    auto open = Line({{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(p.InitPolygObj(open.get()), -1);
    // A refused element leaves the start values, not those of the ring before it.
    EXPECT_EQ(p.st0.KvalV, 2) << "start values";
    EXPECT_EQ(p.st0.MaxKK, (TKK2Rec{-9, -9}));
    TElemObj text(&repos, Full(17));
    EXPECT_EQ(p.InitPolygObj(&text), -2);
    EXPECT_EQ(p.InitPolygObj(nullptr), -4);
    std::vector<std::string> st;
    EXPECT_FALSE(p.TiskPlochy(&st)) << "no element";
}

TEST_F(PolygTest, IntermediatePointsOfStraightEdges) {
    TPolygObj& p = repos.PolygObj();
    // At 0.005 off the edge the point is marked as lying on it, so its class 8 stays out of MaxTp,
    // which is the 3 of the corners. The area still loses the triangle 10 * 0.005 / 2 = 0.025.
    auto near = SquareWithEdgePoint(0.005);
    ASSERT_EQ(p.InitPolygObj(near.get()), 0);
    EXPECT_EQ(p.poList[0]->vvA[1].w, 1);
    EXPECT_EQ(p.st0.MaxTp, 3);
    EXPECT_EQ(p.st0.KvalV, 2);
    EXPECT_NEAR(p.st0.Plo, 100 - 0.025, 1e-9) << "without the option the point counts";
    std::vector<std::string> st;
    p.TiskPlochy(&st);
    EXPECT_NE(st[1].find(" přímá"), std::string::npos) << st[1];

    // At 0.02 the point is a corner like the others, and its class 8 decides the quality.
    auto far = SquareWithEdgePoint(0.02);
    ASSERT_EQ(p.InitPolygObj(far.get()), 0);
    EXPECT_EQ(p.poList[0]->vvA[1].w, 0);
    EXPECT_EQ(p.st0.MaxTp, 8);
    EXPECT_EQ(p.st0.KvalV, 0);

    // The drawing's option leaves the marked point out of the area; the part keeps its vertices.
    TGDSourceS gds("Kresba");
    gds.SetBodyNaPrimce(true);
    repos.SetWGds(&gds);
    ASSERT_EQ(p.InitPolygObj(near.get()), 0);
    EXPECT_NEAR(p.st0.Plo, 100, 1e-9);
    EXPECT_EQ(p.poList[0]->sta.nVe, 6);
    // gds is local and dies before the fixture's repos, so the pointer is taken back here.
    repos.SetWGds(nullptr);

    // While a land take is processed the quality stays unevaluated.
    ReposPorts().beziZpracZaboru = true;
    // The area is still computed, less the triangle 10 * 0.02 / 2 = 0.1.
    ASSERT_EQ(p.InitPolygObj(far.get()), 0);
    EXPECT_EQ(p.st0.MaxTp, 0);
    EXPECT_EQ(p.st0.KvalV, 2);
    EXPECT_EQ(p.st0.MinKK, (TKK2Rec{9, 9}));
    EXPECT_NEAR(p.st0.Plo, 100 - 0.1, 1e-9);
}

TEST_F(PolygTest, AreaFromPositionPointsWhenTheQualityAllows) {
    auto el = Square(0, 0, 10);
    for (int32_t i = 0; i < 5; ++i) {
        const TDPoint p = el->GetXY(i);
        // The position points are the drawn ones times two, so their area is four times as large:
        // 400 or 100 shows which set was used.
        el->SetXyObrPol(i, p, {p.X * 2, p.Y * 2});
        el->SetVeKKop(i, {3, 3});
    }
    EXPECT_NEAR(el->ComputeArea(), 400, 1e-9);
    EXPECT_NEAR(el->GetArea(), 100, 1e-9);
    EXPECT_NEAR(el->GetAreaPol(), 400, 1e-9);
    EXPECT_EQ(el->JeAreaPol(), IsGpu);
    EXPECT_EQ(el->kkMax(), 3);
    // One vertex of class 8 is enough to turn the area back to the drawn points.
    el->SetVeKKop(2, {8, 0}); // a poor corner
    EXPECT_NEAR(el->ComputeArea(), 100, 1e-9);
    EXPECT_EQ(el->kkMax(), 8);
}

TEST_F(PolygTest, VertexTablesOfRecords) {
    auto el = SquareWithEdgePoint(0.5);
    // The position point of vertex 2 lies 1 cm off its drawn point; its StatV gets the 0x8000
    // mark, vertex 3 stays without it.
    el->SetXyObrPol(2, el->GetXY(2), {10.01, 0});
    int32_t n = -1, gpu = -1, pol = -1;
    TLyxDVert_2NDA vv;
    el->PolygFromPel(el->PelSpan(), n, vv, gpu, pol);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(pol, 1);
    EXPECT_EQ(gpu, 1);
    EXPECT_EQ(vv[2].StatV & 0x8000, 0x8000);
    EXPECT_EQ(vv[3].StatV & 0x8000, 0);
    // vv still holds the six vertices of the call before, so reading a deleted record has to empty
    // it.
    std::vector<uint8_t> deleted(el->PelSpan().begin(), el->PelSpan().end());
    deleted[0] |= TypDeleted;
    el->PolygFromPel(deleted, n, vv, gpu, pol);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(vv.empty());
}

TEST_F(PolygTest, EdgeRecordsOfLines) {
    alignas(8) THranaTop t; // the packed fields aligned for the checks
    auto sq = Square(0, 0, 10);
    sq->ToHranaTop(5, false, t);
    EXPECT_EQ(t.IDO_, 5);
    EXPECT_EQ(t.NB, -1);
    EXPECT_EQ(t.Dsc.StatH, hsClosed);
    EXPECT_NEAR(t.Dsc.P1.sme, 0, 1e-12);
    EXPECT_NEAR(t.Dsc.P1.del, 10, 1e-12);
    EXPECT_NEAR(t.Dsc.P2.sme, PolygTestPi / 2, 1e-12) << "from the end back into the line";

    auto circle = Line({{3, 4}});
    circle->SetGeom(0, 4);
    circle->ToHranaTop(1, true, t);
    EXPECT_EQ(t.Dsc.StatH, hsClosed | hsCircle);
    EXPECT_EQ(t.Dsc.P1.sme, 0);
    EXPECT_EQ(t.Dsc.P2.del, 0);

    // A half circle: both ends leave upwards along the arc.
    auto arc = Line({{1, 0}, {0, 1}, {-1, 0}}, {0x80, 2, 0x42});
    // Tangents count here, not chords: the chord from (1, 0) to the middle point would give 3π / 4
    // for sme and 1.414 for del.
    arc->ToHranaTop(2, true, t);
    EXPECT_EQ(t.Dsc.StatH, hsArcEnd | hsNodeStart | hsGpEnd);
    EXPECT_NEAR(t.Dsc.P1.sme, PolygTestPi / 2, 1e-9);
    EXPECT_NEAR(t.Dsc.P1.del, 1, 1e-9);
    EXPECT_NEAR(t.Dsc.P2.sme, PolygTestPi / 2, 1e-9);
    EXPECT_NEAR(t.Dsc.P2.del, 1, 1e-9);
    arc->ToHranaTop(2, false, t);
    EXPECT_EQ(t.Dsc.StatH, hsArcEnd | hsGpEnd) << "node marks only when asked";
    // Records of a stream lie at any offset: the ends are filled without misaligned access.
    alignas(8) unsigned char raw[sizeof(THranaTop) + 8];
    for (size_t ofs : {0, 2, 4}) {
        auto* at = new (raw + ofs) THranaTop;
        arc->ToHranaTop(2, true, *at);
        EXPECT_NEAR(at->Dsc.P1.del, 1, 1e-9) << ofs;
        EXPECT_NEAR(at->Dsc.P2.sme, PolygTestPi / 2, 1e-9) << ofs;
    }

    t.IHR_ = 9;
    t.Dsc.P1.I = 3;
    alignas(8) THranaTop back;
    alignas(8) THranaTop twice;
    // Turning round swaps the two ends, negates IHR_ and flips bit 0 of StatH: I = 3 moves from P1
    // to P2, and the new P1 is the arc's end at x = -1.
    TElemObj::ObratHranaTop(t, back);
    EXPECT_EQ(back.IHR_, -9);
    EXPECT_EQ(back.Dsc.StatH, t.Dsc.StatH ^ 1);
    EXPECT_EQ(back.Dsc.P2.I, 3);
    EXPECT_EQ(back.Dsc.P1.xy.X, -1);
    TElemObj::ObratHranaTop(back, twice);
    // memcmp covers every byte, so two turns have to restore the whole record, not just the fields
    // checked above.
    EXPECT_EQ(std::memcmp(&twice, &t, sizeof t), 0);
    // Source and target are one object here, so an end overwritten before it is read would be
    // lost.
    TElemObj::ObratHranaTop(back, back);
    EXPECT_EQ(std::memcmp(&back, &t, sizeof t), 0) << "in place";
}
