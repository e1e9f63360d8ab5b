/*
 * Builds, estimates, inverts and decomposes plane affine transforms, and converts between world
 * coordinates and scaled 32-bit integers. Transforms are plain values: a function takes them by
 * const reference and returns a new one. The estimators and the inversion return the identity when
 * their input determines no transform, so a caller who must tell the cases apart has to test the
 * input itself. TDataTransfObj first fills its rounding record, then derives ToWorld and FromWorld
 * from it. Points go through those two transforms, while single lengths use the record's factors
 * directly.
 */
#include "foundation/SIGLIB_Transf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tarvo {

namespace {

// Zero counts as positive, so a product with the result never loses its magnitude.
double SignOf(double x) {
    return x < 0 ? -1 : 1;
}

// False when the angle has no sine or cosine (not a finite number).
bool SinCos(double angle, double& s, double& c) {
    // Both outputs are written even when the result is false; the callers then put the identity
    // rotation in their place.
    s = std::sin(angle);
    c = std::cos(angle);
    return std::isfinite(s) && std::isfinite(c);
}

// Unit vector of (x, y); the zero vector stays zero.
TDPoint UnitOrZero(double x, double y) {
    double l = std::hypot(x, y);
    return l > 0 ? TDPoint{x / l, y / l} : TDPoint{};
}

} // namespace

// ---- Building transforms

T2DTransf MakeTransf(double X0, double Y0, double Qx, double Qy, double Rot, double Skew) {
    if (Qx == 0)
        Qx = 1;
    if (Qy == 0)
        Qy = 1;
    // The shear is tan(Skew), turned by the signs of both scales. Where the cosine is exactly 0
    // the tangent has no value and the shear is left out.
    double k = 0;
    if (Skew != 0 && std::cos(Skew) != 0)
        k = std::tan(Skew) * SignOf(Qx) * SignOf(Qy);
    double c = std::cos(Rot), s = std::sin(Rot);
    // The order is shear, scale, then rotation, with the shift last. With Rot a quarter turn, Qx =
    // 2, Qy = 3 and no skew, the X axis maps to about (0, 2) and the Y axis to about (-3, 0).
    return {X0, Qx * c, Qy * (k * c - s), Y0, Qx * s, Qy * (k * s + c)};
}

T2DTransf MakeTransfRS(double X0, double Y0, double Qx, double Qy, double Rot) {
    return MakeTransf(X0, Y0, Qx, Qy, Rot, 0);
}

T2DTransf T2DTransfShift(double DX, double DY) {
    return {DX, 1, 0, DY, 0, 1};
}

// Unlike MakeTransf, a scale of 0 is kept here and makes the transform singular.
T2DTransf T2DTransfScale(double SX, double SY) {
    return {0, SX, 0, 0, 0, SY};
}

T2DTransf T2DTransfRot(double Angle) {
    double s, c;
    if (!SinCos(Angle, s, c))
        return {};
    return {0, c, -s, 0, s, c};
}

T2DTransf T2DTransfRotScale(double Angle, double S) {
    T2DTransf t = T2DTransfRot(Angle);
    // S multiplies the four matrix terms only; the shift is 0 at this point, so it needs no
    // scaling.
    if (S != 0) {
        t.A11 *= S;
        t.A12 *= S;
        t.A21 *= S;
        t.A22 *= S;
    }
    return t;
}

T2DTransf T2DTransfRotAt(const TDPoint& C, double Angle) {
    T2DTransf t = T2DTransfRot(Angle);
    // The shift is chosen so that C maps to itself: what the rotation makes of C is subtracted
    // from C. If the angle was not finite, the matrix is the identity and the shift comes out as
    // 0.
    t.A10 = C.X - t.A11 * C.X - t.A12 * C.Y;
    t.A20 = C.Y - t.A21 * C.X - t.A22 * C.Y;
    return t;
}

T2DTransf RotateTransf(const T2DTransf& T, double Angle) {
    double s, c;
    if (!SinCos(Angle, s, c)) {
        s = 0;
        c = 1;
    }
    // This is T composed with the rotation as the inner transform, written out. Only the matrix
    // columns mix, which is why A10 and A20 pass through.
    return {T.A10, T.A11 * c + T.A12 * s, T.A12 * c - T.A11 * s,
            T.A20, T.A21 * c + T.A22 * s, T.A22 * c - T.A21 * s};
}

T2DTransf TransfOfDRect(const TDRect& R) {
    // The centre becomes the shift and the half sizes the scales: (0, 0)..(10, 4) gives shift (5,
    // 2) and scales 5 and 2. The absolute values keep swapped corners from mirroring the result.
    return MakeTransfRS((R.X1 + R.X2) / 2, (R.Y1 + R.Y2) / 2, std::fabs(R.X2 - R.X1) / 2,
                        std::fabs(R.Y2 - R.Y1) / 2, 0);
}

