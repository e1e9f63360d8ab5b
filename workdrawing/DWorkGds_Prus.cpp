// The crossing of two lines (command 188, "Prusečík 2 entit"): the crossing of two picked lines becomes
// a point of the coordinate list and both lines are split there; straight ends that do not reach each
// other are prolonged to the crossing by new two-vertex lines. Beside it the steps that the extension
// (182) shares. Between events the work lives in PrusPomR and the crossings in WInter.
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

bool English() {
    return Disp().ShellSettings.English;
}

// The state's input: the snap mode, the broker's construction options, the cursor (0 unchanged) and
// the prompt in Czech and English.
struct TKrok {
    uint16_t Snap;
    TKrStat Kr;
    platform::TCursor Cursor;
    const char* Cz;
    const char* En;
};

const TKrok& Krok(uint16_t cmd, uint16_t stat) {
    static const TKrok prus[3] = {
        {1, {}, 4, "Vyberte 1 linii", "Choose first line"},
        {1, {kr_LzeStorno}, 0, "Vyberte 2 linii", "Choose second line"},
        {0, {kr_LzeStorno, kr_Restart}, 9, "Podvrďte/Stornujte rozdělení", "Confirm/cancel splitting"},
    };
    static const TKrok dotah[3] = {
        {2, {}, 4, "Vyberte opravovanou linii", "Choose line to extend"},
        {1, {kr_LzeStorno}, 0, "Vyberte cílovou linii", "Choose target line"},
        {0, {kr_LzeStorno, kr_Restart}, 9, "Podvrďte/Stornujte dotažení", "Confirm/cancel extend"},
    };
    const TKrok* t = cmd == CmdProdluzDo ? dotah : prus;
    return t[stat < 3 ? stat : 0];
}

uint8_t Geo(const TElemObj& el, int32_t i) {
    return el.GetGeom(i) & 0x0F;
}

// The part of the hit in L: its first vertex, points, geometry and where the hit lies; false for a
// line without usable geometry.
bool UrciCast(const TElemObj& el, TPrusLineRec& L) {
    const int32_t n = el.nVertex();
    L.nVert = n;
    if (n < 1)
        return false;
    if (Geo(el, 0) == 4) { // a circle by its centre
        L.Geo = 4;
        L.nBody = 1;
        L.Poz = 8 + std::min<int32_t>(std::max<int32_t>(L.Hl.ia, 1), 3) - 1;
        return true;
    }
    if (n == 1)
        return false;
    if (n >= 3 && Geo(el, 1) == 3) { // a circle through three points
        L.Geo = 3;
        L.nBody = 3;
        L.Poz = 7 + std::min<int32_t>(std::max<int32_t>(L.Hl.ia, 1), 3);
        return true;
    }
    const int32_t h = L.Hl.iHrany;
    const int32_t i = std::min(std::max(h, 0), n - 2);
    if (Geo(el, i + 1) == 2) {
        // Arc vertices come in pairs, middle and end: the run ending at i + 1 tells which i + 1 is.
        int32_t run = 0;
        for (int32_t k = i + 1; k >= 1 && Geo(el, k) == 2; --k)
            ++run;
        L.iPart = run % 2 == 1 ? i : i - 1;
        if (L.iPart < 0 || L.iPart + 2 > n - 1)
            return false;
        L.Geo = 2;
        L.nBody = 3;
        L.Poz = 7 + std::min<int32_t>(std::max<int32_t>(L.Hl.ia, 1), 3);
        return true;
    }
    L.Geo = 1;
    L.iPart = i;
    L.nBody = 2;
    if (n == 2)
        L.Poz = L.Hl.iv == 0 ? 2 : 4;
    else if (h < 0)
        L.Poz = 1;
    else if (h > n - 2)
        L.Poz = 5;
    else
        L.Poz = i == 0 ? 2 : i == n - 2 ? 4 : 3;
    return true;
}

} // namespace

