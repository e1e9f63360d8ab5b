/*
 * Checks a grid that sorts integer points into square cells and looks up the nearest ones or those
 * in a rectangle. Distances come from a callback, here made by TTestPoints, which can also report
 * made-up ones. NejBlizsi leaves its result in the grid as nBliz, nDupl and the list behind
 * GetBlizky, and the next search replaces it. Two cell numberings appear: rectangles of cells are
 * offset by 32768, while the cells that hold points are not.
 */
#include "display/lVybOci.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace tarvo;

namespace {

// Points of a test list: position and, where given, the distance the callback reports.
struct TTestPoint {
    TLPoint p;
    double d = -1; // -1: the Euclidean distance
};

class TTestPoints {
public:
    void Add(TLOciSite& grid, int32_t id, TLPoint p, double d = -1) {
        FPoints[id] = {p, d};
        grid.AddBod(p, id);
    }
    // The callback holds this, so the TTestPoints must outlive the search. It also hands back the
    // position in yx, and at() throws for an id that did not come in through Add.
    TDelkaLBlizkeko Dist() {
        return [this](const TLPoint& b, int32_t id, TLPoint& yx) {
            const TTestPoint& t = FPoints.at(id);
            yx = t.p;
            return t.d >= 0 ? t.d : std::hypot(double(t.p.X) - b.X, double(t.p.Y) - b.Y);
        };
    }

private:
    std::map<int32_t, TTestPoint> FPoints;
};

std::vector<int32_t> Result(const TLOciSite& g) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < g.nBliz; ++i)
        ids.push_back(g.GetBlizky(i));
    return ids;
}

} // namespace

TEST(lVybOci, CellRectanglesUseTheOffsetAndTruncatingDivision) {
    struct Case {
        TLPoint b;
        uint16_t x, y;
    };
    // At cell size 100 the number is coordinate / 100 + 32768, dividing towards zero: -150 gives
    // -1 and so 32767, where rounding down would give 32766. Cell 32768 therefore covers -99 to
    // 99. The sum wraps at 16 bits: 3276800 gives 65536, stored as 0.
    const Case cases[] = {
        {{0, 0}, 32768, 32768},        {{99, -99}, 32768, 32768},    {{100, -100}, 32769, 32767},
        {{-150, 250}, 32767, 32770},   {{3276700, 0}, 65535, 32768}, {{3276800, 0}, 0, 32768},
        {{-3276900, 0}, 65535, 32768},
    };
    TLOciSite g(100, 0);
    for (const auto& c : cases) {
        const TLOkoID o = g.GetOkoID(c.b);
        EXPECT_EQ(o.x(), c.x) << c.b.X;
        EXPECT_EQ(o.y(), c.y) << c.b.Y;
    }
    EXPECT_EQ(g.OkoIDXY(TLOkoID::Of(32770, 32767)), (TLPoint{200, -100}));
    EXPECT_THROW(TLOciSite(0, 10), platform::ERangeError);
}

TEST(lVybOci, CellRectanglesGrowAndOverlap) {
    TLOciSite g(100000, 0);
    // The corners are inverted, the low one at the maximum and the high one at 0, so growing by
    // minimum and maximum works from the first point on.
    const TLOkoLim empty = TLOciSite::NulOkoLim();
    EXPECT_EQ(empty.p1, TLOkoID::Of(65535, 65535));
    EXPECT_EQ(empty.p2, TLOkoID::Of(0, 0));

    TLOkoLim L = empty;
    g.XYToOkoL({250000, -50000}, L);
    EXPECT_EQ(L, g.XY_OkoL({250000, -50000})) << "the empty rectangle grown by a point is its cell";
    g.XYToOkoL({-150000, 420000}, L);
    // x runs from -150000 / 100000 = -1 to 2 and y from 0 to 4, with 32768 added to both.
    EXPECT_EQ(L.p1, TLOkoID::Of(32767, 32768));
    EXPECT_EQ(L.p2, TLOkoID::Of(32770, 32772));

    TLOkoLim M = empty;
    TLOciSite::OkoLToOkoL(L, M);
    EXPECT_EQ(M, L);
    TLOciSite::OkoLToOkoL(empty, M);
    EXPECT_EQ(M, L) << "the empty rectangle adds nothing";

    struct Case {
        TLOkoLim a, b;
        bool overlap;
    };
    auto lim = [](uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
        return TLOkoLim{TLOkoID::Of(x1, y1), TLOkoID::Of(x2, y2)};
    };
    const Case cases[] = {
        {lim(1, 1, 3, 3), lim(3, 3, 5, 5), true},  // one shared corner cell
        {lim(1, 1, 3, 3), lim(3, 0, 5, 1), true},  // a shared edge cell
        {lim(1, 1, 3, 3), lim(4, 1, 5, 3), false}, // neighbours
        {lim(1, 1, 3, 3), lim(1, 4, 3, 5), false}, {lim(1, 1, 9, 9), lim(4, 4, 5, 5), true}, // inside
        {lim(1, 1, 3, 3), empty, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TLOciSite::PrunikOkoL(c.a, c.b), c.overlap) << c.b.p1.L;
        EXPECT_EQ(TLOciSite::PrunikOkoL(c.b, c.a), c.overlap) << c.b.p1.L;
    }
}

