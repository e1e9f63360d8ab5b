// The extension of a line to a target line (command 182, "Dotáhni do entity"): the corrected line's
// end nearer to the pick moves onto its crossing with the target (a straight part, an arc or a circle),
// the moved end's point of the coordinate list follows as the user chooses, and the target takes the
// crossing and is split there.
#include "workdrawing/DWorkGds_Prus.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"         // TGDSpom
#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DAGeom.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h"
#include "pointlists/SezXYZ0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_Repos.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <vector>

namespace tarvo::prus {

namespace {

bool Polohy(const TPrusPomRec& p) {
    return p.PrPol >= NoGpu;
}

// The quality of the crossing and whether positions take part, from the points of both picked parts.
void KvalitaPruseciku(TGdsPoly& g) {
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec &a = p.e[0], &b = p.e[1];
    if (a.Kval.Pocet == 0 || b.Kval.Pocet == 0) {
        const TSezTyp t = g.FObj->RepXY_2();
        p.PrPol = noXYpol;
        p.PrJinaPol = false;
        p.KKpr = {int8_t(t == ss_xxx || t == ss_qyd ? 3 : 8), 0};
        return;
    }
    int32_t n = 0, sPolohou = 0;
    for (const TPrusLineRec* L : {&a, &b})
        for (int32_t j = 0; j < L->nBody; ++j) {
            ++n;
            if (L->Body[size_t(j)].obst & obPoloha)
                ++sPolohou;
        }
    p.PrPol = sPolohou == n ? NoGpu : sPolohou > 0 ? mixPolObr : noXYpol;
    p.PrJinaPol = sPolohou > 0 && sPolohou < n;
    TKvalSouhrnRec s;
    KvalSouhrnSecti(a.Kval, b.Kval, s);
    p.KKpr = s.KK;
}

// The crossing taken onto point k of the target part.
void NaBodCile(TPrusPomRec& p, int32_t k) {
    const TObsBodData& b = p.e[1].Body[size_t(k)];
    p.Bpr.Obr = b.XY[0];
    if (Polohy(p))
        p.Bpr.Pol = b.XY[1];
}

// The crossing with a straight target part into Bpr, with the target's vertex it snaps to (Flag of the
// target: 1 its first point, 2 its second, 0 a vertex to insert); false (the user told) when refused.
bool PrusecikUsecky(TGdsPoly& g) {
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec &a = p.e[0], &t = p.e[1];
    auto protni = [&](int32_t k) {
        TPrusElemRec rec;
        rec.KindA = rec.KindB = ek_Segment;
        rec.A1 = a.Body[0].XY[k];
        rec.A2 = a.Body[1].XY[k];
        rec.B1 = t.Body[0].XY[k];
        rec.B2 = t.Body[1].XY[k];
        PrusUsecek(rec, UsekSnap, UsekTol);
        return rec;
    };
    auto naCili = [](const TPrusElemRec& rec) {
        return (rec.Flags & pe_Found) && rec.Kind <= 3 && (rec.Kind & 2);
    };
    const TPrusElemRec& img = p.Pr[0] = protni(0);
    if (!(img.Flags & pe_Found) || img.Kind > 3) {
        Refuse("Entity se neprotínají!");
        return false;
    }
    if (!naCili(img)) {
        Refuse("Průsečík neleží na zvolené úsečce,\rnelze dotáhnout !");
        return false;
    }
    p.Bpr = {img.P, UndefDPoint};
    if (Polohy(p)) {
        p.Pr[1] = protni(1);
        if (!naCili(p.Pr[1])) {
            Refuse("Průsečík poloh neleží na zvolené úsečce,\rnelze dotáhnout !");
            return false;
        }
        p.Bpr.Pol = p.Pr[1].P;
    }
    // The crossing at an end of both parts: the lines already meet there.
    if ((img.Flags & 0x0C00) && (img.Flags & 0x0300)) {
        const bool prvni = img.Flags & 0x0100;
        if ((prvni && t.iPart == 0 && t.Hl.iv == 0) || (!prvni && t.iPart == t.nVert - 2 && t.Hl.iv == 1)) {
            Refuse("Linie se protínají v koncových bodech!");
            return false;
        }
        p.JenTrhej = true;
    }
    const TAbstractRepos::TParamUziv& u = g.FObj->ParamUziv;
    const double s = img.LocPB.X, d1 = std::fabs(s) - 1e-8, d2 = std::fabs(img.LenB - s) - 1e-8;
    p.e[1].Flag = 0;
    if (d1 <= u.Tol_Dotah1) {
        p.e[1].Flag = 1;
        if (d1 <= u.Tol_Dotah0)
            NaBodCile(p, 0);
    } else if (d2 <= u.Tol_Dotah1) {
        p.e[1].Flag = 2;
        if (d2 <= u.Tol_Dotah0)
            NaBodCile(p, 1);
    } else if (!p.JenTrhej) {
        // The end then takes the target's point itself (a point of the list).
        for (int32_t k = 0; k < 2 && p.PrvniNaJinyBod < 0; ++k)
            if (DistDP(p.Bpr.Obr, t.Body[size_t(k)].XY[0]) < BodTol &&
                !g.FObj->JeBezCb(t.Body[size_t(k)].CbN))
                p.PrvniNaJinyBod = k;
    }
    return true;
}

// The crossing of the corrected line with the circle of a target arc or circle: of the crossings on the
// arc (any for a circle) the one nearer to where the line was picked; Pr[0] keeps it first. At one of
// the target's points only the target is split (its Flag that point + 1).
bool PrusecikOblouku(TGdsPoly& g) {
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec &a = p.e[0], &t = p.e[1];
    const double polomer = t.Geo == 4 ? g.FObj->wSt.ActObj->RadiusK() : 0;
    auto protni = [&](int32_t k) {
        TPrusElemRec rec;
        rec.KindA = ek_Segment;
        rec.A1 = a.Body[0].XY[k];
        rec.A2 = a.Body[1].XY[k];
        if (t.Geo == 4) {
            rec.KindB = ek_CircleSR;
            rec.CentreB = t.Body[0].XY[k];
            rec.RadiusB = polomer;
            PrusPrimkyKruznice(rec);
        } else {
            rec.KindB = t.Geo == 2 ? ek_Arc3B : ek_Circle3B;
            rec.B1 = t.Body[0].XY[k];
            rec.B2 = t.Body[1].XY[k];
            rec.B3 = t.Body[2].XY[k];
            PrusOblouk3B(rec, true);
        }
        return rec;
    };
    auto bodCile = [&](const TDPoint& q) {
        for (int32_t k = 0; t.Geo != 4 && k < 3; ++k)
            if (DistDP(q, t.Body[size_t(k)].XY[0]) < BodTol)
                return k;
        return -1;
    };
    TPrusElemRec img = protni(0);
    int32_t best = -1;
    for (int32_t i = 0; i < img.Count && i < 2; ++i) {
        const TDPoint q = i == 0 ? img.P : img.P2;
        if (t.Geo == 2 && (i == 0 ? img.PosB_P : img.PosB_P2) == 3 && bodCile(q) < 0)
            continue;
        if (best < 0 || DistDP(q, a.Hl.Pata) < DistDP(img.P, a.Hl.Pata))
            best = i;
    }
    if (best < 0) {
        Refuse("Entity se neprotínají!");
        return false;
    }
    if (best == 1) {
        std::swap(img.P, img.P2);
        std::swap(img.PosB_P, img.PosB_P2);
    }
    p.Pr[0] = img;
    p.Bpr = {img.P, UndefDPoint};
    if (Polohy(p)) {
        TPrusElemRec pol = protni(1);
        if (best == 1) {
            std::swap(pol.P, pol.P2);
            std::swap(pol.PosB_P, pol.PosB_P2);
        }
        if (pol.Count <= best || (t.Geo == 2 && pol.PosB_P != img.PosB_P)) {
            Refuse("Obraz a poloha průsečíku je na různých částech oblouku,\rnelze dotáhnout !");
            return false;
        }
        p.Pr[1] = pol;
        p.Bpr.Pol = pol.P;
    }
    p.e[1].Flag = 0;
    if (const int32_t k = bodCile(img.P); k >= 0) {
        const bool konecCasti =
            DistDP(a.Body[0].XY[0], img.P) < BodTol || DistDP(a.Body[1].XY[0], img.P) < BodTol;
        const int32_t v = t.iPart + k;
        if (t.Geo == 2 && k != 1 && konecCasti && (v == 0 || v == t.nVert - 1)) {
            Refuse("Entity se neprotínají!");
            return false;
        }
        NaBodCile(p, k);
        p.JenTrhej = true;
        p.e[1].Flag = k + 1;
    }
    return true;
}

// The point of the coordinate list is one of the cadastral data (in VFK edit mode).
bool BodZNvf(TAbstractRepos& r, const TCisloBoduKM& cb) {
    if (!r.ModEditVFK() || r.JeBezCb(cb))
        return false;
    if (r.FBodVeVFK0) {
        uint16_t stat = 0;
        const TCisloBoduK k = r.ToCisloK(cb);
        return r.FBodVeVFK0(&k, k.Kat, stat);
    }
    TXyzObj0* sez = r.XSezObj.get();
    return sez && sez->GetBod(cb) && (sez->XYZData()->ActBod->FBod().BStatS & bsVfk);
}

// The end of the corrected line that moves onto the crossing (its vertex in the Flag of e[0]), moved in
// the element under edit; false (the user told) when its point may not change.
bool PripravPosun(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    if (TXyzObj0* sez = r.XSezObj.get()) {
        sez->OrizniDP(p.Bpr.Obr);
        sez->OrizniDP(p.Bpr.Pol);
    }
    if (p.JenTrhej)
        return true;
    if (!Polohy(p)) {
        p.Bpr.Pol = UndefDPoint;
        p.KKpr = ObrazKK(p.KKpr);
    }
    TPrusLineRec& a = p.e[0];
    const TDPoint A1 = a.Body[0].XY[0], A2 = a.Body[1].XY[0];
    const double s = LokalniSouradnice(A1, A2, p.Bpr.Obr).X;
    const bool naCasti = s >= -BodTol && s <= DistDP(A1, A2) + BodTol; // else the line is prolonged
    const int32_t n = a.nVert;
    if (n == 2)
        a.Flag = naCasti ? (s < LokalniSouradnice(A1, A2, a.Hl.Pata).X ? 0 : 1) : (s > 0 ? 1 : 0);
    else
        a.Flag = a.Poz >= 4 ? n - 1 : 0;
    TElemObj& ed = *r.EdObj;
    if (BodZNvf(r, ed.GetVeCbKM(a.Flag))) {
        Refuse("Bod z NVF nelze změnit!");
        return false;
    }
    if (!MaPolohu(p.Bpr.Pol) && MaPolohu(ed.GetXYpol(a.Flag))) {
        p.Bpr.Pol = ed.GetXYpol(a.Flag);
        p.KKpr = ed.GetVeKKop(a.Flag);
    }
    g.LineParamChange(uint16_t(a.Flag == 0 ? 108 : n == 2 ? 109 : 125), TParamValue(p));
    return true;
}

// A symbol standing on P; -1 when none.
int32_t ZnackaNaBode(TAbstractRepos& r, const TDPoint& P) {
    constexpr double Blizko = 0.0001;
    TRepStatRec& c = r.dSt;
    r.StartObjInKatTyp({P.X - 2 * Blizko, P.Y - 2 * Blizko, P.X + 2 * Blizko, P.Y + 2 * Blizko}, false, c,
                       ElemTypes({113, 120}), Levels1To127());
    while (r.NextObjektRO(c))
        if (DistDP(c.ActObj->XYD(), P) <= Blizko)
            return c.ActObj->ElInd;
    return -1;
}

// The line to correct picked: refused from the cadastral data in VFK edit mode and on an inner part.
void DotahPrvni(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    if (r.ModEditVFK() && (r.wSt.ActObj->eh().EFlag & EFlagVfk))
        Message("Element z NVF nelze dotáhnout !");
    else if (g.PrusPomR.e[0].Poz == 3)
        Message("Dotáhnou lze jen první nebo\rposlední část polylinie !");
    else
        OtevriPrvni(g);
}

// The target of 182 picked: the crossing found, the corrected end moved onto it in the edit.
void DotahCil(TGdsPoly& g) {
    TPrusPomRec& p = g.PrusPomR;
    if (!VyberLinii(g, 1, false))
        return;
    if (Id(p.e[1]) == Id(p.e[0])) {
        Message("Totožná entita !");
        return;
    }
    KvalitaPruseciku(g);
    const bool nalezen = p.e[1].Geo == 1 ? PrusecikUsecky(g) : PrusecikOblouku(g);
    if (!nalezen || !PripravPosun(g)) {
        Reset(g);
        return;
    }
    p.IndSymb = ZnackaNaBode(*g.FObj, p.Bpr.Obr);
    Oznac(g, p.Bpr.Obr, 2, 3.0, 2);
    MainPomPort().Set_Cursor(9);
    MainPomPort().aC.Stat = 2;
}

// The number the list proposes for a new point, moved past the numbers it holds already.
TCisloBoduKM VolneCislo(TXyzObj0& sez) {
    sez.DalsiCislo(sez.NovCb());
    return sez.NovCb();
}

// What the confirmation made of the moved end: its shifts (the position's -1 without positions), the
// choice of the window (-1 not asked) and its point.
struct TPosun {
    double Obr = 0, Pol = -1;
    int32_t Volba = -1;
    bool Cislo = false;
    TCisloBoduKM Cb;
};

// The moved end's point of the list takes the crossing (or a new point does, by the user's choice) and
// the vertex takes the point; false when the user cancels or the point may not change.
bool PosunBodu(TGdsPoly& g, TPosun& z) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    TXyzObj0* sez = r.XSezObj.get();
    const TElemObj& st = *r.St.ActObj;
    TElemObj& ed = *r.EdObj;
    const int32_t v = p.e[0].Flag;
    z.Cb = st.GetVeCbKM(v);
    z.Cislo = sez && !r.JeBezCb(z.Cb) && sez->GetBod(z.Cb);
    z.Obr = DistDP(st.GetXY(v), p.Bpr.Obr);
    const TDPoint polS = st.GetXYpol(v);
    if (Polohy(p) && MaPolohu(polS) && MaPolohu(p.Bpr.Pol))
        z.Pol = DistDP(polS, p.Bpr.Pol);
    const bool posun = z.Obr > BodTol || z.Pol > BodTol;
    if (!z.Cislo)
        return true;
    if (posun) {
        z.Volba = WorkGdsPorts().Dialogs->VybCisBodF(z.Obr, z.Pol);
        if (z.Volba < 0 || !sez->GetBod(z.Cb))
            return false;
        if (z.Volba != 2 && sez->XYZData()->ActBod->TestVfkDany(true))
            return false;
    }
    TXyzActPoint& a = *sez->XYZData()->ActBod;
    TDSezRec_2& b = a.Bod();
    if (!posun && b.KK == p.KKpr)
        return true;
    b.XY = p.Bpr.Obr;
    if (z.Volba != 1)
        b.XYpol = p.Bpr.Pol;
    if (z.Volba == 2) {
        b.CbN = VolneCislo(*sez);
        if (!Polohy(p)) {
            b.XYpol = UndefDPoint;
            p.KKpr = ObrazKK(p.KKpr);
        }
        b.Ngraf = 2;
        b.BStatS &= uint16_t(~(bsPole | bsVfk));
    }
    b.KK = p.KKpr;
    b.BStatS1 = MaPolohu(b.XYpol) ? uint16_t(b.BStatS1 | bs1Pol) : uint16_t(b.BStatS1 & ~bs1Pol);
    const TCisloBoduKM cb = b.CbN;
    sez->PutBod1A(a, UlozPosun, a.FPoznamka);
    if (z.Volba == 2)
        sez->DalsiCislo(cb);
    TLyxVert_2 vert;
    ed.GetVertN(vert, v);
    const TLineAtr atr = vert.PL.Atr;
    r.SelOVeToVert(sez->GetObjVert(cb), vert, *r.TrObj);
    vert.PL.Atr = atr;
    ed.PutVertN(vert, v);
    z.Cb = cb;
    return true;
}

void ProtokolDotazeni(TGdsPoly& g, const TPosun& z) {
    const TPrusPomRec& p = g.PrusPomR;
    if (p.e[1].Flag != 0)
        return; // at a point of the target
    const std::string druh = p.e[1].Geo == 1   ? "Průsečík přímek"
                             : p.e[1].Geo == 2 ? "Průsečík přímka 2 body - oblouk 3 body"
                                               : "Průsečík přímka 2 body - kruh 3 body";
    std::string posun;
    if (z.Obr <= BodTol && z.Pol <= BodTol)
        posun = "Bod do přímky - nezměněn, leží v přímce";
    else if (z.Volba == 2 && z.Pol >= 0)
        posun = platform::Format("Bod do přímky - Posun obrazu=%0.3f Posun polohy=%0.3f NOVÝ BOD)",
                                 {z.Obr, z.Pol});
    else if (z.Volba == 2)
        posun = platform::Format("Bod do přímky - Posun obrazu=%0.3f NOVÝ BOD)", {z.Obr});
    else if (z.Volba == 1 || z.Pol < 0)
        posun = platform::Format("Bod do přímky - Posun obrazu=%0.3f", {z.Obr});
    else
        posun = platform::Format("Bod do přímky - Posun obrazu=%0.3f Posun polohy=%0.3f", {z.Obr, z.Pol});
    Protokol(g, druh, z.Cb, 78, {posun});
}

// The symbol that stood on the moved end goes to the crossing.
void PresunZnacku(TGdsPoly& g, const TPosun& z) {
    TAbstractRepos& r = *g.FObj;
    const TPrusPomRec& p = g.PrusPomR;
    if (p.IndSymb < 0 || !r.GotoObj_(r.dSt, p.IndSymb))
        return;
    TElemObj& el = *r.dSt.ActObj;
    g.RedrawElemMode(&el, nullptr, 1, false);
    g.RedrawElemMode(&el, nullptr, 1, true);
    el.SetXYD(p.Bpr.Obr);
    if (MaPolohu(p.Bpr.Pol))
        el.SetXYDpol(p.Bpr.Pol);
    el.SetSymbKK(p.KKpr);
    if (z.Cislo)
        el.SetSymbCBN(z.Cb);
    el.ComputeLimits();
    r.SaveElement(el, true);
    g.RedrawElemMode(&el, nullptr, 0, true);
    g.RedrawElemMode(&el, nullptr, 0, false);
}

// The element made the arc through the vertices (geometry 0 at its start, 2 at the others).
void NaOblouk(TElemObj& el, std::vector<TLyxVert_2> v) {
    el.SetnVertex(0);
    for (size_t i = 0; i < v.size(); ++i) {
        v[i].PL.Atr.geo = SGeo(v[i].PL.Atr.geo, i == 0 ? 0 : 2);
        el.AddVertN(v[i]);
    }
}

// The middles of the halves of the arc a, b, c (false without a circle).
bool Poloviny(const TDPoint& a, const TDPoint& b, const TDPoint& c, TDPoint& m1, TDPoint& m2,
              TDPoint* m3 = nullptr) {
    TEditPointsRec e;
    if (!DeleniOblouk3B(a, b, c, e))
        return false;
    m1 = e.Items[0].ArcMid;
    m2 = e.Items[1].ArcMid;
    if (m3)
        *m3 = e.Items[2].ArcMid;
    return true;
}

// A new middle vertex of a divided arc at m (mPol its position, undefined without positions): height 0,
// attribute 4 and the target's quality code; a numbered arc makes it the point the list proposes next,
// noted "Vloženo do oblouku".
TLyxVert_2 StredOblouku(TGdsPoly& g, const TLyxVert_2& vzor, const TDPoint& m, const TDPoint& mPol) {
    TAbstractRepos& r = *g.FObj;
    const TDataTransfObj& tr = *r.TrObj;
    const TPrusLineRec& t = g.PrusPomR.e[1];
    TLyxVert_2 v{};
    v.PL.Atr = vzor.PL.Atr;
    v.PL.XYL = tr.DP_LP(m);
    v.batr = AtrVypocteny;
    v.KK = t.Kval.KK;
    const bool pol = MaPolohu(mPol);
    v.XYLpol = pol ? tr.DP_LP(mPol) : UndefLPoint;
    v.Zpol = tr.ToLong(UndefCoord);
    v.StatV = pol ? bs1Pol : 0;
    v.cbN.Kat = -1;
    TXyzObj0* sez = r.XSezObj.get();
    const bool cisla = !r.JeBezCb(t.Body[0].CbN) || !r.JeBezCb(t.Body[2].CbN);
    if (!sez || !cisla)
        return v;
    TDSezRec_2 b;
    InitBodrs(b);
    b.CbN = VolneCislo(*sez);
    b.XY = m;
    b.XYpol = pol ? mPol : UndefDPoint;
    b.KK = v.KK;
    b.atrN = AtrVypocteny;
    b.BStatS = bsXY;
    b.BStatS1 = v.StatV;
    const TCisloBoduKM cb = b.CbN;
    sez->PutBod1(b, UlozPosun, "Vloženo do oblouku");
    sez->DalsiCislo(cb);
    v.cbN = r.ToCisloK(cb);
    v.PL.Pid = sez->GetObjVert(cb).PID;
    return v;
}

// The target's arc T0, T1, T2 cut out of its line and divided at the crossing vx (bod: the arc's point
// the crossing is on, -1 inside); the pieces before and after the arc become lines of their own.
void RozdelOblouk(TGdsPoly& g, const TLyxVert_2& vx, int32_t bod, bool verze) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec& t = p.e[1];
    TElemObj& ed = *r.EdObj;
    const int32_t a0 = t.iPart, n = ed.nVertex();
    TLyxVert_2 T[3];
    for (int32_t k = 0; k < 3; ++k)
        ed.GetVertN(T[k], a0 + k);
    std::unique_ptr<TElemObj> pred = a0 > 0 ? ed.CopyToNewByPos(0, a0 + 1) : nullptr;
    std::unique_ptr<TElemObj> za = a0 + 2 < n - 1 ? ed.CopyToNewByPos(a0 + 2, n - a0 - 2) : nullptr;
    if (za)
        za->SetGeom(0, SGeo(za->GetGeom(0), 0));
    TLyxVert_2 X = vx;
    X.PL.Atr = T[1].PL.Atr;
    auto obr = [&](int32_t k) { return t.Body[size_t(k)].XY[0]; };
    auto pol = [&](int32_t k) { return Polohy(p) ? t.Body[size_t(k)].XY[1] : UndefDPoint; };
    const TDPoint xPol = Polohy(p) ? p.Bpr.Pol : UndefDPoint;
    // The middles of the halves of the arc through three points, image and position.
    auto stredy = [&](const TDPoint(&o)[3], const TDPoint(&q)[3], TLyxVert_2& m1, TLyxVert_2& m2) {
        TDPoint a, b, pa = UndefDPoint, pb = UndefDPoint;
        if (!Poloviny(o[0], o[1], o[2], a, b))
            return false;
        if (MaPolohu(q[0]) && MaPolohu(q[1]) && MaPolohu(q[2]) && !Poloviny(q[0], q[1], q[2], pa, pb))
            pa = pb = UndefDPoint;
        m1 = StredOblouku(g, T[1], a, pa);
        m2 = StredOblouku(g, T[1], b, pb);
        return true;
    };
    std::vector<TLyxVert_2> prvni, druhy;
    TLyxVert_2 m1, m2;
    if (bod == 0 || bod == 2) {
        prvni = {T[0], T[1], T[2]};
    } else if (bod == 1) {
        if (!stredy({obr(0), obr(1), obr(2)}, {pol(0), pol(1), pol(2)}, m1, m2)) {
            g.Cancel();
            return;
        }
        prvni = {T[0], m1, T[1]};
        druhy = {T[1], m2, T[2]};
    } else {
        const bool predT1 = p.Pr[0].PosB_P == 1;
        const TDPoint o[3] = {predT1 ? obr(0) : obr(1), p.Bpr.Obr, obr(2)};
        const TDPoint q[3] = {predT1 ? pol(0) : pol(1), xPol, pol(2)};
        TLyxVert_2 s1, s2;
        if (!stredy(o, q, s1, s2)) {
            g.Cancel();
            return;
        }
        prvni = predT1 ? std::vector<TLyxVert_2>{T[0], s1, X} : std::vector<TLyxVert_2>{T[0], T[1], X};
        druhy = predT1 ? std::vector<TLyxVert_2>{X, T[1], T[2]} : std::vector<TLyxVert_2>{X, s2, T[2]};
    }
    if (!pred && !za && druhy.empty()) {
        g.Cancel(); // a lone arc met at its end: nothing to split
        return;
    }
    NaOblouk(ed, prvni);
    if (!druhy.empty()) {
        r.SuccObj = ed.CreateToNew();
        NaOblouk(*r.SuccObj, druhy);
    }
    if (verze && r.St.ActObj)
        g.VerzeDeleni(*r.St.ActObj, {&ed, r.SuccObj.get(), pred.get(), za.get()}, true);
    if (r.SuccObj) {
        g.PostDeleni();
    } else {
        g.PosAtr1 = 25;
        g.Post();
    }
    for (TElemObj* kus : {pred.get(), za.get()})
        if (kus) {
            kus->ComputeLimits();
            g.PridejNovy(*kus);
        }
}