void Udalost(const TEventRec& e, const TUdalosti& u) {
    const uint16_t stat = MainPomPort().aC.Stat;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        break;
    case GDM_MOUSEDOWN:
        if (e.evButton != platform::mbLeft || e.evShift.Contains(platform::ssShift) ||
            e.evShift.Contains(platform::ssAlt))
            return;
        if (stat < u.Potvrzeni)
            u.Klik(stat);
        else
            u.Potvrd();
        break;
    case GDM_ACCEPT:
        if (stat != u.Potvrzeni)
            return;
        u.Potvrd();
        break;
    case GDM_FINISH:
        u.Storno();
        break;
    default:
        return;
    }
    u.Vyzva();
}

void Message(const std::string& text) {
    WorkGdsPorts().Dialogs->ShowMessagePos(text, -1, -1);
}

void Refuse(const std::string& text) {
    platform::Beep();
    Message(text);
}

uint8_t SGeo(uint8_t geo, uint8_t code) {
    return uint8_t((geo & 0xF0) | (code & 0x0F));
}

TKK2Rec ObrazKK(const TKK2Rec& kk) {
    return {int8_t(std::abs(kk.K_O)), 0};
}

bool MaPolohu(const TDPoint& p) {
    return !IsUndefDPoint(p);
}

void Prompt(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    const TKrok& k = Krok(cmd, pom.aC.Stat);
    const bool picking = pom.aC.Stat < 2;
    if (picking)
        g.HledETyp = ElemTypes({115, 121});
    Disp().HledGlob.OnlyGds = picking ? &g : nullptr;
    if (Disp().HledGlob.HledPar != k.Snap)
        pom.SetSnap(k.Snap);
    if (TGDBroker* b = g.BRO())
        b->KrStat = k.Kr;
    if (k.Cursor)
        pom.Set_Cursor(k.Cursor);
    pom.TmpStatus(English() ? k.En : k.Cz);
}

// The crossing's mark in the auxiliary drawing (one at a time).
void Oznac(TGdsPoly& g, const TDPoint& p, uint16_t symbol, double size, uint8_t width) {
    TGDSpom* aux = Disp().SpomGlob;
    if (!aux)
        return;
    if (g.SymbXY)
        aux->DelElem_(g.SymbXY);
    g.SymbXY = aux->AddPunkt(p, symbol, size, 0, ZnackaBarva, width, 0, 0);
}

void Odznac(TGdsPoly& g) {
    if (TGDSpom* aux = Disp().SpomGlob; aux && g.SymbXY)
        aux->DelElem_(g.SymbXY);
    g.SymbXY = nullptr;
}

// The shell's nearest pick as line k of the work; false (the user told why) when it does not do.
bool VyberLinii(TGdsPoly& g, int32_t k, bool jenUsecky) {
    if (!g.VybranEdObj(ElemTypes({115, 121})))
        return false;
    TAbstractRepos& r = *g.FObj;
    const TBlizkeGds& near = *Disp().BlizkeGlob;
    TElemObj& el = *r.wSt.ActObj;
    TPrusLineRec L;
    L.Bl = near.BlizkeObj[0];
    L.Hl = near.HledBliz[0];
    if (!UrciCast(el, L)) {
        Message("Chybna geometrie!");
        return false;
    }
    if (jenUsecky && L.Geo != 1) {
        Message("Pouze usečky !");
        return false;
    }
    const int32_t seg = std::min(L.iPart + 1, L.nVert - 1);
    L.Silna = std::max<int32_t>(el.dh().PenW, el.GetSilaCary(seg)) > 1;
    L.BezCisel = el.BezCisel();
    for (int32_t j = 0; j < L.nBody; ++j)
        el.GetObsBod(L.Body[size_t(j)], L.iPart + j);
    KvalSouhrnElementu(std::span<const TObsBodData>(L.Body.data(), size_t(L.nBody)), L.Kval);
    TFeatureRec f;
    if (r.LFeaM && r.LFeaM->GetFeat(el.IdfEl(), f)) {
        L.TopN = f.TopN;
        L.MskT = f.MskT;
    }
    g.PrusPomR.e[size_t(k)] = L;
    return true;
}

int64_t Id(const TPrusLineRec& L) {
    return L.Bl.o.Data.IDO4;
}