T2DTransf ComposeTransf(const T2DTransf& Outer, const T2DTransf& Inner) {
    const T2DTransf &o = Outer, &i = Inner;
    return {o.A10 + o.A11 * i.A10 + o.A12 * i.A20, o.A11 * i.A11 + o.A12 * i.A21,
            o.A11 * i.A12 + o.A12 * i.A22,         o.A20 + o.A21 * i.A10 + o.A22 * i.A20,
            o.A21 * i.A11 + o.A22 * i.A21,         o.A21 * i.A12 + o.A22 * i.A22};
}

T2DTransf ComposeTransfR(const T2DTransf& Outer, const T2DTransf& Inner) {
    return ComposeTransf(Outer, Inner);
}

T2DTransf InvertTransf(const T2DTransf& T) {
    return InvertTransf2(T);
}

T2DTransf InvertTransf2(const T2DTransf& T) {
    // The test is for exactly 0. A nearly singular matrix is still inverted, with correspondingly
    // large terms.
    double det = T.A11 * T.A22 - T.A12 * T.A21;
    if (det == 0)
        return {};
    double r = 1 / det;
    T2DTransf b;
    b.A11 = T.A22 * r;
    b.A22 = T.A11 * r;
    b.A21 = -T.A21 * r;
    b.A12 = -T.A12 * r;
    // The inverse shift is the original shift sent through the inverted matrix and negated, so the
    // four matrix terms must be ready before these two lines.
    b.A10 = -b.A11 * T.A10 - b.A12 * T.A20;
    b.A20 = -b.A21 * T.A10 - b.A22 * T.A20;
    return b;
}

// ---- Estimating transforms

T2DTransf TransfFromTwoPts(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2) {
    double dx = A2.X - A1.X, dy = A2.Y - A1.Y;
    double f = dx * dx + dy * dy;
    if (f == 0)
        return {};
    double DX = B2.X - B1.X, DY = B2.Y - B1.Y;
    // Treating both difference vectors as complex numbers, a + bi is the target divided by the
    // source; it holds scale and rotation together. A source step (1, 0) with target step (0, 2)
    // gives a = 0, b = 2: a quarter turn with scale 2.
    double a = (DX * dx + DY * dy) / f;
    double b = (DY * dx - DX * dy) / f;
    return {B1.X - (a * A1.X - b * A1.Y), a, -b, B1.Y - (b * A1.X + a * A1.Y), b, a};
}

T2DTransf TransfFromPts(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2,
                        int32_t Kind) {
    double dx = A2.X - A1.X, dy = A2.Y - A1.Y;
    if (dx == 0 && dy == 0)
        return {};
    T2DTransf t;
    // With both spans present the smaller magnitude wins: ratios sx = 2 and sy = -3 give A11 = 2
    // and A22 = -2.
    if (dx != 0 && dy != 0) {
        double sx = (B2.X - B1.X) / dx, sy = (B2.Y - B1.Y) / dy;
        t.A11 = sx;
        t.A22 = sy;
        // The uniform scale keeps the aspect ratio of the map when a view fits a box.
        if (std::fabs(sy) > std::fabs(sx))
            t.A22 = SignOf(sy) * std::fabs(sx);
        else
            t.A11 = SignOf(sx) * std::fabs(sy);
    } else if (dx == 0) {
        // The points differ in Y only, so that one ratio, sign included, serves both axes.
        t.A11 = t.A22 = (B2.Y - B1.Y) / dy;
    } else {
        t.A11 = t.A22 = (B2.X - B1.X) / dx;
    }
    TDPoint from, to;
    switch (Kind) {
    case 0:
        from = A1, to = B1;
        break;
    case 1:
        from = A2, to = B2;
        break;
    case 2:
        from = MidPointDP(A1, A2), to = MidPointDP(B1, B2);
        break;
    default:
        return t;
    }
    t.A10 = to.X - t.A11 * from.X;
    t.A20 = to.Y - t.A22 * from.Y;
    return t;
}

T2DTransf TransfFromTwoPtsAfin(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2,
                               int32_t /*Kind: always anchored at A1*/) {
    double dx = A2.X - A1.X, dy = A2.Y - A1.Y;
    // Each axis needs its own span to give a scale; a zero span in either one yields the identity,
    // where TransfFromPts would borrow the other axis.
    if (dx == 0 || dy == 0)
        return {};
    T2DTransf t;
    t.A11 = (B2.X - B1.X) / dx;
    t.A22 = (B2.Y - B1.Y) / dy;
    t.A10 = B1.X - t.A11 * A1.X;
    t.A20 = B1.Y - t.A22 * A1.Y;
    return t;
}

// ---- Using transforms

