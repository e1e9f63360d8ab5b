// Polygons of closed lines and areas: the vertex table of a ring, the quality of its corners with the
// intermediate points of straight edges left out, the parts' areas and perimeters, their totals handed to
// the element, and the area protocol.
#include "store/DWorkObj_Polyg.h"

#include "display/DgData.h" // TGDSource::BodyNaPrimce
#include "foundation/DAGeom.h"
#include "foundation/DMath.h" // RoundToPow10
#include "platform/Format.h"
#include "pointlists/DGseRoot.h" // MezniOdchylkaVymery
#include "store/DWorkObj.h"
#include "store/DWorkObj_Geom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

// Builds the polygon of a closed line or an area and derives its areas, perimeter and quality.
// TPolygObj::InitPolygObj walks the rings of the element; AddCast has a TCastPolygObj read each
// ring from its raw record, judge its corners and measure it, then merges the result into st0.
// TElemObj::ComputeArea drives this and copies the totals into the element, while the Tisk methods
// print from the parts of the last build. Order matters inside a part: the summary is initialised
// first, and the straight-edge marks are set before the area, which may leave the marked points
// out.
constexpr double PolygPi = std::numbers::pi;
// Points nearer than this to the line of their neighbours lie on a straight edge.
constexpr double StraightTol = 0.01;
// Bounds the repeated marking; a ring still changing after the last pass keeps the marks it has by
// then.
constexpr int32_t MaxKvalPasses = 7;
// Rings with more vertices than this skip the before/after comparison and stop only when nothing
// asks for another pass.
constexpr int32_t MaxComparedFlags = 255;

// Codes 2 and 3 mark vertices of arcs and of circles given by three points, 4 a circle given by
// one vertex and a radius. Such vertices are never straight-edge points.
bool IsArcOrCircle(uint8_t g) {
    return g == 2 || g == 3 || g == 4;
}

// Compares the raw bytes of the point numbers, so a ring counts as repeating its first vertex by
// number, not by coordinates.
bool SameNumber(const TCisloBoduKM& a, const TCisloBoduKM& b) {
    return std::equal(std::begin(a.Raw), std::end(a.Raw), std::begin(b.Raw));
}

// A vertex of the working table of the straight-edge marking.
struct TKvalVert {
    // Keeps the link to the vertex table after the working table has been rotated.
    int32_t index = 0; // in the vertex table
    uint8_t g = 0;
    TDPoint p;
    int32_t tp = 0;
    bool a = false; // near the line of its neighbours
    bool b = false; // too far from the line of its run's corners
};

