// Coordinate records: points and boxes in doubles (metres), 32-bit integers (stored units, pixels),
// single precision and words, the undefined point and the empty boxes, and pure helpers over them.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

using platform::TPoint;

#pragma pack(push, 1)

struct TDPoint {
    double X = 0;
    double Y = 0;
    friend bool operator==(const TDPoint&, const TDPoint&) = default;
};

struct TLPoint {
    int32_t X = 0;
    int32_t Y = 0;
    friend bool operator==(const TLPoint&, const TLPoint&) = default;
};

struct TSPoint {
    float X = 0;
    float Y = 0;
};

struct TWPoint {
    uint16_t X = 0;
    uint16_t Y = 0;
};

struct TDPoint3D {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct TLPoint3D {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
};

// P1 is the minimum corner, P2 the maximum.
struct TDRect {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TDPoint P1() const { return {X1, Y1}; }
    TDPoint P2() const { return {X2, Y2}; }
    void SetP1(TDPoint p) { X1 = p.X, Y1 = p.Y; }
    void SetP2(TDPoint p) { X2 = p.X, Y2 = p.Y; }
};

struct TLRect {
    int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TLPoint P1() const { return {X1, Y1}; }
    TLPoint P2() const { return {X2, Y2}; }
    void SetP1(TLPoint p) { X1 = p.X, Y1 = p.Y; }
    void SetP2(TLPoint p) { X2 = p.X, Y2 = p.Y; }
};

struct TWRect {
    uint16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    TWPoint P1() const { return {X1, Y1}; }
    TWPoint P2() const { return {X2, Y2}; }
};

struct TLLim3D {
    int32_t X1 = 0, Y1 = 0, Z1 = 0, X2 = 0, Y2 = 0, Z2 = 0;
    TLPoint3D P1() const { return {X1, Y1, Z1}; }
    TLPoint3D P2() const { return {X2, Y2, Z2}; }
};

// A box of either kind over the same storage: the 2D view is the first 16 bytes.
struct TLlim23 {
    TLLim3D l3;
    TLRect l2() const;
    void SetL2(const TLRect& r);
};

struct TDpTestKrSR {
    TDPoint SK;    // centre
    double RK = 0; // radius
};

// Limits of geographic point exports: radians, heights in metres.
struct TLimXYZ {
    double MaxX = 0, MaxY = 0, MaxZ = 0, MinX = 0, MinY = 0, MinZ = 0;
};

// Two points, as a segment.
struct TDSegment {
    TDPoint A;
    TDPoint B;
};

#pragma pack(pop)

static_assert(sizeof(TDPoint) == 16 && sizeof(TLPoint) == 8 && sizeof(TSPoint) == 8 && sizeof(TWPoint) == 4);
static_assert(sizeof(TDRect) == 32 && sizeof(TLRect) == 16 && sizeof(TWRect) == 8 && sizeof(TLLim3D) == 24);
static_assert(sizeof(TDPoint3D) == 24 && sizeof(TLPoint3D) == 12 && sizeof(TLimXYZ) == 48);

// Marker values shared by the whole system. The undefined coordinate is the negated largest 32-bit
// value, not the smallest; a point is undefined when its Y holds it.
constexpr int32_t UndefCoordL = -2147483647;
constexpr double UndefCoord = -2147483647.0;
constexpr double UndefHeight = -99999999.0;
constexpr double MaxDouble = 1.7976931348623157e308;
constexpr TDPoint UndefDPoint{UndefCoord, UndefCoord};
constexpr TLPoint UndefLPoint{UndefCoordL, UndefCoordL};

inline bool IsUndefDPoint(const TDPoint& p) {
    return p.Y == UndefCoord;
}
inline bool IsUndefLPoint(const TLPoint& p) {
    return p.Y == UndefCoordL;
}

// A ring of points as stored: a 32-bit Count, then Count + 1 points (the last repeats the first).
// Views over caller memory; the points follow the count without padding.
struct TDPointRing {
    int32_t Count = 0;
    TDPoint* Points = nullptr;
};

// Conversions
TLPoint DPointToLPoint(const TDPoint& p);
TLPoint3D DPoint3DToLPoint3D(const TDPoint3D& p);
TPoint DPointToPoint(const TDPoint& p);
TPoint SPointToPoint(const TSPoint& p);
TLRect DRectToLRect(const TDRect& r);
TDRect LRectToDRect(const TLRect& r);
TDRect LRectToDRectScaled(const TLRect& r, double f);
TDPoint SPointToDPoint(const TSPoint& p);
TSPoint DPointToSPoint(const TDPoint& p);
TDPoint MakeDPoint(double x, double y);
TDPoint MakeDPointI(int32_t ix, int32_t iy);
// Clips a double to the 32-bit range after rounding halves to even; NaN and too large give the maximum.
int32_t DoubleToLClip(double v);

// Equality and measures
bool EqualLPoint(const TLPoint& a, const TLPoint& b);
bool EqualDPoint(const TDPoint& a, const TDPoint& b);
bool EqualLRect(const TLRect& a, const TLRect& b);
double DistDP(const TDPoint& a, const TDPoint& b);
double DistDP2(const TDPoint& a, const TDPoint& b);
double DistLP(const TLPoint& a, const TLPoint& b);
double SegLength(const TDSegment& s);
bool SegLengthLE(const TDSegment& s, double l);
bool DPointsNear(const TDPoint& a, const TDPoint& b, double tol);
double AzimuthDP(const TDPoint& a, const TDPoint& b);
double AzimuthLP(const TLPoint& a, const TLPoint& b);
void AzimDistDP(const TDPoint& a, const TDPoint& b, double& dir, double& dist);
void AzimDistLP(const TLPoint& a, const TLPoint& b, double& dir, double& dist);
TDPoint MidPointDP(const TDPoint& a, const TDPoint& b);
TDPoint PolyMeanPoint(const TDPoint* points, int32_t n);

// Boxes
void InitLRectEmpty(TLRect& r);
void InitDRectEmpty(TDRect& r);
TLRect SetLRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
TDRect MakeDRect(double x1, double y1, double x2, double y2);
TWRect SetWRect(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
TLLim3D SetLLim3D(int32_t x1, int32_t y1, int32_t z1, int32_t x2, int32_t y2, int32_t z2);
void ClearLRect(TLRect& r);
void InitWRectEmpty(TWRect& r);
void InitLLim3DEmpty(TLLim3D& b);
TLRect LRectFromTwoPts(const TLPoint& a, const TLPoint& b);
TDRect DRectFromTwoPts(const TDPoint& a, const TDPoint& b);
TLRect LRectAroundPt(const TLPoint& p, int32_t r);
TDRect DRectAroundPtR(const TDPoint& p, double r);
TDRect DRectAroundPt(const TDPoint& p, double w, double h);
TDRect DRectOfPoints(const TDPointRing& ring);
TDRect DRectOfPoints(const TDPoint* p, int32_t n);
// Corners in the order (X1, Y2), (X1, Y1), (X2, Y1), (X2, Y2).
void DRectCorners(const TDRect& r, TDPoint corners[4]);
void LRectIncludeXY(int32_t x, int32_t y, TLRect& r);
void LRectIncludePt(const TLPoint& p, TLRect& r);
void LRectIncludeDPoint(const TDPoint& p, TLRect& r);
// Inline: the walks widen a box for every element and vertex. A side that is NaN takes the value.
inline void DRectIncludeXY(TDRect& r, double x, double y) {
    if (r.X1 != r.X1 || x < r.X1)
        r.X1 = x;
    if (r.Y1 != r.Y1 || y < r.Y1)
        r.Y1 = y;
    if (r.X2 != r.X2 || x > r.X2)
        r.X2 = x;
    if (r.Y2 != r.Y2 || y > r.Y2)
        r.Y2 = y;
}
inline void DRectIncludePt(const TDPoint& p, TDRect& r) {
    DRectIncludeXY(r, p.X, p.Y);
}
void WRectInclude(uint32_t packedXY, TWRect& r);
void LLim3DInclude(const TLPoint3D& p, TLLim3D& b);
void LRectUnion(const TLRect& src, TLRect& dst);
void LLim3DUnion(const TLLim3D& src, TLLim3D& dst);
void DRectUnion(const TDRect& src, TDRect& dst);
void NormLRect(TLRect& r);
void NormDRect(TDRect& r);
TLPoint LRectCenter(const TLRect& r);
TDPoint DRectCenter(const TDRect& r);
TDRect DRectSwapNeg(const TDRect& r);
TDRect InflateDRect(const TDRect& r, double d);
TLRect InflateLRect(const TLRect& r, double d);
bool IntersectLRect(const TLRect& a, const TLRect& b, TLRect& c);
bool IntersectDRect(const TDRect& a, const TDRect& b, TDRect& c);
double DRectArea(const TDRect& r);

// Tests, all inclusive of the border
bool LPointInLRect(const TLPoint& p, const TLRect& r);
bool XYInDRect(const TDRect& r, double x, double y);
bool DPointInDRect(const TDPoint& p, const TDRect& r);
bool DPointInDRectTol(const TDPoint& p, const TDRect& r, double tol);
bool DPointInCircle(const TDPoint& p, const TDpTestKrSR& c);
bool IsDRectEmpty(const TDRect& r);
bool LRectsOverlap(const TLRect& a, const TLRect& b);
bool DRectsOverlap(const TDRect& a, const TDRect& b);
bool DRectWithin(const TDRect& inner, const TDRect& outer);

// Vectors and complex numbers X + iY
TDPoint AddDP(const TDPoint& a, const TDPoint& b);
TDPoint SubDP(const TDPoint& a, const TDPoint& b);
TDPoint ScaleDP(const TDPoint& v, double f);
TDPoint MulComplexDP(const TDPoint& a, const TDPoint& b);
TDPoint MulAddComplexDP(const TDPoint& a, const TDPoint& b, const TDPoint& c);
TDPoint ConjDP(const TDPoint& v);
double LengthDP(const TDPoint& v);
double LengthSqrDP(const TDPoint& v);
TDPoint UnitDP(const TDPoint& v);
// The z of the cross product: positive when b turns left of a.
inline double CrossDP(const TDPoint& a, const TDPoint& b) {
    return a.X * b.Y - a.Y * b.X;
}
TDPoint AngleToUnitDP(double a);
TDPoint PolarToXY(double dist, double angle);
TDPoint XYToPolar(const TDPoint& v);
TDPoint BisectorDP(const TDPoint& u, const TDPoint& v);
TDPoint BisectorLeftDP(const TDPoint& u, const TDPoint& v);
TSPoint AddSP(const TSPoint& a, const TSPoint& b);
TSPoint SubSP(const TSPoint& a, const TSPoint& b);
TSPoint MulComplexSP(const TSPoint& a, const TSPoint& b);
TSPoint MulAddComplexSP(const TSPoint& a, const TSPoint& b, const TSPoint& c);
TSPoint ConjSP(const TSPoint& v);
float LengthSP(const TSPoint& v);

// Special-purpose helpers
// Frame: at least ten points, outline vertices 0..7 and the reference point 9.
// DirDist: X = direction angle from p to the chosen vertex, Y = its distance.
int32_t NearestCtrlPoint(const TDPoint& p, const TDPoint* frame, TDPoint& dirDist, double& d2, double& d1);
void InitLimXYZ(TLimXYZ& l);
void LimXYZInclude(TLimXYZ& l, const TDPoint3D& p);

// Hex fields of fixed size, low nibble first (BufToHex / HexToBuf).
std::string Buf16ToHex(std::span<const uint8_t, 16> buf);
std::string Buf8ToHex(std::span<const uint8_t, 8> buf);
void HexToBuf16(std::string_view text, std::span<uint8_t, 16> buf);
void HexToBuf8(std::string_view text, std::span<uint8_t, 8> buf);

} // namespace tarvo
