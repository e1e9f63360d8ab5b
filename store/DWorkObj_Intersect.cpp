// Intersections of two line elements (or of one with itself): one record per point in the display
// core's intersection list, with the position kind and vertex index of the point on both sides, and the
// marks of where each element was met.
#include "store/DWorkObj_Intersect.h"

#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h"

#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DAGeom.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <utility>

namespace tarvo {

namespace {

constexpr double SegmentTol = 0.005; // the point tolerance of the segment intersection
constexpr double SegmentMinLen = 0.01;

// Marks of where an element was met.
constexpr uint16_t mtFirst = 0x0100;
constexpr uint16_t mtLast = 0x0200;
constexpr uint16_t mtInner = 0x1000;
constexpr uint16_t mtSegment = 0x2000;

// Position kinds of a point on one side.
constexpr int32_t pkInnerVertex = 1;
constexpr int32_t pkSegment = 2;
constexpr int32_t pkOverlap = 3;

uint8_t GeoKind(const TObsBodData& v) {
    return v.geom & 0x0F;
}

bool HasPol(const TObsBodData& v) {
    return v.obst & 1;
}

// Slot s of a side: the position kind and (slot 0) the vertex index.
int32_t SlotKind(const TObjSelect& o, int32_t s) {
    int32_t k;
    std::memcpy(&k, o.Data.Variant + 12 * s, 4);
    return k;
}
void SetSlotKind(TObjSelect& o, int32_t s, int32_t k) {
    std::memcpy(o.Data.Variant + 12 * s, &k, 4);
}
void SetVertIndex(TObjSelect& o, int32_t v) {
    std::memcpy(o.Data.Variant + 4, &v, 4);
}

// The walk over the spans of the element (side 1) against those of the line (side 2).
class TIntersectWalk {
public:
    TIntersectWalk(TElemObj& el, TElemObj& line, TIntersectRecX& w, std::vector<TIntersectRecX>& out)
        : El(el), Line(line), Out(out), W(w), Same(W.e1.Data.IDO4 == W.e2.Data.IDO4) {}

    // A span of the element against a segment of the line.
    void Test(const TCrossSpan& s, const TCrossSpan& t);

private:
    struct TSide {
        TElemObj& el;
        int32_t n;
        int32_t idx; // i or j
    };
    void StraightStraight(int32_t i, int32_t j, const TObsBodData* a, const TObsBodData& b1,
                          const TObsBodData& b2, const TKvalSouhrnRec& sum);
    // Classifies a segment result for slot s; false when the point may not be recorded.
    bool Classify(const TPrusElemRec& rec, int32_t s, int32_t i, int32_t j, int32_t& off1, int32_t& off2,
                  int32_t& overlap, TDPoint& point);
    void EndTest(bool first, int32_t s, TElemObj& el, int32_t idx, int32_t n, TObjSelect& side);
    void Mark(TElemObj& el, int32_t s, TObjSelect& side, int32_t kind, uint16_t bit);
    void Append(int32_t idx1, int32_t idx2);
    void CurvePoints(int32_t kind, int32_t i, int32_t j, const TObsBodData* a, int32_t na, double R,
                     const TObsBodData& b1, const TObsBodData& b2, const TKvalSouhrnRec& sum);

