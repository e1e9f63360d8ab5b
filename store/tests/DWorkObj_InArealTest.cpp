/*
 * Checks the geometric questions put to line and area elements: whether a point or a line lies
 * inside, which vertex or edge a point touches, how it lies relative to a line, and which point
 * stands for the element's inside or centre. The fixture builds elements in memory from points in
 * metres, so a test needs no drawing file. Areas are put together from such lines, the outer ring
 * first and then the holes. The expected numbers follow from the coordinates in each test.
 */
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem

#include "display/DgElem.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

class InArealTest : public ::testing::Test {
protected:
    InArealTest() { repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false); }

    // A 15-digit line through the points (metres); geometry kinds by vertex when given.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        // The record loaded above brings one placeholder vertex. Dropping it leaves the given
        // points as the sole vertices, and with no points it leaves an empty line, which some
        // tests need.
        el->SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint(pts[i], i < geo.size() ? geo[i] : 1);
        // The limits have to follow the vertices just added, because a point outside them is
        // rejected as outside the element.
        el->ComputeLimits();
        return el;
    }
    // The fifth point repeats the first, which is what closes the line; ring 0 of an area made
    // from it therefore counts five vertices, not four.
    std::unique_ptr<TElemObj> Square(double x, double y, double a) {
        return Line({{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}, {x, y}});
    }
    std::unique_ptr<TElemObj> Area(const std::vector<TElemObj*>& rings) {
        auto el = std::make_unique<TElemObj>(&repos, ToTypElem(2, 114));
        for (TElemObj* r : rings)
            el->AreaAddPl(*r);
        el->ComputeLimits();
        return el;
    }
    TTestRepos repos;
};

} // namespace

TEST_F(InArealTest, InteriorOfClosedLines) {
    auto sq = Square(0, 0, 10);
    // A diamond: vertex (5, 0) and (5, 10) are passed through, (0, 5) and (10, 5) too.
    auto diamond = Line({{5, 0}, {10, 5}, {5, 10}, {0, 5}, {5, 0}});
    // A notch whose tip (5, 5) touches the scan line y = 5 from above only.
    auto notch = Line({{0, 0}, {10, 0}, {10, 10}, {5, 5.0}, {0, 10}, {0, 0}});
    // A point near an outline sets edge, but the limits decide first: 0.006 m inside the left side
    // counts as inside and on the edge, while 0.006 m beyond the right side is outside with edge
    // false. Rows level with a vertex check the parity of the crossings, where a vertex passed
    // through must count once and a touching tip twice or not at all.
    const struct {
        TElemObj* el;
        TDPoint p;
        bool in, edge;
    } cases[] = {
        {sq.get(), {5, 5}, true, false},
        {sq.get(), {5, 0}, true, true},       // on a horizontal edge
        {sq.get(), {0, 5}, true, true},       // on a vertical edge
        {sq.get(), {0.006, 5}, true, true},   // near an edge, inside
        {sq.get(), {10.006, 5}, false, false}, // outside the limits
        {sq.get(), {9.994, 5}, true, true},
        {sq.get(), {11, 5}, false, false},
        {diamond.get(), {2, 5}, true, false},  // level with the passed-through vertices (0, 5), (10, 5)
        {diamond.get(), {-1, 5}, false, false},
        {notch.get(), {2, 5}, true, false},    // level with the touching tip: counted twice
        {notch.get(), {8, 5}, true, false},
        {notch.get(), {5, 7}, false, false},
    };
    for (const auto& c : cases) {
        bool edge = false;
        EXPECT_EQ(c.el->DpInAreal(c.p, edge, true), c.in) << c.p.X << " " << c.p.Y;
        EXPECT_EQ(edge, c.edge) << c.p.X << " " << c.p.Y;
    }
    auto open = Line({{0, 0}, {10, 0}});
    // Starts as true to show that the call clears the flag itself, even for a line that is not
    // closed.
    bool edge = true;
    EXPECT_FALSE(open->DpInAreal({5, 0}, edge, true));
    EXPECT_FALSE(edge);
}

TEST_F(InArealTest, ManyCrossingsOnOneScanLine) {
    // A comb of 4200 teeth 0.5 m wide (stored in centimetres): 8400 crossings of the scan line y = 0.5.
    std::vector<TV> vs;
    // Tooth k rises at x = k metres and falls at k + 0.5, since 100 stored units make one metre.
    // Thus 4000.25 lies in a tooth and 4000.75 in the gap after it, with thousands of crossings on
    // either side to be counted and ordered. The closing points add a solid strip from y = 0 down
    // to -1, where (2.5, -0.5) lies.
    const int32_t teeth = 4200;
    for (int32_t k = 0; k < teeth; ++k)
        for (const TV& v : {TV{k * 100, 0, 0, 1}, TV{k * 100, 100, 0, 1}, TV{k * 100 + 50, 100, 0, 1},
                            TV{k * 100 + 50, 0, 0, 1}})
            vs.push_back(v);
    for (const TV& v : {TV{teeth * 100, 0, 0, 1}, TV{teeth * 100, -100, 0, 1}, TV{0, -100, 0, 1}, TV{0, 0, 0, 1}})
        vs.push_back(v);
    vs.front().geo = 0;
    auto comb = TElemObj::CreateFromPel(&repos, Line115(vs));
    comb->ComputeLimits();
    bool edge = false;
    EXPECT_TRUE(comb->DpInAreal({4000.25, 0.5}, edge, true));
    EXPECT_FALSE(comb->DpInAreal({4000.75, 0.5}, edge, true));
    EXPECT_TRUE(comb->DpInAreal({2.5, -0.5}, edge, true));
}

