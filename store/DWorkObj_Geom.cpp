// Element geometry: limits, sub-elements, lengths and areas of lines and rings with their arcs and
// circles, closedness, fence tests, perpendiculars, points along a line, arcs to chords, grid cells,
// arc middle marks, the quality range, the comparison of two polylines and the frame of a symbol.
#include "store/DWorkObj.h"

#include "display/DgElem.h"     // TGdsComplexElem
#include "display/PixHled_Lists.h" // TIntersectObj
#include "display/GdsResFont.h" // GdsFontLib
#include "store/DWorkObj_Label.h" // IsLabelType
#include "display/PolyOci0.h"   // TPolyOci, TListPolyID
#include "foundation/DAGeom.h"
#include "foundation/DMath.h" // Sign1
#include "foundation/DSysUtil_Numbers.h"
#include "pointlists/SezObj0.h" // TXyzObj0
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Geom.h"
#include "store/DWorkObj_Intersect.h" // CrossWith

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace tarvo {

namespace {

constexpr double GeomPi = std::numbers::pi;

} // namespace

// Turns the exception of StredKr3B into a plain false, for instance so that callers can fall back
// to chords. After false, centre and r are not to be used. The sign of r carries the direction of
// the turn, as ArcSweeps reads it.
bool Circle3(const TDPoint& a, const TDPoint& b, const TDPoint& c, TDPoint& centre, double& r) {
    try {
        int32_t status = 0;
        StredKr3B(a, b, c, status, r, centre);
        return true;
    } catch (const EStredKr3B&) {
        return false;
    }
}

// The sweeps start → middle and middle → end of an arc through three points, signed by its turn.
void ArcSweeps(const TDPoint& c, double r, const TDPoint& a, const TDPoint& m, const TDPoint& e, double& s1,
               double& s2) {
    const double a1 = AzimuthDP(c, a), a2 = AzimuthDP(c, m), a3 = AzimuthDP(c, e);
    // The order of subtraction follows the sign of r, so both sweeps come out as non-negative
    // angles in the arc's own direction. With r positive and azimuths of 350, 10 and 30 degrees
    // each sweep is 20 degrees, across the zero direction.
    if (r >= 0) {
        s1 = NormAngle(a2 - a1);
        s2 = NormAngle(a3 - a2);
    } else {
        s1 = NormAngle(a1 - a2);
        s2 = NormAngle(a2 - a3);
    }
}

// Trapezoid of a segment in the area sum: -(Ya + Yb) / 2 × (Xb - Xa).
double Trapez(const TDPoint& a, const TDPoint& b) {
    // Summed over a ring, the sign tells its direction: the square (0,0), (0,10), (10,10), (10,0)
    // gives -100, the same points in reverse give 100.
    return -(a.Y + b.Y) / 2 * (b.X - a.X);
}

// The two circular segments between the chords and the arc.
double ArcSegments(double r, double s1, double s2) {
    // Each part is the sector less its triangle, r² / 2 × (s - sin s). For a half circle of radius
    // 2 both sweeps are a quarter turn and the sum is about 2.28; with the 4 under the two chords
    // that makes 6.28, half of the circle's area.
    return Sign1(r) * r * r / 2 * ((s1 - std::sin(s1)) + (s2 - std::sin(s2)));
}

namespace {

TDPoint RotateAbout(const TDPoint& c, const TDPoint& p, double a) {
    const double cs = std::cos(a), sn = std::sin(a), dx = p.X - c.X, dy = p.Y - c.Y;
    return {c.X + dx * cs - dy * sn, c.Y + dx * sn + dy * cs};
}

// The intermediate points of a sweep x about c from p, for the chord tolerance t.
void SweepPoints(std::vector<TDPoint>& list, const TDPoint& c, double r, const TDPoint& p, double x, double t) {
    // The step is the angle whose chord departs from the arc by t. Radius 10 and t = 0.05 give a
    // step of about 0.2; a quarter turn of 1.571 holds 7 of them, so 7 points split it into 8
    // parts of 0.196. A tolerance above half the radius takes a fixed 7 or 1 points instead.
    const double a = t / std::fabs(r);
    int32_t n = 255; // a tolerance that is not above 0 gives the finest division
    if (a > 0.5) {
        n = std::fabs(x) > GeomPi / 2 ? 7 : 1;
    } else if (a > 0) {
        const double step = 2 * std::acos(1 - a);
        n = int32_t(std::clamp(std::trunc(std::fabs(x) / step), 1.0, 255.0));
    }
    // Dividing by n + 1 keeps both ends of the sweep out of the list; the caller adds them from
    // the real vertices.
    for (int32_t j = 1; j <= n; ++j)
        list.push_back(RotateAbout(c, p, j * x / (n + 1)));
}

// How far a combination of rings carries position coordinates.
TXYpolType CombineXYpol(TXYpolType cur, TXYpolType ring) {
    // cur is the result for the rings so far, ring the kind of the next one. IsGpu holds only
    // while every ring has it: IsGpu and NoGpu make NoGpu in either order, and a ring without
    // positions after one that has them makes mixPolObr.
    switch (ring) {
    case noXYpol:
        return cur == NoGpu || cur == IsGpu ? mixPolObr : cur;
    case mixPolObr:
        return mixPolObr;
    case NoGpu:
        return cur == IsGpu ? NoGpu : cur;
    default:
        return cur;
    }
}

// A box that reaches past the stored coordinates' range (a circle of a huge radius) stops at its ends.
void IncludeD(TLRect& r, double x1, double y1, double x2, double y2) {
    // Rounding down at the low side and up at the high side keeps the integer box from being
    // smaller than the real one: -2.3 to 7.1 becomes -3 to 8.
    LRectIncludePt({DoubleToLClip(std::floor(x1)), DoubleToLClip(std::floor(y1))}, r);
    LRectIncludePt({DoubleToLClip(std::ceil(x2)), DoubleToLClip(std::ceil(y2))}, r);
}

} // namespace

// Measures to the unbounded line through a and b, by the cross product over the length. When a and
// b coincide there is no line, and the distance to the point is returned.
double DistToLine(const TDPoint& p, const TDPoint& a, const TDPoint& b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
    return len == 0 ? DistDP(p, a) : std::fabs(dx * (p.Y - a.Y) - dy * (p.X - a.X)) / len;
}

void KKSpan(TSezTyp sezTyp, const TKK2Rec& kk, TKK2Rec& minKK, TKK2Rec& maxKK) {
    // From ss_qyd2 on, K_O and K_P are widened independently, at both ends of the range. Below
    // that there is a single class, of which only the worst is kept, and both ends are set to it.
    if (sezTyp >= ss_qyd2) {
        maxKK = {std::max(maxKK.K_O, kk.K_O), std::max(maxKK.K_P, kk.K_P)};
        minKK = {std::min(minKK.K_O, kk.K_O), std::min(minKK.K_P, kk.K_P)};
        return;
    }
    maxKK.SetTpObr(std::max(maxKK.TpObr(), kk.TpObr()));
    minKK = maxKK;
}

int32_t KKSingle(TSezTyp sezTyp, const TKK2Rec& kk) {
    // A positive K_P wins, otherwise the size of K_O counts: K_O = -3 with K_P = 0 gives 3.
    if (sezTyp >= ss_qyd2)
        return kk.K_P > 0 ? kk.K_P : std::abs(int32_t(kk.K_O));
    return kk.TpObr();
}

bool FootOnSegment(const TDPoint& q, const TDPoint& a, const TDPoint& b, double tol) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, L = std::hypot(dx, dy);
    if (L == 0)
        return DistDP(q, a) <= tol;
    // Only the position along the segment is tested; how far q lies from the line does not matter.
    // On a segment of length 10 with tol 0.5, s may run from -0.5 to 10.5.
    const double s = ((q.X - a.X) * dx + (q.Y - a.Y) * dy) / L;
    return s >= -tol && s <= L + tol;
}

// Joins Circle3 and ArcSweeps. On false the sweeps keep whatever the caller put in them, so the
// result has to be tested before they are used.
bool TElemObj::ArcThrough(const TDPoint& a, const TDPoint& m, const TDPoint& e, TDPoint& c, double& r, double& s1,
                          double& s2) {
    if (!Circle3(a, m, e, c, r))
        return false;
    ArcSweeps(c, r, a, m, e, s1, s2);
    return true;
}