// The target circle replaced by two arcs meeting at the crossing vx (bod: the circle's point it is on,
// -1 between them).
void RozdelKruh(TGdsPoly& g, const TLyxVert_2& vx, int32_t bod, bool verze) {
    TAbstractRepos& r = *g.FObj;
    const TPrusLineRec& t = g.PrusPomR.e[1];
    TElemObj& ed = *r.EdObj;
    if (bod < 0) {
        const TDataTransfObj& tr = *r.TrObj;
        TSelObjVert_2 sv;
        sv.PID = vx.PL.Pid;
        sv.exN = {r.ToCislo(vx.cbN), vx.KK, vx.batr};
        sv.XY = tr.LP_DP(vx.PL.XYL);
        sv.Z = tr.ToDouble(vx.PL.Z);
        sv.xxxxx = r.XSezObj ? r.XSezObj->SezTyp() : r.RepXY_2();
        sv.XYpol = IsUndefLPoint(vx.XYLpol) ? UndefDPoint : tr.LP_DP(vx.XYLpol);
        sv.StatV = vx.StatV;
        if (g.LineParamChange(t.Geo == 4 ? 28 : 27, TParamValue(sv)) != 2) {
            g.Cancel();
            return;
        }
    } else {
        // Opened at its own point: one arc keeps the circle's points, the other gets a middle vertex.
        TLyxVert_2 T[3];
        for (int32_t k = 0; k < 3; ++k)
            ed.GetVertN(T[k], k);
        TDPoint m1, m2, m3;
        if (t.Geo != 3 || !Poloviny(t.Body[0].XY[0], t.Body[1].XY[0], t.Body[2].XY[0], m1, m2, &m3)) {
            g.Cancel();
            return;
        }
        r.SuccObj = ed.CreateToNew();
        if (bod == 1) {
            NaOblouk(ed, {T[0], StredOblouku(g, T[1], m1, UndefDPoint), T[1]});
            NaOblouk(*r.SuccObj, {T[1], T[2], T[0]});
        } else {
            NaOblouk(ed, {T[0], T[1], T[2]});
            NaOblouk(*r.SuccObj, {T[2], StredOblouku(g, T[1], m3, UndefDPoint), T[0]});
        }
    }
    if (verze && r.St.ActObj)
        g.VerzeDeleni(*r.St.ActObj, {&ed, r.SuccObj.get()}, true);
    g.PostDeleni();
}

