// The command machine of the work drawing: what starting an edit command prepares (filters, snap,
// construction state, cursor, identification restriction, active feature type, tool window), what
// ending it takes down, and which window takes the events of the running command, read off its row.
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Cmd.h"

#include "store/DWorkObj_CentrIdx.h" // LpisPC
#include "workdrawing/DWorkGds_Msg.h"
#include "workdrawing/DWorkGds_Near.h" // ElemTypes
#include "workdrawing/DWorkGds_Ports.h"
#include "workdrawing/DWorkGds_Windows.h"
#include "workdrawing/MainPomPort.h"

#include "shell/commands/UActLst_Rows.h"

#include "display/DGBroker.h"
#include "display/DgContext.h"
#include "display/GdsPm.h"
#include "display/PixHled_Lists.h" // TIntersectObj
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "platform/Messages.h"
#include "store/DWorkObj.h"
#include "store/DWorkObj_ActFeat.h"
#include "store/DWorkObj_Repos.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tarvo {

namespace {

// Null means that the command has no start described by its row; StartCmd then skips StartRow.
const TCmdRow* StartRowOf(uint16_t cmd) {
    const TCmdRow* row = CmdRow(cmd);
    return row && row->Start.Kind == TStartKind::Row ? row : nullptr;
}

const TCmdRow* EndRowOf(uint16_t cmd) {
    const TCmdRow* row = CmdRow(cmd);
    return row && row->End.Kind == TEndKind::Row ? row : nullptr;
}

// NoFilter gives the empty set, which as a filter would match no type; StartRow therefore tests
// for it and leaves HledETyp alone.
TElem_Set FilterSet(TCmdFilt f) {
    switch (f) {
    case TCmdFilt::Lines:
        return ElemTypes({6, 111, 115, 121});
    case TCmdFilt::Polylines:
        return ElemTypes({115, 121});
    case TCmdFilt::Texts:
        return ElemTypes({17});
    case TCmdFilt::Measures:
        return ElemTypes({33, 112});
    case TCmdFilt::BySample:
        return ElemTypes({6, 17, 33, 110, 111, 112, 113, 115, 116, 117, 118, 120, 121, 122});
    case TCmdFilt::AllBut100:
        return AllElemTypes().reset(100);
    case TCmdFilt::ListPoints:
        return ElemTypes({100});
    case TCmdFilt::NoFilter:
        break;
    }
    return {};
}

void Drain() {
    platform::MessageBus().processPendingMessages();
}

// The fast-function windows follow the running command when they are showing.
void NastavActFn(int32_t cmd, bool menuToo) {
    // The order matters: the menu window comes second, so the break skips just that one. EndCmd
    // passes false and leaves the menu window's state alone.
    for (TWinClass cls : {TWinClass::TFSelFastFn, TWinClass::TFMenuFastFn}) {
        if (cls == TWinClass::TFMenuFastFn && !menuToo)
            break;
        if (TAppWindow* w = WorkAppWindow(cls, false); w && w->Showing())
            if (auto* fn = dynamic_cast<TFastFnWindow*>(w))
                fn->NastavActFn(cmd);
    }
}

// The window of a command's row: the drawing's own one of the class, or the application's.
TAppWindow* RowWindow(TGdsPoly& g, const TCmdRow& row, bool create) {
    // Without wOwnWindow the window is shared by the application. With it the drawing owns the
    // window through one of two members: FLpisPCN for TFLpisPC and FVybParCis for any other class.
    // With create false the result may be null.
    if (!(row.Start.Steps & wOwnWindow))
        return WorkAppWindow(row.Win.Class, create);
    std::unique_ptr<TAppWindow>& own = row.Win.Class == TWinClass::TFLpisPC ? g.FLpisPCN : g.FVybParCis;
    if (!own && create)
        own = WorkNewWindow(row.Win.Class);
    return own.get();
}

// What a start sets on a window of its row after binding it, each on the window that answers it.
void SetWindowProperties(TAppWindow& w, uint16_t cmd) {
    // Commands that share a window class differ by a mode: 130 gives type 10 and 155 type 11,
    // while 94 gives edit mode 0 and 95 mode 1.
    if (auto* dim = dynamic_cast<TDimWindow*>(&w); dim && (cmd == 130 || cmd == 155))
        dim->SetTypKoty(cmd == 130 ? 10 : 11);
    if (auto* cen = dynamic_cast<TCentrToolWindow*>(&w); cen && (cmd == 94 || cmd == 95))
        cen->SetStartEditMod(cmd == 94 ? 0 : 1);
}

// The three ways of binding exclude each other, and wBindExtGds wins over wBindRepos. With
// wBindExtGds the broker is set only on a new window but the drawing at every start. With
// wBindOnce a window that already existed keeps the drawing it was bound to.
void BindWindow(TGdsPoly& g, TAppWindow& w, uint16_t steps, bool existed) {
    if (steps & wBindExtGds) {
        if (auto* sel = dynamic_cast<TUserSelWindow*>(&w)) {
            if (!existed)
                sel->SetBroker(g.BRO());
            sel->SetExtGds(&g);
        }
    } else if (steps & wBindRepos) {
        if (auto* rw = dynamic_cast<TReposWindow*>(&w))
            rw->SetRepos(g.FObj.get());
    } else if (!(steps & wBindOnce) || !existed) {
        if (auto* gw = dynamic_cast<TGdsBoundWindow*>(&w))
            gw->SetGDS(&g);
    }
}

// What some starts do beside their row.
void StartSpecial(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    switch (cmd) {
    case 64:
    case 65:
    case 66:
        if (!(r && r->JeFeat))
            pom.SetDigitalizace(true);
        break;
    case 147:
        pom.SetDigitalizace(false);
        break;
    case 182:
    case 188:
        // The index must be -1 after the reset, because value initialization alone does not give
        // it that value.
        g.PrusPomR = {};
        g.PrusPomR.PrvniNaJinyBod = -1;
        break;
    case 186:
        g.TestPoznamky();
        break;
    case 245: // the parcel-number texts of the first feature of the drawing's LPIS description
        // The count is tested before FID[0] is read; a drawing with no such feature opens no
        // window here.
        if (r && r->CentrId && r->CentrId->LpisPC.nFid > 0)
            g.StartSpecPC(r->CentrId->LpisPC.FID[0]);
        break;
    case 280:
    case 281:
        g.TestArc1(cmd == 280 ? 0 : 1, 0.02);
        break;
    default:
        break;
    }
}

void StartWindow(TGdsPoly& g, const TCmdRow& row) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    const uint16_t steps = row.Start.Steps;
    // Asked before the window is created, as afterwards a new window could not be told from an old
    // one. With wOnlyNew an existing window is left entirely alone: not bound again and not shown.
    const bool existed = RowWindow(g, row, false) != nullptr;
    if (existed && (steps & wOnlyNew))
        return;
    TAppWindow* w = RowWindow(g, row, true);
    if (!w)
        return;
    auto form = [&] {
        if ((steps & wEditForm) && r)
            r->EditForm = dynamic_cast<TEditFormWindow*>(w);
    };
    // StartRow has already applied the row's own snap, so this keeps the value in force after it.
    // EndRow reads it back when the row has eOldSnap.
    if (auto* old = dynamic_cast<TOldSnapWindow*>(w); old && (steps & wOldSnap))
        old->SetOldSnap(pom.aC.HledPar);
    // With wFormFirst the store already knows its edit form while the window is being bound;
    // otherwise the form is set after binding and the feature type.
    if (steps & wFormFirst)
        form();
    if (auto* mer = dynamic_cast<TNaznacMerWindow*>(w); mer && (row.No == 237 || row.No == 238))
        mer->SetJeEditMod(row.No == 238);
    BindWindow(g, *w, steps, existed);
    if (steps & wIdentAfter)
        Disp().HledGlob.OnlyGds = &g;
    SetWindowProperties(*w, row.No);
    // Fea_Centr is also what comes out when no bit is set, so the next test checks the bits again
    // before the active type is touched. The line bit wins over the point bit.
    const TFeaTyp fea = (steps & wFeaLine) ? Fea_Line : (steps & wFeaPoint) ? Fea_Point : Fea_Centr;
    if ((steps & (wFeaLine | wFeaPoint | wFeaCentr)) && r && r->LFeaM)
        r->LFeaM->SetActTypIDF(fea);
    if (!(steps & wFormFirst))
        form();
    if (!(steps & wNotShown))
        w->Show();
    // Focus is directed to the memo only after the window has had its chance to show.
    if (auto* memo = dynamic_cast<TMemoWindow*>(w); memo && (steps & wFocusMemo))
        pom.aC.CmdFocusX = memo->Memo1();
}

