// Surveying constructions in the plane: stationing and offset against a line, feet of
// perpendiculars, parallels, polar stake-out, intersections of lines and segments; circles and arcs
// through three points, ellipses, and the intersection of any two elements into one record; point
// and segment tests against rings of points or of structured vertices, and the squaring of outlines.
//
// Bearings are atan2(ΔY, ΔX) in 0..2π. For a line A→B with unit direction u the left normal is
// n = (-u.Y, u.X); a point has the stationing s = u·(P - A) and the offset o, positive to the left.
// Routines with a tolerance read CurRTol at the moment of the call. Only StredKr3B raises; the
// others report degenerate input through their results.
#pragma once

#include "foundation/SIGLIB.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvo {

// ---- The intersection record of two elements

// Element kinds of KindA / KindB.
enum : int32_t {
    ek_Point = 0, // a point, as A1 = A2 (only against segments)
    ek_Segment = 1,
    ek_Arc3B = 2,    // arc through three points; results must lie on the arc
    ek_Circle3B = 3, // whole circle through three points
    ek_CircleSR = 4, // circle by centre and radius
    ek_Segment2 = 5, // a segment too
};

// Flags bits that several routines share; the end bits are written as their values.
constexpr uint32_t pe_Collinear = 0x1000; // collinear within the band, or concentric circles
constexpr uint32_t pe_APoint = 0x2000;    // segment A handled as a point
constexpr uint32_t pe_BPoint = 0x4000;    // segment B handled as a point; P taken from arc B
constexpr uint32_t pe_Found = 0x8000;     // a result point exists

// What every intersection routine clears to zero before it computes.
struct TPrusElemResult {
    TDPoint P;  // first result point
    TDPoint P2; // second result point
    // (s, o) with the offset positive to the right: of P on A, of P on B, of the ends of the shorter
    // segment (or of the degenerate point) in the frame of the longer one.
    TDPoint LocPA;
    TDPoint LocPB;
    TDPoint Loc1;
    TDPoint Loc2;
    double LenA = 0;                  // length of A; two circles: distance of the centres
    double DirA = 0;                  // bearing of A; two circles: bearing between the centres
    double LenB = 0;                  // length of B; line and circle: half chord; two circles: sum of radii
    double DirB = 0;                  // bearing of B; line and circle: signed offset of the centre
    double DistA_P = 0, DistA_P2 = 0; // distance (arc length) from the start of A
    double DistB_P = 0, DistB_P2 = 0;
    int32_t Kind = 0;
    int32_t Count = 0;
    uint32_t Flags = 0;
    // 1 = on the element's first part (a straight element: within the segment), 2 = on its second
    // part, 3 = outside.
    int32_t PosA_P = 0, PosA_P2 = 0, PosB_P = 0, PosB_P2 = 0;
};

struct TPrusElemRec : TPrusElemResult {
    int32_t KindA = 0;
    int32_t KindB = 0;
    TDPoint A1, A2, A3; // segment: A1, A2; arc: start, middle, end
    TDPoint B1, B2, B3;
    TDPoint CentreA, CentreB;
    // Signed when computed from three points: positive for a counter-clockwise arc.
    double RadiusA = 0, RadiusB = 0;

    void ClearResult() { static_cast<TPrusElemResult&>(*this) = TPrusElemResult{}; }
};

// ---- Point and line constructions

