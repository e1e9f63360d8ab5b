// Intersections of two line elements (or of one with itself): one record per point in the display
// core's intersection list, with the position kind and vertex index of the point on both sides, and the
// marks of where each element was met.
#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h"
#include "store/DWorkObj_Kval.h"

#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DAGeom.h"

#include <cstring>

namespace tarvo {

namespace {

constexpr double LimitsMargin = 1.0;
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
    TIntersectWalk(TElemObj& el, TElemObj& line, TIntersectObj& inter)
        : El(el), Line(line), Inter(inter), W(inter.wint), Same(W.e1.Data.IDO4 == W.e2.Data.IDO4) {}

    // One span of the element: kind 1 straight (A1, A2), 2 arc and 3 circle (A1, A2, A3), 4 circle by
    // centre A1 and radius R.
    void Inner(int32_t kind, int32_t i, const TObsBodData* a, int32_t na, double R);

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
    TIntersectObj& Inter;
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
    Inter.AppendRecord(&W);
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
    if (polFound) {
        W.e1.Data.P[1] = W.e2.Data.P[1] = polPoint;
        W.e1.Data.KK = W.e2.Data.KK = sum.KK;
    } else {
        const TKK2Rec kk{sum.KK.K_O, int8_t(sum.KK.K_O > 0 ? 0 : -1)};
        W.e1.Data.KK = W.e2.Data.KK = kk;
        W.e1.Data.P[1] = W.e2.Data.P[1] = UndefDPoint;
    }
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

void TIntersectWalk::CurvePoints(int32_t kind, int32_t i, int32_t j, const TObsBodData* a, int32_t na, double R,
                                 const TObsBodData& b1, const TObsBodData& b2, const TKvalSouhrnRec& sum) {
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
        if (!FootOnSegment(q, b1.XY[0], b2.XY[0], SegmentTol) ||
            (kind == ek_Arc3B && onArc != 1 && onArc != 2))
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

void TIntersectWalk::Inner(int32_t kind, int32_t i, const TObsBodData* a, int32_t na, double R) {
    const int32_t m = Line.nVertex();
    TObsBodData b1, b2, b3;
    Line.GetObsBod(b1, 0);
    SetSlotKind(W.e1, 0, 0);
    SetSlotKind(W.e2, 0, 0);
    if (GeoKind(b1) == 4)
        return;
    TKvalSouhrnRec sumA;
    KvalSouhrnClear(sumA);
    for (int32_t k = 0; k < na; ++k)
        KvalSouhrnBodu(a[k], sumA);
    for (int32_t j = 0; j < m - 1; ++j) {
        Line.GetObsBod(b2, j + 1);
        const uint8_t g = GeoKind(b2);
        SetSlotKind(W.e1, 0, 0);
        SetSlotKind(W.e2, 0, 0);
        SetSlotKind(W.e1, 1, 0);
        SetSlotKind(W.e2, 1, 0);
        if (g == 2 && j < m - 2) {
            ++j;
            Line.GetObsBod(b3, j + 1);
            b1 = b3;
            continue;
        }
        if (g == 3 && j < m - 2)
            return;
        TKvalSouhrnRec sumB, sum;
        KvalSouhrnClear(sumB);
        KvalSouhrnBodu(b1, sumB);
        KvalSouhrnBodu(b2, sumB);
        KvalSouhrnSecti(sumA, sumB, sum);
        try {
            if (kind == ek_Segment)
                StraightStraight(i, j, a, b1, b2, sum);
            else
                CurvePoints(kind, i, j, a, na, R, b1, b2, sum);
        } catch (const EStredKr3B&) {
            // No circle through the points: the span gives nothing.
        }
        b1 = b2;
    }
}

} // namespace

int32_t TElemObj::Intersection(TElemObj& Line, TIntersectObj* Inter) {
    if (!Inter)
        return -1;
    const int32_t n = nVertex(), m = Line.nVertex();
    auto kind0 = [](const TElemObj& e) { return e.GetGeom(0) & 0x0F; };
    if (n == 0 || m == 0 || (n == 1 && kind0(*this) != 4) || (m == 1 && kind0(Line) != 4))
        return -1;
    TDRect lim = GetLimits();
    lim = {lim.X1 - LimitsMargin, lim.Y1 - LimitsMargin, lim.X2 + LimitsMargin, lim.Y2 + LimitsMargin};
    if (!DRectsOverlap(lim, Line.GetLimits()))
        return -1;
    TIntersectRecX& w = Inter->wint;
    w.e1.Data.P[1] = w.e2.Data.P[1] = UndefDPoint;
    TIntersectWalk walk(*this, Line, *Inter);

    TObsBodData v[3];
    GetObsBod(v[0], 0);
    if (GeoKind(v[0]) == 4) {
        walk.Inner(ek_CircleSR, 0, v, 1, RadiusK());
        if (n == 1)
            return Inter->Count();
    }
    for (int32_t i = 0; i < n - 1; ++i) {
        GetObsBod(v[0], i);
        GetObsBod(v[1], i + 1);
        const uint8_t g = GeoKind(v[1]);
        if ((g == 2 || g == 3) && i < n - 2) {
            GetObsBod(v[2], i + 2);
            const int32_t first = i;
            walk.Inner(g, first, v, 3, 0);
            i += g == 3 ? 2 : 1;
            continue;
        }
        if (g == 4) {
            const double R = R_KruhL() != UndefCoordL ? RadiusK() : v[1].Z[0];
            walk.Inner(ek_CircleSR, i, v + 1, 1, R);
        } else if (g != 0) {
            walk.Inner(ek_Segment, i, v, 2, 0);
        }
    }
    return Inter->Count();
}

} // namespace tarvo
