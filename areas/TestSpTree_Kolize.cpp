// The pair tests of the line check: two lines (or a line with itself) sub-element by sub-element, through
// the program's intersection routine: crossings, touches, joined ends, duplicates and close vertices.
#include "areas/TestSpTree.h"

#include "display/GdsResFont.h" // GdsFontLib
#include "foundation/DAGeom.h"
#include "foundation/SIGLIB.h" // DRectOfPoints, DRectsOverlap, InflateDRect
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // GeoKind
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace tarvo {

// A straight segment, an arc through three points or a full circle (P[0] its centre, R its radius) of a line;
// Idx its first vertex.
struct TestSpRObj::TSub {
    TDPoint P[3]; // first, so that the packed points lie aligned
    int32_t Kind = ek_Segment;
    int32_t Idx = 0;
    int32_t Last = 0; // its last vertex
    bool FSt = false, FKo = false;
    double R = 0;

    const TDPoint& End() const { return Kind == ek_Arc3B ? P[2] : P[1]; }
    TDRect Box(double grow) const {
        if (Kind == ek_CircleSR)
            return {P[0].X - R - grow, P[0].Y - R - grow, P[0].X + R + grow, P[0].Y + R + grow};
        return InflateDRect(DRectOfPoints(P, Kind == ek_Arc3B ? 3 : 2), grow);
    }
};

namespace {

constexpr double KolTol = 1.5 * 0.005;   // a common point at a vertex
constexpr uint16_t SpKK = 8;             // the quality code of a computed point
constexpr uint16_t BezKontroly = 0x0001; // head flag: no duplicates and crossings

using TSub = TestSpRObj::TSub;

std::vector<TSub> SubsOf(const TElemObj& el) {
    std::vector<TSub> subs;
    const int32_t n = el.nVertex();
    if (n >= 1 && GeoKind(el.GetGeom(0)) == 4) {
        TSub c;
        c.Kind = ek_CircleSR;
        c.P[0] = c.P[1] = el.GetXY(0);
        c.R = std::fabs(el.RadiusK());
        if (c.R > 0)
            subs.push_back(c);
        return subs;
    }
    if (n < 2)
        return subs;
    for (int32_t i = 0; i + 1 < n;) {
        TSub s;
        s.Idx = i;
        const uint8_t kind = GeoKind(el.GetGeom(i + 1));
        if ((kind == 2 || kind == 3) && i + 2 < n) {
            s.Kind = ek_Arc3B;
            s.P[0] = el.GetXY(i);
            s.P[1] = el.GetXY(i + 1);
            s.P[2] = el.GetXY(i + 2);
            s.Last = i + 2;
        } else {
            s.P[0] = el.GetXY(i);
            s.P[1] = el.GetXY(i + 1);
            s.Last = i + 1;
        }
        s.FSt = i == 0;
        s.FKo = s.Last == n - 1;
        i = s.Last;
        subs.push_back(s);
    }
    return subs;
}

// Position code of a common point on a sub-element: 3 its first vertex, 4 its last, 5 an arc's middle,
// 7 inside a segment, inside an arc 6 + the part the routine reports (0 without one).
int32_t CodeOf(const TSub& s, const TDPoint& p, int32_t part) {
    if (s.Kind == ek_CircleSR)
        return 7; // a circle has no vertices on it
    if (DistDP(p, s.P[0]) < KolTol)
        return 3;
    if (DistDP(p, s.End()) < KolTol)
        return 4;
    if (s.Kind != ek_Arc3B)
        return 7;
    if (DistDP(p, s.P[1]) < KolTol)
        return 5;
    return part >= 1 && part <= 4 ? 6 + part : 0;
}

// A point the routine gives lies on the sub-element: within the tolerance of a segment, on the arc by the
// part the routine reports. The segment routine gives the crossing of the two lines and leaves its
// positions unclassified (PosA_P, PosB_P stay 0), so a segment is measured here.
bool OnSub(const TSub& s, const TDPoint& p, int32_t part) {
    if (s.Kind == ek_Arc3B)
        return part == 1 || part == 2;
    if (s.Kind == ek_CircleSR)
        return std::fabs(DistDP(p, s.P[0]) - s.R) < KolTol;
    const double len = DistDP(s.P[0], s.P[1]);
    if (len <= 0)
        return DistDP(p, s.P[0]) < KolTol;
    const double ux = (s.P[1].X - s.P[0].X) / len, uy = (s.P[1].Y - s.P[0].Y) / len;
    const double t = (p.X - s.P[0].X) * ux + (p.Y - s.P[0].Y) * uy;
    const double o = (p.Y - s.P[0].Y) * ux - (p.X - s.P[0].X) * uy;
    return std::fabs(o) < KolTol && t > -KolTol && t < len + KolTol;
}

bool LineEnd(const TSub& s, int32_t code) {
    return (code == 3 && s.FSt) || (code == 4 && s.FKo);
}

bool VertexCode(int32_t code) {
    return code == 3 || code == 4;
}

// Cadastral boundaries: the role bits of the first word of the feature's topology mask.
bool Boundary(const TFeatureRec& f) {
    return f.MskT.w1() & 0x7F;
}

enum : int32_t { ExemptA = 1, ExemptB = 2 };

TDRect RingBox(const std::vector<TDPoint>& ring) {
    return DRectOfPoints(ring.data(), int32_t(ring.size()));
}

// The edges of a closed frame, each numbered by its first corner.
std::vector<TSub> EdgesOf(const std::vector<TDPoint>& ring) {
    std::vector<TSub> edges;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        TSub e;
        e.P[0] = ring[i];
        e.P[1] = ring[i + 1];
        e.Idx = int32_t(i);
        e.Last = int32_t(i + 1);
        edges.push_back(e);
    }
    return edges;
}

bool Inside(const TDPoint& p, const std::vector<TDPoint>& ring) {
    int32_t onEdge = 0;
    return BodVPolygonu(p, ring.data(), int32_t(ring.size()), onEdge) || onEdge != 0;
}

// The four corners of a text frame of the font library, closed.
std::vector<TDPoint> Rohy(const TRectRam& ram) {
    return {ram[0], ram[2], ram[4], ram[6], ram[0]};
}

// A closed ring of right-angled corners (a frame, or the outline of two stacked frames) moved outwards by m
// along its own edges: each corner by the mitre of its two edges' normals.
void Rozsir(std::vector<TDPoint>& ring, double m) {
    const size_t n = ring.size() - 1;
    double area = 0;
    for (size_t i = 0; i < n; ++i)
        area += ring[i].X * ring[i + 1].Y - ring[i + 1].X * ring[i].Y;
    const double side = area >= 0 ? 1 : -1; // outwards is right of a counter-clockwise edge
    auto normal = [&](const TDPoint& a, const TDPoint& b) {
        const double len = DistDP(a, b);
        return len > 0 ? TDPoint{side * (b.Y - a.Y) / len, -side * (b.X - a.X) / len} : TDPoint{0, 0};
    };
    std::vector<TDPoint> out(ring.size());
    for (size_t i = 0; i < n; ++i) {
        const TDPoint n1 = normal(ring[(i + n - 1) % n], ring[i]), n2 = normal(ring[i], ring[i + 1]);
        const double k = 1 + n1.X * n2.X + n1.Y * n2.Y;
        out[i] = k > 1e-9 ? TDPoint{ring[i].X + m * (n1.X + n2.X) / k, ring[i].Y + m * (n1.Y + n2.Y) / k}
                          : ring[i];
    }
    out[n] = out[0];
    ring = std::move(out);
}

// A point of a finding with no sub-element: at index idx, its distance measured from `from`.
TSub Bod(int32_t idx, const TDPoint& from) {
    TSub s;
    s.P[0] = from;
    s.Idx = idx;
    return s;
}

} // namespace