double ZnamenkoDle(double A, double B);    // A when B >= 0, else -A
double ZnamenkoAbsDle(double A, double B); // abs(A) with the sign of B (NaN counts as +)
// (length, direction), the direction as AzimuthDP gives it: from +X, counter-clockwise.
TDPoint SmernikDelka(const TDPoint& A, const TDPoint& B);
// DistDir = (distance, direction as AzimuthDP: from +X, counter-clockwise).
TDPoint PolarniBod(const TDPoint& A, const TDPoint& DistDir);
// V expressed in the frame of A→B (rotated, not scaled); A when B lies within 0.001 of A.
TDPoint OtocBodKolem(const TDPoint& A, const TDPoint& B, const TDPoint& V);
// SO = (s, o); A = B is outside the contract.
TDPoint LokalniNaGlobalni(const TDPoint& A, const TDPoint& B, const TDPoint& SO);
// (s, o) of P; P itself when A = B.
TDPoint LokalniSouradnice(const TDPoint& A, const TDPoint& B, const TDPoint& P);
// A = B is outside the contract.
void StaniceniOdsazeni(const TDPoint& A, const TDPoint& B, const TDPoint& P, double& o, double& s, double& L);
// LDir = (length, bearing) of A→B, SO = (s, o) of P; both s and o are |P - A| when A = B.
void StaniceniDelka(const TDPoint& P, const TDPoint& A, const TDPoint& B, TDPoint& LDir, TDPoint& SO);
// For staking-out protocols; when A = B only DistP is set and the rest is 0.
void UsekOdsazeniBodu(const TDPoint& P, const TDPoint& A, const TDPoint& B, double& o, double& s,
                      double& Angle, double& DirP, double& DistP, double& L);
// The foot is not clamped to the segment; a segment shorter than 1e-7 gives Foot = A.
void KolmiceNaUsecku(const TDPoint& A, const TDPoint& B, const TDPoint& P, TDPoint& Foot, double& o,
                     double& s, double& L);
TDPoint PataKolmice(const TDPoint& A, const TDPoint& B, const TDPoint& P);
// Sine of the angle from P - A to B - A; 0 when a side has no length.
double SinUhluPrimek(const TDPoint& P, const TDPoint& A, const TDPoint& B);
void RovnobeznaUsecka(const TDPoint& A, const TDPoint& B, double o, double s1, double s2, TDPoint& Q1,
                      TDPoint& Q2);
// Parallel lines are outside the contract.
TDPoint Prus2Primky(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2);
// Whether the lines through A1, A2 and B1, B2 have no crossing: their directions are parallel.
bool PrimkyRovnobezne(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2);
// Count: 1 = on segment A, 2 = on segment B, 3 = a crossing or a degenerate line; 0 for parallels.
// Status 0x8000 (negative as a signed word) for collinear lines.
void PrusPrimek(const TDPoint& A1, const TDPoint& A2, const TDPoint& B1, const TDPoint& B2, uint16_t& Count,
                uint16_t& Status, TDPoint& P);
// Segment A1–A2 against B1–B2; callers pass Tol = CurRTol and MinLen = 0.01.
void PrusUsecek(TPrusElemRec& Rec, double Tol, double MinLen);

// ---- Circles and arcs

// Three collinear or coincident points: Status -1 (first two coincide), -2 (last two coincide) or
// -3 (collinear).
class EStredKr3B : public platform::Exception {
public:
    explicit EStredKr3B(int32_t status);
    int32_t Status() const { return FStatus; }

private:
    int32_t FStatus;
};

// Centre and signed radius (positive counter-clockwise). Raises EStredKr3B with Status set (and
// R 0, C undefined) when the points have no circle; Status 0 on success.
void StredKr3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, int32_t& Status, double& R,
               TDPoint& C);
// The lengths of the arcs A → B and B → C on the circle through the three points, true; without a circle
// the chords |AB| and |BC|, false.
bool UhlyOblouk3B(const TDPoint& A, const TDPoint& B, const TDPoint& C, double& first, double& second);
// Without a circle: the box of the three points.
void LimitKruznice3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TDRect& Box, double& R,
                     TDPoint& C);
// Without a circle: the box of start and end.
void LimitOblouk3B(const TDPoint& Start, const TDPoint& Mid, const TDPoint& End, TDRect& Box, double& R,
                   TDPoint& C);
// Box of the elliptic arc that T maps from the unit circle (angles in its parameter space).
TDRect LimitElOblouk(const T2DTransf& T, double Sweep, double Start);
// False with the chord lengths when there is no circle.
bool DelkyOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, double& L12, double& L23);
// Without a circle: lengths 0 and Offset 1000000.
void NormalaOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, const TDPoint& P, double& L12,
                     double& L23, double& LP, double& Offset, TDPoint& Foot);
