/*
 * Lets the user draw a fence as a rectangle, a polygon or a structured shape with holes, and makes
 * the result the program's fence. Run pushes a status frame on the broker, adds a temporary
 * element and waits; meanwhile the broker's events reach OnEvent, which changes that element and
 * moves Status between waiting, moving, complete and 0. The wait ends at complete or 0, and Status
 * is thus the link between the event handlers and the waiting code. On completion Finish copies
 * the element into the global fence, and the frame is then popped whether the input succeeded, was
 * cancelled or threw. The broker and helper pointers are set only while Run is active, so calls
 * from the window check for a running input first.
 */
#include "shell/FenceInput.h"

#include "display/DgContext.h"
#include "display/DgElem.h"
#include "display/GdsPm.h"
#include "foundation/DAGeom.h" // geo_*
#include "foundation/DLibType.h"
#include "foundation/DSysUtil_Forms.h" // SendToAllForms
#include "platform/Sound.h"
#include "shell/DMainPom.h"
#include "shell/DMainPom_Fence.h"
#include "shell/ShellDialogs.h"
#include "shell/ShellContext.h"
#include "shell/ShellMessages.h"

#include <cmath>
#include <cstdlib>

namespace tarvo {

namespace {
constexpr uint16_t StWaiting = 6;  // waiting for a vertex
constexpr uint16_t StMoving = 7;   // a moving vertex follows the pointer
constexpr uint16_t StComplete = 8; // the polygon is closed
constexpr uint16_t FenceSearchFlags = 0x108;
constexpr platform::TCursor CurRect = 14;
constexpr platform::TCursor CurPoly = 13;
// The distance must be exceeded: a release 5 pixels away still counts as a click, one 6 pixels
// away as a drag.
constexpr int32_t ReleasePixels = 5; // a release this far from the press ends the rectangle

constexpr int32_t KeyC = 'C';

// The geometry of a digit key "1" to "4" (also on the keypad), else 0.
int32_t DigitGeometry(int32_t key) {
    // Both '3' and keypad 3 give 3. The result 0 means that the key is no geometry key, so callers
    // can test it as a condition.
    if (key >= '1' && key <= '4')
        return key - '0';
    if (key >= platform::vk::Num0 + 1 && key <= platform::vk::Num0 + 4)
        return key - platform::vk::Num0;
    return 0;
}

bool LeftPress(const TEventRec& e, bool ctrlAllowed) {
    if (e.evButton != platform::mbLeft || e.evShift.Contains(platform::ssShift) ||
        e.evShift.Contains(platform::ssAlt))
        return false;
    return ctrlAllowed || !e.evShift.Contains(platform::ssCtrl);
}
} // namespace

TFenceInput::TFenceInput(TFenceView& view) : FView(view) {
    LocalEV.ev = GDM_FENCEGEOM;
}

TFenceInput::~TFenceInput() = default;

// ---------------------------------------------------------------------------------------------
// The input frame: push once, pop once, on every path

void TFenceInput::Run(int32_t kind) {
    TMainPom* pom = MainPomPtr();
    TGDBroker* b = pom ? pom->GDB.get() : nullptr;
    // The input refuses to start inside itself, during drawing or while redrawing is blocked,
    // because it needs live events and a visible moving shape.
    if (!b || !pom->PomEdit || FInCreateMode || b->RedrawBlocked() > 0 || b->Drawing ||
        (kind != fs_Rect && kind != fs_Polygon && kind != fs_General)) {
        platform::Beep();
        return;
    }
    // Nothing has been changed yet, so a refused push can return without the clean-up in end().
    if (!b->PUSHStatus())
        return;
    FPom = pom;
    FGDB = b;
    b->KrStat = {kr_LzeStorno};
    ClearFence(*pom);
    LppF = FPom->PomEdit->AddElFence(65535, uint32_t(kind));
    LppF->Ehide = true; // appended without being drawn
    const uint16_t oldCmd = FPom->Cmd;
    const uint16_t oldHledTypN = LibTypeCtx().HledTypAkt;
    FInCreateMode = true;
    feTyp = kind;
    // The offset is used by LastIndex: the last vertex of the structured kind has the index count
    // - 1, that of the other kinds the index count.
    FeOff = kind == fs_General ? 1 : 0;
    oGeom = nGeom = geo_Line;
    JedeGeom = false;
    LibTypeCtx().HledTypAkt |= FenceSearchFlags;
    FPom->Cmd = kind == fs_Rect ? 31 : 32;
    // The handler keeps a pointer to this object, which must therefore live until the wait in Run
    // is over.
    b->HandleMessage = [this](TEventRec& e) { OnEvent(e); };

    uint16_t result = 0;
    // Shared by the normal and the exceptional way out, so it has to undo all that was set above.
    // Clearing FGDB and FPom makes late calls of Cancel or ChangeGeometry find no running input.
    auto end = [&] {
        // The old search types return with their lowest bit cleared, so a saved 0x109 comes back
        // as 0x108.
        LibTypeCtx().HledTypAkt = oldHledTypN & uint16_t(~1u);
        FPom->Cmd = oldCmd;
        if (LppF)
            FPom->PomEdit->DelElem_(LppF);
        b->POPStatus();
        FInCreateMode = false;
        FGDB = nullptr;
        FPom = nullptr;
    };
    try {
        result = kind == fs_Rect ? RunRect() : kind == fs_Polygon ? RunPoly() : RunGeneral();
        if (result == StComplete)
            Finish();
    } catch (...) {
        FView.ShowWindow(false);
        end();
        throw;
    }
    end();
    if (result != StComplete)
        SendToAllForms(GDM_FENCECHANGED, 0, static_cast<TGdsComplexElem*>(nullptr));
    // Set after the pop, so that it reaches the status of the caller's frame and not that of the
    // finished input. The local b is used because end() has already cleared FGDB.
    if (result != 0 && result != StComplete)
        b->Status = StatAborted;
}

uint16_t TFenceInput::RunRect() {
    FPom->Set_Cursor(CurRect);
    FGDB->Status = StWaiting;
    // WaitFor returns when RectEvent has set one of these two states; any other state found
    // afterwards is treated by Run as an abort.
    FGDB->WaitFor({0, StComplete});
    return FGDB->Status;
}

uint16_t TFenceInput::RunPoly() {
    FPom->Set_Cursor(CurPoly);
    FGDB->Status = StWaiting;
    UpdateKrStat();
    FGDB->WaitFor({0, StComplete});
    return FGDB->Status;
}

uint16_t TFenceInput::RunGeneral() {
    FView.ShowWindow(true);
    FView.ShowGeometry(nGeom);
    FPom->Set_Cursor(CurPoly);
    // One turn takes in one closed part. Yes to the question adds a hole and goes round again, No
    // leaves with the complete state, and Cancel sets 0, which gives up the whole fence with the
    // parts already closed.
    for (;;) {
        FGDB->Status = StWaiting;
        UpdateKrStat();
        FGDB->WaitFor({0, StComplete});
        if (FGDB->Status != StComplete)
            break;
        LppF->ClosePolyg();
        const TModalResult a = FPom->mujDialog(nullptr, "Dotaz", mbYes | mbNo | mbCancel,
                                               TMsgDlgType::mtConfirmation, "Vytvořit v ohradě otvor?");
        if (a == mrYes) {
            NewPart();
            continue;
        }
        if (a != mrNo)
            FGDB->Status = 0;
        break;
    }
    FView.ShowWindow(false);
    return FGDB->Status;
}

// A hole: a new empty part of the structured kind, entered from its first vertex.
void TFenceInput::NewPart() {
    TGdsComplexElem empty(0);
    empty.InitElFence(fs_General);
    LppF->EList()->AddElData(empty.GetElDataPel(0));
    // No change of geometry may be left pending when the first vertex of the hole is entered.
    oGeom = nGeom;
}

// The drawn element becomes the program's fence.
void TFenceInput::Finish() {
    // The drawn element is closed and loses its provisional mark before it is copied, so the fence
    // does not inherit an unfinished state. The temporary element may be deleted only after the
    // copy, and the fence is stored last, when its flags are set and checked.
    TGdsComplexElem& drawn = *LppF->EList();
    if (TGdsSimpleElem* part = drawn.ED())
        part->ClosePolyg();
    drawn.ElStatBit(es_Provisional, false);
    drawn.FinishElem();
    TGdsComplexElem& fence = *FPom->GlobComplexElem;
    fence.Clear();
    fence.LoadFromEntList(&drawn);
    fence.SetStat(uint32_t(feTyp) | fs_Complete);
    fence.CheckActiveFence();
    FPom->PomEdit->DelElem_(LppF);
    UlozFence(*FPom);
}

void TFenceInput::Cancel() {
    if (!FInCreateMode || !FGDB)
        return;
    // Status 0 is enough to end the wait. Run then does the clean-up itself, so nothing is
    // released here.
    FGDB->Status = 0;
    TEventRec e = LocalEV;
    e.ev = GDM_FINISH;
    e.evBroker = FGDB;
    OnEvent(e);
}

void TFenceInput::ChangeGeometry(int32_t geom) {
    if (geom < geo_Line || geom > geo_Radius)
        return;
    // Outside a structured input there is no segment to convert, so the choice is just stored, in
    // both fields, leaving no change pending.
    if (!FInCreateMode || feTyp != fs_General || !FGDB) {
        nGeom = oGeom = geom;
        return;
    }
    LocalEV.ev = GDM_FENCEGEOM;
    LocalEV.evBroker = FGDB;
    LocalEV.Key = geom;
    OnEvent(LocalEV);
}

void TFenceInput::ApplyRadius() {
    if (!FInCreateMode || feTyp != fs_General || !LppF || nGeom != geo_Radius)
        return;
    const TGdsSimpleElem* part = LppF->EList()->ED();
    if (!part || part->nVert() < 2 || part->E()->GPoint()[1].atr.geo != geo_Radius)
        return;
    // A fixed radius puts the second point straight to the right of the centre: centre (100, 200)
    // with radius 25 gives (125, 200).
    const TDPoint centre = part->E()->GPoint()[0].XY;
    if (FView.RadiusFixed())
        LppF->ChangeVert(1, {centre.X + FView.Radius(), centre.Y});
    else
        FView.ShowRadius(part->E()->GPoint()[1].XY.X);
}

// ---------------------------------------------------------------------------------------------
// Events

void TFenceInput::OnEvent(TEventRec& e) {
    // Events that arrive outside the two input states are dropped. This matters while the question
    // about a hole is open: Status is then complete, and a stray click must not alter the closed
    // part.
    if (!FInCreateMode || !LppF || (FGDB->Status != StWaiting && FGDB->Status != StMoving))
        return;
    if (feTyp == fs_Rect)
        RectEvent(e);
    else
        PolyEvent(e);
}

// Two ways of drawing share these states. A drag ends at the release, if that is more than 5
// pixels from the press on either axis; after a shorter release the corner goes on following the
// pointer and a second press ends the rectangle.
void TFenceInput::RectEvent(TEventRec& e) {
    TGDBroker& b = *FGDB;
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (!LeftPress(e, true))
            break;
        if (b.Status == StWaiting) {
            // The first corner is remembered apart from the element, since each move rewrites both
            // corners from it.
            pd = {e.evP_id.X, e.evP_id.Y, e.evP_id.X, e.evP_id.Y};
            FPressX = e.evx;
            FPressY = e.evy;
            LppF->Change2Vert(0, e.evP_id, e.evP_id);
            b.Status = StMoving;
        } else {
            LppF->Change2Vert(0, {pd.X1, pd.Y1}, e.evP_id);
            b.Status = StComplete;
        }
        break;
    case GDM_MOUSEMOVE:
        if (b.Status == StMoving)
            LppF->Change2Vert(0, {pd.X1, pd.Y1}, e.evP);
        break;
    case GDM_MOUSEUP:
        if (b.Status == StMoving &&
            (std::abs(e.evx - FPressX) > ReleasePixels || std::abs(e.evy - FPressY) > ReleasePixels)) {
            LppF->Change2Vert(0, {pd.X1, pd.Y1}, e.evP_id);
            b.Status = StComplete;
        }
        break;
    case GDM_KEYDOWN:
        if (e.Key == platform::vk::Esc)
            b.Status = 0;
        break;
    case GDM_FINISH:
        b.Status = 0;
        break;
    default:
        break;
    }
}

