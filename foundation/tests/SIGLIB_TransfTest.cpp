/*
 * Checks the 2D affine transform record and its functions, then the conversion between world
 * coordinates and stored integers. The tests run from the record's byte layout through the
 * builders, composition and estimators to boxes, classification and TDataTransfObj. Most are
 * tables of cases compared with ExpectTransfNear or PointNear. Each test builds its own data and
 * shares only the constant identity, so they can run in any order.
 */
#include "foundation/SIGLIB_Transf.h"

#include "foundation/tests/PointNear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

using namespace tarvo;

namespace {

using std::numbers::pi;

// Unary plus hands the macro a copy of the value, not a reference to the record's field. A
// tolerance of 0 demands equal numbers.
void ExpectTransfNear(const T2DTransf& a, const T2DTransf& b, double tol = 1e-12) {
    EXPECT_NEAR(+a.A10, +b.A10, tol);
    EXPECT_NEAR(+a.A11, +b.A11, tol);
    EXPECT_NEAR(+a.A12, +b.A12, tol);
    EXPECT_NEAR(+a.A20, +b.A20, tol);
    EXPECT_NEAR(+a.A21, +b.A21, tol);
    EXPECT_NEAR(+a.A22, +b.A22, tol);
}

// Little-endian bytes of a double, written without the record under test.
void PutDouble(unsigned char* dst, double v) {
    // Shifting the integer's bits out from the lowest byte gives the same byte order on any host.
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i)
        dst[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// Each row starts with its shift: x' = A10 + A11·x + A12·y and y' = A20 + A21·x + A22·y.
const T2DTransf identity{0, 1, 0, 0, 0, 1};

} // namespace

TEST(SIGLIB_Transf, RecordIsSixLittleEndianDoublesInFileOrder) {
    unsigned char bytes[48];
    const double values[6] = {1.5, -2.25, 3.0, 1e6, -0.125, 42.0};
    for (int i = 0; i < 6; ++i)
        PutDouble(bytes + 8 * i, values[i]);
    T2DTransf t;
    // Padding in the record would break the copy below, so its size must be exactly 48 bytes.
    static_assert(sizeof t == sizeof bytes);
    std::memcpy(&t, bytes, sizeof bytes);
    EXPECT_EQ(+t.A10, 1.5);
    EXPECT_EQ(+t.A11, -2.25);
    EXPECT_EQ(+t.A12, 3.0);
    EXPECT_EQ(+t.A20, 1e6);
    EXPECT_EQ(+t.A21, -0.125);
    EXPECT_EQ(+t.A22, 42.0);
    ExpectTransfNear(T2DTransf{}, identity, 0);
}

TEST(SIGLIB_Transf, Builders) {
    // Rows worth tracing: the box {2, 4, 6, 10} gives centre (4, 7) and half sizes 2 and 3, so the
    // square from -1 to 1 maps onto it; a flat side gets scale 1 instead of 0. RotateTransf turns
    // before the given transform acts: (1, 0) goes to (0, 1), then to (0, 3), hence A21 = 3.
    struct Case {
        const char* name;
        T2DTransf got, want;
    };
    const double c30 = std::cos(pi / 6), s30 = std::sin(pi / 6);
    const Case cases[] = {
        {"identity", MakeTransfRS(0, 0, 1, 1, 0), identity},
        {"zero scales read as 1", MakeTransf(5, 6, 0, 0, 0, 0), {5, 1, 0, 6, 0, 1}},
        {"rotation and scales",
         MakeTransfRS(1, 2, 2, 3, pi / 6),
         {1, 2 * c30, -3 * s30, 2, 2 * s30, 3 * c30}},
        {"skew 45°", MakeTransf(0, 0, 1, 1, 0, pi / 4), {0, 1, 1, 0, 0, 1}},
        {"skew sign follows the scales", MakeTransf(0, 0, -1, 1, 0, pi / 4), {0, -1, -1, 0, 0, 1}},
        {"shift", T2DTransfShift(3, -4), {3, 1, 0, -4, 0, 1}},
        {"scale without the 0 rule", T2DTransfScale(0, 2), {0, 0, 0, 0, 0, 2}},
        {"rotation", T2DTransfRot(pi / 6), {0, c30, -s30, 0, s30, c30}},
        {"rotation of NaN", T2DTransfRot(NAN), identity},
        {"rotation scaled", T2DTransfRotScale(pi / 6, 2), {0, 2 * c30, -2 * s30, 0, 2 * s30, 2 * c30}},
        {"rotation scaled by 0", T2DTransfRotScale(pi / 6, 0), {0, c30, -s30, 0, s30, c30}},
        {"rotate transform", RotateTransf(T2DTransfScale(2, 3), pi / 2), {0, 0, -2, 0, 3, 0}},
        {"rotate by NaN", RotateTransf(T2DTransfShift(1, 2), NAN), T2DTransfShift(1, 2)},
        {"box", TransfOfDRect({2, 4, 6, 10}), {4, 2, 0, 7, 0, 3}},
        {"flat box", TransfOfDRect({2, 4, 2, 10}), {2, 1, 0, 7, 0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTransfNear(c.got, c.want);
    }
    // Rotation about a point keeps the point and turns the rest.
    T2DTransf at = T2DTransfRotAt({3, 4}, pi / 2);
    EXPECT_TRUE(PointNear(TransformDP(at, {3, 4}), {3, 4}));
    // A point one unit to the right of the centre ends one unit above it, so positive angles turn
    // from X towards Y.
    EXPECT_TRUE(PointNear(TransformDP(at, {4, 4}), {3, 5}));
}

TEST(SIGLIB_Transf, ComposeAppliesInnerFirstAndInvertUndoes) {
    const T2DTransf outer = MakeTransfRS(10, -5, 2, 2, 0.3), inner = MakeTransf(1, 2, 0.5, -3, 1.1, 0.2);
    const TDPoint p{7, -3};
    EXPECT_TRUE(
        PointNear(TransformDP(ComposeTransf(outer, inner), p), TransformDP(outer, TransformDP(inner, p))));
    // Zero tolerance: both compose functions must give the same numbers, not merely close ones.
    ExpectTransfNear(ComposeTransfR(outer, inner), ComposeTransf(outer, inner), 0);
    ExpectTransfNear(ComposeTransf(InvertTransf(inner), inner), identity, 1e-12);
    ExpectTransfNear(ComposeTransf(inner, InvertTransf2(inner)), identity, 1e-12);

    // Both matrices have determinant 0, the second since 1·4 - 2·2 = 0. The answer is the whole
    // identity; the shift 5, 7 is dropped too.
    ExpectTransfNear(InvertTransf2({5, 0, 0, 7, 0, 0}), identity, 0);
    ExpectTransfNear(InvertTransf({5, 1, 2, 7, 2, 4}), identity, 0);
}

TEST(SIGLIB_Transf, TwoPointEstimators) {
    const TDPoint a1{1, 2}, a2{4, 6}, b1{-3, 7}, b2{5, 1};
    // Source vector (3, 4) has length 5 and target (8, -6) length 10, so the scale is 2; the turn
    // is -90°, giving A12 = 2 and A21 = -2.
    T2DTransf sim = TransfFromTwoPts(a1, a2, b1, b2);
    EXPECT_TRUE(PointNear(TransformDP(sim, a1), b1));
    EXPECT_TRUE(PointNear(TransformDP(sim, a2), b2));
    // Equal diagonal and opposite off-diagonal terms mean rotation with one scale, without skew or
    // mirroring.
    EXPECT_DOUBLE_EQ(+sim.A11, +sim.A22);
    EXPECT_DOUBLE_EQ(+sim.A12, -sim.A21);
    ExpectTransfNear(TransfFromTwoPts(a1, a1, b1, b2), identity, 0);

    // TransfFromPts uses one scale size for both axes and no rotation; kind picks the point that
    // is met exactly. For (10, 20) to (20, 20) the ratios are 2 and 1, so 1 is taken. Kind 1 then
    // shifts by (25 - 10, 25 - 20) = (15, 5) when the target ends at (25, 25); kind 2 matches the
    // midpoints.
    struct Case {
        const char* name;
        TDPoint a1, a2, b1, b2;
        int32_t kind;
        T2DTransf want;
    };
    const Case cases[] = {
        {"smaller scale wins", {0, 0}, {10, 20}, {0, 0}, {20, 20}, 0, {0, 1, 0, 0, 0, 1}},
        {"each axis keeps its sign", {0, 0}, {10, 10}, {0, 0}, {-30, 20}, 0, {0, -2, 0, 0, 0, 2}},
        {"anchored at A2", {0, 0}, {10, 20}, {5, 5}, {25, 25}, 1, {15, 1, 0, 5, 0, 1}},
        {"anchored at the midpoints", {0, 0}, {10, 20}, {0, 0}, {20, 20}, 2, {5, 1, 0, 0, 0, 1}},
        {"other kind leaves no shift", {0, 0}, {10, 20}, {3, 3}, {23, 23}, 7, {0, 1, 0, 0, 0, 1}},
        {"vertical pair scales by Y", {1, 0}, {1, 10}, {0, 0}, {0, 30}, 0, {-3, 3, 0, 0, 0, 3}},
        {"horizontal pair scales by X", {0, 1}, {10, 1}, {0, 0}, {5, 9}, 0, {0, 0.5, 0, -0.5, 0, 0.5}},
        {"coincident pair", {1, 1}, {1, 1}, {0, 0}, {5, 9}, 0, identity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTransfNear(TransfFromPts(c.a1, c.a2, c.b1, c.b2, c.kind), c.want);
    }

    // Separate axis scales meet both points exactly, so the anchor makes no difference: X has 4 /
    // 2 = 2 and shift 10 - 2 = 8, Y has -3 / 4 = -0.75 and shift 10.75.
    for (int32_t kind : {0, 1, 2}) {
        T2DTransf af = TransfFromTwoPtsAfin({1, 1}, {3, 5}, {10, 10}, {14, 7}, kind);
        ExpectTransfNear(af, {8, 2, 0, 10.75, 0, -0.75});
    }
    // With no extent in X that scale cannot be found, and the result is the identity.
    ExpectTransfNear(TransfFromTwoPtsAfin({1, 1}, {1, 5}, {10, 10}, {14, 7}, 0), identity, 0);
}

TEST(SIGLIB_Transf, TransformingPointsAndBoxes) {
    const T2DTransf rot = T2DTransfRotAt({0, 0}, pi / 4);
    // An undefined Y alone marks the point as undefined, so X stays 123 instead of becoming 128.
    const TDPoint undef{123, UndefCoord};
    const TDPoint moved = TransformDP(T2DTransfShift(5, 5), undef);
    EXPECT_EQ(+moved.X, 123);
    EXPECT_EQ(+moved.Y, UndefCoord);

    TDRect empty;
    InitDRectEmpty(empty);
    TDRect r = TransformDRect(rot, empty);
    // Compared byte by byte: an empty box must come back untouched, since turning its corners
    // would make it look like a real one.
    EXPECT_EQ(std::memcmp(&r, &empty, sizeof r), 0);

    // The result encloses the turned corners: (2, 0) goes to (√2, √2), (2, 2) to (0, 2√2) and (0,
    // 2) to (-√2, √2).
    r = TransformDRect(rot, {0, 0, 2, 2});
    const double h = std::sqrt(2.0);
    EXPECT_NEAR(+r.X1, -h, 1e-12);
    EXPECT_NEAR(+r.Y1, 0, 1e-12);
    EXPECT_NEAR(+r.X2, h, 1e-12);
    EXPECT_NEAR(+r.Y2, 2 * h, 1e-12);
}

TEST(SIGLIB_Transf, EllipseBoxIsExact) {
    const T2DTransf cases[] = {
        MakeTransfRS(10, 20, 3, 1, 0.7),
        MakeTransf(-4, 2, 2, 5, 2.1, 0.4),
        {1, 0, 0, 2, 1, 1}, // a flat ellipse: the first row is zero
    };
    // The ellipse is the image of the unit circle. Dense sampling gives the expected box; with
    // 200000 steps the samples miss an extreme by less than 1e-9 for these sizes, well inside the
    // 1e-8 allowed.
    for (const T2DTransf& t : cases) {
        TDRect want;
        InitDRectEmpty(want);
        for (int i = 0; i < 200000; ++i) {
            double a = Pi2 * i / 200000;
            DRectIncludePt(TransformDP(t, {std::cos(a), std::sin(a)}), want);
        }
        TDRect got = EllipseDRect(t);
        EXPECT_NEAR(+got.X1, +want.X1, 1e-8);
        EXPECT_NEAR(+got.Y1, +want.Y1, 1e-8);
        EXPECT_NEAR(+got.X2, +want.X2, 1e-8);
        EXPECT_NEAR(+got.Y2, +want.Y2, 1e-8);
    }
}

TEST(SIGLIB_Transf, DecompositionAndClassification) {
    TAnal2DTransf a;
    AnalTransfRec(MakeTransfRS(3, 4, 2, -5, 5.5), a);
    EXPECT_DOUBLE_EQ(+a.PX, 3);
    EXPECT_DOUBLE_EQ(+a.PY, 4);
    EXPECT_NEAR(+a.Qx, 2, 1e-12);
    EXPECT_NEAR(+a.Qy, -5, 1e-12) << "a mirrored transform has a negative Qy";
    // The angle comes back as 5.5, not as the equivalent negative angle 5.5 - 2π.
    EXPECT_NEAR(+a.rot, 5.5, 1e-12);

    // Filled with 7 so that fields left alone can be told from written ones. Callers must test Qx
    // for 0 before reading the rest.
    TAnal2DTransf s{7, 7, 7, 7, 7};
    AnalTransfRec({1, 1, 2, 1, 2, 4}, s);
    EXPECT_EQ(+s.Qx, 0) << "singular";
    EXPECT_EQ(+s.PX, 7) << "only Qx is written";
    EXPECT_EQ(+s.rot, 7);

    struct Case {
        const char* name;
        T2DTransf t;
        TypTransf2D want;
    };
    // Scales of 1 give tr_shod, equal scales tr_podob and differing ones tr_afin; a mirror has 1
    // and -1, so it counts as differing. The scale 0.001 is tr_undef only without a shift.
    const Case cases[] = {
        {"identity", identity, tr_shod},
        {"rotation and shift", MakeTransfRS(100, 50, 1, 1, 1.2), tr_shod},
        {"uniform 2", T2DTransfScale(2, 2), tr_podob},
        {"mirror", T2DTransfScale(1, -1), tr_afin},
        {"two scales", T2DTransfScale(1, 2), tr_afin},
        {"unreferenced raster", MakeTransfRS(0, 0, 0.001, 0.001, 0), tr_undef},
        {"shifted millimetre raster", MakeTransfRS(1000, 0, 0.001, 0.001, 0), tr_podob},
        {"singular", {1, 1, 2, 1, 2, 4}, tr_undef},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTypTransf2D(c.t), c.want) << c.name;
}

TEST(SIGLIB_Transf, NearTheIdentityCountsAsTheIdentity) {
    struct Case {
        T2DTransf k;
        bool identity;
    };
    // Shift, scale and rotation have separate limits. The cosine of 1e-8 rounds to exactly 1, so
    // such a turn shows only in A12 and A21; both signs are tried because the limit applies to the
    // absolute value.
    const Case cases[] = {
        {T2DTransf{}, true},
        {T2DTransfShift(0.00001, -0.00001), true},
        {T2DTransfShift(0.00002, 0), false},
        {T2DTransfScale(1 + 1e-14, 1), true},
        {T2DTransfScale(1 + 1e-12, 1), false},
        {T2DTransfRot(1e-10), true},
        {T2DTransfRot(-1e-10), true},
        {T2DTransfRot(1e-8), false},
        {T2DTransfRot(-1e-8), false},
        {T2DTransf{0, 0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIdentityTransf(c.k), c.identity) << c.k.A10 << " " << c.k.A11 << " " << c.k.A21;
}

TEST(SIGLIB_Transf, InflateRotRectGrowsEverySide) {
    // A 10 × 5 rectangle turned by 30° about (100, 200), once with 4 vertices and once with 8.
    const T2DTransf place = MakeTransfRS(100, 200, 1, 1, pi / 6);
    auto ring = [&](std::initializer_list<TDPoint> local) {
        std::vector<TDPoint> v;
        for (const TDPoint& p : local)
            v.push_back(TransformDP(place, p));
        // Rings repeat their first vertex at the end, so four corners make five points.
        v.push_back(v.front());
        return v;
    };
    const double m = 0.5;
    struct Case {
        std::vector<TDPoint> src, want;
    };
    const Case cases[] = {
        {ring({{0, 0}, {10, 0}, {10, 5}, {0, 5}}),
         ring({{-m, -m}, {10 + m, -m}, {10 + m, 5 + m}, {-m, 5 + m}})},
        {ring({{0, 0}, {3, 0}, {7, 0}, {10, 0}, {10, 5}, {7, 5}, {3, 5}, {0, 5}}), ring({{-m, -m},
                                                                                         {3, -m},
                                                                                         {7, -m},
                                                                                         {10 + m, -m},
                                                                                         {10 + m, 5 + m},
                                                                                         {7, 5 + m},
                                                                                         {3, 5 + m},
                                                                                         {-m, 5 + m}})},
    };
    for (const auto& c : cases) {
        std::vector<TDPoint> src = c.src, dst(src.size());
        // Count leaves out the closing point, but the target buffer needs room for it. The
        // target's Count starts at 0 and is set by the call.
        TDPointRing s{int32_t(src.size() - 1), src.data()}, d{0, dst.data()};
        ASSERT_TRUE(InflateRotRect(s, d, m));
        EXPECT_EQ(d.Count, s.Count);
        for (size_t i = 0; i < dst.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(PointNear(dst[i], c.want[i]));
        }
    }

    // Five vertices are not an accepted rectangle: the call returns false yet still fills the
    // target, closing point included.
    std::vector<TDPoint> five = ring({{0, 0}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}), out(6);
    TDPointRing s{5, five.data()}, d{0, out.data()};
    EXPECT_FALSE(InflateRotRect(s, d, 1));
    EXPECT_EQ(d.Count, 5);
    for (size_t i = 0; i < out.size(); ++i)
        EXPECT_EQ(out[i], five[i]) << "copied unchanged";
}

TEST(SIGLIB_Transf, DataTransfScalesRoundsHalvesToEvenAndClips) {
    TDataTransfObj cm({0, 0}, rt_cm, false);
    struct Case {
        TDPoint world;
        TLPoint stored;
    };
    // At 100 units per metre 0.125 becomes 12.5 and rounds to 12, while 37.5 rounds to 38. 1.005
    // is held slightly low, so it gives 100. 3e7 would be 3e9 and is clipped to the symmetric
    // limit; NaN takes the lower limit.
    const Case cases[] = {
        {{0.125, 0.375}, {12, 38}},
        {{-0.125, -0.375}, {-12, -38}},
        {{1.005, 2.0}, {100, 200}},
        {{3e7, -3e7}, {2147483647, -2147483647}},
        {{NAN, -NAN}, {-2147483647, -2147483647}},
        {{7, UndefCoord}, {UndefCoordL, UndefCoordL}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cm.DP_LP(c.world), c.stored) << PointText(c.world);

    EXPECT_EQ(cm.LP_DP({5, UndefCoordL}), UndefDPoint);
    EXPECT_TRUE(PointNear(cm.LP_DP({150, -25}), {1.5, -0.25}, 1e-15));
    EXPECT_DOUBLE_EQ(cm.TxtMult, 0.01 * 0.006);
    EXPECT_FALSE(cm.Clockwise());
    EXPECT_EQ(cm.rRec().Rmul, 100);
    // The tolerance is half a stored unit.
    EXPECT_EQ(cm.rRec().RTol, 0.005);

    TDataTransfObj shifted({1000, 2000}, rt_mm, false);
    // The origin is subtracted before scaling: 0.0016 m is 1.6 units and rounds to 2, -0.6 rounds
    // to -1.
    EXPECT_EQ(shifted.DP_LP({1000.0016, 1999.9994}), (TLPoint{2, -1}));
    EXPECT_TRUE(PointNear(shifted.LP_DP({2, -1}), {1000.002, 1999.999}, 1e-9));
}

TEST(SIGLIB_Transf, DataTransfClockwiseAxes) {
    TDataTransfObj cw({0, 0}, rt_cm, true);
    EXPECT_TRUE(cw.Clockwise());
    // Clockwise axes are swapped and negated: stored (1 m, 2 m) is world (-2, -1).
    EXPECT_TRUE(PointNear(cw.LP_DP({100, 200}), {-2, -1}, 0));
    EXPECT_EQ(cw.DP_LP({-2, -1}), (TLPoint{100, 200}));

    // The origin is given in the stored axis order and added before the swap, so 700000 ends up in
    // world Y and 1100000 in world X.
    TDataTransfObj cwo({700000, 1100000}, rt_cm, true);
    const TLPoint stored{12345, -678};
    const TDPoint world = cwo.LP_DP(stored);
    EXPECT_TRUE(PointNear(world, {-(1100000 - 6.78), -(700000 + 123.45)}, 1e-9));
    EXPECT_EQ(cwo.DP_LP(world), stored);
}

TEST(SIGLIB_Transf, DataTransfLengthsAndDecimals) {
    // The undefined marker must survive both ways whatever the unit, never being scaled like a
    // length.
    for (TRoundType t : {rt_tmm, rt_cm, rt_m}) {
        TDataTransfObj o({0, 0}, t, false);
        EXPECT_EQ(o.ToLong(UndefCoord), UndefCoordL) << int(t);
        EXPECT_EQ(o.ToDouble(UndefCoordL), UndefCoord) << int(t);
    }
    TDataTransfObj cm({0, 0}, rt_cm, false);
    struct Case {
        double in;
        int32_t out;
    };
    const Case cases[] = {{0.125, 12}, {0.135, 14}, {-0.125, -12}, {3e7, 2147483647}, {-3e7, -2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(cm.ToLong(c.in), c.out) << c.in;
    EXPECT_DOUBLE_EQ(cm.ToDouble(250), 2.5);

    TDPoint xy{1.125, -1.125};
    double z = 0.005;
    // Rounds its arguments in place, and unlike ToLong takes halves away from zero: 1.125 becomes
    // 1.13, where ToLong would give 112.
    cm.OrizniDbod(xy, z);
    EXPECT_DOUBLE_EQ(+xy.X, 1.13) << "halves away from zero";
    EXPECT_DOUBLE_EQ(+xy.Y, -1.13);
    EXPECT_DOUBLE_EQ(z, 0.01);

    // A file unit of 1/3 m with one decimal.
    TDataTransfObj dgn({10, 20}, 3.0, 1, false);
    EXPECT_DOUBLE_EQ(dgn.rRec().Rdiv, 1.0 / 3);
    EXPECT_DOUBLE_EQ(dgn.rRec().RTol, 1.0 / 6);
    EXPECT_EQ(dgn.rRec().Rdec, 1);
    EXPECT_EQ(dgn.DP_LP({11, 22}), (TLPoint{3, 6}));
    TDPoint p{1.25, 1.35};
    // Rounding follows the decimal count, not the file unit: 1.25 becomes 1.3, although the unit
    // is 1/3 m.
    dgn.OrizniDbod(p);
    EXPECT_DOUBLE_EQ(+p.X, 1.3);
    EXPECT_DOUBLE_EQ(+p.Y, 1.4);

    // The setters store the field only.
    dgn.SetRmul(1000);
    dgn.SetRdiv(0.001);
    EXPECT_EQ(dgn.rRec().Rmul, 1000);
    EXPECT_EQ(dgn.DP_LP({11, 22}), (TLPoint{3, 6})) << "the transforms are not rebuilt";
    // ToLong reads Rmul at each call, so 1 m now gives 1000, while DP_LP still uses 3 per metre.
    EXPECT_EQ(dgn.ToLong(1), 1000);
}
