/*
 * Checks the straight-line part of the plane geometry against coordinates and flags worked out by
 * hand: signs, polar and local coordinates, feet of perpendiculars, and the meeting of two lines
 * or two segments. The larger tests run a table of cases through one loop, with the case name
 * traced so that a failure tells its row. For two segments, Segments fills the input of a record
 * and PrusUsecek writes its results into the same record. The tolerance comes from a rounding
 * state that outlives a test, so the fixture resets it on both sides of each one.
 */
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"

#include "foundation/tests/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarvo;

namespace {

using std::numbers::pi;

// Every test starts at the default centimetre rounding (RTol 0.005).
class DAGeom : public ::testing::Test {
protected:
    // Resets before the test too, so the expected values don't depend on what ran earlier in the
    // same process.
    void SetUp() override { ResetRoundState(); }
    // Undoes a rounding type set inside a test: PrusUsecekFollowsTheTolerance switches to rt_mm
    // and leaves the way back to this call.
    void TearDown() override { ResetRoundState(); }
};

// Returns a new record with the four ends and both kinds set. The other fields keep the record's
// own initial values, so results of one case can't leak into the next.
TPrusElemRec Segments(TDPoint a1, TDPoint a2, TDPoint b1, TDPoint b2) {
    TPrusElemRec r;
    r.KindA = r.KindB = ek_Segment;
    r.A1 = a1;
    r.A2 = a2;
    r.B1 = b1;
    r.B2 = b2;
    return r;
}

} // namespace

// The second argument gives the sign and zero counts as positive. The first function multiplies
// signs, so -3 with -1 becomes 3, while the second drops the sign of the first argument before
// applying the new one. NaN compares false with everything and must land on the positive side.
TEST_F(DAGeom, SignHelpers) {
    EXPECT_EQ(ZnamenkoDle(3, 0), 3);
    EXPECT_EQ(ZnamenkoDle(3, -1), -3);
    EXPECT_EQ(ZnamenkoDle(-3, -1), 3);
    EXPECT_EQ(ZnamenkoAbsDle(-3, 2), 3);
    EXPECT_EQ(ZnamenkoAbsDle(3, -2), -3);
    EXPECT_EQ(ZnamenkoAbsDle(-3, NAN), 3);
}

TEST_F(DAGeom, PolarConstructions) {
    const TDPoint a{10, 20}, b{10, 25};
    TDPoint ld = SmernikDelka(a, b);
    // X is the length and Y the angle in radians from the x axis. The unary plus hands the macro a
    // plain value instead of a reference to the field.
    EXPECT_DOUBLE_EQ(+ld.X, 5);
    EXPECT_DOUBLE_EQ(+ld.Y, pi / 2);
    EXPECT_TRUE(PointNear(PolarniBod(a, ld), b));
    EXPECT_TRUE(PointNear(PolarniBod(a, {2, pi}), {8, 20}));

    EXPECT_TRUE(PointNear(OtocBodKolem(a, b, {2, 0}), {10, 22})) << "V in the frame of A→B";
    // A→B points along +y, so its left normal is -x: 3 along gives (10, 23), then 4 to the left
    // gives (6, 23).
    EXPECT_TRUE(PointNear(OtocBodKolem(a, b, {3, 4}), {6, 23}));
    EXPECT_TRUE(PointNear(OtocBodKolem(a, {10.0005, 20}, {3, 4}), a)) << "a base within 0.001 gives A";
}

