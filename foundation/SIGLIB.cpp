/*
 * Turns coordinates between doubles, floats and clipped 32-bit integers, and does the distance,
 * box and plane-vector arithmetic on them. Boxes are built by starting from an inverted empty box
 * and widening it point by point; the box makers, the ring bounds and the inclusion helpers share
 * that scheme. Rounding goes through two clipping functions, one for stored units and one for
 * device output, and point distances go through one overflow-resistant length. No state is kept
 * between calls: results depend on the arguments alone and come back by value or through reference
 * parameters.
 */
#include "foundation/SIGLIB.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvo {

// The 2D box overlays the first four words of the 3D one.
TLRect TLlim23::l2() const {
    return {l3.X1, l3.Y1, l3.Z1, l3.X2};
}

// Writes just the first four words: the 2D maximum corner lands in Z1 and X2 of the 3D box, whose
// Y2 and Z2 keep their old values.
void TLlim23::SetL2(const TLRect& r) {
    l3.X1 = r.X1;
    l3.Y1 = r.Y1;
    l3.Z1 = r.X2;
    l3.X2 = r.Y2;
}

// ---- Conversions

int32_t DoubleToLClip(double v) {
    double r = std::nearbyint(v); // halves to even, the processor's default
    // Both limits are tested before the cast, because casting a NaN or an out-of-range double to
    // an integer is undefined behaviour.
    if (std::isnan(r) || r > 2147483647.0)
        return 2147483647;
    // The lower limit equals UndefCoordL, so a far too small value comes out as the undefined
    // coordinate; -2147483648 is not returned.
    if (r < -2147483647.0)
        return -2147483647;
    return static_cast<int32_t>(r);
}

namespace {
// Device output keeps a little inside the 32-bit range.
int32_t DoubleToDeviceClip(double v) {
    double r = std::nearbyint(v);
    if (std::isnan(r) || r > 2.147483e9)
        return 2147483000;
    if (r < -2.147483e9)
        return -2147483000;
    return static_cast<int32_t>(r);
}

// Divides by the larger leg before squaring, so that large legs do not overflow: 3e200 and 4e200
// give q = 0.75 and 4e200 * sqrt(1.5625) = 5e200, where the plain squares would be infinite.
double SafeHypot(double dx, double dy) {
    double a = std::fabs(dx), b = std::fabs(dy);
    double mx = std::max(a, b), mn = std::min(a, b);
    // Two zero legs would otherwise divide 0 by 0 and give NaN.
    if (mx == 0)
        return 0;
    double q = mn / mx;
    return mx * std::sqrt(1 + q * q);
}
} // namespace

TLPoint DPointToLPoint(const TDPoint& p) {
    return {DoubleToLClip(p.X), DoubleToLClip(p.Y)};
}

TLPoint3D DPoint3DToLPoint3D(const TDPoint3D& p) {
    return {DoubleToLClip(p.X), DoubleToLClip(p.Y), DoubleToLClip(p.Z)};
}

TPoint DPointToPoint(const TDPoint& p) {
    return {DoubleToDeviceClip(p.X), DoubleToDeviceClip(p.Y)};
}
TPoint SPointToPoint(const TSPoint& p) {
    return {DoubleToDeviceClip(p.X), DoubleToDeviceClip(p.Y)};
}

// Each corner is rounded and clipped by itself. The empty double box clips to exactly the empty
// integer box, so emptiness survives the conversion.
TLRect DRectToLRect(const TDRect& r) {
    TLPoint a = DPointToLPoint(r.P1()), b = DPointToLPoint(r.P2());
    return {a.X, a.Y, b.X, b.Y};
}

TDRect LRectToDRect(const TLRect& r) {
    return {double(r.X1), double(r.Y1), double(r.X2), double(r.Y2)};
}

TDRect LRectToDRectScaled(const TLRect& r, double f) {
    return {r.X1 * f, r.Y1 * f, r.X2 * f, r.Y2 * f};
}