void TestSpRObj::Spoj(const TElemObj& el, uint16_t bits) {
    FSpojeni[el.ElInd] |= bits;
}

void TestSpRObj::Kolize(const TElemObj& A, const TElemObj& B) {
    const bool la = IsLine(A), lb = IsLine(B);
    const bool fa = IsLabel(A) || IsCentroid(A), fb = IsLabel(B) || IsCentroid(B);
    if (la && lb)
        KolizeLinii(A, B);
    else if ((la && fb) || (fa && lb))
        KolizeLinieRamec(A, B);
    else if (fa && fb && A.ElInd != B.ElInd) {
        // Two texts and two symbols need their stored boxes to meet first; every pair needs its frames' boxes
        // to.
        const uint8_t ta = TypeCode(A.TypEl()), tb = TypeCode(B.TypEl());
        const bool texts = ta == 17 && tb == 17,
                   symbols = (ta == 113 || ta == 120) && (tb == 113 || tb == 120);
        if ((texts || symbols) && !LRectsOverlap(A.eh().LimL, B.eh().LimL))
            return;
        const std::vector<TDPoint> ra = Ramec(A), rb = Ramec(B);
        if (!ra.empty() && !rb.empty() && DRectsOverlap(RingBox(ra), RingBox(rb)))
            KolizeRamcu(A, ra, B, rb);
    }
}

