/*
 * Turns the events of line input into changes of the drawing's element under edit. Vloz_Line keeps
 * exceptions in, Run marks the drawing busy through a guard, and the handler then follows from the
 * event and the shared state aC.Stat: 0 awaits the first point, 1 takes further vertices, 7
 * closes. A picked point travels in the drawing's record VertN: AcceptPoint fills it, FixVertex
 * corrects it, LineParamChange appends it and KeepDirection reads it, so that order must stay.
 * During input the element's last vertex is the moving end, and the last placed one is at n - 2.
 */
#include "tools/VlozLine_Tool.h"

#include "display/DGBroker.h"
#include "display/DGBroker_Blizke.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "pointlists/SezXYZ0.h" // bsPole, bsBudoucnost
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellMessages.h" // GDM_FIXKEY
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"
#include "store/FeatQyd.h" // TFeatureRec
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_ParamValue.h"

#include <cmath>
#include <numbers>

namespace tarvo {

using platform::MessageBus;

namespace {

constexpr double Pi = std::numbers::pi;
constexpr uint8_t LockDirection = 0x01, LockAuto = 0x02;
constexpr uint16_t StatClosingChosen = 7; // a closing variant was chosen

bool English() {
    return Disp().ShellSettings.English;
}

void Refuse(const std::string& text) {
    platform::Beep();
    MainPom().PisStatus(text);
}

// The direction indicator of line input, hidden or removed.
void HideSmerKolmo() {
    if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo)
        s->SmerKolmo->HideEl();
}

void RemoveSmerKolmo() {
    if (TGDSpom* s = Disp().SpomGlob; s && s->SmerKolmo)
        s->DelElem_(s->SmerKolmo);
}

} // namespace

bool AltOrCtrl(const TEventRec& e) {
    return e.evShift.Contains(platform::ssAlt) || e.evShift.Contains(platform::ssCtrl);
}

bool LeftPress(const TEventRec& e) {
    return e.evShift.Contains(platform::ssLeft) || e.evButton == platform::mbLeft;
}

// Bit 0x20 wins over 0x10: with KrAtr 0x30 the first branch returns and lineType is not used. With
// neither bit the weight stays as it was. Only the low byte of lineType counts, so 0x102 gives
// style 2.
void TakeFeaturePen(TActFeature& a, const TFeatureRec& f, int32_t lineType) {
    if (f.KrAtr & 0x20) {
        a.SetLPenS(uint8_t(f.dh.PenS));
        a.SetLPenW(f.dh.PenW);
        return;
    }
    if (f.KrAtr & 0x10)
        a.SetLPenW(f.dh.PenW);
    a.SetLPenS(uint8_t(lineType & 0xFF));
}

// Gives 0 without a drawing, store or element, so the callers need no tests of their own.
int32_t TVlozLineTool::Vertices() const {
    const TAbstractRepos* r = G ? G->Repos() : nullptr;
    return r && r->EdObj ? r->EdObj->nVertex() : 0;
}

void RunToolEvent(const std::function<void()>& run) noexcept {
    try {
        run();
    } catch (const std::exception& x) {
        platform::Beep();
        MainPom().PisStatus(x.what());
    } catch (...) {
        platform::Beep();
    }
}

void PostNovy(TGdsPoly& g) {
    TAbstractRepos* r = g.Repos();
    if (!r || !r->EdObj)
        return;
    // The identifier is fetched and attached before Post, so that the written element carries it.
    // A negative value means that there is none, and then both the attribute and the closing call
    // are left out.
    const int32_t jvf =
        g.NovyJvfa(r->EdObj->TypEl(), r->ActFeat ? r->ActFeat->ActFea().Name.Str() : std::string());
    if (jvf >= 0)
        r->EdObj->AddElAtrI64(4226, jvf);
    g.Post();
    if (jvf >= 0)
        g.NovyJvfaDokoncit(jvf);
}

void TVlozLineTool::Vloz_Line(TEventRec& e) noexcept {
    RunToolEvent([&] { Run(e); });
}

