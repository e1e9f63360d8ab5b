// Crossings of one element with a scan line parallel to an axis, or with a line in a direction, into the
// display core's crossing list, with the sense in which the element passes the point.
#include "store/DWorkObj.h"

#include "display/PixHled_Lists.h" // TPrusRovOsXObj
#include "store/DWorkObj_Geom.h"
#include "foundation/DAGeom.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace tarvo {

namespace {

constexpr double AtPoint = 0.001;   // a crossing this near the point lies on it
constexpr double RayLength = 1000000;
constexpr double SameDistance = 0.01;

// Crossing flags.
constexpr uint16_t cfDown = 1; // passes downwards right of the point, upwards left of it
// The mirror of cfDown: right of the point the span passes upwards, left of it downwards, so a
// sense depends on the side of P as well as on the direction of the line.
constexpr uint16_t cfUp = 2;
constexpr uint16_t cfAtPoint = 4;
// Set when a straight span begins exactly on the scan line; cfEnd is for one that begins off it
// and ends on it. A vertex on the line between two such spans therefore gives two records, cfEnd
// and then cfStart.
constexpr uint16_t cfStart = 16;
constexpr uint16_t cfEnd = 32;
// Marks the second record of a straight span lying wholly in the scan line; its first record
// carries cfStart.
constexpr uint16_t cfOnLine = 64;

// Packs eight bytes into the record's variant part: index at 0, flags at 2, distance as a float at
// 4. The index is kept in 16 bits, so it must stay within 0 to 65535.
void SetCrossing(TObjSelect& r, int32_t index, uint16_t flags, float dist) {
    const uint16_t words[2] = {uint16_t(index), flags};
    std::memcpy(r.Data.Variant, words, sizeof words);
    std::memcpy(r.Data.Variant + 4, &dist, sizeof dist);
}

// The scan along one axis: along is the coordinate the scan line runs in (0 X, 1 Y).
class TAxisScan {
public:
    TAxisScan(TElemObj& el, const TDPoint& P, TPrusRovOsXObj& prus, int32_t& LeziNa, int32_t along)
        : El(el), P(P), Prus(prus), LeziNa(LeziNa), Along(along) {
        // W is one record reused for each crossing: it is zeroed and given its source and element
        // number here, and Add then changes just the point and the variant part.
        std::memset(static_cast<void*>(&W), 0, sizeof W);
        W.Source = prus.wint.e1.Source;
        W.Data.IDO4 = el.ElInd;
        W.Data.P[0] = P;
    }

    void Run();

private:
    // U runs along the scan line and V across it, and Pt turns the pair back into a point, so one
    // body serves both axes. With Along 1 and P = (3, 7), U is 7, V is 3 and Pt(7, 3) is (3, 7)
    // again.
    double U(const TDPoint& p) const { return Along == 0 ? p.X : p.Y; }
    double V(const TDPoint& p) const { return Along == 0 ? p.Y : p.X; }
    TDPoint Pt(double u, double v) const { return Along == 0 ? TDPoint{u, v} : TDPoint{v, u}; }
    void Add(const TDPoint& at, int32_t index, uint16_t flags, double dist) {
        W.Data.P[0] = at;
        SetCrossing(W, index, flags, float(dist));
        Prus.AppendRecord(&W);
    }
    void Straight(int32_t i, const TDPoint& a, const TDPoint& b);
    // The ray (X scan) or the long vertical segment (Y scan) through P.
    void Ray(TPrusElemRec& rec) const {
        // Curves are cut with a finite segment. In the X scan it starts at P and runs right, so
        // curve crossings left of P are dropped, while Straight reports both sides; in the Y scan
        // it reaches 500000 either way from P.
        rec.KindB = ek_Segment;
        if (Along == 0) {
            rec.B1 = P;
            rec.B2 = {P.X + RayLength, P.Y};
        } else {
            rec.B1 = {P.X, P.Y - RayLength / 2};
            rec.B2 = {P.X, P.Y + RayLength / 2};
        }
    }
    // The curve through three points cut with the ray; an arc's points are classified on it.
    TPrusElemRec CurveCut(int32_t kind, const TDPoint& a, const TDPoint& m, const TDPoint& e) const;
    void Arc(int32_t i, const TDPoint& a, const TDPoint& m, const TDPoint& e);
    void Circle3B(int32_t i, const TDPoint& a, const TDPoint& m, const TDPoint& e);
    void CircleSR(const TDPoint& c, double R);
    // The records of a circle cut: two points share the sense by P inside or outside.
    void CircleRecords(int32_t i, const TPrusElemRec& rec, uint16_t one, uint16_t inside, uint16_t outside,
                       const TDPoint& c, double R);

