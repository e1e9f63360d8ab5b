// The VFK exporter over a work drawing: source, preparation and the element decoder.
#include "cadastre/vfkexp/VfkExp_Gds.h"

#include "cadastre/db/AdoEnLnk.h"
#include "cadastre/register/LyxDm.h" // TTYPPPDMem
#include "cadastre/vfkexp/VfkExp.h"
#include "foundation/DMemRec.h"
#include "foundation/DSysUtil_Parcels.h" // TParCisVFKA
#include "cadastre/vfk/VFKOBJ.h" // FindVfkTYPPPD
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h" // TDSezRec_2
#include "store/DWorkLyx.h" // CisloZpmzHdr
#include "store/DWorkObj.h"
#include "store/DWorkObj_CentrMem.h"
#include "store/DWorkObj_Repos.h"
#include "store/DWorkObj_Vert.h" // GeoKind
#include "store/FeatQyd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/MainPomPort.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

namespace {

constexpr uint16_t AtrBpej = 4201; // the soil-valuation codes of both sides of a boundary line

// An association record of the store: line, edge, symbol element and symbol number.
struct TAsocRec {
    int32_t Line = 0, Edge = 0, Symbol = 0, Cislo = 0;
};
static_assert(sizeof(TAsocRec) == 16);

TDPoint Out(const TGdsPoly& g, const TDPoint& p) {
    return g.OutTr ? g.OutTr(p) : p;
}

TVfkExpBod Bod(const TCisloBoduKM& cb, TSezTyp kind, const TDPoint& xy, const TDPoint& pol, const TKK2Rec& kk) {
    TVfkExpBod b;
    if (kind == ss_qy15) {
        const TCisloBoduM m = cb.c15();
        b.HasNumber = m.vcb != 0;
        b.G1 = m.Kat, b.G2 = m.Kup, b.G3 = m.Zpmz(), b.G4 = m.vcb;
        b.KatuzeKod = m.Kat;
    } else {
        const TCisloBoduK k = cb.c12();
        b.HasNumber = k.c3.bo != 0;
        b.G1 = k.c3.ku, b.G2 = k.c3.na, b.G3 = k.c3.bo;
        b.KatuzeKod = k.Kat > 0 ? k.Kat : 0;
    }
    b.X = xy.X, b.Y = xy.Y;
    b.HasPos = !IsUndefDPoint(pol);
    if (b.HasPos)
        b.PX = pol.X, b.PY = pol.Y;
    b.K_O = kk.K_O, b.K_P = kk.K_P;
    return b;
}

// What the drawing's list says of a numbered point: whether its position changed and its protocol line
// (the list's record when it holds the number, else the element's own point printed in the list's form).
// Without a list the element's status word decides and the line gives the coordinates alone. own holds the
// element's point in the list's coordinates.
void ZeSeznamu(TAbstractRepos& r, const TDSezRec_2& own, uint16_t ownStat, TVfkExpBod& b) {
    TXyzObj0* list = r.XSezObj.get();
    if (!list) {
        b.ChangedPos = PolohaZmenena(ownStat);
        b.Protokol = platform::Format("%0.2f %0.2f", {own.XY.Y, own.XY.X});
        return;
    }
    if (b.HasNumber && list->GetBod(own.CbN)) {
        const TDSezRec_2 rec = list->XYZData()->ActBod->FBod();
        b.ChangedPos = PolohaZmenena(rec.BStatS1);
        b.Protokol = list->TiskBoduErrPozem(rec);
        return;
    }
    b.ChangedPos = PolohaZmenena(ownStat);
    b.Protokol = list->TiskBoduErrPozem(own);
}

// The element's point as a list record: number, image and position, quality codes.
TDSezRec_2 VlastniBod(const TCisloBoduKM& cb, bool hasNumber, const TDPoint& xy, const TDPoint& pol,
                      const TKK2Rec& kk) {
    TDSezRec_2 rec;
    rec.BStatS = uint16_t((hasNumber ? 2 : 0) | 4);
    rec.CbN = cb;
    rec.XY = xy;
    rec.XYpol = pol;
    rec.KK = kk;
    return rec;
}

// The symbol number of the first association record of the line in the table ordered by line; 0 when it
// has none.
int32_t AsocFeature(const TAbstractRepos& r, int32_t elInd) {
    if (!r.mAsocEl)
        return 0;
    const auto at = [&](int32_t i) {
        TAsocRec a;
        std::memcpy(&a, r.mAsocEl->GetRecPtr(i), sizeof a);
        return a;
    };
    int32_t lo = 0, hi = r.mAsocEl->Count();
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (at(mid).Line < elInd)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < r.mAsocEl->Count() && at(lo).Line == elInd ? at(lo).Cislo : 0;
}

} // namespace