TEST_F(DAGeom, StationingAndOffset) {
    const TDPoint a{1, 1}, b{4, 5}; // length 5, u = (0.6, 0.8), left normal (-0.8, 0.6)
    // Station 2 along u and offset 1 along the left normal: (1 + 1.2 - 0.8, 1 + 1.6 + 0.6) = (1.4,
    // 3.2). The next checks take this point back to (2, 1).
    const TDPoint p = LokalniNaGlobalni(a, b, {2, 1});
    EXPECT_TRUE(PointNear(p, {1 + 1.2 - 0.8, 1 + 1.6 + 0.6}));
    EXPECT_TRUE(PointNear(LokalniSouradnice(a, b, p), {2, 1}));
    EXPECT_TRUE(PointNear(LokalniSouradnice(a, a, p), p)) << "no line: P itself";

    double o, s, l;
    StaniceniOdsazeni(a, b, p, o, s, l);
    EXPECT_NEAR(o, 1, 1e-12);
    EXPECT_NEAR(s, 2, 1e-12);
    EXPECT_DOUBLE_EQ(l, 5);

    TDPoint ldir, so;
    StaniceniDelka(p, a, b, ldir, so);
    EXPECT_DOUBLE_EQ(+ldir.X, 5);
    EXPECT_TRUE(PointNear(so, {2, 1}));
    // P - A is (3, 4), hence 5 in both coordinates when A and B coincide, while the line's own
    // length is 0.
    StaniceniDelka({4, 5}, a, a, ldir, so);
    EXPECT_EQ(+ldir.X, 0);
    EXPECT_TRUE(PointNear(so, {5, 5})) << "both are |P - A| without a line";

    double angle, dirP, distP;
    // The line runs along +x from (1, 1) and P stands 2 above its start, so the station is 0 and
    // the offset to the left is 2.
    UsekOdsazeniBodu({1, 3}, {1, 1}, {3, 1}, o, s, angle, dirP, distP, l);
    EXPECT_NEAR(o, 2, 1e-12);
    EXPECT_NEAR(s, 0, 1e-12);
    EXPECT_NEAR(angle, pi / 2, 1e-12);
    EXPECT_NEAR(dirP, pi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(distP, 2);
    EXPECT_DOUBLE_EQ(l, 2);
    // With both line ends equal, distP is still |P - A| = 2, while the results that need a
    // direction come out as 0.
    UsekOdsazeniBodu({1, 3}, {1, 1}, {1, 1}, o, s, angle, dirP, distP, l);
    EXPECT_EQ(o + s + angle + dirP + l, 0);
    EXPECT_DOUBLE_EQ(distP, 2);
}

TEST_F(DAGeom, Perpendiculars) {
    TDPoint foot;
    double o, s, l;
    // The station isn't clamped to the segment: 14 on a length of 10. P lies to the right of A→B,
    // which makes the offset negative.
    KolmiceNaUsecku({0, 0}, {10, 0}, {14, -3}, foot, o, s, l);
    EXPECT_DOUBLE_EQ(s, 14) << "beyond B";
    EXPECT_DOUBLE_EQ(o, -3);
    EXPECT_TRUE(PointNear(foot, {14, 0})) << "on the prolongation";
    // A base of 5e-8 has no usable direction. The foot is then exactly A, and the offset is the
    // plain distance |(3, 4)| = 5.
    KolmiceNaUsecku({1, 1}, {1, 1 + 5e-8}, {4, 5}, foot, o, s, l);
    EXPECT_EQ(s, 0);
    EXPECT_DOUBLE_EQ(o, 5);
    EXPECT_TRUE(PointNear(foot, {1, 1}, 0));

    EXPECT_TRUE(PointNear(PataKolmice({2, 0}, {2, 7}, {5, 3}), {2, 3})) << "vertical line";
    EXPECT_TRUE(PointNear(PataKolmice({0, 0}, {4, 4}, {0, 2}), {1, 1}));
    EXPECT_TRUE(PointNear(PataKolmice({0, 1}, {10, 1}, {3, -2}), {3, 1}));

    // The sine is the cross product of the two arms from the middle point over their lengths: arms
    // (0, 1) and (1, 0) give -1. An arm of length zero gives 0, not a division by zero.
    EXPECT_NEAR(SinUhluPrimek({0, 1}, {0, 0}, {1, 0}), -1, 1e-15);
    EXPECT_NEAR(SinUhluPrimek({1, 0}, {0, 0}, {0, 2}), 1, 1e-15);
    EXPECT_EQ(SinUhluPrimek({0, 0}, {0, 0}, {1, 0}), 0);

    TDPoint q1, q2;
    // Moves the segment 2 to the left and its ends to stations -1 and 10 + 3 = 13.
    RovnobeznaUsecka({0, 0}, {10, 0}, 2, -1, 3, q1, q2);
    EXPECT_TRUE(PointNear(q1, {-1, 2}));
    EXPECT_TRUE(PointNear(q2, {13, 2}));
    // A base of 0.00005 is too short to give a normal, so the ends come back unmoved and
    // unextended.
    RovnobeznaUsecka({5, 5}, {5, 5.00005}, 2, -1, 3, q1, q2);
    EXPECT_TRUE(PointNear(q1, {5, 5}, 0));
    EXPECT_TRUE(PointNear(q2, {5, 5.00005}, 0));

    EXPECT_TRUE(PointNear(Prus2Primky({0, 0}, {2, 2}, {0, 4}, {4, 0}), {2, 2}));
}

// The count is a pair of bits, not a number of points: 1 when the point lies on A, 2 when it lies
// on B, 3 when on both. Lines without a single crossing give 0, and the status then tells
// collinear ones (0x8000) from distinct parallels (0).
TEST_F(DAGeom, PrusPrimek) {
    struct Case {
        const char* name;
        TDPoint a1, a2, b1, b2;
        uint16_t count, status;
        TDPoint p;
    };
    // Collinear rows still get a representative point, often halfway between two ends: for A up to
    // 10 and B from 12 it is 11, and for B from 15 back to 5 it is (5 + 10) / 2 = 7.5. The row
    // order of B's ends matters, since reversing B can change the point.
    const Case cases[] = {
        {"crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 3, 0, {5, 0}},
        {"on A only", {0, 0}, {10, 0}, {5, 1}, {5, 5}, 1, 0, {5, 0}},
        {"on B only", {0, 0}, {4, 0}, {5, -5}, {5, 5}, 2, 0, {5, 0}},
        {"starts coincide", {0, 0}, {10, 0}, {0, 0}, {0, 5}, 3, 0, {0, 0}},
        {"A1 at B2", {0, 0}, {10, 0}, {3, 5}, {0.0005, 0}, 3, 0, {0, 0}},
        {"B1 at A2", {0, 0}, {10, 0}, {10.0005, 0}, {13, 5}, 3, 0, {10.0005, 0}},
        {"short A gives the foot", {3, 3}, {3.0005, 3}, {0, 0}, {10, 0}, 3, 0, {3, 0}},
        {"short B gives the foot", {0, 0}, {10, 0}, {3, 3}, {3, 3.0005}, 3, 0, {3, 0}},
        {"distinct parallels", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 0, 0, {5, 0.5}},
        {"collinear disjoint", {0, 0}, {10, 0}, {12, 0}, {15, 0}, 0, 0x8000, {11, 0}},
        {"collinear, B1 before, B2 inside", {0, 0}, {10, 0}, {-5, 0}, {3, 0}, 0, 0x8000, {0, 0}},
        {"collinear, before A, towards it", {0, 0}, {10, 0}, {-5, 0}, {-2, 0}, 0, 0x8000, {-1, 0}},
        {"collinear, before A, away", {0, 0}, {10, 0}, {-2, 0}, {-5, 0}, 0, 0x8000, {-1, 0}},
        {"collinear, B1 inside, backwards", {0, 0}, {10, 0}, {6, 0}, {3, 0}, 0, 0x8000, {3, 0}},
        {"collinear, B1 inside, forwards", {0, 0}, {10, 0}, {6, 0}, {13, 0}, 0, 0x8000, {6, 0}},
        {"collinear, B1 inside, B2 before", {0, 0}, {10, 0}, {6, 0}, {-3, 0}, 0, 0x8000, {0, 0}},
        {"collinear, beyond A, B2 within the fixed 2",
         {0, 0},
         {10, 0},
         {12, 0},
         {1.5, 0},
         0,
         0x8000,
         {1.5, 0}},
        {"collinear, beyond A, back towards A", {0, 0}, {10, 0}, {15, 0}, {5, 0}, 0, 0x8000, {7.5, 0}},
    };
    for (const auto& c : cases) {
        // Starts from 99, which no row expects, so an output left unwritten shows up as a failure.
        uint16_t count = 99, status = 99;
        TDPoint p;
        PrusPrimek(c.a1, c.a2, c.b1, c.b2, count, status, p);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(PointNear(p, c.p));
    }
    uint16_t count, status;
    TDPoint p;
    PrusPrimek({0, 0}, {10, 0}, {12, 0}, {15, 0}, count, status, p);
    // 0x8000 read as a signed 16-bit word is -32768, so a caller may test the status for being
    // below zero.
    EXPECT_LT(int16_t(status), 0) << "negative as a signed word";
}

// Here Kind tells the situation and Count the number of points. Kinds 1 to 3 say on which segment
// the crossing lies, as in PrusPrimek, but a crossing off one of the segments still has Count 1.
TEST_F(DAGeom, PrusUsecekCrossings) {
    struct Case {
        const char* name;
        TDPoint a1, a2, b1, b2;
        int32_t kind, count;
        uint32_t flags;
        TDPoint p;
    };
    // The rows with a point have 0x8000 in Flags and the others don't. A segment about 0.005 long
    // is treated as a point. Two such points 0.004 apart merge into their middle, x = 1.002,
    // whereas a point on a longer segment isn't averaged.
    const Case cases[] = {
        {"true crossing", {0, 0}, {10, 0}, {5, -5}, {5, 5}, 3, 1, 0x800A, {5, 0}},
        {"common end within 0.007", {0, 0}, {10, 0}, {10.003, 0.003}, {10, 10}, 3, 1, 0x891E, {10, 0}},
        {"B touching A's inside", {0, 0}, {10, 0}, {4, 0.003}, {4, 5}, 3, 1, 0x811A, {4, 0.003}},
        {"on B only", {0, 0}, {10, 0}, {20, -5}, {20, 5}, 2, 1, 0x8008, {20, 0}},
        {"on A only", {0, 0}, {10, 0}, {5, 1}, {5, 5}, 1, 1, 0x8002, {5, 0}},
        {"distant parallels", {0, 0}, {10, 0}, {0, 1}, {10, 1}, 4, 0, 0, {0, 0}},
        {"collinear, apart", {0, 0}, {10, 0}, {12, 0}, {15, 0}, 5, 0, 0x1000, {0, 0}},
        {"point A on B", {5, 0.002}, {5.005, 0.002}, {0, 0}, {10, 0}, 5, 1, 0xAC05, {5, 0.002}},
        {"point A at B2", {9.995, 0}, {9.998, 0}, {0, 0}, {10, 0}, 5, 1, 0xAC45, {10, 0}},
        {"point A off B", {5, 0.02}, {5.005, 0.02}, {0, 0}, {10, 0}, 0, 0, 0x2000, {0, 0}},
        {"point B at A2", {0, 0}, {10, 0}, {10.004, 0}, {10.004, 0.001}, 5, 1, 0xC354, {10.004, 0}},
        {"two points", {1, 1}, {1, 1}, {1.004, 1}, {1.004, 1}, 6, 1, 0xE555, {1.002, 1}},
    };
    for (const auto& c : cases) {
        TPrusElemRec r = Segments(c.a1, c.a2, c.b1, c.b2);
        r.Flags = 0xFFFF; // the result part is cleared first
        PrusUsecek(r, MathCtx().CurRTol, 0.01);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.Kind, c.kind);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Flags, c.flags) << std::hex << r.Flags;
        EXPECT_TRUE(PointNear(r.P, c.p));
    }

    TPrusElemRec r = Segments({0, 0}, {10, 0}, {5, -5}, {5, 5});
    PrusUsecek(r, MathCtx().CurRTol, 0.01);
    EXPECT_DOUBLE_EQ(r.LenA, 10);
    EXPECT_DOUBLE_EQ(r.LenB, 10);
    EXPECT_DOUBLE_EQ(r.DirB, pi / 2);
    EXPECT_TRUE(PointNear(r.LocPB, {5, 0}));
    EXPECT_TRUE(PointNear(r.LocPA, {5, 0}));
    // The shorter segment's ends in the longer one's frame (A when both are as long), offset to the right.
    EXPECT_TRUE(PointNear(r.Loc1, {5, 5}));
    // B2 = (5, 5) lies to the left of A and so gets offset -5, while B1 gets +5. This sign is the
    // reverse of the one StaniceniOdsazeni uses.
    EXPECT_TRUE(PointNear(r.Loc2, {5, -5}));
}