TDRect TransformDRect(const T2DTransf& T, const TDRect& R) {
    TDRect r;
    // The empty box is recognised by its exact bytes, so R must have been made by InitDRectEmpty.
    // Mapping its corners would turn it into an ordinary box.
    InitDRectEmpty(r);
    if (std::memcmp(&r, &R, sizeof r) == 0)
        return r;
    for (const TDPoint& p :
         {TDPoint{R.X1, R.Y1}, TDPoint{R.X2, R.Y2}, TDPoint{R.X1, R.Y2}, TDPoint{R.X2, R.Y1}})
        DRectIncludePt(ApplyTransf(T, p), r);
    return r;
}

TDRect EllipseDRect(const T2DTransf& T) {
    // Along u the image reaches its extreme X, along v its extreme Y. A zero row (a flat
    // ellipse) contributes the centre.
    TDPoint u = UnitOrZero(T.A11, T.A12), v = UnitOrZero(T.A21, T.A22);
    TDRect r;
    InitDRectEmpty(r);
    // For the row (3, 4) u is (0.6, 0.8), and the image reaches 3 * 0.6 + 4 * 0.8 = 5 to either
    // side of the centre in X.
    for (const TDPoint& p : {u, TDPoint{-u.X, -u.Y}, v, TDPoint{-v.X, -v.Y}})
        DRectIncludePt(ApplyTransf(T, p), r);
    return r;
}

void AnalTransf(const T2DTransf& T, double& PX, double& PY, double& Qx, double& Qy, double& Rot) {
    double det = T.A11 * T.A22 - T.A12 * T.A21;
    // The other outputs keep the caller's values, so callers set them beforehand and test Qx for 0
    // before using them.
    if (det == 0) {
        Qx = 0;
        return;
    }
    PX = T.A10;
    PY = T.A20;
    Qx = std::hypot(T.A11, T.A21);
    // The scales are the lengths of the matrix columns, and a mirroring is charged to Qy alone.
    // The rotation is therefore the direction of the mapped X axis.
    Qy = SignOf(det) * std::hypot(T.A12, T.A22);
    Rot = ArcTan2Pos(T.A21, T.A11);
}

void AnalTransfRec(const T2DTransf& T, TAnal2DTransf& A) {
    AnalTransf(T, A.PX, A.PY, A.Qx, A.Qy, A.rot);
}

bool IsIdentityTransf(const T2DTransf& T) {
    // A singular transform leaves qx at 0, which fails the unit scale test below.
    double px = 0, py = 0, qx = 0, qy = 0, rot = 0;
    AnalTransf(T, px, py, qx, qy, rot);
    // The rotation comes in 0 .. 2 pi: a small turn clockwise lies just below 2 pi.
    const double turn = std::min(rot, 2 * std::numbers::pi - rot);
    return std::fabs(px) <= 1e-5 && std::fabs(py) <= 1e-5 && std::fabs(qx - 1) <= 1e-13 &&
           std::fabs(qy - 1) <= 1e-13 && std::fabs(turn) <= 1e-9;
}

TypTransf2D GetTypTransf2D(const T2DTransf& T) {
    TAnal2DTransf a;
    AnalTransfRec(T, a);
    if (a.Qx == 0)
        return tr_undef;
    // The default placement of an unreferenced raster: no shift, 1 mm per unit.
    if (std::fabs(a.PX) < 1e-4 && std::fabs(a.Qx - 0.001) < 1e-4)
        return tr_undef;
    // Qy carries the mirror sign, so a pure mirroring with Qx = 1 and Qy = -1 differs by 2 and
    // counts as affine.
    if (std::fabs(a.Qx - a.Qy) >= 5e-10)
        return tr_afin;
    return std::fabs(a.Qx - 1) >= 5e-10 ? tr_podob : tr_shod;
}