TEST(lVybOci, PointCellsHaveNoOffsetAndAscendAsSignedKeys) {
    TLOciSite g(100, 10);
    EXPECT_EQ(g.AddBod({250, 350}, 1), 0);
    g.AddBod({-150, 50}, 2); // x -1 is 65535: a negative key
    g.AddBod({260, 399}, 3); // the first cell again
    g.AddBod({5, 5}, 4);
    ASSERT_EQ(g.Count(), 3);
    // x is the high half of the key, so 65535 makes it negative and this cell comes first,
    // although (2, 3) was added before it.
    EXPECT_EQ(g[0]->ID, TLOkoID::Of(65535, 0).L);
    EXPECT_EQ(g[1]->ID, TLOkoID::Of(0, 0).L);
    EXPECT_EQ(g[2]->ID, TLOkoID::Of(2, 3).L);
    EXPECT_EQ(g[2]->Count(), 2);
}

TEST(lVybOci, CellsKeepEachPointOnceAndGoWithTheirLast) {
    TLOciSite g(100, 10);
    g.AddBod({10, 10}, 7);
    g.AddBod({20, 20}, 3);
    g.AddBod({20, 20}, 7);
    g.AddBod({510, 10}, 9);
    ASSERT_EQ(g.Count(), 2);
    EXPECT_EQ(g[0]->Count(), 2);
    // Ids within a cell ascend whatever the order of adding, and the second 7 was dropped.
    EXPECT_EQ(g[0]->Items(0), 3);
    EXPECT_EQ(g[0]->Items(1), 7);

    EXPECT_EQ(g.DelBod({900, 900}, 7), -1) << "no such cell";
    EXPECT_EQ(g.DelBod({10, 10}, 8), 0) << "the cell stays; the point was not there";
    EXPECT_EQ(g.DelBod({10, 10}, 7), 0);
    EXPECT_EQ(g.DelBod({10, 10}, 3), 0);
    EXPECT_EQ(g.Count(), 1) << "the emptied cell is removed";
    EXPECT_EQ(g[0]->ID, TLOkoID::Of(5, 0).L);

    TLOkoSite cell(1);
    EXPECT_EQ(cell.AddObj(5), 0);
    EXPECT_EQ(cell.AddObj(2), 0);
    EXPECT_EQ(cell.AddObj(5), 1);
    EXPECT_TRUE(cell.DelObj(2));
    EXPECT_FALSE(cell.DelObj(2));
}

TEST(lVybOci, NearestPointsWithinTheTolerance) {
    TLOciSite g(100, 50);
    TTestPoints pts;
    pts.Add(g, 1, {1050, 1000}); // exactly Tol away
    pts.Add(g, 2, {1000, 1051}); // one unit farther
    pts.Add(g, 3, {970, 960});   // 50 away, in the cell to the lower left
    pts.Add(g, 4, {1010, 1000});
    EXPECT_EQ(g.NejBlizsi({1000, 1000}, pts.Dist()), 4);
    // Points 3 and 1 are both 50 away; 3 lies in cell (9, 9), which is met before cell (10, 10)
    // with point 1.
    EXPECT_EQ(Result(g), (std::vector<int32_t>{4, 3, 1})) << "equal distances in the order met";
    EXPECT_EQ(g.nDupl, 1);
    EXPECT_EQ(g.GetBlizky(3), -1);
    EXPECT_EQ(g.GetBlizky(-1), -1);

    EXPECT_EQ(g.NejBlizsi({5000, 5000}, pts.Dist()), -1);
    EXPECT_EQ(g.nBliz, 0);
    EXPECT_EQ(g.nDupl, 0);
}

