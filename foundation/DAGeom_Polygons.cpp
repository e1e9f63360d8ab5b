// Polygons: point and segment tests against rings of points and of structured vertices, the side
// test of convex rings, points ordered along a direction, and the squaring of outlines.
#include "foundation/DAGeom.h"

#include "foundation/DMath.h"
#include "foundation/DSysUtil_Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double VertexTol = 1e-5; // a point this close to a vertex is on that vertex
constexpr double ArcTol = 1e-8;    // flat arcs, and points this close to an arc or circle
constexpr double TouchTol = 1e-12; // a ray this close to a circle's top or bottom only touches it

// Crossings of the ray from P towards +X with the straight edge E1–E2. An end at P's height counts
// only as the upper end of its edge, so a vertex that the ray passes counts once for its two edges.
int32_t EdgeCrossings(const TDPoint& P, TDPoint E1, TDPoint E2, int32_t& OnEdge) {
    const int32_t atEnds = (DistDP(P, E1) < VertexTol) + (DistDP(P, E2) < VertexTol);
    if (atEnds > 0) {
        OnEdge |= 1;
        return atEnds;
    }
    if ((E1.Y > P.Y && E2.Y > P.Y) || (E1.Y < P.Y && E2.Y < P.Y))
        return 0;
    if (E1.Y == E2.Y) {
        if (P.X >= std::min(E1.X, E2.X) && P.X < std::max(E1.X, E2.X)) {
            OnEdge |= 2;
            return 1;
        }
        return 0;
    }
    if (E1.Y == P.Y || E2.Y == P.Y) {
        const TDPoint upper = E2.Y > E1.Y ? E2 : E1;
        return upper.Y == P.Y && P.X < upper.X ? 1 : 0;
    }
    const double x = E1.X + (P.Y - E1.Y) / (E2.Y - E1.Y) * (E2.X - E1.X);
    if (P.X < x)
        return 1;
    if (P.X == x)
        OnEdge |= 2;
    return 0;
}

// Crossings with the piece of a circle from A to B, which rises or falls monotonically and lies on
// the side of the centre that Right says; the same end rule as for straight edges.
int32_t PieceCrossings(const TDPoint& P, const TDPoint& C, double R, const TDPoint& A, const TDPoint& B,
                       bool Right) {
    const TDPoint lo = A.Y <= B.Y ? A : B, hi = A.Y <= B.Y ? B : A;
    if (!(lo.Y < P.Y && P.Y <= hi.Y))
        return 0;
    double x = hi.X;
    if (P.Y != hi.Y) {
        const double dy = P.Y - C.Y;
        const double h = std::sqrt(std::max(0.0, R * R - dy * dy));
        x = Right ? C.X + h : C.X - h;
    }
    return P.X < x ? 1 : 0;
}

// The circle through three points; false when they have none.
bool CircleOf3(const TDPoint& A, const TDPoint& B, const TDPoint& D, TDPoint& C, double& R) {
    TDRect box;
    LimitKruznice3B(A, B, D, box, R, C);
    return !IsUndefDPoint(C);
}

bool FlatArc(const TDPoint& S, const TDPoint& M, const TDPoint& E) {
    return DistDP(S, M) <= ArcTol || DistDP(M, E) <= ArcTol ||
           (DistDP(S, E) > 0 && std::fabs(LokalniSouradnice(S, E, M).Y) <= ArcTol);
}

// Crossings with the arc from S through M to E, split at the top and the bottom of its circle into
// monotone pieces.
int32_t ArcCrossings(const TDPoint& P, const TDPoint& S, const TDPoint& M, const TDPoint& E,
                     int32_t& OnEdge) {
    TDPoint c;
    double R = 0;
    if (FlatArc(S, M, E) || !CircleOf3(S, M, E, c, R))
        return EdgeCrossings(P, S, M, OnEdge) + EdgeCrossings(P, M, E, OnEdge);
    const int32_t atEnds = (DistDP(P, S) < VertexTol) + (DistDP(P, E) < VertexTol);
    if (atEnds > 0 || DistDP(P, M) < VertexTol) {
        OnEdge |= 1;
        return atEnds;
    }
    const double r = std::fabs(R), pi = std::numbers::pi;
    const TDPoint from = R >= 0 ? S : E, to = R >= 0 ? E : S; // counter-clockwise
    const double a0 = AzimuthDP(c, from), sweep = NormAngle(AzimuthDP(c, to) - a0);
    if (std::fabs(DistDP(P, c) - r) <= ArcTol && NormAngle(AzimuthDP(c, P) - a0) <= sweep)
        OnEdge |= 2;

    // Cut at the top and the bottom of the circle, where it turns between rising and falling.
    struct TCut {
        double t;
        TDPoint p;
    };
    TCut cuts[2] = {{NormAngle(pi / 2 - a0), {c.X, c.Y + r}}, {NormAngle(3 * pi / 2 - a0), {c.X, c.Y - r}}};
    if (cuts[1].t < cuts[0].t)
        std::swap(cuts[0], cuts[1]);
    int32_t n = 0;
    double t = 0;
    TDPoint start = from;
    for (const TCut& cut : cuts) {
        if (cut.t <= 0 || cut.t >= sweep)
            continue;
        n += PieceCrossings(P, c, r, start, cut.p, std::cos(a0 + (t + cut.t) / 2) >= 0);
        start = cut.p;
        t = cut.t;
    }
    return n + PieceCrossings(P, c, r, start, to, std::cos(a0 + (t + sweep) / 2) >= 0);
}

