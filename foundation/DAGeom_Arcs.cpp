// Circles and arcs through three points, their limits, feet and subdivision, and the
// intersections of segments, circles and arcs.
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tarvo {

EStredKr3B::EStredKr3B(int32_t status) : Exception("Body neurčují kružnici"), FStatus(status) {}

void StredKr3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, int32_t& Status, double& R,
               TDPoint& C) {
    Status = 0;
    double a = DistDP(P1, P2), b = DistDP(P2, P3);
    if (a == 0) {
        Status = -1;
    } else if (b == 0) {
        Status = -2;
    } else {
        TDPoint u = ScaleDP(SubDP(P2, P1), 1 / a), v = ScaleDP(SubDP(P3, P2), 1 / b), w = SubDP(P3, P1);
        double d = u.X * v.Y - u.Y * v.X;
        double k = d != 0 ? (w.X * v.X + w.Y * v.Y) / d / 2 : 0;
        C = {P1.X + a / 2 * u.X - k * u.Y, P1.Y + a / 2 * u.Y + k * u.X};
        R = std::sqrt(a * a / 4 + k * k) * (d >= 0 ? 1 : -1);
        if (d == 0 || !std::isfinite(R) || !std::isfinite(C.X) || !std::isfinite(C.Y))
            Status = -3;
    }
    if (Status != 0) {
        R = 0;
        C = UndefDPoint;
        throw EStredKr3B(Status);
    }
}

bool UhlyOblouk3B(const TDPoint& A, const TDPoint& B, const TDPoint& C, double& first, double& second) {
    first = DistDP(A, B);
    second = DistDP(B, C);
    try {
        int32_t status = 0;
        double r = 0;
        TDPoint c;
        StredKr3B(A, B, C, status, r, c);
        const double a1 = AzimuthDP(c, A), a2 = AzimuthDP(c, B), a3 = AzimuthDP(c, C);
        // The angles run in the circle's own sense, which the sign of the radius gives.
        const double s1 = r >= 0 ? NormAngle(a2 - a1) : NormAngle(a1 - a2);
        const double s2 = r >= 0 ? NormAngle(a3 - a2) : NormAngle(a2 - a3);
        first = std::fabs(r) * s1;
        second = std::fabs(r) * s2;
        return true;
    } catch (const EStredKr3B&) {
        return false;
    }
}

namespace {

// The circle through three points, or false when they have none; R and C change only on success.
bool TryCircle(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, double& R, TDPoint& C) {
    try {
        int32_t status;
        double r;
        TDPoint c;
        StredKr3B(P1, P2, P3, status, r, c);
        R = r;
        C = c;
        return true;
    } catch (const EStredKr3B&) {
        return false;
    }
}

// Angle from From to To about C in the direction of the arc (counter-clockwise for R >= 0).
double ArcAngle(const TDPoint& C, double R, const TDPoint& From, const TDPoint& To) {
    double a = AzimuthDP(C, From), b = AzimuthDP(C, To);
    return NormAngle(R >= 0 ? b - a : a - b);
}

// 1 between start and middle point, 2 between middle point and end, 3 outside; by bearing.
int32_t ArcPosition(const TDPoint& C, double R, const TDPoint& S, const TDPoint& M, const TDPoint& E,
                    const TDPoint& Q) {
    double a = ArcAngle(C, R, S, Q);
    if (a <= ArcAngle(C, R, S, M))
        return 1;
    return a <= ArcAngle(C, R, S, E) ? 2 : 3;
}

// Nearest point of the circle; a point at the centre takes the one east of it.
TDPoint FootOnCircle(const TDPoint& C, double absR, const TDPoint& P) {
    double d = DistDP(P, C);
    if (d == 0)
        return {C.X + absR, C.Y};
    return AddDP(C, ScaleDP(SubDP(P, C), absR / d));
}

TDRect BoxOfPoints(std::initializer_list<TDPoint> points) {
    TDRect r;
    InitDRectEmpty(r);
    for (const TDPoint& p : points)
        DRectIncludePt(p, r);
    return r;
}

} // namespace