// The first pick opened as the element under edit (its copy drawn in XOR, the stored one erased).
bool OtevriPrvni(TGdsPoly& g) {
    TMainPomPort& pom = MainPomPort();
    g.PosAtr1 = 5;
    const bool open = g.StartEditElem(pom.aC.Obj) && g.FObj->EdObj;
    g.PosAtr1 = 0;
    if (open)
        pom.aC.Stat = 1;
    return open;
}

// Back to the first pick: the edit cancelled, the mark gone, the work cleared.
void Reset(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    if (const int64_t id = Id(g.PrusPomR.e[0]); id > 0)
        r.GotoObj(r.St, id);
    g.Cancel();
    Odznac(g);
    g.WInter.reset();
    g.PrusPomR = {};
    g.PosAtr1 = 0;
    MainPomPort().aC.Stat = 0;
}

// The protocol of a new crossing point: the title, the part points of both lines, the point and
// the lines after it.
void Protokol(TGdsPoly& g, const std::string& nadpis, const TCisloBoduKM& cb, int32_t pomlcek,
              const std::vector<std::string>& dalsi) {
    TAbstractRepos& r = *g.FObj;
    TXyzObj0* sez = r.XSezObj.get();
    if (!sez)
        return;
    sez->TiskProt(true, "");
    sez->TiskProt(true, "3 - " + nadpis);
    r.TiskBodHdr();
    for (const TPrusLineRec& L : g.PrusPomR.e)
        for (int32_t j = 0; j < L.nBody; ++j)
            r.TiskObsBod(L.Body[size_t(j)]);
    sez->TiskProt(true, std::string(size_t(pomlcek), '-'));
    r.TiskBodSez(cb);
    for (const std::string& s : dalsi)
        sez->TiskProt(true, s);
}

// The line under edit split at its vertex at, the follower written as a new element; false when it
// cannot be split there (the edit is then cancelled). The other line's strong boundary makes a new
// version of a plain one first.
bool RozdelVrchol(TGdsPoly& g, int32_t at, const TPrusLineRec& jina, bool bonity) {
    TAbstractRepos& r = *g.FObj;
    TElemObj& ed = *r.EdObj;
    if (!(0 < at && at < ed.nVertex() - 1) || !ed.UnJoint(at, r.SuccObj)) {
        g.Cancel();
        return false;
    }
    if ((jina.MskT.w2() & 0x20) && jina.Silna && r.St.ActObj)
        g.VerzeDeleni(*r.St.ActObj, {r.EdObj.get(), r.SuccObj.get()}, bonity);
    g.PostDeleni();
    return true;
}