// Crossings with a whole circle. A ray that only touches it does not enter it.
int32_t CircleCrossings(const TDPoint& P, const TDPoint& C, double R, int32_t& OnEdge) {
    if (std::fabs(DistDP(P, C) - R) <= ArcTol)
        OnEdge |= 2;
    const double dy = std::fabs(P.Y - C.Y);
    if (R - dy <= TouchTol)
        return 0;
    const double h = std::sqrt(R * R - dy * dy);
    if (P.X > C.X + h)
        return 0;
    return P.X < C.X - h ? 2 : 1;
}

// The circle a vertex ring stands for; false when the ring is not a whole circle.
bool RingCircle(const TGDPoint* V, int32_t N, TDPoint& C, double& R) {
    if (N >= 2 && V[1].atr.geo == geo_Radius) {
        C = V[0].XY;
        R = std::fabs(V[1].XY.X);
        return true;
    }
    if (N >= 3 && V[1].atr.geo == geo_Circle && CircleOf3(V[0].XY, V[1].XY, V[2].XY, C, R)) {
        R = std::fabs(R);
        return true;
    }
    return false;
}

int32_t NextWithXY(const TGDPoint* V, int32_t N, int32_t i) {
    while (i < N && V[i].atr.geo == geo_None)
        ++i;
    return i;
}

// Hands every straight edge of a vertex ring to Line(a, b) and every arc to Arc(s, m, e).
template <class FLine, class FArc> void WalkEdges(const TGDPoint* V, int32_t N, FLine Line, FArc Arc) {
    int32_t i = NextWithXY(V, N, 0);
    for (;;) {
        const int32_t j = NextWithXY(V, N, i + 1);
        if (j >= N)
            return;
        const int32_t k = NextWithXY(V, N, j + 1);
        if (k < N && V[j].atr.geo == geo_Arc && V[k].atr.geo == geo_Arc) {
            Arc(V[i].XY, V[j].XY, V[k].XY);
            i = k;
        } else {
            Line(V[i].XY, V[j].XY);
            i = j;
        }
    }
}

// A crossing of segment A–B with the edge E1–E2, or a collinear edge sharing at least MinShared
// points with it (1: also one that only touches an end, 2: an overlap).
bool SegmentMeetsEdge(const TDPoint& A, const TDPoint& B, const TDPoint& E1, const TDPoint& E2,
                      int32_t MinShared) {
    TPrusElemRec rec;
    rec.KindA = rec.KindB = ek_Segment;
    rec.A1 = A;
    rec.A2 = B;
    rec.B1 = E1;
    rec.B2 = E2;
    PrusUsecek(rec, MathCtx().CurRTol, 0.01);
    return rec.Kind == 3 || (rec.Kind == 5 && rec.Count >= MinShared);
}

// The common head of the two segment tests: the number of ends strictly inside, 0 when exactly one
// end lies on the boundary, -1 when the edges decide.
int32_t SegmentEnds(bool InA, int32_t OnA, bool InB, int32_t OnB) {
    const int32_t inside = (InA && OnA == 0) + (InB && OnB == 0);
    if (inside > 0)
        return inside;
    return (OnA != 0) != (OnB != 0) ? 0 : -1;
}

} // namespace

bool BodVPolygonu(const TDPoint& P, const TDPoint* Ring, int32_t N, int32_t& OnEdge) {
    OnEdge = 0;
    int32_t n = 0;
    for (int32_t i = 0; i + 1 < N; ++i)
        n += EdgeCrossings(P, Ring[i], Ring[i + 1], OnEdge);
    return n % 2 == 1;
}

bool BodVPolygonuFn(const TDPoint& P, const TDPoint* Ring, int32_t N, bool TransformP, TBodFetch Fetch,
                    void* Owner, int32_t& OnEdge) {
    OnEdge = 0;
    TDPoint p = P;
    if (TransformP)
        Fetch(Owner, P, p);
    if (N < 2)
        return false;
    int32_t n = 0;
    TDPoint a, b;
    Fetch(Owner, Ring[0], a);
    for (int32_t i = 1; i < N; ++i, a = b) {
        Fetch(Owner, Ring[i], b);
        n += EdgeCrossings(p, a, b, OnEdge);
    }
    return n % 2 == 1;
}

