// Line input into the drawing: the start of a line at the snapped point, the rubber band that follows
// the cursor under the direction and length locks, the finish, and the closing of a nearly rectangular
// outline with its automatic correction; the drawing's own line command (227) drives them.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_ParamValue.h"
#include "workdrawing/DWorkGds_Windows.h" // WorkAppWindow
#include "workdrawing/MainPomPort.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "foundation/SIGLIB_Transf.h"      // TDataTransfObj
#include "platform/Format.h"
#include "pointlists/SezObj0.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"

#include <cmath>
#include <numbers>

namespace tarvo {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr uint8_t FixDirection = 0x01, FixAuto = 0x02, FixLength = 0x10;
constexpr uint32_t FixSmerExplicit = 0x800;
constexpr int32_t CodeAppend = 2, CodeMoveLast = 3, CodeMoveLastFixed = 4, CodeDelete = 5, CodeClose = 6,
                  CodeMoveFirst = 8;
constexpr uint16_t GDM_CLOSE = 1131, GDM_TAKEBACK = 1130, GDM_CLOSE1 = 1267, GDM_CLOSE3 = 1269;
constexpr uint16_t GDM_MOVEDIG = 1145, GDM_CLICKDIG = 1146, GDM_DIRECTION = 1266;
constexpr double IndicatorHalf = 10000; // metres either side of the cursor
// The indicators' pens: the perpendicular by the automatic direction (colour) and the two
// direction-lock bits (style), the closing segment by its kind 1 to 4.
constexpr uint8_t KolmoColour[2] = {5, 9};
constexpr uint16_t KolmoStyle[4] = {2, 0, 1, 1};
constexpr uint8_t ClosingColour[5] = {0, 12, 10, 11, 14};

double Norm(double a) {
    a = std::fmod(a, 2 * Pi);
    return a < 0 ? a + 2 * Pi : a;
}

TDPoint Polar(const TDPoint& q, double dir, double dist) {
    return {q.X + dist * std::cos(dir), q.Y + dist * std::sin(dir)};
}

bool EnglishTexts() {
    return Disp().ShellSettings.English;
}

uint8_t FixFlags(const TGdsPoly& g) {
    return g.BRO() ? g.BRO()->FixEdLineStat_() : 0;
}

// The lock flags on the drawing's broker, and the shell's lock actions ticked to match.
void SetFixFlags(const TGdsPoly& g, uint8_t flags) {
    if (TGDBroker* b = g.BRO())
        b->SetFixEdLineStat(flags);
    MainPomPort().SetFixEdLineStat(flags);
}

TGDSpom* Spom() {
    return Disp().SpomGlob;
}

// The perpendicular-direction indicator taken off the auxiliary source.
void RemoveKolmo() {
    if (TGDSpom* s = Spom())
        s->DelElem_(s->SmerKolmo);
}

// The perpendicular-direction indicator through p across the direction D: made once, then moved.
void ShowKolmo(const TGdsPoly& g, const TDPoint& p, double D, bool autoSmer) {
    TGDSpom* s = Spom();
    if (!s)
        return;
    const TDPoint a = Polar(p, D + Pi / 2, -IndicatorHalf), b = Polar(p, D + Pi / 2, IndicatorHalf);
    if (s->SmerKolmo) {
        s->SmerKolmo->Change2Vert(0, a, b);
        return;
    }
    s->SmerKolmo = s->AddLine(a, b, KolmoColour[autoSmer ? 1 : 0], 0, KolmoStyle[FixFlags(g) & 3]);
}

// The direction of the new segment under the direction lock, from the cursor's direction D off the
// reference R; a locked segment never turns back on the line.
double LockedDirection(TLineSmer& s, double D, int32_t n, bool autoSmer, bool rExplicit) {
    const double d = Norm(D - s.R) * 200 / Pi;
    if (d <= 50) {
        if (autoSmer && n > 2) {
            D = s.A;
        } else {
            D = s.R;
            s.A = s.R;
        }
    } else if (n == 2 || rExplicit) {
        D = autoSmer ? s.A : s.R + (d <= 150 ? Pi / 2 : d <= 250 ? Pi : d <= 350 ? 3 * Pi / 2 : 0);
    } else {
        D = s.R + (d < 200 ? Pi / 2 : d <= 350 ? 3 * Pi / 2 : 0);
    }
    if (autoSmer)
        D = s.A;
    D = Norm(D);
    s.A = D;
    return D;
}

} // namespace

