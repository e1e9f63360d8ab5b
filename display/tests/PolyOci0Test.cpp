/*
 * Checks the grid TPolyOci, which sorts objects into square cells of one step, and TListPolyID,
 * the identifier list it keeps per cell. LineOci, AddCircle, AddArc3B and AddElArc add packed cell
 * keys to such a list, and AddListPoly or DelListPoly then registers or removes an object in those
 * cells. The geometry tests turn the list into signed cells and compare them with cells worked out
 * here, exactly for segments and within half a step for most curves. Lists accumulate until Clear.
 */
#include "display/PolyOci0.h"

#include "foundation/DMath.h" // Pi2
#include "foundation/SIGLIB_Transf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

using namespace tarvo;

namespace {

// A cell as grid numbers (column, row) relative to the origin cell.
using TCell = std::pair<int32_t, int32_t>;

// Keys carry an offset of 32768 so that negative cells fit an unsigned half: key 32767 is cell -1
// and key 32768 is cell 0.
TCell CellOf(TOkoID id) {
    return {id.x - 32768, id.y - 32768};
}

// GetIDO returns the packed key as int32_t, and a column of 0 or more sets its top bit: cell (0,
// 0) is 0x80008000, a negative number. The cast to uint32_t restores the key before FromL splits
// it.
std::set<TCell> Cells(const TListPolyID& lo) {
    std::set<TCell> s;
    for (int32_t i = 0; i < lo.Count(); ++i)
        s.insert(CellOf(TOkoID::FromL(static_cast<uint32_t>(lo.GetIDO(i)))));
    return s;
}

// Floor rather than a plain cast, which rounds toward zero: with s 100, x = -0.5 belongs to cell
// -1, not 0. A point on a grid line goes to the cell on the greater side.
TCell CellAt(double x, double y, double s) {
    return {static_cast<int32_t>(std::floor(x / s)), static_cast<int32_t>(std::floor(y / s))};
}

// The cells whose inside the segment a–b passes through (and the cells of its ends), from the
// parameters of its grid crossings.
std::set<TCell> SegmentCells(TDPoint a, TDPoint b, double s) {
    std::vector<double> t{0, 1};
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    for (int axis = 0; axis < 2; ++axis) {
        const double p0 = axis == 0 ? a.X : a.Y, d = axis == 0 ? dx : dy;
        // No movement on this axis means no crossings to add, and d is a divisor below.
        if (d == 0)
            continue;
        const double lo = std::min(p0, p0 + d), hi = std::max(p0, p0 + d);
        // For (3, 7) to (247, 118) with s 100, x gives t = 0.398 and 0.807, and y gives 0.838. The
        // midpoints between these and the ends fall in cells (0, 0), (1, 0), (2, 0) and (2, 1).
        for (double g = std::ceil(lo / s); g * s <= hi; ++g)
            t.push_back((g * s - p0) / d);
    }
    // Crossings were collected one axis after the other. Once they are sorted, no grid line lies
    // between two neighbours, so their midpoint names the cell of the whole stretch.
    std::sort(t.begin(), t.end());
    std::set<TCell> cells{CellAt(a.X, a.Y, s), CellAt(b.X, b.Y, s)};
    for (size_t i = 1; i < t.size(); ++i) {
        const double m = (t[i - 1] + t[i]) / 2;
        cells.insert(CellAt(a.X + m * dx, a.Y + m * dy, s));
    }
    return cells;
}

// Dense points of a curve.
template <class F> std::vector<TDPoint> Samples(F point, int32_t n) {
    std::vector<TDPoint> pts;
    for (int32_t i = 0; i <= n; ++i)
        pts.push_back(point(static_cast<double>(i) / n));
    return pts;
}

// Every cell a curve runs through is there, and every cell there lies within half a step of the
// curve (on both axes: the cells beside a crossing).
void ExpectCurveCells(const std::set<TCell>& got, const std::vector<TDPoint>& curve, double s) {
    for (const TDPoint& p : curve)
        EXPECT_TRUE(got.count(CellAt(p.X, p.Y, s))) << p.X << " " << p.Y;
    for (const TCell& c : got) {
        const double x1 = c.first * s, y1 = c.second * s;
        // With s 10, cell (1, 0) needs some sample with x from 5 to 25 and y from -5 to 15; the
        // 1e-6 absorbs rounding at those limits.
        const bool near = std::any_of(curve.begin(), curve.end(), [&](const TDPoint& p) {
            return p.X >= x1 - s / 2 - 1e-6 && p.X <= x1 + 1.5 * s + 1e-6 && p.Y >= y1 - s / 2 - 1e-6 &&
                   p.Y <= y1 + 1.5 * s + 1e-6;
        });
        EXPECT_TRUE(near) << c.first << " " << c.second;
    }
}

} // namespace

