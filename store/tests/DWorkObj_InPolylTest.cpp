/*
 * Checks which snap candidates a line offers around a search point, and the nearest-point query
 * built on the same search. The kind of search, its point and its distance live in the display's
 * global search state, so each test sets them first and the fixture resets them before and after.
 * The store borrows the snap operations of a display source; without one, a line offers nothing.
 * Candidates are collected in a list that the helpers read by index.
 */
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include "display/DGData_S.h"
#include "display/DgContext.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A source whose snap operations the store borrows; it draws nothing.
class TSnapSource : public TGDSourceS {
public:
    TSnapSource() : TGDSourceS("QYD") {}
    void InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) override {}
};

class InPolylTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHledGlob();
        Repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
        // The store keeps a plain pointer to the source. Gds is declared before Repos and is
        // therefore destroyed after it.
        Repos.WGds = &Gds;
        Bl.o.Source = Gds.GdsHandle();
    }
    void TearDown() override { ResetHledGlob(); }

    // A line through the points (metres), geometry kinds by vertex when given.
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, const std::vector<uint8_t>& geo = {}) {
        auto el = std::make_unique<TElemObj>(&Repos, Full(115));
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (size_t i = 0; i < pts.size(); ++i)
            el->AddDPoint(pts[i], i < geo.size() ? geo[i] : 1);
        // Sets the kind of the first vertex directly, so that it is geo[0] whatever the adding of
        // the first point made of it. A circle by its centre has just this one vertex.
        if (!geo.empty())
            el->SetGeom(0, geo[0]);
        el->ComputeLimits();
        return el;
    }
    // The candidates of the line for a search around P.
    int32_t Search(TElemObj& el, uint16_t kind, const TDPoint& P, double dist = 0.5) {
        // The search values go into the global state, and its HledRecG is then handed to the line.
        // Found is emptied first, so the count returned belongs to this search alone.
        THledGlob& h = Disp().HledGlob;
        h.HledPar = kind;
        h.SetHled(P, dist);
        Found.Clear();
        Repos.InPolyl(el, h.HledRecG, Bl, Found, {});
        return Found.nBlizObj;
    }
    int32_t Vert(int32_t k) const { return Found.BlizkeObj[size_t(k)].o.Data.iVert(); }
    TDPoint At(int32_t k) const { return Found.BlizkeObj[size_t(k)].o.Data.P[0]; }

    TSnapSource Gds;
    TTestRepos Repos;
    TBlizObj Bl;
    TBlizkeGds Found;
};

TEST_F(InPolylTest, SegmentsGiveTheirVertexAndFootCandidates) {
    auto l = Line({{0, 0}, {10, 0}, {10, 10}});
    ASSERT_EQ(Search(*l, HledVrchol, {10.1, 0.1}), 1);
    EXPECT_EQ(Vert(0), 1) << "the corner, once for its two segments";
    EXPECT_NEAR(At(0).X, 10, 1e-9);

    ASSERT_EQ(Search(*l, HledPata, {10.2, 5}), 1);
    EXPECT_EQ(Vert(0), 1);
    // The foot lies on the segment from vertex 1 to vertex 2, so both the edge number and the
    // vertex number name the segment by its start.
    EXPECT_EQ(Found.HledBliz[0].iHrany, 1) << "the second segment";
    EXPECT_NEAR(At(0).X, 10, 1e-9);
    EXPECT_NEAR(At(0).Y, 5, 1e-9);

    EXPECT_EQ(Search(*l, HledPata, {5, 3}), 0) << "nothing within the distance";
}