// Marks the intermediate points of straight edges: w = 1 on the vertices of vv that lie on a straight edge
// between two corners, unless the edge bends there beyond the tolerance and their classes say it counts.
void MarkStraightPoints(TLyxDVert_2NDA& vv, int32_t n) {
    // m counts the different vertices: a closing vertex that repeats the first is left out here
    // and gets its mark at the end.
    int32_t m = n;
    const bool repeated = m > 1 && SameNumber(vv[0].cbN, vv[size_t(m - 1)].cbN);
    if (repeated)
        --m;
    // With fewer than four different vertices nothing is marked.
    if (m < 4)
        return;
    std::vector<TKvalVert> t(static_cast<size_t>(m));
    for (int32_t i = 0; i < m; ++i)
        t[size_t(i)] = {i, vv[size_t(i)].g, vv[size_t(i)].XYD, vv[size_t(i)].tp};

    // The first vertex must be a corner.
    for (int32_t turns = 0;; ++turns) {
        // Vertex 0 is tested against its two neighbours, the last and the second vertex. If these
        // coincide there is no line to measure from, and vertex 0 is taken as a corner.
        const TKvalVert &last = t.back(), &second = t[1];
        if (IsArcOrCircle(second.g) || (last.p.X == second.p.X && last.p.Y == second.p.Y))
            break;
        if (DistToLine(t[0].p, last.p, second.p) >= StraightTol)
            break;
        // After m turns no corner has turned up, as on a finely divided flat curve; no vertex is
        // marked then.
        if (turns >= m)
            return;
        // Turns the table by one place, so the last vertex becomes the first and is tested next.
        std::rotate(t.rbegin(), t.rbegin() + 1, t.rend());
    }
    auto next = [&](int32_t b) { return b + 1 < m ? b + 1 : 0; };
    // First guess from the direct neighbours alone. Vertex 0 keeps a = false, which gives the runs
    // below a fixed start and end. The successor's code counts too, because it tells whether the
    // edge leaving the vertex is curved.
    for (int32_t b = 1; b < m; ++b) {
        const TKvalVert& nx = t[size_t(next(b))];
        t[size_t(b)].a = !IsArcOrCircle(t[size_t(b)].g) && !IsArcOrCircle(nx.g) &&
                         DistToLine(t[size_t(b)].p, t[size_t(b - 1)].p, nx.p) < StraightTol;
    }

    // The marks of each vertex before a pass, packed as bit 0 for a and bit 1 for b.
    std::vector<uint8_t> before;
    for (int32_t pass = 0; pass < MaxKvalPasses; ++pass) {
        if (m <= MaxComparedFlags) {
            before.clear();
            for (const TKvalVert& v : t)
                before.push_back(uint8_t(v.a | v.b << 1));
        }
        bool again = false;
        // Runs of marked vertices between the corners b and g (vertex 0 is a corner).
        for (int32_t b = 0; b < m;) {
            int32_t first = b + 1;
            if (first >= m || !t[size_t(first)].a) {
                ++b;
                continue;
            }
            // The run covers first to g - 1. When it reaches the end of the table its closing
            // corner is vertex 0.
            int32_t g = first;
            while (g < m && t[size_t(g)].a)
                ++g;
            const TDPoint pb = t[size_t(b)].p, pg = t[size_t(g < m ? g : 0)].p;
            bool anyB = false, allUpTo5 = true, someBelow5 = false;
            for (int32_t k = first; k < g; ++k) {
                TKvalVert& v = t[size_t(k)];
                // Small bends can add up. With points at X 0, 10, 20, 30, 40 and Y 0, 0.015, 0.02,
                // 0.015, 0, each inner point is only 0.005 off its neighbours' line, yet 0.015 or
                // 0.02 off the line from corner to corner, so all three get b.
                v.b = DistToLine(v.p, pb, pg) >= StraightTol;
                anyB |= v.b;
                allUpTo5 &= v.tp <= 5;
                someBelow5 |= v.tp < 5;
            }
            if (anyB) {
                for (int32_t k = first; k < g; ++k) {
                    TKvalVert& v = t[size_t(k)];
                    // In a bent run the points of class below 5 become corners. If no class
                    // exceeds 5, the whole run is released at once and needs no further pass.
                    if (allUpTo5 || v.tp < 5)
                        v.a = v.b = false;
                }
                // New corners split the run, so the remaining points must be measured again. If
                // the three points above have classes 6, 3 and 6, the middle one becomes a corner;
                // in the next pass the outer two are 0.005 off the shorter lines and stay marked.
                again |= !allUpTo5 && someBelow5;
            }
            b = g;
        }
        if (!again)
            break;
        if (m <= MaxComparedFlags) {
            bool changed = false;
            for (size_t k = 0; k < t.size(); ++k)
                changed |= before[k] != uint8_t(t[k].a | t[k].b << 1);
            if (!changed)
                break;
        }
    }
    // A point that kept b is not marked: it departs from the straight line and counts as a corner.
    for (const TKvalVert& v : t)
        if (v.a && !v.b)
            vv[size_t(v.index)].w = 1;
    // The closing vertex stands at index m and must carry the same mark as the first, or the same
    // point would be judged twice in different ways.
    if (repeated)
        vv[size_t(m)].w = vv[0].w;
}

} // namespace

