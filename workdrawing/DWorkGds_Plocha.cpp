// The closed area around a point: a ray from the point finds candidate boundary edges; from one the
// boundary is followed from node to node, always turning to the neighbouring edge of the fan, until it
// returns to its start; the store builds the areal of the traced edges.
#include "workdrawing/DWorkGds.h"

#include "display/PixHled_Lists.h" // SelPart
#include "display/PixHled_Raster.h"
#include "foundation/DSysUtil_HourGlass.h"
#include "store/DWorkObj_ActFeat.h" // ToTypElem
#include "store/DWorkObj_Areal.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Hrana.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // VertPenSOfs, VertPenWOfs
#include "workdrawing/DWorkGds_PlHled.h" // THledTree

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace tarvo {

namespace {

constexpr double UzelOkoli = 1.0;  // the node query's radius
constexpr double KonecTol = 0.0005; // an edge's end at the node
constexpr double SondaOdstup = 0.015; // the probes beside a vertex

// The edge taken in the other direction.
void Otoc(THranaTop& h) {
    h.IHR_ = -h.IHR_;
    h.Dsc.StatH ^= 1;
    std::swap(h.Dsc.P1, h.Dsc.P2);
}

// The element as an edge. The store writes the directions through references, so the packed record
// is built in an aligned one. It takes the topology mask from the store's active feature, which a read
// by number leaves at another element's: the mask is the element's own feature's.
void Hrana(TAbstractRepos& r, const TElemObj& el, int32_t ido, THranaTop& h) {
    alignas(8) THranaTop a;
    el.ToHranaTop(ido, false, a);
    TFeatureRec f;
    a.Dsc.MskT = r.JeFeat && r.LFeaM && r.LFeaM->GetFeat(el.IdfEl(), f) ? f.MskT : TFeat2w{};
    a.Dsc.StatH = (a.Dsc.StatH & ~hsThick) | (a.Dsc.MskT.M & hsThick);
    h = a;
}

} // namespace

CompareType TGdsPoly::SortHranaTopSm(const void* p1, const void* p2) {
    const double a = static_cast<const THranaTop*>(p1)->Dsc.P1.sme;
    const double b = static_cast<const THranaTop*>(p2)->Dsc.P1.sme;
    return a < b ? -1 : a > b ? 1 : 0;
}

int32_t TGdsPoly::GetPixUzel(const TDPoint& C_P, THranaTopA& Hra) {
    Hra.clear();
    if (!RaH)
        return 0;
    RaH->BlizObjPix(C_P, UzelOkoli);
    TPrusRovOsXObj& pr = *RaH->prus1;
    TElemObj el(FObj.get(), uint16_t{121});
    TObjSelect o;
    for (int32_t i = 0; i < pr.Count(); ++i) {
        pr.ReadRec(&o, i);
        const auto ido = static_cast<int32_t>(o.Data.IDO4);
        // The raster lists an element once for every cell of the query it passes through.
        if (std::any_of(Hra.begin(), Hra.end(), [ido](const THranaTop& h) { return h.IDO_ == ido; }))
            continue;
        if (!FObj->ReadElInd(ido, el)) {
            Hra.clear();
            return 0;
        }
        THranaTop h;
        Hrana(*FObj, el, ido, h);
        h.IHR_ = static_cast<int32_t>(Hra.size()) + 1;
        if (DistDP(h.Dsc.P2.xy, C_P) <= KonecTol)
            Otoc(h);
        Hra.push_back(h);
    }
    if (Hra.size() > 1)
        std::stable_sort(Hra.begin(), Hra.end(),
                         [](const THranaTop& a, const THranaTop& b) { return SortHranaTopSm(&a, &b) < 0; });
    return static_cast<int32_t>(Hra.size());
}

namespace {

constexpr int32_t MaxHran = 10000;     // a trace stops after this many edges
constexpr double TolSoubeh = 0.01;     // two boundaries crossing the ray at one place
constexpr uint32_t MskVedlejsi = 0x40 | 0x80; // second mask word: secondary lines
constexpr uint32_t MskHraniceW = 0x200;        // second mask word: a boundary
constexpr uint16_t cfDownFlag = 1; // the crossing runs downwards right of the point (upwards left of it)

uint16_t MaskW2(const THranaTop& h) {
    return h.Dsc.MskT.w2();
}

// The signed edge number and element of an outline edge as a selection entry.
TObjSelect HranaToSel(const THranaTop& h) {
    TObjSelect o;
    std::memset(static_cast<void*>(&o), 0, sizeof o);
    o.Data.IDO4 = h.IDO_;
    SetSelPart(o, h.IHR_);
    return o;
}

} // namespace

bool TGdsPoly::NactiHranu(int32_t ido, int32_t ihr, THranaTop& h) {
    TElemObj el(FObj.get(), uint16_t{121});
    if (!FObj->ReadElInd(ido, el))
        return false;
    Hrana(*FObj, el, ido, h);
    h.IHR_ = ihr;
    return true;
}

bool TGdsPoly::DalsiHrana() {
    THledejPlochuRec& r = Hl_PlochuRec;
    THranaTopA fan;
    const TDPoint uzel = r.HrN.Dsc.P2.xy;
    if (GetPixUzel(uzel, fan) == 0)
        return false;
    if (fan.size() == 1) { // a dead end: back along the same element
        Otoc(r.HrN);
        return true;
    }
    if (Topo0().Ityp == 2) {
        // A secondary line beside a boundary, ending on it, is not a turn of the trace.
        const size_t n = fan.size();
        std::vector<bool> drop(n, false);
        TElemObj el(FObj.get(), uint16_t{121});
        for (size_t i = 0; i < n; ++i) {
            const THranaTop& a = fan[i];
            const THranaTop& b = fan[(i + 1) % n];
            const bool aSec = MaskW2(a) & MskVedlejsi, bSec = MaskW2(b) & MskVedlejsi;
            const bool aHr = MaskW2(a) & MskHraniceW, bHr = MaskW2(b) & MskHraniceW;
            const THranaTop* sec = aSec && !bSec && bHr ? &a : bSec && !aSec && aHr ? &b : nullptr;
            const THranaTop* hr = sec == &a ? &b : &a;
            if (!sec || !FObj->ReadElInd(hr->IDO_, el))
                continue;
            TDPoint dim;
            int32_t seg = -1;
            el.UrciVztah(sec->Dsc.P2.xy, dim, seg);
            if (seg >= 0 && std::abs(dim.Y) <= TolSoubeh && dim.X <= TolSoubeh)
                drop[size_t(sec - fan.data())] = true;
        }
        THranaTopA kept;
        for (size_t i = 0; i < n; ++i)
            if (!drop[i])
                kept.push_back(fan[i]);
        fan.swap(kept);
    }
    for (size_t i = 0; i < fan.size(); ++i)
        if (fan[i].IDO_ == r.HrN.IDO_) {
            const size_t prev = i == 0 ? fan.size() - 1 : i - 1;
            r.HrN = fan[prev];
            return true;
        }
    return false;
}

bool TGdsPoly::DalsiKandidat(int32_t& orient) {
    THledejPlochuRec& r = Hl_PlochuRec;
    TPrusRovOsXObj& pr = *RaH->prus0;
    // The tree casts the ray in parts: hit i is there once the ray reaches it.
    auto* tree = dynamic_cast<THledTree*>(RaH.get());
    auto dosah = [&](int32_t i) {
        while (tree && i >= pr.Count() && tree->PaprsekDalsi()) {
        }
    };
    while (true) {
        ++r.krok;
        const int32_t k = r.krok - 1; // 0, +1, -1, +2, -2, ...
        const int32_t i = r.i0_ + ((k & 1) ? (k + 1) / 2 : -(k / 2));
        dosah(std::max(r.krok - 1, i));
        const int32_t n = pr.Count();
        if (r.krok > n)
            return false;
        if (i < 0 || i >= n)
            continue;
        r.i0 = i;
        pr.ReadRec(&r.Osel, i);
        const auto ido = static_cast<int32_t>(r.Osel.Data.IDO4);
        if (!NactiHranu(ido, ++r.iVert, r.hrS))
            continue;
        const bool bit = ((uint32_t(SelPart(r.Osel)) >> 16) & cfDownFlag) != 0;
        const bool rev = bit != (orient != 0);
        if (rev)
            Otoc(r.hrS);
        orient = rev ? 1 : 0;
        if (r.hrS.Dsc.StatH & hsClosed) {
            TElemObj el(FObj.get(), uint16_t{121});
            bool naHrane = false;
            if (!FObj->ReadElInd(ido, el) || !(el.DpInAreal(r.P0, naHrane, false) || naHrane))
                continue;
        }
        if (Topo0().Ityp == 2 && (MaskW2(r.hrS) & (MskVedlejsi | MskHraniceW)))
            dosah(i + 1);
        if (Topo0().Ityp == 2 && (MaskW2(r.hrS) & (MskVedlejsi | MskHraniceW)) && i + 1 < pr.Count()) {
            TObjSelect next;
            pr.ReadRec(&next, i + 1);
            const TDPoint a = r.Osel.Data.P[0], b = next.Data.P[0];
            if (DistDP(a, b) <= TolSoubeh && NactiHranu(static_cast<int32_t>(next.Data.IDO4), 0, r.Hrs1) &&
                (MaskW2(r.Hrs1) & MskHraniceW))
                continue;
        }
        return true;
    }
}

double TGdsPoly::TrasujPlochu(bool Vnitr) {
    THledejPlochuRec& r = Hl_PlochuRec;
    TObjSelectMem& sel = *SelPl;
    r.ipl = -1;
    sel.Clear();
    sel.SetComp(nullptr);
    const TObjSelect first = HranaToSel(r.hrS);
    sel.AppendRecord(&first);
    sel.Post();
    r.HrN = r.hrS;
    r.JePlocha = false;
    const bool uzavrena = (r.hrS.Dsc.StatH & hsClosed) != 0;
    if (uzavrena) {
        r.JePlocha = true;
    } else {
        while (sel.Count() < MaxHran && DalsiHrana()) {
            if (r.HrN.IDO_ == r.hrS.IDO_) {
                RaH->BlizObjPix(r.HrN.Dsc.P2.xy, 1.0);
                const int32_t ends = RaH->prus1->Count();
                r.JePlocha = ends > 1 || (ends == 1 && sel.Count() == 1);
                break;
            }
            if (r.HrN.Dsc.StatH & hsClosed)
                continue;
            const TObjSelect o = HranaToSel(r.HrN);
            sel.AppendRecord(&o);
            sel.Post();
        }
    }

    // The outline of the traced edges.
    const uint8_t typ = FObj->FRepXY_2 >= ss_qyd2 ? 115 : 121;
    TElemObj obvod(FObj.get(), ToTypElem(FObj->TypVykr(), typ));
    obvod.SetnVertex(0);
    TElemObj el(FObj.get(), uint16_t{121});
    int32_t nejmensi = 0;
    int64_t minId = -1;
    TObjSelect o;
    for (int32_t k = 0; k < sel.Count(); ++k) {
        sel.ReadRec(&o, k);
        if (!FObj->ReadElInd(static_cast<int32_t>(o.Data.IDO4), el))
            continue;
        if (SelPart(o) < 0)
            obvod.JointReverse(&el, 10000000);
        else
            obvod.Joint(&el, 10000000);
        if (minId < 0 || o.Data.IDO4 < minId) {
            minId = o.Data.IDO4;
            nejmensi = k;
        }
    }
    obvod.ComputeLimits();
    double area = -1;
    bool naHrane = false;
    if (obvod.nVertex() > 2 && (obvod.DpInAreal(r.P0, naHrane, false) || naHrane)) {
        area = obvod.ComputeArea();
        if (std::abs(area) > 1e-7)
            sel.Rotuj(nejmensi);
    } else {
        r.JePlocha = false;
        sel.Clear();
    }
    if (r.JePlocha && ((area != 0 && area != -1) || uzavrena)) {
        TDefTopoRec& t = Topo0();
        FObj->StartMObjInd(t);
        TMemRec& mm = *FObj->mObjIndX;
        // A line traced there and back (a dead end) bounds nothing: the areal is built without it.
        TObjSelectMem hranice;
        std::vector<int32_t> tam, zpet;
        for (int32_t k = 0; k < sel.Count(); ++k) {
            sel.ReadRec(&o, k);
            (SelPart(o) < 0 ? zpet : tam).push_back(static_cast<int32_t>(o.Data.IDO4));
        }
        std::sort(tam.begin(), tam.end());
        std::sort(zpet.begin(), zpet.end());
        for (int32_t k = 0; k < sel.Count(); ++k) {
            sel.ReadRec(&o, k);
            const auto id = static_cast<int32_t>(o.Data.IDO4);
            if (!(std::binary_search(tam.begin(), tam.end(), id) && std::binary_search(zpet.begin(), zpet.end(), id))) {
                hranice.AppendRecord(&o);
                hranice.Post();
            }
        }
        if (Vnitr) {
            RaH->StartEnklav(&obvod);
            RaH->ZpracEnklav(hranice, &obvod, mm);
        } else {
            mm.SetComp([](const void* a, const void* b) -> CompareType {
                const int32_t x = *static_cast<const int32_t*>(a), y = *static_cast<const int32_t*>(b);
                return x < y ? -1 : x > y ? 1 : 0;
            });
            for (int32_t k = 0; k < hranice.Count(); ++k) {
                hranice.ReadRec(&o, k);
                int32_t id = static_cast<int32_t>(o.Data.IDO4), iz = 0, ik = 0;
                if (mm.FindObj(&id, iz, ik))
                    continue;
                mm.AppendRecord(&id);
                mm.Post();
            }
        }
        uint32_t ms = 0;
        FObj->TvorShape(&t, 0, FObj->PloA, ms, false, r.BodyDilu, nullptr);
        r.ipl = FObj->PloA->DpInAreal(r.P0, nullptr, Vnitr, true);
    }
    return area;
}

bool TGdsPoly::HledejPlochu(TDPoint& C_P, bool Vnitr, double& Pl) {
    Hl_PlochuRec.JePlocha = false;
    Pl = 0;
    if (!RaH || !RaH->PointInExtrems(C_P))
        return false;
    THledejPlochuRec& r = Hl_PlochuRec;
    r = THledejPlochuRec{};
    r.P0 = C_P;
    r.ipl = -1;
    r.BodyDilu = Topo0().Ityp == 3;
    const THourGlass wait;
    SelPl->Clear();
    auto* tree = dynamic_cast<THledTree*>(RaH.get());
    if (!(tree ? tree->PaprsekStart(C_P) : RaH->BlizObjPixStart(C_P)))
        return false;
    // The nearest hit before the point is the one before the first at or beyond it.
    TPrusRovOsXObj& pr = *RaH->prus0;
    auto zaBodem = [&pr] {
        TObjSelect o;
        return pr.Count() > 0 && pr.ReadRec(&o, pr.Count() - 1) && !(SelS(o) < 0);
    };
    while (tree && !zaBodem() && tree->PaprsekDalsi()) {
    }
    r.i0_ = std::max(0, pr.PrvniKladny() - 1);
    int32_t orient = 0;
    while (DalsiKandidat(orient)) {
        Pl = TrasujPlochu(Vnitr);
        if (Pl >= 0)
            break;
        SelPl->Clear();
        orient = 0;
    }
    return r.JePlocha && Pl >= 0;
}

bool TGdsPoly::PlochaToEdObj(TDPoint& C_P, bool Vnitr, double& Pl) {
    Pl = 0;
    if (!FObj)
        return false;
    TAbstractRepos& r = *FObj;
    Cancel();
    if (r.PloA)
        r.PloA->Clear();
    if (!HledejPlochu(C_P, Vnitr, Pl) || !r.PloA || r.PloA->Count() < 1)
        return false;
    TArealObj& plo = *r.PloA;
    if (!plo.NactiPlochu(std::max(Hl_PlochuRec.ipl, 0)) || !plo.wObj)
        return false;
    New_ElTyp = TypeCode(plo.wObj->TypEl());
    TObjSelect nova;
    std::memset(static_cast<void*>(&nova), 0, sizeof nova);
    if (!StartEditElem(nova) || !r.EdObj)
        return false;
    // The found area is shown, never written: the tools take its outline.
    TElemObj& ed = *r.EdObj;
    ed.AssignElem(*plo.wObj);
    ed.ElStat |= esNoPost;
    r.St.ActObj->ElStat |= esNoPost;
    ed.SetAsocID(plo.PloR.AsocID);
    ed.dh().PenC = WorkGdsCtx().BarvaPlochy;
    for (int32_t i = 0, n = ed.nVertex(); i < n; ++i) {
        uint8_t* v = nullptr;
        if (ed.GetAreaVertPtr(v, i) >= 0 && v) {
            v[VertPenSOfs] = 0;
            v[VertPenWOfs] = 3;
        }
    }
    ed.ElStat |= esBody;
    return true;
}

int32_t TGdsPoly::SousedniPlochy(TElemObj& el, int32_t iVert, TArealObj* PloX) {
    if (!RaH || !PloX)
        return 0;
    PloX->Clear();
    const int32_t n = el.nVertex();
    if (iVert < 0 || iVert >= n)
        return PloX->Count();
    const TDPoint V = el.GetXY(iVert);
    std::vector<double> smery; // halfway directions to probe
    bool opacne = true;        // and the opposite of each
    if (iVert > 0 && iVert < n - 1) {
        smery.push_back((AzimuthDP(V, el.GetXY(iVert - 1)) + AzimuthDP(V, el.GetXY(iVert + 1))) / 2);
    } else {
        THranaTopA fan;
        const int32_t k = GetPixUzel(V, fan);
        if (k == 1) {
            if (DistDP(fan[0].Dsc.P2.xy, V) <= KonecTol)
                smery.push_back((fan[0].Dsc.P1.sme + fan[0].Dsc.P2.sme) / 2);
        } else {
            opacne = false;
            for (int32_t i = 0; i < k; ++i) {
                const double a = fan[size_t(i)].Dsc.P1.sme;
                const double b = i + 1 < k ? fan[size_t(i) + 1].Dsc.P1.sme : fan[0].Dsc.P1.sme + 2 * M_PI;
                smery.push_back((a + b) / 2);
            }
        }
    }
    std::vector<double> sondy;
    for (double s : smery) {
        sondy.push_back(s);
        if (opacne)
            sondy.push_back(s + M_PI);
    }
    for (double s : sondy) {
        TDPoint p{V.X + SondaOdstup * std::cos(s), V.Y + SondaOdstup * std::sin(s)};
        double pl = 0;
        TArealObj* plo = FObj->PloA.get();
        if (HledejPlochu(p, true, pl) && (plo = FObj->PloA.get()) && Hl_PlochuRec.ipl >= 0 &&
            plo->NactiPlochu(Hl_PlochuRec.ipl) && plo->wObj)
            PloX->AddAreal(plo->PloR, *plo->wObj, false, 1);
    }
    return PloX->Count();
}

} // namespace tarvo