void TFenceInput::PolyEvent(TEventRec& e) {
    TGDBroker& b = *FGDB;
    switch (e.ev) {
    case GDM_MOUSEMOVE:
        // Before the first vertex is placed there is no segment that could follow the pointer.
        if (LppF->nVertex() == 0)
            break;
        if (b.Status == StWaiting) {
            AddMoving(RadiusPoint(e.evP_id));
            b.Status = StMoving;
        } else if (oGeom == nGeom) {
            LppF->ChangeVert(LastIndex(), RadiusPoint(e.evP));
        } else {
            RemoveMoving();
            b.Status = StWaiting;
        }
        break;
    case GDM_MOUSEDOWN:
        if (LeftPress(e, true))
            Place(e.evP_id);
        break;
    case GDM_KEYDOWN:
        PolyKey(e);
        break;
    case GDM_UNDOVERT:
        TakeBack();
        break;
    case GDM_CLOSEPOLY:
        ClosePolygon();
        break;
    case GDM_FINISH:
        b.Status = 0;
        break;
    case GDM_FENCEGEOM:
        GeometryEvent(e.Key);
        break;
    default:
        break;
    }
    // Any of these events may change the vertex count or the state, so the broker's flags are
    // worked out again after each one.
    UpdateKrStat();
}

void TFenceInput::PolyKey(TEventRec& e) {
    if (feTyp == fs_General)
        if (const int32_t g = DigitGeometry(e.Key)) {
            // The digit is used up, then passed on as a geometry change. The window shows the wish
            // first; GeometryEvent afterwards shows what was accepted.
            e.Key = 0;
            FView.ShowGeometry(g);
            GeometryEvent(g);
            return;
        }
    switch (e.Key) {
    case platform::vk::Back:
        TakeBack();
        break;
    case platform::vk::Esc:
        FGDB->Status = 0;
        break;
    case KeyC:
    case platform::vk::F2:
        ClosePolygon();
        break;
    default:
        break;
    }
}