TLineInputGuard::TLineInputGuard(TGdsPoly* g, TEventRec& e) {
    TMainPom& pom = MainPom();
    if (!g || !g->Repos() || pom.ZadavaSmer())
        return;
    // The pick goes to the direction helper and FBusy stays null, so Run drops the event and the
    // pick does not also become a vertex.
    if (pom.VybiraSmer()) { // the element that gives the direction is awaited
        if (pom.GetFixSmer(e, g)) {
            pom.LineSmer.R = pom.GDB->Fix_Smer;
            MessageBus().SendToAllForms(GDM_FIXSMER, 0, &pom.GDB->Fix_Smer);
        }
        return;
    }
    // An event that arrives while another is being handled, for example during the question in
    // ArcAgrees, is dropped.
    if (g->JedeEvent)
        return;
    FBusy = g;
    g->JedeEvent = true;
}

TLineInputGuard::~TLineInputGuard() {
    // Only the guard that set the mark clears it, so a refused nested event leaves the outer one's
    // mark alone. This runs after an exception too, since RunToolEvent catches outside Run.
    if (FBusy) {
        FBusy->JedeEvent = false;
        FBusy->JeEndLine = false;
    }
}

void TVlozLineTool::Run(TEventRec& e) {
    const TLineInputGuard input(G, e);
    if (!input)
        return;
    TMainPom& pom = MainPom();
    switch (e.ev) {
    case GDM_MOUSEMOVE:
    case GDM_DIGMOVE:
        Move(e);
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (LeftPress(e))
            Press(e);
        break;
    case GDM_KEYDOWN:
        Key(e);
        break;
    case GDM_KEYUP:
        // Keys 17 and 18 are Ctrl and Alt. Releasing one lets the fixes apply again, so the band
        // is redrawn without waiting for a pointer move.
        if ((e.Key == 17 || e.Key == 18) && pom.aC.Stat == 1)
            PlaceAgain(e);
        break;
    case GDM_UNDOVERT:
        TakeBack();
        break;
    case GDM_CLOSEPOLY:
        Close();
        break;
    case GDM_FINISH:
        G->Line_Dokonci(false);
        break;
    case GDM_FEATCHANGE:
        FeatChanged();
        break;
    case GDM_CLOSEPOLY1:
    case GDM_CLOSEPOLY2:
    case GDM_CLOSEPOLY3:
        // GDM_CLOSEPOLY1 gives 1, which relies on the three message codes being consecutive.
        CloseBy(e.ev - GDM_CLOSEPOLY1 + 1);
        break;
    case GDM_ACCEPT:
        Store();
        break;
    default:
        break;
    }
}

void TVlozLineTool::Move(TEventRec& e) {
    TMainPom& pom = MainPom();
    const bool en = English();
    if (pom.aC.Stat == 0) {
        pom.PisStatus(en ? " Insert first point of line" : " Vložte počátek linie");
    } else if (pom.aC.Stat == 1) {
        const bool neShift = !AltOrCtrl(e) && !e.evShift.Contains(platform::ssShift);
        int32_t fix = 0;
        TDPoint novy;
        G->Line_MoveLast(e.evP, neShift, fix, novy);
        pom.PisStatus(platform::Format(en ? "%s Insert %d line vertex" : "%s Vložte %d vrchol linie",
                                       {std::string(), Vertices()}));
    }
    // Kept for PlaceAgain, which moves the band on key events, when no new pointer position is at
    // hand.
    FLastP = e.evP;
}

// The rubber band placed again at the pointer, the fixes applying only while neither Alt nor Ctrl is held.
void TVlozLineTool::PlaceAgain(const TEventRec& e) {
    int32_t fix = 0;
    TDPoint novy;
    G->Line_MoveLast(FLastP, !AltOrCtrl(e), fix, novy);
}

bool AcceptPoint(TGdsPoly& g, TEventRec& e, bool neTestLineHranice) {
    TAbstractRepos& r = *g.Repos();
    // TestNewVert fills g.VertN, so the StatQ bits below may be read only after it.
    const bool found = !g.TestNewVert(&e, g.VertN, &g).empty();
    if (!found || (!neTestLineHranice && (g.VertN.StatQ & bsPole))) {
        Refuse("Bod bodového pole !!");
        return false;
    }
    if ((g.VertN.StatQ & bsBudoucnost) && !r.FBodyBudoucnost) {
        Refuse("Nepovolený bod z budoucnosti !!");
        return false;
    }
    return true;
}

void TVlozLineTool::StartLine() {
    // StartVlozLine takes the opposite of JeCislo. Only a line that did start takes the fixed
    // direction as its reference.
    if (G->StartVlozLine(V.Geom, !V.JeCislo))
        MainPom().LineSmer.R = MainPom().GDB->Fix_Smer;
}