    TElemObj& El;
    const TDPoint P;
    TPrusRovOsXObj& Prus;
    // The caller's variable. Straight alone writes it during the scan; a curve through P does not
    // change it.
    int32_t& LeziNa;
    int32_t Along;
    TObjSelect W;
};

// d1 and d2 are the heights of the two ends over the scan line, and their signs decide whether the
// span meets it. Example for the X scan: a = (0, 4), b = (8, -4), P = (1, 2) give d1 = 2, d2 = -6,
// u = 0 + 8 * 2 / 8 = 2 and dist = 1, filed as cfDown.
void TAxisScan::Straight(int32_t i, const TDPoint& a, const TDPoint& b) {
    const double d1 = V(a) - V(P), d2 = V(b) - V(P);
    if ((d1 < 0 && d2 < 0) || (d1 > 0 && d2 > 0))
        return;
    double u = U(a);
    uint16_t flags = 0;
    if (d1 != 0 && d2 != 0)
        u = U(b) == U(a) ? U(a) : U(a) + (U(b) - U(a)) * d1 / (d1 - d2);
    else if (d1 != 0)
        u = U(b), flags = cfEnd;
    else
        flags = cfStart;
    const double dist = u - U(P);
    // A crossing at P has no side, so it gets cfAtPoint in place of a sense.
    if (std::fabs(dist) < AtPoint) {
        LeziNa = int32_t(El.ElInd);
        flags |= cfAtPoint;
    } else if (dist >= 0) {
        flags |= d1 > 0 ? cfDown : cfUp;
    } else {
        flags |= d1 > 0 ? cfUp : cfDown;
    }
    Add(Pt(u, V(P)), i, flags, dist);
    // The span lies in the scan line. Its start was filed above, and its end now gets a record of
    // its own with the same index.
    if (d1 == 0 && d2 == 0) {
        const double dist2 = U(b) - U(P);
        if (std::fabs(dist2) < AtPoint)
            LeziNa = int32_t(El.ElInd);
        Add(Pt(U(b), V(P)), i, cfOnLine, dist2);
    }
}

TPrusElemRec TAxisScan::CurveCut(int32_t kind, const TDPoint& a, const TDPoint& m, const TDPoint& e) const {
    TPrusElemRec rec;
    rec.KindA = kind;
    rec.A1 = a;
    rec.A2 = m;
    rec.A3 = e;
    Ray(rec);
    // Fills in the cut points as well as the centre and signed radius that the callers use for the
    // sense. It can throw EStredKr3B when the three points give no circle, which Run catches.
    PrusOblouk3B(rec, kind == ek_Arc3B);
    return rec;
}

void TAxisScan::Arc(int32_t i, const TDPoint& a, const TDPoint& m, const TDPoint& e) {
    const TPrusElemRec rec = CurveCut(ek_Arc3B, a, m, e);
    const TDPoint c = rec.CentreA;
    const double R = rec.RadiusA;
    uint16_t firstFlags = 0;
    bool haveFirst = false;
    for (int32_t k = 0; k < 2 && k < rec.Count; ++k) {
        const TDPoint q = k == 0 ? rec.P : rec.P2;
        const int32_t onArc = k == 0 ? rec.PosA_P : rec.PosA_P2;
        // The cut may yield points of the full circle, so a point must lie on the arc itself and
        // also within the scan segment.
        if ((onArc != 1 && onArc != 2) || !FootOnSegment(q, rec.B1, rec.B2, AtPoint))
            continue;
        double dist = U(q) - U(P);
        uint16_t flags;
        if (DistDP(q, P) < AtPoint) {
            flags = cfAtPoint;
            dist = 0;
        } else {
            // The sense follows from the side of the centre the point lies on and the sign of the
            // radius, so two crossings on opposite sides of the centre get opposite senses. The
            // second record also keeps the first one's flags: cfDown and then cfUp are filed as 1
            // and 3.
            const uint16_t sense = U(c) > U(q) ? (R >= 0 ? cfDown : cfUp) : (R >= 0 ? cfUp : cfDown);
            flags = haveFirst ? uint16_t(firstFlags | sense) : sense;
        }
        Add(q, i, flags, dist);
        if (!haveFirst) {
            haveFirst = true;
            firstFlags = flags;
        }
    }
}

// With no point left on the scan segment nothing is filed. Example for the X scan: centre (0, 0),
// R = 5, P = (-8, 0) cut at X = -5 and 5; P is 8 from the centre, so both get the outside flag,
// with distances 3 and 13.
void TAxisScan::CircleRecords(int32_t i, const TPrusElemRec& rec, uint16_t one, uint16_t inside,
                              uint16_t outside, const TDPoint& c, double R) {
    std::vector<TDPoint> pts;
    for (int32_t k = 0; k < 2 && k < rec.Count; ++k) {
        const TDPoint q = k == 0 ? rec.P : rec.P2;
        if (FootOnSegment(q, rec.B1, rec.B2, AtPoint))
            pts.push_back(q);
    }
    if (pts.size() == 1) {
        Add(pts[0], i, one, U(pts[0]) - U(P));
        return;
    }
    // A point exactly on the circle counts as inside.
    const uint16_t sense = DistDP(P, c) <= std::fabs(R) ? inside : outside;
    for (const TDPoint& q : pts)
        Add(q, i, sense, U(q) - U(P));
}

void TAxisScan::Circle3B(int32_t i, const TDPoint& a, const TDPoint& m, const TDPoint& e) {
    const TPrusElemRec rec = CurveCut(ek_Circle3B, a, m, e);
    const double R = rec.RadiusA;
    // A negative radius swaps all three senses. CircleSR passes fixed flags, the same ones as used
    // here for a positive radius.
    const uint16_t one = R >= 0 ? cfDown : cfUp;
    CircleRecords(i, rec, one, R >= 0 ? cfUp : cfDown, one, rec.CentreA, R);
}

void TAxisScan::CircleSR(const TDPoint& c, double R) {
    TPrusElemRec rec;
    rec.KindA = ek_CircleSR;
    rec.CentreA = c;
    rec.RadiusA = R;
    Ray(rec);
    PrusPrimkyKruznice(rec);
    CircleRecords(0, rec, cfDown, cfUp, cfDown, c, R);
}

// The geometry code of a span sits on its second vertex. An arc uses three vertices and so
// advances i twice: if vertex 1 has code 2, the arc takes 0, 1, 2 and the next span is 2 to 3. A
// circle ends the walk.
void TAxisScan::Run() {
    const int32_t n = El.nVertex();
    auto kind = [&](int32_t i) { return El.GetGeom(i) & 0x0F; };
    if (kind(0) == 4) {
        CircleSR(El.GetXY(0), El.RadiusK());
        return;
    }
    for (int32_t i = 0; i + 1 < n; ++i) {
        const uint8_t g = kind(i + 1);
        try {
            if (g == 2 || g == 3) {
                if (i + 2 >= n)
                    return; // an arc or circle without its third point
                if (g == 3) {
                    Circle3B(i, El.GetXY(i), El.GetXY(i + 1), El.GetXY(i + 2));
                    return;
                }
                Arc(i, El.GetXY(i), El.GetXY(i + 1), El.GetXY(i + 2));
                ++i;
                continue;
            }
        } catch (const EStredKr3B&) {
            // Without a circle through the points nothing is filed; an arc is stepped over whole,
            // so that its second half is not taken for a straight span.
            if (g == 3)
                return;
            ++i;
            continue;
        }
        Straight(i, El.GetXY(i), El.GetXY(i + 1));
    }
}

int32_t AxisCrossings(TElemObj& el, const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa, int32_t along) {
    LeziNa = -1;
    // An element with a positive number that is already in the list is refused, so its crossings
    // are not filed twice. The empty test must precede Run, which reads vertex 0 at once. On
    // success the result is the count of the whole list, not of this element.
    if (!Prus || el.nVertex() == 0 || (el.ElInd > 0 && Prus->FindIDO(el.ElInd)))
        return -1;
    TAxisScan(el, P, *Prus, LeziNa, along).Run();
    return Prus->Count();
}

} // namespace