bool TGdsPoly::StartVlozLine(uint8_t Ageo, bool aBezCisel, uint8_t aTyp, uint8_t aPosAtr) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = FObj.get();
    if (!r)
        return false;
    pom.SetFixAutoSmer(false);
    TObjSelect none;
    none.Source = GdsHandle();
    none.Data.P[0] = VertN.XY;
    none.Data.P[1] = VertN.XYpol;
    none.Data.KK = VertN.exN.KK;
    pom.aC.Obj = none;
    if (BRO())
        BRO()->SetSnapEdi(false);
    New_ElTyp = aTyp != 0 ? aTyp : r->LineElTyp();
    if (!StartEditElem(none) || !r->EdObj)
        return false;
    TElemObj& ed = *r->EdObj;
    Line_Dany0 = VertN.aHledPar == 2 || VertN.aHledPar == 5 || VertN.aHledPar == 9;
    // Only the element under edit: the store's buffer, changed here, would be written as an empty
    // element when the line is cancelled.
    ed.SetBezCisel(aBezCisel);
    if (r->XSezObj)
        r->NewNahCb(); // the temporary number the line's new points start from
    if (TGDSpom* s = Spom(); s && s->Bod0El)
        s->Bod0El->HideEl();
    PosAtr1 = aPosAtr;
    if (r->ActFeat) {
        const TFeatureRec fea = r->ActFeat->ActFea();
        ed.eh().IDF = fea.IDF;
        ed.dh() = fea.dh;
        ed.ElFeat = fea;
    }
    r->SelOVeToVert(VertN, wVert, *r->TrObj);
    wVert.cbN = {};
    if (r->ActFeat) {
        wVert.PL.Atr = r->ActFeat->LAtr();
        wVert.PL.Atr.geo = 0;
    }
    if (r->XSezObj && VertN.xxxxx == r->RepXY_2())
        wVert.cbN = VertN.exN.cbN.c12();
    else if (r->XSezObj && r->RepXY_2() == ss_qy15 && VertN.xxxxx == ss_qyd2) // a 12-digit number in a 15-digit list
        wVert.cbN = TCisloBoduKM::Of(CisloBoduKNaM(VertN.exN.cbN.c12())).c12();
    ed.AddVertN(wVert);
    if (r->ActFeat)
        r->ActFeat->SetLGeo(Ageo);
    DrawEdElem(&ed, 4);
    LineParamChange(CodeAppend, VertN);
    pom.aC.Stat = 1;
    NewPolyStat(1, VertN.XY);
    return true;
}

int32_t TGdsPoly::GetFixSmerXY(const TDPoint& P, bool NeShift, TDPoint& NP, bool& Nazn) {
    TMainPomPort& pom = MainPomPort();
    const TDataTransfObj* tr = FObj ? FObj->TrObj.get() : nullptr;
    NP = P;
    if (tr)
        tr->OrizniDbod(NP);
    Nazn = false;
    const TElemObj* ed = FObj ? FObj->EdObj.get() : nullptr;
    if (!ed)
        return 0;
    Nazn = NaznacujKolmySmer == 1 ? pom.Digitalizace() : NaznacujKolmySmer == 2;
    const int32_t n = ed->nVertex();
    if (n < 2)
        return 0;
    const TDPoint Q = ed->GetXY(n - 2);
    double D = AzimuthDP(Q, NP);
    int32_t result = 0;
    if (NeShift && pom.Digitalizace()) {
        const uint8_t fix = FixFlags(*this);
        if (fix & FixDirection) {
            D = LockedDirection(pom.LineSmer, D, n, pom.FixAutoSmerOn(), pom.FixSmerStavFlags() & FixSmerExplicit);
            NP = PataKolmice(Q, Polar(Q, D, 1000), NP);
            result = 1;
        }
        if ((fix & FixLength) && BRO()->Fix_Delka > 0.001) {
            NP = Polar(Q, D, BRO()->Fix_Delka);
            result = result == 1 ? 3 : 2;
        }
    }
    if (tr)
        tr->OrizniDbod(NP);
    pom.LineSmer.D = D;
    return result;
}

