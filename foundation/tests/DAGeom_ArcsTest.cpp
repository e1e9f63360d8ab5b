/*
 * Checks the circle, arc and ellipse routines on shapes whose answers are known exactly, and the
 * nearest point of an ellipse against a dense search. An arc is given by start, a point on the way
 * and end, and their order fixes its direction; where a radius has a sign, negative means
 * clockwise. The intersection tests fill a TPrusElemRec, often through Elements, and the routine
 * writes its results into the same record. PrusDvouElem comes last, taking pairs of mixed kinds
 * and adding tolerance at the arc ends to what the routines tested before it give.
 */
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"
#include "foundation/tests/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarvo;

namespace {

using std::numbers::pi;
// The sine and cosine of 45 degrees, about 0.7071, so (r2, r2) is the middle of the unit circle's
// first quarter.
const double r2 = std::sqrt(0.5);

// Every test starts at the default centimetre rounding (RTol 0.005).
class DAGeomArcs : public ::testing::Test {
protected:
    // The tolerance decides whether circles touch or ends coincide, so a rounding type left by
    // another test would change the counts below.
    void SetUp() override { ResetRoundState(); }
    void TearDown() override { ResetRoundState(); }
};

::testing::AssertionResult BoxNear(const TDRect& a, const TDRect& b, double tol = 1e-9) {
    // Compares the four sides one by one. A NaN in either box fails, because its comparison with
    // tol is false.
    if (std::fabs(a.X1 - b.X1) <= tol && std::fabs(a.Y1 - b.Y1) <= tol && std::fabs(a.X2 - b.X2) <= tol &&
        std::fabs(a.Y2 - b.Y2) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << a.X1 << ", " << a.Y1 << ")–(" << a.X2 << ", " << a.Y2 << ")";
}

// The upper half of the unit circle, counter-clockwise from east to west.
const TDPoint east{1, 0}, north{0, 1}, west{-1, 0}, south{0, -1};

// Copies the points in order into A1 to A3 and B1 to B3. A list may hold at most three points, as
// there are three slots each. A shorter one leaves the rest at their initial values, and an empty
// one suits ek_CircleSR, whose centre and radius the caller sets afterwards.
TPrusElemRec Elements(int32_t kindA, std::initializer_list<TDPoint> a, int32_t kindB,
                      std::initializer_list<TDPoint> b) {
    TPrusElemRec r;
    r.KindA = kindA;
    r.KindB = kindB;
    TDPoint* pa[3] = {&r.A1, &r.A2, &r.A3};
    TDPoint* pb[3] = {&r.B1, &r.B2, &r.B3};
    int i = 0;
    for (const TDPoint& p : a)
        *pa[i++] = p;
    // B's points start again at its first slot.
    i = 0;
    for (const TDPoint& p : b)
        *pb[i++] = p;
    return r;
}

} // namespace

// The two results are the angles from the first to the second point and from the second to the
// third. They are positive in both directions, so swapping the outer points just swaps the
// results.
TEST_F(DAGeomArcs, UhlyOblouk3B) {
    double first = 0, second = 0;
    // A quarter and a half of the unit circle, clockwise and counter-clockwise alike.
    EXPECT_TRUE(UhlyOblouk3B({1, 0}, {0, 1}, {0, -1}, first, second));
    EXPECT_NEAR(first, pi / 2, 1e-12);
    EXPECT_NEAR(second, pi, 1e-12);
    EXPECT_TRUE(UhlyOblouk3B({0, -1}, {0, 1}, {1, 0}, first, second));
    EXPECT_NEAR(first, pi, 1e-12);
    EXPECT_NEAR(second, pi / 2, 1e-12);
    // Three points on a line have no centre to measure angles at. The function then returns false
    // and leaves chord lengths in place of angles, so the result must be tested before the values
    // are used as radians.
    EXPECT_FALSE(UhlyOblouk3B({0, 0}, {3, 4}, {6, 8}, first, second)) << "collinear: the chords";
    EXPECT_DOUBLE_EQ(first, 5);
    EXPECT_DOUBLE_EQ(second, 5);
}

TEST_F(DAGeomArcs, StredKr3B) {
    int32_t status = 99;
    double r;
    TDPoint c;
    // From (0, 0) over (1, 1) to (2, 0) the path turns right, so the radius is -1. The same points
    // in reverse give +1.
    StredKr3B({0, 0}, {1, 1}, {2, 0}, status, r, c);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(PointNear(c, {1, 0}));
    EXPECT_NEAR(r, -1, 1e-12) << "clockwise";
    StredKr3B({2, 0}, {1, 1}, {0, 0}, status, r, c);
    EXPECT_NEAR(r, 1, 1e-12);

    struct Case {
        TDPoint p1, p2, p3;
        int32_t status;
    };
    // The status names the reason: -1 when the first two points coincide, -2 when the last two do,
    // -3 when the points are collinear or the first equals the third.
    const Case cases[] = {
        {{1, 1}, {1, 1}, {2, 0}, -1},
        {{0, 0}, {1, 1}, {1, 1}, -2},
        {{0, 0}, {1, 1}, {2, 2}, -3},
        {{0, 0}, {1, 1}, {0, 0}, -3},
    };
    for (const auto& k : cases) {
        status = 0;
        // The failure is reported twice: the exception carries the status, and the output argument
        // already holds it when the handler runs. It was set to 0 before the call, so the check
        // proves that it was written.
        try {
            StredKr3B(k.p1, k.p2, k.p3, status, r, c);
            ADD_FAILURE() << "no circle must raise";
        } catch (const EStredKr3B& e) {
            EXPECT_EQ(e.Status(), k.status);
            EXPECT_EQ(status, k.status);
            // Binding to the base shows that a handler for platform::Exception also catches this
            // error and gets a message.
            const platform::Exception& base = e;
            EXPECT_FALSE(base.Message().empty());
        }
    }
}

TEST_F(DAGeomArcs, Limits) {
    TDRect box;
    double r;
    TDPoint c;
    // The centre is (2, 2) and the radius 1, so the box runs from 1 to 3 both ways although none
    // of the points touches its lower side.
    LimitKruznice3B({3, 2}, {2, 3}, {1, 2}, box, r, c);
    EXPECT_TRUE(BoxNear(box, {1, 1, 3, 3}));
    LimitKruznice3B({0, 0}, {1, 1}, {3, 3}, box, r, c);
    EXPECT_TRUE(BoxNear(box, {0, 0, 3, 3})) << "no circle: the three points";

    struct Case {
        const char* name;
        TDPoint s, m, e;
        TDRect box;
    };
    // The box grows to the circle's extreme in each axis direction the arc passes. The ends (0.6,
    // 0.8) and (0.8, 0.6) show why the ends aren't enough: taken the short way the box is 0.6 to
    // 0.8, taken round through west it is the whole circle.
    const Case cases[] = {
        {"upper half", east, north, west, {-1, 0, 1, 1}},
        {"upper half clockwise", west, north, east, {-1, 0, 1, 1}},
        {"first quarter", east, {r2, r2}, north, {0, 0, 1, 1}},
        {"three quarters", east, west, south, {-1, -1, 1, 1}},
        {"lower half", west, south, east, {-1, -1, 1, 0}},
        {"round from the first quarter", {0.6, 0.8}, west, {0.8, 0.6}, {-1, -1, 1, 1}},
        {"inside the first quarter", {0.8, 0.6}, {r2, r2}, {0.6, 0.8}, {0.6, 0.6, 0.8, 0.8}},
        {"round from the third quarter", {-0.8, -0.6}, east, {-0.6, -0.8}, {-1, -1, 1, 1}},
        {"no circle", {0, 0}, {1, 1}, {3, 3}, {0, 0, 3, 3}},
    };
    for (const auto& k : cases) {
        LimitOblouk3B(k.s, k.m, k.e, box, r, c);
        EXPECT_TRUE(BoxNear(box, k.box)) << k.name;
    }

    // The elliptic arc x²/4 + y² = 1.
    const T2DTransf t = MakeTransfRS(0, 0, 2, 1, 0);
    // The arguments after the transform are the sweep and then the start angle. A sweep of -pi/2
    // from pi/2 covers the same quarter as pi/2 from 0.
    EXPECT_TRUE(BoxNear(LimitElOblouk(t, pi / 2, 0), {0, 0, 2, 1}));
    EXPECT_TRUE(BoxNear(LimitElOblouk(t, -pi / 2, pi / 2), {0, 0, 2, 1})) << "negative sweep";
    // The arc runs from 45 to 225 degrees: it starts at x = 2·r2, passes the top at y = 1 and the
    // left end at x = -2, and stops at y = -r2.
    EXPECT_TRUE(BoxNear(LimitElOblouk(t, pi, pi / 4), {-2, -r2, 2 * r2, 1}));
    const T2DTransf rot = MakeTransfRS(5, 6, 3, 1, 0.6);
    // A full turn must give the box of the whole ellipse wherever it starts, here at angle 1.
    EXPECT_TRUE(BoxNear(LimitElOblouk(rot, Pi2, 1), EllipseDRect(rot)));
}

TEST_F(DAGeomArcs, LengthsFeetAndPositions) {
    double l12, l23;
    EXPECT_TRUE(DelkyOblouk3B(east, north, west, l12, l23));
    EXPECT_NEAR(l12, pi / 2, 1e-12);
    EXPECT_NEAR(l23, pi / 2, 1e-12);
    // Clockwise from 180 to 45 degrees and on to -90 degrees are two steps of 135. On the unit
    // circle these angles are also the lengths.
    EXPECT_TRUE(DelkyOblouk3B(west, {r2, r2}, south, l12, l23)) << "clockwise";
    EXPECT_NEAR(l12, 3 * pi / 4, 1e-12);
    EXPECT_NEAR(l23, 3 * pi / 4, 1e-12);
    EXPECT_FALSE(DelkyOblouk3B({0, 0}, {3, 4}, {6, 8}, l12, l23));
    EXPECT_DOUBLE_EQ(l12, 5);
    EXPECT_DOUBLE_EQ(l23, 5);

    double lp, offset;
    TDPoint foot;
    // The offset is positive to the left of the direction of travel. Counter-clockwise at the top
    // the arc heads west, so P = (0, 2) is on its right and gets -1.
    NormalaOblouk3B(east, north, west, {0, 2}, l12, l23, lp, offset, foot);
    EXPECT_TRUE(PointNear(foot, north));
    EXPECT_NEAR(offset, -1, 1e-12);
    EXPECT_NEAR(lp, pi / 2, 1e-12);
    NormalaOblouk3B(west, north, east, {0, 0.5}, l12, l23, lp, offset, foot);
    EXPECT_NEAR(offset, -0.5, 1e-12) << "clockwise: negated";
    EXPECT_NEAR(lp, pi / 2, 1e-12);
    // A straight "arc" doesn't raise here: the offset becomes 1000000 and the three lengths come
    // out as 0, so a caller has to recognise it by the offset.
    NormalaOblouk3B({0, 0}, {1, 0}, {2, 0}, {0, 2}, l12, l23, lp, offset, foot);
    EXPECT_EQ(offset, 1000000);
    EXPECT_EQ(l12 + l23 + lp, 0);

    struct Case {
        TDPoint p;
        int32_t pos;
    };
    // Clockwise from west over north to east: the foot lies on P's side of the centre.
    const Case cases[] = {{{-0.1, 2}, 1}, {{-0.5, 0.5}, 1}, {{1, 1}, 2}, {{0.3, -3}, 3}};
    // The distance is positive outside the circle and negative inside: (-0.5, 0.5) gives 0.707 - 1
    // = -0.293. Position 1 is the part from start to middle point, 2 the part from there to the
    // end, and 3 means that the foot lies off the arc.
    for (const auto& k : cases) {
        double dist;
        int32_t pos;
        BodNaOblouku3B(west, north, east, k.p, dist, pos, foot);
        SCOPED_TRACE(PointText(k.p));
        EXPECT_NEAR(dist, LengthDP(k.p) - 1, 1e-12);
        EXPECT_EQ(pos, k.pos);
        EXPECT_TRUE(PointNear(foot, UnitDP(k.p)));
    }
    double dist;
    int32_t pos;
    BodNaOblouku3B({0, 0}, {1, 0}, {4, 0}, {2, 3}, dist, pos, foot);
    EXPECT_TRUE(PointNear(foot, {2, 0})) << "no circle: the foot on the chord";
    EXPECT_DOUBLE_EQ(dist, 3);
    EXPECT_EQ(pos, 3);

    // The sign of the radius is ignored: P is 4 from the centre, so it lies 4 - 2 = 2 outside.
    BodNaKruznici({1, 1}, -2, {1, 5}, dist, foot);
    EXPECT_DOUBLE_EQ(dist, 2);
    EXPECT_TRUE(PointNear(foot, {1, 3}));
    // The centre has no direction to the circle, so the foot falls to the east, at (1 + 2, 1),
    // with the distance -2.
    BodNaKruznici({1, 1}, 2, {1, 1}, dist, foot);
    EXPECT_DOUBLE_EQ(dist, -2);
    EXPECT_TRUE(PointNear(foot, {3, 1}));

    EXPECT_TRUE(JeVRozsahuOblouku({r2, r2}, east, north, {0, 0}));
    EXPECT_FALSE(JeVRozsahuOblouku({r2, -r2}, east, north, {0, 0}));
    // From 90 degrees counter-clockwise to 360 passes 315, where the point lies. Swapping the two
    // ends therefore selects the complementary arc.
    EXPECT_TRUE(JeVRozsahuOblouku({r2, -r2}, north, east, {0, 0})) << "counter-clockwise the long way";
}

TEST_F(DAGeomArcs, ArcMiddlesAndSubdivision) {
    struct Case {
        const char* name;
        TDPoint s, e;
        double r;
        TDPoint m;
    };
    // With just the two ends and the centre, the sign of the radius chooses between the two arcs.
    // East to north is the short quarter with +1 and the three quarters through the south-west
    // with -1.
    const Case cases[] = {
        {"quarter", east, north, 1, {r2, r2}},
        {"quarter clockwise", east, south, -1, {r2, -r2}},
        {"three quarters", east, south, 1, {-r2, r2}},
        {"three quarters clockwise", east, north, -1, {-r2, -r2}},
        {"half", east, west, 1, north},
        {"half clockwise", east, west, -1, south},
        {"radius 2 about (1, 1)", {3, 1}, {1, 3}, 2, {1 + 2 * r2, 1 + 2 * r2}},
    };
    for (const auto& k : cases) {
        // The table has no column for the centre; radius 2 marks the one row whose centre is (1,
        // 1).
        const TDPoint c = k.r == 2 ? TDPoint{1, 1} : TDPoint{0, 0};
        EXPECT_TRUE(PointNear(StredOblouku(k.s, c, k.e, k.r), k.m)) << k.name;
    }

    TEditPointsRec rec;
    // With true the coordinates are zeroed as well; in either mode the call is meant for a record
    // that is about to be filled again.
    ClearEditPoints(rec, true);
    EXPECT_EQ(rec.Items[0].XY, (TDPoint{0, 0}));
    for (const TEditArcPoint& item : rec.Items)
        EXPECT_EQ(item.ArcMid, UndefDPoint);
    rec.Items[1].XY = {5, 5};
    ClearEditPoints(rec, false);
    EXPECT_EQ(rec.Items[1].XY, (TDPoint{5, 5})) << "kept without Zero";

    // Item 0 gets the middle of the first part and item 1 the middle of the second. Item 2 gets
    // the middle of the arc that leads from the end back to the start, which is south in both
    // directions.
    ASSERT_TRUE(DeleniOblouk3B(east, north, west, rec));
    EXPECT_TRUE(PointNear(rec.Items[0].ArcMid, {r2, r2}));
    EXPECT_TRUE(PointNear(rec.Items[1].ArcMid, {-r2, r2}));
    EXPECT_TRUE(PointNear(rec.Items[2].ArcMid, south)) << "the rest of the circle";
    ASSERT_TRUE(DeleniOblouk3B(west, north, east, rec));
    EXPECT_TRUE(PointNear(rec.Items[0].ArcMid, {-r2, r2}));
    EXPECT_TRUE(PointNear(rec.Items[1].ArcMid, {r2, r2}));
    EXPECT_TRUE(PointNear(rec.Items[2].ArcMid, south));
    EXPECT_FALSE(DeleniOblouk3B({0, 0}, {1, 0}, {2, 0}, rec));

    // The count is of inner points, without the ends: three points split the half turn into four
    // steps of 45 degrees, at 45, 90 and 135.
    std::vector<TDPoint> pts = BodyNaOblouku({1, 1}, 2, 0, pi, 3);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_TRUE(PointNear(pts[0], {1 + 2 * r2, 1 + 2 * r2}));
    EXPECT_TRUE(PointNear(pts[1], {1, 3}));
    EXPECT_TRUE(PointNear(pts[2], {1 - 2 * r2, 1 + 2 * r2}));
    EXPECT_TRUE(BodyNaOblouku({0, 0}, 1, 0, 1, 0).empty());

    double sweep;
    // The last argument is a direction turned by pi to get the start: pi becomes 0, the sweep from
    // there to pi/2 is pi/2, and the middle is pi/4.
    EXPECT_NEAR(StredniUhel(sweep, pi / 2, pi), pi / 4, 1e-12);
    EXPECT_NEAR(sweep, pi / 2, 1e-12);
    // The start is 0.5 + pi, past the end angle 1, so the sweep wraps round to pi + 0.5 instead of
    // going negative.
    EXPECT_NEAR(StredniUhel(sweep, 1, 0.5), NormAngle(0.5 + pi + (pi + 0.5) / 2), 1e-12);
    EXPECT_NEAR(sweep, pi + 0.5, 1e-12);
    // An angle several turns below zero must be brought into range before it is halved, or the
    // middle would be off by part of a turn.
    EXPECT_NEAR(StredniUhel(sweep, 0.2, -20), NormAngle(-20 - pi) + NormAngle(0.2 + 20 + pi) / 2, 1e-9);
}

TEST_F(DAGeomArcs, EllipsePoints) {
    const TDPoint c{10, 20};
    EXPECT_DOUBLE_EQ(RadiusElipsy(2, 1, 0), 2);
    EXPECT_DOUBLE_EQ(RadiusElipsy(2, 1, pi / 2), 1);
    EXPECT_DOUBLE_EQ(RadiusElipsy(1, 3, pi / 2), 3);
    // The angle is the true direction from the centre, not the ellipse's parameter: 2·1 /
    // sqrt((1·cos)² + (2·sin)²) = 2 / sqrt(0.5 + 2), about 1.265.
    EXPECT_NEAR(RadiusElipsy(2, 1, pi / 4), 2 / std::sqrt(2.5), 1e-12);
    EXPECT_EQ(RadiusElipsy(0, 0, 1), 0) << "cannot be computed";
    // The fourth argument is the direction within the ellipse and the fifth its rotation.
    // Direction 0 gives the half axis 2, which the rotation by pi/2 turns upwards to (10, 22).
    EXPECT_TRUE(PointNear(BodNaElipse(c, 2, 1, 0, pi / 2), {10, 22}));
    EXPECT_TRUE(PointNear(BodNaElipse(c, 2, 1, pi / 2, 0), {10, 21}));
    EXPECT_TRUE(PointNear(BodNaElipse(c, 0, 0, 1, 0), c, 0));
}

TEST_F(DAGeomArcs, NearestPointOfAnEllipse) {
    double dist;
    TDPoint q;
    // On the minor axis: the end of that axis.
    NejblizsiBodElipsy({0, 0}, {0, 3}, dist, q, 2, 1, 0);
    EXPECT_TRUE(PointNear(q, {0, 1}));
    EXPECT_DOUBLE_EQ(dist, 2);
    NejblizsiBodElipsy({0, 0}, {3, 0}, dist, q, 2, 1, 0);
    // On the major axis the end stays the nearest point down to x = (4 - 1) / 2 = 1.5. Closer to
    // the centre the nearest points lie off the axis, as the row with (0.5, 0) requires.
    EXPECT_TRUE(PointNear(q, {2, 0})) << "on the major axis beyond the evolute";

    // Against a dense search over the ellipse, with rotation and both axis orders; the inside
    // points near the major axis have several normal feet.
    struct Case {
        TDPoint c;
        double sx, sy, w;
        TDPoint p;
    };
    const Case cases[] = {
        {{0, 0}, 2, 1, 0, {3, 2}},      {{0, 0}, 2, 1, 0, {0.3, 0.2}},
        {{0, 0}, 1, 2, 0, {0.2, 0.3}},  {{0, 0}, 1, 2, 0, {-0.1, -1.5}},
        {{5, -3}, 3, 1.5, 0.7, {9, 1}}, {{5, -3}, 1.5, 3, 2.2, {5.2, -2.9}},
        {{0, 0}, 100, 1, 0, {50, 0.5}}, {{0, 0}, 2, 1, 0, {-1.9, -0.05}},
        {{0, 0}, 2, 1, 0, {0.5, 0}},    {{0, 0}, 1, 2, 0, {0, 0.5}},
        {{0, 0}, 1, 2, 0, {0, 0}},      {{0, 0}, 2, 1, 0, {-0.3, 0}},
    };
    for (const auto& k : cases) {
        // Moves P into the ellipse's own axes by subtracting the centre and turning by -w, so the
        // search can use plain sx·cos and sy·sin.
        const TDPoint pl = MulComplexDP(SubDP(k.p, k.c), AngleToUnitDP(-k.w));
        double best = 1e300;
        // The samples lie on the curve, so their minimum can't be below the true distance by more
        // than rounding. It exceeds it slightly because of the step, hence the tolerance of 2e-6
        // below.
        for (int i = 0; i < 400000; ++i) {
            double a = Pi2 * i / 400000;
            best = std::min(best, DistDP(pl, {k.sx * std::cos(a), k.sy * std::sin(a)}));
        }
        NejblizsiBodElipsy(k.c, k.p, dist, q, k.sx, k.sy, k.w);
        SCOPED_TRACE(PointText(k.p));
        // Distances are compared and not points, because P on an axis can have two mirrored
        // nearest points, and either one is right. For (0.5, 0) they are at x = 2/3, above and
        // below the axis.
        EXPECT_NEAR(dist, best, 2e-6);
        EXPECT_NEAR(VzdalOdElipsy(k.c, k.p, k.sx, k.sy, k.w), dist, 1e-12);
        const TDPoint ql = MulComplexDP(SubDP(q, k.c), AngleToUnitDP(-k.w));
        EXPECT_NEAR(ql.X * ql.X / (k.sx * k.sx) + ql.Y * ql.Y / (k.sy * k.sy), 1, 1e-6) << "on the ellipse";
        // With tolerance 0 the variant that returns the point must agree exactly with the one that
        // fills q.
        EXPECT_TRUE(PointNear(NejblizsiBodElipsy0(k.c, k.p, k.sx, k.sy, k.w), q, 0));
    }

    // A flat ellipse gives no foot: the centre, without an endless search.
    NejblizsiBodElipsy({1, 1}, {2, 2}, dist, q, 0, 1, 0);
    EXPECT_TRUE(PointNear(q, {1, 1}, 0));
    EXPECT_DOUBLE_EQ(dist, std::sqrt(2.0));

    ZnamVzdalOdElipsy({0, 0}, {3, 0.001}, dist, q, 2, 1, 0);
    EXPECT_NEAR(dist, -1, 1e-6) << "outside: negative";
    ZnamVzdalOdElipsy({0, 0}, {1.8, 0.001}, dist, q, 2, 1, 0);
    // Inside, the signed distance is positive: from x = 1.8 to the end at 2 is about 0.2.
    // OdchylkaOdElipsy, tested next, uses the opposite sign.
    EXPECT_NEAR(dist, 0.2, 1e-5);
}

TEST_F(DAGeomArcs, ApproximateEllipseDeviation) {
    const TDPoint c{10, 10};
    // The result is positive outside and negative inside. On the axes it is exact, 3 - 2 = 1 to
    // the right and 0.5 - 1 = -0.5 below the centre. At the centre it is minus the shorter half
    // axis.
    EXPECT_NEAR(OdchylkaOdElipsy(c, {13, 10}, 2, 1), 1, 1e-12);
    EXPECT_NEAR(OdchylkaOdElipsy(c, {10, 12}, 2, 1), 1, 1e-12);
    EXPECT_NEAR(OdchylkaOdElipsy(c, {10, 9.5}, 2, 1), -0.5, 1e-12);
    EXPECT_NEAR(OdchylkaOdElipsy(c, {11.5, 10}, 2, 1), -0.5, 1e-12);
    EXPECT_NEAR(OdchylkaOdElipsy(c, {12, 10}, 2, 1), 0, 1e-12) << "on the ellipse";
    EXPECT_NEAR(OdchylkaOdElipsy(c, {10, 10}, 2, 1), -1, 1e-12) << "the centre";
    EXPECT_NEAR(OdchylkaOdElipsy(c, {13, 10}, 1, 1), 2, 1e-12) << "a circle";
    // Elsewhere near the ellipse the estimate follows the exact signed distance closely.
    for (double a = 0.1; a < Pi2; a += 0.4) {
        for (double off : {-0.05, 0.02, 0.1}) {
            const TDPoint on{10 + 3 * std::cos(a), 10 + 1.5 * std::sin(a)};
            // The outward normal at parameter a. Moving along it by a small amount changes the
            // distance to the ellipse by exactly that amount, so off is the exact signed value to
            // compare with.
            const TDPoint n = UnitDP({std::cos(a) / 3, std::sin(a) / 1.5});
            const TDPoint p = AddDP(on, ScaleDP(n, off));
            // The allowance is 1 % of the offset plus 0.001, which makes 0.002 at 0.1. It bounds
            // an approximation, not rounding.
            EXPECT_NEAR(OdchylkaOdElipsy(c, p, 3, 1.5), off, 0.01 * std::fabs(off) + 1e-3) << a << " " << off;
        }
    }
}

TEST_F(DAGeomArcs, PrusKruznic) {
    struct Case {
        const char* name;
        TDPoint ca;
        double ra;
        TDPoint cb;
        double rb;
        int32_t kind, count;
        uint32_t flags;
        TDPoint p, p2;
    };
    const double h = std::sqrt(0.75);
    // For two circles Kind names their position: 0 apart, 1 outer touch, 2 inner touch, 3 two
    // points, 4 concentric, 5 coincident. Centres 2.004 apart with radii of 1 leave a gap of
    // 0.004, under the 0.005 tolerance, and P is expected on A's circle. A negative radius counts
    // by its size.
    const Case cases[] = {
        {"outer touch", {0, 0}, 1, {2, 0}, 1, 1, 1, 0x8000, {1, 0}, {}},
        {"outer touch within RTol", {0, 0}, 1, {2.004, 0}, -1, 1, 1, 0x8000, {1, 0}, {}},
        {"inner touch, A larger", {0, 0}, 2, {1, 0}, 1, 2, 1, 0x8000, {2, 0}, {}},
        {"inner touch, B larger", {1, 0}, 1, {0, 0}, 2, 2, 1, 0x8000, {2, 0}, {}},
        {"two points, P on the left", {0, 0}, 1, {1, 0}, 1, 3, 2, 0x8000, {0.5, h}, {0.5, -h}},
        {"apart", {0, 0}, 1, {3, 0}, 1, 0, 0, 0, {}, {}},
        {"concentric", {0, 0}, 1, {0.01, 0}, 2, 4, 0, 0x1000, {}, {}},
        {"coincident", {0, 0}, 1, {0.01, 0}, -1.009, 5, 0, 0x9000, {}, {}},
    };
    for (const auto& k : cases) {
        TPrusElemRec r;
        r.CentreA = k.ca;
        r.RadiusA = k.ra;
        r.CentreB = k.cb;
        r.RadiusB = k.rb;
        PrusKruznic(r);
        SCOPED_TRACE(k.name);
        EXPECT_EQ(r.Kind, k.kind);
        EXPECT_EQ(r.Count, k.count);
        EXPECT_EQ(r.Flags, k.flags) << std::hex << r.Flags;
        EXPECT_TRUE(PointNear(r.P, k.p));
        if (k.count == 2) {
            EXPECT_TRUE(PointNear(r.P2, k.p2));
        }
        // For circles these fields hold the distance of the centres and the sum of the radii, not
        // lengths of the elements.
        EXPECT_DOUBLE_EQ(r.LenA, DistDP(k.ca, k.cb));
        EXPECT_DOUBLE_EQ(r.LenB, std::fabs(k.ra) + std::fabs(k.rb));
    }
}

TEST_F(DAGeomArcs, PrusPrimkyKruznice) {
    // Crosses the unit circle with a horizontal line from x = -2 to 2, so one number moves it from
    // a secant through a tangent to a miss.
    auto lineWithCircle = [](double offset) {
        TPrusElemRec r;
        r.KindA = ek_Segment;
        r.A1 = {-2, offset};
        r.A2 = {2, offset};
        r.KindB = ek_CircleSR;
        r.CentreB = {0, 0};
        r.RadiusB = 1;
        PrusPrimkyKruznice(r);
        return r;
    };
    // Close to the top the half chord is sqrt(1 - 0.999²), about 0.0447. Although the line is just
    // 0.001 below the tangent, the two points must not merge.
    TPrusElemRec r = lineWithCircle(0.999);
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 3);
    EXPECT_NEAR(DistDP(r.P, r.P2), 0.0894, 1e-4);
    EXPECT_LT(+r.P.X, +r.P2.X) << "P first along the line";
    EXPECT_NEAR(r.LenB, 0.0447, 1e-4) << "half chord";
    EXPECT_DOUBLE_EQ(r.DirB, -0.999) << "offset of the centre: to the right";
    EXPECT_DOUBLE_EQ(r.LenA, 4);
    EXPECT_NEAR(r.DistA_P, 2 - r.LenB, 1e-12);
    // Against a whole circle DistB_P is the angle of P seen from the centre; PrusOblouk3B replaces
    // it by a length along the arc.
    EXPECT_NEAR(r.DistB_P, AzimuthDP({0, 0}, r.P), 1e-12);
    EXPECT_EQ(r.PosB_P, 1);
    EXPECT_EQ(r.PosB_P2, 1);