TDPoint SPointToDPoint(const TSPoint& p) {
    return {p.X, p.Y};
}
TSPoint DPointToSPoint(const TDPoint& p) {
    return {float(p.X), float(p.Y)};
}
TDPoint MakeDPoint(double x, double y) {
    return {x, y};
}
TDPoint MakeDPointI(int32_t ix, int32_t iy) {
    return {double(ix), double(iy)};
}

// ---- Equality and measures

bool EqualLPoint(const TLPoint& a, const TLPoint& b) {
    return a == b;
}
bool EqualDPoint(const TDPoint& a, const TDPoint& b) {
    return a == b;
}
bool EqualLRect(const TLRect& a, const TLRect& b) {
    return a.X1 == b.X1 && a.Y1 == b.Y1 && a.X2 == b.X2 && a.Y2 == b.Y2;
}

double DistDP(const TDPoint& a, const TDPoint& b) {
    return SafeHypot(b.X - a.X, b.Y - a.Y);
}
double DistDP2(const TDPoint& a, const TDPoint& b) {
    return DistDP(a, b);
}
// Widened to double before subtracting, since the difference of two 32-bit coordinates may not fit
// in 32 bits.
double DistLP(const TLPoint& a, const TLPoint& b) {
    return SafeHypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

double SegLength(const TDSegment& s) {
    // A segment counts as having no end when both coordinates of B hold the marker, whereas
    // IsUndefDPoint looks at Y alone.
    if (s.B.X == UndefCoord && s.B.Y == UndefCoord)
        return 0;
    return DistDP(s.A, s.B);
}

// A segment without an end has length 0 and so passes for any l that is not negative.
bool SegLengthLE(const TDSegment& s, double l) {
    return SegLength(s) <= l;
}
bool DPointsNear(const TDPoint& a, const TDPoint& b, double tol) {
    return DistDP(a, b) <= tol;
}

double AzimuthDP(const TDPoint& a, const TDPoint& b) {
    return ArcTan2Pos(b.Y - a.Y, b.X - a.X);
}
double AzimuthLP(const TLPoint& a, const TLPoint& b) {
    return ArcTan2Pos(double(b.Y) - a.Y, double(b.X) - a.X);
}

void AzimDistDP(const TDPoint& a, const TDPoint& b, double& dir, double& dist) {
    dir = AzimuthDP(a, b);
    dist = DistDP(a, b);
}

void AzimDistLP(const TLPoint& a, const TLPoint& b, double& dir, double& dist) {
    dir = AzimuthLP(a, b);
    dist = DistLP(a, b);
}

TDPoint MidPointDP(const TDPoint& a, const TDPoint& b) {
    return {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
}

TDPoint PolyMeanPoint(const TDPoint* points, int32_t n) {
    if (n <= 0)
        return {0, 0};
    // A last vertex on the first one closes the ring and is not counted twice.
    if (n > 1 && DistDP(points[0], points[n - 1]) <= 0.0008)
        --n;
    TDPoint sum;
    for (int32_t i = 0; i < n; ++i)
        sum = AddDP(sum, points[i]);
    // n is still at least 1 here, as the closing vertex is dropped only from two or more. The ring
    // (0,0) (2,0) (2,2) (0,2) (0,0) is summed over 4 points and gives (1,1); with the repeated
    // corner it would give (0.8,0.8).
    return ScaleDP(sum, 1.0 / n);
}

// ---- Boxes

void InitLRectEmpty(TLRect& r) {
    // Minimum above maximum on purpose: the first point included then sets all four sides.
    r = {2147483647, 2147483647, -2147483647, -2147483647};
}
void InitDRectEmpty(TDRect& r) {
    r = {MaxDouble, MaxDouble, -MaxDouble, -MaxDouble};
}
TLRect SetLRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {x1, y1, x2, y2};
}
TDRect MakeDRect(double x1, double y1, double x2, double y2) {
    return {x1, y1, x2, y2};
}
TWRect SetWRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
    return {x1, y1, x2, y2};
}
TLLim3D SetLLim3D(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2) {
    return {x1, y1, z1, x2, y2, z2};
}
void ClearLRect(TLRect& r) {
    r = SetLRect(2147483647, 2147483647, -2147483647, -2147483647);
}
void InitWRectEmpty(TWRect& r) {
    r = {65535, 65535, 0, 0};
}
void InitLLim3DEmpty(TLLim3D& b) {
    b = {2147483647, 2147483647, 2147483647, -2147483647, -2147483647, -2147483647};
}

