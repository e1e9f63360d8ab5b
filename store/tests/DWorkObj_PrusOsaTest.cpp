/*
 * Tests the search for crossings between one element and a line through a point P, along X, along
 * Y or in a given direction. The fixture builds polylines in real coordinates, the search appends
 * its hits to a TPrusRovOsXObj, and Crossings unpacks them for comparison. Besides the list, a
 * search returns the number of hits, or -1 when it declines, and sets lezi to the element's index
 * if the element passes through P.
 */
#include "store/DWorkObj.h"

#include "display/PixHled_Lists.h"
#include "foundation/DSysUtil_Compare.h"
#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "store/tests/QydBuilder.h"
#include "store/tests/TestRepos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace {

// A readable copy of one hit. In the record's Variant bytes the index is at 0, the flags at 2 and
// the distance, a float, at 4.
struct TCrossing {
    TDPoint p;
    int32_t index;
    uint16_t flags;
    float dist;
};

class PrusOsaTest : public ::testing::Test {
protected:
    PrusOsaTest() {
        CreateCompareObj();
        repos.TrObj = std::make_unique<TDataTransfObj>(TDPoint{0, 0}, rt_cm, false);
    }
    std::unique_ptr<TElemObj> Line(const std::vector<TDPoint>& pts, int32_t elInd = 7) {
        auto el = std::make_unique<TElemObj>(&repos, Full(115));
        // Loading a one-vertex record gives the element a valid line body; that vertex is then
        // dropped and the wanted points are added. The limits can be computed only once the points
        // are in.
        el->LoadFromPel(Line115({{0, 0, 0, 0}}));
        el->SetnVertex(0);
        for (const TDPoint& p : pts)
            el->AddDPoint(p, 1);
        el->ComputeLimits();
        el->ElInd = elInd;
        return el;
    }
    static std::vector<TCrossing> Crossings(TPrusRovOsXObj& prus) {
        std::vector<TCrossing> v;
        for (int32_t i = 0; i < prus.Count(); ++i) {
            const auto& o = *static_cast<const TObjSelect*>(prus.GetRecPtr(i));
            TCrossing c;
            c.p = o.Data.P[0];
            uint16_t w[2];
            std::memcpy(w, o.Data.Variant, 4);
            std::memcpy(&c.dist, o.Data.Variant + 4, 4);
            c.index = w[0];
            c.flags = w[1];
            v.push_back(c);
        }
        return v;
    }
    TTestRepos repos;
};

} // namespace