    r = lineWithCircle(1.003);
    EXPECT_EQ(r.Count, 1) << "tangent";
    EXPECT_EQ(r.Kind, 3);
    EXPECT_EQ(r.Flags, 0x8000u);
    // The line passes 0.003 above the circle, within the tolerance, and the touch point is taken
    // on the line, not on the circle. At 1.006 the gap is too large and there is no point.
    EXPECT_TRUE(PointNear(r.P, {0, 1.003}));
    EXPECT_EQ(lineWithCircle(1.006).Count, 0);

    // The line is element B when A is not a segment; ends on the circle set B's end bits.
    r = TPrusElemRec{};
    r.KindA = ek_CircleSR;
    r.CentreA = {0, 0};
    r.RadiusA = -1;
    r.KindB = ek_Segment;
    r.B1 = {-1, 0};
    r.B2 = {0.5, 0};
    PrusPrimkyKruznice(r);
    EXPECT_EQ(r.Count, 2);
    // Kind is made of bits here: 1 when P lies on the segment, 2 when P2 does. Count still covers
    // both crossings of the endless line, so a caller must read both fields.
    EXPECT_EQ(r.Kind, 1) << "only P lies on the segment";
    EXPECT_EQ(r.Flags, 0x8010u);
    EXPECT_TRUE(PointNear(r.P, west));
    EXPECT_TRUE(PointNear(r.P2, east));
    EXPECT_EQ(r.PosA_P, 1);
    EXPECT_EQ(r.PosA_P2, 0);
    EXPECT_NEAR(r.DistA_P, pi, 1e-12);