void TGdsPoly::Line_MoveLast(const TDPoint& P, bool NeShift, int32_t& TypFix, TDPoint& Novy) {
    TMainPomPort& pom = MainPomPort();
    bool nazn = false;
    TypFix = GetFixSmerXY(P, NeShift, Novy, nazn);
    const TElemObj* ed = FObj ? FObj->EdObj.get() : nullptr;
    if (!ed || pom.MysVLupe || ed->nVertex() < 1)
        return;
    TGDBroker* b = BRO();
    struct TCursorBack {
        TGDBroker* b;
        bool shown;
        ~TCursorBack() {
            if (shown)
                b->ShowPomCur();
        }
    } cursor{b, b && b->HidePomCur()};
    if (!EqualDPoint(Novy, ed->GetXY(ed->nVertex() - 1)))
        LineParamChange(CodeMoveLast, Novy);
    if (nazn)
        ShowKolmo(*this, Novy, pom.LineSmer.D, pom.FixAutoSmerOn());
    else
        RemoveKolmo();
}

void TGdsPoly::Line_Dokonci(bool uloz) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = FObj.get();
    if (TGDBroker* b = BRO()) {
        b->SetSnapEdi(false);
        b->HidePomCur();
    }
    RemoveKolmo();
    int32_t jvf = -1;
    if (r && r->EdObj) {
        TElemObj& ed = *r->EdObj;
        if (uloz && ed.nVertex() > 2) {
            if (WorkAppWindow(TWinClass::TLpisWork, false) != nullptr) {
                ed.SetBezCisel(true);
                ed.SetJenNacrt(false);
            } else if (r->ActFeat) {
                ed.SetJenNacrt(r->ActFeat->JenNacrt());
            }
            jvf = NovyJvfa(ed.TypEl(), r->ActFeat ? r->ActFeat->ActFea().Name.Str() : std::string());
            if (jvf >= 0)
                ed.AddElAtrI64(4226, jvf);
            Post();
            if (r->XSezObj)
                r->XSezObj->FlushData();
        } else {
            Cancel();
        }
    }
    pom.aC.Stat = 0;
    pom.SetFixAutoSmer(false);
    if (const uint8_t fix = FixFlags(*this); fix & FixAuto)
        SetFixFlags(*this, uint8_t(fix & ~FixDirection));
    NewPolyStat(3, {});
    if (jvf >= 0)
        NovyJvfaDokoncit(jvf);
}

void TGdsPoly::Line_TestUzavri() {
    TClosePolygRec& c = Cl_Poly;
    c = {};
    const TElemObj* ed = FObj ? FObj->EdObj.get() : nullptr;
    if (!ed) {
        c.Typ = -1;
        return;
    }
    c.Typ = 4;
    const int32_t n = ed->nVertex();
    if (!(Ortog_AutoClose1 || Ortog_VyberClose) || !MainPomPort().Digitalizace() || n < 5 ||
        !(FixFlags(*this) & FixDirection))
        return;
    const TDPoint A0 = ed->GetXY(0), V1 = ed->GetXY(1), B0 = ed->GetXY(n - 2), V3 = ed->GetXY(n - 3);
    TDPoint A2, foot3;
    double o = 0, s = 0, L = 0, o3 = 0, s3 = 0;
    KolmiceNaUsecku(A0, V1, B0, A2, o, s, L);
    KolmiceNaUsecku(A0, V1, V3, foot3, o3, s3, L);
    if (std::fabs(o3 - o) >= 0.02)
        return; // the last side is not parallel to the first
    c.O = std::fabs(s);
    if (c.O < 0.005)
        return; // it closes already
    const TDPoint B2 = PataKolmice(B0, V3, A0);
    c.A = {A0, MidPointDP(A0, A2), A2};
    c.B = {B0, MidPointDP(B0, B2), B2};
    if (Ortog_AutoClose1 && c.O < Ortog_maxAutoClose1)
        c.Typ = Line_Dany0 ? 1 : 2;
    else if (Ortog_VyberClose && c.O < Ortog_maxedVyberClose)
        c.Typ = 0;
}