bool LoadVfkTYPPPD(TTYPPPDMem& types) {
    types.Clear();
    const std::string file = FindVfkTYPPPD();
    if (file.empty())
        return false;
    try {
        types.LoadFromFile(file);
    } catch (const std::exception&) {
        types.Clear(); // a damaged file counts as missing
    }
    return types.Count() > 0;
}

TVfkExpSource VfkExpSourceOf(TGdsPoly& g, TTYPPPDMem* types) {
    TVfkExpSource s;
    if (auto* link = dynamic_cast<TAdoEnLink*>(g.DbLink()))
        s.DM1 = link->DM1.get();
    s.JeVfk2 = g.Repos() ? g.Repos()->RepXY_2() : ss_xxx;
    s.TypPPD = types;
    s.KatuzeKod = g.AKatuze_Kod();
    if (g.Repos())
        s.CisloZpmz = CisloZpmzHdr(g.Repos()->Hdr0);
    s.Verze = MainPomPort().ProgramVersion();
    s.TextFactor = g.TextFaktor > 0 ? g.TextFaktor : 1;
    return s;
}

void PripravKresbuVfk(TGdsPoly& g) {
    TAbstractRepos* r = g.Repos();
    if (!r)
        return;
    r->CreateCentrIdx();
    g.AsociaceZnacek();
    if (!r->mAsocEl)
        return;
    r->mAsocEl->SetComp([](const void* a, const void* b) {
        return Cmp(static_cast<const int32_t*>(a)[0], static_cast<const int32_t*>(b)[0]);
    });
}