void TElemObj::PolygFromPel(std::span<const uint8_t> elp, int32_t& n, TLyxDVert_2NDA& vv, int32_t& nGpuPol,
                            int32_t& nPol) const {
    // The outputs are reset before the checks, so a record that is not taken leaves an empty table
    // and zero counts.
    n = nPol = nGpuPol = 0;
    vv.clear();
    // Only line records have a vertex table; the rings of an area are such records.
    if (elp.size() < size_t(ElemHeadLen) || (elp[0] & TypDeleted) || !IsLineType(TypeCode(elp[0])))
        return;
    TLineBodyView v;
    if (!PelView(elp, v))
        return;
    n = v.n;
    vv.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        TLyxDVert_2N& d = vv[size_t(i)];
        GetDVertN_Pel(elp, d, i);
        // An undefined Y stands for a missing position point. Bit 0x8000 of StatV records its
        // presence, and only such vertices can count into nGpuPol, so nGpuPol never exceeds nPol.
        if (d.XYDpol.Y != UndefCoord) {
            ++nPol;
            d.StatV |= 0x8000;
            nGpuPol += d.tp < 4;
        } else {
            d.StatV &= 0x7FFF;
        }
    }
}

void TElemObj::PolygToKvalV(TLyxDVert_2NDA& vvA, int32_t n, TPolygPloRec0& stC) const {
    n = std::clamp<int32_t>(n, 0, int32_t(vvA.size()));
    const TSezTyp t = RepXY();
    // The quality limits span the vertices on straight edges as well, unlike the evaluation below.
    for (int32_t i = 0; i < n; ++i)
        KKSpan(t, vvA[size_t(i)].KK, stC.MinKK, stC.MaxKK);
    MarkStraightPoints(vvA, n);
    for (int32_t i = 0; i < n; ++i) {
        const TLyxDVert_2N& d = vvA[size_t(i)];
        // A point of class 5 or worse is excused only on a straight edge. Classes 3, 4, 6, 3 with
        // the 6 on a straight edge give MaxTp 4 and leave KvalV alone; with the 6 at a corner they
        // give MaxTp 6 and KvalV 0.
        if (d.tp >= 5) {
            if (d.w != 0)
                continue;
            stC.KvalV = 0;
        }
        stC.MaxTp = std::max<int32_t>(stC.MaxTp, d.tp);
    }
}

void TElemObj::AreaFromStC(const TPolygPloRec0& s) {
    // Without an evaluated class the element keeps its present limits, length and class;
    // ComputeArea assigns the areas itself.
    if (s.MaxTp <= 0)
        return;
    FElMiKK = s.MinKK;
    FElMaKK = s.MaxKK;
    FLength = s.Obvod;
    FArea = s.Plo;
    FAreaPol = s.PloGpu;
    FkkMax = s.MaxTp;
    FJeAreaPol = s.JePolArea;
}

// Returns the area from the position points unless the quality failed (KvalV 0), then the one from
// the image points; 0 when no polygon can be built.
double TElemObj::ComputeArea() {
    FArea = FAreaPol = 0;
    FJeAreaPol = noXYpol;
    FkkMax = 0;
    ClearMiMaKK();
    std::unique_ptr<TPolygObj> own;
    // An element in a store uses the store's shared polygon object, so the call replaces whatever
    // polygon was built there before.
    TPolygObj* pol = Own ? &Own->PolygObj() : (own = std::make_unique<TPolygObj>(nullptr)).get();
    double area = 0;
    if (pol->InitPolygObj(this) == 0) {
        const TPolygPloRec0& s = pol->st0;
        AreaFromStC(s);
        FArea = s.Plo;
        FAreaPol = s.PloGpu;
        FJeAreaPol = s.JePolArea;
        area = s.KvalV != 0 ? s.PloGpu : s.Plo;
    }
    // The flag is cleared even when the polygon could not be built.
    ElStat &= uint16_t(~esArea);
    return area;
}

// Parts

TCastPolygObj::TCastPolygObj(TPolygObj* own) : FOwn(own) {}

void TCastPolygObj::Clear() {
    vvA.clear();
    vvAX.clear();
    sta = {};
}