// Growing from the empty box puts the sides in order whichever corners a and b are.
TLRect LRectFromTwoPts(const TLPoint& a, const TLPoint& b) {
    TLRect r;
    ClearLRect(r);
    LRectIncludePt(a, r);
    LRectIncludePt(b, r);
    return r;
}

TDRect DRectFromTwoPts(const TDPoint& a, const TDPoint& b) {
    TDRect r;
    InitDRectEmpty(r);
    DRectIncludePt(a, r);
    DRectIncludePt(b, r);
    return r;
}

TLRect LRectAroundPt(const TLPoint& p, int32_t r) {
    // 64 bits, so that the smallest 32-bit r can be negated. The sides are cut back to 32 bits, so
    // p plus and minus r must fit there.
    int64_t d = r < 0 ? -int64_t(r) : r;
    return {int32_t(p.X - d), int32_t(p.Y - d), int32_t(p.X + d), int32_t(p.Y + d)};
}

TDRect DRectAroundPtR(const TDPoint& p, double r) {
    double d = std::fabs(r);
    return {p.X - d, p.Y - d, p.X + d, p.Y + d};
}

// Takes full width and height, unlike DRectAroundPtR with its half side: around X = 10, w = 4
// gives 8 to 12, while r = 4 gives 6 to 14.
TDRect DRectAroundPt(const TDPoint& p, double w, double h) {
    return {p.X - w / 2, p.Y - h / 2, p.X + w / 2, p.Y + h / 2};
}

TDRect DRectOfPoints(const TDPointRing& ring) {
    // Count leaves out the closing point, so Count + 1 points are read.
    return DRectOfPoints(ring.Points, ring.Count + 1);
}

// With n of zero or less the result stays the empty box, which IsDRectEmpty recognises.
TDRect DRectOfPoints(const TDPoint* p, int32_t n) {
    TDRect r;
    InitDRectEmpty(r);
    for (int32_t i = 0; i < n; ++i)
        DRectIncludePt(p[i], r);
    return r;
}

void DRectCorners(const TDRect& r, TDPoint corners[4]) {
    corners[0] = {r.X1, r.Y2};
    corners[1] = {r.X1, r.Y1};
    corners[2] = {r.X2, r.Y1};
    corners[3] = {r.X2, r.Y2};
}

void LRectIncludeXY(int32_t x, int32_t y, TLRect& r) {
    r.X1 = std::min(r.X1, x);
    r.Y1 = std::min(r.Y1, y);
    r.X2 = std::max(r.X2, x);
    r.Y2 = std::max(r.Y2, y);
}

void LRectIncludePt(const TLPoint& p, TLRect& r) {
    LRectIncludeXY(p.X, p.Y, r);
}
void LRectIncludeDPoint(const TDPoint& p, TLRect& r) {
    LRectIncludePt(DPointToLPoint(p), r);
}

// A box field that is not a number is replaced by the coordinate.
void WRectInclude(uint32_t packedXY, TWRect& r) {
    // X sits in the low 16 bits and Y in the high ones: 0x00020001 is the point (1, 2).
    uint16_t x = packedXY & 0xFFFF, y = packedXY >> 16;
    r.X1 = std::min(r.X1, x);
    r.Y1 = std::min(r.Y1, y);
    r.X2 = std::max(r.X2, x);
    r.Y2 = std::max(r.Y2, y);
}

void LLim3DInclude(const TLPoint3D& p, TLLim3D& b) {
    b.X1 = std::min(b.X1, p.X);
    b.Y1 = std::min(b.Y1, p.Y);
    b.Z1 = std::min(b.Z1, p.Z);
    b.X2 = std::max(b.X2, p.X);
    b.Y2 = std::max(b.Y2, p.Y);
    b.Z2 = std::max(b.Z2, p.Z);
}