    // A line shorter than 0.1·RTol is a point: the two tangent points from it.
    r = TPrusElemRec{};
    r.KindA = ek_Segment;
    r.A1 = r.A2 = {2, 0};
    r.CentreB = {0, 0};
    r.RadiusB = 1;
    PrusPrimkyKruznice(r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_NEAR(DistDP(r.P, {0, 0}), 1, 1e-12);
    EXPECT_NEAR(DistDP(r.P2, {0, 0}), 1, 1e-12);
    // The tangents from (2, 0) touch where the cosine is 1/2, at (0.5, ±0.866), and P is the lower
    // of the two.
    EXPECT_TRUE(PointNear(r.P, {0.5, -std::sqrt(0.75)}));
}

TEST_F(DAGeomArcs, PrusOblouk3B) {
    const double x = std::sqrt(0.75);
    TPrusElemRec r = Elements(ek_Segment, {{-2, 0.5}, {2, 0.5}}, ek_Arc3B, {east, north, west});
    // The line at 0.5 meets the circle at 150 and 30 degrees. P comes first along the line, so it
    // falls in the second part of the arc and P2 in the first.
    PrusOblouk3B(r, false);
    EXPECT_TRUE(PointNear(r.CentreB, {0, 0}));
    EXPECT_NEAR(r.RadiusB, 1, 1e-12);
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 3) << "both points on the arc";
    EXPECT_TRUE(PointNear(r.P, {-x, 0.5}));
    EXPECT_EQ(r.PosB_P, 2);
    EXPECT_EQ(r.PosB_P2, 1);
    EXPECT_NEAR(r.DistB_P, 5 * pi / 6, 1e-12) << "arc length from the start";
    EXPECT_NEAR(r.DistB_P2, pi / 6, 1e-12);
    EXPECT_NEAR(r.DistA_P, 2 - x, 1e-12);

