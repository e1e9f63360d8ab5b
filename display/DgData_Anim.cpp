// The animated source: one element shown as a rubber band in every animating view, the previous
// image erased by drawing it again in XOR.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker_View.h"
#include "display/DgElem_Entita.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using namespace platform;


namespace {

// Exact comparison without a tolerance: points that differ by a rounding error count as two and
// get two handles in DrawMarks.
bool SamePoint(const TDPoint& a, const TDPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}
} // namespace

TGDAnimatedSource::TGDAnimatedSource() : TGDSource("Edit Anim") {
    DSFlag |= 0x0003;
    XorMod = true;
    BoxesHold = false;
}

// The slot owns a byte copy of the record, EntSize bytes long, so the caller may change or free E
// afterwards. An empty slot stands for no element.
void TGDAnimatedSource::CopyInto(std::vector<uint8_t>& Slot, const TEntita* E) {
    // A record that does not hold what its kind reads is not shown.
    if (!E || !EntitaHolds(*E)) {
        Slot.clear();
        Slot.shrink_to_fit();
        return;
    }
    const auto* bytes = E->Bytes();
    Slot.assign(bytes, bytes + E->eh.EntSize);
}

// The order matters: the element now on show goes to FOld before FNew is replaced. The new copy is
// built in next and then moved, so E may even point into the bytes of FNew. With a null E the old
// image is drawn once more and nothing follows it, which takes the band off the screen.
void TGDAnimatedSource::Actualize(const TEntita* E) {
    CopyInto(FOld, NewElem());
    std::vector<uint8_t> next;
    CopyInto(next, E);
    FNew = std::move(next);
    RedrawAnimate();
    // Without this a later redraw would draw the old image again and bring it back.
    CopyInto(FOld, nullptr);
}

// Drops both copies without drawing; an image still on the screen stays there. Actualize(nullptr)
// is the call that erases it.
void TGDAnimatedSource::Clear() {
    CopyInto(FOld, nullptr);
    CopyInto(FNew, nullptr);
}

void TGDAnimatedSource::RedrawAnimate() {
    if (!FBRO || FBRO->Destroying())
        return;
    try {
        for (TGDView* v : FBRO->GDV) {
            if (v->CTRIsPrinter || !v->DrawAnim)
                continue;
            TKeepWCan keep(*v);
            SetView(v);
            ReDraw(false);
            if (v->CTR)
                v->CTR->Update();
        }
    } catch (...) {
        // A rubber band that cannot be drawn is no reason to stop the input.
    }
}

TEntita* TGDAnimatedSource::GetFirstElemPrim() {
    index = 0;
    return GetNextElemPrim();
}

// Position 0 is the old element and position 1 the new one. A view in state DsDrawing gets just
// the new one. index moves on before the slot is looked at, so an empty slot is passed over and
// the next call continues behind it.
TEntita* TGDAnimatedSource::GetNextElemPrim() {
    while (index < 2) {
        const uint16_t at = index++;
        TEntita* e = at == 0 ? (CurrentView && CurrentView->DrawState == DsDrawing ? nullptr : Slot(FOld))
                             : Slot(FNew);
        if (e)
            return e;
    }
    return nullptr;
}

// The rubber band cannot be picked: this finds nothing, CompSelObj ranks any two hits equal and
// FindNearest answers -1 for every point.
TEntita* TGDAnimatedSource::GetSelObj(const TObjSelect&) {
    return nullptr;
}

int32_t TGDAnimatedSource::CompSelObj(const TObjSelect&, const TObjSelect&) {
    return 0;
}

int32_t TGDAnimatedSource::FindNearest(const TDPoint&, uint16_t, double, const TShiftState&) {
    return -1;
}

// The element's own header is ignored. Erasing in XOR needs the same pen in both passes, so
// colour, width and style depend on AnimColor alone.
void TGDAnimatedSource::SetCanProperties(const TDispHdr&, uint8_t) {
    TGDView* v = CurrentView;
    if (!v || !v->WCan)
        return;
    v->WCan->Pen.Color = Disp().AnimColor & 0xFFFFFF;
    v->WCan->Pen.Width = 1;
    v->WCan->Pen.Style = psSolid;
    v->WCan->Brush.Style = bsClear;
}

void TGDAnimatedSource::InPolyl_ID(int32_t, THledRec&, TBlizObj&, TBlizkeGds*, const TShiftState&) {}
void TGDAnimatedSource::RedrawElemMode_ID(int32_t, uint16_t, bool) {}

void TGDAnimatedSource::DrawCurrentElem(uint16_t amode) {
    TGDSource::DrawCurrentElem(amode);
    if (CurrentElem && CurrentView)
        DrawMarks(*CurrentElem);
}

// Handles at the points the user drags, in the animation colour.
void TGDAnimatedSource::DrawMarks(const TEntita& e) {
    TDispHdr h = e.dhdr;
    h.PenC = static_cast<uint8_t>(Disp().AnimColor & 0xFF);
    h.BruC = h.PenC;
    const T2DTransf& w = CurrentView->WorldToCan;
    switch (e.eh.EntTyp) {
    case et_Line:
    case et_Rect2P:
    case et_Rect2C:
    case et_RectR1: {
        const TDPoint a1 = e.A1(), a2 = e.A2();
        SetPunktAttr(4, h, 0, 0, 2);
        DrawPunkt(TransformDP(w, a1));
        if (!SamePoint(a1, a2)) {
            SetPunktAttr(5, h, 0, M_PI / 4, 10);
            DrawPunkt(TransformDP(w, a2));
        }
        break;
    }
    case et_RectTR:
    case et_TextRect: {
        // The guard restores the view transform also when drawing throws. RedrawAnimate swallows
        // the exception, so a transform left composed here would go unnoticed into later drawing.
        SaveTrView();
        struct TBack {
            TGDSource& g;
            ~TBack() { g.RestoreTrView(); }
        } back{*this};
        SetTrView(ComposeTransf(TrView(), e.TR()));
        SetPunktAttr(4, h, 0, 0, 2);
        DrawPunkt(ToScrD({-1, -1}));
        if (!SamePoint(e.A1(), e.A2())) {
            SetPunktAttr(5, h, 0, M_PI / 4, 10);
            DrawPunkt(ToScrD({1, 1}));
        }
        break;
    }
    case et_Symbol:
    case et_Dot:
        SetPunktAttr(7, h, 0, 0, 2.6);
        DrawPunkt(TransformDP(w, e.eh.RL.P1()));
        break;
    default:
        break;
    }
    FlushCash();
}

// Bound again once on the window, so that the window's pen takes the XOR mode.
void TGDAnimatedSource::ReDraw(bool CanInterrupt) {
    if (TGDView* v = CurrentView) {
        v->WCan = v->Can;
        SetView(v);
    }
    TGDSource::ReDraw(CanInterrupt);
}

} // namespace tarvo