TEST(PolyOci0, CellKeysCarryTheOffsetInsideTheTruncation) {
    struct Case {
        double v;
        uint16_t key;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, 32768},      {99.9, 32768},    {100, 32769},      {-0.5, 32767}, {-100, 32767},
        {-100.5, 32766}, {3276700, 65535}, {3276800, 0},      {nan, 0},      {1e300, 65535},
        {-1e300, 0},     {-3276800, 0},    {-3276900, 65535},
    };
    TPolyOci oci(100);
    for (const auto& c : cases) {
        const TOkoID id = oci.XYOkoID({c.v, 250});
        EXPECT_EQ(id.x, c.key) << c.v;
        EXPECT_EQ(id.y, 32770) << c.v;
    }
    EXPECT_EQ(oci.XYOkoID({150, 250}).L(), (32769u << 16) | 32770u);
    const TDPoint corner = oci.OkoIDXY(TOkoID::Of(32769, 32766));
    EXPECT_DOUBLE_EQ(corner.X, 100);
    EXPECT_DOUBLE_EQ(corner.Y, -200);
}

// DKrok is 1 / step, Hkrok half the step and MaxLimSour 32767 steps, so a step of 20 gives 655340.
// SetKrok has to refresh them together with the corner offsets in cqPom.
TEST(PolyOci0, StepSetterRecomputesTheDerivedValues) {
    TPolyOci oci(100);
    EXPECT_DOUBLE_EQ(oci.DKrok(), 0.01);
    EXPECT_DOUBLE_EQ(oci.Hkrok(), 50);
    EXPECT_DOUBLE_EQ(oci.MaxLimSour(), 3276700);
    oci.SetKrok(20);
    EXPECT_DOUBLE_EQ(oci.Krok(), 20);
    EXPECT_DOUBLE_EQ(oci.DKrok(), 0.05);
    EXPECT_DOUBLE_EQ(oci.Hkrok(), 10);
    EXPECT_DOUBLE_EQ(oci.MaxLimSour(), 655340);
    const TDPoint expected[4] = {{10, 10}, {-10, 10}, {-10, -10}, {10, -10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(oci.cqPom()[i].X, expected[i].X) << i;
        EXPECT_DOUBLE_EQ(oci.cqPom()[i].Y, expected[i].Y) << i;
    }
}

// AddIDO puts a new identifier at the end and reports the old position for a known one, so adding
// 5, 9, 5, 2 gives positions 0, 1, 0, 2. Deleting closes the gap, which makes positions read
// earlier stale.
TEST(PolyOci0, ListKeepsEachIdentifierOnceAndWalks) {
    TListPolyID l(7);
    int32_t ind = -9;
    EXPECT_TRUE(l.AddIDO(5, ind));
    EXPECT_EQ(ind, 0);
    l.AddIDO(9, ind);
    l.AddIDO(5, ind);
    EXPECT_EQ(ind, 0);
    l.AddIDO(2, ind);
    EXPECT_EQ(l.Count(), 3);
    EXPECT_TRUE(l.IndexIDO(2, ind));
    EXPECT_EQ(ind, 2);
    EXPECT_FALSE(l.IndexIDO(4, ind));
    EXPECT_EQ(ind, -1);
    EXPECT_EQ(l.GetIDO(3), -1);
    EXPECT_EQ(l.GetIDO(-1), -1);

    std::vector<int32_t> walked;
    for (l.First(); !l.eof; l.Next())
        walked.push_back(l.ActIDO);
    EXPECT_EQ(walked, (std::vector<int32_t>{5, 9, 2}));

    EXPECT_TRUE(l.DelIDO(9, ind));
    EXPECT_EQ(ind, 1);
    EXPECT_FALSE(l.DelIDO(9, ind));
    EXPECT_EQ(l.GetIDO(1), 2) << "the list is packed";
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    EXPECT_EQ(l.FInd, -1);
    EXPECT_TRUE(l.eof);

    // A long list answers the same.
    for (int32_t id = 0; id < 100; ++id)
        l.AddIDO(id * 7, ind);
    // 350 is 50 * 7, so it already sits at position 50. Deleting 7 from position 1 moves it to 49,
    // and 7 added again goes to the end, position 99.
    l.AddIDO(350, ind);
    EXPECT_EQ(ind, 50);
    EXPECT_EQ(l.Count(), 100);
    EXPECT_TRUE(l.DelIDO(7, ind));
    EXPECT_FALSE(l.IndexIDO(7, ind));
    EXPECT_TRUE(l.IndexIDO(350, ind));
    EXPECT_EQ(ind, 49);
    l.AddIDO(7, ind);
    EXPECT_EQ(ind, 99);
    l.Clear();
    EXPECT_FALSE(l.IndexIDO(350, ind));
}

// AddObj creates a missing cell and DelObj removes the cell it empties. FindOko with stFind
// answers nullptr for a missing cell, while stCreate adds an empty one that counts like the
// others.
TEST(PolyOci0, CellsAppearWithTheirFirstObjectAndGoWithTheirLast) {
    TPolyOci oci(10);
    const TOkoID a = TOkoID::Of(5, 9), b = TOkoID::Of(5, 3), c = TOkoID::Of(4, 60000);
    EXPECT_EQ(oci.FindOko(a, stFind), nullptr);
    EXPECT_TRUE(oci.AddObj(1, a));
    EXPECT_TRUE(oci.AddObj(1, a));
    EXPECT_EQ(oci.FindOko(a, stFind)->Count(), 1) << "the same object twice is one entry";
    oci.AddObj(2, b);
    oci.AddObj(3, c);
    oci.AddObj(4, a);
    EXPECT_EQ(oci.Count(), 3);

    std::vector<uint32_t> keys;
    for (oci.First(); !oci.Eof(); oci.Next())
        keys.push_back(oci.ActOko()->FID);
    EXPECT_EQ(keys, (std::vector<uint32_t>{c.L(), b.L(), a.L()})) << "by x, then y";

    EXPECT_FALSE(oci.DelObj(9, a));
    EXPECT_FALSE(oci.DelObj(1, TOkoID::Of(1, 1)));
    EXPECT_TRUE(oci.DelObj(1, a));
    EXPECT_EQ(oci.Count(), 3);
    EXPECT_TRUE(oci.DelObj(4, a));
    EXPECT_EQ(oci.Count(), 2) << "the emptied cell is removed";
    EXPECT_EQ(oci.FindOko(a, stFind), nullptr);
    EXPECT_TRUE(oci.FindOko(b, stFind) != nullptr);

    TListPolyID* made = oci.FindOko(a, stCreate);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->FID, a.L());
    EXPECT_EQ(made->Count(), 0);
    EXPECT_EQ(oci.Count(), 3);

    oci.Clear();
    EXPECT_EQ(oci.Count(), 0);
    oci.First();
    EXPECT_TRUE(oci.Eof());
}