TEST(lVybOci, CoincidentNearestPointsComeFirst) {
    struct Case {
        std::vector<TTestPoint> points; // ids 1, 2, ...
        std::vector<int32_t> order;
        int32_t nDupl;
    };
    // A group is points at the same position within 0.1 of the nearest distance. It moves to the
    // front and nDupl is its size, or 1 when there is no group. The rest need not stay sorted: in
    // the third case 3 at 1.04 comes before 1 at 1.0.
    const Case cases[] = {
        // Three coincident nearest points and a fourth 0.05 farther.
        {{{{10, 10}, 1.0}, {{10, 10}, 1.0}, {{10, 10}, 1.0}, {{11, 10}, 1.05}}, {1, 2, 3, 4}, 3},
        // A single nearest point, then two coincident ones within 0.1: the pair wins.
        {{{{10, 10}, 1.0}, {{12, 10}, 1.05}, {{12, 10}, 1.08}}, {2, 3, 1}, 2},
        // The pair behind a third point keeps its order behind the winner.
        {{{{10, 10}, 1.0}, {{12, 10}, 1.02}, {{13, 10}, 1.04}, {{12, 10}, 1.06}}, {2, 4, 3, 1}, 2},
        // Near but at different places: no group.
        {{{{10, 10}, 1.0}, {{12, 10}, 1.05}}, {1, 2}, 1},
        // Coincident points farther than 0.1 behind the first do not count.
        {{{{10, 10}, 1.0}, {{12, 10}, 1.2}, {{12, 10}, 1.2}}, {1, 2, 3}, 1},
    };
    for (const auto& c : cases) {
        TLOciSite g(100, 50);
        TTestPoints pts;
        for (size_t i = 0; i < c.points.size(); ++i)
            pts.Add(g, int32_t(i + 1), c.points[i].p, c.points[i].d);
        EXPECT_EQ(g.NejBlizsi({10, 10}, pts.Dist()), c.order[0]);
        EXPECT_EQ(Result(g), c.order);
        EXPECT_EQ(g.nDupl, c.nDupl);
    }
}

TEST(lVybOci, NearestKeepsFifteen) {
    TLOciSite g(10, 100);
    TTestPoints pts;
    // Ids 1 to 20 get distances 20 down to 1, well within the tolerance of 100. Ids 1 to 5, at 20
    // to 16, fall out although they were added first.
    for (int32_t id = 1; id <= 20; ++id)
        pts.Add(g, id, {id * 3, 0}, 21 - id); // the later, the nearer
    g.NejBlizsi({0, 0}, pts.Dist());
    EXPECT_EQ(g.nBliz, 15);
    std::vector<int32_t> expected;
    for (int32_t id = 20; id >= 6; --id)
        expected.push_back(id);
    EXPECT_EQ(Result(g), expected);
}

TEST(lVybOci, PointInTwoCellsIsTakenOnce) {
    TLOciSite g(100, 50);
    TTestPoints pts;
    pts.Add(g, 5, {10, 10});
    // The same id also goes into cell 1, past pts, so its reported position stays (10, 10). Around
    // x = 60 the tolerance of 50 spans 10 to 110 and reaches both cells.
    g.AddBod({120, 10}, 5);
    EXPECT_EQ(g.NejBlizsi({60, 10}, pts.Dist()), 5);
    EXPECT_EQ(g.nBliz, 1);
}

TEST(lVybOci, ProKazdyVlimWalksRowsFromTheLeftUntilAsked) {
    TLOciSite g(100, 0);
    g.AddBod({150, 250}, 1);
    g.AddBod({50, 250}, 2);
    g.AddBod({150, 150}, 3);
    g.AddBod({50, 150}, 5);
    g.AddBod({60, 160}, 4);
    g.AddBod({950, 150}, 9); // outside
    std::vector<int32_t> seen;
    EXPECT_FALSE(g.ProKazdyVlim({40, 120, 199, 299}, [&seen](int32_t id) {
        seen.push_back(id);
        return false;
    }));
    // The rectangle covers cells x 0 to 1 and y 1 to 2. Cell (0, 1) gives 4 and 5 by ascending id,
    // (1, 1) gives 3, and the next row gives 2 and 1.
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 5, 3, 2, 1}));
    seen.clear();
    EXPECT_TRUE(g.ProKazdyVlim({40, 120, 199, 299}, [&seen](int32_t id) {
        seen.push_back(id);
        return id == 3;
    }));
    // True from the callback ends the walk at once and becomes the result.
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 5, 3}));
}