// Vertices of raw line records

bool TElemObj::PelView(std::span<const uint8_t> pel, TLineBodyView& v) const {
    if (pel.size() < size_t(ElemHeadLen))
        return false;
    // The body length stored at byte 24 is capped by the bytes really there, so a record that
    // claims more than the span holds is not read past its end.
    const int64_t avail = std::min<int64_t>(LoadBytes<int32_t>(pel.data() + 24), int64_t(pel.size()) - ElemHeadLen);
    return ViewLineBody(pel.data() + ElemHeadLen, avail, PlHdrLen(), v, false);
}

// A view into the element's own buffer, not a copy; it must not be kept across a change that
// replaces the buffer.
std::span<const uint8_t> TElemObj::OwnPel() const {
    return {FPel.get(), size_t(ElemHeadLen + BodyAvail())};
}

void TElemObj::ShortToExt(const uint8_t* p, int32_t lenV, TLyxVert_2& rec) {
    // Unset values are written first, so whatever a short record lacks reads as undefined.
    // PelPoints depends on this: it takes an XYLpol.Y equal to UndefCoordL as a vertex without a
    // position.
    rec = TLyxVert_2{};
    rec.cbN.Kat = -1;
    rec.XYLpol = UndefLPoint;
    rec.Zpol = UndefCoordL;
    if (!p || lenV <= 0)
        return;
    // The layouts grow from one to the next: the common part, then the point number, then class
    // and batr. Each longer length adds its fields, and the common copy stops at the shorter of
    // record and structure.
    std::memcpy(&rec.PL, p, size_t(std::min<int32_t>(lenV, sizeof(TPlVert))));
    if (lenV >= int32_t(sizeof(TPlVertCB)))
        rec.cbN.c3 = LoadBytes<GseTklc>(p + VertExtOfs);
    if (lenV >= int32_t(sizeof(TPlVertCB1))) {
        rec.KK = {int8_t(p[offsetof(TPlVertCB1, tp)]), 0};
        rec.batr = p[offsetof(TPlVertCB1, batr)];
    }
}

// The extended form of a vertex record of lenV bytes.
void TElemObj::VertToExt(const uint8_t* p, int32_t lenV, TLyxVert_2& rec) {
    if (lenV >= int32_t(sizeof(TLyxVert_2)))
        std::memcpy(&rec, p, sizeof rec);
    else
        ShortToExt(p, lenV, rec);
}

// Returns i, or -1 for a bad record or index; rec is then still filled with the unset values and
// can be read.
int32_t TElemObj::GetVertN_Pel(std::span<const uint8_t> pel, TLyxVert_2& rec, int32_t i) const {
    TLineBodyView v;
    if (!PelView(pel, v) || i < 0 || i >= v.n) {
        ShortToExt(nullptr, 0, rec);
        return -1;
    }
    VertToExt(v.Vert(i), v.lenV, rec);
    return i;
}

int32_t TElemObj::GetVertN(TLyxVert_2& rec, int32_t i) const {
    const uint8_t* p = VertPtr(i);
    if (!p) {
        ShortToExt(nullptr, 0, rec);
        return -1;
    }
    VertToExt(p, VertSize(), rec);
    return i;
}

// The points of a raw line record in metres, the position point standing in for a missing one.
struct TElemObj::TPelPoints {
    std::vector<TDPoint> xy, pol;
    std::vector<uint8_t> kind;
    std::vector<TKK2Rec> kk;
    std::vector<int32_t> z;
    int32_t np = 0, ng = 0; // with a position point, and of them with K_P above 0

    // IsGpu needs a position with K_P above 0 at every vertex, NoGpu a position at every vertex.
    // Of four vertices, four positions with three above 0 give NoGpu, three positions give
    // mixPolObr. No vertices at all give noXYpol.
    TXYpolType Kind() const {
        const int32_t n = int32_t(xy.size());
        if (n > 0 && ng == n)
            return IsGpu;
        if (n > 0 && np == n)
            return NoGpu;
        return np > 0 ? mixPolObr : noXYpol;
    }
};

TElemObj::TPelPoints TElemObj::PelPoints(std::span<const uint8_t> pel) const {
    TPelPoints r;
    TLineBodyView v;
    if (!PelView(pel, v))
        return r;
    for (int32_t i = 0; i < v.n; ++i) {
        TLyxVert_2 x;
        GetVertN_Pel(pel, x, i);
        const TDPoint p = Tr().LP_DP(x.PL.XYL);
        const bool hasPol = x.XYLpol.Y != UndefCoordL;
        r.xy.push_back(p);
        // The image point takes the place of a missing position, so xy and pol stay in step and
        // the position sums can run over every vertex. Kind() then tells how much of that sum
        // rests on real positions.
        r.pol.push_back(hasPol ? Tr().LP_DP(x.XYLpol) : p);
        r.kind.push_back(GeoKind(x.PL.Atr.geo));
        r.kk.push_back(x.KK);
        r.z.push_back(x.PL.Z);
        r.np += hasPol;
        r.ng += hasPol && x.KK.K_P > 0;
    }
    return r;
}

// The result and PloPol are signed by the direction of the ring. MaxKK and MinKK are widened, not
// reset, so a caller can gather several records in them and has to give them their starting
// values.
double TElemObj::PlochaPel(std::span<const uint8_t> pel, TKK2Rec& MaxKK, int32_t& MaxTp, bool PolomerZeZaznamu,
                           TXYpolType& JePol, double& PloPol, TKK2Rec& MinKK) const {
    PloPol = 0;
    JePol = noXYpol;
    const TPelPoints pt = PelPoints(pel);
    const int32_t n = int32_t(pt.xy.size());
    if (n == 0)
        return 0;
    const TSezTyp t = RepXY();
    for (const TKK2Rec& kk : pt.kk)
        KKSpan(t, kk, MinKK, MaxKK);
    auto cls = [&](int32_t i) { return KKSingle(t, pt.kk[size_t(i)]); };

    // A kind 4 first vertex is a circle given by centre and radius. The radius comes from the
    // record's Z or from the element itself, and its sign passes to the area.
    if (pt.kind[0] == 4) {
        const double r = PolomerZeZaznamu ? Tr().ToDouble(pt.z[0]) : RadiusK();
        const double area = Sign1(r) * GeomPi * r * r;
        JePol = pt.Kind();
        if (JePol != noXYpol)
            PloPol = area;
        MaxTp = cls(0);
        return area;
    }
    double area = 0, pol = 0;
    if (n >= 3) {
        // Closedness is judged on the stored integer coordinates, so no rounding of the conversion
        // can make equal ends differ.
        const bool closed = LoadBytes<TLPoint>(pel.data() + ElemHeadLen + PlHdrLen() + VertXYLOfs) ==
                            GetPelXYL(pel, n - 1);
        bool circle = false;
        for (int32_t e = 1; e < n;) {
            // Past the last vertex the neighbour is vertex 1, not 0: in a closed ring the last
            // vertex repeats the first, so 0 would be the same point again.
            const int32_t prev = e - 1, next = e + 1 < n ? e + 1 : 1;
            area += Trapez(pt.xy[size_t(prev)], pt.xy[size_t(e)]);
            pol += Trapez(pt.pol[size_t(prev)], pt.pol[size_t(e)]);
            const uint8_t k = pt.kind[size_t(e)];
            // e is the arc's middle point here. The arc is summed as its two chords plus the
            // segments beyond them, and e then moves by two, so that the arc's end becomes the
            // start of the next edge.
            if (k == 2 && e + 1 < n) {
                area += Trapez(pt.xy[size_t(e)], pt.xy[size_t(e + 1)]);
                pol += Trapez(pt.pol[size_t(e)], pt.pol[size_t(e + 1)]);
                // Image and position points are handled apart, because the three positions may lie
                // on another circle than the three image points, or on none.
                for (int side = 0; side < 2; ++side) {
                    const std::vector<TDPoint>& q = side == 0 ? pt.xy : pt.pol;
                    TDPoint c;
                    double r = 0, s1 = 0, s2 = 0;
                    if (!Circle3(q[size_t(prev)], q[size_t(e)], q[size_t(e + 1)], c, r))
                        continue; // the arc counts as its two chords
                    ArcSweeps(c, r, q[size_t(prev)], q[size_t(e)], q[size_t(e + 1)], s1, s2);
                    (side == 0 ? area : pol) += ArcSegments(r, s1, s2);
                }
                MaxTp = std::max(MaxTp, cls(e + 1));
                e += 2;
                continue;
            }
            if (k == 3 && e < n - 1) {
                TDPoint c;
                double r = 0;
                // A circle through three points is the whole figure: its area replaces what was
                // summed so far and the walk stops. If the position points give no circle, the
                // image's area stands in for them. If the image points give none, the vertex goes
                // on as an ordinary edge.
                if (Circle3(pt.xy[size_t(prev)], pt.xy[size_t(e)], pt.xy[size_t(e + 1)], c, r)) {
                    area = Sign1(r) * GeomPi * r * r;
                    pol = area;
                    if (Circle3(pt.pol[size_t(prev)], pt.pol[size_t(e)], pt.pol[size_t(e + 1)], c, r))
                        pol = Sign1(r) * GeomPi * r * r;
                    MaxTp = std::max({MaxTp, cls(e), cls(e + 1)});
                    circle = true;
                    break;
                }
            }
            if (k <= 1 || k == 5 || IsArcKind(k)) {
                // An intermediate point of a straight edge does not spoil the class of the ring.
                const int32_t c = cls(e);
                // The vertex is left out when its class is above 4 and worse than the maximum so
                // far, both neighbours are at 4 or better and more than 1 m apart, and it lies
                // within about 0.014 m of their line. A class 8 point 0.01 m off the line between
                // class 3 neighbours 20 m apart leaves the maximum at 3.
                const bool skip = c > 4 && c > MaxTp && cls(prev) <= 4 && cls(next) <= 4 &&
                                  DistDP(pt.xy[size_t(prev)], pt.xy[size_t(next)]) > 1.0 &&
                                  DistToLine(pt.xy[size_t(e)], pt.xy[size_t(prev)], pt.xy[size_t(next)]) <=
                                      std::sqrt(2.0) * 0.01;
                if (!skip)
                    MaxTp = std::max(MaxTp, c);
            }
            ++e;
        }
        // An open line is closed by a last edge for the sum. A closed ring already has that edge,
        // and a circle's area is complete.
        if (!circle && !closed) {
            area += Trapez(pt.xy[size_t(n - 1)], pt.xy[0]);
            pol += Trapez(pt.pol[size_t(n - 1)], pt.pol[0]);
        }
    }
    JePol = pt.Kind();
    PloPol = JePol == noXYpol ? 0 : pol;
    return area;
}

