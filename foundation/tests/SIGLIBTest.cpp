/*
 * Checks the geometry helpers on points, boxes and vectors, mostly at their edges: rounding and
 * clipping to integers, undefined markers, NaN, empty boxes, touching boxes, overflow and ties.
 * The tests share no state. Box literals list X1, Y1, X2, Y2.
 */
#include "foundation/SIGLIB.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;

TEST(SIGLIB, IntegerConversionRoundsHalvesToEvenAndClips) {
    struct Case {
        TDPoint in;
        TLPoint l;
        TPoint dev;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Logical points clip at
    // 2147483647 either way, so even -2147483648 is raised by one; device points clip at
    // 2147483000. NaN goes to the upper limit.
    const Case cases[] = {
        {{3e9, -3e9}, {2147483647, -2147483647}, {2147483000, -2147483000}},
        {{2.5, 3.5}, {2, 4}, {2, 4}},
        {{-2.5, -3.5}, {-2, -4}, {-2, -4}},
        {{NAN, 2147483647.4}, {2147483647, 2147483647}, {2147483000, 2147483000}},
        {{-2147483648.0, 2147483647.6}, {-2147483647, 2147483647}, {-2147483000, 2147483000}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DPointToLPoint(c.in), c.l) << c.in.X << "," << c.in.Y;
        EXPECT_EQ(DPointToPoint(c.in), c.dev) << c.in.X << "," << c.in.Y;
    }
}

TEST(SIGLIB, UndefinedPointIsTestedOnY) {
    // The marker counts in Y alone; in X it is an ordinary coordinate.
    EXPECT_TRUE(IsUndefDPoint({5, -2147483647.0}));
    EXPECT_FALSE(IsUndefDPoint({-2147483647.0, 5}));
    EXPECT_TRUE(IsUndefLPoint(UndefLPoint));
    EXPECT_EQ(UndefCoordL, -2147483647);
    // The marker is one above INT32_MIN, so negating it still fits in 32 bits.
    EXPECT_NE(UndefCoordL, INT32_MIN);
    EXPECT_DOUBLE_EQ(SegLength({{1, 1}, UndefDPoint}), 0);
    EXPECT_DOUBLE_EQ(SegLength({{0, 0}, {3, 4}}), 5);
}

TEST(SIGLIB, EmptyBoxesGrowByTheirFirstPoint) {
    TLRect l;
    ClearLRect(l);
    LRectIncludeXY(5, 7, l);
    EXPECT_TRUE(EqualLRect(l, SetLRect(5, 7, 5, 7)));
    TLRect l2;
    // The empty box is inside out, lower edges at the maximum and upper ones at the minimum, so
    // the first point replaces all four.
    InitLRectEmpty(l2);
    EXPECT_TRUE(EqualLRect(l2, SetLRect(2147483647, 2147483647, -2147483647, -2147483647)));

    TDRect d;
    InitDRectEmpty(d);
    EXPECT_TRUE(IsDRectEmpty(d));
    DRectIncludePt({1, 2}, d);
    EXPECT_FALSE(IsDRectEmpty(d)) << "a one-point box is not empty";
    EXPECT_DOUBLE_EQ(d.X1, 1);
    EXPECT_DOUBLE_EQ(d.Y2, 2);

    // Comparisons with NaN are false, so a plain "smaller than" test would never replace these
    // edges; the point has to be taken all the same.
    TDRect n{NAN, NAN, NAN, NAN};
    DRectIncludeXY(n, 3, 4);
    EXPECT_DOUBLE_EQ(n.X1, 3);
    EXPECT_DOUBLE_EQ(n.Y2, 4);

    TWRect w;
    InitWRectEmpty(w);
    // The low word is X, here 5, and the high word is Y, 7.
    WRectInclude(0x00070005, w);
    EXPECT_EQ(w.X1, 5);
    EXPECT_EQ(w.Y1, 7);
    EXPECT_EQ(w.X2, 5);
}

TEST(SIGLIB, BoxAlgebra) {
    TDRect c;
    EXPECT_TRUE(IntersectDRect({0, 0, 1, 1}, {1, 0, 2, 1}, c)) << "touching boxes intersect";
    EXPECT_DOUBLE_EQ(c.X2 - c.X1, 0);
    EXPECT_FALSE(IntersectDRect({0, 0, 1, 1}, {1.5, 0, 2, 1}, c));

    TLRect u = SetLRect(0, 0, 1, 1);
    LRectUnion(SetLRect(-2147483647, 5, 9, 9), u);
    EXPECT_TRUE(EqualLRect(u, SetLRect(0, 0, 1, 1))) << "a source starting at the marker is skipped";
    LRectUnion(SetLRect(3, 4, 5, 6), u);
    EXPECT_TRUE(EqualLRect(u, SetLRect(0, 0, 5, 6)));

    // Adding the two edges would overflow 32 bits. The expected value is twice 1073741823, as when
    // each edge is halved before adding, and so one below the edge.
    TLPoint m = LRectCenter(SetLRect(2147483647, 0, 2147483647, 0));
    EXPECT_EQ(m.X, 2147483646);

    // Maps (x, y) to (-y, -x). Negation reverses the order, so the old Y2 of 5 becomes the new X1
    // of -5 and the box stays ordered.
    TDRect s = DRectSwapNeg({1, 2, 3, 5});
    EXPECT_DOUBLE_EQ(s.X1, -5);
    EXPECT_DOUBLE_EQ(s.X2, -2);
    EXPECT_DOUBLE_EQ(s.Y1, -3);
    EXPECT_DOUBLE_EQ(s.Y2, -1);

    TDRect r{3, 4, 1, NAN};
    NormDRect(r);
    EXPECT_DOUBLE_EQ(r.X1, 1);
    EXPECT_TRUE(std::isnan(r.Y1));
    EXPECT_DOUBLE_EQ(r.Y2, 4);

    EXPECT_TRUE(LPointInLRect({2, 2}, SetLRect(3, 3, 1, 1))) << "corners of the copy are ordered";
    // Points slightly outside still count: 5e-9 beyond the edge is accepted and 2e-8 is not.
    EXPECT_TRUE(DPointInDRect({1 + 5e-9, 0}, {0, 0, 1, 1}));
    EXPECT_FALSE(DPointInDRect({1 + 2e-8, 0}, {0, 0, 1, 1}));
    // With radius 0 even a far point is inside; with radius 1 the distance of 2 is too much.
    EXPECT_TRUE(DPointInCircle({100, 100}, {{0, 0}, 0}));
    EXPECT_FALSE(DPointInCircle({2, 0}, {{0, 0}, 1}));
    EXPECT_TRUE(DRectWithin({1, 1, 2, 2}, {0, 0, 2, 2}));
    EXPECT_TRUE(DRectsOverlap({0, 0, 1, 1}, {1, 1, 2, 2}));

    TDPoint corners[4];
    // Corner 0 is (X1, Y2) and corner 2 the opposite one, (X2, Y1).
    DRectCorners({1, 2, 3, 4}, corners);
    EXPECT_EQ(corners[0], (TDPoint{1, 4}));
    EXPECT_EQ(corners[2], (TDPoint{3, 2}));

    TDPoint ring[5] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}};
    TDRect b = DRectOfPoints({4, ring});
    EXPECT_DOUBLE_EQ(b.X2, 4);
    EXPECT_DOUBLE_EQ(b.Y2, 2);
    EXPECT_TRUE(IsDRectEmpty(DRectOfPoints({-1, ring})));
}