std::vector<TDPoint> TestSpRObj::Ramec(const TElemObj& el) const {
    const uint8_t t = TypeCode(el.TypEl());
    std::vector<TDPoint> ring = t == 17                ? RamecTextu(el)
                                : t == 108 || t == 125 ? RamecPcb(el)
                                : t == 113 || t == 120 ? RamecZnacky(el)
                                : IsCentroid(el)       ? RamecCentroidu(el)
                                                       : std::vector<TDPoint>{};
    if (JePosRamu && !ring.empty())
        Rozsir(ring, PosRamu);
    return ring;
}

std::vector<TDPoint> TestSpRObj::RamecTextu(const TElemObj& el) const {
    const std::string text = el.ElTxt();
    TRectRam ram{};
    if (text.empty() || !GdsFontLib() || !el.TextFrame(ram, text))
        return {};
    return Rohy(ram);
}

std::vector<TDPoint> TestSpRObj::RamecPcb(const TElemObj& el) const {
    TRectRam ram{};
    return FGds->RamecPcb(el, ram) ? Rohy(ram) : std::vector<TDPoint>{};
}

std::vector<TDPoint> TestSpRObj::RamecZnacky(const TElemObj& el) const {
    TArrDP8 ram{};
    TDPoint ref;
    if (!GdsFontLib() || !el.GetSymbRam(ram, ref))
        return {};
    return {ram[0], ram[1], ram[2], ram[3], ram[0]};
}

void TestSpRObj::KolizeLinii(const TElemObj& A, const TElemObj& B) {
    const bool same = A.ElInd == B.ElInd;
    if (same && ErrO.FPar.JeVolKon && A.GetIsClosed())
        Spoj(A, SpojenZacatek | SpojenKonec);
    int32_t exempt = 0;
    TFeatureRec fa, fb;
    if (!same && Feature(A, fa) && Feature(B, fb) && Boundary(fa) && Boundary(fb)) {
        if ((fa.MskT.w2() & 0x0200) && (fb.MskT.w2() & 0xFF) >= 64)
            exempt |= ExemptA;
        if ((fb.MskT.w2() & 0x0200) && (fa.MskT.w2() & 0xFF) >= 64)
            exempt |= ExemptB;
    }
    const std::vector<TSub> sa = SubsOf(A);
    const std::vector<TSub> sb = same ? sa : SubsOf(B);
    for (size_t i = 0; i < sa.size(); ++i)
        for (size_t j = same ? i + 1 : 0; j < sb.size(); ++j)
            TestUseku(A, sa[i], B, sb[j], exempt);
}

bool TestSpRObj::TestUseku(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b,
                           int32_t exempt) {
    const double grow = ErrO.FPar.BlBoD;
    if (!DRectsOverlap(a.Box(grow), b.Box(grow)))
        return false;
    const TTestSpojParam& p = ErrO.FPar;
    if (p.JePruse || p.JeDupl || p.JeVolKon) {
        TPrusElemRec rec;
        rec.KindA = a.Kind;
        rec.KindB = b.Kind;
        rec.A1 = a.P[0];
        rec.A2 = a.P[1];
        rec.A3 = a.P[2];
        rec.B1 = b.P[0];
        rec.B2 = b.P[1];
        rec.B3 = b.P[2];
        rec.CentreA = a.P[0];
        rec.RadiusA = a.R;
        rec.CentreB = b.P[0];
        rec.RadiusB = b.R;
        PrusDvouElem(rec);
        if (rec.Count > 0)
            Classify(A, a, B, b, exempt, rec);
    }
    if (p.JeBlBo)
        BlizkeBody(A, a, B, b);
    return true;
}