void TCastPolygObj::CastFromPel(std::span<const uint8_t> pel, int32_t k) {
    Clear();
    // Needed after Clear, whose zeroed summary has KvalV 0 and would read as a failed quality.
    FOwn->InitPolygPloRec0(sta.stC);
    sta.iCast = k;
    const TElemObj* el = FOwn->FLinO;
    if (!el)
        return;
    el->PolygFromPel(pel, sta.nVe, vvA, sta.nGpuPol, sta.nPol);
    const int32_t n = sta.nVe;
    if (n > 0) {
        const TLyxDVert_2N &first = vvA[0], &last = vvA[size_t(n - 1)];
        // A ring is closed when its ends coincide in the image, when it is a single circle vertex,
        // or when its second vertex belongs to a three-point circle.
        sta.JeUza = (first.XYD.X == last.XYD.X && first.XYD.Y == last.XYD.Y) || (n == 1 && first.g == 4) ||
                    (n > 1 && vvA[1].g == 3);
    }
    // Asks for more than position points: each vertex must also have a class below 4. ListPoint
    // relies on this to choose the coordinates for the edge lengths.
    sta.JeP = FOwn->je2 && n == sta.nGpuPol;
    TPolygPloRec0& s = sta.stC;
    if (n > 0 && sta.nGpuPol == n)
        s.JePolArea = IsGpu;
    else if (n > 0 && sta.nPol == n)
        s.JePolArea = NoGpu;
    else if (sta.nPol > 0)
        s.JePolArea = mixPolObr;
    // A land take in progress evaluates no quality.
    if (!ReposPorts().beziZpracZaboru)
        el->PolygToKvalV(vvA, n, s);
    ComputeArea();
    s.Obvod = 0;
    for (int32_t i = 0; i < n; ++i)
        s.Obvod += SegmentLength(i);
}

bool TCastPolygObj::CircleArea(const TDPoint& a, const TDPoint& b, const TDPoint& c, double& area) {
    TDPoint centre;
    double r = 0;
    if (!Circle3(a, b, c, centre, r))
        return false;
    // The area takes the sign of the radius, as the ring areas carry a sign too.
    area = Sign1(r) * PolygPi * r * r;
    return true;
}

// The vertex count stays as it was: the copy alone loses the straight-edge points.
void TCastPolygObj::ComputeArea() {
    TPolygPloRec0& s = sta.stC;
    s.Plo = s.PloGpu = 0;
    vvAX = vvA;
    if (vvAX.size() < vvA.size() + 2)
        vvAX.reserve(vvA.size() + 2);
    const TAbstractRepos* store = FOwn->XOwn;
    const TGDSource* gds = store ? store->WGdsSource() : nullptr;
    if (gds && gds->BodyNaPrimce()) {
        std::erase_if(vvAX, [](const TLyxDVert_2N& d) { return d.w != 0; });
        // The removal may have taken the repeated closing vertex, so the ring is closed again with
        // its new first point.
        if (sta.JeUza && !vvAX.empty() &&
            (vvAX.front().XYD.X != vvAX.back().XYD.X || vvAX.front().XYD.Y != vvAX.back().XYD.Y))
            vvAX.push_back(vvAX.front());
    }
    const int32_t n = int32_t(vvAX.size());
    if (n == 0)
        return;
    auto xy = [&](int32_t i) { return vvAX[size_t(i)].XYD; };
    auto pol = [&](int32_t i) {
        const TLyxDVert_2N& d = vvAX[size_t(i)];
        // A vertex without a position point falls back to its image point, so PloGpu can mix both
        // kinds of coordinates.
        return FOwn->je2 && d.XYDpol.Y != UndefCoord ? d.XYDpol : d.XYD;
    };
    if (vvAX[0].g == 4) {
        // A ring of an area element has its radius in the vertex; for a line element the element
        // supplies it.
        const double r = FOwn->jear || !FOwn->FLinO ? vvAX[0].ZD : FOwn->FLinO->RadiusK();
        s.Plo = Sign1(r) * PolygPi * r * r;
        if (sta.nGpuPol == 1)
            s.JePolArea = IsGpu;
        else if (sta.nPol == 1)
            s.JePolArea = NoGpu;
        s.PloGpu = s.Plo;
        return;
    }
    if (n < 3)
        return;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const uint8_t o = vvAX[size_t(i + 1)].g;
        // Three points define the whole circle, so its area replaces the sum and the remaining
        // vertices are not visited.
        if (o == 3 && i + 2 < n) {
            double a = 0;
            if (CircleArea(xy(i), xy(i + 1), xy(i + 2), a))
                s.Plo = a;
            if (CircleArea(pol(i), pol(i + 1), pol(i + 2), a))
                s.PloGpu = a;
            return;
        }
        if (o == 2 && i + 2 < n) {
            // The same arc is computed twice, side 0 from the image points and side 1 from the
            // position points, because the two may give different circles.
            for (int side = 0; side < 2; ++side) {
                const TDPoint a = side ? pol(i) : xy(i), m = side ? pol(i + 1) : xy(i + 1),
                              e = side ? pol(i + 2) : xy(i + 2);
                double& sum = side ? s.PloGpu : s.Plo;
                // The two chords are summed like straight edges and the segments between chords
                // and arc added to them. When the points give no circle, the chords alone remain.
                sum += Trapez(a, m) + Trapez(m, e);
                TDPoint c;
                double r = 0, s1 = 0, s2 = 0;
                if (Circle3(a, m, e, c, r)) {
                    ArcSweeps(c, r, a, m, e, s1, s2);
                    sum += ArcSegments(r, s1, s2);
                }
            }
            ++i; // the arc's second half is done
            continue;
        }
        s.Plo += Trapez(xy(i), xy(i + 1));
        s.PloGpu += Trapez(pol(i), pol(i + 1));
    }
    // A closed ring has had its last edge in the loop; an open one still needs the edge back to
    // its first vertex.
    if (!sta.JeUza) {
        s.Plo += Trapez(xy(n - 1), xy(0));
        s.PloGpu += Trapez(pol(n - 1), pol(0));
    }
}