TEST(SIGLIB, MeasuresAndVectors) {
    // Squaring 3e300 would exceed the range of a double, so a plain root of squares would give
    // infinity.
    EXPECT_DOUBLE_EQ(DistDP({0, 0}, {3e300, 4e300}), 5e300) << "overflow-safe";
    // The difference is twice the int32_t maximum, so it cannot be taken in 32 bits.
    EXPECT_DOUBLE_EQ(DistLP({-2147483647, 0}, {2147483647, 0}), 4294967294.0);
    // Straight down is 270 degrees and not -90.
    EXPECT_DOUBLE_EQ(AzimuthDP({0, 0}, {0, -1}), 1.5 * M_PI);
    // The last point is 0.0005 from the first and counts as the closing one. Left in, it would
    // pull the X mean down to about 0.8.
    TDPoint square[5] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0.0005, 0}};
    TDPoint mean = PolyMeanPoint(square, 5);
    EXPECT_DOUBLE_EQ(mean.X, 1);
    EXPECT_DOUBLE_EQ(mean.Y, 1);
    TDPoint open[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 8}};
    EXPECT_DOUBLE_EQ(PolyMeanPoint(open, 4).Y, 3);
    EXPECT_EQ(PolyMeanPoint(open, 0), (TDPoint{0, 0}));

    TDPoint z = MulComplexDP({0, 1}, {0, 1});
    EXPECT_DOUBLE_EQ(z.X, -1);
    // Multiplies the first and third and adds the second: (0, 1) * (1, 0) + (10, 10) = (10, 11).
    TDPoint placed = MulAddComplexDP({0, 1}, {10, 10}, {1, 0});
    EXPECT_DOUBLE_EQ(placed.X, 10);
    EXPECT_DOUBLE_EQ(placed.Y, 11);

    TDPoint b = BisectorDP({1, 0}, {0, 1});
    EXPECT_NEAR(b.X, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(b.Y, std::sqrt(0.5), 1e-12);
    TDPoint opp = BisectorDP({1, 0}, {-1, 0});
    EXPECT_NEAR(opp.X, 0, 1e-12);
    EXPECT_NEAR(opp.Y, 1, 1e-12) << "opposite vectors give U turned by +90 degrees";
    // The plain bisector would point to (0.7, -0.7), right of U, so the result has to be turned to
    // the other side.
    TDPoint left = BisectorLeftDP({1, 0}, {0, -1});
    EXPECT_GT(left.Y, 0) << "always to the left of U";
}