void TestSpRObj::Classify(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b, int32_t exempt,
                          const TPrusElemRec& rec) {
    const TTestSpojParam& p = ErrO.FPar;
    const bool same = A.ElInd == B.ElInd;
    const bool adjacent = same && (a.Last == b.Idx || b.Last == a.Idx);
    const bool unchecked = (A.eh().EFlag & BezKontroly) || (B.eh().EFlag & BezKontroly);
    TDPoint pts[2];
    int32_t partsA[2], partsB[2], count = 0;
    // The routine may give the crossing of the lines through the sub-elements: only common points count.
    for (int32_t k = 0; k < std::min(rec.Count, 2); ++k) {
        const TDPoint p = k == 0 ? rec.P : rec.P2;
        const int32_t pa = k == 0 ? rec.PosA_P : rec.PosA_P2, pb = k == 0 ? rec.PosB_P : rec.PosB_P2;
        if (OnSub(a, p, pa) && OnSub(b, p, pb)) {
            pts[count] = p;
            partsA[count] = pa;
            partsB[count] = pb;
            ++count;
        }
    }
    bool atLineEndB = false, atLineEndA = false;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t ca = CodeOf(a, pts[k], partsA[k]), cb = CodeOf(b, pts[k], partsB[k]);
        // A line end that touches another line within the tolerance is joined.
        if (LineEnd(a, ca))
            Spoj(A, ca == 3 ? SpojenZacatek : SpojenKonec);
        if (LineEnd(b, cb))
            Spoj(B, cb == 3 ? SpojenZacatek : SpojenKonec);
        atLineEndA |= LineEnd(a, ca);
        atLineEndB |= LineEnd(b, cb);
    }
    if (unchecked)
        return;
    if ((rec.Flags & pe_Collinear) && count >= 2) {
        if (!p.JeDupl || ((exempt & ExemptA) && atLineEndB) || ((exempt & ExemptB) && atLineEndA))
            return;
        const bool identical = (DistDP(a.P[0], b.P[0]) < KolTol && DistDP(a.End(), b.End()) < KolTol) ||
                               (DistDP(a.P[0], b.End()) < KolTol && DistDP(a.End(), b.P[0]) < KolTol);
        if (identical && exempt != 0)
            return;
        Duplicita(A, a, B, b, pts[0]);
        return;
    }
    if (!p.JePruse || adjacent)
        return;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t ca = CodeOf(a, pts[k], partsA[k]), cb = CodeOf(b, pts[k], partsB[k]);
        const bool vertices = VertexCode(ca) && VertexCode(cb);
        if (vertices && LineEnd(a, ca) && LineEnd(b, cb))
            continue; // two line ends joined in a node
        if ((exempt & ExemptA) && (LineEnd(b, cb) || vertices))
            continue;
        if ((exempt & ExemptB) && (LineEnd(a, ca) || vertices))
            continue;
        Pruseck(A, a, ca, B, b, cb, pts[k]);
    }
}

// The centroid's label as a closed frame: the number's four corners, with a sub-number the eight corners of
// both lines; none without a font library.
std::vector<TDPoint> TestSpRObj::RamecCentroidu(const TElemObj& el) const {
    if (!GdsFontLib())
        return {};
    TWorkCentrRecM m;
    const_cast<TElemObj&>(el).CentrToMem(m, 0, 0, FGds->TextFaktor); // writes m alone
    if (m.txhm.empty())
        return {};
    std::vector<TDPoint> ring = {m.txrhm[0], m.txrhm[2], m.txrhm[4], m.txrhm[6]};
    if (!m.txdm.empty())
        ring.insert(ring.end(), {m.txrdm[4], m.txrdm[6], m.txrdm[0], m.txrdm[2]});
    ring.push_back(ring.front());
    return ring;
}