TLPoint TElemObj::GetPelXYL(std::span<const uint8_t> pel, int32_t i) const {
    TLineBodyView v;
    return PelView(pel, v) && i >= 0 && i < v.n ? v.XYL(i) : TLPoint{};
}

double TElemObj::DelkaPel(std::span<const uint8_t> pel, int32_t Index, TXYpolType& JePol, double& DelkaPol,
                          int32_t& MaxKO) const {
    DelkaPol = 0;
    JePol = noXYpol;
    const TPelPoints pt = PelPoints(pel);
    const int32_t n = int32_t(pt.xy.size());
    if (n == 0)
        return 0;
    for (const TKK2Rec& kk : pt.kk)
        MaxKO = std::max(MaxKO, std::abs(int32_t(kk.K_O)));
    // Index is the last vertex to measure to, counted from 0. The clamp lets a caller pass a large
    // number, as GetLengthL does for rings, to get the whole line.
    Index = std::clamp(Index, 0, n - 1);
    JePol = pt.Kind();
    // A circle by centre and radius gives its full circumference, whatever Index is.
    if (pt.kind[0] == 4) {
        const double len = RadiusK() * 2 * GeomPi;
        if (JePol != noXYpol)
            DelkaPol = len;
        return len;
    }
    double len[2] = {0, 0};
    for (int32_t k = 1; k <= Index;) {
        const uint8_t kind = pt.kind[size_t(k)];
        if (IsArcKind(kind) && k < n - 1) {
            for (int side = 0; side < 2; ++side) {
                const std::vector<TDPoint>& q = side == 0 ? pt.xy : pt.pol;
                const TDPoint &a = q[size_t(k - 1)], &m = q[size_t(k)], &e = q[size_t(k + 1)];
                TDPoint c;
                double r = 0, s1 = 0, s2 = 0;
                const bool ok = Circle3(a, m, e, c, r);
                if (kind == 2) {
                    if (ok)
                        ArcSweeps(c, r, a, m, e, s1, s2);
                    // The arc's two halves are added apart, so an Index on the middle point counts
                    // the first half alone. Without a circle through the points, the two chords
                    // are measured instead.
                    len[side] += ok ? std::fabs(r) * s1 : DistDP(a, m);
                    if (k + 1 <= Index)
                        len[side] += ok ? std::fabs(r) * s2 : DistDP(m, e);
                } else {
                    // A circle by three points is counted whole once the walk reaches it, even
                    // when Index lies on one of its points. Without a circle the three sides of
                    // the triangle are taken.
                    len[side] += ok ? 2 * GeomPi * r : DistDP(a, m) + DistDP(m, e) + DistDP(e, a);
                }
            }
            // A circle through three points passes over the vertex after its third point.
            k += kind == 2 ? 2 : 3;
            continue;
        }
        len[0] += DistDP(pt.xy[size_t(k - 1)], pt.xy[size_t(k)]);
        len[1] += DistDP(pt.pol[size_t(k - 1)], pt.pol[size_t(k)]);
        ++k;
    }
    if (JePol != noXYpol)
        DelkaPol = len[1];
    return len[0];
}

double TElemObj::ComputeLengthI(int32_t Index) const {
    TXYpolType j;
    double pol = 0;
    int32_t maxKO = 0;
    return DelkaPel(OwnPel(), Index, j, pol, maxKO);
}

// Segment lengths

double TElemObj::ArcPartLength(const TDPoint& p1, const TDPoint& p2, const TDPoint& p3, bool second) {
    TDPoint c;
    double r = 0, s1 = 0, s2 = 0;
    // Points with no circle through them give 0 here, not the chord.
    if (!Circle3(p1, p2, p3, c, r))
        return 0;
    ArcSweeps(c, r, p1, p2, p3, s1, s2);
    return std::fabs(r) * (second ? s2 : s1);
}

// The length of the part from vertex i to i + 1, so i runs up to n - 2; anything outside gives 0.
// The kind of vertex i + 1 decides how that part is shaped.
double TElemObj::GetLengthI(int32_t i) const {
    TLineBodyView v;
    if (!LineView(v) || v.lenV < VertGeoOfs + 1 || i < 0 || i > v.n - 2)
        return 0;
    if (v.Kind(i) == 4)
        return 2 * GeomPi * RadiusK();
    auto xy = [&](int32_t k) { return Tr().LP_DP(v.XYL(k)); };
    switch (v.Kind(i + 1)) {
    case 0:
    case 1:
    case 5: {
        const TLPoint a = v.XYL(i), b = v.XYL(i + 1);
        // The first operand is made double before the subtraction, since the difference of two far
        // apart 32-bit coordinates may not fit in 32 bits.
        return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y) * Tr().rRec().Rdiv;
    }
    case 2: {
        // An arc is stored as two kind 2 vertices, middle and end, so arcs in a row are told apart
        // by parity. m counts the kind 2 vertices back from i: odd means i is a middle and the
        // part is the arc's second half, even means a new arc starts at i. With kinds 1, 2, 2, 2,
        // 2 vertex 1 gives 1 and vertex 2 gives 2.
        int32_t m = 0;
        for (int32_t k = i; k > 0 && v.Kind(k) == 2; --k)
            ++m;
        if (m % 2 == 1)
            return ArcPartLength(xy(i - 1), xy(i), xy(i + 1), true);
        return i + 2 < v.n ? ArcPartLength(xy(i), xy(i + 1), xy(i + 2), false) : 0;
    }
    case 3:
        // The circle's points are taken in turn so that the wanted part is the first sweep of its
        // triple: 0, 1, 2 for part 0, then 1, 2, 3 for part 1. Part 2 uses 2, 3, 1, since there is
        // no vertex past 3 to rely on.
        if (i <= 1 && i + 2 < v.n)
            return ArcPartLength(xy(i), xy(i + 1), xy(i + 2), false);
        if (i == 2 && v.n > 3)
            return ArcPartLength(xy(2), xy(3), xy(1), false);
        return 0;
    default:
        return 0;
    }
}

