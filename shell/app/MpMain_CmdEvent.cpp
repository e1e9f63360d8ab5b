// The input events of the map views (1144): one at a time, then the temporary snaps of Ctrl and
// Alt, the highlight under the pointer, identification on a press, the broadcast to all forms, the
// running command's receiver and the keyboard pan and zoom.
#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/DisplayMsg.h" // GDM_POINTAT
#include "display/GdsPm.h"
#include "formats/txx/qt/TxtSezLst.h"
#include "foundation/DLibType.h"
#include "foundation/DLibType_Records.h" // NastavGlobFlags, NastavFlag1001
#include "foundation/FlagScope.h"
#include "jobs/app/BlizObjU.h"
#include "platform/Format.h"
#include "platform/Messages.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h" // SezObjHooks
#include "raster/qt/Olupa.h"
#include "shell/DMainPom.h"
#include "shell/ShellContext.h"
#include "shell/ShellLoop.h" // ProgramEndRequested
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "shell/app/MpChild.h"
#include "shell/app/MpMain.h"
#include "shell/app/MpMain_Cmd.h"
#include "workdrawing/DWorkGds.h"
#include "workdrawing/DWorkGds_Msg.h"     // GDM_PICKACTION
#include "workdrawing/DWorkGds_Windows.h" // TCmdEventWindow

#include <QCursor>

#include <cstdlib>