TEST_F(PrusOsaTest, ScanAlongX) {
    // A clockwise square around P: the right edge runs downwards.
    auto sq = Line({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    TPrusRovOsXObj prus;
    // Starts at 0 so that the -1 expected below must have been written by the search.
    int32_t lezi = 0;
    ASSERT_EQ(sq->PrusRovnoOsaX({5, 5}, &prus, lezi), 2);
    EXPECT_EQ(lezi, -1);
    auto c = Crossings(prus);
    // Distances along an axis are signed: the edge at X = 0 is 5 before P, the edge at X = 10 is 5
    // after it.
    EXPECT_FLOAT_EQ(c[0].dist, -5);
    EXPECT_FLOAT_EQ(c[1].dist, 5);
    EXPECT_EQ(c[1].flags, 1);
    EXPECT_EQ(sq->PrusRovnoOsaX({5, 5}, &prus, lezi), -1) << "the element is in the list";
    EXPECT_EQ(prus.Count(), 2);

    // A vertex on the scan line: the end of one segment and the start of the next.
    auto peak = Line({{0, 0}, {10, 5}, {0, 10}});
    TPrusRovOsXObj p2;
    ASSERT_EQ(peak->PrusRovnoOsaX({5, 5}, &p2, lezi), 2);
    c = Crossings(p2);
    // Bit 0x20 marks a hit at the end of a segment and 0x10 one at the start, so a vertex on the
    // scan line can be told from two separate crossings.
    EXPECT_EQ(c[0].flags & 0x30, 0x20);
    EXPECT_EQ(c[1].flags & 0x30, 0x10);
    EXPECT_FLOAT_EQ(c[0].dist, c[1].dist);

    // A segment on the scan line; a line through P.
    auto flat = Line({{0, 5}, {10, 5}});
    TPrusRovOsXObj p3;
    ASSERT_EQ(flat->PrusRovnoOsaX({20, 5}, &p3, lezi), 2);
    c = Crossings(p3);
    EXPECT_EQ(c[0].flags & 16, 16);
    EXPECT_EQ(c[1].flags, 64);
    // Measured from P at X = 20 to the segment's end at X = 10.
    EXPECT_FLOAT_EQ(c[1].dist, -10);
    auto through = Line({{5, 0}, {5, 10}}, 9);
    TPrusRovOsXObj p4;
    ASSERT_EQ(through->PrusRovnoOsaX({5, 5}, &p4, lezi), 1);
    EXPECT_EQ(lezi, 9);
    c = Crossings(p4);
    EXPECT_EQ(c[0].flags & 4, 4);
    EXPECT_FLOAT_EQ(c[0].dist, 0);
    EXPECT_EQ(through->PrusRovnoOsaX({5, 5}, nullptr, lezi), -1);
}

TEST_F(PrusOsaTest, ArcsAndDirections) {
    // An arc left of P: the X ray misses it, the Y scan finds it above and below.
    auto arc = Line({{0, -5}, {-5, 0}, {0, 5}});
    arc->SetGeom(1, 2);
    TPrusRovOsXObj px, py;
    int32_t lezi = 0;
    EXPECT_EQ(arc->PrusRovnoOsaX({1, 0}, &px, lezi), 0);
    ASSERT_EQ(arc->PrusRovnoOsaY({-3, 0}, &py, lezi), 2);
    auto c = Crossings(py);
    EXPECT_LT(c[0].dist, 0);
    EXPECT_GT(c[1].dist, 0);

    // A line through the middle of a square in a direction crosses two opposite edges.
    auto sq = Line({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}});
    TPrusRovOsXObj pd;
    // In a chosen direction the distance has no sign: both edges give +5, although they lie on
    // opposite sides of P.
    ASSERT_EQ(sq->PrusBodSmer({5, 5}, &pd, lezi, std::numbers::pi / 2), 2);
    EXPECT_EQ(lezi, -1);
    for (const TCrossing& x : Crossings(pd))
        EXPECT_NEAR(x.dist, 5, 1e-4);
}

TEST_F(PrusOsaTest, DirectionHitsAtOnePointAreOneCrossing) {
    // Hits close together count as one. In the third case the spans meet the line at X = 4.995 and
    // about 5.000, and give one record; in the fourth at 4.95 and 5.001, and give two. The
    // square's diagonal touches four edges but just two corners.
    struct TCase {
        const char* what;
        std::vector<TDPoint> pts;
        TDPoint P, towards;
        int32_t records;
    } cases[] = {
        {"a vertex shared by two spans", {{0, 0}, {5, 5}, {10, 0}}, {5, 0}, {5, 5}, 1},
        {"two corners of a closed square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, {5, 5}, {0, 0}, 2},
        {"two spans hit 0.005 apart", {{0, 10}, {5, 0}, {5.005, 10}}, {0, 0.01}, {10, 0.01}, 1},
        {"two spans hit 0.05 apart", {{0, 10}, {5, 0}, {5.1, 10}}, {0, 0.1}, {10, 0.1}, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto el = Line(c.pts);
        TPrusRovOsXObj prus;
        int32_t lezi = 0;
        EXPECT_EQ(el->PrusBodSmer(c.P, &prus, lezi, AzimuthDP(c.P, c.towards)), c.records);
    }

    // An arc crossed once: the search line meets its circle twice, but only one point lies on the arc.
    auto arc = Line({{0, -5}, {-5, 0}, {0, 5}});
    arc->SetGeom(1, 2);
    arc->SetGeom(2, 2);
    // Line computed the limits while the segments were still straight, so they are computed again
    // after the change of geometry.
    arc->ComputeLimits();
    TPrusRovOsXObj prus;
    int32_t lezi = 0;
    ASSERT_EQ(arc->PrusBodSmer({0, 1}, &prus, lezi, AzimuthDP({0, 1}, {1, 1})), 1);
    const auto c = Crossings(prus);
    // At Y = 1 the circle of radius 5 is met at X = -4.899 and +4.899, and the arc covers the left
    // half. The hit lies behind P as seen in the search direction, so the line is followed both
    // ways.
    EXPECT_NEAR(c[0].p.X, -std::sqrt(24.0), 1e-6);
    EXPECT_NEAR(c[0].dist, std::sqrt(24.0), 1e-4);
}