    // The circle crossed where the arc is not.
    r = Elements(ek_Segment, {{-2, -0.5}, {2, -0.5}}, ek_Arc3B, {east, north, west});
    PrusOblouk3B(r, false);
    EXPECT_EQ(r.Count, 2);
    // Both crossings lie on the lower half, off the arc. They stay in the record with Count 2, and
    // just Kind 0 and position 3 reject them.
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.PosB_P, 3);

    // The arc as A, the segment starting at its end and leading away.
    r = Elements(ek_Arc3B, {east, north, west}, ek_Segment, {west, {-3, 0}});
    PrusOblouk3B(r, false);
    EXPECT_EQ(r.Count, 2);
    EXPECT_TRUE(PointNear(r.P, east));
    EXPECT_TRUE(PointNear(r.P2, west));
    // East is the arc's start but lies outside the segment, which runs from x = -1 to -3. Its bit
    // is set all the same, so in this case Kind doesn't vouch for the segment.
    EXPECT_EQ(r.Kind, 3) << "rebuilt from the arc alone";
    EXPECT_EQ(r.Flags, 0x8000u | 0x0020 | 0x0001 | 0x20000) << std::hex << r.Flags;
    EXPECT_EQ(r.PosA_P, 1);
    EXPECT_EQ(r.PosA_P2, 2);

    // A segment outside the segment extent: without All nothing is classified.
    r = Elements(ek_Segment, {{3, 0.5}, {4, 0.5}}, ek_Circle3B, {east, north, west});
    PrusOblouk3B(r, false);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_EQ(r.PosB_P, 0);
    // The same record goes in again with its earlier results in it. With true the points are
    // classified although they lie off the segment, so P at 150 degrees gets position 2.
    PrusOblouk3B(r, true);
    EXPECT_EQ(r.Kind, 0) << "a whole circle keeps the line's kind";
    EXPECT_EQ(r.PosB_P, 2);

    r = Elements(ek_Segment, {{-2, 0.5}, {2, 0.5}}, ek_Arc3B, {{0, 0}, {1, 0}, {2, 0}});
    PrusOblouk3B(r, true);
    // Collinear points raise an exception in StredKr3B, but here they must end quietly as no
    // intersection.
    EXPECT_EQ(r.Count, 0) << "no circle";
    EXPECT_EQ(r.Kind, 0);
}