void LRectUnion(const TLRect& src, TLRect& dst) {
    if (src.X1 == -2147483647 || src.Y1 == -2147483647)
        return;
    LRectIncludePt(src.P1(), dst);
    LRectIncludePt(src.P2(), dst);
}

void LLim3DUnion(const TLLim3D& src, TLLim3D& dst) {
    if (src.X1 == -2147483647 || src.Y1 == -2147483647)
        return;
    LLim3DInclude(src.P1(), dst);
    LLim3DInclude(src.P2(), dst);
}

void DRectUnion(const TDRect& src, TDRect& dst) {
    if (src.X1 == -MaxDouble || src.Y1 == -MaxDouble)
        return;
    DRectIncludePt(src.P1(), dst);
    DRectIncludePt(src.P2(), dst);
}

void NormLRect(TLRect& r) {
    if (r.X2 < r.X1)
        std::swap(r.X1, r.X2);
    if (r.Y2 < r.Y1)
        std::swap(r.Y1, r.Y2);
}

void NormDRect(TDRect& r) {
    // A NaN in the upper side is moved to the lower one; a NaN already in the lower side stays
    // there, since comparisons with it are false.
    if (r.X2 < r.X1 || std::isnan(r.X2))
        std::swap(r.X1, r.X2);
    if (r.Y2 < r.Y1 || std::isnan(r.Y2))
        std::swap(r.Y1, r.Y2);
}