// From x 5 to 35 with step 10 the line takes columns 0 to 3. Removing object 7 leaves 8 in those
// cells, so they stay until 8 goes too.
TEST(PolyOci0, ListPolyRegistersAnObjectInEveryCellOfTheList) {
    TPolyOci oci(10);
    TListPolyID lo;
    oci.LineOci({5, 5}, {35, 5}, 0, lo);
    ASSERT_EQ(lo.Count(), 4);
    oci.AddListPoly(7, lo);
    oci.AddListPoly(8, lo);
    EXPECT_EQ(oci.Count(), 4);
    for (int32_t i = 0; i < lo.Count(); ++i)
        EXPECT_EQ(oci.FindOko(TOkoID::FromL(static_cast<uint32_t>(lo.GetIDO(i))), stFind)->Count(), 2);
    oci.DelListPoly(7, lo);
    EXPECT_EQ(oci.Count(), 4);
    oci.DelListPoly(8, lo);
    EXPECT_EQ(oci.Count(), 0);
}

// Cell (1, 2) packs to 65536 + 2 = 65538. The last line gives the total of entries, 7 + 1, and the
// size of the fullest cell, 7; the return value is that total.
TEST(PolyOci0, ListOciDumpsCellsFiveIdentifiersToALine) {
    TPolyOci oci(1);
    for (int32_t id = 1; id <= 7; ++id)
        oci.AddObj(id * 10, TOkoID::Of(1, 2));
    oci.AddObj(3, TOkoID::Of(65535, 65535));
    std::vector<std::string> ss{"before"};
    EXPECT_EQ(oci.ListOci(&ss), 8);
    const std::vector<std::string> expected{
        "before", "ID:65538", " 10 20 30 40 50", " 60 70", "ID:4294967295", " 3", "celkem 8 maximum 7",
    };
    EXPECT_EQ(ss, expected);
    EXPECT_EQ(oci.ListOci(nullptr), 0);
}