void LimitKruznice3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TDRect& Box, double& R,
                     TDPoint& C) {
    R = 0;
    C = UndefDPoint;
    if (!TryCircle(P1, P2, P3, R, C)) {
        Box = BoxOfPoints({P1, P2, P3});
        return;
    }
    double r = std::fabs(R);
    Box = {C.X - r, C.Y - r, C.X + r, C.Y + r};
}

namespace {

// Quarters by bearing from the centre: 1 east to north, 2 north to west, 3 west to south, 4 south
// to east. A start in an axis direction belongs to the quarter ending there, an end to the one
// beginning there.
int32_t Quarter(const TDPoint& C, const TDPoint& P, bool isStart) {
    double dx = P.X - C.X, dy = P.Y - C.Y;
    if (dy == 0 && dx > 0)
        return isStart ? 4 : 1;
    if (dx == 0 && dy > 0)
        return isStart ? 1 : 2;
    if (dy == 0 && dx < 0)
        return isStart ? 2 : 3;
    if (dx == 0 && dy < 0)
        return isStart ? 3 : 4;
    if (dx > 0)
        return dy > 0 ? 1 : 4;
    return dy > 0 ? 2 : 3;
}

} // namespace

void LimitOblouk3B(const TDPoint& Start, const TDPoint& Mid, const TDPoint& End, TDRect& Box, double& R,
                   TDPoint& C) {
    R = 0;
    C = UndefDPoint;
    Box = BoxOfPoints({Start, End});
    if (!TryCircle(Start, Mid, End, R, C))
        return;
    // Walk counter-clockwise from S to E and take the extreme point where each quarter begins.
    TDPoint s = Start, e = End;
    if (R < 0)
        std::swap(s, e);
    double r = std::fabs(R);
    int32_t qs = Quarter(C, s, true), qe = Quarter(C, e, false);
    bool goesRound = qs == qe && (((qs == 1 || qs == 4) && s.Y > e.Y) || ((qs == 2 || qs == 3) && s.Y < e.Y));
    if (qs == qe && !goesRound)
        return;
    const TDPoint begins[5] = {{}, {C.X + r, C.Y}, {C.X, C.Y + r}, {C.X - r, C.Y}, {C.X, C.Y - r}};
    int32_t q = qs;
    do {
        q = q % 4 + 1;
        DRectIncludePt(begins[q], Box);
    } while (q != qe);
}

TDRect LimitElOblouk(const T2DTransf& T, double Sweep, double Start) {
    TDRect box =
        BoxOfPoints({TransformDP(T, AngleToUnitDP(Start)), TransformDP(T, AngleToUnitDP(Start + Sweep))});
    double from = Sweep < 0 ? Start + Sweep : Start, sweep = std::fabs(Sweep);
    // Along the unit rows of the linear part the image reaches its extreme X and Y.
    for (TDPoint row : {TDPoint{T.A11, T.A12}, TDPoint{T.A21, T.A22}}) {
        if (row.X == 0 && row.Y == 0)
            continue;
        TDPoint u = UnitDP(row);
        for (const TDPoint& d : {u, TDPoint{-u.X, -u.Y}})
            if (NormAngle(AzimuthDP({0, 0}, d) - from) <= sweep)
                DRectIncludePt(TransformDP(T, d), box);
    }
    return box;
}

bool DelkyOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, double& L12, double& L23) {
    double R;
    TDPoint C;
    if (!TryCircle(P1, P2, P3, R, C)) {
        L12 = DistDP(P1, P2);
        L23 = DistDP(P2, P3);
        return false;
    }
    L12 = std::fabs(R) * ArcAngle(C, R, P1, P2);
    L23 = std::fabs(R) * ArcAngle(C, R, P2, P3);
    return true;
}

void NormalaOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, const TDPoint& P, double& L12,
                     double& L23, double& LP, double& Offset, TDPoint& Foot) {
    double R;
    TDPoint C;
    if (!TryCircle(P1, P2, P3, R, C)) {
        L12 = L23 = LP = 0;
        Offset = 1000000;
        Foot = P;
        return;
    }
    double r = std::fabs(R);
    Foot = FootOnCircle(C, r, P);
    Offset = r - DistDP(P, C);
    if (R < 0)
        Offset = -Offset;
    L12 = r * ArcAngle(C, R, P1, P2);
    L23 = r * ArcAngle(C, R, P2, P3);
    LP = r * ArcAngle(C, R, P1, Foot);
}

void BodNaOblouku3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, const TDPoint& P, double& Dist,
                    int32_t& Pos, TDPoint& Foot) {
    double R;
    TDPoint C;
    if (!TryCircle(P1, P2, P3, R, C)) {
        double o, s, l;
        KolmiceNaUsecku(P1, P3, P, Foot, o, s, l);
        Dist = DistDP(P, Foot);
        Pos = 3;
        return;
    }
    BodNaKruznici(C, R, P, Dist, Foot);
    Pos = ArcPosition(C, R, P1, P2, P3, Foot);
}

void BodNaKruznici(const TDPoint& C, double R, const TDPoint& P, double& Dist, TDPoint& Foot) {
    double r = std::fabs(R);
    Foot = FootOnCircle(C, r, P);
    Dist = DistDP(P, C) - r;
}

bool JeVRozsahuOblouku(const TDPoint& P, const TDPoint& Start, const TDPoint& End, const TDPoint& C) {
    double s = AzimuthDP(C, Start);
    return NormAngle(AzimuthDP(C, P) - s) < NormAngle(AzimuthDP(C, End) - s);
}

TDPoint StredOblouku(const TDPoint& Start, const TDPoint& C, const TDPoint& End, double R) {
    TDPoint u = SubDP(Start, C), v = SubDP(End, C);
    if (LengthDP(u) == 0 || LengthDP(v) == 0)
        return Start;
    u = UnitDP(u);
    v = UnitDP(v);
    // The bisector turns u by half the shorter angle towards v (a quarter turn left for opposite
    // radii); it points away from the arc's middle when the arc runs the other way round, which
    // for either orientation is when the counter-clockwise angle from Start to End exceeds π.
    double cross = u.X * v.Y - u.Y * v.X;
    return AddDP(C, ScaleDP(BisectorDP(u, v), cross < 0 ? -R : R));
}

bool DeleniOblouk3B(const TDPoint& P1, const TDPoint& P2, const TDPoint& P3, TEditPointsRec& Entries) {
    double R;
    TDPoint C;
    if (!TryCircle(P1, P2, P3, R, C))
        return false;
    Entries.Items[0].ArcMid = StredOblouku(P1, C, P2, R);
    Entries.Items[1].ArcMid = StredOblouku(P2, C, P3, R);
    Entries.Items[2].ArcMid = StredOblouku(P3, C, P1, R);
    return true;
}

void ClearEditPoints(TEditPointsRec& Rec, bool Zero) {
    if (Zero)
        Rec = TEditPointsRec{};
    for (TEditArcPoint& item : Rec.Items)
        item.ArcMid = UndefDPoint;
}

std::vector<TDPoint> BodyNaOblouku(const TDPoint& C, double R, double Start, double Sweep, int32_t N) {
    std::vector<TDPoint> points;
    if (N <= 0)
        return points;
    points.reserve(N);
    TDPoint p = ScaleDP(AngleToUnitDP(Start), R);
    TDPoint step = AngleToUnitDP(Sweep / (N + 1));
    for (int32_t k = 1; k <= N; ++k) {
        p = MulComplexDP(p, step);
        points.push_back(AddDP(C, p));
    }
    return points;
}