// A vertex that already follows the pointer is fixed where it is, not added again, which would
// double it. A press with no move before it finds no such vertex and adds one. If the placement
// itself closes the part, the input is complete.
void TFenceInput::Place(const TDPoint& at) {
    const TDPoint p = RadiusPoint(at);
    TGdsComplexElem& el = *LppF->EList();
    if (FGDB->Status == StMoving) {
        LppF->ChangeVert(LastIndex(), p);
        el.ElStatBit(es_Provisional, false);
    } else {
        LppF->AddVert(p, uint8_t(nGeom));
        el.ElStatBit(es_Provisional, false);
    }
    const bool closed = el.ED() && el.ED()->IsClosed();
    FGDB->Status = closed ? StComplete : StWaiting;
    if (!closed)
        oGeom = nGeom;
}

// The moving point goes first and does not count as the step back: with three fixed vertices and a
// moving one, two fixed ones remain. On an empty part the call only returns to waiting.
void TFenceInput::TakeBack() {
    if (FGDB->Status == StMoving)
        RemoveMoving();
    if (LppF->nVertex() > 0)
        LppF->DelVert(LastIndex());
    FGDB->Status = StWaiting;
}

// The limit counts fixed vertices, so two fixed ones and the moving point are not enough for a
// polygon.
void TFenceInput::ClosePolygon() {
    // A circle is whole with its moving point; a polygon needs three vertices.
    if (FixedCount() < 3 && !(FGDB->Status == StMoving && (MovingCircle() || MovingRadius())))
        return;
    LppF->ClosePolyg();
    LppF->EList()->ElStatBit(es_Provisional, false);
    FGDB->Status = StComplete;
}