// Rings as raw line records, in order; a ring outside the body ends them.
std::vector<std::span<const uint8_t>> TElemObj::Rings() const {
    // The spans point into the element's body and hold only as long as it is not changed. Each
    // takes its size from the body length in the ring's own header.
    std::vector<std::span<const uint8_t>> rings;
    for (int32_t k = 0;; ++k) {
        const uint8_t* ring = GetAreaPl(k);
        if (!ring)
            break;
        rings.push_back({ring, size_t(ElemHeadLen + LoadBytes<int32_t>(ring + 24))});
    }
    return rings;
}

// Measures anew on every call, stores the image and position lengths with their kind, and clears
// esLen. Rings add up, the inner ones too; types that are neither lines nor areas give 0.
double TElemObj::GetLengthL() {
    const uint8_t code = Code();
    FLength = FLengthPol = 0;
    FJeLengthPol = noXYpol;
    int32_t maxKO = 0;
    if (IsLineType(code)) {
        FLength = DelkaPel(OwnPel(), nVertex() - 1, FJeLengthPol, FLengthPol, maxKO);
    } else if (IsArealType(code)) {
        bool first = true;
        for (const auto& ring : Rings()) {
            TXYpolType j = noXYpol;
            double pol = 0;
            FLength += DelkaPel(ring, 0xFFFF, j, pol, maxKO);
            FLengthPol += pol;
            // The first ring's kind is taken as it is: combined with the initial noXYpol, an IsGpu
            // ring would come out as noXYpol.
            FJeLengthPol = first ? j : CombineXYpol(FJeLengthPol, j);
            first = false;
        }
    }
    ElStat &= uint16_t(~esLen);
    return FLength;
}

double TElemObj::GetArea() {
    // esArea means that the stored areas are out of date. GetArea and GetAreaPol share the flag
    // and the calculation, so the first of them to be called pays for it.
    if (ElStat & esArea)
        ComputeArea();
    return FArea;
}

double TElemObj::GetAreaPol() {
    if (ElStat & esArea)
        ComputeArea();
    return FAreaPol;
}

bool TElemObj::GetIsClosed() const {
    const uint8_t code = Code();
    if (IsArealType(code))
        return true;
    TLineBodyView v;
    if (!IsLineType(code) || !LineView(v) || v.n == 0)
        return false;
    if (v.lenV > VertGeoOfs && v.Kind(0) == 4)
        return true;
    // The ends must match exactly in stored coordinates, and there must be at least three
    // vertices: a two-point line with equal ends does not count as closed.
    return v.n > 2 && v.XYL(0) == v.XYL(v.n - 1);
}

// Limits

TDRect TElemObj::LimToD(const TLRect& r) const {
    TDRect d;
    InitDRectEmpty(d);
    // An empty box has its ends reversed. It is passed on as empty rather than converted, which
    // would make a real box of its extreme values.
    if (r.X1 > r.X2 || r.Y1 > r.Y2)
        return d;
    DRectIncludePt(Tr().LP_DP(r.P1()), d);
    DRectIncludePt(Tr().LP_DP(r.P2()), d);
    return d;
}

void TElemObj::LineLimits(TLRect& r) const {
    TLineBodyView v;
    if (!LineView(v) || (v.n > 0 && v.lenV <= VertGeoOfs))
        return;
    auto pt = [&](int32_t i) { return TDPoint{double(v.XYL(i).X), double(v.XYL(i).Y)}; };
    // Arcs are measured by their curve, since their extreme may be no vertex: from (-10, 0)
    // through (-6, 8) to (10, 0) the top is at (0, 10). The work is done in stored units, as
    // doubles.
    for (int32_t i = 0; i < v.n; ++i) {
        const uint8_t k = v.Kind(i);
        if (IsArcKind(k) && i >= 1 && i < v.n - 1) {
            TDRect box;
            double rr = 0;
            TDPoint c;
            if (k == 2)
                LimitOblouk3B(pt(i - 1), pt(i), pt(i + 1), box, rr, c);
            else
                LimitKruznice3B(pt(i - 1), pt(i), pt(i + 1), box, rr, c);
            // An undefined centre means that no circle goes through the three points; the points
            // themselves are then included.
            if (IsUndefDPoint(c)) {
                for (int32_t j = i - 1; j <= i + 1; ++j)
                    LRectIncludePt(v.XYL(j), r);
            } else {
                IncludeD(r, box.X1, box.Y1, box.X2, box.Y2);
                if (k == 3)
                    return;
            }
            // Skips the arc's end point, which its box already holds; as a start it is still read
            // through i - 1 if another arc follows.
            ++i;
        } else if (k == 4) {
            const double rad = std::fabs(double(RadiusKL()));
            const TDPoint c = pt(i);
            IncludeD(r, c.X - rad, c.Y - rad, c.X + rad, c.Y + rad);
        } else {
            LRectIncludePt(v.XYL(i), r);
        }
    }
}

void TElemObj::IncludeFrame(const TRectRam& ram, TLRect& r) const {
    // Takes points 0, 2, 4 and 6 of the frame, the same four that FrameInFence looks at with a
    // step of 2.
    for (int k = 0; k < 8; k += 2)
        LRectIncludePt(Tr().DP_LP(ram[size_t(k)]), r);
}

TGdsTxParam TElemObj::TextTxParam() const {
    TGdsTxParam p;
    const double koef = Own ? Own->FTxMerKoef : 1.0;
    p.fn = ElFont();
    p.fc = ElTxCentr();
    p.mx = Height() * koef;
    p.my = Width() * koef;
    p.dhdr = dh();
    return p;
}

bool TElemObj::TextFrame(TRectRam& ram, const std::string& text) const {
    TGdsResFont* lib = GdsFontLib();
    return lib && lib->TextRamMP(TextTxParam(), XYD(), text, Rotat(), ram);
}

void TElemObj::DimLimits(TLRect& r) const {
    TDimElemHdrM m;
    DimToMem(m, Own ? Own->FTxMerKoef : 1.0, 1.0);
    // Point 0 has no text, so points are walked from 0 and texts from 1. The points are entered
    // before the font library is asked for, so a dimension has limits even without fonts.
    const int32_t n = DimNV();
    for (int32_t k = 0; k < n; ++k)
        if (DimVertOfs(k) >= 0)
            LRectIncludePt(GetDimP1L(k), r);
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return;
    for (int32_t k = 1; k < n; ++k) {
        TDimTextPos pos;
        const std::string text = GetDimTxt(k);
        if (text.empty() || !DimTextPos(m, k, pos))
            continue;
        TGdsTxParam p = m.txx;
        p.fc = pos.fc;
        TRectRam ram{};
        if (lib->TextRamMP(p, pos.P, text, pos.Rot, ram))
            IncludeFrame(ram, r);
    }
}

TGdsSymRec TElemObj::SymbParams(int32_t index) const {
    TGdsSymRec s;
    s.S.fn = SymbFont();
    s.S.symb = uint16_t(index);
    // The sizes are stored in tenths: 25 means 2.5.
    s.S.mx = BodyAt<uint16_t>(8) / 10.0;
    s.S.my = BodyAt<uint16_t>(10) / 10.0;
    s.S.dhdr = dh();
    s.P = XYD();
    s.Rot = float(Rotat());
    return s;
}

int32_t TElemObj::SymbIndex() const {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return 0;
    const uint16_t symb = Symb();
    // Symbols up to 32768 are named by code, higher ones by ID. A lookup that is not installed
    // gives an empty name and so index 0, which the callers take as no symbol.
    const auto& lookup = symb <= 32768 ? ReposPorts().JmenoZnackyDleKodu : ReposPorts().JmenoZnackyDleID;
    std::string name = lookup ? lookup(symb) : std::string();
    if (name.empty())
        return 0;
    if (name.size() > 15)
        name.resize(15);
    return lib->IndexOfMpSymb(SymbFont(), name);
}