double StredniUhel(double& Sweep, double A, double B) {
    double s = B - std::numbers::pi;
    if (s < 0)
        s += std::ceil(-s / Pi2) * Pi2;
    while (s < 0) // at most once, for a product that rounded low
        s += Pi2;
    Sweep = NormAngle(A - s);
    return NormAngle(s + Sweep / 2);
}

// ---- Intersections of circles with circles and lines

void PrusKruznic(TPrusElemRec& Rec) {
    TPrusElemRec& r = Rec;
    const double tol = MathCtx().CurRTol;
    r.ClearResult();
    TDPoint cd = SmernikDelka(r.CentreA, r.CentreB);
    const double d = cd.X, r1 = std::fabs(r.RadiusA), r2 = std::fabs(r.RadiusB);
    r.LenA = d;
    r.DirA = cd.Y;
    r.LenB = r1 + r2;
    if (d < 2.1 * tol) {
        r.Kind = 4;
        r.Flags = pe_Collinear;
        if (std::fabs(r1 - r2) < 2 * tol) {
            r.Kind = 5;
            r.Flags = pe_Collinear | pe_Found;
        }
        return;
    }
    const TDPoint e = ScaleDP(SubDP(r.CentreB, r.CentreA), 1 / d);
    if (std::fabs(r1 + r2 - d) < tol) {
        r.Kind = 1;
        r.Count = 1;
        r.P = AddDP(r.CentreA, ScaleDP(e, r1));
        r.Flags = pe_Found;
        return;
    }
    if (std::fabs(std::fabs(r1 - r2) - d) < tol) {
        // From the larger circle's centre towards the other one.
        r.Kind = 2;
        r.Count = 1;
        r.P = r1 >= r2 ? AddDP(r.CentreA, ScaleDP(e, r1)) : SubDP(r.CentreB, ScaleDP(e, r2));
        r.Flags = pe_Found;
        return;
    }
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d), h2 = r1 * r1 - a * a;
    if (h2 < 0)
        return;
    const double h = std::sqrt(h2);
    const TDPoint base = AddDP(r.CentreA, ScaleDP(e, a)), n{-e.Y, e.X};
    r.P = AddDP(base, ScaleDP(n, h));
    r.P2 = SubDP(base, ScaleDP(n, h));
    if (DistDP(r.P, r.P2) < tol) {
        r.Count = 1;
        r.Kind = d < std::max(r1, r2) ? 2 : 1;
    } else {
        r.Count = 2;
        r.Kind = 3;
    }
    r.Flags = pe_Found;
}

