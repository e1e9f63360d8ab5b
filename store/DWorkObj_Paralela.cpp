// The parallel of a line at a signed distance: mitre corners on the inner side of each turn and on outer
// turns of at most 120°, arcs of three points or two cutting points on the other outer corners; the loops
// that the offset makes at inner corners can be cut off as lines of their own and those near the source
// line dropped.
#include "store/DWorkObj.h"

#include "foundation/SIGLIB_Transf.h"
#include "store/DWorkObj_ActFeat.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace tarvo {

namespace {

// AddPoint compares with a further 1e-9 of slack, so points exactly 0.01 apart still merge despite
// rounding.
constexpr double MergeDist = 0.01; // offset points this near are one vertex
// Compared with the cross product of unit vectors, which is the sine of their angle, so 1e-6 is
// about 0.2 seconds of arc.
constexpr double ParallelTol = 1e-6;

TDPoint Add(const TDPoint& a, const TDPoint& b) {
    return {a.X + b.X, a.Y + b.Y};
}
TDPoint Sub(const TDPoint& a, const TDPoint& b) {
    return {a.X - b.X, a.Y - b.Y};
}
TDPoint Mul(double k, const TDPoint& a) {
    return {k * a.X, k * a.Y};
}
double Dot(const TDPoint& a, const TDPoint& b) {
    return a.X * b.X + a.Y * b.Y;
}
double Cross(const TDPoint& a, const TDPoint& b) {
    // Positive when b lies on the side of a that Turned points to: (1, 0) and (0, 1) give 1.
    return a.X * b.Y - a.Y * b.X;
}
double Len(const TDPoint& a) {
    return std::hypot(a.X, a.Y);
}
// Turned by +90°.
TDPoint Turned(const TDPoint& u) {
    return {-u.Y, u.X};
}
// The unit vector, or the vector itself when its length is 0.
TDPoint Unit(const TDPoint& u) {
    const double l = Len(u);
    return l > 0 ? Mul(1 / l, u) : u;
}

// The crossing of the line through p in direction v with the line through pm in direction m.
TDPoint CrossOfLines(const TDPoint& p, const TDPoint& v, const TDPoint& pm, const TDPoint& m) {
    // A is 0 for parallel directions, so callers must pass directions that differ. With p (0, 0),
    // v (1, 0), pm (3, 5), m (0, 1): A = 1, the factor is 3 and the crossing is (3, 0).
    const double A = m.Y * v.X - v.Y * m.X;
    const TDPoint q = Sub(pm, p);
    return Add(p, Mul((m.Y * q.X - m.X * q.Y) / A, v));
}

// A source vertex: its point and the attributes its offsets take.
struct TSrcVert {
    TDPoint p;
    uint8_t geo = 0;
    uint8_t Atr_S = 0;
};

// Works for one line: Build fills Src, lets Corner append the offset points to E, has CutLoops
// move loops into Loops, then hands everything out. Nothing is reset, so a second line needs a new
// object.
class TParalela {
public:
    TParalela(TAbstractRepos& r, double d, bool obloucky, int32_t kontr, bool kk3)
        : R(r), d(d), Obloucky(obloucky), Separate(kontr > 0), Check(kontr > 1),
          f(FactorOf(std::min(kontr, 6))), KK3(kk3) {}

    std::vector<std::unique_ptr<TElemObj>> Build(TElemObj& cara);

private:
    static double FactorOf(int32_t kontr) {
        static const double factors[] = {0.99, 0.97, 0.9, 0.8, 0.5};
        // The constructor caps kontr at 6, which keeps the index within the five factors: 2 gives
        // 0.99, 6 and above give 0.5. Below 2 the factor is not used, as Check is off.
        return kontr >= 2 ? factors[kontr - 2] : 0;
    }
    std::unique_ptr<TElemObj> NewLine() const;
    void AddPoint(const TDPoint& X, const TSrcVert& src);
    void Corner(int32_t i, bool closing);
    void CutLoops();
    bool NearSource(const TElemObj& loop) const;
    bool Near(const TDPoint& c, const TDPoint& a, const TDPoint& b, double Dmin) const;