bool TElemObj::GetSymbRam(TArrDP8& ram, TDPoint& ref) const {
    ref = XYD();
    const int32_t index = SymbIndex();
    if (index <= 0)
        return false;
    // The font library needs no second test here: SymbIndex returns 0 without one. ref is set even
    // when the result is false.
    return GdsFontLib()->GdsSymbRam(Own ? Own->WGdsSource() : nullptr, SymbParams(index), ram);
}

void TElemObj::SymbolLimits(TLRect& r) const {
    if (Symb() == 0)
        return;
    TArrDP8 ram{};
    const int32_t index = SymbIndex();
    if (index > 0 && GdsFontLib()->SymbRam(SymbParams(index), ram)) {
        for (int k = 0; k < 4; ++k)
            LRectIncludePt(Tr().DP_LP(ram[size_t(k)]), r);
        return;
    }
    // Without a frame: the square about the position.
    const double half = std::max(Width(), Height()) * (Own ? Own->FMultFaktSymb : 1.0);
    int32_t h = std::isfinite(half) ? Tr().ToLong(half) : UndefCoordL;
    // A size that is undefined or at the end of the range is replaced by 1.0, so the square
    // neither collapses nor covers everything. The corners are calculated as doubles and clipped
    // by IncludeD.
    if (h == UndefCoordL || std::abs(h) == 2147483647)
        h = Tr().ToLong(1.0);
    h = std::abs(h);
    const TLPoint p = XYL();
    IncludeD(r, double(p.X) - h, double(p.Y) - h, double(p.X) + h, double(p.Y) + h);
}

// Returns true only when the stored limits have changed, and esAll is then set. The limits start
// empty, and a branch that finds nothing to include leaves them so.
bool TElemObj::ComputeLimits() {
    const uint8_t code = Code();
    TLRect r;
    InitLRectEmpty(r);
    bool known = true;
    if (IsLineType(code)) {
        LineLimits(r);
    } else if (IsArealType(code)) {
        // An area takes over the limits stored in the header of its first ring; the other rings
        // are not looked at.
        if (const uint8_t* ring = GetAreaPl(0))
            r = LoadBytes<TElemHdr>(ring).LimL;
    } else if (code == 17 || IsLabelType(code)) {
        const std::string text = code == 17 ? ElTxt() : LabelText();
        // A label without text still has its position as limits, while a type 17 without text has
        // empty ones.
        if (code != 17 || !text.empty())
            LRectIncludePt(XYL(), r);
        TRectRam ram{};
        if (!text.empty() && TextFrame(ram, text))
            IncludeFrame(ram, r);
    } else if (code == 33 || code == 112) {
        DimLimits(r);
    } else if (code == 110 || code == 117) {
        for (int32_t i = 0, n = NaznacNve(); i < n; ++i)
            if (NaznaOfs(i) >= 0)
                LRectIncludePt(GetNaznaXYL(i), r);
    } else if (code == 113 || code == 120) {
        SymbolLimits(r);
    } else if (code == 118) {
        for (size_t k = 0; k < 4; ++k)
            LRectIncludePt(BodyAt<TLPoint>(1 + 8 * k), r);
    } else if (code == 116 || code == 122) {
        CentroidLimits(r);
    } else {
        // Ellipses and arcs keep their stored limits.
        known = false;
    }
    // Cleared before the unknown types leave, otherwise GetLimits would come back here for them on
    // every call.
    ElStat &= uint16_t(~esLim);
    if (!known)
        return false;
    // The entry's own limits are refreshed even when the header's turn out equal, because the two
    // are stored apart.
    ElIdx.eLimO = OkoLimOfDRect(LimToD(r));
    if (EqualLRect(r, eh().LimL))
        return false;
    eh().LimL = r;
    ElStat |= esAll;
    return true;
}

TDRect TElemObj::GetLimits() {
    if (ElStat & esLim)
        ComputeLimits();
    return LimToD(eh().LimL);
}

// Sub-elements

void TElemObj::StartSubEl() {
    // Has to be called before the first GetSubEl of a walk. The position is kept in the element,
    // so two walks over the same element cannot run interleaved.
    FSubEl = -1;
}

bool TElemObj::GetSubEl(TPolySubEl2& seg) {
    const uint8_t code = Code();
    return (code == 115 || code == 121) && GetSubEl_Pel(OwnPel(), seg);
}

bool TElemObj::GetSubEl_Pel(std::span<const uint8_t> pel, TPolySubEl2& seg) {
    TLineBodyView v;
    if (!PelView(pel, v))
        return false;
    const bool first = FSubEl < 0;
    const int32_t k = ++FSubEl;
    if (k >= v.n)
        return false;
    seg = TPolySubEl2{};
    seg.own = this;
    seg.FSt = first;
    GetVertN_Pel(pel, seg.v[0], k);
    if (GeoKind(seg.v[0].PL.Atr.geo) == 4) {
        seg.geo = 4;
        seg.nv = 1;
        seg.FKo = k == v.n - 1;
        return true;
    }
    if (k + 1 >= v.n)
        return false;
    GetVertN_Pel(pel, seg.v[1], k + 1);
    seg.geo = GeoKind(seg.v[1].PL.Atr.geo);
    if (seg.geo == 1 || seg.geo == 5) {
        seg.nv = 2;
        seg.FKo = k + 1 == v.n - 1;
        return true;
    }
    ++FSubEl;
    if (k + 2 >= v.n)
        return false;
    // With a third vertex at hand, a kind that is neither straight nor an arc is an error; without
    // one the walk has already ended above.
    if (!IsArcKind(seg.geo))
        throw EElemError("Chybny element");
    GetVertN_Pel(pel, seg.v[2], k + 2);
    seg.nv = 3;
    seg.FKo = k + 2 == v.n - 1;
    return true;
}