namespace {

// Tangent points of a circle seen from a point outside it.
void TangentsFromPoint(TPrusElemRec& r, const TDPoint& p, const TDPoint& c, double absR) {
    double d = DistDP(p, c);
    if (d <= absR)
        return;
    double t = std::sqrt(d * d - absR * absR), dir = AzimuthDP(p, c), da = std::atan(absR / t);
    r.P = PolarniBod(p, {t, dir + da});
    r.P2 = PolarniBod(p, {t, dir - da});
    r.Count = 2;
    r.Flags = pe_Found;
}

// Line with circle: the line is A1–A2 and the circle B when lineIsA, else the line B1–B2 and the
// circle A. ext is how far beyond its ends a point still counts as on the line.
void LineCircle(TPrusElemRec& r, bool lineIsA, double ext) {
    const double tol = MathCtx().CurRTol;
    r.ClearResult();
    const TDPoint L1 = lineIsA ? r.A1 : r.B1, L2 = lineIsA ? r.A2 : r.B2;
    const TDPoint C = lineIsA ? r.CentreB : r.CentreA;
    const double absR = std::fabs(lineIsA ? r.RadiusB : r.RadiusA);
    const TDPoint ld = SmernikDelka(L1, L2);
    const double L = ld.X;
    (lineIsA ? r.LenA : r.LenB) = L;
    (lineIsA ? r.DirA : r.DirB) = ld.Y;
    TDPoint foot;
    double o, s, len;
    KolmiceNaUsecku(L1, L2, C, foot, o, s, len);
    r.DirB = o;
    if (L < 0.1 * tol) {
        TangentsFromPoint(r, L1, C, absR);
        return;
    }

    // Bits of the line's ends, its distance fields, and the other element's position fields.
    const uint32_t pAt1 = lineIsA ? 0x0001 : 0x0010, pAt2 = lineIsA ? 0x0004 : 0x0040;
    const uint32_t p2At1 = lineIsA ? 0x0002 : 0x0020, p2At2 = lineIsA ? 0x0008 : 0x0080;
    double& lineP = lineIsA ? r.DistA_P : r.DistB_P;
    double& lineP2 = lineIsA ? r.DistA_P2 : r.DistB_P2;
    double& arcP = lineIsA ? r.DistB_P : r.DistA_P;
    double& arcP2 = lineIsA ? r.DistB_P2 : r.DistA_P2;
    int32_t& onLineP = lineIsA ? r.PosB_P : r.PosA_P;
    int32_t& onLineP2 = lineIsA ? r.PosB_P2 : r.PosA_P2;
    auto within = [&](double st) { return st >= -ext && st <= L + ext; };
    auto endBits = [&](const TDPoint& p, uint32_t at1, uint32_t at2) {
        return (DistDP(p, L1) < tol ? at1 : 0) | (DistDP(p, L2) < tol ? at2 : 0);
    };

    const double gap = std::fabs(o) - absR;
    if (gap > -1e-6 && gap < tol) {
        r.Count = 1;
        r.P = foot;
        r.Flags = pe_Found | endBits(r.P, pAt1, pAt2);
        if (s > -ext && s < L + ext) {
            r.Kind = 3;
            onLineP = 1;
        }
        lineP = s;
        arcP = absR * AzimuthDP(C, r.P);
        return;
    }
    if (std::fabs(o) >= absR)
        return;
    const double h = std::sqrt(absR * absR - o * o);
    r.LenB = h;
    const TDPoint u = ScaleDP(SubDP(L2, L1), 1 / L);
    r.P = AddDP(L1, ScaleDP(u, s - h));
    r.P2 = AddDP(L1, ScaleDP(u, s + h));
    r.Count = 2;
    r.Flags = pe_Found | endBits(r.P, pAt1, pAt2) | endBits(r.P2, p2At1, p2At2);
    if (within(s - h)) {
        r.Kind |= 1;
        onLineP = 1;
    }
    if (within(s + h)) {
        r.Kind |= 2;
        onLineP2 = 1;
    }
    lineP = s - h;
    lineP2 = s + h;
    arcP = absR * AzimuthDP(C, r.P);
    arcP2 = absR * AzimuthDP(C, r.P2);
}

// The circle of an element of kind 2 or 3 into its centre and radius; kind 4 has them given.
bool CircleOfElement(TPrusElemRec& r, bool isA) {
    if ((isA ? r.KindA : r.KindB) == ek_CircleSR)
        return true;
    return isA ? TryCircle(r.A1, r.A2, r.A3, r.RadiusA, r.CentreA)
               : TryCircle(r.B1, r.B2, r.B3, r.RadiusB, r.CentreB);
}

// Marks the result points at the start, middle point and end of an arc or circle through three
// points (within tol), stores their arc lengths from the start and positions on the element.
// With fixEnds a point at the start counts as position 1 with length 0, one at the end as
// position 2. Returns the bits of the points lying on the arc (1 for P, 2 for P2).
int32_t ClassifyOnArc(TPrusElemRec& r, bool isA, double tol, bool fixEnds) {
    const TDPoint S = isA ? r.A1 : r.B1, M = isA ? r.A2 : r.B2, E = isA ? r.A3 : r.B3;
    const TDPoint C = isA ? r.CentreA : r.CentreB;
    const double R = isA ? r.RadiusA : r.RadiusB, absR = std::fabs(R);
    const uint32_t atS = isA ? 0x0001 : 0x0010, atM = isA ? 0x0004 : 0x0040, atE = isA ? 0x10000 : 0x40000;
    double* dist[2] = {isA ? &r.DistA_P : &r.DistB_P, isA ? &r.DistA_P2 : &r.DistB_P2};
    int32_t* pos[2] = {isA ? &r.PosA_P : &r.PosB_P, isA ? &r.PosA_P2 : &r.PosB_P2};
    int32_t onArc = 0;
    for (int32_t i = 0; i < r.Count && i < 2; ++i) {
        const TDPoint& q = i == 0 ? r.P : r.P2;
        const bool nearS = DistDP(q, S) < tol, nearE = DistDP(q, E) < tol;
        // The bits of P2 are those of P moved up by one.
        r.Flags |= ((nearS ? atS : 0) | (DistDP(q, M) < tol ? atM : 0) | (nearE ? atE : 0)) << i;
        if (fixEnds && nearS) {
            *pos[i] = 1;
            *dist[i] = 0;
        } else if (fixEnds && nearE) {
            *pos[i] = 2;
            *dist[i] = absR * ArcAngle(C, R, S, E);
        } else {
            *pos[i] = ArcPosition(C, R, S, M, E, q);
            *dist[i] = absR * ArcAngle(C, R, S, q);
        }
        if (*pos[i] != 3)
            onArc |= 1 << i;
    }
    return onArc;
}

// Two arcs through three points on one circle: B's points that lie on arc A become the result.
void ArcsOnOneCircle(TPrusElemRec& r, double tol) {
    r.Kind = 5;
    r.Count = 0;
    r.Flags = pe_Collinear | pe_Found;
    const bool agree = (r.RadiusA < 0) == (r.RadiusB < 0);
    auto onA = [&](const TDPoint& q) { return ArcPosition(r.CentreA, r.RadiusA, r.A1, r.A2, r.A3, q) != 3; };
    auto near = [&](const TDPoint& a, const TDPoint& b) { return DistDP(a, b) < tol; };
    const bool b1a1 = near(r.B1, r.A1), b1a3 = near(r.B1, r.A3);
    const bool b3a1 = near(r.B3, r.A1), b3a3 = near(r.B3, r.A3);
    if (onA(r.B1) && !(b1a1 && !agree) && !(b1a3 && agree)) {
        r.P = r.B1;
        r.Count = 1;
        r.Flags |= pe_BPoint;
    }
    if (r.Count == 0 && onA(r.B2)) {
        r.P = r.B2;
        r.Count = 1;
        r.Flags |= pe_BPoint;
    }
    if (onA(r.B3) && !(b3a1 && agree) && !(b3a3 && !agree)) {
        if (r.Count == 0) {
            r.P = r.B3;
            r.Flags |= pe_BPoint;
        } else {
            r.P2 = r.B3;
        }
        ++r.Count;
    }
    r.Flags |= (b1a1 ? 0x0011 : 0) | (b1a3 ? 0x10010 : 0) | (b3a1 ? 0x40001 : 0) | (b3a3 ? 0x50000 : 0);
}

// Two arcs with no intersection on both: ends they share.
void SharedArcEnds(TPrusElemRec& r, double tol) {
    auto near = [&](const TDPoint& a, const TDPoint& b) { return DistDP(a, b) < tol; };
    const bool a1b1 = near(r.A1, r.B1), a3b3 = near(r.A3, r.B3);
    uint32_t bits = 0;
    if (a1b1)
        bits |= 0x11;
    if (a3b3)
        bits |= a1b1 ? 0xA0000 : 0x50000;
    if (!a1b1 && !a3b3) {
        const bool a1b3 = near(r.A1, r.B3), a3b1 = near(r.A3, r.B1);
        if (a1b3)
            bits |= 0x40001;
        if (a3b1)
            bits |= a1b3 ? 0x20020 : 0x10010;
    }
    if (bits != 0) {
        r.Kind = 5;
        r.Flags |= bits;
    }
}

bool IsSegment(int32_t kind) {
    return kind == ek_Segment || kind == ek_Segment2;
}
bool IsCurve(int32_t kind) {
    return kind >= ek_Arc3B && kind <= ek_CircleSR;
}
bool IsThreePointCurve(int32_t kind) {
    return kind == ek_Arc3B || kind == ek_Circle3B;
}

void SegmentWithCurve(TPrusElemRec& r, double t) {
    const bool curveIsA = IsCurve(r.KindA);
    if (!CircleOfElement(r, curveIsA))
        return;
    LineCircle(r, !curveIsA, t);
    const int32_t kind = curveIsA ? r.KindA : r.KindB;
    if (kind == ek_CircleSR)
        return;
    const int32_t onArc = ClassifyOnArc(r, curveIsA, t, true);
    if (kind == ek_Arc3B)
        r.Kind &= onArc;
}

void CurveWithCurve(TPrusElemRec& r, double tol, double t) {
    if (!CircleOfElement(r, true) || !CircleOfElement(r, false))
        return;
    if (IsThreePointCurve(r.KindA) && IsThreePointCurve(r.KindB)) {
        const double rb = std::fabs(r.RadiusB);
        double sum = 0;
        for (const TDPoint& a : {r.A1, r.A2, r.A3}) {
            double d = DistDP(a, r.CentreB) - rb;
            sum += d * d;
        }
        if (std::sqrt(sum) / 3 < 2 * tol) {
            ArcsOnOneCircle(r, tol);
            return;
        }
    }
    PrusKruznic(r);
    int32_t points = (r.Count >= 1 ? 1 : 0) | (r.Count == 2 ? 2 : 0);
    const bool arcA = r.KindA == ek_Arc3B, arcB = r.KindB == ek_Arc3B;
    if (r.KindA != ek_CircleSR) {
        int32_t onA = ClassifyOnArc(r, true, t, true);
        if (arcA)
            points &= onA;
    }
    if (r.KindB != ek_CircleSR) {
        int32_t onB = ClassifyOnArc(r, false, t, true);
        if (arcB)
            points &= onB;
    }
    if (!arcA && !arcB)
        return;
    r.Kind = points;
    if (arcA && arcB && r.Kind == 0)
        SharedArcEnds(r, tol);
}

} // namespace