bool TGdsPoly::Line_Uzavri() {
    const bool closed = LineParamChange(CodeClose, {}) == 0;
    Line_Dokonci(true);
    return closed;
}

namespace {

// The closing kind at the cursor p: by its stationing along the start's side A0-B2, the end's kinds
// only for a start that is no given point, and no correction near the start itself.
int32_t ClosingKindAt(const TGdsPoly& g, const TDPoint& p) {
    const TClosePolygRec& c = g.Cl_Poly;
    TDPoint foot;
    double o = 0, st = 0, L = 0;
    KolmiceNaUsecku(c.A[0], c.B[2], p, foot, o, st, L);
    int32_t kind = g.Line_Dany0 || st < 0.33 * L ? 1 : st < 0.66 * L ? 2 : 3;
    const double near = MainPomPort().BlDistObj;
    if (kind == 1 && std::fabs(o) < near && st < near)
        kind = 4;
    return kind;
}

// The closing segment of the kind.
std::array<TDPoint, 2> ClosingSegment(const TClosePolygRec& c, int32_t kind) {
    switch (kind) {
    case 1:
        return {c.A[0], c.B[2]};
    case 2:
        return {c.A[1], c.B[1]};
    case 3:
        return {c.A[2], c.B[0]};
    default:
        return {c.A[0], c.B[0]};
    }
}

void ShowClosing(TGdsPoly& g, int32_t kind) {
    const auto seg = ClosingSegment(g.Cl_Poly, kind);
    if (g.ClosePolyEl)
        g.ClosePolyEl->Change2VertColor(0, seg[0], seg[1], ClosingColour[kind]);
    else if (TGDSpom* s = Spom())
        g.ClosePolyEl = s->AddLine(seg[0], seg[1], ClosingColour[kind], 1, 0);
}

// The closing choice's share of the map events: a move shows the kind at the cursor, a left click
// (or a closing event of its own) ends the choice and goes on to the line input as that kind's closing
// event, the finish event ends the choice and the line goes on. The rest is taken and dropped.
bool VyberClosePolyEvent(TGdsPoly& g, TEventRec& e) {
    uint16_t close = 0;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        ShowClosing(g, ClosingKindAt(g, e.evP));
        return false;
    case GDM_MOUSEDOWN:
        if (e.evButton != platform::mbLeft)
            return false;
        if (const int32_t kind = ClosingKindAt(g, e.evP); kind == 4)
            close = GDM_CLOSE;
        else
            close = uint16_t(GDM_CLOSE1 + kind - 1);
        break;
    case GDM_CLOSE:
    case GDM_CLOSE1:
    case GDM_CLOSE1 + 1:
    case GDM_CLOSE3:
        close = e.ev;
        break;
    case GDM_FINISH:
        g.Stop_VyberClosePoly();
        return false;
    default:
        return false;
    }
    g.Stop_VyberClosePoly();
    MainPomPort().aC.Stat = 7;
    e.ev = close;
    return true;
}

} // namespace