// The target split at the crossing when its topology kind is that of the corrected line: a straight part
// takes the crossing vertex (unless the crossing is its point), an arc is cut out and divided, a circle
// becomes two arcs. vx is the corrected line's end as written.
void RozdelCil(TGdsPoly& g, const TLyxVert_2& vx) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec& t = p.e[1];
    if (t.TopN != p.e[0].TopN)
        return;
    g.PosAtr1 = 25;
    if (!g.StartEditElem(t.Bl.o) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    const int32_t bod = t.Flag - 1;
    const bool verze = (p.e[0].MskT.w2() & 0x20) && p.e[0].Silna;
    switch (t.Geo) {
    case 1: {
        int32_t at = std::min(t.iPart + std::max(bod, 0), ed.nVertex() - 1);
        if (bod < 0) {
            TLyxVert_2 x = vx, next;
            ed.GetVertN(next, t.iPart + 1);
            x.PL.Atr = next.PL.Atr;
            x.PL.Atr.geo = SGeo(x.PL.Atr.geo, 1);
            ed.InsVertN(x, t.iPart + 1);
            at = t.iPart + 1;
        }
        RozdelVrchol(g, at, p.e[0], true);
        break;
    }
    case 2:
        RozdelOblouk(g, vx, bod, verze);
        break;
    default:
        RozdelKruh(g, vx, bod, verze);
        break;
    }
}