// Ends that nearly coincide merge into their middle: B1 = 9.995 against A2 = 10 gives 9.9975. If
// that is the whole contact, Count is 1; otherwise P and P2 bound the common part. Each row is
// checked with its own direction of B, because Flags differ between a segment and its reverse.
TEST_F(DAGeom, PrusUsecekOverlaps) {
    struct Case {
        const char* name;
        TDPoint a1, a2, b1, b2;
        int32_t count;
        uint32_t flags;
        TDPoint p, p2;
    };
    // A = (0,0)–(10,0) the reference, then B = (0,0)–(10,0) the reference; the overlap
    // always follows A's direction.
    const Case cases[] = {
        {"A: B1 near A2", {0, 0}, {10, 0}, {9.995, 0}, {12, 0}, 1, 0x9914, {9.9975, 0}, {}},
        {"A: B1 at A1, B2 inside", {0, 0}, {10, 0}, {0.004, 0}, {5, 0}, 2, 0x9791, {0.002, 0}, {5, 0}},
        {"A: B inside, B2 at A2", {0, 0}, {10, 0}, {3, 0}, {9.996, 0}, 2, 0x9B98, {3, 0}, {9.998, 0}},
        {"A: B beyond A2", {0, 0}, {10, 0}, {3, 0}, {12, 0}, 2, 0x9918, {3, 0}, {10, 0}},
        {"A: B2 at A1", {0, 0}, {10, 0}, {-5, 0}, {0.004, 0}, 1, 0x9641, {0.002, 0}, {}},
        {"A: B before A1", {0, 0}, {10, 0}, {-5, 0}, {3, 0}, 2, 0x9681, {0, 0}, {3, 0}},
        {"A: backwards B1 at A1", {0, 0}, {10, 0}, {0.008, 0}, {-5, 0}, 1, 0x9511, {0.004, 0}, {}},
        {"A: backwards B1 near A2", {0, 0}, {10, 0}, {9.995, 0}, {5, 0}, 2, 0x9B68, {5, 0}, {9.9975, 0}},
        {"A: backwards B2 at A1", {0, 0}, {10, 0}, {8, 0}, {0.003, 0}, 2, 0x9761, {0.0015, 0}, {8, 0}},
        {"A: backwards B2 before A1", {0, 0}, {10, 0}, {7, 0}, {-2, 0}, 2, 0x9521, {0, 0}, {7, 0}},
        {"A: backwards B2 at A2", {0, 0}, {10, 0}, {15, 0}, {9.996, 0}, 1, 0x9A44, {9.998, 0}, {}},
        {"A: backwards B2 inside", {0, 0}, {10, 0}, {15, 0}, {7, 0}, 2, 0x9A48, {7, 0}, {10, 0}},
        {"B: A1 at B2", {9.996, 0}, {12, 0}, {0, 0}, {10, 0}, 1, 0x9641, {9.998, 0}, {}},
        {"B: A1 at B1", {0.004, 0}, {5, 0}, {0, 0}, {10, 0}, 2, 0x9D19, {0.002, 0}, {5, 0}},
        {"B: A beyond B2", {3, 0}, {12, 0}, {0, 0}, {10, 0}, 2, 0x9681, {3, 0}, {10, 0}},
        {"B: A2 at B2", {3, 0}, {9.996, 0}, {0, 0}, {10, 0}, 2, 0x9E89, {3, 0}, {9.998, 0}},
        {"B: A2 at B1", {-5, 0}, {0.004, 0}, {0, 0}, {10, 0}, 1, 0x9914, {0.002, 0}, {}},
        {"B: A before B1", {-5, 0}, {3, 0}, {0, 0}, {10, 0}, 2, 0x9918, {0, 0}, {3, 0}},
        {"B: backwards A1 at B1", {0.004, 0}, {-5, 0}, {0, 0}, {10, 0}, 1, 0x9511, {0.002, 0}, {}},
        {"B: backwards A1 at B2", {9.996, 0}, {5, 0}, {0, 0}, {10, 0}, 2, 0x9E49, {9.998, 0}, {5, 0}},
        {"B: backwards A2 at B1", {7, 0}, {0.004, 0}, {0, 0}, {10, 0}, 2, 0x9D29, {7, 0}, {0.002, 0}},
        {"B: backwards A2 before B1", {7, 0}, {-2, 0}, {0, 0}, {10, 0}, 2, 0x9521, {7, 0}, {0, 0}},
        {"B: backwards A2 at B2", {15, 0}, {9.996, 0}, {0, 0}, {10, 0}, 1, 0x9A44, {9.998, 0}, {}},
        {"B: backwards A2 inside", {15, 0}, {7, 0}, {0, 0}, {10, 0}, 2, 0x9A48, {10, 0}, {7, 0}},
        {"band of 0.003", {0, 0}, {10, 0}, {4, 0.003}, {20, 0.003}, 2, 0x9918, {4, 0.003}, {10, 0}},
    };
    for (const auto& c : cases) {
        TPrusElemRec r = Segments(c.a1, c.a2, c.b1, c.b2);
        PrusUsecek(r, MathCtx().CurRTol, 0.01);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(r.Kind, 5);
        EXPECT_EQ(r.Count, c.count);
        EXPECT_EQ(r.Flags, c.flags) << std::hex << r.Flags;
        EXPECT_TRUE(PointNear(r.P, c.p));
        // The second point is compared just for rows with two, since rows with one leave their
        // expected P2 empty.
        if (c.count == 2) {
            EXPECT_TRUE(PointNear(r.P2, c.p2));
        }
        // The distances run from the starts A1 and B1 to the expected points and are never
        // negative, even when B1 lies before A1. Without a second point DistA_P2 is 0.
        EXPECT_NEAR(r.DistA_P, DistDP(c.a1, c.p), 1e-12);
        EXPECT_NEAR(r.DistB_P, DistDP(c.b1, c.p), 1e-12);
        EXPECT_NEAR(r.DistA_P2, c.count == 2 ? DistDP(c.a1, c.p2) : 0, 1e-12);
    }
}

TEST_F(DAGeom, PrusUsecekFollowsTheTolerance) {
    // At millimetre rounding the 0.004 gap is no longer a common point.
    SetRoundType(rt_mm);
    TPrusElemRec r = Segments({0, 0}, {10, 0}, {0.004, 0}, {5, 0});
    PrusUsecek(r, MathCtx().CurRTol, 0.01);
    EXPECT_EQ(r.Count, 2);
    // The centimetre row for the same segments expects 0x9791; here the value is 0x9390, so two
    // bits drop out when the starts no longer count as one point.
    EXPECT_EQ(r.Flags, 0x1000u | 0x8110 | 0x8280);
    // P is B1 itself, not the middle 0.002 that the centimetre row gives.
    EXPECT_TRUE(PointNear(r.P, {0.004, 0}));
}