// For a segment this short the tolerance spreads to four diagonal points: 15 - 6 = 9 and 15 + 6 =
// 21 lie in cells 0 and 2. With tolerance 2 the points at 13 and 17 stay in cell 1.
TEST(PolyOci0, ShortSegmentTakesItsCellAndTheFourDiagonalCells) {
    TPolyOci oci(10);
    TListPolyID lo;
    oci.LineOci({15, 15}, {15.0005, 15.0005}, 6, lo);
    EXPECT_EQ(Cells(lo), (std::set<TCell>{{1, 1}, {2, 2}, {2, 0}, {0, 0}, {0, 2}}));
    lo.Clear();
    oci.LineOci({15, 15}, {15, 15}, 2, lo);
    EXPECT_EQ(Cells(lo), (std::set<TCell>{{1, 1}}));
}

TEST(PolyOci0, SegmentOnAGridLineTakesTheCellsOnTheMidpointsSide) {
    TPolyOci oci(100);
    TListPolyID lo;
    oci.LineOci({10, 100}, {290, 100}, 0, lo);
    EXPECT_EQ(Cells(lo), (std::set<TCell>{{0, 1}, {1, 1}, {2, 1}}));
    lo.Clear();
    oci.LineOci({200, 350}, {200, 50}, 0, lo);
    EXPECT_EQ(Cells(lo), (std::set<TCell>{{2, 0}, {2, 1}, {2, 2}, {2, 3}}));
}

TEST(PolyOci0, SegmentTakesEveryCellItRunsThrough) {
    struct Case {
        TDPoint a, b;
        double tol, step;
    };
    const Case cases[] = {
        {{3, 7}, {247, 118}, 0, 100},
        {{247, 118}, {3, 7}, 0, 100},
        {{-351.5, 20.25}, {-12.75, -233.125}, 4, 100},
        {{-12.75, -233.125}, {-351.5, 20.25}, 4, 100},
        {{-250.5, 13.3}, {170.25, 61.7}, 0, 100},
        {{170.25, 61.7}, {-250.5, 13.3}, 0, 100},
        {{5.3, -1.7}, {5.35, 48.9}, 0.3, 1},
        {{0.37, 0.41}, {9.63, 3.29}, 0.5, 0.7},
        {{-0.37, 9.41}, {-9.63, -3.29}, 0, 0.7},
    };
    for (const auto& c : cases) {
        TPolyOci oci(c.step);
        TListPolyID lo;
        oci.LineOci(c.a, c.b, c.tol, lo);
        const double dx = c.b.X - c.a.X, dy = c.b.Y - c.a.Y, len = std::hypot(dx, dy);
        // The tolerance lengthens the segment at both ends along its direction, so the expected
        // cells come from the moved ends. Dividing by len needs cases of nonzero length.
        const TDPoint a{c.a.X - dx / len * c.tol, c.a.Y - dy / len * c.tol};
        const TDPoint b{c.b.X + dx / len * c.tol, c.b.Y + dy / len * c.tol};
        EXPECT_EQ(Cells(lo), SegmentCells(a, b, c.step)) << c.a.X << " " << c.a.Y << " " << c.b.X;
    }
}