// Pos 1 between P1 and P2, 2 between P2 and P3, 3 outside. Without a circle: the foot on the line
// P1–P3, its distance and Pos 3.
void BodNaOblouku3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, const TDPoint& P, double& Dist,
                    int32_t& Pos, TDPoint& Foot);
// Dist positive outside. P at the centre takes the circle point east of it.
void BodNaKruznici(const TDPoint& C, double R, const TDPoint& P, double& Dist, TDPoint& Foot);
// Counter-clockwise from Start to End.
bool JeVRozsahuOblouku(const TDPoint& P, const TDPoint& Start, const TDPoint& End, const TDPoint& C);
// Middle point M of the arc from Start to End about C with the signed radius R.
TDPoint StredOblouku(const TDPoint& Start, const TDPoint& C, const TDPoint& End, double R);

// The three vertices of an arc being edited, each with the middle point of the arc that follows it.
struct TEditArcPoint {
    TDPoint XY;
    TDPoint ArcMid;
};
struct TEditPointsRec {
    TEditArcPoint Items[3];
};

// ArcMid of the entries: the middles of P1–P2, P2–P3 and of the rest of the circle P3–P1. False
// when there is no circle.
bool DeleniOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TEditPointsRec& Entries);
void ClearEditPoints(TEditPointsRec& Rec, bool Zero);
// N points of the arc at Start + k·Sweep/(N + 1), k = 1..N.
std::vector<TDPoint> BodyNaOblouku(const TDPoint& C, double R, double Start, double Sweep, int32_t N);
// The middle angle of an arc stored with its angles offset by π; Sweep its angle.
double StredniUhel(double& Sweep, double A, double B);

// ---- Ellipses: centre C, semi-axes Sx and Sy along the ellipse's own axes, rotation ω

// The point in the polar direction θ from the centre; C when it cannot be computed.
TDPoint BodNaElipse(const TDPoint& C, double Sx, double Sy, double Theta, double Omega);
// The polar radius in direction θ; 0 when it cannot be computed.
double RadiusElipsy(double Sx, double Sy, double Theta);
// Nearest point Q and |P - Q|; Q = C when it cannot be computed.
void NejblizsiBodElipsy(const TDPoint& C, const TDPoint& P, double& Dist, TDPoint& Q, double Sx, double Sy,
                        double Omega);
TDPoint NejblizsiBodElipsy0(const TDPoint& C, const TDPoint& P, double Sx, double Sy, double Omega);
// Dist negative when P lies outside.
void ZnamVzdalOdElipsy(const TDPoint& C, const TDPoint& P, double& Dist, TDPoint& Q, double Sx, double Sy,
                       double Omega);
double VzdalOdElipsy(const TDPoint& C, const TDPoint& P, double Sx, double Sy, double Omega);
// Fast approximate signed distance (positive outside) from an axis-parallel ellipse.
double OdchylkaOdElipsy(const TDPoint& C, const TDPoint& P, double Sx, double Sy);

// ---- Intersections into the record

// Circle A (CentreA, RadiusA) with circle B.
void PrusKruznic(TPrusElemRec& Rec);
// The line A1–A2 with circle B when KindA is 1, else the line B1–B2 with circle A.
void PrusPrimkyKruznice(TPrusElemRec& Rec);
// Segment with an arc through three points (A when KindA is 2 or 3, else B); the arc's circle is
// written to its centre and radius. All classifies the points also when Kind is 0.
void PrusOblouk3B(TPrusElemRec& Rec, bool All);
// Segment A1–A2 with an elliptic arc (start and signed sweep in the unit circle's parameters).
void PrusPrimkyElipsy(const TDPoint& C, const TDPoint& A1, const TDPoint& A2, double Omega, double Sx,
                      double Sy, double Start, double Sweep, TPrusElemRec& Rec);
// Any two elements by KindA and KindB.
void PrusDvouElem(TPrusElemRec& Rec);

// ---- Polygons
//
// A point ring is N points whose last repeats the first (N - 1 edges). A vertex ring is N TGDPoint
// records: an edge from vertex i continues as an arc through i + 1 and i + 2 when both are arc
// points; a second vertex that is a circle point makes the ring the circle through the first three,
// a radius vertex the circle about the first vertex. OnEdge results: 1 when the point lies within
// 1e-5 of a vertex, 2 when it lies on an edge, or-ed over all edges.