TDPoint TCastPolygObj::ListPoint(int32_t i) const {
    const TLyxDVert_2N& d = vvA[size_t(i)];
    return sta.JeP && d.XYDpol.Y != UndefCoord ? d.XYDpol : d.XYD;
}

double TCastPolygObj::SegmentLength(int32_t i) const {
    const int32_t n = sta.nVe;
    const TLyxDVert_2N& d = vvA[size_t(i)];
    // A length belongs to the edge that ends at the vertex, so the first vertex has none unless it
    // is a whole circle.
    if (i == 0) {
        if (d.g != 4)
            return 0;
        const double r = FOwn->jear || !FOwn->FLinO ? d.ZD : FOwn->FLinO->RadiusK();
        return 2 * PolygPi * std::fabs(r);
    }
    auto p = [&](int32_t k) { return ListPoint(k); };
    double first = 0, second = 0;
    switch (d.g) {
    case 2:
        // Bit 0x02 marks the middle point of an arc, which takes the first half; the end point
        // takes the second half of the same three points. Without enough neighbours the chord is
        // used.
        if ((d.Atr.Atr_S & 0x02) && i + 1 < n) {
            UhlyOblouk3B(p(i - 1), p(i), p(i + 1), first, second);
            return first;
        }
        if (i >= 2) {
            UhlyOblouk3B(p(i - 2), p(i - 1), p(i), first, second);
            return second;
        }
        return DistDP(p(i - 1), p(i));
    case 3:
        // With vertices 0 to 3, vertex 1 takes the first part of arc 0-1-2, vertex 2 the first
        // part of arc 1-2-3 and vertex 3 its second part. Later vertices add nothing.
        if (i <= 2 && i + 1 < n) {
            UhlyOblouk3B(p(i - 1), p(i), p(i + 1), first, second);
            return first;
        }
        if (i == 3) {
            UhlyOblouk3B(p(1), p(2), p(3), first, second);
            return second;
        }
        return i > 3 ? 0 : DistDP(p(i - 1), p(i));
    default:
        return DistDP(p(i - 1), p(i));
    }
}

