// The element walk, the extent of the elements, the redraw of a source in every view, and the chain
// of pointer-move hooks.
#include "display/DgData.h"

#include "display/DGBroker_View.h"
#include "display/DgData_Draw.h"
#include "display/DgElem_Entita.h"

#include <cstring>

namespace tarvo {

using namespace drawprim;

TEntita* TGDSource::GetFirstElem() {
    NestBudget.Start();
    CurrentElem = GetFirstElemPrim();
    while (CurrentElem && !Condition())
        CurrentElem = GetNextElemPrim();
    return CurrentElem;
}

TEntita* TGDSource::GetNextElem() {
    CurrentElem = GetNextElemPrim();
    while (CurrentElem && !Condition())
        CurrentElem = GetNextElemPrim();
    return CurrentElem;
}

namespace {
// Kinds drawn within their box; texts, symbols and images reach beyond the point their box holds, and
// a complex element's box is its parts'.
bool DrawnWithinBox(uint8_t Kind) {
    switch (Kind) {
    case et_Line:
    case et_Rect2P:
    case et_Rect2C:
    case et_Polyline:
    case et_Polygon:
        return true;
    default:
        return false;
    }
}
} // namespace

bool TGDSource::Condition() const {
    if (!CurrentElem)
        return false;
    if (CurrentView && CurrentView->FFitAll)
        return true;
    const TEntityHdr h = HeadOf(CurrentElem);
    if (h.EntTyp == EntTypDot)
        return DPointInDRectTol(h.RL.P1(), WorkRect(), 1e-8);
    if (!BoxesHold || !DrawnWithinBox(h.EntTyp) || h.RL.X1 > h.RL.X2 || h.RL.Y1 > h.RL.Y2)
        return true;
    return IsLimInRect(h.RL);
}

// Two corners of each valid box go through TrKlic, as the stores keep their boxes.
TDRect TGDSource::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    for (TEntita* el = GetFirstElemPrim(); el; el = GetNextElemPrim()) {
        const TEntityHdr h = HeadOf(el);
        if (h.RL.X2 < h.RL.X1)
            continue;
        DRectIncludePt(DPToRef(h.RL.P1()), r);
        DRectIncludePt(DPToRef(h.RL.P2()), r);
    }
    return r;
}

bool TGDSource::PassStopped(const TGDView* V) const {
    return Leaving() || (V && V->Leaving());
}

void TGDSource::RedrawSource() {
    if (FDestroying || !FBRO)
        return;
    TPassHold<TGDSource> hold(*this);
    FBRO->ForEachView([this](TGDView* v) {
        if (Leaving() || FBRO->IndexOf(this) < 0)
            return false;
        TPassHold<TGDView> view(*v);
        v->WCan = v->Can;
        SetView(v);
        ReDraw(true);
        return true;
    });
}

// Pointer-move hooks

void TGDSource::SetMouseMoveHandler(THandleMessage H) {
    if (!FBRO)
        return;
    PrevMouseMoveHandler = FBRO->WatchMessage;
    FBRO->WatchMessage = std::move(H);
}

void TGDSource::DefaultMouseMoveHandler(TEventRec& e) {
    if (PrevMouseMoveHandler) {
        THandleMessage prev = PrevMouseMoveHandler;
        prev(e);
    }
}

} // namespace tarvo