bool BodVPolygonuEl(const TDPoint& P, const TGDPoint* Vertices, int32_t N, int32_t& OnEdge) {
    OnEdge = 0;
    TDPoint c;
    double r = 0;
    if (RingCircle(Vertices, N, c, r))
        return CircleCrossings(P, c, r, OnEdge) % 2 == 1;
    int32_t n = 0;
    WalkEdges(
        Vertices, N, [&](const TDPoint& a, const TDPoint& b) { n += EdgeCrossings(P, a, b, OnEdge); },
        [&](const TDPoint& s, const TDPoint& m, const TDPoint& e) { n += ArcCrossings(P, s, m, e, OnEdge); });
    return n % 2 == 1;
}

int32_t UsekaVPolygonu(const TDPoint& A, const TDPoint& B, const TDPoint* Ring, int32_t N) {
    int32_t onA = 0, onB = 0;
    const bool inA = BodVPolygonu(A, Ring, N, onA), inB = BodVPolygonu(B, Ring, N, onB);
    const int32_t ends = SegmentEnds(inA, onA, inB, onB);
    if (ends >= 0)
        return ends;
    // A collinear edge counts when it shares a point with the segment; one on the same line but
    // apart from it does not.
    for (int32_t i = 0; i + 1 < N; ++i)
        if (SegmentMeetsEdge(A, B, Ring[i], Ring[i + 1], 1))
            return 3;
    return 0;
}

int32_t UsekaVPolygonuEl(const TDPoint& A, const TDPoint& B, const TGDPoint* Vertices, int32_t N,
                         bool BoundaryIn) {
    int32_t onA = 0, onB = 0;
    const bool inA = BodVPolygonuEl(A, Vertices, N, onA), inB = BodVPolygonuEl(B, Vertices, N, onB);
    if (BoundaryIn && onA != 0 && onB != 0)
        return 2;
    const int32_t ends = SegmentEnds(inA, onA, inB, onB);
    if (ends >= 0)
        return ends;
    TDPoint c;
    double r = 0;
    if (RingCircle(Vertices, N, c, r))
        return 0;
    bool crosses = false;
    WalkEdges(
        Vertices, N,
        [&](const TDPoint& e1, const TDPoint& e2) { crosses = crosses || SegmentMeetsEdge(A, B, e1, e2, 2); },
        [](const TDPoint&, const TDPoint&, const TDPoint&) {});
    return crosses ? 3 : 0;
}

bool StranaPolygonu(const TDPoint& P, const TDPoint* Ring, int32_t N) {
    int32_t left = 0, right = 0;
    for (int32_t i = 0; i + 1 < N; ++i) {
        const TDPoint e1 = Ring[i], e2 = Ring[i + 1];
        if (CrossDP(SubDP(e2, e1), SubDP(P, e1)) >= 0)
            ++left;
        else
            ++right;
    }
    return left == 0 || right == 0;
}

std::vector<int32_t> OrientaceBodu(const TDPoint* Points, int32_t N, double Direction) {
    struct TStation {
        double s, o;
        int32_t index;
    };
    if (N <= 0)
        return {};
    const TDPoint g = PolyMeanPoint(Points, N), d = ConjDP(AngleToUnitDP(Direction));
    std::vector<TStation> st(static_cast<size_t>(N));
    for (int32_t i = 0; i < N; ++i) {
        const TDPoint so = MulComplexDP(d, SubDP(Points[i], g));
        st[size_t(i)] = {so.X, so.Y, i};
    }
    std::sort(st.begin(), st.end(), [](const TStation& a, const TStation& b) {
        if (a.s != b.s)
            return a.s < b.s;
        if (a.o != b.o)
            return a.o < b.o;
        return a.index < b.index;
    });
    std::vector<int32_t> order(static_cast<size_t>(N));
    for (int32_t rank = 0; rank < N; ++rank)
        order[size_t(st[size_t(rank)].index)] = rank;
    return order;
}

// ---- Squaring