// Inside point: the centre of the limits until the scans over the element's crossings take over.
namespace {

// The crossings of the scan line with el's segments, along it. A segment whose ends lie clearly on
// either side of the line crosses it once, where the walk's segment intersection puts that crossing;
// a segment with an end near the line goes through the walk, whose tolerances decide vertex hits and
// overlaps, and whose table keeps one crossing of each vertex.
std::vector<double> ScanCrossings(TElemObj& el, const std::vector<TCrossSpan>& segs, TIntersectObj& inter,
                                  TElemObj& scan, bool vertical, double at) {
    constexpr double Clear = 0.1; // beyond every tolerance of the segment intersection
    std::vector<double> along;
    if (!CrossLimitsMeet(scan.GetLimits(), el.GetLimits()))
        return along;
    TObsBodData a1, a2;
    scan.GetObsBod(a1, 0);
    scan.GetObsBod(a2, 1);
    const bool plain = !(a1.obst & 1) && !(a2.obst & 1); // no positions: the walk meets images only
    std::vector<TCrossSpan> near;
    for (const TCrossSpan& t : segs) {
        const TDPoint b1 = t.v[0].XY[0], b2 = t.v[1].XY[0];
        // The signs of the distances sort the segments. For a line at 50, ends at 48 and 53 cross
        // it and are calculated at once, ends at 52 and 60 are dropped, and ends at 50.05 and 60
        // go to the walk.
        const double d1 = (vertical ? b1.X : b1.Y) - at, d2 = (vertical ? b2.X : b2.Y) - at;
        if (plain && ((d1 > Clear && d2 < -Clear) || (d1 < -Clear && d2 > Clear))) {
            const TDPoint q = Prus2Primky(a1.XY[0], a2.XY[0], b1, b2);
            along.push_back(vertical ? q.Y : q.X);
        } else if (!plain || !((d1 > Clear && d2 > Clear) || (d1 < -Clear && d2 < -Clear))) {
            near.push_back(t);
        }
    }
    // The crossings are returned unsorted; ScanChord puts them in order.
    if (near.empty())
        return along;
    // The records as scan.Intersection(el, &inter) enters them into a new table.
    inter.Count0();
    TIntersectRecX w = inter.wint; // as the table made it: the walk works on this copy
    w.e1.Data.IDO4 = 1;
    w.e2.Data.IDO4 = 2;
    // CrossWith may leave marks on the element it crosses, so both status words are saved here and
    // put back after it.
    const uint32_t eStat = el.ElIdx.eStat;
    const uint16_t elStat = el.ElStat;
    std::vector<TIntersectRecX> found;
    CrossWith(scan, el, &near, w, found);
    for (const TIntersectRecX& rec : found)
        inter.AppendRecord(&rec);
    el.ElIdx.eStat = eStat;
    el.ElStat = elStat;
    // Read back from the table and not from found: a vertex hit reported by both its segments must
    // count once, or the pairing in ScanChord would shift.
    for (int32_t i = 0; i < inter.Count(); ++i) {
        TDPoint q;
        std::memcpy(&q, static_cast<const uint8_t*>(inter.GetRecPtr(i)) + offsetof(TIntersectRecX, e1) +
                            offsetof(TObjSelect, Data) + offsetof(TObjIdent2, P),
                    sizeof q);
        along.push_back(vertical ? q.Y : q.X);
    }
    return along;
}

// The longest chord of el on the scan line through at (vertical: x = at), running 1 m beyond the
// limits; its length, and its middle into mid. The scan marks nothing on el. segs are el's segments as
// the crossing walk takes them, inter the crossings' table (emptied here): both serve every scan of el.
double ScanChord(TElemObj& el, const std::vector<TCrossSpan>& segs, TIntersectObj& inter, TElemObj& scan,
                 bool vertical, double at, const TDRect& lim, TDPoint& mid) {
    constexpr double Beyond = 1.0;
    scan.SetnVertex(0);
    scan.AddDPoint(vertical ? TDPoint{at, lim.Y1 - Beyond} : TDPoint{lim.X1 - Beyond, at}, 0);
    scan.AddDPoint(vertical ? TDPoint{at, lim.Y2 + Beyond} : TDPoint{lim.X2 + Beyond, at}, 1);
    // The scan line is reused with new vertices, and ScanCrossings compares limits first, so they
    // have to be renewed before it is called.
    scan.ComputeLimits();
    std::vector<double> along = ScanCrossings(el, segs, inter, scan, vertical, at);
    std::sort(along.begin(), along.end());
    double best = 0;
    bool afterTouch = false;
    // Sorted crossings alternate between entering and leaving, so they are taken in pairs: 0, 4,
    // 6, 9 gives the chords 0 to 4 and 6 to 9, and the first wins with its middle at 2.
    for (size_t k = 0; k + 1 < along.size();) {
        const double gap = along[k + 1] - along[k];
        // Two equal crossings are a touch. Moving on by one changes which crossings pair up, so
        // the next chord counts only if its middle really lies inside and not on the edge.
        if (gap == 0) {
            afterTouch = true;
            ++k;
            continue;
        }
        const double m = (along[k] + along[k + 1]) / 2;
        const TDPoint c = vertical ? TDPoint{at, m} : TDPoint{m, at};
        bool edge = false;
        if (gap > best && (!afterTouch || (el.DpInAreal(c, edge, true) && !edge))) {
            best = gap;
            mid = c;
        }
        afterTouch = false;
        k += 2;
    }
    return best;
}

// The inside point of a closed line: the middle of the longer of two chords through the centre, moved
// to the middle of the crossing chord.
void ScanInsidePoint(TElemObj& el, TDPoint& p) {
    const TDRect lim = el.GetLimits();
    TElemObj scan(el.Own, ToTypElem(2, 121));
    scan.SetVertSize(int32_t(sizeof(TPlVert)));
    const std::vector<TCrossSpan> segs = CrossSegmentsOf(el);
    TIntersectObj inter(0.005);
    TDPoint mv, mh, m2;
    const double dv = ScanChord(el, segs, inter, scan, true, p.X, lim, mv);
    const double dh = ScanChord(el, segs, inter, scan, false, p.Y, lim, mh);
    // Without any chord p stays as it came in, the centre of the limits.
    if (dv <= 0 && dh <= 0)
        return;
    // For an L with arms 2 wide and 10 long, corner at (0, 0), the centre (5, 5) lies outside.
    // Both chords through it measure 2, so the horizontal one is taken and gives X = 1; the
    // vertical chord there runs from 0 to 10 and gives Y = 5, a point inside.
    if (dh >= dv) {
        p.X = mh.X;
        if (ScanChord(el, segs, inter, scan, true, p.X, lim, m2) > 0)
            p.Y = m2.Y;
    } else {
        p.Y = mv.Y;
        if (ScanChord(el, segs, inter, scan, false, p.Y, lim, m2) > 0)
            p.X = m2.X;
    }
}

} // namespace