void PrusPrimkyKruznice(TPrusElemRec& Rec) {
    LineCircle(Rec, Rec.KindA == ek_Segment, MathCtx().CurRTol);
}

void PrusOblouk3B(TPrusElemRec& Rec, bool All) {
    const double tol = MathCtx().CurRTol;
    Rec.ClearResult();
    const bool arcIsA = IsThreePointCurve(Rec.KindA);
    if (!CircleOfElement(Rec, arcIsA))
        return;
    LineCircle(Rec, !arcIsA, tol);
    if (Rec.Kind == 0 && !All)
        return;
    const int32_t onArc = ClassifyOnArc(Rec, arcIsA, tol, false);
    if ((arcIsA ? Rec.KindA : Rec.KindB) == ek_Arc3B)
        Rec.Kind = onArc;
}

void PrusDvouElem(TPrusElemRec& Rec) {
    const double tol = MathCtx().CurRTol, t = 1.5 * tol;
    Rec.ClearResult();
    const int32_t ka = Rec.KindA, kb = Rec.KindB;
    if ((IsSegment(ka) || ka == ek_Point) && IsSegment(kb))
        PrusUsecek(Rec, tol, 0.01);
    else if ((IsSegment(ka) && IsCurve(kb)) || (IsCurve(ka) && IsSegment(kb)))
        SegmentWithCurve(Rec, t);
    else if (IsCurve(ka) && IsCurve(kb))
        CurveWithCurve(Rec, tol, t);
}

} // namespace tarvo