void StartRow(TGdsPoly& g, const TCmdRow& row) {
    TMainPomPort& pom = MainPomPort();
    TAbstractRepos* r = g.FObj.get();
    const TCmdStart& s = row.Start;
    const uint16_t cmd = row.No;
    // A negative Snap leaves the current snap as it is.
    auto snap = [&] {
        if (s.Snap >= 0)
            pom.aC.HledPar = pom.SetSnap(uint16_t(s.Snap));
    };
    // Flags, with the specials that come first.
    if (cmd == 64 || cmd == 65 || cmd == 66)
        NastavFlag1001(r && r->JeFeat);
    // Done ahead of the row's own flags, so whatever those set comes on top.
    if (cmd == 223) {
        pom.SetDigitalizace(false);
        NastavFlag1001(true);
    }
    if (s.Steps & wSnapFirst)
        snap();
    // FlagsL depends on the drawing: 18 without a coordinate list and 50 with one, which is 18
    // plus the bit of value 32.
    if (s.Flags == FlagsL)
        NastavGlobFlags(r && r->XSezObj ? 50 : 18);
    else if (s.Flags != NoFlags)
        NastavGlobFlags(uint16_t(s.Flags));
    if (!(s.Steps & wSnapFirst))
        snap();
    // This and the snap of 245 must follow both places where the row's snap may be applied, or the
    // row would overwrite them.
    if (cmd == 203)
        pom.aC.HledPar = 2;
    if (cmd == 245)
        pom.SetSnap(0);
    if (s.Kr && g.BRO())
        g.BRO()->KrStat = TKrStat{kr_LzeStorno};
    if (s.Cursor != 0)
        pom.Set_Cursor(s.Cursor);
    // Takes effect before the window exists; wIdentAfter in StartWindow sets the same restriction
    // after binding.
    if (s.Ident)
        Disp().HledGlob.OnlyGds = &g;
    if (s.Typ != TCmdFilt::NoFilter)
        g.HledETyp = FilterSet(s.Typ);
    if (cmd == 203 || cmd == 225 || cmd == 277)
        g.HledEKat = AllElemTypes();
    StartSpecial(g, cmd);
    // A row with wNoWindow still names its window, so that EndRow and RowEventWindow can find one
    // opened elsewhere.
    if (row.Win.Class != TWinClass::None && !(s.Steps & wNoWindow))
        StartWindow(g, row);
}