// With no vertex the geometry is taken as it is; else the last segment is converted, and a refused
// conversion keeps the previous geometry.
void TFenceInput::GeometryEvent(int32_t geom) {
    if (geom < geo_Line || geom > geo_Radius)
        return;
    JedeGeom = true;
    if (LppF->nVertex() == 0 || LppF->ChangeGeom(geom))
        nGeom = geom;
    // Showing nGeom, not the wish, sets the window back when the conversion was refused.
    FView.ShowGeometry(nGeom);
    JedeGeom = false;
}

void TFenceInput::AddMoving(const TDPoint& p) {
    LppF->AddVert(p, uint8_t(nGeom));
    // This mark tells MovingCircle and MovingRadius that the end of the part still follows the
    // pointer; placing or removing the point must clear it.
    LppF->EList()->ElStatBit(es_Provisional, true);
}

// A circle through three points follows the pointer with its third point and the repeated first.
bool TFenceInput::MovingCircle() const {
    const TGdsSimpleElem* part = LppF->EList()->ED();
    return feTyp == fs_General && part && part->nVert() >= 4 &&
           part->E()->GPoint()[2].atr.geo == geo_Circle && (LppF->EList()->ElStat() & es_Provisional) != 0;
}

bool TFenceInput::MovingRadius() const {
    const TGdsSimpleElem* part = LppF->EList()->ED();
    return feTyp == fs_General && part && part->nVert() == 2 &&
           part->E()->GPoint()[1].atr.geo == geo_Radius && (LppF->EList()->ElStat() & es_Provisional) != 0;
}