void TVlozLineTool::Press(TEventRec& e) {
    TMainPom& pom = MainPom();
    if (pom.aC.Stat == 0) {
        if (AcceptPoint(*G, e, V.NeTestLineHranice))
            StartLine();
    } else if (pom.aC.Stat == 1) {
        if (AcceptPoint(*G, e, V.NeTestLineHranice))
            Next(e);
    }
}

int32_t FixVertex(TGdsPoly& g, const TEventRec& e) {
    TMainPom& pom = MainPom();
    TSelObjVert_2& v = g.VertN;
    TDPoint np;
    bool nazn = false;
    const int32_t fix = g.GetFixSmerXY(v.XY, !AltOrCtrl(e), np, nazn);
    HideSmerKolmo();
    // A vertex moved off the point it was found at may not keep that point's link or number.
    auto unlink = [&] {
        v.XY = np;
        v.PID = 0;
        v.exN.cbN = g.CisloBoduKM0();
    };
    if (fix <= 0) {
        v.XY = np;
    } else if (v.aHledPar == 2) {
        // When the fixed position np is nearer than BlDistObj to the snapped vertex, the vertex
        // stays exactly where it was found, link included. With BlDistObj 0.5, an np 0.2 away
        // changes nothing, while one 0.8 away unlinks the vertex.
        const TBlizkeGds* near = Disp().BlizkeGlob.get();
        const bool keepVertex = near && near->nBlizObj > 0 && DistDP(np, v.XY) < pom.BlDistObj;
        if (!keepVertex) {
            unlink();
            v.aHledPar = 0;
            // The vertex no longer lies on the found one, so the line must not finish there.
            g.JeEndLine = false;
        }
    } else {
        unlink();
        if (v.aHledPar != 8)
            g.JeEndLine = false;
    }
    return fix;
}

void KeepDirection(TGdsPoly& g, int32_t fix, bool lengthFixToo) {
    TMainPom& pom = MainPom();
    TGDBroker& b = *pom.GDB;
    const TElemObj* ed = g.Repos()->EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    const uint8_t flags = pom.FixEdLineStat();
    // The count includes the moving end. After the second point is appended n is 3, and the
    // direction runs from vertex n - 3 = 0 to VertN, which is the segment just placed.
    if ((flags & LockAuto) && n > 2 && (fix == 0 || (lengthFixToo && fix == 2))) {
        RemoveSmerKolmo();
        pom.SetFix_Smer(AzimuthDP(ed->GetXY(n - 3), g.VertN.XY));
        pom.LineSmer.R = b.Fix_Smer;
        pom.SetFixEdLineStat(uint8_t(flags | LockDirection));
        // The following segments keep this direction until the next vertex.
        pom.LineSmer.A = b.Fix_Smer;
        pom.SetFixAutoSmer(true);
        MessageBus().SendToAllForms(GDM_FIXSMER, 0, &b.Fix_Smer);
    } else if (flags & LockDirection) {
        const double d = pom.LineSmer.D;
        // The remainder takes the difference across the full turn: 6.28 against 0.001 differs by
        // 6.279, which becomes about -0.004, so the two directions count as equal.
        const double off = std::fabs(std::remainder(d - b.Fix_Smer, 2 * Pi));
        pom.LineSmer.R = off < 0.01 ? b.Fix_Smer : d;
    }
}

// A following vertex: the fixes applied, the point appended, the line finished when it ends on its own
// feature, the automatic direction fix taken.
void TVlozLineTool::Next(TEventRec& e) {
    TMainPom& pom = MainPom();
    TSelObjVert_2& v = G->VertN;
    const int32_t fix = FixVertex(*G, e);
    // The set height has to be in the record before it is appended. In this mode a vertex on the
    // line's own feature does not finish the line.
    if (pom.GDB->mod3d) {
        v.Z = pom.GDB->mod3dVyska;
        G->JeEndLine = false;
    }
    // A result of 2 says that the line ends with this vertex, so neither the question about arcs
    // nor the direction lock follows.
    if (G->LineParamChange(lc::Append, v) == 2) {
        G->Line_Dokonci(true);
        return;
    }
    // ArcAgrees comes after the append, so that its count covers the new vertex. If the user
    // declines, input goes on with the vertex kept.
    if (G->JeEndLine && ArcAgrees()) {
        G->Line_Dokonci(true);
        return;
    }
    KeepDirection(*G, fix, true);
    G->NewPolyStat(2, v.XY);
}