// The nearby search, kept to the drawing by its command, searches every drawing again.
void EndOnlyGds(const TGdsPoly& g) {
    // A restriction that meanwhile belongs to another drawing is left in force.
    if (Disp().HledGlob.OnlyGds == &g)
        Disp().HledGlob.OnlyGds = nullptr;
}

// What some ends do beside their row.
void EndSpecial(TGdsPoly& g, uint16_t cmd) {
    TMainPomPort& pom = MainPomPort();
    switch (cmd) {
    case 147:
        pom.SetSnap(2);
        pom.Set_Cursor(-2);
        // Commands 147 and 223 cancel here and not in EndRow, so the pick is dropped after their
        // window has been hidden or closed.
        if (pom.aC.Obj.Source != 0)
            g.Cancel();
        // Its window searched only this drawing's points.
        g.HledETyp = AllElemTypes();
        EndOnlyGds(g);
        if (g.BRO())
            g.BRO()->KrStat = {};
        break;
    case 228: // the centroid marking searched only this drawing
        EndOnlyGds(g);
        break;
    case 182:
    case 188:
        // The helper element is deleted only if both the shared helper drawing and the element
        // exist.
        if (TGDSpom* aux = Disp().SpomGlob; aux && aux->PomVdkEl)
            aux->DelElem_(aux->PomVdkEl);
        g.WInter.reset();
        break;
    case 223:
        if (TGDSpom* aux = Disp().SpomGlob; aux && g.SymbXY)
            aux->DelElem_(g.SymbXY);
        if (pom.aC.Obj.Source != 0)
            g.Cancel();
        break;
    case 226:
        if (TAppWindow* lpis = WorkAppWindow(TWinClass::TLpisWork, false); lpis && lpis->Showing())
            lpis->Hide();
        break;
    case 227:
        g.Stop_VyberClosePoly();
        if (pom.aC.Stat != 0) {
            // The stage is zeroed before Cancel, so Cancel already runs with the command idle.
            pom.aC.Stat = 0;
            g.Cancel();
        }
        break;
    default:
        break;
    }
}

