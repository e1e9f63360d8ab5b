// The edge-crossing repair: every crossing of the chosen lines becomes a vertex of each line through it
// (with the number of a vertex already there), and each changed line is split at those vertices; an arc
// crossed inside becomes two arcs with middles of their own.
#include "areas/TestSpTree.h"

#include "foundation/DAGeom.h"        // StredKr3B, StredOblouku
#include "foundation/DMath.h"         // MathCtx
#include "foundation/SIGLIB_Transf.h" // TDataTransfObj
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // GeoKind
#include "workdrawing/DWorkGds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr double KrizTol = 1.5 * 0.005;
constexpr uint8_t Rozdelit = 128;  // line attribute: the line is split at this vertex
constexpr uint8_t VolnyKonec = 64; // line attribute: the vertex may stay an unconnected end

} // namespace

struct TestSpRObj::TKrizBod {
    int32_t Index = 0; // the finding's index in the crossing list
    TLPoint P;
    TCisloBoduK Cb;
    bool MaCislo = false;
    uint16_t KK = 0;
};

namespace {

// A vertex with a point number: its number part is not empty (the territory may be -1 either way).
bool Cislovany(const TCisloBoduK& cb) {
    return cb.wI1() != 0 || cb.wI2() != 0;
}

TCisloBoduK BezCisla() {
    TCisloBoduK cb;
    cb.Kat = -1;
    return cb;
}

uint16_t KodOf(const TObjSelect& s) {
    uint16_t c = 0;
    std::memcpy(&c, s.Data.Variant + 8, sizeof c);
    return c;
}

bool Straight(const TElemObj& el, int32_t d) {
    const uint8_t k = d + 1 < el.nVertex() ? GeoKind(el.GetGeom(d + 1)) : 1;
    return k != 2 && k != 3;
}

// The arc d, d + 1, d + 2 divided at x, a vertex on it: two arcs meeting in x, each with its own middle on
// the circle (numbered as no point), in place of the arc's middle.
void RozdelOblouk(TElemObj& el, int32_t d, const TLyxVert_2& x, const TDataTransfObj& tr) {
    const TDPoint a = el.GetXY(d), m = el.GetXY(d + 1), e = el.GetXY(d + 2);
    int32_t status = 0;
    double r = 0;
    TDPoint c;
    try {
        StredKr3B(a, m, e, status, r, c);
    } catch (const EStredKr3B&) {
        return; // no circle: the arc keeps its vertices
    }
    const TDPoint p = tr.LP_DP(x.PL.XYL);
    TLyxVert_2 mid;
    el.GetVertN(mid, d + 1);
    mid.PL.Pid = 0;
    mid.PL.Atr.Atr_S = 0;
    mid.XYLpol = UndefLPoint;
    mid.StatV = 0;
    mid.cbN = BezCisla();
    TLyxVert_2 m1 = mid, m2 = mid;
    m1.PL.XYL = tr.DP_LP(StredOblouku(a, c, p, r));
    m2.PL.XYL = tr.DP_LP(StredOblouku(p, c, e, r));
    el.DelVert(d + 1);
    el.InsVertN(m2, d + 1);
    el.InsVertN(x, d + 1);
    el.InsVertN(m1, d + 1);
}

} // namespace

int32_t TestSpRObj::KrizeniHranX() {
    if (!FGds || !FGds->Repos() || !VyberTopo())
        return 0;
    TAbstractRepos& r = *FGds->Repos();
    const TTestSpojParam keep = ErrO.FPar;
    SetTestPar(keep.MinLen, keep.MaxLen, keep.BlBoD, false, false, false, false, true, false);
    ErrO.Clear();
    FSpojeni.clear();
    const TBehKontroly beh;
    int32_t indexed = 0;
    Indexuj(indexed);
    // The drawing's own line code starts the search (121 in a first-generation drawing, else 115).
    const uint8_t own = r.LineElTyp();
    const TDefTopoRec& topo = FGds->Topo0();
    r.StartObjektyTopo(topo, r.St);
    while (r.NextObjektRO(r.St)) {
        const TElemObj& A = *r.St.ActObj;
        if (!Vybran(A) || (A.eh().EFlag & efPominute) || TypeCode(A.TypEl()) != own ||
            (topo.Ityp == 2 && A.MaBodyDiluGP()))
            continue;
        KolizeSpoj(A, false); // the repair splits lines at their crossings with lines alone
    }
    std::vector<TKrizBod> body = PripravBody();
    TTestSpojErr::SeradPruseR(*ErrO.Pruser, true);
    TIntersectObj& list = *ErrO.Pruser;
    std::vector<TIntersectRecX> group;
    for (int32_t i = 0; i <= list.Count(); ++i) {
        const TIntersectRecX* x =
            i < list.Count() ? static_cast<const TIntersectRecX*>(list.GetRecPtr(i)) : nullptr;
        if (!group.empty() && (!x || x->e1.Data.IDO4 != group.front().e1.Data.IDO4)) {
            VlozKrizeni(group, body);
            group.clear();
        }
        if (x)
            group.push_back(*x);
    }
    return 0;
}