// A run of arc vertices of odd length leaves its last arc with two points: inner ones become straight,
// the last one is stored as it is only when the user agrees.
bool TVlozLineTool::ArcAgrees() {
    TElemObj* ed = G->Repos()->EdObj.get();
    const int32_t n = ed ? ed->nVertex() : 0;
    if (n < 3)
        return true;
    // The low four bits hold the geometry and the high four are preserved at each change. The
    // first vertex ends no segment, so its geometry is cleared.
    ed->SetGeom(0, uint8_t(ed->GetGeom(0) & 0xF0));
    int32_t run = 0;
    // Geometries 0, 2, 2, 2, 1 and the moving end: at index 4 the run is 3, so vertex 3 becomes
    // straight and 0, 2, 2, 1, 1 remains. The loop stops at n - 2 to leave the moving end out.
    for (int32_t i = 1; i <= n - 2; ++i) {
        const uint8_t geo = ed->GetGeom(i) & 0x0F;
        if (geo == 2) {
            ++run;
        } else if (geo == 1) {
            if (run % 2 == 1)
                ed->SetGeom(i - 1, uint8_t((ed->GetGeom(i - 1) & 0xF0) | 1));
            run = 0;
        }
    }
    // What is still counted here is the run at the end of the line; an even one makes whole arcs
    // and needs no question.
    if (run % 2 == 0)
        return true;
    platform::Beep();
    return ShellDialogs().MessageDlg(nullptr, "Kruhový oblouk",
                                     "Poslední oblouk má pouze 2 body !\rChcete ho uložit jako úsečku ?",
                                     TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrYes;
}

void TVlozLineTool::Key(TEventRec& e) {
    TMainPom& pom = MainPom();
    const int32_t n = Vertices();
    const bool line = n > 0;
    const uint8_t flags = pom.FixEdLineStat();
    switch (e.Key) {
    case 17:
    case 18:
        if (pom.aC.Stat == 1)
            PlaceAgain(e);
        break;
    case ' ':
        if (V.Vektor && line && (flags & LockDirection)) {
            pom.SetFixAutoSmer(!pom.FixAutoSmer);
            PlaceAgain(e);
        }
        break;
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
        if (SetActLs)
            SetActLs(e.Key - '0');
        break;
    case 'A':
    case 'D':
    case 'S':
        if (V.Vektor && !V.JedeFixStat)
            MessageBus().Post(pom.Receiver(), GDM_FIXKEY, e.Key);
        break;
    case 'C':
        if (n > 2 && (G->Ortog_AutoClose1 || G->Ortog_VyberClose)) {
            // When digitising with a locked direction and more than four vertices, Close first
            // looks for a correction of the ends; otherwise the outline is closed as it stands.
            if (pom.Digitalizace() && n > 4 && (flags & LockDirection))
                Close();
            else
                G->Line_Uzavri();
        }
        break;
    case 'K':
    case 'W':
    case 'X':
        if (V.Vektor && V.SmerChecked)
            MessageBus().Post(Self, GDM_LINEDIRPICK, e.Key == 'K' ? 3 : e.Key == 'W' ? 2 : 1);
        break;
    case 'Q':
        if (!line)
            break;
        // Below three vertices nothing but the first point has been placed, so the line is dropped
        // without asking.
        if (n < 3 || ShellDialogs().MessageDlg(nullptr, " ", "Přerušit ?", TMsgDlgType::mtConfirmation,
                                               mbOK | mbCancel) == mrOk)
            G->Line_Dokonci(false);
        break;
    case 'Y':
    case 'Z':
        if (line)
            TakeBack();
        break;
    default:
        break;
    }
}

void TVlozLineTool::TakeBack() {
    // Two vertices are the first point and the moving end: no later vertex is left to take back,
    // so the line itself is dropped.
    if (Vertices() <= 2) {
        G->Line_Dokonci(false);
        return;
    }
    G->LineParamChange(lc::Delete, Vertices() - 1);
    // The count is read anew, because the deletion has shortened the element.
    if (const TElemObj* ed = G->Repos()->EdObj.get())
        G->NewPolyStat(4, ed->GetXY(ed->nVertex() - 1));
}

// The closing the drawing finds for the outline: none, a correction by variant, or the user's choice.
void TVlozLineTool::Close() {
    // With a variant already chosen the search for one must not run again; only the closing is
    // left.
    if (MainPom().aC.Stat == StatClosingChosen) {
        G->Line_Uzavri();
        return;
    }
    G->Line_TestUzavri();
    const int32_t kind = G->Cl_Poly.Typ;
    if (kind < 0)
        G->Line_Dokonci(false);
    else if (kind >= 1 && kind <= 4)
        CloseBy(kind);
    else
        G->Start_VyberClosePoly();
}

// The ends are moved before Line_Uzavri, so that the closing works with the corrected positions.
// Variant 4 has no case and closes without moving either end.
void TVlozLineTool::CloseBy(int32_t kind) {
    const TClosePolygRec& c = G->Cl_Poly;
    switch (kind) {
    case 1:
        G->LineParamChange(lc::MoveLast, c.B[2]);
        break;
    case 2:
        G->LineParamChange(lc::MoveFirst, c.A[1]);
        G->LineParamChange(lc::MoveLast, c.B[1]);
        break;
    case 3:
        G->LineParamChange(lc::MoveFirst, c.A[2]);
        break;
    default:
        break;
    }
    G->Line_Uzavri();
}

bool TakeFeature(TGdsPoly& g) {
    TAbstractRepos& r = *g.Repos();
    const int32_t n = r.EdObj ? r.EdObj->nVertex() : 0;
    if (MainPom().aC.Stat != 1 || n < 2 || !r.ActFeat)
        return false;
    TElemObj& ed = *r.EdObj;
    // One placed point and the moving end: no segment is fixed yet, so the whole element can
    // change its feature and header.
    if (n == 2) {
        ed.SetIdfEl(r.ActFeat->EIDF());
        ed.dh() = r.ActFeat->Dhdr();
        g.LineParamChange(lc::Feature, {});
        return false;
    }
    if (ed.IdfEl() == r.ActFeat->EIDF()) {
        g.LineParamChange(lc::Feature, {});
        return false;
    }
    TLyxVert_2 last;
    ed.GetVertN(last, n - 2);
    TSelObjVert_2& v = g.VertN;
    // The record is emptied first, so that nothing of the last pick stays in it, then rebuilt from
    // the last placed vertex. The value 2 in aHledPar makes FixVertex treat it as a snapped one.
    v = {};
    v.XY = ed.GetXY(n - 2);
    v.XYpol = UndefDPoint;
    v.PID = last.PL.Pid;
    v.aHledPar = 2;
    v.exN.cbN = r.ToCislo(last.cbN);
    v.exN.KK = last.KK;
    v.xxxxx = r.RepXY_2();
    return true;
}

void TVlozLineTool::FeatChanged() {
    // TakeFeature has to copy the last vertex before Line_Dokonci ends the element it is read
    // from.
    if (TakeFeature(*G)) {
        G->Line_Dokonci(true);
        StartLine();
    }
}

void TVlozLineTool::Store() {
    TElemObj* ed = G->Repos()->EdObj.get();
    if (!ed)
        return;
    // Index 1 is still the moving end. With the copy the count is 3, and index n - 2 = 1 becomes
    // the last placed vertex. An arc, geometry 2, gets no such copy.
    if (ed->nVertex() == 2 && (ed->GetGeom(1) & 0x0F) != 2) {
        TLyxVert_2 second;
        ed->GetVertN(second, 1);
        ed->AddVertN(second);
    }
    G->Line_Dokonci(true);
}

void TVlozLineTool::PridejBod() noexcept {
    try {
        TMainPom& pom = MainPom();
        if (!G || !G->Repos())
            return;
        G->FindNearest(G->VertN.XY, 2, 0.01, {});
        if (pom.aC.Stat == 0) {
            // No TLineInputGuard covers this path, so the end-of-line mark is cleared by hand.
            G->JeEndLine = false;
            StartLine();
        } else if (pom.aC.Stat == 1) {
            if (G->LineParamChange(lc::Append, G->VertN) == 2 || G->JeEndLine) {
                G->Line_Dokonci(true);
                G->JeEndLine = false;
            } else {
                G->NewPolyStat(2, G->VertN.XY);
            }
        }
    } catch (...) {
        platform::Beep();
    }
    // Reached after an error too, but not without a drawing, since that returns from the whole
    // method.
    MessageBus().Post(Self, GDM_LINEFOCUSCB);
}

} // namespace tarvo