void TElemObj::DeFBod0(TDPoint& p) {
    const TDRect r = GetLimits();
    p = {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
    const uint8_t code = Code();
    if (IsLineType(code)) {
        if (nVertex() < 2)
            return;
        TDPoint c;
        double len = 0;
        // The middle of an open line lies along its length. It is refused when a coordinate is not
        // a number, and the centre of the limits then stays.
        if (GetIsClosed())
            ScanInsidePoint(*this, p);
        else if (GetLineCenter(c, len) >= 0 && !std::isnan(c.X) && !std::isnan(c.Y))
            p = c;
        return;
    }
    if (!IsArealType(code))
        return;
    const auto rings = Rings();
    if (rings.empty())
        return;
    // The rings are joined in a copy, so the element itself is not changed and the scan lines meet
    // the edges of all rings, inner ones included.
    auto outline = CreateFromPel(Own, rings[0]);
    for (size_t k = 1; k < rings.size(); ++k) {
        auto ring = CreateFromPel(Own, rings[k]);
        outline->Joint(ring.get(), -1);
    }
    if (outline->nVertex() > 1)
        ScanInsidePoint(*outline, p);
}

// Selected points

int32_t TElemObj::SelBodSezCount() const {
    TXyzObj0* list = Own ? Own->XSezObj.get() : nullptr;
    if (!list)
        return 0;
    // A lookup moves the list's current record, and the selection is read from that record. The
    // list is therefore left at another position, and a point used at two vertices counts twice.
    auto selected = [&](bool found) { return found && list->GetSelectRow(list->GetCurRec()); };
    auto countK = [&](const TCisloBoduK& cb) { return cb.c3.ku != 0 && selected(list->GetBodK(cb)); };
    const uint8_t code = Code();
    int32_t n = 0;
    if (IsLineType(code)) {
        if (BezCisel())
            return 0;
        for (int32_t i = 0; i < nVertex(); ++i) {
            TLyxVert_2 x;
            if (GetVertN(x, i) >= 0)
                n += countK(x.cbN);
        }
    } else if (code == 33 || code == 112) {
        for (int32_t i = 0, nv = DimNV(); i < nv; ++i)
            if (DimVertOfs(i) >= 0)
                n += countK(GetDimCbN(i));
    } else if ((code == 108 || code == 125) && !LongLabel()) {
        n += countK(ToPcbCb().c12());
    } else if (code == 108 || code == 125 || code == 113 || code == 120) {
        const TCisloBoduKM cb = code == 113 || code == 120 ? SymbCBN() : ToPcbCb();
        if (!Own->JeBezCb(cb))
            n += selected(list->GetBod(cb));
    }
    return n;
}

// Fences

namespace {

bool InFence(TGdsComplexElem& fence, const TDPoint& p) {
    int32_t typ = 0;
    return fence.In_Fence(p, typ);
}

// Every step-th of the frame's first eight points; a frame of zeros is none (the font could not be set up).
bool FrameInFence(TGdsComplexElem& fence, const TRectRam& ram, size_t step) {
    if (std::all_of(ram.begin(), ram.end(), [](const TDPoint& p) { return p.X == 0 && p.Y == 0; }))
        return false;
    for (size_t k = 0; k < 8; k += step)
        if (InFence(fence, ram[k]))
            return true;
    return false;
}

} // namespace

bool TElemObj::FenceWalk(TGdsComplexElem& fence, bool circles) const {
    TLineBodyView v;
    if (!LineView(v) || v.n == 0 || v.lenV <= VertGeoOfs)
        return false;
    auto xy = [&](int32_t i) { return Tr().LP_DP(v.XYL(i)); };
    // With circles set, a circle is judged by its centre: it counts when the centre lies in the
    // fence, not when its line crosses it. Without it circles are passed over.
    if (circles && v.Kind(0) == 4 && RadiusKL() > 0 && InFence(fence, xy(0)))
        return true;
    for (int32_t i = 1; i < v.n; ++i) {
        const uint8_t k = v.Kind(i);
        if (k == 3 && i < v.n - 1) {
            TDPoint c;
            double r = 0;
            // A circle through three points settles the result for the whole line. If the points
            // give no circle, the walk goes on.
            if (Circle3(xy(i - 1), xy(i), xy(i + 1), c, r))
                return circles && InFence(fence, c);
        } else if ((k <= 2 || k == 5) && fence.TestLine(xy(i - 1), xy(i)) > 0) {
            return true;
        }
    }
    return false;
}

bool TElemObj::DimInFence(TGdsComplexElem& fence) const {
    TGdsResFont* lib = GdsFontLib();
    if (!lib)
        return false;
    TDimElemHdrM m;
    DimToMem(m, Own ? Own->FTxMerKoef : 1.0, 1.0);
    TGDSource* gds = Own ? Own->WGdsSource() : nullptr;
    for (int32_t k = 1, n = DimNV(); k < n; ++k) {
        TDimTextPos pos;
        const std::string text = GetDimTxt(k);
        if (text.empty() || !DimTextPos(m, k, pos))
            continue;
        TGdsTxParam p = m.txx;
        p.fc = pos.fc;
        // All eight points of the frame are tested here, while plain texts and labels test every
        // second one.
        if (FrameInFence(fence, lib->GdsTextRamMP(gds, p, pos.P, text, pos.Rot), 1))
            return true;
    }
    return false;
}

bool TElemObj::FencePresah(TGdsComplexElem& fence) const {
    const uint8_t code = Code();
    if (IsLineType(code))
        return FenceWalk(fence, true);
    switch (code) {
    case 17: {
        const std::string text = ElTxt();
        if (text.empty())
            return false;
        // A type 17 text counts by its position as well as by its frame; labels below count by the
        // frame alone.
        if (InFence(fence, XYD()))
            return true;
        TRectRam ram{};
        return TextFrame(ram, text) && FrameInFence(fence, ram, 2);
    }
    case 108:
    case 109:
    case 119:
    case 125: {
        TGdsResFont* lib = GdsFontLib();
        const std::string text = LabelText();
        if (!lib || text.empty())
            return false;
        const TRectRam ram = lib->GdsTextRamMP(Own ? Own->WGdsSource() : nullptr, TextTxParam(), XYD(), text, Rotat());
        return FrameInFence(fence, ram, 2);
    }
    case 33:
    case 112:
        return DimInFence(fence);
    case 110:
    case 117:
        for (int32_t i = 0, n = NaznacNve(); i < n; ++i)
            if (NaznaOfs(i) >= 0 && InFence(fence, Tr().LP_DP(GetNaznaXYL(i))))
                return true;
        return false;
    case 116:
    case 122:
        return InFence(fence, XYD());
    case 113:
    case 120:
        return Symb() != 0 && InFence(fence, XYD());
    default:
        return false;
    }
}

bool TElemObj::LineNaFence(TGdsComplexElem& fence) const {
    return IsLineType(Code()) && FenceWalk(fence, false);
}

// Perpendicular, points along a line, chords

bool TElemObj::Normala(const TDPoint& P, TDPoint& foot, double& offset, double& station) const {
    // True means that a perpendicular foot fell on some part of the line. station is the length
    // along the line to the foot, with arcs measured along their curve, and the nearest candidate
    // wins.
    const uint8_t code = Code();
    TLineBodyView v;
    if ((code != 115 && code != 121) || !LineView(v) || v.n < 2 || v.lenV <= VertGeoOfs)
        return false;
    auto xy = [&](int32_t i) { return Tr().LP_DP(v.XYL(i)); };
    double best = 1e38, start = 0;
    bool found = false, prevBeyond = false;
    for (int32_t i = 0; i + 1 < v.n;) {
        const uint8_t k = v.Kind(i + 1);
        TDPoint f;
        double o = 0, s = 0, len = 0;
        int32_t next = i + 1;
        TDPoint c;
        double r = 0;
        if (IsArcKind(k) && i + 2 < v.n && Circle3(xy(i), xy(i + 1), xy(i + 2), c, r)) {
            // The foot on the arc from vertex i through i + 1 to i + 2.
            double s1 = 0, s2 = 0;
            ArcSweeps(c, r, xy(i), xy(i + 1), xy(i + 2), s1, s2);
            const double total = k == 3 ? 2 * GeomPi : s1 + s2, rad = std::fabs(r);
            const double d = DistDP(P, c);
            // From the very centre every point of the arc is equally near, so its start is taken
            // instead of dividing by zero.
            f = d > 0 ? TDPoint{c.X + (P.X - c.X) * rad / d, c.Y + (P.Y - c.Y) * rad / d} : xy(i);
            const double a0 = AzimuthDP(c, xy(i)), af = AzimuthDP(c, f);
            double ds = r >= 0 ? NormAngle(af - a0) : NormAngle(a0 - af);
            // A foot past the end is turned into one before the start when that is nearer: on a 90
            // degree arc a foot at 350 degrees becomes -10.
            if (ds > total && 2 * GeomPi - ds < ds - total)
                ds -= 2 * GeomPi;
            s = ds * rad;
            len = total * rad;
            o = Sign1(r) * (rad - d);
            next = i + 2;
        } else {
            KolmiceNaUsecku(xy(i), xy(i + 1), P, f, o, s, len);
        }
        // Half a millimetre of slack at both ends, so that a foot at a vertex is not lost to
        // rounding between two parts.
        if (s >= -0.0005 && s <= len + 0.0005) {
            found = true;
            if (std::fabs(o) < best) {
                best = std::fabs(o);
                foot = f;
                offset = o;
                station = start + s;
            }
        } else if (s < -0.0005 && prevBeyond && DistDP(P, xy(i)) < best) {
            best = DistDP(P, xy(i));
            foot = xy(i);
            offset = best;
            station = start;
        }
        prevBeyond = s > len + 0.0005;
        start += len;
        i = next;
    }
    return found;
}

// Distances run along the straight joins of the vertices, arcs included. Parts of 3 and 4 with
// dist 5 give the middle of the second. A distance past the end gives the last vertex, a negative
// one a point before the start on the first part's line.
bool TElemObj::NativeToPoint(double dist, TDPoint& p) const {
    TLineBodyView v;
    p = {0, 0};
    if (!IsLineType(Code()) || !LineView(v) || v.n < 2)
        return false;
    double sum = 0;
    for (int32_t i = 1; i < v.n; ++i) {
        const TDPoint a = Tr().LP_DP(v.XYL(i - 1)), b = Tr().LP_DP(v.XYL(i));
        const double len = DistDP(a, b);
        if (sum + len > dist) {
            const double t = len > 0 ? (dist - sum) / len : 0;
            p = {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
            return true;
        }
        sum += len;
    }
    p = Tr().LP_DP(v.XYL(v.n - 1));
    return true;
}

// Returns 0 when the middle was calculated, 1 when a vertex stands in for it and -1 without
// vertices or for another type. DeFBod0 accepts both 0 and 1.
int32_t TElemObj::GetLineCenter(TDPoint& P, double& Len) {
    Len = 0;
    const int32_t n = IsLineType(Code()) ? nVertex() : 0;
    if (n == 0) {
        P = {0, 0};
        return -1;
    }
    if (n == 1) {
        P = GetXY(0);
        return 1;
    }
    Len = GetLengthL();
    const double half = Len / 2;
    auto kind = [&](int32_t i) { return GetGeom(i) & 0x0F; };
    if (kind(0) == 4) {
        const TDPoint c = GetXY(0);
        // A circle has no middle along its line, so the point one radius from the centre in Y is
        // given.
        P = {c.X, c.Y + RadiusK()};
        return 0;
    }
    // p: the length walked; q: the length before the last part added (from vertex s - 1 to s).
    double p = 0, q = 0;
    int32_t s = 1;
    for (;; ++s) {
        const uint8_t k = kind(s);
        if (k == 3) {
            P = GetXY(s);
            return 1;
        }
        q = p;
        if (k == 2 && s < n - 1) {
            TDPoint c;
            double r = 0, s1 = 0, s2 = 0;
            const bool arc = ArcThrough(GetXY(s - 1), GetXY(s), GetXY(s + 1), c, r, s1, s2);
            p += arc ? std::fabs(r) * s1 : DistDP(GetXY(s - 1), GetXY(s));
            // If half the length is not reached on the arc's first half, s moves to the arc's end;
            // the chord s - 1 to s is then its second half, and q must move along with it.
            if (p < half) {
                q = p;
                ++s;
                p += arc ? std::fabs(r) * s2 : DistDP(GetXY(s - 1), GetXY(s));
            }
        } else {
            p += DistDP(GetXY(s - 1), GetXY(s));
        }
        if (p >= half || s >= n - 1)
            break;
    }
    const TDPoint a = GetXY(s - 1), b = GetXY(s);
    // The point is interpolated on the chord of the last part, on arcs too. Parts of 4 and 6 give
    // half 5 and q = 4, so t is 1/6 and the point lies 1 past the middle vertex.
    const double d = DistDP(a, b), t = d > 0 ? (half - q) / d : 0;
    P = {a.X + (b.X - a.X) * t, a.Y + (b.Y - a.Y) * t};
    return 0;
}

void TElemObj::ConvertToPolyPoint(std::vector<TDPoint>& list, bool append, double t) const {
    if (!append)
        list.clear();
    TLineBodyView v;
    if (!IsLineType(Code()) || !LineView(v) || v.n == 0 || v.lenV <= VertGeoOfs)
        return;
    auto xy = [&](int32_t i) { return Tr().LP_DP(v.XYL(i)); };
    if (v.Kind(0) == 4) {
        const double r = std::fabs(RadiusK());
        // Written as a negation so that a radius that is not a number is refused as well as 0.
        if (!(r > 0))
            return;
        const TDPoint c = xy(0), s{c.X + r, c.Y};
        list.push_back(s);
        SweepPoints(list, c, r, s, 2 * GeomPi, t);
        list.push_back(s);
        return;
    }
    list.push_back(xy(0));
    for (int32_t i = 1; i < v.n;) {
        const uint8_t k = v.Kind(i);
        // An arc vertex with no point after it cannot form an arc and is taken as a straight end.
        if (!IsArcKind(k) || i + 1 >= v.n) {
            list.push_back(xy(i++));
            continue;
        }
        const TDPoint a = xy(i - 1), m = xy(i), e = xy(i + 1);
        TDPoint c;
        double r = 0;
        if (Circle3(a, m, e, c, r)) {
            double s1 = 0, s2 = 0;
            ArcSweeps(c, r, a, m, e, s1, s2);
            // ArcSweeps gives sizes without direction; the sign of r has to be put back, or the
            // points of a negative arc would be turned the wrong way.
            const double sg = r >= 0 ? 1 : -1;
            SweepPoints(list, c, r, a, sg * s1, t);
            list.push_back(m);
            SweepPoints(list, c, r, m, sg * s2, t);
            list.push_back(e);
            if (k == 3) {
                // A circle still lacks the part from its third point back to the first; after it
                // the first point is repeated to close the outline, and nothing further is read.
                const double s3 = r >= 0 ? NormAngle(AzimuthDP(c, a) - AzimuthDP(c, e))
                                         : NormAngle(AzimuthDP(c, e) - AzimuthDP(c, a));
                SweepPoints(list, c, r, e, sg * s3, t);
                list.push_back(a);
                return;
            }
        }
        i += 2;
    }
}

void TElemObj::GetPolyOci(TPolyOci& grid, TListPolyID& cells) const {
    cells.Clear();
    const uint8_t code = Code();
    int32_t ind = 0;
    TLineBodyView v;
    if (IsLineType(code) && LineView(v) && v.n > 0) {
        cells.AddIDO(int32_t(grid.XYOkoID(Tr().LP_DP(v.XYL(0))).L()), ind);
        // Cells are found along the straight joins of the vertices, so an arc is entered by its
        // chords. Types other than lines, texts and symbols leave the list empty.
        for (int32_t i = 1; i < v.n; ++i)
            grid.LineOci(Tr().LP_DP(v.XYL(i - 1)), Tr().LP_DP(v.XYL(i)), 0.01, cells);
    } else if (code == 17 || code == 113 || code == 120) {
        cells.AddIDO(int32_t(grid.XYOkoID(XYD()).L()), ind);
    }
}

// Marks and ranges

void TElemObj::ArcCenMarks(const TLineBodyView& v, bool set) {
    if (v.n == 0 || v.lenV <= VertAtrSOfs)
        return;
    auto mark = [&](int32_t i, bool on) {
        uint8_t& a = v.Vert(i)[VertAtrSOfs];
        // The body is flagged as changed only if a bit really differs, so a repeated call causes
        // no needless write.
        const uint8_t m = uint8_t(on ? a | 0x02 : a & ~0x02);
        if (m != a) {
            a = m;
            ElStat |= esBody;
        }
    };
    mark(0, false);
    if (v.Kind(0) == 4 || v.n < 2)
        return;
    bool flag = false;
    for (int32_t i = 1; i < v.n; ++i) {
        // Middle and end of an arc are both kind 2, so the mark alternates along a run of them and
        // starts afresh after any other kind: kinds 1, 2, 2, 2, 2, 1 get marks at vertices 1 and
        // 3. With set false every mark is cleared.
        flag = set && v.Kind(i) == 2 && !flag;
        mark(i, flag);
    }
}

void TElemObj::SetAtr_ArcCen(bool set) {
    TLineBodyView v;
    if (IsLineType(Code()) && LineView(v)) {
        ArcCenMarks(v, set);
        return;
    }
    for (int32_t k = 0; RingView(k, v); ++k)
        ArcCenMarks(v, set);
}

void TElemObj::SetElMaxTP() {
    ClearMiMaKK();
    // Below version 4 the range is left cleared. An element without an owner is treated as version
    // 5 and goes on.
    if ((Own ? Own->Hdr0.hdrM.VykVer1 : 5) < 4)
        return;
    auto widen = [&](const TLineBodyView& v) {
        // The vertex length decides the form: extended records give K_O and K_P apart, shorter
        // ones only the low four bits of tp, and records too short for tp add nothing.
        const bool ext = v.lenV >= int32_t(sizeof(TLyxVert_2));
        if (!ext && v.lenV < int32_t(sizeof(TPlVertCB1)))
            return;
        for (int32_t i = 0; i < v.n; ++i) {
            const uint8_t* p = v.Vert(i);
            const TKK2Rec kk = ext ? LoadBytes<TKK2Rec>(p + offsetof(TLyxVert_2, KK))
                                   : TKK2Rec::FromWord(p[offsetof(TPlVertCB1, tp)] & 0x0F);
            KKSpan(ext ? ss_qyd2 : ss_qyd, kk, FElMiKK, FElMaKK);
        }
    };
    TLineBodyView v;
    if (IsLineType(Code()) && LineView(v))
        widen(v);
    for (int32_t k = 0; IsArealType(Code()) && RingView(k, v); ++k)
        widen(v);
}

// Returns 1 for the same vertices in the same order, -1 for the reverse order and 0 for different
// lines. FArea of both elements is overwritten on the way.
int32_t TElemObj::CompLineStr(TElemObj& other) {
    const uint8_t code = Code();
    if ((code != 115 && code != 121) || other.Code() != code || other.nVertex() != nVertex())
        return 0;
    TKK2Rec mi, ma;
    int32_t tp = 0;
    TXYpolType j;
    double pol = 0;
    FArea = PlochaPel(OwnPel(), ma, tp, false, j, pol, mi);
    other.FArea = other.PlochaPel(other.OwnPel(), ma, tp, false, j, pol, mi);
    // The sizes are compared without sign, since a reversed ring has the opposite one; more than
    // 0.03 apart rules the pair out before any vertex is compared.
    if (std::fabs(std::fabs(FArea) - std::fabs(other.FArea)) > 0.03)
        return 0;
    const int32_t n = nVertex();
    // The same vertices in the same order give exactly the same sum, so equal signed areas select
    // the forward comparison. Otherwise vertex i is compared with n - 1 - i: 0 with the last, 1
    // with the one before it.
    const bool forward = FArea == other.FArea;
    for (int32_t i = 0; i < n; ++i)
        if (!(GetLXY(i) == other.GetLXY(forward ? i : n - 1 - i)))
            return 0;
    return forward ? 1 : -1;
}

} // namespace tarvo