namespace tarvo {

using platform::MessageBus;
using platform::TShiftState;

namespace {

// The value of DynSnap while no temporary snap is on. TempSnap and UserSnapBack both test for it,
// so a stored user mode must never equal it.
constexpr uint16_t NoDynSnap = 32769;
constexpr uint16_t SnapNone = 0, SnapNear = 1, SnapCentre = 4, SnapExtend = 8;
constexpr uint32_t GDM_PARCELPICK = 1361;
constexpr uint16_t StatSearchOnRelease = 7;
// The search radius in screen pixels. HighlightNear multiplies it by the view's PixelQ, so with a
// PixelQ of 0.5 the radius is 1.5 map units.
constexpr int32_t NearPixels = 3;

// The table window of a source, which shows the identified object: a text point list's or a coordinate
// list's; none for other sources.
platform::TReceiverId TableWindowOf(const TGDSource& g) {
    if (const auto* t = dynamic_cast<const TFTxtSezLst*>(g.GridObj()))
        return t->Receiver();
    // The hook may be unset. The 0 returned then, as for a source without a table, makes Identify
    // skip the message.
    const auto& lists = SezObjHooks().GridReceiver;
    return lists ? lists(g) : 0;
}

// Tools that highlight the objects near the pointer set both bits.
bool HighlightOn() {
    // Testing for a non-zero result would not do: 0x1000 or 0x0001 alone must give false.
    return (LibTypeCtx().HledTypAkt & 0x1001) == 0x1001;
}

// Modal inputs of these statuses take the events themselves.
bool InputTakesEvents(uint16_t status) {
    // Status 8 is left out on purpose of the ranges, while 7 is in: the release that starts a
    // search in ViewEvent is not passed on to the command as long as the status stays 7.
    return (status >= 3 && status <= 7) || (status >= 9 && status <= 18);
}

// Edit commands that work on the highlighted object itself when it lies in another drawing.
bool PicksHighlighted(uint16_t cmd) {
    switch (cmd) {
    case 64:
    case 65:
    case 66:
    case 85:
    case 223:
        return true;
    default:
        return false;
    }
}

TBlizkeGds& Found() {
    return *Disp().BlizkeGlob;
}

// Walks the current found list, so marks have to be taken off with mode 0 before a new search
// refills it; mode 2 puts them on. Objects whose source is no longer found are passed over.
void DrawFound(uint16_t mode) {
    const TBlizkeGds& found = Found();
    for (int32_t i = 0; i < found.nBlizObj; ++i)
        if (TGDSource* g = GdsOf(found.BlizkeObj[size_t(i)].o))
            g->DrawSelObj(found.BlizkeObj[size_t(i)].o, mode);
}

} // namespace

void TMainForm::ViewEvent(const TEventRec& original) {
    TMainPom& pom = MainPom();
    if (!pom.GDB)
        return;
    TGDBroker& gdb = *pom.GDB;
    // Events that arrive while one is being handled, for instance from a dialog opened below, are
    // dropped and not queued. The flag is held for the whole call, so the early returns need no
    // clearing of their own.
    if (JedeEvent || gdb.ShowingPomCur)
        return;
    // Identify may move evP to the highlighted object. Working on a copy leaves the caller's event
    // alone, while the broadcast and the command still get the moved point. EVRXY_0 keeps the
    // point as it came.
    TEventRec e = original;
    const TFlagScope running(JedeEvent);
    // Brings the user's snap back even when the release of Ctrl or Alt never reached a view. A
    // held mouse button also makes the set non-empty, so a drag does not trigger it.
    if (e.evShift.Empty())
        UserSnapBack();
    EVRXY_0 = e.evP;
    TGDView* sender = e.evSender;
    aGdb = sender && sender->BRO() ? sender->BRO() : &gdb;
    // The test for a positive scale guards the division; without a usable view the last distance
    // stays. A scale of 0.5 gives 0.01.
    if (const TGDView* scaled = sender ? sender : gdb.GDVA(); scaled && scaled->FQScale > 0)
        pom.BlDistObj = 0.005 / scaled->FQScale;
    // A view in the middle of drawing gets only the keyboard pan and zoom: no search, no broadcast
    // and no command.
    if (sender && sender->DrawState == DsDrawing) {
        KeyboardPanZoom(e);
        return;
    }
    TFLupa* lupa = TheLupa();
    pom.MysVLupe = lupa && sender && sender == lupa->GDV();
    // The set is compared for equality, so a press with Ctrl or Alt held is handled as an ordinary
    // one. The plain press outside the magnifier's own view is used up here and reaches neither
    // the forms nor the command.
    if (lupa && !lupa->Blocked && e.ev == GDM_MOUSEDOWN && e.evShift == TShiftState{platform::ssLeft} &&
        sender != lupa->GDV()) {
        ReleaseHighlight();
        if (TGDSpom* s = Disp().SpomGlob)
            s->DelElem_(s->SmerKolmo);
        lupa->FitPunkt(e);
        // Asked for again, because the magnifier may be gone after FitPunkt and the earlier
        // pointer must not be used.
        if (TFLupa* still = TheLupa())
            still->show();
        return;
    }

    switch (e.ev) {
    case GDM_WHEEL:
        WheelEvent(e);
        break;
    case GDM_MOUSEMOVE:
        PointerMoved(e);
        break;
    case GDM_DIGMOVE:
        pom.NaznacIdent(e.evP);
        break;
    case GDM_KEYDOWN:
    case GDM_KEYUP:
        if (e.Key == vk::Ctrl || e.Key == vk::Alt)
            ModifierKey(e);
        break;
    case GDM_MOUSEUP:
        if (e.evShift.Empty() && gdb.Status == StatSearchOnRelease) {
            ReleaseHighlight();
            SearchNear(e);
        }
        break;
    case GDM_MOUSEDOWN:
    case GDM_DIGBUTTON:
        if (e.evButton == platform::mbLeft) {
            Identify(e);
            if (ProgramEndRequested())
                return; // a choice the end cancelled picks nothing
        }
        break;
    default:
        break;
    }
    // The forms get the address of this call's local copy, so a receiver must not keep it after
    // the call.
    MessageBus().SendToAllForms(GDM_VIEWEVENT, 0, &e);
    // A form's handler may have closed the main window or dropped the broker, and gdb below would
    // then refer to nothing.
    if (FDestroyed || !pom.GDB)
        return;
    // The status is read only now, since the steps above may have changed it. CallVnorena_Fn is
    // not called at all while a modal input holds the events, and a false from it keeps the event
    // from the command.
    if (!InputTakesEvents(gdb.Status) && pom.CallVnorena_Fn(e))
        CommandEvent(e);
    KeyboardPanZoom(e);
}

void TMainForm::WheelEvent(const TEventRec& e) {
    TMpChildF_* w = e.evSender ? TMpChildF_::Of(*e.evSender) : nullptr;
    if (!w) {
        platform::Beep();
        return;
    }
    bool handled = false;
    w->MouseWheel_(e.evShift, e.Key, e.evXY, handled);
}

void TMainForm::PointerMoved(const TEventRec& e) {
    // The shift in pixels since the last move: from (100, 50) to (103, 48) it is (3, -2). A
    // repeated position gives 0 and returns before the auxiliary cursor is hidden, so it stays as
    // it was.
    PosevXY = {e.evXY.X - OldevXY.X, e.evXY.Y - OldevXY.Y};
    OldevXY = e.evXY;
    if (std::abs(PosevXY.X) + std::abs(PosevXY.Y) < 1)
        return;
    TGDBroker& gdb = *MainPom().GDB;
    gdb.HidePomCur();
    JePomCur = false;
    TGDView* v = gdb.GDVA();
    if (!HighlightOn() || !v || !v->CTR)
        return;
    // With only Ctrl or only Shift held the highlight is left as it is. Ctrl with Alt passes,
    // because the sets are compared for equality.
    if (e.evShift == TShiftState{platform::ssCtrl} || e.evShift == TShiftState{platform::ssShift})
        return;
    HighlightNear(*v, e.evP, e.evShift);
}

void TMainForm::HighlightNear(TGDView& v, const TDPoint& p, TShiftState shift) {
    TGDSpom* spom = Disp().SpomGlob;
    if (TCmdAction* circle = CmdLst().Fn(TCmd::fnKoloKurzor);
        circle && circle->Checked() && spom && spom->PomKurzor)
        spom->PomKurzor->CentrToXY(p);
    TViewTree* tree = v.ViewTree.get();
    // A negative result means nothing within the radius. Otherwise the first entry of Bl_O is
    // taken as the hit.
    if (!tree || tree->BlizkaHrana(p, NearPixels * v.PixelQ, shift) < 0) {
        ReleaseHighlight();
        return;
    }
    const TBlizObj& b = tree->Bl_O.BlizkeObj[0];
    TGDSource* g = GdsOf(b.o);
    if (!g) {
        ReleaseHighlight();
        return;
    }
    // The object is redrawn only when the source or its IDO4 changes, so moving along one object
    // does not repaint it. HiliteObj and HiliteHled are renewed at each hit all the same, because
    // Identify takes the snapped point from them.
    if (g != HiliteGds || b.o.Data.IDO4 != HiliteObj.Data.IDO4) {
        ReleaseHighlight();
        HiliteGds = g;
        g->DrawSelObj(b.o, 2);
    }
    HiliteObj = b.o;
    HiliteHled = tree->Bl_O.HledBliz[0];
    TGDBroker& gdb = *MainPom().GDB;
    gdb.MovePomCur(b.o.Data.P[0]);
    gdb.ShowPomCur();
    JePomCur = true;
}

void TMainForm::TempSnap(uint16_t mode) {
    TMainPom& pom = MainPom();
    TCmdAction* a = CmdLst().Snap(mode);
    if (pom.DynSnap == NoDynSnap)
        pom.SetSnap_tmp(a);
    else
        pom.SetSnap1(a); // the user's mode stays the one to return to
}

void TMainForm::UserSnapBack() {
    TMainPom& pom = MainPom();
    if (pom.DynSnap == NoDynSnap)
        return;
    const uint16_t user = pom.DynSnap;
    // Cleared before SetSnap, which therefore already runs with no temporary mode pending.
    pom.DynSnap = NoDynSnap;
    pom.SetSnap(user);
}

void TMainForm::ModifierKey(const TEventRec& e) {
    TGDBroker& gdb = *MainPom().GDB;
    gdb.HidePomCur();
    const bool ctrl = e.evShift.Contains(platform::ssCtrl), alt = e.evShift.Contains(platform::ssAlt);
    TGDView* v = e.evSender ? e.evSender : gdb.GDVA();
    auto highlight = [&] {
        if (v)
            HighlightNear(*v, EVRXY_0, e.evShift);
    };
    // The choice follows from the keys still held. Ctrl and Alt on a key press give SnapExtend;
    // releasing Ctrl with Alt held falls back to SnapNear; Ctrl alone switches the snap off and
    // drops the highlight.
    if (alt) {
        TempSnap(ctrl && e.ev == GDM_KEYDOWN ? SnapExtend : SnapNear);
        highlight();
    } else if (ctrl) {
        ReleaseHighlight();
        TempSnap(SnapNone);
    } else if (e.ev == GDM_KEYUP) {
        // With no key or button held ViewEvent has already restored the mode and this call returns
        // at once. It matters when, say, Shift is still down.
        UserSnapBack();
        ReleaseHighlight();
    }
}

void TMainForm::SearchNear(const TEventRec& e) {
    TMainPom& pom = MainPom();
    TGDView* v = pom.GDB->GDVA();
    if (!v)
        return;
    const THourglass busy;
    if (auto* w = ShellWindows().Find<TWmsInfoWindow>(TWinClass::TFWmsInfo))
        w->Clear();
    // The result is left in the shared found list, where Identify and CommandPick read it.
    pom.Identifikace0(*v, e, true);
}

void TMainForm::Identify(TEventRec& e) {
    TMainPom& pom = MainPom();
    TGDBroker& gdb = *pom.GDB;
    pom.PisStatus("");
    gdb.ObjIdentifikace = 1;
    struct TIdentified {
        TGDBroker& b;
        // The destructor sets 2 on every way out, including the returns at the program's end and
        // an exception.
        ~TIdentified() { b.ObjIdentifikace = 2; }
    } identified{gdb};
    const TShiftState clears{platform::ssAlt, platform::ssCtrl, platform::ssLeft, platform::ssDouble};
    // A plain left press already counts. The old marks must go now, while the found list still
    // names the objects that carry them.
    if (!(e.evShift * clears).Empty()) {
        gdb.HidePomCur();
        if (TGDSpom* s = Disp().SpomGlob; s && s->Bod0El)
            s->Bod0El->HideEl();
        DrawFound(0);
        if (TInfObjWindow* w = Disp().InfObjWindow)
            w->Clear();
    }
    TBlizkeGds& found = Found();
    bool search = true;
    if (HiliteGds && HiliteObj.Data.IDO4 != 0) {
        TGdsPoly* edited = pom.wQyd();
        const TViewTree* tree = gdb.GDVA() ? gdb.GDVA()->ViewTree.get() : nullptr;
        // For other commands the highlight only supplies the point; search stays true and
        // SearchNear looks around the moved evP.
        if (!PicksHighlighted(pom.Cmd)) {
            e.evP = Disp().HledGlob.HledPar == SnapCentre ? HiliteHled.Pata : HiliteObj.Data.P[0];
        } else if (HiliteGds == edited && pom.aC.Stat == 0 && tree && NutnoUpresnit(tree->Bl_O, edited)) {
            // Objects on top of each other under the pointer: the user says which one is meant.
            found.AssignFrom(tree->Bl_O);
            search = false;
            // With the flag set nobody is asked and all the stacked objects stay in the found
            // list.
            if (!(LibTypeCtx().HledTypAkt & GlobFlagNoChoice)) {
                UpresniBlizObj(e, edited);
                if (ProgramEndRequested())
                    return; // the choice was cancelled by the program's end
            }
        } else {
            // The highlighted object alone becomes the result, without a search that might prefer
            // a neighbour.
            found.Clear();
            found.AddBlizObj({HiliteObj, 0, 0}, HiliteHled);
            search = false;
        }
    }
    if (search)
        SearchNear(e);
    if (found.nBlizObj == 0) {
        found.Clear();
    } else {
        if (TInfObjWindow* w = Disp().InfObjWindow; w && w->FShowing())
            PisBlizke();
        const TObjSelect& first = found.BlizkeObj[0].o;
        const TDPoint& p = first.Data.P[0];
        TGDSource* g = GdsOf(first);
        // A point Y 1050.126, X 640.5 reads "Y=1050.13 X=640.50". Without a defined point the
        // source describes the object, and without a source the text is empty.
        pom.PisStatus(!IsUndefDPoint(p) ? platform::Format("Y=%0.2f X=%0.2f", {p.Y, p.X})
                      : g               ? g->HledObjInfo(first)
                                        : std::string());
        DrawFound(2);
        if (const platform::TReceiverId table = g ? TableWindowOf(*g) : 0)
            MessageBus().Send(table, GDM_POINTAT, 0, &first);
        // The image transformation selects the row of what was found.
        if (TShellWindow* w = ShellWindows().Find(TWinClass::TFTrObrKMD); w && w->Receiver())
            MessageBus().Send(w->Receiver(), GDM_POINTAT, 0, &found);
        // The snap of Alt serves one successful pick, even if the key stays down. A press that
        // finds nothing keeps it.
        if (e.evShift.Contains(platform::ssAlt))
            UserSnapBack();
    }
    pom.NaznacIdent(e.evP);
}

// The running command's receiver of the event.
void TMainForm::CommandEvent(TEventRec& e) {
    TMainPom& pom = MainPom();
    const uint16_t cmd = pom.Cmd;
    switch (cmd) {
    case 0:
        NastavGlobFlags(2);
        pom.GDB->SetSnapEdi(false);
        NastavFlag1001(false);
        return;
    case CmdNo(TCmd::fnMereni1):
        pom.MerDel(e);
        return;
    case CmdNo(TCmd::fnSelect1):
    case CmdNo(TCmd::fnDbInfo1):
    case CmdNo(TCmd::fnMerDelObj):
    case CmdNo(TCmd::fnInfoKnCUZK):
        if (e.ev == GDM_MOUSEDOWN)
            CommandPick(cmd, e);
        return;
    default:
        break;
    }
    const TCmdRow* row = CmdRow(cmd);
    // A forwarded command whose window is not open loses the event here; it does not go on to
    // CmdTarget.
    if (row && row->Recv == TCmdRecv::MainCmd && row->Start.Event == TCmdEv::Forward) {
        if (auto* w = ShellWindows().Find<TCmdEventWindow>(row->Win.Class))
            w->CmdEvent(e);
    } else if (TCmdReceiver* target = CmdTarget(cmd)) {
        target->CmdEvent(cmd, e);
    }
}

// A press of the service commands that work on the objects found at it.
void TMainForm::CommandPick(uint16_t cmd, const TEventRec& e) {
    TMainPom& pom = MainPom();
    // ViewEvent identifies only on a left press, so another button works with what was found
    // before. That is how fnDbInfo1 can hide the information of the last object.
    const TBlizkeGds& found = Found();
    const TObjSelect* first = found.nBlizObj > 0 ? &found.BlizkeObj[0].o : nullptr;
    TGDSource* g = first ? GdsOf(*first) : nullptr;
    const bool left = e.evButton == platform::mbLeft;
    switch (cmd) {
    case CmdNo(TCmd::fnSelect1):
        if (left && first && pom.GDB->GDBCursor == 4)
            if (TShellWindow* w = ShellWindows().Find(TWinClass::TFQyoObjSel); w && w->Receiver())
                MessageBus().Post(w->Receiver(), GDM_PARCELPICK);
        return;
    case CmdNo(TCmd::fnDbInfo1):
        if (g && left)
            g->ZobrazDbf(*first);
        else if (g)
            g->HideInfoDbf();
        activateWindow();
        return;
    case CmdNo(TCmd::fnMerDelObj):
        if (left && g) {
            double lo = 0, lp = 0, po = 0, pp = 0;
            TXYpolType t = noXYpol;
            const std::string length = g->LengthObj(*first, lo, lp, t);
            const std::string area = g->AreaObj(*first, 0, po, pp, t);
            pom.PisStatus(length + " " + area);
            if (auto* list = dynamic_cast<TLengthAreaWindow*>(ShellWindows().Find(TWinClass::TFMerLenAr)))
                list->Pridej(*first, po, lo);
        }
        return;
    case CmdNo(TCmd::fnInfoKnCUZK): {
        // The web viewing opens once the click has ended.
        TGDBroker& gdb = *pom.GDB;
        // CekejNeco gets this to watch for the release. JedeEvent stays set during the wait, so
        // ViewEvent ignores further events until it is over, and the message is posted only
        // afterwards.
        auto clickEnds = [&gdb](TEventRec& r) {
            if (r.ev == GDM_MOUSEUP)
                gdb.Status = 5;
        };
        if (!left)
            return;
        // An object outside PomEdit is opened itself, with 4. Otherwise, also when nothing was
        // found, the point in GlobXY is used with 8, provided fnKnWMS is checked.
        if (g && g != pom.PomEdit) {
            if (pom.CekejNeco(clickEnds))
                MessageBus().Post(FReceiver, GDM_PICKACTION, 4);
        } else if (CmdLst().Fn(TCmd::fnKnWMS)->Checked()) {
            pom.GlobXY = e.evP;
            if (pom.CekejNeco(clickEnds))
                MessageBus().Post(FReceiver, GDM_PICKACTION, 8);
        }
        return;
    }
    default:
        return;
    }
}

void TMainForm::KeyboardPanZoom(const TEventRec& e) {
    TGDView* v = e.evSender;
    if (!v)
        return;
    // The view commands act on the map: a window's preview of its own broker is left to that window.
    const bool ofMap = v->BRO() == MainPom().GDB.get();
    if (e.ev == GDM_MOUSEDOWN && e.evShift == TShiftState{platform::ssMiddle, platform::ssDouble}) {
        if (ofMap)
            MessageBus().Post(MainPom().Receiver(), GDM_VIEWCMD, 0, int64_t{1});
        return;
    }
    // The order matters: PanByArrow acts as it is tested, so arrows pan a preview too, while the
    // zoom keys below are stopped by ofMap.
    if (e.ev != GDM_KEYDOWN || !v->CTR || v->PanByArrow(uint16_t(e.Key)) || !ofMap)
        return;
    auto viewCmd = [](int64_t c) { MessageBus().Post(MainPom().Receiver(), GDM_VIEWCMD, 0, c); };
    switch (e.Key) {
    case vk::Add:
        viewCmd(5);
        break;
    case vk::Subtract:
        viewCmd(4);
        break;
    case vk::F4:
        viewCmd(7);
        break;
    default:
        break;
    }
}

} // namespace tarvo