// The confirmation of 182.
void DotahPotvrd(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    g.FDokonciZmenuBoduRec.StZmen &= ~1u;
    Odznac(g);
    const int64_t id = Id(p.e[0]);
    if (!r.EdObj || !r.GotoObj(r.St, id)) {
        Reset(g);
        return;
    }
    TPosun z;
    if (p.JenTrhej) {
        g.Cancel();
    } else {
        if (!PosunBodu(g, z)) {
            Reset(g);
            return;
        }
        const int64_t jvf = r.St.ActObj->GetElAtrI64(AtrJvfIdf);
        g.PosAtr1 = 25;
        g.Post();
        if (jvf >= 0)
            g.ZmenaJvfa(int32_t(jvf));
        ProtokolDotazeni(g, z);
        PresunZnacku(g, z);
    }
    TLyxVert_2 vx{};
    if (!p.JenTrhej && r.GotoObj_(r.wSt, id))
        r.wSt.ActObj->GetVertN(vx, p.e[0].Flag);
    RozdelCil(g, vx);
    Dokonci(g);
}

} // namespace

} // namespace tarvo::prus

namespace tarvo {

void TGdsPoly::ProdluzDo(TEventRec* TER) {
    if (TER && FObj)
        prus::Prikaz(*this, *TER,
                     {prus::CmdProdluzDo, true, prus::DotahPrvni, prus::DotahCil, prus::DotahPotvrd});
}

} // namespace tarvo