    TElemObj &El, &Line;
    std::vector<TIntersectRecX>& Out;
    TIntersectRecX& W;
    bool Same;
};

void TIntersectWalk::Mark(TElemObj& el, int32_t s, TObjSelect& side, int32_t kind, uint16_t bit) {
    if (kind > 0)
        SetSlotKind(side, s, kind);
    if (bit)
        el.SetEStatA(s, bit);
}

void TIntersectWalk::EndTest(bool first, int32_t s, TElemObj& el, int32_t idx, int32_t n, TObjSelect& side) {
    if (first ? idx == 0 : idx == n - 2)
        el.SetEStatA(s, first ? mtFirst : mtLast);
    else
        Mark(el, s, side, pkInnerVertex, mtInner);
}

bool TIntersectWalk::Classify(const TPrusElemRec& rec, int32_t s, int32_t i, int32_t j, int32_t& off1,
                              int32_t& off2, int32_t& overlap, TDPoint& point) {
    const uint32_t hb = (rec.Flags >> 8) & 0xFF, lb = rec.Flags & 0xFF;
    const int32_t n1 = El.nVertex(), n2 = Line.nVertex();
    auto a1 = [&] { EndTest(true, s, El, i, n1, W.e1); };
    auto a2 = [&] { EndTest(false, s, El, i, n1, W.e1); };
    auto b1 = [&] { EndTest(true, s, Line, j, n2, W.e2); };
    auto b2 = [&] { EndTest(false, s, Line, j, n2, W.e2); };
    auto seg1 = [&](int32_t kind) { Mark(El, s, W.e1, kind, mtSegment); };
    auto seg2 = [&](int32_t kind) { Mark(Line, s, W.e2, kind, mtSegment); };
    overlap = 0;
    point = rec.P;
    if (rec.Kind != 5) {
        switch (hb) {
        case 0x80:
            if ((lb & 0x0A) != 0x0A)
                return false;
            seg1(pkSegment);
            seg2(pkSegment);
            return true;
        case 0x81:
            point = rec.B1;
            seg1(pkSegment);
            b1();
            return true;
        case 0x82:
            point = rec.B2;
            seg1(pkSegment);
            b2();
            off2 = 1;
            return true;
        case 0x84:
            point = rec.A1;
            a1();
            seg2(pkSegment);
            return true;
        case 0x88:
            point = rec.A2;
            a2();
            seg2(pkSegment);
            off1 = 1;
            return true;
        case 0x85:
            a1();
            b1();
            return true;
        case 0x86:
            if (Same && i - 1 == j)
                return false;
            a1();
            b2();
            off2 = 1;
            return true;
        case 0x89:
            if (Same && i + 1 == j)
                return false;
            a2();
            b1();
            off1 = 1;
            return true;
        case 0x8A:
            a2();
            b2();
            off1 = off2 = 1;
            return true;
        default:
            return false;
        }
    }
    if (lb == 0x11 || lb == 0x14 || lb == 0x41 || lb == 0x44)
        return false;
    auto secondFirst = [&] { point = rec.P2; };
    switch (hb) {
    case 0x93:
        if (Same)
            return false;
        overlap = 1;
        seg1(pkOverlap);
        b1();
        return true;
    case 0x95:
    case 0x96:
        if (Same)
            return false;
        overlap = 4;
        seg1(0);
        seg2(pkOverlap);
        return true;
    case 0x97:
        seg1(pkOverlap);
        secondFirst();
        return true;
    case 0x99:
    case 0x9A:
        if (Same)
            return false;
        overlap = 3;
        seg1(pkOverlap);
        seg2(0);
        return true;
    case 0x9B:
        seg1(pkOverlap);
        return true;
    case 0x9C:
        if (Same)
            return false;
        overlap = 2;
        a1();
        seg2(pkOverlap);
        return true;
    case 0x9D:
        seg2(pkOverlap);
        secondFirst();
        return true;
    case 0x9E:
        seg2(pkOverlap);
        return true;
    default:
        return false;
    }
}

void TIntersectWalk::Append(int32_t idx1, int32_t idx2) {
    SetVertIndex(W.e1, idx1);
    SetVertIndex(W.e2, idx2);
    if (Same && idx1 == idx2)
        return;
    Out.push_back(W);
}

// The quality of a crossing: the points' summary with a position, its image part without.
TKK2Rec CrossingKK(const TKvalSouhrnRec& sum, bool withPol) {
    if (withPol)
        return sum.KK;
    return {sum.KK.K_O, int8_t(sum.KK.K_O > 0 ? 0 : -1)};
}

void TIntersectWalk::StraightStraight(int32_t i, int32_t j, const TObsBodData* a, const TObsBodData& b1,
                                      const TObsBodData& b2, const TKvalSouhrnRec& sum) {
    auto segments = [&](int32_t k) {
        TPrusElemRec rec;
        rec.KindA = rec.KindB = ek_Segment;
        rec.A1 = a[0].XY[k];
        rec.A2 = a[1].XY[k];
        rec.B1 = b1.XY[k];
        rec.B2 = b2.XY[k];
        PrusUsecek(rec, SegmentTol, SegmentMinLen);
        return rec;
    };
    int32_t off1 = 0, off2 = 0, overlap = 0;
    TDPoint point;
    const TPrusElemRec img = segments(0);
    const bool record = Classify(img, 0, i, j, off1, off2, overlap, point);

    const bool allPol = HasPol(a[0]) && HasPol(a[1]) && HasPol(b1) && HasPol(b2);
    const bool differs = (a[0].obst | a[1].obst | b1.obst | b2.obst) & 2;
    bool polFound = false;
    TDPoint polPoint = UndefDPoint;
    if (allPol && !differs) {
        polFound = true;
        polPoint = point;
    } else if (allPol) {
        int32_t o1 = 0, o2 = 0, ov = 0;
        const TPrusElemRec pol = segments(1);
        Classify(pol, 1, i, j, o1, o2, ov, polPoint);
        polFound = (pol.Flags & pe_Found) && pol.Kind == img.Kind;
    }
    if (!record || (img.Kind != 3 && img.Kind != 5) || (SlotKind(W.e1, 0) <= 0 && SlotKind(W.e2, 0) <= 0))
        return;
    W.e1.Data.P[0] = W.e2.Data.P[0] = point;
    W.e1.Data.P[1] = W.e2.Data.P[1] = polFound ? polPoint : UndefDPoint;
    W.e1.Data.KK = W.e2.Data.KK = CrossingKK(sum, polFound);
    Append(i + off1, j + off2);
    if (overlap == 0)
        return;
    W.e1.Data.P[0] = W.e2.Data.P[0] = img.P2;
    if (overlap == 3) {
        SetSlotKind(W.e1, 0, 0);
        SetSlotKind(W.e2, 0, pkOverlap);
    } else if (overlap == 4) {
        SetSlotKind(W.e1, 0, pkOverlap);
        SetSlotKind(W.e2, 0, 0);
    }
    Append(i + off1, j + off2);
}

void TIntersectWalk::CurvePoints(int32_t kind, int32_t i, int32_t j, const TObsBodData* a, int32_t na,
                                 double R, const TObsBodData& b1, const TObsBodData& b2,
                                 const TKvalSouhrnRec& sum) {
    auto cut = [&](int32_t k) {
        TPrusElemRec rec;
        rec.KindA = kind;
        rec.KindB = ek_Segment;
        rec.A1 = a[0].XY[k];
        if (na > 2) {
            rec.A2 = a[1].XY[k];
            rec.A3 = a[2].XY[k];
        }
        rec.B1 = b1.XY[k];
        rec.B2 = b2.XY[k];
        if (kind == ek_CircleSR) {
            rec.CentreA = a[0].XY[k];
            rec.RadiusA = R;
            PrusPrimkyKruznice(rec);
        } else {
            PrusOblouk3B(rec, false);
        }
        return rec;
    };
    const TPrusElemRec img = cut(0);
    const bool withPol = kind == ek_Circle3B && img.Count > 0;
    const TPrusElemRec pol = withPol ? cut(1) : TPrusElemRec{};
    for (int32_t k = 0; k < 2 && k < img.Count; ++k) {
        // The arc routine classifies the points on the arc; on the segment they are tested here.
        const TDPoint q = k == 0 ? img.P : img.P2;
        const int32_t onArc = k == 0 ? img.PosA_P : img.PosA_P2;
        const TDPoint s1 = b1.XY[0], s2 = b2.XY[0];
        if (!FootOnSegment(q, s1, s2, SegmentTol) || (kind == ek_Arc3B && onArc != 1 && onArc != 2))
            continue;
        SetSlotKind(W.e1, 0, 0);
        SetSlotKind(W.e2, 0, 0);
        W.e1.Data.P[0] = W.e2.Data.P[0] = k == 0 ? img.P : img.P2;
        const bool polHere = withPol && pol.Count > k;
        W.e1.Data.P[1] = W.e2.Data.P[1] = polHere ? (k == 0 ? pol.P : pol.P2) : UndefDPoint;
        W.e1.Data.KK = W.e2.Data.KK = sum.KK;
        const int32_t plus = kind == ek_Arc3B ? 0 : k;
        Append(i + plus, j + plus);
    }
}

void TIntersectWalk::Test(const TCrossSpan& s, const TCrossSpan& t) {
    SetSlotKind(W.e1, 0, 0);
    SetSlotKind(W.e2, 0, 0);
    SetSlotKind(W.e1, 1, 0);
    SetSlotKind(W.e2, 1, 0);
    TKvalSouhrnRec sum;
    KvalSouhrnSecti(s.sum, t.sum, sum);
    try {
        if (s.kind == ek_Segment)
            StraightStraight(s.i, t.i, s.v, t.v[0], t.v[1], sum);
        else
            CurvePoints(s.kind, s.i, t.i, s.v, s.na, s.R, t.v[0], t.v[1], sum);
    } catch (const EStredKr3B&) {
        // No circle through the points: the span gives nothing.
    }
}

TDRect Plane() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {-inf, -inf, inf, inf};
}

// The span's points (their positions too), widened by the margin; a box that is not a number
// becomes the plane, so that the span is still tested.
void SetBox(TCrossSpan& s) {
    const TDPoint p0 = s.v[0].XY[0];
    TDRect b{p0.X, p0.Y, p0.X, p0.Y};
    auto add = [&](TDPoint p) { // by value: the points lie unaligned in their records
        b = {std::min(b.X1, p.X), std::min(b.Y1, p.Y), std::max(b.X2, p.X), std::max(b.Y2, p.Y)};
    };
    for (int32_t k = 0; k < s.na; ++k) {
        add(s.v[k].XY[0]);
        if (HasPol(s.v[k]))
            add(s.v[k].XY[1]);
    }
    s.box = {b.X1 - CrossLimitsMargin, b.Y1 - CrossLimitsMargin, b.X2 + CrossLimitsMargin, b.Y2 + CrossLimitsMargin};
    if (!std::isfinite(s.box.X1 + s.box.Y1 + s.box.X2 + s.box.Y2))
        s.box = Plane();
}

TCrossSpan Span(int32_t kind, int32_t i, const TObsBodData* v, int32_t na, double R) {
    TCrossSpan s;
    s.kind = kind;
    s.i = i;
    s.na = na;
    s.R = R;
    KvalSouhrnClear(s.sum);
    for (int32_t k = 0; k < na; ++k) {
        s.v[k] = v[k];
        KvalSouhrnBodu(v[k], s.sum);
    }
    if (kind == ek_Segment)
        SetBox(s);
    else
        s.box = Plane();
    return s;
}

// The element's own spans: straight segments, arcs and circles through three points, circles by centre
// and radius (a vertex of kind 4); a vertex of kind 0 starts a new part.
std::vector<TCrossSpan> OwnSpans(TElemObj& el) {
    std::vector<TCrossSpan> out;
    const int32_t n = el.nVertex();
    if (n == 0)
        return out;
    out.reserve(size_t(n));
    TObsBodData v[3];
    el.GetObsBod(v[0], 0);
    if (GeoKind(v[0]) == 4) {
        out.push_back(Span(ek_CircleSR, 0, v, 1, el.RadiusK()));
        if (n == 1)
            return out;
    }
    for (int32_t i = 0; i < n - 1; ++i) {
        el.GetObsBod(v[0], i);
        el.GetObsBod(v[1], i + 1);
        const uint8_t g = GeoKind(v[1]);
        if ((g == 2 || g == 3) && i < n - 2) {
            el.GetObsBod(v[2], i + 2);
            out.push_back(Span(g, i, v, 3, 0));
            i += g == 3 ? 2 : 1;
            continue;
        }
        if (g == 4) {
            const double R = el.R_KruhL() != UndefCoordL ? el.RadiusK() : v[1].Z[0];
            out.push_back(Span(ek_CircleSR, i, v + 1, 1, R));
        } else if (g != 0) {
            out.push_back(Span(ek_Segment, i, v, 2, 0));
        }
    }
    return out;
}

// The element's segments as the other side of a walk: an arc is passed over, a circle through three
// points ends the walk, and an element that is a circle has none.
std::vector<TCrossSpan> OtherSegments(TElemObj& el) {
    std::vector<TCrossSpan> out;
    const int32_t m = el.nVertex();
    if (m == 0)
        return out;
    out.reserve(size_t(m));
    TObsBodData b[2];
    el.GetObsBod(b[0], 0);
    if (GeoKind(b[0]) == 4)
        return out;
    for (int32_t j = 0; j < m - 1; ++j) {
        el.GetObsBod(b[1], j + 1);
        const uint8_t g = GeoKind(b[1]);
        if (g == 2 && j < m - 2) {
            ++j;
            el.GetObsBod(b[0], j + 1);
            continue;
        }
        if (g == 3 && j < m - 2)
            break;
        out.push_back(Span(ek_Segment, j, b, 2, 0));
        b[0] = b[1];
    }
    return out;
}

// Whether the two elements are examined at all: both have a span and their limits meet.
bool Examinable(TElemObj& A, TElemObj& B) {
    const int32_t n = A.nVertex(), m = B.nVertex();
    auto kind0 = [](const TElemObj& e) { return e.GetGeom(0) & 0x0F; };
    if (n == 0 || m == 0 || (n == 1 && kind0(A) != 4) || (m == 1 && kind0(B) != 4))
        return false;
    return CrossLimitsMeet(A.GetLimits(), B.GetLimits());
}

} // namespace