void TCastPolygObj::TiskVrcholy(std::vector<std::string>& st) const {
    using platform::Format;
    const int32_t dm = FOwn->DesM;
    const TElemObj* el = FOwn->FLinO;
    for (int32_t i = 0; i < sta.nVe && size_t(i) < vvA.size(); ++i) {
        const TLyxDVert_2N& d = vvA[size_t(i)];
        std::string line = Format("%12s %d %11.*f %12.*f", {el ? el->TiskCb(d.cbN) : std::string(),
                                                            int(d.Atr.geo & 0x0F), dm, d.XYD.Y, dm, d.XYD.X});
        const std::string t = Format("%7.*f", {dm, SegmentLength(i)});
        if (FOwn->je2) {
            // The 23 blanks equal the width of the two coordinate fields (1 + 10 + 1 + 11), which
            // keeps the columns aligned.
            const std::string q = d.XYDpol.Y != UndefCoord
                                      ? Format(" %10.*f %11.*f", {dm, d.XYDpol.Y, dm, d.XYDpol.X})
                                      : std::string(23, ' ');
            line = Format("%s  %s %s  %s ", {line, KKToStr(d.KK.TpObr(), false, "-"), t, q});
            const std::string posPart = KKToStr(d.KK.TpObr(), true, "-");
            line += posPart == "0" ? " " : posPart;
        } else {
            line = Format("%s  %d %s", {line, int(d.KK.TpObr()), t});
        }
        if (d.w != 0)
            line += " přímá";
        st.push_back(line);
        if (i == 0 && d.g == 4) {
            const double r = FOwn->jear || !el ? d.ZD : el->RadiusK();
            st.push_back(Format("            Poloměr=%0.*f", {dm, r}));
        }
    }
}

// The polygon

TPolygObj::TPolygObj(TAbstractRepos* own) : XOwn(own) {
    je2 = (own ? own->FRepXY_2 : ss_qyd2) > ss_qyd;
    DesM = own ? own->DesMist : 2;
}

// Forgets the element without deleting it, as FLinO is only borrowed; the settings taken from the
// store stay.
void TPolygObj::Clear() {
    poList.clear();
    FLinO = nullptr;
    st0 = {};
    jear = false;
}

void TPolygObj::InitPolygPloRec0(TPolygPloRec0& r) const {
    if (je2) {
        // The limits start inverted, so the first vertex evaluated replaces both.
        r.MinKK = {9, 9};
        r.MaxKK = {-9, -9};
    } else {
        r.MinKK = {9, 0};
        r.MaxKK = {0, 0};
    }
    r.JePolArea = noXYpol;
    r.MaxTp = 0;
    r.KvalV = 2;
}

int32_t TPolygObj::InitPolygObj(TElemObj* e) {
    Clear();
    if (!e)
        return -4;
    if (e->ElDelete() || (e->eh().Typ & TypDeleted))
        return -3;
    const uint8_t code = TypeCode(e->TypEl());
    if (IsLineType(code)) {
        FLinO = e;
        InitPolygPloRec0(st0);
        // An open line leaves FLinO set but no parts.
        if (!e->GetIsClosed())
            return -1;
        // Must precede AddCast: the part holds copies of the vertices, which later changes to the
        // element would not reach.
        e->SetAtr_ArcCen(true);
        AddCast(e->PelSpan(), 0);
        const TPolygPloRec0& part = poList[0]->sta.stC;
        // Replaces the minimum formed in AddCast, which started from noXYpol, with the part's own
        // value.
        st0.JePolArea = part.MaxTp > 0 ? part.JePolArea : noXYpol;
        return 0;
    }
    if (IsArealType(code)) {
        FLinO = e;
        InitPolygPloRec0(st0);
        e->SetAtr_ArcCen(true);
        jear = true;
        // Start value for the minimum that AddCast takes over the rings.
        st0.JePolArea = IsGpu;
        for (int32_t k = 0;; ++k) {
            const uint8_t* ring = e->GetAreaPl(k);
            if (!ring)
                break;
            // The ring's length is its head plus the body length stored at byte 24 of that head.
            AddCast({ring, size_t(ElemHeadLen) + size_t(LoadBytes<int32_t>(ring + 24))}, k);
        }
        return 0;
    }
    return -2;
}