TEST_F(InArealTest, HolesOfAreas) {
    auto outer = Square(0, 0, 10), hole = Square(4, 4, 2);
    auto area = Area({outer.get(), hole.get()});
    // With vnitro true a hole is cut out of the area; with false the same point (5, 5) counts as
    // inside. A point on the hole's outline still belongs to the area and sets edge.
    const struct {
        TDPoint p;
        bool vnitro, in, edge;
    } cases[] = {
        {{5, 5}, true, false, false},
        {{5, 5}, false, true, false},
        {{4, 5}, true, true, true}, // on the hole's outline
        {{2, 2}, true, true, false},
        {{12, 2}, true, false, false},
    };
    for (const auto& c : cases) {
        bool edge = false;
        EXPECT_EQ(area->DpInAreal(c.p, edge, c.vnitro), c.in) << c.p.X << " " << c.vnitro;
        EXPECT_EQ(edge, c.edge) << c.p.X << " " << c.vnitro;
    }

    // A line that starts inside the area and leaves it; one that starts in the hole.
    auto leaving = Line({{2, 2}, {20, 2}});
    auto inHole = Line({{5, 5}, {20, 5}});
    auto outside = Line({{12, 2}, {20, 2}});
    EXPECT_TRUE(area->PolyLineInAreal(*leaving));
    EXPECT_FALSE(area->PolyLineInAreal(*inHole));
    EXPECT_FALSE(area->PolyLineInAreal(*outside));
    // The outer square alone knows of no hole, so the line that starts at (5, 5) is inside here
    // though the area refused it.
    EXPECT_TRUE(outer->PolyLineInAreal(*inHole));
}