std::vector<std::pair<int32_t, int32_t>> CrossMeetingPairs(const std::vector<TCrossSpan>& own,
                                                           const std::vector<TCrossSpan>& other, bool sweep) {
    // Few pairs (a scan line over an outline): each in turn, in the order the sweep's pairs are sorted
    // into; the boxes are never empty, so that meeting is the sweep's test.
    constexpr size_t FewPairs = 64;
    std::vector<std::pair<int32_t, int32_t>> pairs;
    if (!sweep && own.size() * other.size() <= FewPairs) {
        for (size_t k = 0; k < own.size(); ++k)
            for (size_t t = 0; t < other.size(); ++t) {
                const TDRect &a = own[k].box, &b = other[t].box;
                if (a.X1 <= b.X2 && b.X1 <= a.X2 && a.Y1 <= b.Y2 && b.Y1 <= a.Y2)
                    pairs.push_back({int32_t(k), int32_t(t)});
            }
        return pairs;
    }
    struct TEdge {
        double x;
        int32_t k;
        bool own;
    };
    std::vector<TEdge> edges;
    edges.reserve(own.size() + other.size());
    for (size_t k = 0; k < own.size(); ++k)
        edges.push_back({own[k].box.X1, int32_t(k), true});
    for (size_t k = 0; k < other.size(); ++k)
        edges.push_back({other[k].box.X1, int32_t(k), false});
    std::sort(edges.begin(), edges.end(), [](const TEdge& a, const TEdge& b) { return a.x < b.x; });
    std::vector<int32_t> openOwn, openOther;
    // Against the boxes still open at x: those that have ended are dropped on the way.
    auto meet = [&](std::vector<int32_t>& open, const std::vector<TCrossSpan>& spans, const TDRect& box,
                    double x, auto&& found) {
        for (size_t k = 0; k < open.size();) {
            const TDRect& o = spans[size_t(open[k])].box;
            if (o.X2 < x) {
                open[k] = open.back();
                open.pop_back();
                continue;
            }
            if (o.Y1 <= box.Y2 && box.Y1 <= o.Y2)
                found(open[k]);
            ++k;
        }
    };
    for (const TEdge& e : edges) {
        if (e.own) {
            meet(openOther, other, own[size_t(e.k)].box, e.x, [&](int32_t t) { pairs.push_back({e.k, t}); });
            openOwn.push_back(e.k);
        } else {
            meet(openOwn, own, other[size_t(e.k)].box, e.x, [&](int32_t s) { pairs.push_back({s, e.k}); });
            openOther.push_back(e.k);
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

namespace {

uint64_t SpanKey(int32_t own, int32_t other) {
    return uint64_t(uint32_t(own)) << 32 | uint32_t(other);
}

double PointSegmentDistance(TDPoint p, TDPoint a, TDPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
    const double u = len2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.X - a.X - u * dx, p.Y - a.Y - u * dy);
}

// Whether the segments a1 a2 and b1 b2 come within d of each other.
bool SegmentsWithin(TDPoint a1, TDPoint a2, TDPoint b1, TDPoint b2, double d) {
    auto side = [](TDPoint p, TDPoint q, TDPoint r) {
        return (q.X - p.X) * (r.Y - p.Y) - (q.Y - p.Y) * (r.X - p.X);
    };
    if (side(a1, a2, b1) * side(a1, a2, b2) < 0 && side(b1, b2, a1) * side(b1, b2, a2) < 0)
        return true;
    return std::min({PointSegmentDistance(a1, b1, b2), PointSegmentDistance(a2, b1, b2),
                     PointSegmentDistance(b1, a1, a2), PointSegmentDistance(b2, a1, a2)}) <= d;
}

// Whether two straight segments can meet at all: their pictures, or their positions where all four
// points have one, come closer than every tolerance of the segment intersection. Far segments give
// nothing either way round.
bool StraightNear(const TCrossSpan& s, const TCrossSpan& t) {
    constexpr double near = 10 * SegmentTol;
    const TObsBodData &a1 = s.v[0], &a2 = s.v[1], &b1 = t.v[0], &b2 = t.v[1];
    if (SegmentsWithin(a1.XY[0], a2.XY[0], b1.XY[0], b2.XY[0], near))
        return true;
    return HasPol(a1) && HasPol(a2) && HasPol(b1) && HasPol(b2) &&
           SegmentsWithin(a1.XY[1], a2.XY[1], b1.XY[1], b2.XY[1], near);
}

} // namespace

bool CrossLimitsMeet(const TDRect& a, const TDRect& b) {
    const TDRect wide{a.X1 - CrossLimitsMargin, a.Y1 - CrossLimitsMargin, a.X2 + CrossLimitsMargin, a.Y2 + CrossLimitsMargin};
    return DRectsOverlap(wide, b);
}

TCrossSpans CrossSpansOf(TElemObj& el) {
    return {OwnSpans(el), OtherSegments(el)};
}

int64_t CrossPair(TElemObj& A, const TCrossSpans& a, TElemObj& B, const TCrossSpans& b,
                  const TIntersectRecX& w, std::vector<TIntersectRecX>& toA,
                  std::vector<TIntersectRecX>& toB) {
    if (!Examinable(A, B))
        return 0;
    int64_t tests = 0;
    const bool self = w.e1.Data.IDO4 == w.e2.Data.IDO4;
    // Whether two straight segments are near, by the vertices of A's and of B's segment (of a line with
    // itself, the lower first): each pair is judged once and, when near, intersected from both sides,
    // each line's point in its own order as the lines have always had it.
    std::unordered_map<uint64_t, bool> near;
    auto isNear = [&](const TCrossSpan& s, const TCrossSpan& t, int32_t ofA, int32_t ofB) {
        const uint64_t key = self ? SpanKey(std::min(ofA, ofB), std::max(ofA, ofB)) : SpanKey(ofA, ofB);
        const auto [at, fresh] = near.try_emplace(key, false);
        if (fresh) {
            ++tests;
            at->second = StraightNear(s, t);
        }
        return at->second;
    };
    TIntersectRecX wa = w;
    wa.e1.Data.P[1] = wa.e2.Data.P[1] = UndefDPoint;
    TIntersectWalk forward(A, B, wa, toA);
    for (const auto& [p, q] : CrossMeetingPairs(a.own, b.other)) {
        const TCrossSpan &s = a.own[size_t(p)], &t = b.other[size_t(q)];
        if (s.kind == ek_Segment && !isNear(s, t, s.i, t.i))
            continue;
        tests += s.kind != ek_Segment;
        forward.Test(s, t);
    }
    if (self)
        return tests;
    TIntersectRecX wb = wa;
    std::swap(wb.e1, wb.e2);
    TIntersectWalk back(B, A, wb, toB);
    for (const auto& [p, q] : CrossMeetingPairs(b.own, a.other)) {
        const TCrossSpan &s = b.own[size_t(p)], &t = a.other[size_t(q)];
        if (s.kind == ek_Segment && !isNear(s, t, t.i, s.i))
            continue;
        tests += s.kind != ek_Segment;
        back.Test(s, t);
    }
    return tests;
}

std::vector<TCrossSpan> CrossSegmentsOf(TElemObj& el) {
    return OtherSegments(el);
}

bool CrossWith(TElemObj& A, TElemObj& B, const std::vector<TCrossSpan>* bSegments, TIntersectRecX& w,
               std::vector<TIntersectRecX>& out) {
    if (!Examinable(A, B))
        return false;
    w.e1.Data.P[1] = w.e2.Data.P[1] = UndefDPoint;
    // The walk pairs A's own spans with B's straight segments only.
    const std::vector<TCrossSpan> own = OwnSpans(A);
    const std::vector<TCrossSpan> taken = bSegments ? std::vector<TCrossSpan>{} : OtherSegments(B);
    const std::vector<TCrossSpan>& other = bSegments ? *bSegments : taken;
    TIntersectWalk walk(A, B, w, out);
    for (const auto& [p, q] : CrossMeetingPairs(own, other)) {
        const TCrossSpan &s = own[size_t(p)], &t = other[size_t(q)];
        if (s.kind != ek_Segment || StraightNear(s, t))
            walk.Test(s, t);
    }
    return true;
}

int32_t TElemObj::Intersection(TElemObj& Line, TIntersectObj* Inter) {
    std::vector<TIntersectRecX> found;
    if (!Inter || !CrossWith(*this, Line, nullptr, Inter->wint, found))
        return -1;
    for (const TIntersectRecX& rec : found)
        Inter->AppendRecord(&rec);
    return Inter->Count();
}

} // namespace tarvo