TEST_F(InPolylTest, ReferenceAndCentreKindsGiveOneCandidateOfTheWholeLine) {
    auto l = Line({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    ASSERT_EQ(Search(*l, HledVztazny, {10.1, 5}), 1);
    EXPECT_EQ(Vert(0), 0);
    EXPECT_NEAR(At(0).X, 0, 1e-9) << "the first vertex, whichever segment was hit";
    EXPECT_EQ(Found.BlizkeObj[0].d_o, 0);

    ASSERT_EQ(Search(*l, HledTeziste, {10.1, 5}), 1);
    // The centre kind must offer the very point that DeFBod0 finds for the closed line, so the two
    // are compared instead of using fixed coordinates.
    TDPoint inside;
    l->DeFBod0(inside);
    EXPECT_NEAR(At(0).X, inside.X, 1e-9);
    EXPECT_NEAR(At(0).Y, inside.Y, 1e-9);
    EXPECT_EQ(Found.BlizkeObj[0].o.Data.KK.K_O, 8);
    // These vertices have no position, so the candidate's second point stays undefined.
    EXPECT_TRUE(IsUndefDPoint(Found.BlizkeObj[0].o.Data.P[1]));
}

TEST_F(InPolylTest, ArcsAndCircles) {
    // A half circle of radius 5 around (5, 0) from (0, 0) through (5, 5) to (10, 0), then a segment.
    auto arc = Line({{0, 0}, {5, 5}, {10, 0}, {20, 0}}, {0, 2, 2, 1});
    // The search point lies at 45 degrees and 5.2 m from the centre (5, 0), thus 0.2 m outside the
    // arc and within the search distance of 0.5.
    ASSERT_GE(Search(*arc, HledPata, {5 + 5.2 * 0.70710678, 5.2 * 0.70710678}), 1);
    EXPECT_NEAR(DistDP(At(0), {5, 0}), 5, 1e-6) << "the foot on the arc";
    // The arc's end and the next segment's start each offer the shared vertex.
    ASSERT_EQ(Search(*arc, HledVrchol, {10.05, 0.05}), 2);
    // Unlike the corner between two straight segments, which is offered once, this vertex comes
    // twice, each time with the same number.
    EXPECT_EQ(Vert(0), 2);
    EXPECT_EQ(Vert(1), 2);

    auto circle = Line({{3, 3}}, {4});
    circle->SetR_KruhL(200); // 2 m
    // Line computed the limits before the radius was known, so they are computed again to take in
    // the whole circle.
    circle->ComputeLimits();
    ASSERT_EQ(Search(*circle, HledPata, {5.1, 3}), 1);
    EXPECT_EQ(Vert(0), 0);
    EXPECT_NEAR(At(0).X, 5, 1e-6);
}

TEST_F(InPolylTest, NearestPointOfALine) {
    auto l = Line({{0, 0}, {10, 0}, {10, 10}});
    // A search point far from all cases; finding it unchanged after each call shows that the query
    // puts back the global point it works with.
    const TDPoint before{-7, -7};
    struct TCase {
        uint16_t kind;
        TDPoint xy;
        bool found;
        int32_t n;
        TDPoint p0;
        double dist;
    };
    const TCase cases[] = {
        {HledVrchol, {10.49, 0}, true, 1, {10, 0}, 0.49}, // the corner just inside the distance, once
        {HledVrchol, {10.51, 0}, false, -1, {}, 0},       // just beyond it: nothing
        {HledVrchol, {0.3, 0.4}, true, 0, {0, 0}, 0.5},   // the first vertex on the distance itself
        {HledPata, {5, 0.3}, true, 0, {5, 0}, 0.3},       // the foot on the first segment
        {HledPata, {10.2, 5}, true, 1, {10, 5}, 0.2},     // and on the second one
        {HledPata, {5, 0.6}, false, -1, {}, 0},
    };
    for (const TCase& c : cases) {
        THledGlob& h = Disp().HledGlob;
        // The query has no argument for the kind or the distance: it takes both from the global
        // state set here.
        h.HledPar = c.kind;
        h.SetHled(before, 0.5);
        int32_t n = 99;
        double dist = 0;
        TDPoint p0{};
        EXPECT_EQ(l->BlizkyVert(c.xy, n, dist, p0), c.found) << c.xy.X << " " << c.xy.Y;
        EXPECT_EQ(n, c.n) << c.xy.X << " " << c.xy.Y;
        if (c.found) {
            EXPECT_NEAR(p0.X, c.p0.X, 1e-9) << c.xy.X << " " << c.xy.Y;
            EXPECT_NEAR(p0.Y, c.p0.Y, 1e-9) << c.xy.X << " " << c.xy.Y;
            EXPECT_NEAR(dist, c.dist, 1e-9) << c.xy.X << " " << c.xy.Y;
        } else {
            // A miss leaves the largest double as the distance, so a caller looking for the
            // smallest one can compare it like any other.
            EXPECT_EQ(dist, std::numeric_limits<double>::max());
        }
        EXPECT_EQ(h.HledBod, before) << "the running search keeps its point";
    }

    // An arc and the segment after it share their vertex; a circle by centre hits at distance 0.
    auto arc = Line({{0, 0}, {5, 5}, {10, 0}, {20, 0}}, {0, 2, 2, 1});
    Disp().HledGlob.HledPar = HledVrchol;
    int32_t n = 0;
    double dist = 0;
    TDPoint p0;
    ASSERT_TRUE(arc->BlizkyVert({10.05, 0.05}, n, dist, p0));
    // The arc and the next segment both offer vertex 2, but the query gives one answer.
    EXPECT_EQ(n, 2);
    EXPECT_NEAR(p0.X, 10, 1e-9);
    auto circle = Line({{3, 3}}, {4});
    circle->SetR_KruhL(200); // 2 m
    circle->ComputeLimits();
    Disp().HledGlob.HledPar = HledPata;
    ASSERT_TRUE(circle->BlizkyVert({5.1, 3}, n, dist, p0));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(dist, 0);
    EXPECT_NEAR(p0.X, 5, 1e-6);

    // Lines only, and only through a drawing source.
    TElemObj text(&Repos, Full(17));
    EXPECT_FALSE(text.BlizkyVert({5, 0}, n, dist, p0));
    // Without a source even a point 0.1 m from the line finds nothing.
    Repos.WGds = nullptr;
    EXPECT_FALSE(l->BlizkyVert({5, 0.1}, n, dist, p0));
}

TEST_F(InPolylTest, NoSourceNoCandidates) {
    auto l = Line({{0, 0}, {10, 0}});
    Repos.WGds = nullptr;
    EXPECT_EQ(Search(*l, HledPata, {5, 0.1}), 0);
}

} // namespace