bool InflateRotRect(const TDPointRing& Src, TDPointRing& Dst, double Margin) {
    // The copy includes the closing point at index Count, so Src too must hold Count + 1 points.
    Dst.Count = Src.Count;
    for (int32_t i = 0; i <= Src.Count; ++i)
        Dst.Points[i] = Src.Points[i];
    if (Src.Count != 4 && Src.Count != 8)
        return false;

    // In the rectangle's own frame vertex 0 is the origin and the axis vertex lies on +Y.
    const int32_t axis = Src.Count == 4 ? 3 : 7;
    TDPoint* v = Dst.Points;
    double d = DistDP(v[0], v[axis]);
    // Both distances equal d, so the local frame has scale 1 and Margin keeps its world length.
    T2DTransf toLocal = TransfFromTwoPts(v[0], v[axis], {0, 0}, {0, d});
    T2DTransf toWorld = InvertTransf(toLocal);

    const double m = Margin;
    // The signs give each vertex its outward direction, with vertex 1 expected on the +X side. In
    // the 8-vertex ring the vertices 1, 2, 5 and 6 lie within a side and move only across it.
    static const int8_t signs4[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const int8_t signs8[8][2] = {{-1, -1}, {0, -1}, {0, -1}, {1, -1}, {1, 1}, {0, 1}, {0, 1}, {-1, 1}};
    for (int32_t i = 0; i < Src.Count; ++i) {
        const int8_t* s = Src.Count == 4 ? signs4[i] : signs8[i];
        TDPoint p = ApplyTransf(toLocal, v[i]);
        v[i] = ApplyTransf(toWorld, {p.X + s[0] * m, p.Y + s[1] * m});
    }
    // Vertex 0 has moved, so the copied closing point must follow it to keep the ring closed.
    v[Src.Count] = v[0];
    return true;
}

// ---- TDataTransfObj

TDataTransfObj::TDataTransfObj(const TDPoint& RedXY, TRoundType RoundXY, bool AClockwise)
    : GlobOrigin(RedXY), FClockwise(AClockwise) {
    // A type outside the table (a damaged header byte) gets the empty entry of rt_none.
    FrRec = RoundTable[RoundXY <= rt_m ? RoundXY : rt_none];
    // This must come after FrRec is filled, because the transforms are computed from Rdiv.
    SetupTransf();
}

TDataTransfObj::TDataTransfObj(const TDPoint& RedXY, double ARMul, int32_t DesMist, bool AClockwise)
    : GlobOrigin(RedXY), FClockwise(AClockwise) {
    // ARMul must not be 0, since its reciprocal is the unit size. For 1000 units per metre Rdiv is
    // 0.001 and RTol, half a unit, 0.0005.
    FrRec.Rmul = ARMul;
    FrRec.Rdiv = 1 / ARMul;
    FrRec.RTol = FrRec.Rdiv / 2;
    FrRec.Rdec = DesMist;
    SetupTransf();
}

void TDataTransfObj::SetupTransf() {
    TxtMult = FrRec.Rdiv * 0.006;
    T2DTransf s = MakeTransf(GlobOrigin.X, GlobOrigin.Y, FrRec.Rdiv, FrRec.Rdiv, 0, 0);
    T2DTransf k; // the axis part: (u, v) to (-v, -u) for clockwise files
    if (FClockwise)
        k = {0, 0, -1, 0, -1, 0};
    // Scale and origin apply first, the axis exchange second, so GlobOrigin is given in the file's
    // axes. With origin (1000, 2000), Rdiv 0.01 and a clockwise file, stored (100, 200) becomes
    // (1001, 2002) and then (-2002, -1001).
    ToWorld = ComposeTransf(k, s);
    FromWorld = InvertTransf(ToWorld);
}

namespace {
// Rounds halves to even; a value outside 32 bits (or not a number) clips by the sign of the world
// coordinate it came from.
int32_t ToStored(double v, double world) {
    double r = std::nearbyint(v);
    if (r >= -2147483648.0 && r <= 2147483647.0)
        return static_cast<int32_t>(r);
    return world >= 0 ? 2147483647 : -2147483647;
}
} // namespace

TLPoint TDataTransfObj::DP_LP(const TDPoint& Value) const {
    // The undefined marker is translated before any arithmetic, which would turn it into an
    // ordinary coordinate.
    if (IsUndefDPoint(Value))
        return UndefLPoint;
    TDPoint x = ApplyTransf(FromWorld, Value);
    return {ToStored(x.X, Value.X), ToStored(x.Y, Value.Y)};
}

int32_t TDataTransfObj::ToLong(double Value) const {
    if (Value == UndefCoord)
        return UndefCoordL;
    // Under the default rounding mode halves go to even: with Rmul = 2, 1.25 gives 2.5 and then 2,
    // while 1.75 gives 3.5 and then 4.
    double r = std::nearbyint(Value * FrRec.Rmul);
    if (r >= -2147483647.0 && r <= 2147483647.0)
        return static_cast<int32_t>(r);
    return r >= 0 ? 2147483647 : -2147483647;
}

double TDataTransfObj::ToDouble(int32_t Value) const {
    // This uses Rdiv while ToLong uses Rmul. The setters change them separately, so a round trip
    // holds only while the two stay reciprocal.
    return Value == UndefCoordL ? UndefCoord : Value * FrRec.Rdiv;
}

void TDataTransfObj::OrizniDbod(TDPoint& XY, double& Z) const {
    OrizniDbod(XY);
    Z = RoundToPow10(static_cast<int8_t>(-FrRec.Rdec), Z);
}

void TDataTransfObj::OrizniDbod(TDPoint& XY) const {
    // The power of ten is the negated number of decimals: Rdec = 2 gives -2, a step of 0.01.
    auto e = static_cast<int8_t>(-FrRec.Rdec);
    XY.X = RoundToPow10(e, XY.X);
    XY.Y = RoundToPow10(e, XY.Y);
}

} // namespace tarvo