TEST(SIGLIB, NearestCtrlPointPrefersLaterVertexOnTie) {
    // Entries 0 to 7 go round the box with corners at even indexes and side middles at odd ones;
    // entry 9 is the centre.
    TDPoint frame[10] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {}, {1, 1}};
    TDPoint dirDist;
    double d2, d1;
    EXPECT_EQ(NearestCtrlPoint({1, 1}, frame, dirDist, d2, d1), 0) << "all four corners tie";
    EXPECT_EQ(NearestCtrlPoint({1.9, 1.9}, frame, dirDist, d2, d1), 4);
    // Y holds the distance to the chosen corner, about 0.141. Below, d1 is the distance from the
    // point to the centre and d2 that from a corner to the centre.
    EXPECT_NEAR(dirDist.Y, std::hypot(0.1, 0.1), 1e-12);
    EXPECT_DOUBLE_EQ(d1, DistDP({1.9, 1.9}, {1, 1}));
    EXPECT_DOUBLE_EQ(d2, DistDP({2, 0}, {1, 1}));
}

TEST(SIGLIB, LimXYZIgnoresUndefinedHeight) {
    TLimXYZ l;
    InitLimXYZ(l);
    // X and Y are taken although the height is undefined; the Z limits keep their inside-out start
    // values until 300 arrives.
    LimXYZInclude(l, {1, 2, UndefHeight});
    EXPECT_DOUBLE_EQ(l.MaxZ, -99999999);
    EXPECT_DOUBLE_EQ(l.MinZ, 99999999);
    EXPECT_DOUBLE_EQ(l.MaxX, 1);
    LimXYZInclude(l, {1, 2, 300});
    EXPECT_DOUBLE_EQ(l.MaxZ, 300);
}