bool TGdsPoly::Start_VyberClosePoly() {
    TMainPomPort& pom = MainPomPort();
    pom.SetVnorena_Fn([this](TEventRec& e) { return VyberClosePolyEvent(*this, e); });
    VyberCloseRuns = true;
    RemoveKolmo();
    pom.PisStatus(EnglishTexts() ? "Chooce technique circuit closing" : "Vyberte způsob uzavření objektu");
    pom.SetSnap(0);
    NastavFlag1001(false);
    if (TGDBroker* b = BRO()) {
        b->SetSnapEdi(false);
        b->Digitalizace = false; // the broker's own switch: the nested input puts it back
        b->KrStat = Line_Dany0 ? TKrStat{kr_LzeStorno, kr_LzeUzavrit, kr_LzeUzavrit1}
                               : TKrStat{kr_LzeStorno, kr_LzeUzavrit, kr_LzeUzavrit1, kr_LzeUzavrit2,
                                         kr_LzeUzavrit3};
    }
    pom.Set_Cursor(9);
    ShowClosing(*this, 3);
    return true;
}

void TGdsPoly::Stop_VyberClosePoly() {
    if (TGDSpom* s = Spom())
        s->DelElem_(ClosePolyEl);
    ClosePolyEl = nullptr;
    if (!VyberCloseRuns)
        return;
    VyberCloseRuns = false;
    MainPomPort().SetVnorena_Fn(nullptr);
}

void TGdsPoly::StartSpecLine(int32_t AIDF) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = FObj.get();
    pom.aC.HledPar = pom.SetSnap(2);
    NastavGlobFlags(r && r->XSezObj ? 50 : 18);
    if (TGDBroker* b = BRO())
        b->KrStat = TKrStat{kr_LzeStorno};
    pom.Set_Cursor(2);
    TFeatureRec fea;
    if (r && r->ActFeat && r->LFeaM && r->LFeaM->GetFeat(uint16_t(AIDF), fea))
        r->ActFeat->SetActFea(fea);
    pom.Cmd = 227;
    pom.aC.Stat = 0;
    pom.SetDigitalizace(true);
    NastavFlag1001(true);
}

namespace {

// Closes the line by the closing kind: its corners moved first, as the kind says.
bool UzavriDleTypu(TGdsPoly& g, int32_t kind) {
    const TClosePolygRec& c = g.Cl_Poly;
    switch (kind) {
    case 1:
        g.LineParamChange(CodeMoveLastFixed, c.B[2]);
        break;
    case 2:
        g.LineParamChange(CodeMoveFirst, c.A[1]);
        g.LineParamChange(CodeMoveLastFixed, c.B[1]);
        break;
    case 3:
        g.LineParamChange(CodeMoveFirst, c.A[2]);
        break;
    default:
        break;
    }
    return g.Line_Uzavri();
}

// The click of the line command: the snapped point starts the line or, under the locks, becomes its
// next vertex.
void SpecLineClick(TGdsPoly& g, TEventRec& e) {
    TMainPomPort& pom = MainPomPort();
    if (g.TestNewVert(&e, g.VertN, &g).empty())
        return;
    TGDBroker* b = g.BRO();
    if (pom.aC.Stat == 0) {
        g.StartVlozLine(1, true);
        if (b)
            pom.LineSmer.R = b->Fix_Smer;
        return;
    }
    TDPoint np;
    bool nazn = false;
    const int32_t fix = g.GetFixSmerXY(g.VertN.XY, true, np, nazn);
    if (TGDSpom* s = Spom(); s && s->SmerKolmo)
        s->SmerKolmo->HideEl();
    if (fix == 0) {
        g.VertN.XY = np;
    } else if (g.VertN.aHledPar == 2) {
        if (DistDP(g.VertN.XY, np) > Disp().HledGlob.HledDist) {
            g.VertN.aHledPar = 0;
            g.VertN.XY = np;
            g.VertN.exN.cbN = {};
            g.JeEndLine = false;
        }
    } else {
        g.VertN.XY = np;
        g.VertN.exN.cbN = {};
        if (g.VertN.aHledPar != 8)
            g.JeEndLine = false;
    }
    const int32_t answer = g.LineParamChange(CodeAppend, g.VertN);
    if (answer == 2 || g.JeEndLine) {
        g.Line_Dokonci(true);
        return;
    }
    const TElemObj* ed = g.FObj->EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    const uint8_t flags = FixFlags(g);
    if ((flags & FixAuto) && fix == 0 && n > 2) {
        pom.SetFix_Smer(AzimuthDP(ed->GetXY(n - 3), g.VertN.XY));
        pom.LineSmer.R = b ? b->Fix_Smer : pom.LineSmer.R;
        SetFixFlags(g, uint8_t(flags | FixDirection));
        platform::MessageBus().SendToAllForms(GDM_DIRECTION, 0, pom.LineSmer.R);
    } else if (flags & FixDirection) {
        const double D = pom.LineSmer.D;
        pom.LineSmer.R = b && std::fabs(Norm(D - b->Fix_Smer + Pi) - Pi) < 0.01 ? b->Fix_Smer : D;
    }
    g.NewPolyStat(2, g.VertN.XY);
}

} // namespace