std::vector<TestSpRObj::TKrizBod> TestSpRObj::PripravBody() {
    TAbstractRepos& r = *FGds->Repos();
    TIntersectObj& list = *ErrO.Pruser;
    std::vector<TKrizBod> body;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TIntersectRecX& x = *static_cast<const TIntersectRecX*>(list.GetRecPtr(i));
        TKrizBod b;
        b.Index = i;
        const TDPoint p = x.e1.Data.P[0];
        const TLRect at = r.ToLimL({p.X, p.Y, p.X, p.Y});
        b.P = {at.X1, at.Y1};
        b.Cb = BezCisla();
        for (const TObjSelect* half : {&x.e1, &x.e2}) {
            if (!r.GotoObj_(r.sSt, half->Data.IDO4))
                continue;
            const TElemObj& el = *r.sSt.ActObj;
            const int32_t d = SelPart(*half), n = el.nVertex();
            const uint16_t code = KodOf(*half);
            auto look = [&](int32_t v, bool coords) {
                if (v < 0 || v >= n)
                    return;
                const uint16_t kk = el.GetVeKKop(v).TpObr();
                const TCisloBoduK cb = el.GetVeCbN(v);
                if (Cislovany(cb) && (!b.MaCislo || kk < b.KK)) {
                    b.Cb = cb;
                    b.MaCislo = true;
                    if (coords)
                        b.P = el.GetLXY(v);
                }
                b.KK = std::max(b.KK, kk);
            };
            if (Straight(el, d)) {
                if (code == 3)
                    look(d, false);
                else if (code == 4)
                    look(d + 1, true);
            } else if (code == 3 || code == 4 || code == 5) {
                look(code == 3 ? d : code == 5 ? d + 1 : d + 2, true);
            }
        }
        body.push_back(b);
    }
    // Points within the tolerance are one point: the group takes the number and the point of its first
    // numbered record (else of its first record, without a number).
    // The tolerance in stored units, not rounded to them: points a unit apart in a centimetre drawing are
    // two.
    const TLRect a0 = r.ToLimL({0, 0, 0, 0}), a1 = r.ToLimL({0, 0, 1, 1});
    const double tol = KrizTol * std::abs(double(a1.X2) - a0.X2);
    std::vector<size_t> order(body.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const TKrizBod &p = body[a], &q = body[b];
        if (p.P.X != q.P.X)
            return p.P.X < q.P.X;
        if (p.P.Y != q.P.Y)
            return p.P.Y < q.P.Y;
        if (p.MaCislo != q.MaCislo)
            return p.MaCislo;
        return p.KK < q.KK;
    });
    std::vector<bool> taken(order.size(), false);
    for (size_t i = 0; i < order.size(); ++i) {
        if (taken[i])
            continue;
        std::vector<size_t> group{i};
        const TLPoint pi = body[order[i]].P;
        for (size_t j = i + 1; j < order.size() && double(body[order[j]].P.X) - pi.X <= tol; ++j)
            if (!taken[j] &&
                std::hypot(double(body[order[j]].P.X) - pi.X, double(body[order[j]].P.Y) - pi.Y) <= tol) {
                taken[j] = true;
                group.push_back(j);
            }
        size_t lead = group.front();
        for (const size_t g : group)
            if (body[order[g]].MaCislo) {
                lead = g;
                break;
            }
        const TKrizBod first = body[order[lead]];
        for (const size_t g : group) {
            TKrizBod& b = body[order[g]];
            b.Cb = first.MaCislo ? first.Cb : BezCisla();
            b.MaCislo = first.MaCislo;
            b.P = first.P;
        }
    }
    for (int32_t i = 0; i < list.Count(); ++i)
        static_cast<TIntersectRecX*>(list.GetRecPtr(i))->IdBod = i;
    return body;
}