// A line against a label's frame: the frame's edges against the line's sub-elements whose boxes meet the
// frame's; when they give no crossing, the line's vertices inside the frame.
void TestSpRObj::KolizeLinieRamec(const TElemObj& A, const TElemObj& B) {
    const bool lineA = IsLine(A);
    const TElemObj& line = lineA ? A : B;
    const TElemObj& label = lineA ? B : A;
    const std::vector<TDPoint> ring = Ramec(label);
    if (ring.empty())
        return;
    const TDRect box = RingBox(ring);
    const std::vector<TSub> edges = EdgesOf(ring);
    const int32_t before = ErrO.Pruser->Count();
    for (const TSub& s : SubsOf(line)) {
        if (!DRectsOverlap(s.Box(0), box))
            continue;
        for (const TSub& e : edges)
            lineA ? TestUseku(A, s, B, e, 0) : TestUseku(A, e, B, s, 0);
    }
    if (!ErrO.FPar.JePruse || ErrO.Pruser->Count() != before)
        return;
    for (int32_t i = 0; i < line.nVertex(); ++i) {
        const TDPoint v = line.GetXY(i);
        if (!Inside(v, ring))
            continue;
        const TSub onLine = Bod(i, v), onFrame = Bod(0, ring[0]);
        lineA ? Pruseck(A, onLine, 0, B, onFrame, 0, v) : Pruseck(A, onFrame, 0, B, onLine, 0, v);
    }
}

// Two frames: edge against edge; when no edges cross, the corners of one inside the other.
void TestSpRObj::KolizeRamcu(const TElemObj& A, const std::vector<TDPoint>& ra, const TElemObj& B,
                             const std::vector<TDPoint>& rb) {
    const int32_t before = ErrO.Pruser->Count();
    const std::vector<TSub> ea = EdgesOf(ra), eb = EdgesOf(rb);
    for (const TSub& a : ea)
        for (const TSub& b : eb)
            TestUseku(A, a, B, b, 0);
    if (!ErrO.FPar.JePruse || ErrO.Pruser->Count() != before)
        return;
    if (RohyUvnitr(A, ra, B, rb) == 0)
        RohyUvnitr(B, rb, A, ra);
}

int32_t TestSpRObj::RohyUvnitr(const TElemObj& X, const std::vector<TDPoint>& rx, const TElemObj& Y,
                               const std::vector<TDPoint>& ry) {
    int32_t n = 0;
    for (size_t i = 0; i + 1 < rx.size(); ++i)
        if (Inside(rx[i], ry)) {
            Pruseck(X, Bod(int32_t(i), rx[i]), 0, Y, Bod(0, ry[0]), 0, rx[i]);
            ++n;
        }
    return n;
}

void TestSpRObj::Pruseck(const TElemObj& A, const TSub& a, int32_t ca, const TElemObj& B, const TSub& b,
                         int32_t cb, const TDPoint& p) {
    TIntersectObj& list = *ErrO.Pruser;
    auto half = [&](TObjSelect& s, const TElemObj& el, const TSub& sub, int32_t code) {
        Nalez(s, el, p, SpKK);
        SetSelPart(s, sub.Idx);
        // Along a circle: the arc from its east point counter-clockwise.
        constexpr double Kruh = 2 * std::numbers::pi;
        const double along =
            sub.Kind == ek_CircleSR
                ? sub.R * std::fmod(std::atan2(p.Y - sub.P[0].Y, p.X - sub.P[0].X) + Kruh, Kruh)
                : DistDP(sub.P[0], p);
        SetSelS(s, float(along));
        TFeatureRec f;
        const bool feat = Feature(el, f);
        const uint16_t tail[3] = {uint16_t(code), el.IdfEl(), uint16_t(feat ? f.TopN : 0)};
        std::memcpy(s.Data.Variant + 8, tail, sizeof tail);
        s.Data.Variant[14] = feat ? f.Typ : 0;
    };
    half(list.wint.e1, A, a, ca);
    half(list.wint.e2, B, b, cb);
    list.AppendRecord(&list.wint);
    list.Post();
}

void TestSpRObj::Duplicita(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b,
                           const TDPoint& p) {
    TObjSelectMem& list = *ErrO.Dupl;
    TObjSelect& s = Nalez(list.wint.e1, A, p, SpKK);
    const int32_t tail[3] = {B.ElInd, a.Idx, b.Idx};
    std::memcpy(s.Data.Variant, tail, sizeof tail);
    list.AppendRecord(&s);
    list.Post();
}