void TPolygObj::AddCast(std::span<const uint8_t> pel, int32_t k) {
    poList.push_back(std::make_unique<TCastPolygObj>(this));
    TCastPolygObj& c = *poList.back();
    c.CastFromPel(pel, k);
    const TPolygPloRec0& s = c.sta.stC;
    if (s.KvalV == 0)
        st0.KvalV = 0;
    st0.MaxTp = std::max(st0.MaxTp, s.MaxTp);
    // Ring 0 sets the totals, so it must come first. An outer ring of 500 with holes of 80 and -30
    // gives 390.
    if (k == 0) {
        st0.Obvod = s.Obvod;
        st0.Plo = s.Plo;
        st0.PloGpu = s.PloGpu;
    } else {
        // A hole takes its absolute area off and adds nothing to the perimeter.
        st0.Plo -= std::fabs(s.Plo);
        st0.PloGpu -= std::fabs(s.PloGpu);
    }
    if (je2) {
        st0.MaxKK = {std::max(st0.MaxKK.K_O, s.MaxKK.K_O), std::max(st0.MaxKK.K_P, s.MaxKK.K_P)};
        st0.MinKK = {std::min(st0.MinKK.K_O, s.MinKK.K_O), std::min(st0.MinKK.K_P, s.MinKK.K_P)};
    } else {
        // Without position points only the worst image class is kept, and both limits are set to
        // it.
        st0.MaxKK.SetTpObr(std::max(st0.MaxKK.TpObr(), s.MaxKK.TpObr()));
        st0.MinKK = st0.MaxKK;
    }
    // A ring whose quality was not evaluated has no say in the kind of area.
    if (s.MaxTp > 0)
        st0.JePolArea = std::min(st0.JePolArea, s.JePolArea);
}

bool TPolygObj::TiskPlochy(std::vector<std::string>* st) const {
    if (!st || !FLinO)
        return false;
    st->clear();
    for (const auto& c : poList) {
        c->TiskVrcholy(*st);
        // The closing lines separate the rings and are left out when there is only one.
        if (poList.size() >= 2)
            st->push_back(c->sta.iCast == 0 ? "0 ;konec obvodu" : "0 ;konec vnitřního objektu");
    }
    return true;
}

bool TPolygObj::TiskPlochyKomplet(std::vector<std::string>* st, int16_t MaxKK, bool proGp) const {
    using platform::Format;
    if (!st)
        return false;
    st->clear();
    const std::string dashes(je2 ? 80 : 63, '-');
    st->push_back(je2 ? "      Bod    G    Y.obr        X.obr    KK   Oměrná     Y.pol     X.pol    KK"
                      : "      Bod    G     Y           X        KK   Oměrná");
    st->push_back(dashes);
    std::vector<std::string> parts;
    // Without an element the list stays empty and the frame and totals are still printed.
    TiskPlochy(&parts);
    st->insert(st->end(), parts.begin(), parts.end());
    st->push_back(dashes);
    // The low byte is read as a signed number and its sign dropped: 0x00FD is -3 and gives class
    // 3.
    const int32_t c = std::abs(int32_t(int8_t(MaxKK & 0xFF)));
    auto rounded = [](double a) { return RoundToPow10(-2, a); };
    // The limit deviation of a clockwise ring's area is that of its absolute area.
    auto limit = [](int32_t cls, double a) { return MezniOdchylkaVymery(cls, std::fabs(a)); };
    if (je2) {
        const std::string obraz = Format("Výměra obraz =%0.2f m2  [KK.max=%d O14.9=%0.0f m2]",
                                         {rounded(st0.Plo), c, limit(c, st0.Plo)});
        st->push_back(Format("%s %s", {obraz, Format(" Obvod=%0.2f", {st0.Obvod})}));
        // The position area is judged by the worst corner class found in the polygon, the image
        // area above by the class passed in.
        const std::string gpu = Format("Výměra GPU   =%0.2f m2  [KK.max=%d O14.9=%0.0f m2]",
                                       {rounded(st0.PloGpu), st0.MaxTp, limit(st0.MaxTp, st0.PloGpu)});
        st->push_back(Format("%s %s kval=%d", {gpu, "", st0.KvalV}));
    } else {
        const std::string v =
            Format("Výměra=%0.2f m2  [KK.max=%d O14.9=%0.0f m2]", {rounded(st0.Plo), c, limit(c, st0.Plo)});
        st->push_back(Format("%s %s kval=%d", {v, Format(" Obvod=%0.2f", {st0.Obvod}), st0.KvalV}));
    }
    if (proGp)
        st->push_back(dashes);
    return true;
}

} // namespace tarvo