// About 40000 vertical and 40000 horizontal lines are crossed, more than 16 bits can count.
// Coordinates stay within 32768 steps of the origin, so no key wraps and distinct cells keep
// distinct keys.
TEST(PolyOci0, SegmentCrossingMoreThan65536GridLinesIsComplete) {
    TPolyOci oci(1);
    TListPolyID lo;
    const TDPoint a{-19999.7, -19999.2}, b{19999.6, 19998.9};
    oci.LineOci(a, b, 0, lo);
    const std::set<TCell> expected = SegmentCells(a, b, 1);
    EXPECT_GT(expected.size(), 70000u);
    EXPECT_EQ(Cells(lo), expected);
}

// Curves take cells from their grid crossings. This circle spans 40 to 60 on both axes and crosses
// none, whereas a segment inside one cell does take that cell.
TEST(PolyOci0, CircleCrossingNoGridLineTakesNoCell) {
    TPolyOci oci(100);
    TListPolyID lo;
    oci.AddCircle({50, 50}, 10, lo);
    EXPECT_EQ(lo.Count(), 0);
    oci.AddArc3B({60, 50}, {50, 60}, {40, 50}, lo);
    EXPECT_EQ(lo.Count(), 0);
}

// Radius 50 about (100, 100) meets the grid lines at (100, 50), (100, 150), (50, 100) and (150,
// 100), and the cells on both sides of these points are the four expected. A negative radius gives
// the same result. In the last case four corners with four cells each make 16, less four shared
// ones, so 12.
TEST(PolyOci0, CircleCellsBesideTheCrossings) {
    struct Case {
        TDPoint S;
        double r;
        std::set<TCell> cells;
    };
    const Case cases[] = {
        // Crossings in the middle of the cell edges.
        {{100, 100}, 50, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {{100, 100}, -50, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        // Touching the four edges of its cell: the cell and the cells beyond the touched edges.
        {{150, 150}, 50, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}},
        // Crossings on grid corners take the four cells around each.
        {{0, 0},
         100,
         {{0, -1},
          {1, -1},
          {0, 0},
          {1, 0},
          {-2, -1},
          {-1, -1},
          {-2, 0},
          {-1, 0},
          {-1, 1},
          {0, 1},
          {-1, -2},
          {0, -2}}},
    };
    for (const auto& c : cases) {
        TPolyOci oci(100);
        TListPolyID lo;
        oci.AddCircle(c.S, c.r, lo);
        EXPECT_EQ(Cells(lo), c.cells) << c.S.X << " " << c.r;
    }
}

TEST(PolyOci0, CircleTakesEveryCellOfItsLine) {
    TPolyOci oci(10);
    TListPolyID lo;
    const TDPoint S{-13.7, 21.3};
    const double r = 37.9;
    oci.AddCircle(S, r, lo);
    ExpectCurveCells(Cells(lo),
                     Samples(
                         [&](double u) {
                             return TDPoint{S.X + r * std::cos(u * Pi2), S.Y + r * std::sin(u * Pi2)};
                         },
                         20000),
                     10);
}

TEST(PolyOci0, ArcTakesTheCellsOfItsSweepOnly) {
    struct Case {
        TDPoint P1, P2, P3;
    };
    const double r = 43.3;
    auto on = [r](double a) { return TDPoint{7.1 + r * std::cos(a), -3.9 + r * std::sin(a)}; };
    const Case cases[] = {
        {on(0.3), on(1.0), on(2.2)}, // counter-clockwise
        {on(2.2), on(1.0), on(0.3)}, // clockwise: the same arc
        {on(5.5), on(0.4), on(1.9)}, // through the east
        {on(1.0), on(3.5), on(6.0)}, // the long way round
    };
    for (const auto& c : cases) {
        TPolyOci oci(10);
        TListPolyID lo;
        oci.AddArc3B(c.P1, c.P2, c.P3, lo);
        double a1 = std::atan2(c.P1.Y + 3.9, c.P1.X - 7.1), a3 = std::atan2(c.P3.Y + 3.9, c.P3.X - 7.1);
        double a2 = std::atan2(c.P2.Y + 3.9, c.P2.X - 7.1);
        // Sweep from the start that runs through the middle point.
        auto norm = [](double a) { return std::fmod(std::fmod(a, Pi2) + Pi2, Pi2); };
        double from = a1, sweep = norm(a3 - a1);
        // With the points at 2.2, 1.0 and 0.3, the counter-clockwise sweep from P1 to P3 is 4.383,
        // but P2 lies 5.083 along, outside it. The arc therefore runs from P3 to P1, from 0.3 over
        // 1.9.
        if (norm(a2 - a1) > sweep) {
            from = a3;
            sweep = norm(a1 - a3);
        }
        ExpectCurveCells(Cells(lo), Samples([&](double u) { return on(from + u * sweep); }, 20000), 10);
    }
}

// Three points on one straight line define no circle. The line passes through the grid corner (10,
// 10), and taking the expected cells from LineOci settles that tie the same way on both sides.
TEST(PolyOci0, ArcWithoutACircleTakesTheCellsOfItsChords) {
    TPolyOci oci(10);
    TListPolyID lo, chords;
    oci.AddArc3B({1, 1}, {15, 15}, {35, 35}, lo);
    oci.LineOci({1, 1}, {15, 15}, 0, chords);
    oci.LineOci({15, 15}, {35, 35}, 0, chords);
    EXPECT_EQ(Cells(lo), Cells(chords));
}

TEST(PolyOci0, EllipticArcTakesTheCellsOfItsSweep) {
    struct Case {
        double st, sw;
    };
    const Case cases[] = {{0.5, 2.0}, {2.5, -2.0}, {0, Pi2}, {5.0, 2.5}};
    const TDPoint S{-40.3, 17.7};
    const double a = 61.3, b = 23.9, rot = 0.37;
    // The start and sweep are angles on the unit circle, before T scales it by a and b, turns it
    // and moves it to S.
    const T2DTransf T = MakeTransfRS(S.X, S.Y, a, b, rot);
    for (const auto& c : cases) {
        TPolyOci oci(10);
        TListPolyID lo;
        oci.AddElArc(S, a, b, rot, c.st, c.sw, lo);
        // A negative sweep covers the same points from its other end: 2.5 with -2.0 becomes 0.5
        // with 2.0, the first case.
        const double from = c.sw < 0 ? c.st + c.sw : c.st, sweep = std::fabs(c.sw);
        ExpectCurveCells(
            Cells(lo),
            Samples(
                [&](double u) {
                    return TransformDP(T, {std::cos(from + u * sweep), std::sin(from + u * sweep)});
                },
                20000),
            10);
    }
    TPolyOci oci(10);
    TListPolyID forward, backward;
    oci.AddElArc(S, a, b, rot, 0.5, 2.0, forward);
    oci.AddElArc(S, a, b, rot, 2.5, -2.0, backward);
    EXPECT_EQ(Cells(forward), Cells(backward));
}

// The calls share a list that is not cleared in between, so a cell added by any of them fails the
// final count.
TEST(PolyOci0, GeometryWithoutNumbersTakesNoCell) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TPolyOci oci(10);
    TListPolyID lo;
    oci.LineOci({0, 0}, {nan, 5}, 0, lo);
    oci.LineOci({0, 0}, {inf, 5}, 0, lo);
    oci.AddCircle({0, 0}, nan, lo);
    oci.AddCircle({inf, 0}, 5, lo);
    EXPECT_EQ(lo.Count(), 0);
}