// Each half is cut toward zero before adding, so the sum cannot overflow.
TLPoint LRectCenter(const TLRect& r) {
    // Two odd sides of the same sign end one nearer to zero than the exact middle: 3 and 5 give 1
    // + 2 = 3.
    return {r.X1 / 2 + r.X2 / 2, r.Y1 / 2 + r.Y2 / 2};
}
TDPoint DRectCenter(const TDRect& r) {
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

TDRect DRectSwapNeg(const TDRect& r) {
    // New X comes from -Y and new Y from -X. Negation reverses the order of the sides, so min and
    // max sort them again: {1, 2, 3, 4} becomes {-4, -3, -2, -1}.
    return {std::min(-r.Y1, -r.Y2), std::min(-r.X1, -r.X2), std::max(-r.Y1, -r.Y2), std::max(-r.X1, -r.X2)};
}

TDRect InflateDRect(const TDRect& r, double d) {
    return {r.X1 - d, r.Y1 - d, r.X2 + d, r.Y2 + d};
}

TLRect InflateLRect(const TLRect& r, double d) {
    // The margin is rounded first, halves to even: 0.5 adds nothing, 1.5 adds 2. The sides
    // themselves are not clipped and must stay within 32 bits.
    int32_t i = DoubleToLClip(d);
    return {r.X1 - i, r.Y1 - i, r.X2 + i, r.Y2 + i};
}

// c is written even when the result is false, and is then inverted on some axis. Boxes that merely
// touch give true with a box of zero width or height. c may be the same object as a or b, because
// the new box is complete before it is assigned.
bool IntersectLRect(const TLRect& a, const TLRect& b, TLRect& c) {
    c = {std::max(a.X1, b.X1), std::max(a.Y1, b.Y1), std::min(a.X2, b.X2), std::min(a.Y2, b.Y2)};
    return c.X2 >= c.X1 && c.Y2 >= c.Y1;
}

bool IntersectDRect(const TDRect& a, const TDRect& b, TDRect& c) {
    c = {std::max(a.X1, b.X1), std::max(a.Y1, b.Y1), std::min(a.X2, b.X2), std::min(a.Y2, b.Y2)};
    return c.X2 >= c.X1 && c.Y2 >= c.Y1;
}

// Expects ordered sides: one reversed axis makes the area negative, two make it positive again.
double DRectArea(const TDRect& r) {
    return (r.X2 - r.X1) * (r.Y2 - r.Y1);
}

// ---- Tests

bool LPointInLRect(const TLPoint& p, const TLRect& r) {
    // Works on a sorted copy, so the corners may come in any order; XYInDRect takes the box as it
    // stands, and an inverted one contains no point.
    TLRect n = r;
    NormLRect(n);
    return p.X >= n.X1 && p.X <= n.X2 && p.Y >= n.Y1 && p.Y <= n.Y2;
}

bool XYInDRect(const TDRect& r, double x, double y) {
    return r.X1 <= x && x <= r.X2 && r.Y1 <= y && y <= r.Y2;
}

bool DPointInDRect(const TDPoint& p, const TDRect& r) {
    return DPointInDRectTol(p, r, 1e-8);
}

bool DPointInDRectTol(const TDPoint& p, const TDRect& r, double tol) {
    return XYInDRect(InflateDRect(r, tol), p.X, p.Y);
}

bool DPointInCircle(const TDPoint& p, const TDpTestKrSR& c) {
    // A radius of zero or less means no limit, and any point passes.
    return c.RK <= 0 || DistDP(p, c.SK) <= c.RK;
}

bool IsDRectEmpty(const TDRect& r) {
    // A box of zero width or height, such as that of a single point, is not empty.
    return r.X2 < r.X1 || r.Y2 < r.Y1;
}

bool LRectsOverlap(const TLRect& a, const TLRect& b) {
    return b.X2 >= a.X1 && b.Y2 >= a.Y1 && a.X2 >= b.X1 && a.Y2 >= b.Y1;
}

bool DRectsOverlap(const TDRect& a, const TDRect& b) {
    return b.X2 >= a.X1 && b.Y2 >= a.Y1 && a.X2 >= b.X1 && a.Y2 >= b.Y1;
}

bool DRectWithin(const TDRect& inner, const TDRect& outer) {
    return outer.X1 <= inner.X1 && outer.Y1 <= inner.Y1 && outer.X2 >= inner.X2 && outer.Y2 >= inner.Y2;
}

// ---- Vectors

TDPoint AddDP(const TDPoint& a, const TDPoint& b) {
    return {a.X + b.X, a.Y + b.Y};
}
TDPoint SubDP(const TDPoint& a, const TDPoint& b) {
    return {a.X - b.X, a.Y - b.Y};
}
TDPoint ScaleDP(const TDPoint& v, double f) {
    return {v.X * f, v.Y * f};
}
TDPoint MulComplexDP(const TDPoint& a, const TDPoint& b) {
    return {a.X * b.X - a.Y * b.Y, a.X * b.Y + b.X * a.Y};
}
// Computes a * c + b: the third argument turns and scales, the second shifts. With a = (1,0), b =
// (10,10), c = (0,2) the product is (0,2) and the result (10,12).
TDPoint MulAddComplexDP(const TDPoint& a, const TDPoint& b, const TDPoint& c) {
    return AddDP(MulComplexDP(a, c), b);
}
TDPoint ConjDP(const TDPoint& v) {
    return {v.X, -v.Y};
}
double LengthDP(const TDPoint& v) {
    // Squares directly, without the scaling of DistDP, so components beyond about 1e154 overflow
    // to infinity.
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}
double LengthSqrDP(const TDPoint& v) {
    return v.X * v.X + v.Y * v.Y;
}
// v must not be the zero vector: its factor is infinite, and 0 times infinity gives NaN.
TDPoint UnitDP(const TDPoint& v) {
    return ScaleDP(v, 1.0 / LengthDP(v));
}
TDPoint AngleToUnitDP(double a) {
    return {std::cos(a), std::sin(a)};
}
TDPoint PolarToXY(double dist, double angle) {
    return {dist * std::cos(angle), dist * std::sin(angle)};
}
// The inverse of PolarToXY, with the distance in X and the angle in Y.
TDPoint XYToPolar(const TDPoint& v) {
    return {LengthDP(v), ArcTan2Pos(v.Y, v.X)};
}

// Both arguments must be unit vectors. Half-angle formulas give the cosine c and sine s of half
// the turn from u to v, and u is rotated by them: (1,0) and (0,1) give c = s = 0.707 and the
// result (0.707, 0.707).
TDPoint BisectorDP(const TDPoint& u, const TDPoint& v) {
    double c2 = (1 + u.X * v.X + u.Y * v.Y) / 2;
    // Rounding can push c2 slightly below zero for nearly opposite vectors, and the root would
    // then be NaN.
    double c = c2 >= 0 ? std::sqrt(c2) : 0;
    // For opposite vectors c is 0 and the quotient has no value; s = 1 turns u a quarter to the
    // left instead.
    double s = c != 0 ? (u.X * v.Y - v.X * u.Y) / (2 * c) : 1;
    return {u.X * c - u.Y * s, u.X * s + u.Y * c};
}

TDPoint BisectorLeftDP(const TDPoint& u, const TDPoint& v) {
    TDPoint b = BisectorDP(u, v);
    // When v lies to the right of u, the short-way bisector does too; reversing it bisects the
    // angle counted leftwards from u to v. For (1,0) and (0,-1), (0.707, -0.707) becomes (-0.707,
    // 0.707).
    if (u.X * v.Y - v.X * u.Y < 0)
        b = {-b.X, -b.Y};
    return b;
}

TSPoint AddSP(const TSPoint& a, const TSPoint& b) {
    return {a.X + b.X, a.Y + b.Y};
}
TSPoint SubSP(const TSPoint& a, const TSPoint& b) {
    return {a.X - b.X, a.Y - b.Y};
}
TSPoint MulComplexSP(const TSPoint& a, const TSPoint& b) {
    return {a.X * b.X - a.Y * b.Y, a.X * b.Y + b.X * a.Y};
}
TSPoint MulAddComplexSP(const TSPoint& a, const TSPoint& b, const TSPoint& c) {
    return AddSP(MulComplexSP(a, c), b);
}
TSPoint ConjSP(const TSPoint& v) {
    return {v.X, -v.Y};
}
float LengthSP(const TSPoint& v) {
    return std::sqrt(v.X * v.X + v.Y * v.Y);
}

// ---- Special-purpose helpers

int32_t NearestCtrlPoint(const TDPoint& p, const TDPoint* frame, TDPoint& dirDist, double& d2, double& d1) {
    d1 = DistDP(p, frame[9]);
    d2 = DistDP(frame[2], frame[9]);
    int32_t best = -1;
    double bestDist = 0;
    // Only the even vertices compete. The order matters because of the tie rule: vertex 0, tried
    // last, wins over any other at the same distance.
    for (int32_t i : {4, 2, 6, 0}) {
        double d = DistDP(p, frame[i]);
        if (best < 0 || d <= bestDist) { // a later vertex wins a tie
            best = i;
            bestDist = d;
        }
    }
    AzimDistDP(p, frame[best], dirDist.X, dirDist.Y);
    return best;
}

// Starts inverted, with bounds far outside any angle in radians, so the first point replaces them.
void InitLimXYZ(TLimXYZ& l) {
    l.MaxX = l.MaxY = -9999;
    l.MinX = l.MinY = 9999;
    l.MaxZ = -99999999;
    l.MinZ = 99999999;
}

void LimXYZInclude(TLimXYZ& l, const TDPoint3D& p) {
    l.MaxX = std::max(l.MaxX, p.X);
    l.MaxY = std::max(l.MaxY, p.Y);
    l.MinX = std::min(l.MinX, p.X);
    l.MinY = std::min(l.MinY, p.Y);
    // A point without a height still widens X and Y. If no point has one, MinZ stays above MaxZ,
    // which shows that no height was seen.
    if (p.Z != UndefHeight) {
        l.MaxZ = std::max(l.MaxZ, p.Z);
        l.MinZ = std::min(l.MinZ, p.Z);
    }
}

std::string Buf16ToHex(std::span<const uint8_t, 16> buf) {
    return BufToHex(buf.data(), 16);
}
std::string Buf8ToHex(std::span<const uint8_t, 8> buf) {
    return BufToHex(buf.data(), 8);
}
void HexToBuf16(std::string_view text, std::span<uint8_t, 16> buf) {
    HexToBuf(text, buf.data(), 16);
}
void HexToBuf8(std::string_view text, std::span<uint8_t, 8> buf) {
    HexToBuf(text, buf.data(), 8);
}

} // namespace tarvo