TVfkExpElem VfkExpElem(TGdsPoly& g, const TElemObj& el, const TFeatureRec& f) {
    TAbstractRepos& r = *g.Repos();
    const TSezTyp kind = r.RepXY_2();
    TVfkExpElem e;
    e.Index = int32_t(el.ElInd);
    e.Feature = f.LyxFea;
    e.KatuzeZdroje = g.AKatuze_Kod();
    for (int32_t i = 0; i < el.nAtr; ++i) {
        const uint8_t* a = el.PAtrD() + el.PAtr[size_t(i)];
        const uint16_t len = LoadBytes<uint16_t>(a), code = LoadBytes<uint16_t>(a + 2);
        if (code >= vfkAtrHP && code <= vfkAtrZVB && len >= 12 && e.Atr.size() < 16)
            e.Atr.push_back({code, LoadBytes<int64_t>(a + 4)});
    }
    if (const uint8_t* rec = nullptr; el.GetPElAtr(AtrBpej, rec) >= 0 && LoadBytes<uint16_t>(rec) >= 12) {
        e.HasBpej = true;
        e.Bpej1 = LoadBytes<int32_t>(rec + 4);
        e.Bpej2 = LoadBytes<int32_t>(rec + 8);
    }
    const uint8_t code = el.TypEl();
    if (IsLineType(code)) {
        const int32_t n = el.nVertex();
        e.V.reserve(size_t(n));
        for (int32_t i = 0; i < n; ++i) {
            const TDPoint p = Out(g, el.GetXY(i));
            TVfkExpVertex v{p.X, p.Y, 1, {}};
            const uint8_t k = GeoKind(el.GetGeom(i));
            // The store gives a line's first vertex kind 0; further on kind 0 starts a new part, a vertex that
            // a joined line leaves out.
            v.Kind = k == 0 && i == 0 ? 1 : k;
            e.HasArc = e.HasArc || IsArcKind(k);
            const TDPoint pol = el.GetXYpol(i);
            const TCisloBoduKM cb = el.GetVeCbKM(i);
            const TKK2Rec kk = el.GetVeKKop(i);
            v.Bod = Bod(cb, kind, p, IsUndefDPoint(pol) ? pol : Out(g, pol), kk);
            if (v.Bod.HasNumber) {
                TLyxVert_2 vert;
                el.GetVertN(vert, i);
                ZeSeznamu(r, VlastniBod(cb, true, el.GetXY(i), pol, kk), vert.StatV, v.Bod);
            }
            e.V.push_back(v);
        }
        if (n >= 1 && GeoKind(el.GetGeom(0)) == 4) {
            e.Circle = true;
            e.Radius = el.RadiusK();
        }
        if (n >= 2)
            e.LineStyle = el.GetTypCary(1);
        e.VfkPartPoints = el.JsouBodyDiluVFK();
        if (el.ElIdx.eStat & eStatAsoc)
            e.AsocFeature = AsocFeature(r, e.Index);
        return e;
    }
    const TDPoint p = Out(g, el.XYD());
    e.V.push_back({p.X, p.Y, 1, {}});
    e.Height = el.Height();
    e.Rot = el.Rotat();
    if (code == 17) {
        e.Text = el.ElTxt();
        e.Just = el.ElTxCentr();
    } else if (code == 108 || code == 125) {
        e.Text = el.LabelText();
        e.Just = el.ElTxCentr();
        e.Bod = Bod(el.ToPcbCb(), kind, p, TDPoint{UndefCoord, UndefCoord}, {});
    } else if (code == 113 || code == 120) {
        const TDPoint pol = el.XYDpol();
        const TCisloBoduKM cb = el.SymbCBN();
        e.Bod = Bod(cb, kind, p, IsUndefDPoint(pol) ? pol : Out(g, pol), el.SymbKK());
        if (e.Bod.HasNumber)
            ZeSeznamu(r, VlastniBod(cb, true, el.XYD(), pol, el.SymbKK()), el.SymbolM().StatV, e.Bod);
    }
    return e;
}

TVfkExpCentroid VfkExpCentroid(TGdsPoly& g, const TElemObj& el) {
    TVfkExpCentroid c;
    TParCisVFKA n;
    el.ToNParCisVfk(n);
    c.Katuze = n.KU;
    c.Zdpaze = n.ZDP;
    c.DruhCislovani = n.SK12;
    c.Kmen = n.PC;
    c.Poddeleni = n.POD;
    const uint32_t fl = el.GetPCFlag();
    c.Flags40 = fl & 0x40;
    c.Flags10 = (fl >> 8) & 0x10;
    // The number as the label letters it, laid out with the drawing's text factor.
    TWorkCentrRecM m;
    el.CentrToMem(m, 0, 0, g.TextFaktor);
    c.Cislo = m.Text();
    const TDPoint centr = Out(g, m.ppCen), label = Out(g, m.ppTxt);
    c.Centr = {centr.X, centr.Y};
    c.Label = {label.X, label.Y};
    // A label set off with an arrow: from the parcel's point towards the text point, as long as the share of
    // their distance the layout stored.
    if (const double share = el.CentrSipkaPodil(); (m.ccV.Cflag4 & cf_Sipka) && share > 0) {
        const TDPoint end = {m.ppCen.X + (m.ppTxt.X - m.ppCen.X) * share, m.ppCen.Y + (m.ppTxt.Y - m.ppCen.Y) * share};
        const TDPoint to = Out(g, end);
        c.HasArrow = true;
        c.ArrowStart = c.Centr;
        c.ArrowEnd = {to.X, to.Y};
    }
    c.Height = el.Height();
    c.Rot = el.Rotat();
    c.Just = el.ElTxCentr();
    c.ParId = el.GetFPar_ID();
    return c;
}

} // namespace tarvo