void TFenceInput::RemoveMoving() {
    if (LppF->nVertex() == 0)
        return;
    // A moving circle loses two vertices, the repeated first and then the third point. LastIndex
    // is asked again for the second deletion because the count has changed.
    if (MovingCircle())
        LppF->DelVert(LastIndex());
    LppF->DelVert(LastIndex());
    LppF->EList()->ElStatBit(es_Provisional, false);
}

int32_t TFenceInput::LastIndex() const {
    return LppF->nVertex() - FeOff;
}

// Four vertices with a moving one count as 3, or as 2 for a moving circle, whose third point and
// repeated first are both unfixed.
int32_t TFenceInput::FixedCount() const {
    const int32_t n = LppF->nVertex();
    if (FGDB->Status != StMoving || n == 0)
        return n;
    return n - (MovingCircle() ? 2 : 1);
}

// With the radius geometry the first vertex is the centre and passes unchanged. For the second, a
// fixed radius overrides the pointer; a free one keeps the pointer's point and shows its distance,
// so (103, 104) around (100, 100) shows 5.
TDPoint TFenceInput::RadiusPoint(const TDPoint& p) {
    if (feTyp != fs_General || nGeom != geo_Radius || LppF->nVertex() == 0)
        return p;
    const TDPoint centre = LppF->EList()->ED()->E()->GPoint()[0].XY;
    if (FView.RadiusFixed())
        return {centre.X + FView.Radius(), centre.Y};
    FView.ShowRadius(std::hypot(p.X - centre.X, p.Y - centre.Y));
    return p;
}

// Stepping back is offered from one fixed vertex and closing from three, the same limit that
// ClosePolygon applies to polygons.
void TFenceInput::UpdateKrStat() {
    TKrStat k{kr_LzeStorno, kr_MaVrcholy};
    const int32_t n = FixedCount();
    if (n >= 1)
        k.Include(kr_LzeZpet);
    if (n >= 3)
        k.Include(kr_LzeUzavrit);
    FGDB->KrStat = k;
}

} // namespace tarvo