TEST_F(DAGeomArcs, PrusPrimkyElipsy) {
    TPrusElemRec r;
    const TDPoint c{0, 0};
    // After the centre and the two line points come the rotation, the half axes, the start angle,
    // the sweep and the record to fill.
    PrusPrimkyElipsy(c, {-3, 0}, {3, 0}, 0, 2, 1, 0, Pi2, r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 3);
    EXPECT_TRUE(PointNear(r.P, {-2, 0}));
    EXPECT_TRUE(PointNear(r.P2, {2, 0}));

    const double x = 2 * std::sqrt(0.75);
    PrusPrimkyElipsy(c, {-3, 0.5}, {3, 0.5}, 0, 2, 1, 0, pi, r);
    EXPECT_EQ(r.Count, 2) << "both on the upper arc";
    EXPECT_TRUE(PointNear(r.P, {-x, 0.5}));
    PrusPrimkyElipsy(c, {-3, 0.5}, {3, 0.5}, 0, 2, 1, pi, -pi, r);
    EXPECT_EQ(r.Count, 2) << "negative sweep from the other end";
    PrusPrimkyElipsy(c, {-3, -0.5}, {3, -0.5}, 0, 2, 1, 0, pi, r);
    // Unlike PrusOblouk3B, which keeps crossings off the arc and marks them, this routine removes
    // them from Count.
    EXPECT_EQ(r.Count, 0);
    PrusPrimkyElipsy(c, {-3, 0.5}, {3, 0.5}, 0, 2, 1, 0, pi / 2, r);
    EXPECT_EQ(r.Count, 1) << "the point outside the arc is dropped";
    // The left crossing came first and is dropped, so the remaining one must move up into P.
    EXPECT_TRUE(PointNear(r.P, {x, 0.5}));

    PrusPrimkyElipsy(c, {-3, 1.003}, {3, 1.003}, 0, 2, 1, 0, pi, r);
    EXPECT_EQ(r.Count, 1) << "a near miss touches";
    // The touch point lies on the ellipse at y = 1, not on the line at 1.003; for a circle
    // PrusPrimkyKruznice does the reverse.
    EXPECT_TRUE(PointNear(r.P, {0, 1}));
    PrusPrimkyElipsy(c, {-3, 1.03}, {3, 1.03}, 0, 2, 1, 0, pi, r);
    EXPECT_EQ(r.Count, 0);

    PrusPrimkyElipsy(c, {2, 0}, {3, 0}, 0, 2, 1, 0, Pi2, r);
    // The segment doesn't limit Count as the arc does: P at x = -2 is kept although it lies off
    // the segment, and Kind 2 tells them apart.
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 2) << "only P2 on the segment";
    EXPECT_EQ(r.Flags, 0x8002u) << "P2 at A1";

    // Rotated and shifted: a segment along the rotated major axis.
    const TDPoint cc{10, 20};
    const TDPoint u = AngleToUnitDP(0.5);
    // The segment reaches from -3 to 2 along the major axis, so its second end falls exactly on
    // the ellipse's end.
    PrusPrimkyElipsy(cc, AddDP(cc, ScaleDP(u, -3)), AddDP(cc, ScaleDP(u, 2)), 0.5, 2, 1, 0, Pi2, r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_TRUE(PointNear(r.P, AddDP(cc, ScaleDP(u, -2))));
    EXPECT_TRUE(PointNear(r.P2, AddDP(cc, ScaleDP(u, 2))));
    EXPECT_EQ(r.Flags, 0x8008u) << "P2 at A2";
}