void TGdsPoly::LyxSpecLine(TEventRec* TER) {
    if (!TER || !FObj || JedeEvent)
        return;
    TMainPomPort& pom = MainPomPort();
    TEventRec& e = *TER;
    if (pom.ZadavaSmer())
        return;
    if (pom.VybiraSmer()) {
        if (pom.GetFixSmer(e, this) && BRO()) {
            pom.LineSmer.R = BRO()->Fix_Smer;
            platform::MessageBus().SendToAllForms(GDM_DIRECTION, 0, pom.LineSmer.R);
        }
        return;
    }
    struct TGuard {
        TGdsPoly& g;
        ~TGuard() {
            g.JedeEvent = false;
            g.JeEndLine = false;
        }
    } guard{*this};
    JedeEvent = true;
    const bool en = EnglishTexts();
    const TElemObj* ed = FObj->EdObj.get();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_MOVEDIG:
        if (pom.aC.Stat == 0) {
            pom.PisStatus(pom.PisCisBod() + (en ? " Insert first point of line" : " Vložte počátek linie"));
        } else if (pom.aC.Stat == 1) {
            const bool neShift = !e.evShift.Contains(platform::ssAlt) && !e.evShift.Contains(platform::ssCtrl);
            int32_t fix = 0;
            TDPoint novy;
            Line_MoveLast(e.evP, neShift, fix, novy);
            pom.PisStatus(platform::Format(en ? "%s Insert %d line vertex" : "%s Vložte %d vrchol linie",
                                           {pom.PisCisBod(), ed ? ed->nVertex() : 0}));
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_CLICKDIG:
        if (e.evShift.Contains(platform::ssLeft) || e.evButton == platform::mbLeft)
            SpecLineClick(*this, e);
        break;
    case GDM_TAKEBACK:
        if (!ed || ed->nVertex() < 3) {
            Line_Dokonci(false);
        } else {
            LineParamChange(CodeDelete, ed->nVertex() - 1);
            if (const TElemObj* left = FObj->EdObj.get())
                NewPolyStat(4, left->GetXY(left->nVertex() - 1));
        }
        break;
    case GDM_CLOSE:
        if (pom.aC.Stat == 7) {
            Line_Uzavri();
            break;
        }
        Line_TestUzavri();
        if (Cl_Poly.Typ < 0)
            Line_Dokonci(false);
        else if (Cl_Poly.Typ == 0)
            Start_VyberClosePoly();
        else
            UzavriDleTypu(*this, Cl_Poly.Typ);
        break;
    case GDM_FINISH:
        Line_Dokonci(false);
        break;
    case GDM_ACCEPT:
        Line_Dokonci(true);
        break;
    default:
        if (e.ev >= GDM_CLOSE1 && e.ev <= GDM_CLOSE3)
            UzavriDleTypu(*this, e.ev - GDM_CLOSE1 + 1);
        break;
    }
}

} // namespace tarvo
