// The fitting of nearly identical points between two line selections: a vertex of the fitted lines one
// stored unit beside a point of the reference lines moves onto it, and a fitted line passing within
// 0.01 m of a reference point that no fitted vertex matches is split there into two-vertex lines.
#include "workdrawing/DWorkGds.h"

#include "display/r_tree.h"
#include "foundation/DAGeom.h"          // StaniceniOdsazeni
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Compare.h" // CompareObjOrStock
#include "foundation/DSysUtil_CompareRecs.h" // TPoradiVlozeni
#include "pointlists/SezObj0.h" // CisloBoduKM0
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Shape.h" // TBodyLineRec, CompBodyLine

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvo {

namespace {

constexpr double ParMin = 0.01;   // a pair lies more than this apart in stored units ...
constexpr double ParMax = 1.4;    // ... and less than this: an axis neighbour, not a diagonal one
constexpr double TolVlozeni = 0.01; // a reference point this near to a segment splits it (metres)
constexpr double TolCisla = 0.001;  // a new vertex this near to a list point takes its number
constexpr size_t MaxZaznamu = 4096; // records and inserted points of one line
constexpr uint8_t KvalitaVlozeneho = 8;

TBodyLineRec& Bod(TMemRec& m, int32_t i) {
    return *static_cast<TBodyLineRec*>(m.GetRecPtr(i));
}

bool JeLinie(const TElemObj& el) {
    const uint8_t t = TypeCode(el.TypEl());
    return t == 115 || t == 121;
}

// A D point of the merge walk and the S point it moves to, in the walk's order (by the D point).
struct TPar {
    TLPoint D, S;
};

bool Pred(const TLPoint& a, const TLPoint& b) {
    return a.X < b.X || (a.X == b.X && a.Y < b.Y);
}

// The line split at the unmatched reference points within 0.01 m of its segments; false when it
// stays as it was.
bool Rozdel(TGdsPoly& g, TElemObj& el) {
    TAbstractRepos& r = *g.Repos();
    const TDataTransfObj& tr = *r.TrObj;
    const int32_t n = el.nVertex();
    std::vector<TPoradiVlozeni> zaznamy;
    std::vector<TLPoint> vlozene;
    TLRect box;
    InitLRectEmpty(box);
    for (int32_t p = 0; p + 1 < n; ++p) {
        zaznamy.push_back({p, 0, 0, -1});
        const TLPoint a = el.GetLXY(p), b = el.GetLXY(p + 1);
        LRectIncludePt(a, box);
        LRectIncludePt(b, box);
        if (a == b)
            continue;
        const TDPoint A = tr.LP_DP(a), B = tr.LP_DP(b);
        g.trs->BodyInLRect(box);
        for (const int32_t id : g.trs->bli()) {
            TRtBodL bod;
            g.GetTRtBodLRec(id - 1, bod);
            double o = 0, s = 0, L = 0;
            StaniceniOdsazeni(A, B, tr.LP_DP(bod.p1), o, s, L);
            if (std::abs(o) > TolVlozeni || s <= 0 || s >= L)
                continue;
            if (vlozene.size() >= MaxZaznamu || zaznamy.size() >= MaxZaznamu)
                return false; // no room: the line stays whole
            zaznamy.push_back({p, s, o, int32_t(vlozene.size())});
            vlozene.push_back(bod.p1);
        }
    }
    zaznamy.push_back({n - 1, 0, 0, -1});
    if (vlozene.empty())
        return false;
    std::stable_sort(zaznamy.begin(), zaznamy.end(), [](const TPoradiVlozeni& a, const TPoradiVlozeni& b) {
        return CompareObjOrStock().CompPoradiVlozeni(&a, &b) < 0;
    });

    // Points within 0.01 m after the last kept one on its segment: only the one nearest to the line.
    std::vector<TPoradiVlozeni> drzene;
    double refSt = 0, refOdsaz = 0;
    bool lzeNahradit = false;
    for (const TPoradiVlozeni& z : zaznamy) {
        if (!drzene.empty() && z.iZa == drzene.back().iZa && z.dSt - refSt <= TolVlozeni) {
            if (lzeNahradit && std::abs(z.dKol) < refOdsaz) {
                drzene.back() = z;
                lzeNahradit = false;
            }
            continue;
        }
        drzene.push_back(z);
        refSt = z.dSt;
        refOdsaz = z.iBod < 0 ? 0 : std::abs(z.dKol);
        lzeNahradit = z.iBod >= 0;
    }

    // One two-vertex line per consecutive pair of the kept records.
    auto vrchol = [&](const TPoradiVlozeni& z) {
        TLyxDVert_2N v;
        el.GetDVertN(v, z.iZa); // a mark is the vertex, an insertion starts from its segment's first
        if (z.iBod >= 0) {
            v.Pid = 0;
            v.cbN = TXyzObj0::CisloBoduKM0();
            v.XYD = tr.LP_DP(vlozene[size_t(z.iBod)]);
            v.ZD = 0;
            v.KK = TKK2Rec{};
            v.KK.K_O = KvalitaVlozeneho;
            v.tp = KvalitaVlozeneho;
            v.batr = 0;
            v.XYDpol = UndefDPoint;
            v.Zpol = UndefCoord;
            v.StatV &= uint16_t(~0x8000);
        }
        return v;
    };
    const uint8_t typ = r.FRepXY_2 >= ss_qyd2 ? 115 : 121;
    const bool bezCisel = (el.ElFeat.KrAtr & 3) != 0;
    for (size_t i = 0; i + 1 < drzene.size(); ++i) {
        std::vector<TLyxDVert_2N> verts{vrchol(drzene[i]), vrchol(drzene[i + 1])};
        verts[0].Atr.geo = uint8_t((verts[0].Atr.geo & 0xF0) | 0);
        verts[1].Atr.geo = uint8_t((verts[1].Atr.geo & 0xF0) | 1);
        TElemObj nova(&r, ToTypElem(r.TypVykr(), typ));
        nova.eh().Lvl = el.eh().Lvl;
        nova.eh().IDF = el.eh().IDF;
        nova.eh().EFlag = el.eh().EFlag;
        nova.dh() = el.dh();
        nova.ElFeat = el.ElFeat;
        if (!nova.BezCisel())
            g.CislaZeSeznamu(verts, TolCisla);
        for (const TLyxDVert_2N& v : verts)
            nova.AddVertN(v);
        if (bezCisel)
            nova.SetBezCisel(true);
        nova.ComputeLimits();
        r.AddObj(nova);
    }
    r.DeleteElement(r.x_St);
    return true;
}

} // namespace

void TGdsPoly::MalujTrs() {
    for (int32_t i = 0; i < npbS; ++i) {
        const TBodyLineRec& b = Bod(*pbS, i);
        if (b.Mark[0] == 0)
            trs->RT().RTreeInsertRect({b.X, b.Y, b.X, b.Y}, i + 1, trs->RT().Root);
    }
}

void TGdsPoly::GetTRtBodLRec(int32_t Index, TRtBodL& PBodRec) {
    const TBodyLineRec& b = Bod(*pbS, Index);
    PBodRec.id = Index + 1;
    PBodRec.p1 = {b.X, b.Y};
}

void TGdsPoly::DolnBlizkeTopo(TDefTopoRec* TopS, TDefTopoRec* TopD, int32_t& N, uint32_t&, bool) {
    if (!FObj || !TopS || !TopD)
        return;
    TAbstractRepos& r = *FObj;
    struct TUklid { // the tree, the buffers and the point arrays go whatever happens
        TGdsPoly& G;
        ~TUklid() {
            G.trs.reset();
            G.pbS.reset();
            G.pbD.reset();
            G.npbS = 0;
        }
    } uklid{*this};

    // 1, 2: the sorted point tables of both selections merged; identical points are matched.
    npbS = r.BodyLine(*TopS, pbS);
    const int32_t nD = r.BodyLine(*TopD, pbD);
    std::vector<TPar> pary;
    for (int32_t k = 0, j = 0; k < npbS && j < nD;) {
        TBodyLineRec& s = Bod(*pbS, k);
        TBodyLineRec& d = Bod(*pbD, j);
        const double dist = std::hypot(double(s.X) - d.X, double(s.Y) - d.Y);
        if (dist > ParMin && dist < ParMax)
            pary.push_back({{d.X, d.Y}, {s.X, s.Y}});
        const CompareType c = CompBodyLine(&s, &d);
        if (c < 0) {
            ++k;
        } else if (c > 0) {
            ++j;
        } else {
            s.Mark[0] = d.Mark[0] = 1;
            ++k;
            ++j;
        }
    }

    // 3: the fitted vertices moved onto their pairs.
    if (!pary.empty()) {
        std::stable_sort(pary.begin(), pary.end(), [](const TPar& a, const TPar& b) { return Pred(a.D, b.D); });
        const int32_t konec = r.Count();
        r.StartObjektyTopo(*TopD, r.St);
        while (r.NextObjekt(r.St) && r.St.ActObj->ElInd <= konec) {
            TElemObj& el = *r.St.ActObj;
            if (!JeLinie(el))
                continue;
            bool zmena = false;
            for (int32_t i = 0; i < el.nVertex(); ++i) {
                const TLPoint p = el.GetLXY(i);
                auto it = std::lower_bound(pary.begin(), pary.end(), p,
                                           [](const TPar& a, const TLPoint& b) { return Pred(a.D, b); });
                if (it != pary.end() && it->D == p) {
                    el.SetLXY(i, it->S);
                    zmena = true;
                }
            }
            if (zmena) {
                r.RecomputeLimits(el);
                r.ReWriteElement_1(el, false);
            }
        }
    }

    // 4: the fitted lines split at the unmatched reference points near them.
    trs = std::make_unique<TBlBodLTree_0>([this] { MalujTrs(); },
                                          [this](int32_t i, TRtBodL& rec) { GetTRtBodLRec(i, rec); });
    trs->Namaluj();
    const int32_t konec = r.Count();
    r.StartObjektyTopo(*TopD, r.x_St);
    while (r.NextObjekt(r.x_St) && r.x_St.ActObj->ElInd <= konec) {
        TElemObj& el = *r.x_St.ActObj;
        if (JeLinie(el) && el.nVertex() >= 2 && Rozdel(*this, el))
            ++N;
    }
}

} // namespace tarvo