void EndRow(TGdsPoly& g, const TCmdRow& row) {
    TMainPomPort& pom = MainPomPort();
    const TCmdEnd& e = row.End;
    const uint16_t cmd = row.No;
    // The two excluded commands do their own cancel in EndSpecial, later in this function.
    if ((e.Steps & eCancelPicked) && pom.aC.Obj.Source != 0 && cmd != 147 && cmd != 223)
        g.Cancel();
    if ((e.Steps & eCancelBusy) && pom.aC.Stat != 0)
        g.Cancel();
    // Looked up without creating, so ending a command never opens a window.
    TAppWindow* w = row.Win.Class != TWinClass::None ? RowWindow(g, row, false) : nullptr;
    if (e.Win == TEndWin::Hide && w)
        w->Hide();
    if (e.Win == TEndWin::Close && w) {
        w->Close();
        if (e.Steps & eWaitDrain)
            WorkGdsPorts().Wait(20);
        // With eDrain or eWaitDrain set as well, the queue is drained a third time below.
        if (e.Steps & eDrainTwice) {
            Drain();
            Drain();
        }
    }
    if (e.Steps & (eWaitDrain | eDrain))
        Drain();
    if (auto* old = dynamic_cast<TOldSnapWindow*>(w); old && (e.Steps & eOldSnap))
        pom.SetSnap(uint16_t(old->OldSnap()));
    EndSpecial(g, cmd);
    // Comes after the window's old snap has been restored, so snap 2 wins when a row has both
    // steps.
    if (e.Steps & eSnap2)
        pom.SetSnap(2);
    // EndCmd has set LastEndCmd to 0, and that value stays for a row with eNoRecord and for a
    // command without an end row.
    if (!(e.Steps & eNoRecord))
        g.LastEndCmd = cmd;
    if (cmd == 114)
        pom.Set_Cursor(-2);
    if (cmd == 227)
        NastavFlag1001(false);
}

} // namespace

// Finds the window that takes the running command's events, or null when there is none, it does
// not handle events or the row does not forward them. The window is not created here; IfShown also
// needs it to be visible, while ShowFirst makes it visible.
TCmdEventWindow* RowEventWindow(TGdsPoly& g, const TCmdRow& row) {
    TAppWindow* w = row.Win.Class != TWinClass::None ? RowWindow(g, row, false) : nullptr;
    auto* events = dynamic_cast<TCmdEventWindow*>(w);
    if (!events)
        return nullptr;
    switch (row.Start.Event) {
    case TCmdEv::Forward:
    case TCmdEv::IfExists:
        return events;
    case TCmdEv::IfShown:
        return w->Showing() ? events : nullptr;
    case TCmdEv::ShowFirst:
        if (!w->Showing())
            w->Show();
        return events;
    default:
        return nullptr;
    }
}

