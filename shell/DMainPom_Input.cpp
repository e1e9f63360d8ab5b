// The helper's map input: the modal inputs (a point, a rectangle, a pan arrow, a distance and direction,
// an intersection, a generic wait) in one frame, the snap search for one event of a view, the finder's
// candidates it leaves, the identification and current-point marks, and the fix flags of line input.
#include "foundation/DSysUtil_Numbers.h" // GonyZRad
#include "shell/DMainPom.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h"
#include "display/DgData.h"
#include "display/DgElem_Entita.h"
#include "display/GdsPm.h"
#include "foundation/SIGLIB_Transf.h"
#include "platform/Format.h"
#include "platform/Sound.h"
#include "pointlists/SezObj0.h" // SezBodKZobrazeni, GDM_MARKPOINT
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"
#include "shell/ShellWindows.h"
#include "shell/UActLst.h"
#include "workdrawing/DWorkGds.h"         // PomPloska
#include "workdrawing/DWorkGds_Windows.h" // TAreaFinder

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace tarvo {

using platform::MessageBus;
using platform::TMessageBus;
using platform::TShiftState;

namespace {

constexpr uint16_t IntersectionSnap = 6;
constexpr int32_t PickPixels = 3;
constexpr uint16_t NoListFallback = 0x400;

// A source the view lets the search snap to.
bool Searchable(const TGdsVParam& p) {
    // The pointer is tested before DSFlag is read, so an entry without a source is simply not
    // searchable.
    return (p.Stat & GdsvSnap) && !(p.Stat & (GdsvHidden | GdsvExcluded)) && p.GDS &&
           !(p.GDS->DSFlag & DsfNoSnap);
}

// The numbers within a group must stay consecutive: ZadejSmDel and Intersection move to the next
// step with ++Status, such as 13 to 14 to 15.
constexpr uint16_t StatRect1 = 3, StatRect2 = 4, StatRectDone = 5;
constexpr uint16_t StatInt1 = 9, StatInt2 = 10, StatIntConfirm = 11, StatIntDone = 12;
constexpr uint16_t StatSmStart = 13, StatSmEnd = 14, StatSmDone = 15;
constexpr uint16_t StatPoint = 16, StatPointDone = 17;
constexpr uint16_t StatWait = 34952;
constexpr double ClickPixels = 5;

// Esc and the finish event cancel every input.
bool Cancels(const TEventRec& e) {
    return (e.ev == GDM_KEYDOWN && e.Key == platform::vk::Esc) || e.ev == GDM_FINISH;
}

bool LeftPress(const TEventRec& e) {
    return e.ev == GDM_MOUSEDOWN && e.evButton == platform::mbLeft;
}

// One event of a one-point pick: a cancel ends it; a left press takes its point and view, and then
// `took` may refine the point from that view.
template <class Took> void PointPickStep(TGDBroker& b, TEventRec& e, TDPoint& taken, Took took) {
    // The caller's `taken` changes only on an accepted press. The status becomes done after `took`
    // has run, so the refined point is in place when the wait ends. A press without a sending view
    // keeps the raw event point.
    if (Cancels(e)) {
        b.Status = 0;
    } else if (b.Status == StatPoint && LeftPress(e)) {
        taken = e.evP;
        if (e.evSender) {
            b.SetGDVA(e.evSender);
            took(*e.evSender, e);
        }
        b.Status = StatPointDone;
    }
}

// A rubber band of the animated source.
std::unique_ptr<TEntita> NewEntity(uint8_t type, uint8_t colour) {
    // Only the header and display settings are filled here; SetRect or SetArrow writes the
    // coordinates later, at BodyOfs.
    auto e = std::make_unique<TEntita>();
    e->eh.EntTyp = type;
    e->eh.EntSize = static_cast<int32_t>(EntitaNeededSize(type, 0));
    e->dhdr = DefaultDispHdr;
    e->dhdr.PenC = colour;
    return e;
}

// Sorts the corners, so a drag from (10, 2) to (4, 8) gives the rectangle 4, 2, 10, 8.
void SetRect(TEntita& e, const TDPoint& a, const TDPoint& b) {
    e.Set(TEntita::BodyOfs,
          TDRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
}

// Unlike SetRect this keeps the order of the points, because the line has a direction.
void SetArrow(TEntita& e, const TDPoint& a, const TDPoint& b) {
    T_SAtr s = e.SAtr();
    s.R = {a.X, a.Y, b.X, b.Y};
    s.options = 16;
    e.Set(TEntita::BodyOfs, s);
}

// One modal input of the helper: the status level pushed, the allowed map commands, the interrupted
// command's rubber band kept visible and the input's own one shown; all of it undone, the level
// popped exactly once, on every path.
class TModalInput {
public:
    TModalInput(TMainPom& pom, TKrStat kr, std::unique_ptr<TEntita> entity, bool keepsHintAndCursor)
        : FPom(pom), FGdb(*pom.GDB), FEntity(std::move(entity)), FKeeps(keepsHintAndCursor) {
        // When a redraw is blocked or under way, or the level cannot be pushed, nothing has been
        // changed and the destructor does nothing. The caller must test Refused() before running
        // the input.
        if (FGdb.RedrawBlocked() > 0 || FGdb.Drawing || !FGdb.PUSHStatus())
            return;
        FPushed = true;
        FGdb.KrStat = kr;
        FHint = pom.MujHint();
        FCursor = FGdb.GDBCursor;
        FSavedPpu = pom.ppu;
        // The animated source is needed for the new band, so the interrupted command's band is
        // shown as an auxiliary element meanwhile. FAux remembers it for the destructor.
        if (FSavedPpu && EntitaHolds(*FSavedPpu) && FSavedPpu->eh.EntTyp != 0) {
            if (FGdb.GDSAnim)
                FGdb.GDSAnim->Clear();
            if (TGDSpom* s = Disp().SpomGlob)
                FAux = s->AddElem(FSavedPpu);
        }
        // From here on ppu points to this input's own entity, or is null for an input without one.
        // CekejNeco's handler can reach its rectangle this way.
        pom.ppu = FEntity.get();
    }
    ~TModalInput() {
        if (!FPushed)
            return;
        // The animated source was handed a raw pointer to the entity, so it is cleared before the
        // entity is freed.
        if (FGdb.GDSAnim)
            FGdb.GDSAnim->Clear();
        FEntity.reset();
        FGdb.POPStatus();
        // Written after the pop, so that the abort reaches the interrupted level and not the one
        // just removed.
        if (FAbandoned)
            FGdb.Status = StatAborted;
        if (TGDSpom* s = Disp().SpomGlob; s && FAux)
            s->DelElem_(FAux);
        FPom.ppu = FSavedPpu;
        if (FSavedPpu && FGdb.GDSAnim)
            FGdb.GDSAnim->Actualize(FSavedPpu);
        if (FKeeps) {
            FPom.PisStatus(FHint);
            FGdb.GDBCursor = FCursor;
            FGdb.ModifyCursor();
        }
    }
    // A copy would pop the status level a second time.
    TModalInput(const TModalInput&) = delete;
    TModalInput& operator=(const TModalInput&) = delete;

    bool Refused() const { return !FPushed; }
    TEntita* Entity() const { return FEntity.get(); }
    // Shows the rubber band as it is now.
    void Show() const {
        if (FEntity && FGdb.GDSAnim)
            FGdb.GDSAnim->Actualize(FEntity.get());
    }
    // Puts the broker into the input's status with its handler, cursor and hint.
    void Start(uint16_t status, THandleMessage handler, platform::TCursor cursor, const std::string& hint) {
        FGdb.Status = status;
        FGdb.HandleMessage = std::move(handler);
        FPom.Set_Cursor(cursor);
        FPom.PisStatus(hint);
    }
    // Waits until the status is 0 or done; true only for done. A failure while waiting ends the input
    // as cancelled; a wait that can never end (nothing pending, no event pump) is a fault of the
    // caller and goes on once the input is undone.
    bool Wait(uint16_t done) {
        try {
            FGdb.WaitFor({0, done});
        } catch (const EGdbWaitHang&) {
            // Leaving by exception still runs the destructor of the caller's TModalInput, which
            // undoes the frame.
            throw;
        } catch (...) {
            return false;
        }
        const uint16_t r = FGdb.Status;
        // A wait can also end on a status that is neither 0 nor done. That counts as not done
        // here, and the destructor passes StatAborted to the level below.
        FAbandoned = r != 0 && r != done;
        return r == done;
    }
    bool Run(uint16_t status, uint16_t done, THandleMessage handler, platform::TCursor cursor,
             const std::string& hint) {
        Start(status, std::move(handler), cursor, hint);
        return Wait(done);
    }

private:
    TMainPom& FPom;
    TGDBroker& FGdb;
    std::unique_ptr<TEntita> FEntity;
    bool FKeeps;
    bool FPushed = false;
    bool FAbandoned = false;
    std::string FHint;
    platform::TCursor FCursor = 0;
    // Not owned: it belongs to the interrupted command and must outlive this input.
    TEntita* FSavedPpu = nullptr;
    TGDSpomEl* FAux = nullptr;
};

// The two corners of a rectangle or the two ends of an arrow: a press and a second press, or a press
// and a release more than 5 pixels away.
struct TTwoClicks {
    TDPoint P1, P2;
    int32_t X = 0, Y = 0; // the first press in canvas pixels

    // The next status.
    uint16_t Step(const TEventRec& e, uint16_t status) {
        // Any press other than the left button cancels, just as Esc does.
        if (Cancels(e) || (e.ev == GDM_MOUSEDOWN && e.evButton != platform::mbLeft))
            return 0;
        if (status == StatRect1 && LeftPress(e)) {
            P1 = P2 = e.evP;
            X = e.evx;
            Y = e.evy;
            return StatRect2;
        }
        if (status != StatRect2)
            return status;
        if (e.ev == GDM_MOUSEMOVE)
            P2 = e.evP;
        // Measured in canvas pixels, so the zoom has no influence. After a press at (100, 100) a
        // release at (103, 104) is exactly 5 away and the input waits for a second press; a
        // release at (104, 104) is about 5.7 away and completes it.
        const bool far = std::hypot(e.evx - X, e.evy - Y) > ClickPixels;
        if (LeftPress(e) || (e.ev == GDM_MOUSEUP && far)) {
            P2 = e.evP;
            return StatRectDone;
        }
        return status;
    }
};

} // namespace

// Returns the pointer position without snapping. On cancel or refusal p keeps its value.
bool TMainPom::ZadejBodOkna(platform::TCursor cursor, const std::string& hint, TDPoint& p) {
    TModalInput in(*this, KrCancelBlock, nullptr, true);
    if (in.Refused())
        return false;
    THledGlob& h = Disp().HledGlob;
    const uint16_t snap = h.HledPar;
    // With 0 Identifikace0 makes the pointer position the only candidate instead of searching the
    // sources.
    h.HledPar = 0;
    TGDBroker& b = *GDB;
    TDPoint taken = p;
    const bool done = in.Run(
        StatPoint, StatPointDone,
        [&](TEventRec& e) { PointPickStep(b, e, taken, [](TGDView&, const TEventRec&) {}); }, cursor, hint);
    h.HledPar = snap;
    if (done)
        p = taken;
    return done;
}

// The first point of the first candidate in the shared list, or `jinak` when the list is missing
// or empty. It reflects the last search, so Identifikace0 has to run first for the same event.
TDPoint TMainPom::NalezenyBod(const TDPoint& jinak) {
    const TBlizkeGds* found = Disp().BlizkeGlob.get();
    return found && found->nBlizObj > 0 ? found->BlizkeObj[0].o.Data.P[0] : jinak;
}

bool TMainPom::XY_DoSchranky(TDPoint& p) {
    TModalInput in(*this, KrCancelBlock, nullptr, true);
    if (in.Refused())
        return false;
    TGDBroker& b = *GDB;
    TDPoint taken = p;
    const bool done = in.Run(
        StatPoint, StatPointDone,
        [&](TEventRec& e) {
            // The search runs in the view that was clicked, with the press itself as its event. If
            // it leaves no candidate, the clicked point stands.
            PointPickStep(b, e, taken, [&](TGDView& v, const TEventRec& ev) {
                Identifikace0(v, ev);
                taken = NalezenyBod(taken);
            });
        },
        15, "Vyberte bod (bude použit aktuálí typ úchytu)");
    if (!done)
        return false;
    p = taken;
    NaznacIdent(p);
    return true;
}

bool TMainPom::ZadejRectV() {
    TModalInput in(*this, KrCancel, NewEntity(et_RectR1, 7), false);
    if (in.Refused())
        return false;
    TGDBroker& b = *GDB;
    TTwoClicks clicks;
    const bool done = in.Run(
        StatRect1, StatRectDone,
        [&](TEventRec& e) {
            b.Status = clicks.Step(e, b.Status);
            if (b.Status == StatRect2 || b.Status == StatRectDone) {
                SetRect(*in.Entity(), clicks.P1, clicks.P2);
                in.Show();
            }
        },
        1, "");
    // RZoom is written only for a completed rectangle, and while `in` still owns the entity.
    if (done)
        RZoom = in.Entity()->R1();
    return done;
}

void TMainPom::ZadejPanSip() {
    TGDView* v = GDB->GDVA();
    if (!v || !v->CTR)
        return;
    v->CTR->SetPointerPos({v->CTR->ClientWidth() / 2, v->CTR->ClientHeight() / 2});
    TModalInput in(*this, KrCancel, NewEntity(et_StraightLine, 7), false);
    if (in.Refused())
        return;
    TGDBroker& b = *GDB;
    TTwoClicks clicks;
    const bool done = in.Run(
        StatRect1, StatRectDone,
        [&](TEventRec& e) {
            b.Status = clicks.Step(e, b.Status);
            if (b.Status == StatRect2 || b.Status == StatRectDone) {
                SetArrow(*in.Entity(), clicks.P1, clicks.P2);
                in.Show();
            }
        },
        -12, "");
    // The arrow is meaningful only for the view it was started in; if another one has become
    // active, nothing is panned.
    if (!done || b.GDVA() != v)
        return;
    // Both ends are converted to canvas pixels and the view moves by their difference: from (400,
    // 300) to (450, 280) pans by 50 and -20.
    const TDPoint a = TransformDP(v->WorldToCan, clicks.P1), z = TransformDP(v->WorldToCan, clicks.P2);
    v->Pan(static_cast<int32_t>(std::lround(z.X - a.X)), static_cast<int32_t>(std::lround(z.Y - a.Y)));
}

// Success requires the handler to set the broker's Status to StatRectDone; the rectangle in the
// input's entity then goes to RZoom. Esc and the finish event are dealt with before the handler
// sees them.
bool TMainPom::CekejNeco(THandleMessage handler) {
    if (!handler)
        return false;
    TModalInput in(*this, KrCancel, NewEntity(et_RectR1, 7), false);
    if (in.Refused())
        return false;
    TGDBroker& b = *GDB;
    in.Start(
        StatWait,
        [&b, handler](TEventRec& e) {
            if (Cancels(e))
                b.Status = 0;
            else
                handler(e);
        },
        -11, MujHint());
    // The handler may decide at once.
    TEventRec none;
    // This event carries only the broker, so the handler must cope with an event that has no
    // sender.
    none.evBroker = &b;
    try {
        handler(none);
    } catch (...) {
        return false;
    }
    const bool done = in.Wait(StatRectDone);
    if (done)
        RZoom = in.Entity()->R1();
    return done;
}

// On entry p is the start point if firstGiven is set; on success it is overwritten with distance
// in X and direction in Y. ActSmer and ActDel already change while the pointer moves, so they are
// a valid result only after true is returned.
bool TMainPom::ZadejSmDel(TDPoint& p, bool firstGiven) {
    FixSmerStav.Flags = FixInputStarted;
    struct TEnded {
        TMainPom& Pom;
        // Runs on every return, a refused input included, so each start is matched by one
        // GDM_FIXSMEREND.
        ~TEnded() {
            Pom.FixSmerStav.Flags |= FixInputEnded;
            MessageBus().PostToAllForms(GDM_FIXSMEREND, 0, int64_t{Pom.FixSmerStav.Flags});
        }
    } ended{*this};
    TDPoint start = p, end = p;
    bool done = false;
    // The frame is undone before the result is shown, so that the hint it puts back does not hide it.
    {
        TModalInput in(*this, KrCancelBlock, NewEntity(et_StraightLine, 3), true);
        if (in.Refused())
            return false;
        TGDBroker& b = *GDB;
        const uint16_t first = firstGiven ? StatSmEnd : StatSmStart;
        done = in.Run(
            first, StatSmDone,
            [&](TEventRec& e) {
                if (Cancels(e)) {
                    b.Status = 0;
                    return;
                }
                if (b.Status == StatSmEnd && e.ev == GDM_MOUSEMOVE) {
                    end = e.evP;
                    AzimDistDP(start, end, ActSmer, ActDel);
                    SetArrow(*in.Entity(), start, end);
                    in.Show();
                } else if ((b.Status == StatSmStart || b.Status == StatSmEnd) && LeftPress(e)) {
                    TBlizkeGds& found = *Disp().BlizkeGlob;
                    TSelObjVert_2 vert;
                    if (found.nBlizObj == 0) // nothing near: ignored without a beep
                        return;
                    found.GetCisloBodu(&e, vert, nullptr);
                    if (!(vert.StatQ & 2)) // a numbered point only
                        return;
                    if (b.Status == StatSmStart)
                        start = vert.XY;
                    // The first press sets both ends, so the line has zero length until the
                    // pointer moves. With firstGiven the status starts at StatSmEnd and a single
                    // press completes the input.
                    end = vert.XY;
                    if (++b.Status == StatSmEnd) {
                        Set_Cursor(16);
                        PisStatus("Zadejte koncovy bod");
                    }
                }
            },
            firstGiven ? 16 : 15, firstGiven ? "Zadejte koncový bod" : "Zadejte počáteční bod");
    }
    if (!done)
        return false;
    // Computed again because the last mouse move used the free pointer position, while the
    // accepted end is the numbered point.
    AzimDistDP(start, end, ActSmer, ActDel);
    p = {ActDel, ActSmer};
    FixSmerStav.Flags |= FixInputDone;
    TmpStatus(platform::Format("%0.3fm %0.4fg", {ActDel, ActSmer * GonyZRad}));
    return true;
}

// A call that finds an input started but not ended finishes that input and returns false instead
// of opening a second one.
bool TMainPom::GetSmer2DP() {
    const uint32_t f = FixSmerStav.Flags;
    if ((f & FixInputStarted) && !(f & FixInputEnded)) {
        GDB->EndInput();
        return false;
    }
    TDPoint p;
    return ZadejSmDel(p, false);
}

// Picks two objects and then waits for a confirming click. The command, search word and
// first-object arrays are saved on entry and put back at the end, whether the input was completed,
// cancelled or refused.
void TMainPom::Intersection(uint16_t previousMode) {
    const uint16_t cmd = Cmd;
    const uint16_t word = LibTypeCtx().HledTypAkt;
    const auto savedObj = FirstObj;
    const auto savedHle = FirstHle;
    FirstObj = {};
    FirstHle = {};
    THledGlob& h = Disp().HledGlob;
    h.HledPar = 1;
    auto highlight = [](const TBlizObj& o, uint16_t mode) {
        if (TGDSource* g = o.o.Source ? GdsFromHandle(o.o.Source) : nullptr)
            g->DrawSelObj(o.o, mode);
    };
    int picked = 0;
    {
        TModalInput in(*this, KrCancel, nullptr, false);
        if (!in.Refused()) {
            TGDBroker& b = *GDB;
            in.Run(
                StatInt1, StatIntDone,
                [&](TEventRec& e) {
                    if (Cancels(e)) {
                        b.Status = 0;
                    } else if (LeftPress(e) && (b.Status == StatInt1 || b.Status == StatInt2)) {
                        const TBlizkeGds& found = *Disp().BlizkeGlob;
                        if (found.nBlizObj == 0)
                            return;
                        // The status limits `picked` to 0 and 1 here: each accepted press raises
                        // it, 9 to 10 to 11, and at 11 this branch no longer applies.
                        FirstObj[size_t(picked)] = found.BlizkeObj[0];
                        FirstHle[size_t(picked)] = found.HledBliz[0];
                        ++picked;
                        ++b.Status;
                        if (b.Status == StatIntConfirm) {
                            // The confirming click is a free position, so snapping to objects is
                            // switched off.
                            h.HledPar = 0;
                            highlight(FirstObj[0], 2);
                        }
                    } else if (LeftPress(e) && b.Status == StatIntConfirm) {
                        b.Status = StatIntDone;
                    }
                    if (b.Status == StatInt2)
                        PisStatus(platform::Format("Zadej %d. objekt pro průsečík", {2}));
                    else if (b.Status == StatIntConfirm)
                        PisStatus("Potvrď platnost průsečíku kliknutím do jeho blízkosti");
                    else if (b.Status == StatIntDone)
                        PisStatus("Průsečík obou objektů byl realizován.");
                    else if (b.Status == 0)
                        PisStatus("");
                },
                GDB->GDBCursor, "Zadejte 1. objekt pro průsečík. ");
        }
    }
    for (int i = 0; i < picked; ++i)
        highlight(FirstObj[size_t(i)], 0);
    LibTypeCtx().HledTypAkt = word;
    // Mode 6 is the intersection snap itself, so it is replaced by 0 rather than selected again.
    SetSnap(previousMode == 6 ? 0 : previousMode);
    Cmd = cmd;
    FirstObj = savedObj;
    FirstHle = savedHle;
}

bool TMainPom::Start_TopoArea(TGdsPoly& q, TVnorenaFn fn) {
    if (!q.PomPloska || !q.PomPloska->SetTypPloch()) {
        platform::Beep();
        return false;
    }
    if (FAGds == &q)
        FAGds = nullptr; // its finder has just started anew: installing must not stop it
    SetVnorena_Fn(std::move(fn));
    // Set after the function is installed, since installing can end a running pick, and that
    // clears FAGds.
    FAGds = &q;
    PisStatus(Disp().ShellSettings.English ? "Enter point inside area" : "Zadejte bod uvnitř plochy");
    Set_Cursor(9);
    Disp().HledGlob.HledPar = 0;
    GDB->KrStat = KrCancel;
    return true;
}

// Without a running pick there is no saved command state to put back.
void TMainPom::Stop_TopoArea() {
    if (FAGds)
        SetVnorena_Fn(nullptr);
}

// To be called while q still exists, so that FAGds never points to a freed source. Other sources
// leave the pick running.
void TMainPom::GdsFreed(TGdsPoly& q) {
    if (FAGds == &q)
        Stop_TopoArea();
}

void TMainPom::EndAreaPick() {
    // FAGds is emptied before StopPlosky is called, so a nested call finds no pick to stop again.
    if (TGdsPoly* q = std::exchange(FAGds, nullptr); q && q->PomPloska)
        q->PomPloska->StopPlosky();
}

void TMainPom::StredOknaYX() {
    auto* dialog = dynamic_cast<TPointEntryWindow*>(ShellWindows().Get(TWinClass::TFVlozXY));
    TGDView* v = GDB->GDVA();
    TDPoint p;
    // The conditions are tested in order, so the dialog opens only when there is a view to centre.
    if (!dialog || !v || !v->CTR || !dialog->Execute(p))
        return;
    v->StredOkna(p);
    v->Paint(nullptr);
    NaznacIdent(p);
}

// Fills the shared candidate list for one event: the pointer itself, or what the view's sources
// find near it. PointPickStep's callers, GetFixSmer and Intersection work from that list.
void TMainPom::Identifikace0(TGDView& v, const TEventRec& e, bool mainWindowSearch) {
    TDisplayContext& d = Disp();
    THledGlob& h = d.HledGlob;
    TBlizkeGds& found = *d.BlizkeGlob;
    const uint16_t snap = h.HledPar;
    // The pick radius is 3 pixels in map units: with PixelQ at 0.5 it is 1.5, so the reach on
    // screen stays the same at any zoom.
    const double radius = PickPixels * v.PixelQ;
    d.ShellSettings.PickRadius = radius;
    // The intersection mode keeps the earlier candidates and returns below without a search.
    if (snap != IntersectionSnap)
        found.Clear();
    // The shift state must match exactly; Ctrl and left together with another key still searches.
    if (e.evShift == TShiftState{platform::ssCtrl, platform::ssLeft} || snap == 0) {
        PseudoBlizkyBod(e.evP);
        return;
    }
    if (snap == IntersectionSnap)
        return;
    const uint16_t word = LibTypeCtx().HledTypAkt;
    const bool altLeft = e.evShift.Contains(platform::ssAlt) && e.evShift.Contains(platform::ssLeft);
    // Alt with the left button forces kind 1, and so does a search word without bit 1; otherwise
    // the snap mode decides.
    const uint16_t kind = altLeft || !(word & 2) ? 1 : snap;
    // In the main window with no command running the restriction to one source is ignored.
    const TGDSource* only = mainWindowSearch && Cmd == 0 ? nullptr : h.OnlyGds;

    // Searching pumps no messages, but a source may leave meanwhile: walk a snapshot.
    std::vector<TGDSource*> sources;
    for (const auto& p : v.FParView->GDSV)
        if (Searchable(*p))
            sources.push_back(p->GDS);
    for (TGDSource* g : sources) {
        // The view is asked again for each source before it is used, because the snapshot may hold
        // one that has left since.
        if ((only && g != only) || g == h.SkipGds || v.FParView->IndexOfGds(g) < 0)
            continue;
        if (mainWindowSearch && !g->TestDrawing())
            continue;
        g->FindNearest(e.evP, kind, radius, e.evShift);
        if (g->BlObj)
            found.ZaradBlizke(*g->BlObj);
    }
    if (GridSnap)
        GridSnap(v, e.evP, radius);
    // Puts the snap mode back in case a source or the grid search changed it.
    h.HledPar = snap;
    // While digitising with snap 2, an empty result falls back to the pointer position. In a main
    // window search bit 0x400 prevents this, and the list stays empty.
    if (Digitalizace() && snap == 2 && found.nBlizObj == 0 && !(mainWindowSearch && (word & NoListFallback)))
        PseudoBlizkyBod(e.evP);
}

std::string TMainPom::PisCisBod() const {
    return wSezObj ? wSezObj->TiskCbSkup() : std::string();
}

// Replaces all candidates by one that belongs to no object, marked by IDO4 -1 and an undefined
// second point. Readers of the first candidate can then treat a free position like a found one,
// but must expect Source to be 0 when there is no PomEdit.
void TMainPom::PseudoBlizkyBod(const TDPoint& p) {
    TBlizkeGds& found = *Disp().BlizkeGlob;
    found.Clear();
    TBlizObj b;
    b.o.Source = PomEdit ? PomEdit->GdsHandle() : 0;
    b.o.Data.IDO4 = -1;
    b.o.Data.P[0] = p;
    b.o.Data.P[1] = UndefDPoint;
    b.o.Data.KK.K_O = 8;
    THledRec hl;
    hl.aHledPar = 0;
    found.AddBlizObj(b, hl);
}

// One mark serves all calls: the first creates it, later ones move it and show it again.
void TMainPom::NaznacIdent(const TDPoint& p) {
    TGDSpom* s = Disp().SpomGlob;
    if (!s)
        return;
    if (s->Bod0El) {
        s->Bod0El->CentrToXY(p);
        s->Bod0El->ShowEl();
    } else {
        s->Bod0El = s->AddPunkt(p, 5, 12, 0, Disp().MarkColors[7], 1, 0, 0);
    }
}

void TMainPom::NaznacAktBod(const TDPoint& p, TGDView* view) {
    // The largest double in X marks a point that is not set.
    if (p.X == std::numeric_limits<double>::max())
        return;
    // The message carries only the view, so the shared record must be complete before it is sent.
    TObjSelect& o = SezBodKZobrazeni();
    o = {};
    o.Source = PomEdit ? PomEdit->GdsHandle() : 0;
    o.Data.IDO4 = -1;
    o.Data.SetIPoz(-1);
    o.Data.SetIVert(-1);
    o.Data.P[0] = p;
    o.Data.P[1] = UndefDPoint;
    o.Data.KK.K_O = 8;
    MessageBus().Send(MessageBus().MainWindow(), GDM_MARKPOINT, 1, view);
}

uint8_t TMainPom::FixEdLineStat() const {
    return GDB ? GDB->FixEdLineStat_() : 0;
}

// The broker's flags, the checked commands and the forms are brought up to date together, so
// changes should go through here. Flags of 18, for example, check fx_SmerAuto and fx_Length and
// uncheck fx_Smer. Without a broker nothing happens.
void TMainPom::SetFixEdLineStat(uint8_t flags) {
    if (!GDB)
        return;
    GDB->SetFixEdLineStat(flags);
    if (TFCmdLst* table = CmdLstPtr()) {
        const std::pair<const char*, uint8_t> checks[] = {
            {"fx_SmerAuto", 2}, {"fx_Smer", 1}, {"fx_Length", 16}};
        for (const auto& [name, bit] : checks)
            if (TCmdAction* a = table->ActionListFix.FindName(name))
                a->SetChecked((flags & bit) != 0);
    }
    TMessageBus& bus = MessageBus();
    bus.Post(bus.MainWindow(), GDM_VIEWCMD, 0, int64_t{-1});
    bus.PostToAllForms(GDM_FIXSTAT, flags);
}

} // namespace tarvo