namespace {

constexpr double CentiGon = 20000 / std::numbers::pi; // hundredths of a gon per radian

struct TOrtEdge {
    TDPoint Through; // the point the squared edge's line passes: its midpoint, or a kept end
    double L = 0;
    double Dir = 0;        // bearing
    int32_t Quarters = 0;  // quarter turns that bring Dir within ±50 gon
    double Delta = 0;      // Dir turned by those quarters, radians
    double W = 0;          // weight in the main direction
    bool Excluded = false; // deviates too much: keeps its direction
};

// Of the four directions an edge gives (turned by 0..3 quarters, in hundredths of a gon modulo
// 40000, values above 35000 taken negative), the one within ±50 gon. Sorting the items of all
// edges and taking as many as there are edges from the start selects exactly these.
void TurnIntoMainQuarter(TOrtEdge& e) {
    const int32_t g = DoubleToLClip(e.Dir * CentiGon);
    int32_t best = 0;
    for (int32_t k = 0; k < 4; ++k) {
        int32_t v = (g + 10000 * k) % 40000;
        if (v > 35000)
            v -= 40000;
        if (k == 0 || v < best) {
            best = v;
            e.Quarters = k;
        }
    }
    const double turned = e.Dir + e.Quarters * std::numbers::pi / 2;
    e.Delta = turned - Pi2 * std::round((turned - best / CentiGon) / Pi2);
}

// The weighted mean of the included directions; false when nothing carries weight.
bool MainDirection(const std::vector<TOrtEdge>& edges, double& theta) {
    double sw = 0, swd = 0;
    for (const TOrtEdge& e : edges)
        if (!e.Excluded) {
            sw += e.W;
            swd += e.W * e.Delta;
        }
    if (sw <= 0)
        return false;
    theta = swd / sw;
    return true;
}

// The index of the included edge that deviates most from theta, -1 when none deviates beyond Mez.
int32_t WorstEdge(const std::vector<TOrtEdge>& edges, double theta, double mez) {
    int32_t worst = -1;
    double most = mez;
    for (size_t i = 0; i < edges.size(); ++i) {
        const TOrtEdge& e = edges[i];
        if (e.Excluded)
            continue;
        const double dev = e.L * std::fabs(std::tan(std::fabs(theta - e.Delta)));
        if (dev > most) {
            most = dev;
            worst = int32_t(i);
        }
    }
    return worst;
}

// The meeting point of the lines of two edges; Old when they are parallel.
TDPoint Corner(const TOrtEdge& a, const TOrtEdge& b, const TDPoint& Old) {
    uint16_t count = 0, status = 0;
    TDPoint p;
    PrusPrimek(a.Through, PolarniBod(a.Through, {50000, a.Dir}), b.Through,
               PolarniBod(b.Through, {50000, b.Dir}), count, status, p);
    return count == 0 ? Old : p;
}

} // namespace

int32_t TPolygOrtObj::Ortogonalizuj(int32_t Count, TDPointFlgD& Ar, double Mez) {
    if (Count <= 2 || size_t(Count) > Ar.size())
        return 0;
    const bool closed = Count >= 4 && DistDP(Ar[0].XY, Ar[size_t(Count - 1)].XY) < 0.0001;
    if (closed && Count == 4)
        return 0;
    const double mez = 2 * Mez;

    // A closed outline repeats its first edge, from the last point, for the corner at the last point.
    std::vector<TOrtEdge> edges;
    auto addEdge = [&](const TDPoint& a, const TDPoint& b) {
        TOrtEdge e;
        e.Through = MidPointDP(a, b);
        AzimDistDP(a, b, e.Dir, e.L);
        const int32_t tol = e.L > 0 ? DoubleToLClip(mez / e.L * CentiGon) : 0;
        e.W = mez == 0 ? 1 : (tol != 0 ? 100.0 / (double(tol) * tol) : 0);
        TurnIntoMainQuarter(e);
        edges.push_back(e);
    };
    for (int32_t i = 0; i + 1 < Count; ++i)
        addEdge(Ar[size_t(i)].XY, Ar[size_t(i + 1)].XY);
    if (closed)
        addEdge(Ar[size_t(Count - 1)].XY, Ar[1].XY);

    double theta = 0;
    if (!MainDirection(edges, theta))
        return 0;
    if (mez != 0)
        for (int32_t worst; (worst = WorstEdge(edges, theta, mez)) >= 0;) {
            edges[size_t(worst)].Excluded = true;
            if (!MainDirection(edges, theta))
                return 0;
        }
    for (TOrtEdge& e : edges)
        if (!e.Excluded)
            e.Dir = theta - e.Quarters * std::numbers::pi / 2;

    if (closed) {
        for (int32_t k = 1; k < Count; ++k)
            Ar[size_t(k)].XY = Corner(edges[size_t(k - 1)], edges[size_t(k)], Ar[size_t(k)].XY);
        Ar[0].XY = Ar[size_t(Count - 1)].XY;
    } else {
        edges.front().Through = Ar[0].XY;
        edges.back().Through = Ar[size_t(Count - 1)].XY;
        for (int32_t k = 1; k + 1 < Count; ++k)
            Ar[size_t(k)].XY = Corner(edges[size_t(k - 1)], edges[size_t(k)], Ar[size_t(k)].XY);
    }
    return 1;
}

} // namespace tarvo