    TAbstractRepos& R;
    const double d;
    const bool Obloucky, Separate, Check;
    const double f;
    const bool KK3;
    std::vector<TSrcVert> Src;
    bool Closed = false;
    double L = 0;
    TDPoint u1, u2;
    std::unique_ptr<TElemObj> E;
    std::vector<std::unique_ptr<TElemObj>> Loops;
};

std::unique_ptr<TElemObj> TParalela::NewLine() const {
    auto e = std::make_unique<TElemObj>(&R, ToTypElem(2, R.RepXY_2() <= ss_qyd ? 121 : 115));
    if (R.ActFeat) {
        e->SetIdfEl(R.ActFeat->EIDF());
        e->SetLvlEl(R.ActFeat->ELVL());
        e->SetDHdr(R.ActFeat->Dhdr());
    }
    e->ElStat |= esNoPost;
    return e;
}

void TParalela::AddPoint(const TDPoint& X, const TSrcVert& src) {
    const TDataTransfObj& tr = *R.TrObj;
    const int32_t n = E->nVertex();
    // A point this near moves the last vertex instead of adding one, and that vertex keeps its
    // attributes. The first vertex is left where it is, so the start of the parallel does not
    // shift.
    if (n > 0 && DistDP(E->GetXY(n - 1), X) <= MergeDist + 1e-9) {
        if (n == 1)
            return;
        TLyxVert_2 v;
        E->GetVertN(v, n - 1);
        v.PL.XYL = v.XYLpol = tr.DP_LP(X);
        v.Zpol = UndefCoordL;
        E->PutVertN(v, n - 1);
        return;
    }
    TLyxVert_2 v;
    v.PL.Pid = 0;
    v.PL.XYL = tr.DP_LP(X);
    v.PL.Z = 0;
    v.PL.Atr.geo = src.geo;
    v.PL.Atr.Atr_S = src.Atr_S;
    // Two pen values share one word, LPenS in the low byte and LPenW in the high one: 2 and 3 give
    // 2 + 3 * 256 = 770.
    v.PL.Atr.stc = R.ActFeat ? uint16_t(R.ActFeat->LPenS() | R.ActFeat->LPenW() << 8) : 0;
    v.cbN = TCisloBoduK{};
    v.KK = KK3 ? TKK2Rec{-8, 3} : TKK2Rec{8, -3};
    v.batr = 4;
    v.XYLpol = v.PL.XYL;
    v.Zpol = UndefCoordL;
    v.StatV = 0;
    E->AddVertN(v);
}

// The offset points of vertex i; the closing vertex of a closed line gives only the first of its corner's
// points, which is where the parallel began.
void TParalela::Corner(int32_t i, bool closing) {
    const int32_t n = int32_t(Src.size());
    const TSrcVert& sv = Src[size_t(i)];
    const TDPoint P = sv.p;
    // u1 leads out of the vertex and u2 into it. For other geo values both stay as the previous
    // vertex left them, which is why they are members.
    if (sv.geo == 0 || sv.geo == 1 || sv.geo == 5) {
        auto at = [&](int32_t k) { return Src[size_t(k)].p; };
        if (Closed) {
            // The first and last points of a closed line coincide, so the neighbours skip the
            // duplicate: with five points for a square, vertex 0 is entered from point 3 and
            // vertex 4 is left towards point 1.
            u1 = Sub(i < n - 1 ? at(i + 1) : at(1), P);
            u2 = Sub(P, i > 0 ? at(i - 1) : at(n - 2));
        } else {
            // At an open end both directions come from the one segment there, so the corner counts
            // as straight and gives a single perpendicular offset.
            u1 = i < n - 1 ? Sub(at(i + 1), P) : Sub(P, at(n - 2));
            u2 = i > 0 ? Sub(P, at(i - 1)) : Sub(at(1), P);
        }
    }
    // Has to come before Unit, which would reduce the length to 1.
    L += Len(u1);
    u1 = Unit(u1);
    u2 = Unit(u2);
    const double c = Dot(u2, u1), s = Cross(u2, u1);
    const TDPoint p2 = Add(P, Mul(d, Turned(u2)));
    // s * d >= 0 means the offset lies on the inner side of the turn, or there is no turn. On
    // outer turns the mitre tip lies |d| / cos(turn / 2) from the vertex, so the limit of 120°
    // (cosine -0.5) keeps it within 2|d|.
    if (s * d >= 0 || (c >= -0.5 && !Obloucky)) {
        const double A = u1.Y * u2.X - u2.Y * u1.X;
        if (std::fabs(A) <= ParallelTol) {
            AddPoint(p2, sv);
            return;
        }
        const TDPoint p1 = Add(P, Mul(d, Turned(u1)));
        const TDPoint q = Sub(p1, p2);
        // Crosses the two offset segments. At (10, 0) with u2 (1, 0), u1 (0, 1) and d = 1, p2 is
        // (10, 1) and p1 is (9, 0); the factor is -1 and the corner lands on (9, 1).
        AddPoint(Add(p2, Mul((u1.Y * q.X - u1.X * q.Y) / A, u2)), sv);
        return;
    }
    // h and g are the cosine and sine of half the turn, and m is u2 turned by that half. For a
    // full reversal h is 0 and the division is avoided by taking g as 1.
    const double h = std::sqrt((c + 1) / 2);
    const double g = h == 0 ? 1 : s / (2 * h);
    TDPoint m{u2.X * h - u2.Y * g, u2.X * g + u2.Y * h};
    if (Dot(m, u2) < 0)
        m = Mul(-1, m);
    const TDPoint pm = Add(P, Mul(d, Turned(m)));
    const TDPoint p1 = Add(P, Mul(d, Turned(u1)));
    if (Obloucky) {
        // The three points p2, pm and p1 all lie |d| from the vertex, so an arc through them is
        // centred on it.
        AddPoint(p2, sv);
        if (closing)
            return;
        AddPoint(pm, sv);
        AddPoint(p1, sv);
        return;
    }
    // The sharp tip is cut off by the line through pm in direction m, which leaves one point on
    // each offset segment.
    AddPoint(CrossOfLines(p2, u2, pm, m), sv);
    if (!closing)
        AddPoint(CrossOfLines(p1, u1, pm, m), sv);
}

// True when c is within Dmin of either end or of the inner stretch of a-b. With Obloucky that
// stretch is narrowed: for a half length of 5 and d = 3, w is 4, and it is 0 once |d| reaches the
// half length.
bool TParalela::Near(const TDPoint& c, const TDPoint& a, const TDPoint& b, double Dmin) const {
    const TDPoint ab = Sub(b, a);
    const TDPoint e = Unit(ab);
    const double h = Len(ab) / 2;
    double w = h;
    if (Obloucky)
        w = h * h - d * d >= 0 ? std::sqrt(h * h - d * d) : 0;
    const TDPoint ca = Sub(c, a);
    return Len(ca) < Dmin || DistDP(c, b) <= Dmin ||
           (std::fabs(Dot(ca, e) - h) < w && std::fabs(Cross(ca, e)) < Dmin);
}

bool TParalela::NearSource(const TElemObj& loop) const {
    TElemObj& l = const_cast<TElemObj&>(loop);
    // The longer the loop, the smaller the distance demanded: a loop of half L gives exactly f, so
    // 50 against 100 with f = 0.5 gives 1 - 50 * 2 * 0.5 / 100 = 0.5.
    const double R_ = L != 0 ? 1 - l.GetLengthL() * 2 * (1 - f) / L : 0.00001;
    const double Dmin = std::fabs(d) * R_;
    const int32_t nl = loop.nVertex();
    for (const TSrcVert& s : Src)
        for (int32_t k = 0; k + 1 < nl; ++k)
            if (Near(s.p, loop.GetXY(k), loop.GetXY(k + 1), Dmin))
                return true;
    // Both directions are needed, since a loop vertex may come close to the middle of a long
    // source segment whose ends are far away.
    for (int32_t k = 0; k < nl; ++k)
        for (size_t j = 0; j + 1 < Src.size(); ++j)
            if (Near(loop.GetXY(k), Src[j].p, Src[j + 1].p, Dmin))
                return true;
    return false;
}

void TParalela::CutLoops() {
    const TDataTransfObj& tr = *R.TrObj;
    for (int32_t i = 3; i < E->nVertex(); ++i) {
        // Tests segment i-1..i against earlier ones, nearest first. The search starts at i - 2
        // because the segment just before shares a vertex and would seem to cross.
        for (int32_t j = i - 2; j > 0;) {
            const TDPoint a0 = E->GetXY(j - 1), a1 = E->GetXY(j);
            const TDPoint b0 = E->GetXY(i - 1), b1 = E->GetXY(i);
            const TDPoint w = Unit(Sub(a1, a0)), t = Unit(Sub(b1, b0));
            const double Lw = Len(Sub(a1, a0)), Lt = Len(Sub(b1, b0));
            const double A = w.Y * t.X - t.Y * w.X;
            bool crossing = false;
            TDPoint X;
            if (std::fabs(A) > ParallelTol) {
                const TDPoint q = Sub(a0, b0);
                const double tau = (w.Y * q.X - w.X * q.Y) / A, sigma = (t.Y * q.X - t.X * q.Y) / A;
                X = Add(b0, Mul(tau, t));
                crossing = std::fabs(tau - Lt / 2) <= Lt / 2 && std::fabs(sigma - Lw / 2) <= Lw / 2;
                // The first and last segments of a closed line meet at its start point, which is
                // not a loop.
                if (j == 1 && i == E->nVertex() - 1 && E->GetIsClosed())
                    crossing = false;
            }
            if (!crossing) {
                --j;
                continue;
            }
            // With j = 2 and i = 5 the copy takes vertices 1 to 5 and both its ends become X,
            // giving X, 2, 3, 4, X. The main line loses vertices 2 and 3, and vertex 4 becomes X.
            std::unique_ptr<TElemObj> C = E->CopyToNewByPos(j - 1, i - j + 2);
            if (R.ActFeat)
                C->SetLvlEl(R.ActFeat->ELVL());
            C->SetColEl(E->ColEl());
            TLyxVert_2 xv;
            E->GetVertN(xv, i - 1);
            xv.PL.XYL = xv.XYLpol = tr.DP_LP(X);
            C->PutVertN(xv, 0);
            C->PutVertN(xv, C->nVertex() - 1);
            E->DelVert(j, i - 1 - j);
            E->PutVertN(xv, j);
            // A loop near the source is dropped, but it has already been cut out of the main line.
            const bool keep = C->nVertex() >= 2 && !(Check && NearSource(*C));
            if (keep) {
                if (R.ActFeat) {
                    C->SetIdfEl(R.ActFeat->EIDF());
                    C->SetDHdr(R.ActFeat->Dhdr());
                }
                C->ElStat = uint16_t(E->ElStat | esNoPost);
                Loops.push_back(std::move(C));
            }
            // Steps back to the shortened segment that now starts at X, as it may cross still
            // earlier segments.
            i = j + 1;
            j = i - 2;
        }
    }
}

std::vector<std::unique_ptr<TElemObj>> TParalela::Build(TElemObj& cara) {
    Closed = cara.GetIsClosed();
    for (int32_t i = 0; i < cara.nVertex(); ++i) {
        TLyxVert_2 v;
        if (cara.GetVertN(v, i) < 0)
            continue;
        const TDPoint p = cara.GetXY(i);
        // Equal consecutive points would give directions of no length.
        if (!Src.empty() && Src.back().p.X == p.X && Src.back().p.Y == p.Y)
            continue;
        Src.push_back({p, v.PL.Atr.geo, v.PL.Atr.Atr_S});
    }
    E = NewLine();
    const int32_t n = int32_t(Src.size());
    // With fewer than two distinct points there is no direction to offset from, and the result is
    // a single line without vertices.
    if (n >= 2) {
        for (int32_t i = 0; i < n; ++i)
            Corner(i, Closed && i == n - 1);
        if (Separate)
            CutLoops();
    }
    E->ElStat |= esNoPost;
    std::vector<std::unique_ptr<TElemObj>> out;
    // The main parallel comes first, then the loops in the order they were cut; callers can rely
    // on at least one element.
    out.push_back(std::move(E));
    for (auto& l : Loops)
        out.push_back(std::move(l));
    return out;
}

} // namespace

// The sign of Transvers picks the side, positive being 90° from the line's direction as in Turned.
// kontr of 0 leaves loops in place, 1 cuts them off as separate lines, and 2 or more also drops
// those near the source.
std::vector<std::unique_ptr<TElemObj>> TAbstractRepos::Paralela(TElemObj& cara, double Transvers, bool obloucky,
                                                                int32_t kontr, bool JeKK3) {
    return TParalela(*this, Transvers, obloucky, kontr, JeKK3).Build(cara);
}

} // namespace tarvo