TEST_F(InArealTest, PointsOnTheOutline) {
    auto line = Line({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    const struct {
        TDPoint p;
        bool on;
        int32_t vrch;
    } cases[] = {
        {{20.005, 10}, true, 3}, {{0, 0.004}, true, 0}, {{5, 0.008}, true, -1},
        {{5, 0.01}, false, -1},  {{10, 5}, true, -1},   {{5, 10}, false, -1}, // not on a segment's extension
    };
    for (const auto& c : cases) {
        // Starts at a value that no row expects, so that -1 for "on an edge but at no vertex" must
        // have been written by the call.
        int32_t v = 7;
        EXPECT_EQ(line->DpNaHraneLineObj(c.p, v), c.on) << c.p.X << " " << c.p.Y;
        EXPECT_EQ(v, c.vrch) << c.p.X << " " << c.p.Y;
    }
    // The second ring counts the vertices of ring 0 first.
    auto outer = Square(0, 0, 10), hole = Square(4, 4, 2);
    auto area = Area({outer.get(), hole.get()});
    int32_t v = -1;
    EXPECT_TRUE(area->DpNaHraneLineObj({6.005, 6}, v));
    // Ring 0 has five vertices with its closing one, and (6, 6) is vertex 2 of the hole, hence 7.
    EXPECT_EQ(v, 5 + 2);

    // Through an arc: its middle vertex (kind 2) and the circle between.
    auto arc = Line({{0, 0}, {5, 5}, {10, 0}}, {0, 2, 1});
    EXPECT_TRUE(arc->DpNaHraneLineObj({5 + 5 * std::cos(M_PI / 4), 5 * std::sin(M_PI / 4)}, v));
    // The arc has its centre at (5, 0) and radius 5. This point is close to the chord between the
    // arc's ends but 4.5 m away from the curve, so the chord must not count as an edge.
    EXPECT_FALSE(arc->DpNaHraneLineObj({5, 0.5}, v));
}

TEST_F(InArealTest, RelationToALine) {
    auto line = Line({{0, 0}, {10, 0}});
    TDPoint dim;
    int32_t n = 0;
    // The X result is the distance beyond the segment's end and is 0 while the point is level with
    // the segment; the Y result is the signed offset, positive to the left. So (13, 2) gives 3 and
    // 2, and (4, -1) gives 0 and -1.
    line->UrciVztah({13, 2}, dim, n);
    EXPECT_DOUBLE_EQ(dim.X, 3) << "past the end";
    EXPECT_DOUBLE_EQ(dim.Y, 2) << "left of the direction";
    EXPECT_EQ(n, 0);
    line->UrciVztah({4, -1}, dim, n);
    EXPECT_DOUBLE_EQ(dim.X, 0);
    EXPECT_DOUBLE_EQ(dim.Y, -1);

    auto corner = Line({{0, 0}, {10, 0}, {10, 10}});
    // The second segment runs upwards, so its left side faces smaller X and a point 1 m to the
    // right of it gets -1. The first segment would be 6 m away.
    corner->UrciVztah({11, 6}, dim, n);
    EXPECT_EQ(n, 1) << "the nearer second segment";
    EXPECT_DOUBLE_EQ(dim.Y, -1);

    auto none = Line({});
    none->UrciVztah({1, 1}, dim, n);
    EXPECT_EQ(n, -1);
}

TEST_F(InArealTest, FencesFromOutlines) {
    TGdsComplexElem fence(1);
    auto two = Line({{0, 0}, {10, 0}});
    EXPECT_FALSE(two->AssignToFenceG(&fence));
    EXPECT_FALSE(two->AssignToFenceG(nullptr));
    auto sq = Square(0, 0, 10);
    ASSERT_TRUE(sq->AssignToFenceG(&fence));
    EXPECT_EQ(fence.ElCount(), 1);
    int32_t typ = 0;
    EXPECT_TRUE(fence.In_Fence({5, 5}, typ));
    EXPECT_FALSE(fence.In_Fence({15, 5}, typ));

    // An area: one part per ring, the hole excluded.
    auto outer = Square(0, 0, 10), hole = Square(4, 4, 2);
    auto area = Area({outer.get(), hole.get()});
    // The fence still holds the square from above. A count of two and not three shows that an
    // assignment replaces the earlier parts.
    ASSERT_TRUE(area->AssignToFenceG(&fence));
    EXPECT_EQ(fence.ElCount(), 2);
    EXPECT_TRUE(fence.In_Fence({2, 2}, typ));
    EXPECT_FALSE(fence.In_Fence({5, 5}, typ));
}

TEST_F(InArealTest, InsidePointsOfClosedElements) {
    // An L whose centre of limits lies outside it; the point lands in the longer arm.
    const std::vector<TDPoint> l = {{0, 0}, {30, 0}, {30, 8}, {4, 8}, {4, 20}, {0, 20}, {0, 0}};
    auto line = Line(l);
    auto area = Area({line.get()});
    bool edge = false;
    EXPECT_FALSE(line->DpInAreal({15, 10}, edge, true)) << "the centre of the limits";
    // The same outline is asked once as a line and once as an area, and the state words are saved
    // before each call to be compared afterwards.
    for (TElemObj* el : {line.get(), area.get()}) {
        TDPoint p;
        const uint16_t stat = el->ElStat;
        const uint32_t eStat = el->ElIdx.eStat;
        el->DeFBod0(p);
        EXPECT_TRUE(el->DpInAreal(p, edge, true)) << p.X << " " << p.Y;
        EXPECT_FALSE(edge);
        EXPECT_GT(p.X, 4) << "in the arm along X";
        EXPECT_EQ(el->ElStat, stat) << "the scan marks nothing";
        EXPECT_EQ(el->ElIdx.eStat, eStat);
    }
    // A square with a hole in its middle: the point avoids the hole.
    auto outer = Square(0, 0, 10), hole = Square(3, 3, 4);
    // The hole spans 3 to 7 in both directions and so covers the centre of the limits, (5, 5),
    // which would be the obvious but wrong answer.
    auto holed = Area({outer.get(), hole.get()});
    TDPoint p;
    holed->DeFBod0(p);
    EXPECT_TRUE(holed->DpInAreal(p, edge, true)) << p.X << " " << p.Y;
}

TEST_F(InArealTest, LineCentres) {
    TDPoint p;
    double len = 0;
    auto two = Line({{0, 0}, {10, 0}});
    // The result tells how the centre was found: 0 for the point at half the length, 1 where it is
    // a vertex, -1 for a line without vertices. The bent line is 10 + 6 = 16 m long, so its centre
    // is 8 m from the start.
    EXPECT_EQ(two->GetLineCenter(p, len), 0);
    EXPECT_DOUBLE_EQ(p.X, 5);
    EXPECT_DOUBLE_EQ(len, 10);
    auto bent = Line({{0, 0}, {10, 0}, {10, 6}});
    EXPECT_EQ(bent->GetLineCenter(p, len), 0);
    EXPECT_NEAR(p.X, 8, 1e-9) << "8 m along the first segment";
    auto circle3 = Line({{0, 0}, {5, 5}, {10, 0}}, {0, 3, 1});
    EXPECT_EQ(circle3->GetLineCenter(p, len), 1);
    // This is the height of the middle vertex (5, 5), not of the circle's centre (5, 0).
    EXPECT_DOUBLE_EQ(p.Y, 5);
    auto single = Line({{3, 4}});
    EXPECT_EQ(single->GetLineCenter(p, len), 1);
    EXPECT_DOUBLE_EQ(p.X, 3);
    auto none = Line({});
    EXPECT_EQ(none->GetLineCenter(p, len), -1);

    // An open line's inside point is its centre.
    bent->DeFBod0(p);
    EXPECT_NEAR(p.X, 8, 1e-9);
    EXPECT_NEAR(p.Y, 0, 1e-9);
}