void TestSpRObj::VlozKrizeni(const std::vector<TIntersectRecX>& group, const std::vector<TKrizBod>& body) {
    TAbstractRepos& r = *FGds->Repos();
    const int64_t id = group.front().e1.Data.IDO4;
    if (!r.GotoObj_(r.sSt, id))
        return;
    TElemObj& el = *r.sSt.ActObj;
    bool changed = false;
    int32_t lastD = -1;
    double lastS = 0;
    for (size_t g = group.size(); g-- > 0;) {
        const TObjSelect& half = group[g].e1;
        const int32_t d = SelPart(half);
        const uint16_t c = KodOf(half);
        const double s = SelS(half);
        const int32_t rec = group[g].IdBod;
        if (d < 0 || d + 1 >= el.nVertex() || rec < 0 || rec >= int32_t(body.size()))
            continue;
        const bool arc = !Straight(el, d);
        if (arc && d + 2 >= el.nVertex())
            continue;
        // At the line's first vertex, at the arc's middle and (of a segment) at its last vertex, which starts
        // the next sub-element, nothing is inserted.
        if ((d == 0 && c == 3) || c == 5 || (!arc && c == 4) ||
            (arc && c == 4 && d + 2 == el.nVertex() - 1) || (arc && c != 3 && c != 4 && c != 7 && c != 8) ||
            (d == lastD && std::fabs(s - lastS) <= KrizTol))
            continue;
        lastD = d;
        lastS = s;
        changed = true;
        if (c == 3 || c == 4) {
            const int32_t at = c == 3 ? d : d + 2;
            el.SetLineAtrS(at, uint8_t(el.GetLineAtrS(at) | Rozdelit));
            continue;
        }
        TLyxVert_2 v;
        el.GetVertN(v, d);
        v.PL.Pid = 0;
        v.PL.XYL = body[size_t(rec)].P;
        v.PL.Atr.geo = uint8_t((v.PL.Atr.geo & 0xF0) | (arc ? 2 : 1));
        v.PL.Atr.Atr_S = Rozdelit | VolnyKonec;
        v.XYLpol = UndefLPoint;
        v.StatV = 0;
        v.cbN = el.BezCisel() ? BezCisla() : body[size_t(rec)].Cb;
        if (arc)
            RozdelOblouk(el, d, v, *r.TrObj);
        else
            el.InsVertN(v, d + 1);
    }
    if (!changed)
        return;
    // The parts between the split vertices become lines of their own; their points are the line's, the
    // coordinate list is left alone.
    const TStatBits noSez(r.FStat, rsNoSez);
    const int32_t n = el.nVertex();
    for (int32_t a = 0; a < n - 1;) {
        int32_t b = a + 1;
        while (b < n - 1 && !(el.GetLineAtrS(b) & Rozdelit))
            ++b;
        std::unique_ptr<TElemObj> part = el.CopyToNewByPos(a, b - a + 1);
        // A vertex equal to the one before it is not kept.
        for (int32_t i = part->nVertex() - 1; i > 0; --i)
            if (part->GetLXY(i) == part->GetLXY(i - 1))
                part->DelVert(i);
        for (int32_t i = 0; i < part->nVertex(); ++i) {
            TLineAtr at = part->GetLineAtr(i);
            if (i == 0) {
                at.Atr_S &= uint8_t(~(VolnyKonec | Rozdelit));
                at.geo &= 0xF0;
            } else {
                at.Atr_S &= uint8_t(~(2 | VolnyKonec | Rozdelit));
            }
            part->SetLineAtr(i, at);
        }
        part->ComputeLimits();
        r.AddObj(*part);
        a = b;
    }
    FSpojeni.erase(int32_t(id)); // the split line's marks go with it
    if (r.GotoObj_(r.St, id))
        r.DeleteElement(r.St);
}

} // namespace tarvo