// The stage is cleared before the row is applied, since windows and pick handlers read aC.Stat.
// Command 227 reaches its own branch only while its row has no start of kind Row. The
// fast-function windows are told the number in every case.
void TGdsPoly::StartCmd(uint16_t aCmd) {
    TMainPomPort& pom = MainPomPort();
    pom.aC.Stat = 0;
    if (const TCmdRow* row = StartRowOf(aCmd))
        StartRow(*this, *row);
    else if (aCmd == 227) // the line command draws in the active feature, notes without one
        StartSpecLine(FObj && FObj->ActFeat ? FObj->ActFeat->ActFea().IDF : 0);
    NastavActFn(aCmd, true);
}

// The row's steps run first, while the edited object, the filters and the edit form are still in
// place. The takedown below them is common to all commands and also runs for one without an end
// row.
void TGdsPoly::EndCmd(uint16_t aCmd) {
    LastEndCmd = 0;
    if (const TCmdRow* row = EndRowOf(aCmd))
        EndRow(*this, *row);
    TAbstractRepos* r = FObj.get();
    if (r && r->EdObj) {
        // An exception from releasing the edited object is swallowed so that the filters, the
        // broker state and the edit form are still reset.
        try {
            r->EdObj.reset();
        } catch (...) {
        }
    }
    if (BRO())
        BRO()->KrStat = {};
    HledEKat = AllElemTypes();
    HledETyp = AllElemTypes();
    // From here on SendToEditForm returns -1 until a start sets a form again.
    if (r)
        r->EditForm = nullptr;
    NastavActFn(0, false);
}

int32_t TGdsPoly::SendToEditForm(int32_t wp, int32_t lp) {
    auto* w = FObj ? dynamic_cast<TEditFormWindow*>(FObj->EditForm) : nullptr;
    // Without a form that has a window handle nothing is sent and the result is -1.
    if (!w || !w->HandleAllocated())
        return -1;
    return w->EditFormMsg(wp, lp);
}

void TGdsPoly::StartSpecPC(int32_t AIDF) {
    // The window is made once per drawing and reused. It gets the drawing first, then the feature
    // number, and is shown last.
    if (!FLpisPCN)
        FLpisPCN = WorkNewWindow(TWinClass::TFLpisPC);
    if (!FLpisPCN)
        return;
    if (auto* gw = dynamic_cast<TGdsBoundWindow*>(FLpisPCN.get()))
        gw->SetGDS(this);
    if (auto* pc = dynamic_cast<TLpisPCWindow*>(FLpisPCN.get()))
        pc->SetWIDF(AIDF);
    FLpisPCN->Show();
}

void TGdsPoly::TestArc1(int32_t RozlozArc, double Vyska_Usece) {
    if (!FObj || Gds_RO())
        return;
    int32_t count = 0;
    FObj->TestArc1(RozlozArc != 0, Vyska_Usece, count);
    // The command has no interactive part, so it asks the main window to end it as soon as the
    // store has finished. A read-only drawing or one without a store returns earlier and sends
    // nothing.
    platform::MessageBus().Send(platform::MessageBus().MainWindow(), GDM_ENDCMD, 0);
}

void TGdsPoly::TestPoznamky() {
    if (!FObj)
        return;
    TAbstractRepos& r = *FObj;
    TLvl_Set all;
    all.set();
    // Element types 116 and 122 are visited on all levels and without an area limit; element 42,
    // for example, gets the note ElIa=42.
    TElem_Set centroids;
    centroids.set(116);
    centroids.set(122);
    r.StartObjInKatTyp(NoLimits(), true, r.St, centroids, all);
    while (r.NextObjekt(r.St))
        r.St.ActObj->AddElAtrNote("ElIa=" + std::to_string(r.St.ActObj->ElInd));
    if (r.St.ActObj)
        r.St.ActObj->Post();
}

} // namespace tarvo