TEST_F(DAGeomArcs, PrusDvouElemSegmentsAndCircles) {
    TPrusElemRec r = Elements(ek_Segment, {{0, 0}, {10, 0}}, ek_Segment2, {{5, -5}, {5, 5}});
    PrusDvouElem(r);
    EXPECT_EQ(r.Kind, 3);
    // The same two segments give 0x800A from PrusUsecek, so the second segment kind leads to the
    // same result.
    EXPECT_EQ(r.Flags, 0x800Au);

    r = Elements(ek_Point, {{5, 0.002}, {5, 0.002}}, ek_Segment, {{0, 0}, {10, 0}});
    PrusDvouElem(r);
    EXPECT_EQ(r.Kind, 5) << "a point against a segment";
    // The point is the arc's own start, which shows that the missing result comes from the kinds
    // and not from the distance.
    r = Elements(ek_Point, {{1, 0}, {1, 0}}, ek_Arc3B, {east, north, west});
    PrusDvouElem(r);
    EXPECT_EQ(r.Count, 0) << "a point only against segments";

    r = Elements(ek_Segment, {{-2, 0}, {2, 0}}, ek_CircleSR, {});
    r.CentreB = {0, 0};
    r.RadiusB = 1;
    PrusDvouElem(r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 3);

    // Arc first, segment second; the segment ends 0.006 short of the arc: within 1.5·RTol.
    r = Elements(ek_Arc3B, {east, north, west}, ek_Segment, {{0, 3}, {0, 1.006}});
    PrusDvouElem(r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_EQ(r.Kind, 1) << "P on both, P2 = south on neither";
    EXPECT_TRUE(PointNear(r.P, north));
    // P stands where the two parts of the arc meet, and that point counts to the first part.
    EXPECT_EQ(r.PosA_P, 1);
    EXPECT_EQ(r.Flags & 0x0004u, 0x0004u) << "P at the arc's middle point";

    // A segment crossing the circle just before the arc's start: points within 1.5·RTol of the
    // start count as on the arc with length 0.
    TPrusElemRec arc = Elements(ek_Segment, {{0.99999, -1}, {0.99999, 0.5}}, ek_Arc3B, {east, north, west});
    r = arc;
    // At x = 0.99999 the circle is crossed at y = ±0.0045. The lower crossing lies before the
    // arc's start by less than 0.0075, so it is pulled onto the arc with length 0 instead of
    // nearly a full turn.
    PrusDvouElem(r);
    EXPECT_EQ(r.Count, 2);
    EXPECT_LT(+r.P.Y, 0) << "P lies before the start";
    EXPECT_EQ(r.Kind, 3);
    EXPECT_EQ(r.PosB_P, 1);
    EXPECT_EQ(r.DistB_P, 0);
    EXPECT_EQ(r.Flags & 0x0030u, 0x0030u) << "P and P2 at B1";
    // Starts again from the untouched input, so the plain routine sees the same record that
    // PrusDvouElem got.
    r = arc;
    PrusOblouk3B(r, false);
    EXPECT_EQ(r.Kind, 2) << "without the rule P lies outside the arc";
    EXPECT_EQ(r.PosB_P, 3);
}

TEST_F(DAGeomArcs, PrusDvouElemTwoArcs) {
    // Crossing arcs of two circles.
    TPrusElemRec r = Elements(ek_Arc3B, {east, north, west}, ek_Arc3B, {{1, -1}, {1 - r2, r2}, {0, 0}});
    PrusDvouElem(r);
    EXPECT_TRUE(PointNear(r.CentreB, {1, 0}));
    EXPECT_EQ(r.Count, 2);
    // The circles cross at (0.5, ±0.866). The lower point is off both arcs, yet Count stays 2 and
    // Kind alone tells which point is usable.
    EXPECT_EQ(r.Kind, 1) << "only P = (0.5, 0.866) lies on both arcs";
    EXPECT_TRUE(PointNear(r.P, {0.5, std::sqrt(0.75)}));

    // A kind-3 circle keeps the circle code.
    r = Elements(ek_Circle3B, {east, north, west}, ek_CircleSR, {});
    r.CentreB = {2, 0};
    r.RadiusB = 1;
    PrusDvouElem(r);
    // Kind 1 is the outer touch of PrusKruznic here, not the bit for P that two arcs use.
    EXPECT_EQ(r.Kind, 1);
    EXPECT_EQ(r.Count, 1);
    EXPECT_EQ(r.PosA_P, 1);
    EXPECT_EQ(r.Flags & 0x0001u, 0x0001u) << "P at A's start";

    struct Case {
        const char* name;
        TDPoint b1, b2, b3;
        int32_t count;
        uint32_t flags;
        TDPoint p, p2;
    };
    // On one circle with arc A = the upper half, counter-clockwise.
    const Case cases[] = {
        {"B starts on A", {r2, r2}, {-r2, r2}, {-r2, -r2}, 1, 0xD000, {r2, r2}, {}},
        {"B inside A", {r2, r2}, north, {-r2, r2}, 2, 0xD000, {r2, r2}, {-r2, r2}},
        {"B's middle on A only", {-r2, -r2}, north, {r2, -r2}, 1, 0xD000, north, {}},
        {"lower half, shared ends", west, south, east, 0, 0x59011, {}, {}},
        {"B reversed over A", west, north, east, 2, 0xD000 | 0x50011, west, east},
    };
    for (const auto& k : cases) {
        r = Elements(ek_Arc3B, {east, north, west}, ek_Arc3B, {k.b1, k.b2, k.b3});
        PrusDvouElem(r);
        SCOPED_TRACE(k.name);
        EXPECT_EQ(r.Kind, 5);
        EXPECT_EQ(r.Count, k.count);
        EXPECT_EQ(r.Flags, k.flags) << std::hex << r.Flags;
        if (k.count >= 1) {
            EXPECT_TRUE(PointNear(r.P, k.p));
        }
        if (k.count == 2) {
            EXPECT_TRUE(PointNear(r.P2, k.p2));
        }
    }

    // Nearly touching circles whose arcs turn away from the touch point but share an end.
    const double a = 0.008;
    // The ends sit 0.008 above the touch point, just beyond 1.5·RTol = 0.0075, so the touch itself
    // is on neither arc. They are about 2.004 - 2·cos(0.008) = 0.0041 from each other, which is
    // close enough to be one common end.
    const TDPoint a3{std::cos(a), std::sin(a)}, b1{2.004 - std::cos(a), std::sin(a)};
    r = Elements(ek_Arc3B, {north, {r2, r2}, a3}, ek_Arc3B, {b1, {2.004 - r2, r2}, {2.004, 1}});
    PrusDvouElem(r);
    EXPECT_EQ(r.Count, 1) << "the touch point stays";
    // The shared end lifts Kind from the touch of two circles to 5, although Count and 0x8000
    // still come from the touch point.
    EXPECT_EQ(r.Kind, 5) << "no point on both, A3 at B1";
    EXPECT_EQ(r.Flags, 0x8000u | 0x10010);
}