namespace {

bool Bremeno(const TPrusLineRec& L) {
    return L.TopN >= 8 && L.TopN <= 14;
}

// The crossing point: its record, the id it goes by and whether it was made a new list point.
struct TBodPrus {
    TDSezRec_2 Bod;
    int32_t Pid = 0;
    bool Novy = false;
};

// The crossing point of the work (Bpr, KKpr): a point of the coordinate list within 0.005 of it is
// taken (a future point only where the store allows those), else a new point with the next free number
// is saved into the list. Without a list, or when neither line takes numbers, a point without a number.
TBodPrus BodPruseciku(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    TXyzObj0* sez = r.XSezObj.get();
    TBodPrus b;
    TDSezRec_2& s = b.Bod;
    InitBodrs(s);
    s.XY = p.Bpr.Obr;
    s.XYpol = p.Bpr.Pol;
    s.KK = p.KKpr;
    s.BStatS = bsXY;
    s.BStatS1 = MaPolohu(s.XYpol) ? bs1Pol : 0;
    s.atrN = uint8_t((sez ? sez->iAtr() * 16 : 0) + AtrVypocteny);
    b.Pid = r.NewPID();
    if (!sez || (p.e[0].BezCisel && p.e[1].BezCisel))
        return b;
    sez->OrizniDP(s.XY);
    sez->OrizniDP(s.XYpol);
    if (const int32_t i = sez->BlizkeBodyXYobr(s.XY, BodTol, false); i >= 0 && sez->SezGds()) {
        const TCisloBoduKM cb = sez->SezGds()->BlObj->BlizkeObj[size_t(i)].o.Data.cbN();
        if (sez->GetBodPresne(cb)) {
            const TXyzActPoint& a = *sez->XYZData()->ActBod;
            if (!(a.FBod().BStatS & bsBudoucnost) || r.FBodyBudoucnost) {
                s = a.FBod();
                b.Pid = a.FDIndex;
                return b;
            }
        }
    }
    s.CbN = r.NewNahCb();
    sez->PutBod1(s, UlozPrusecik, "");
    if (sez->GetBod(s.CbN))
        b.Pid = sez->XYZData()->ActBod->FDIndex;
    b.Novy = true;
    return b;
}

// The crossing point as a vertex from the template t (its height and the line attributes given kept):
// geometry geo, the vertex state given, no position height.
TLyxVert_2 VrcholPruseciku(const TAbstractRepos& r, const TBodPrus& b, TLyxVert_2 t, uint8_t geo,
                           uint16_t stat) {
    const TDataTransfObj& tr = *r.TrObj;
    t.PL.Pid = b.Pid;
    t.PL.XYL = tr.DP_LP(b.Bod.XY);
    t.PL.Atr.geo = SGeo(t.PL.Atr.geo, geo);
    t.cbN = r.ToCisloK(b.Bod.CbN);
    t.KK = b.Bod.KK;
    t.batr = b.Bod.atrN;
    t.XYLpol = tr.DP_LP(b.Bod.XYpol);
    t.Zpol = tr.ToLong(UndefCoord);
    t.StatV = stat;
    return t;
}

// Line k at the crossing of kind 1 (on its vertex v) or 2 (inside the part from vertex v): split there,
// or with rozdelit false only given the crossing vertex.
void RozdelLinii(TGdsPoly& g, int32_t k, int32_t kind, int32_t v, const TBodPrus& b, bool rozdelit) {
    TAbstractRepos& r = *g.FObj;
    const TPrusPomRec& p = g.PrusPomR;
    if (kind == 1 && !rozdelit)
        return; // the vertex is there
    g.PosAtr1 = 25;
    if (!g.StartEditElem(p.e[size_t(k)].Bl.o) || !r.EdObj)
        return;
    TElemObj& ed = *r.EdObj;
    int32_t at = v;
    if (kind == 2 && v >= 0 && v < ed.nVertex() - 1) {
        TLyxVert_2 t, next;
        ed.GetVertN(t, v);
        ed.GetVertN(next, v + 1);
        t.PL.Atr = next.PL.Atr;
        ed.InsVertN(VrcholPruseciku(r, b, t, 1, b.Bod.BStatS1), v + 1);
        at = v + 1;
    }
    if (rozdelit) {
        RozdelVrchol(g, at, p.e[size_t(1 - k)], false);
    } else {
        g.PosAtr1 = 7;
        g.Post();
    }
}

// Line k prolonged to the crossing by a new line of two vertices from its end on the crossing's side
// (staniceni: the crossing's station along a two-vertex line).
void ProdluzLinii(TGdsPoly& g, int32_t k, const TBodPrus& b, double staniceni) {
    TAbstractRepos& r = *g.FObj;
    const TPrusLineRec& L = g.PrusPomR.e[size_t(k)];
    if (!r.GotoObj_(r.St, Id(L)))
        return;
    const TElemObj& el = *r.St.ActObj;
    const int32_t n = el.nVertex();
    const bool prvni = n > 2 ? L.Poz <= 2 : staniceni <= 0;
    const int32_t konec = prvni ? 0 : n - 1;
    TLyxVert_2 a, usek;
    el.GetVertN(a, konec);
    el.GetVertN(usek, prvni ? 1 : n - 1);
    std::unique_ptr<TElemObj> nova = el.CreateToNew();
    a.PL.Atr.geo = SGeo(a.PL.Atr.geo, 0);
    nova->AddVertN(a);
    TLyxVert_2 t = a;
    t.PL.Atr = usek.PL.Atr;
    t.PL.Z = r.TrObj->ToLong(b.Bod.Z);
    nova->AddVertN(VrcholPruseciku(r, b, t, 1, b.Bod.BStatS));
    nova->ComputeLimits();
    g.PridejNovy(*nova);
}

// The straight parts of both lines prolonged: true with the crossing in Bpr when the lines may be
// prolonged to it; the case of the segment crossing stays in Pr[0].
bool ProdlouzenyPrusecik(TGdsPoly& g) {
    TPrusPomRec& p = g.PrusPomR;
    const TPrusLineRec &a = p.e[0], &b = p.e[1];
    TPrusElemRec& rec = p.Pr[0];
    rec = TPrusElemRec{};
    rec.KindA = rec.KindB = ek_Segment;
    rec.A1 = a.Body[0].XY[0];
    rec.A2 = a.Body[1].XY[0];
    rec.B1 = b.Body[0].XY[0];
    rec.B2 = b.Body[1].XY[0];
    PrusUsecek(rec, UsekSnap, UsekTol);
    if (!(rec.Flags & pe_Found) || rec.Kind > 2)
        return false;
    // A line may be prolonged at the end it was picked at, and a line of two vertices at either.
    auto lzeProdlouzit = [](const TPrusLineRec& L, double s, double len) {
        return L.nVert == 2 || (L.Poz <= 2 && s < BodTol) || (L.Poz >= 4 && s > len - BodTol);
    };
    const bool okA = lzeProdlouzit(a, rec.LocPA.X, rec.LenA), okB = lzeProdlouzit(b, rec.LocPB.X, rec.LenB);
    if (!(rec.Kind == 0 ? okA && okB : rec.Kind == 1 ? okB : okA))
        return false;
    p.Bpr = {rec.P, UndefDPoint};
    TKvalSouhrnRec s;
    KvalSouhrnSecti(a.Kval, b.Kval, s);
    p.KKpr = ObrazKK(s.KK);
    p.IndexP = -1;
    return true;
}

// The second line of 188 picked: its crossing with the first chosen, or the lines refused.
void Prus2Druha(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    if (!VyberLinii(g, 1, false))
        return;
    if (Id(p.e[1]) == Id(p.e[0])) {
        Message("Totožná entita !");
        return;
    }
    if (Bremeno(p.e[0]) && Bremeno(p.e[1]) && p.e[0].TopN != p.e[1].TopN) {
        platform::Beep();
        Reset(g);
        return;
    }
    g.WInter = std::make_unique<TIntersectObj>(BodTol);
    g.WInter->wint = TIntersectRecX{};
    g.WInter->wint.e1 = p.e[0].Bl.o;
    g.WInter->wint.e2 = p.e[1].Bl.o;
    r.EdObj->Intersection(*r.wSt.ActObj, g.WInter.get());
    const int32_t n = g.WInter->Count();
    if (n == 0) {
        const bool usecky = p.e[0].Geo == 1 && p.e[1].Geo == 1;
        if (!usecky || !ProdlouzenyPrusecik(g)) {
            Refuse(usecky ? "Entity se neprotínají!" : "Prodloužit lze pouze úsečky!");
            return;
        }
        Oznac(g, p.Bpr.Obr, 12, 4.0, 1);
    } else {
        p.IndexP = n == 1 ? 0 : WorkGdsPorts().Dialogs->VybPrus2Line(*g.WInter);
        TIntersectRecX x;
        if (p.IndexP < 0 || !g.WInter->ReadRec(&x, p.IndexP)) {
            Reset(g);
            return;
        }
        p.Bpr = {x.e1.Data.P[0], x.e1.Data.P[1]};
        p.KKpr = x.e1.Data.KK;
        Oznac(g, p.Bpr.Obr, 2, 3.0, 2);
    }
    MainPomPort().Set_Cursor(9);
    MainPomPort().aC.Stat = 2;
}

// Where the crossing lies on line k's picked part: 1 on its vertex v, else 2 inside the part from v.
void NaCasti(const TPrusLineRec& L, const TDPoint& P, int32_t& kind, int32_t& v) {
    kind = 2;
    v = L.iPart;
    for (int32_t j = 0; j < L.nBody; ++j)
        if (DistDP(P, L.Body[size_t(j)].XY[0]) < BodTol) {
            kind = 1;
            v = L.iPart + j;
        }
}

// The confirmation of 188: the crossing point made, then the lines split or prolonged.
void Prus2Potvrd(TGdsPoly& g) {
    TAbstractRepos& r = *g.FObj;
    TPrusPomRec& p = g.PrusPomR;
    g.FDokonciZmenuBoduRec.StZmen &= ~1u;
    g.Cancel();
    Odznac(g);
    TIntersectRecX x{};
    const bool zeSeznamu = p.IndexP >= 0 && g.WInter && g.WInter->ReadRec(&x, p.IndexP);
    r.GotoObj(r.St, Id(p.e[0]));
    r.GotoObj(r.wSt, Id(p.e[1]));
    const TBodPrus b = BodPruseciku(g);
    int32_t kinds[2] = {SelPart(x.e1), SelPart(x.e2)}, verts[2] = {SelVert(x.e1), SelVert(x.e2)};
    if (!zeSeznamu)
        kinds[0] = kinds[1] = 0;
    const bool uvnitr = kinds[0] == 2 || kinds[1] == 2;
    if (b.Novy && (uvnitr || !zeSeznamu))
        Protokol(g, "Průsečík přímek", b.Bod.CbN, 80);
    // With one easement line only that line changes: it takes the crossing vertex without a split.
    const bool jenBremeno = Bremeno(p.e[0]) != Bremeno(p.e[1]);
    auto smi = [&](int32_t k) {
        if (jenBremeno && !Bremeno(p.e[size_t(k)])) {
            platform::Beep();
            return false;
        }
        return true;
    };
    auto rozdel = [&](int32_t k, int32_t kind, int32_t v) {
        if ((kind == 1 || kind == 2) && smi(k))
            RozdelLinii(g, k, kind, v, b, !jenBremeno);
    };
    auto prodluz = [&](int32_t k) {
        if (smi(k))
            ProdluzLinii(g, k, b, k == 0 ? p.Pr[0].LocPA.X : p.Pr[0].LocPB.X);
    };
    if (zeSeznamu) {
        for (int32_t k = 0; k < 2; ++k)
            rozdel(k, kinds[k], verts[k]);
    } else {
        const int32_t cast = p.Pr[0].Kind; // 0 on neither part, 1 on the first, 2 on the second
        for (int32_t k = 0; k < 2; ++k) {
            if (cast == k + 1) {
                int32_t kind = 0, v = 0;
                NaCasti(p.e[size_t(k)], p.Bpr.Obr, kind, v);
                rozdel(k, kind, v);
            } else {
                prodluz(k);
            }
        }
    }
    Dokonci(g);
}

void PrvniPrus(TGdsPoly& g) {
    OtevriPrvni(g);
}

} // namespace

void Dokonci(TGdsPoly& g) {
    g.WInter.reset();
    g.PrusPomR = {};
    g.PosAtr1 = 0;
    g.IndInsArc = 0;
    MainPomPort().aC.Stat = 0;
    g.DokonciZmenuBodu();
}

void Prikaz(TGdsPoly& g, const TEventRec& e, const TPrikaz& c) {
    Udalost(e, {2,
                [&g, &c](uint16_t stat) {
                    if (stat == 1)
                        c.Druha(g);
                    else if (VyberLinii(g, 0, c.JenUsecky))
                        c.Prvni(g);
                },
                [&g, &c] { c.Potvrd(g); }, [&g] { Reset(g); }, [&g, &c] { Prompt(g, c.Cmd); }});
}

} // namespace tarvo::prus

namespace tarvo {

void TGdsPoly::Prus2line(TEventRec* TER) {
    if (TER && FObj)
        prus::Prikaz(*this, *TER,
                     {prus::CmdPrus2line, false, prus::PrvniPrus, prus::Prus2Druha, prus::Prus2Potvrd});
}

} // namespace tarvo