int32_t TElemObj::PrusRovnoOsaX(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa) {
    return AxisCrossings(*this, P, Prus, LeziNa, 0);
}

int32_t TElemObj::PrusRovnoOsaY(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa) {
    return AxisCrossings(*this, P, Prus, LeziNa, 1);
}

// Unlike the axis scans, this files unsigned distances and no flags, leaves LeziNa at -1 and does
// not look for the element in the list first.
int32_t TElemObj::PrusBodSmer(const TDPoint& P, TPrusRovOsXObj* Prus, int32_t& LeziNa, double Smer) {
    LeziNa = -1;
    if (!Prus || nVertex() == 0)
        return -1;
    constexpr double u = 1.0;
    const TDRect lim = GetLimits();
    // The search runs h to each side of P, half the diagonal of the extents plus 2. For extents of
    // 6 by 8 that is 5 + 2 = 7, so a crossing farther than 7 from P is not found.
    const double h = std::hypot(lim.X2 - lim.X1, lim.Y2 - lim.Y1) / 2 + 2 * u;
    const TDPoint s1 = PolarniBod(P, {-h, Smer}), s2 = PolarniBod(P, {h, Smer});
    const TDRect search{std::min(s1.X, s2.X) - u, std::min(s1.Y, s2.Y) - u, std::max(s1.X, s2.X) + u,
                        std::max(s1.Y, s2.Y) + u};
    TObjSelect w;
    std::memset(static_cast<void*>(&w), 0, sizeof w);
    w.Source = Prus->wint.e1.Source;
    w.Data.IDO4 = ElInd;
    w.Data.P[1] = UndefDPoint;
    w.Data.KK = {8, 0};

    // Points already recorded for this element: spans meeting at a vertex both hit it, and two hits within
    // SameDistance are one crossing. Positions are compared, not distances: hits of two spans on opposite
    // sides of P lie at the same distance and are two crossings.
    std::vector<TDPoint> hits;
    // The first hit wins: a crossing at a shared vertex keeps the index of the earlier span. The
    // hits are shared by all rings of the element.
    auto record = [&](const TDPoint& q, int32_t index) {
        for (const TDPoint& h : hits)
            if (DistDP(h, q) <= SameDistance)
                return;
        hits.push_back(q);
        w.Data.P[0] = q;
        SetCrossing(w, index, 0, float(DistDP(P, q)));
        Prus->AppendRecord(&w);
    };
    auto span = [&](TPrusElemRec& rec, const TDRect& box, int32_t index) {
        // A cheap rejection before the exact cut. The margin gives level and upright spans, whose
        // boxes have no thickness, some width.
        if (!DRectsOverlap({box.X1 - u, box.Y1 - u, box.X2 + u, box.Y2 + u}, search))
            return;
        rec.KindB = ek_Segment;
        rec.B1 = s1;
        rec.B2 = s2;
        PrusDvouElem(rec);
        // Straight spans cross properly with kind 3 (on both); for curves the kind holds a bit for each
        // point that lies on the search line and on the curve.
        if (rec.KindA == ek_Segment) {
            if (rec.Kind == 3 && rec.Count >= 1)
                record(rec.P, index);
            return;
        }
        if ((rec.Kind & 1) && rec.Count >= 1)
            record(rec.P, index);
        if ((rec.Kind & 2) && rec.Count >= 2)
            record(rec.P2, index);
    };
    auto walk = [&](const TElemObj& line) {
        const int32_t n = line.nVertex();
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t g0 = line.GetGeom(i) & 0x0F;
            TPrusElemRec rec;
            try {
                // Tested before the check for a following vertex, because a circle given by centre
                // and radius needs just one.
                if (g0 == 4) {
                    const TDPoint c = line.GetXY(i);
                    const double R = std::fabs(line.RadiusK());
                    rec.KindA = ek_CircleSR;
                    rec.CentreA = c;
                    rec.RadiusA = R;
                    span(rec, {c.X - R, c.Y - R, c.X + R, c.Y + R}, i);
                    continue;
                }
                if (i + 1 >= n)
                    break;
                const uint8_t g = line.GetGeom(i + 1) & 0x0F;
                const TDPoint a = line.GetXY(i), b = line.GetXY(i + 1);
                if ((g == 2 || g == 3) && i + 2 < n) {
                    const TDPoint e = line.GetXY(i + 2);
                    // The geometry code is stored as the element kind unchanged, so the two
                    // numberings must agree for 2 and 3.
                    rec.KindA = g;
                    rec.A1 = a;
                    rec.A2 = b;
                    rec.A3 = e;
                    TDRect box;
                    double R = 0;
                    TDPoint c;
                    if (g == 2)
                        LimitOblouk3B(a, b, e, box, R, c);
                    else
                        LimitKruznice3B(a, b, e, box, R, c);
                    span(rec, box, i);
                    ++i;
                    continue;
                }
                // Other codes give nothing here, whereas Run treats whatever is not a curve as
                // straight.
                if (g == 1 || g == 5) {
                    rec.KindA = ek_Segment;
                    rec.A1 = a;
                    rec.A2 = b;
                    span(rec, {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)}, i);
                }
            } catch (const EStredKr3B&) {
                // No circle through the points: the span gives nothing.
            }
        }
    };
    const uint8_t t = TypEl() & 0x7F;
    if (t == 6 || t == 111 || t == 115 || t == 121) {
        walk(*this);
    } else if (t == 114 || t == 123) {
        for (const auto& ring : Rings())
            walk(*TElemObj::CreateFromPel(Own, ring));
    }
    return Prus->Count();
}

} // namespace tarvo