void TestSpRObj::BlizkeBody(const TElemObj& A, const TSub& a, const TElemObj& B, const TSub& b) {
    auto same = [](const TDPoint& u, const TDPoint& v) { return u.X == v.X && u.Y == v.Y; };
    if (same(a.P[0], b.P[0]) || same(a.P[0], b.End()) || same(a.End(), b.P[0]) || same(a.End(), b.End()))
        return;
    const bool sa = a.Kind == ek_Segment, sb = b.Kind == ek_Segment;
    if (sa && sb) {
        for (const TDPoint& v : {b.P[0], b.P[1]})
            BodKUsecce(B, v, a.P[0], a.P[1]);
        for (const TDPoint& v : {a.P[0], a.P[1]})
            BodKUsecce(A, v, b.P[0], b.P[1]);
    } else if (a.Kind == ek_CircleSR || b.Kind == ek_CircleSR) {
        // The other's end vertices against the circle line.
        const bool ca = a.Kind == ek_CircleSR;
        const TElemObj& other = ca ? B : A;
        const TSub &c = ca ? a : b, &o = ca ? b : a;
        if (o.Kind != ek_CircleSR)
            for (const TDPoint& v : {o.P[0], o.End()})
                BodKKruznici(other, v, c);
    } else if (sa != sb) {
        // The arc's three points against the segment, the segment's ends against the arc.
        const TElemObj &S = sa ? A : B, &R = sa ? B : A;
        const TSub &s = sa ? a : b, &r = sa ? b : a;
        for (const TDPoint& v : r.P)
            BodKUsecce(R, v, s.P[0], s.P[1]);
        for (const TDPoint& v : {s.P[0], s.P[1]})
            BodKOblouku(S, v, r);
    }
}

// A vertex of owner closer than the close-point distance to the circle line; the last close X is forgotten.
void TestSpRObj::BodKKruznici(const TElemObj& owner, const TDPoint& v, const TSub& circle) {
    double dist = 0;
    TDPoint foot;
    BodNaKruznici(circle.P[0], circle.R, v, dist, foot);
    if (std::fabs(dist) >= ErrO.FPar.BlBoD)
        return;
    BlizkyBod(owner, v, foot);
    FLastBlX = -1.1e199;
}

// A vertex of owner closer than the close-point distance to the arc's circle where its nearest circle point
// lies on the arc; a vertex at the X of the last such finding is not tested again.
void TestSpRObj::BodKOblouku(const TElemObj& owner, const TDPoint& v, const TSub& arc) {
    if (v.X == FLastBlX)
        return;
    double dist = 0;
    int32_t pos = 3;
    TDPoint foot;
    BodNaOblouku3B(arc.P[0], arc.P[1], arc.P[2], v, dist, pos, foot);
    if (pos == 3 || std::fabs(dist) >= ErrO.FPar.BlBoD)
        return;
    BlizkyBod(owner, v, foot);
    FLastBlX = v.X;
}

// A vertex of owner closer than the close-point distance to the segment p1–p2.
void TestSpRObj::BodKUsecce(const TElemObj& owner, const TDPoint& v, const TDPoint& p1, const TDPoint& p2) {
    const double d = ErrO.FPar.BlBoD;
    const double len = DistDP(p1, p2);
    if (len <= 0)
        return;
    const double ux = (p2.X - p1.X) / len, uy = (p2.Y - p1.Y) / len;
    const double t = (v.X - p1.X) * ux + (v.Y - p1.Y) * uy;
    const double o = (v.Y - p1.Y) * ux - (v.X - p1.X) * uy;
    if (std::fabs(o) >= d)
        return;
    TDPoint nearest{p1.X + t * ux, p1.Y + t * uy};
    if (t < 0)
        nearest = p1;
    else if (t > len)
        nearest = p2;
    if ((t < 0 || t > len) && DistDP(v, nearest) > d)
        return;
    BlizkyBod(owner, v, nearest);
}

void TestSpRObj::BlizkyBod(const TElemObj& owner, const TDPoint& v, const TDPoint& nearest) {
    TObjSelectMem& list = *ErrO.BlBo;
    TObjSelect& s = Nalez(list.wint.e1, owner, v, SpKK);
    const TLRect at = FGds->Repos()->ToLimL({nearest.X, nearest.Y, nearest.X, nearest.Y});
    const int32_t tail[2] = {at.X1, at.Y1};
    std::memcpy(s.Data.Variant, tail, sizeof tail);
    list.AppendRecord(&s);
    list.Post();
}

} // namespace tarvo