// How a structured polyline reaches a vertex (geo).
enum : uint8_t {
    geo_Start = 0,
    geo_Line = 1,
    geo_Arc = 2,    // point of a three-point arc
    geo_Circle = 3, // point of a circle through three points
    geo_Radius = 4, // X holds the radius of a circle about the first vertex
    geo_None = 200, // the vertex carries no coordinates
};
// Arc roles in Atr_S; a vertex that ends one arc and starts the next has both end and start.
enum : uint8_t { as_Start = 1, as_Middle = 2, as_End = 4, as_Radius = 200 };

#pragma pack(push, 1)

struct TLineAtr {
    uint8_t geo = 0;
    uint8_t Atr_S = 0;
    uint16_t stc = 0; // pen style and width
    // The four bytes as one value, geo in the low byte.
    uint32_t G() const { return geo | uint32_t(Atr_S) << 8 | uint32_t(stc) << 16; }
    void SetG(uint32_t g) {
        geo = uint8_t(g);
        Atr_S = uint8_t(g >> 8);
        stc = uint16_t(g >> 16);
    }
};

struct TGDPoint {
    TLineAtr atr;
    TDPoint XY;
};

// A vertex of an outline to be squared.
struct TDPointFlg {
    TDPoint XY;
    uint16_t flg = 0;
};

#pragma pack(pop)

static_assert(sizeof(TLineAtr) == 4 && offsetof(TLineAtr, stc) == 2);
static_assert(sizeof(TGDPoint) == 20 && offsetof(TGDPoint, XY) == 4);
static_assert(sizeof(TDPointFlg) == 18 && offsetof(TDPointFlg, flg) == 16);

using TDPointFlgD = std::vector<TDPointFlg>;

// Inside by the crossing number of the ray from P towards +X.
bool BodVPolygonu(const TDPoint& P, const TDPoint* Ring, int32_t N, int32_t& OnEdge);
// Gives the point of a ring vertex (of P too when asked): shapefile parts keep their own frame.
using TBodFetch = void (*)(void* Owner, const TDPoint& In, TDPoint& Out);
bool BodVPolygonuFn(const TDPoint& P, const TDPoint* Ring, int32_t N, bool TransformP, TBodFetch Fetch,
                    void* Owner, int32_t& OnEdge);
// Vertices with geo_None are passed over.
bool BodVPolygonuEl(const TDPoint& P, const TGDPoint* Vertices, int32_t N, int32_t& OnEdge);
// The number of ends strictly inside (1 or 2); else 0 when exactly one end lies on the boundary;
// else 3 when the segment crosses or runs along an edge; else 0.
int32_t UsekaVPolygonu(const TDPoint& A, const TDPoint& B, const TDPoint* Ring, int32_t N);
// As UsekaVPolygonu over the straight edges of a vertex ring; with BoundaryIn both ends on the
// boundary give 2. A collinear edge counts only when it shares more than one point with the segment.
int32_t UsekaVPolygonuEl(const TDPoint& A, const TDPoint& B, const TGDPoint* Vertices, int32_t N,
                         bool BoundaryIn);
// True when P lies on the same side of every edge (on an edge counts as the left side): inside a
// convex ring such as a map sheet.
bool StranaPolygonu(const TDPoint& P, const TDPoint* Ring, int32_t N);
// Rank of every point along the bearing Direction through their centroid; equal stationings are
// ordered by offset, then by index.
std::vector<int32_t> OrientaceBodu(const TDPoint* Points, int32_t N, double Direction);

// Squares the corners of building outlines.
class TPolygOrtObj {
public:
    // The first Count points of Ar in place: 1 when the outline was squared, 0 when it was refused
    // (fewer than three points, a closed triangle) and left as it was. Edges that deviate from the
    // main direction by more than 2·Mez over their length keep their direction.
    int32_t Ortogonalizuj(int32_t Count, TDPointFlgD& Ar, double Mez);
};

} // namespace tarvo
