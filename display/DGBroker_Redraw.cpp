// The view's redraw and painting: requests, the raster and vector passes into the off-screen
// bitmap, the drawing order, the copy to the window image with its overlays, the shifted picture
// while dragging, the colour table and the vertex-dot switch.
#include "display/DGBroker_View.h"

#include "display/DGBroker_ViewUtil.h"
#include "display/DgContext.h"
#include "display/DgCash.h"
#include "display/DgData.h"
#include "foundation/DLibType_Colors.h"  // KontrastniBarva
#include "foundation/DSysUtil_Palette.h" // MapColors, MapColorsSaved
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>

namespace tarvo {

using namespace platform;

namespace {
constexpr TCursor crHourGlass = -11;
constexpr TPoint OffScreen{-10000, -10000}; // where a GPS symbol goes whose position fails

TColor Rgb(TColor c) {
    return c & 0xFFFFFF;
}
} // namespace

// Requests

void TGDView::Invalidate() {
    if (CTRIsPrinter || Leaving() || !FBRO || FBRO->RedrawBlocked() > 0 || (FBRO->Drawing && invalid == 0))
        return;
    TPassHold<TGDView> hold(*this);
    DrawState = DsMustRedraw;
    if (invalid == 0)
        KeyAbort = false;
    if (++invalid > 1)
        return; // an outer call serves the view
    try {
        do {
            FBRO->TIM.Enabled = false;
            WCan = &BMP->Canvas();
            --invalid;
            DataRePaint();
            FBRO->TIM.Enabled = false;
        } while (invalid != 0 && !KeyAbort && !Leaving());
    } catch (...) {
        invalid = 0;
        Paint(nullptr);
        throw;
    }
    invalid = 0;
    Paint(nullptr);
}

// One redraw

void TGDView::DataRePaint() {
    RePaintPasses(false);
}

void TGDView::RePaintPasses(bool Overlays) {
    if (!FBRO || FBRO->RedrawBlocked() > 0)
        return;
    // One uninterrupted pass: the user acts between redraws, never inside one.
    const TNoPumpScope noPump;
    BeginDataRePaint();
    try {
        R_DataRePaint();
        V_DataRePaint();
        if (Overlays)
            S_DataRePaint();
    } catch (...) {
        EndDataRePaint();
        throw;
    }
    EndDataRePaint();
}

void TGDView::ReadClientPosition() {
    if (!CTR)
        return;
    OCLO = CTR->ClientToScreen({0, 0});
    OCLE = CTR->ClientToScreen({CTR->ClientWidth(), CTR->ClientHeight()});
}

void TGDView::BeginDataRePaint() {
    RepaintCursor = -1;
    DrawState = DsDrawing;
    FBRO->Drawing = true;
    FBRO->IncRedrawBlocked();
    ReadClientPosition();
    if (!CTRIsPrinter && CTR) {
        RepaintCursor = CTR->GetCursor();
        CTR->SetCursor(crHourGlass);
        if (WCan)
            WCan->SetClipRect(FHRgn);
    }
    RepaintT1 = TickCount();
    BylPodklad = CTRIsPrinter;
    if (ViewTree)
        ViewTree->Clear();
    FOpenTyp = GetOpenTyp();
    if (!GDSSorted)
        SeradGdsV();
}

void TGDView::SendDrawProgress() {
    if (CTRIsPrinter)
        return;
    TMessageBus& bus = MessageBus();
    if (!bus.MainWindow())
        return;
    try {
        bus.Send(bus.MainWindow(), GDM_DRAWPROGRESS, 0, static_cast<uint32_t>(TickCount() - RepaintT1));
    } catch (...) {
        // The main window's trouble with a progress note is no reason to stop drawing.
    }
}

bool TGDView::PassSkips(const TGdsVParam& p) const {
    const TGDSource* g = p.GDS;
    return (CTRIsPrinter && (g->DSFlag & DsfNotPrinted)) || (p.Stat & (GdsvHidden | GdsvExcluded)) ||
           TypeContains(g, "Edit");
}

bool TGDView::DrawPass(bool Rasters, TPrnRasterPass* Prn) {
    bool stopped = false;
    ForEachParam([&](TGdsVParam& p) {
        if (KeyAbort || Leaving())
            return false;
        TGDSource* g = p.GDS;
        if (!g->TestDrawing() || PassSkips(p))
            return true;
        TPassHold<TGDSource> hold(*g);
        if (g->DSFlag & DsfVarDraw) {
            g->VarDrawTyp(this, Rasters ? 1 : 2);
            return true;
        }
        if (TypeContains(g, "Bitmap") != Rasters)
            return true;
        if (KeyAbort || invalid > 1) {
            stopped = true;
            return false;
        }
        GDSMRec = &p;
        g->SetView(this);
        if (Prn)
            Prn->Prepare(*this);
        g->ReDraw(true);
        if (KeyAbort || invalid > 1)
            DrawState = DsAborted;
        SendDrawProgress();
        return true;
    });
    return !stopped && !KeyAbort && !Leaving();
}

// Rasters draw first, under everything. A screen view draws them in one strip; a print target in
// the strips of its printer raster bitmap, which then goes onto the page.
void TGDView::R_DataRePaint() {
    if (!(PrnState & 1) || !IsVisibleTbm())
        return;
    TPrnRasterPass* prn = CTRIsPrinter ? &Disp().PrnRaster : nullptr;
    const TCopyMode rop = FCerneOkno ? SRCPAINT : SRCAND;
    if (prn)
        prn->Begin(*this);
    const TRect clip = VClipRect();
    const double shift = WorldToCan.A20;
    struct TRestore {
        TGDView& v;
        TRect clip;
        double shift;
        ~TRestore() {
            v.SetClipRect(clip);
            v.WorldToCan.A20 = shift;
        }
    } restore{*this, clip, shift};
    const int32_t height = prn ? prn->StripHeight(*this) : clip.Height();
    for (int32_t offset = 0; offset < clip.Bottom && height > 0; offset += height) {
        SetClipRect({clip.Left, clip.Top + offset, clip.Right,
                     clip.Top + offset + std::min(height, clip.Bottom - offset)});
        ComputeReferLimits();
        if (!DrawPass(true, prn))
            break;
    }
    if (prn)
        prn->End(*this, rop);
}

void TGDView::PaintBackgroundOnce() {
    if (!BylPodklad && WCan) {
        const TBrush brush = WCan->Brush;
        WCan->Brush = {FBegColor, bsSolid};
        WCan->FillRect(VClipRect());
        WCan->Brush = brush;
        BylPodklad = true;
    }
}

void TGDView::V_DataRePaint() {
    if (!(PrnState & 2) || KeyAbort || invalid > 1 || Leaving())
        return;
    PaintBackgroundOnce();
    DrawPass(false, nullptr);
}

void TGDView::EndDataRePaint() {
    struct TUnblock {
        TGDBroker& b;
        ~TUnblock() {
            b.DecRedrawBlocked();
            b.Drawing = false;
        }
    } unblock{*FBRO};
    BMP1->SetWidth(0);
    SendDrawProgress();
    if (DrawState != DsAborted)
        DrawState = DsDrawn;
    if (CTR && !CTRDestroyed && RepaintCursor != -1)
        CTR->SetCursor(RepaintCursor);
}

// Drawing order: type weight, then the order of addition (a dependent source takes its owner's),
// with the category weight as a fine adjustment.
void TGDView::SeradGdsV() {
    auto& list = FParView->GDSV;
    for (auto& p : list)
        p->Vaha_ = p->Vaha_1 == 10 ? 6553500u : static_cast<uint32_t>(p->Vaha_1) * 65536u;
    for (auto& p : list) {
        uint32_t k = p->Vaha2;
        if (TGDSource* owner = p->GDS->OwnGds())
            for (auto& q : list)
                if (q->GDS == owner) {
                    k = q->Vaha2;
                    break;
                }
        int64_t key = -1;
        try {
            key = int64_t(p->Vaha_) + p->GDS->VahaCatID() + 100 * int64_t(k);
        } catch (...) {
            key = -1;
        }
        // A failing or out-of-range key draws the source last.
        p->Vaha_ = key < 0 || key > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<uint32_t>(key);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->Vaha_ < b->Vaha_; });
    GDSSorted = true;
    FParView->GDSSorted = true;
}

// Painting

void TGDView::Paint(TViewControl* Sender) {
    if (CTRIsPrinter || CTRDestroyed || Leaving() || !CTR || !FBRO || !Can ||
        (WorldToCan.A11 == 0 && WorldToCan.A21 == 0))
        return;
    TPassHold<TGDView> hold(*this);
    const TNoPumpScope noPump;
    TCanvas* saved = WCan;
    WCan = Can;
    if (pomSipka && pomSipka->Visible()) {
        pomSipka->timer.Enabled = false;
        if (!Sender)
            pomSipka->HideCur();
    }
    WCan->SetClipRect(FHRgn);
    try {
        ReadClientPosition();
        WCan->Draw(0, 0, *BMP);
        PaintGps();
        // The picture overwrote the cursors: each saves the new pixels under it and is drawn again.
        if (pomSipka && pomSipka->Visible()) {
            pomSipka->Naznaceno = false;
            pomSipka->Redraw();
        }
        if (pomcur && pomcur->Naznaceno) {
            pomcur->Naznaceno = false;
            pomcur->ReCreatePomCur();
        }
        if (DrawCash().OpenBatches() == 0 || DrawCash().Slot().NPoints == 0)
            EditPaint();
    } catch (...) {
        EndPaint(saved, Sender);
        throw;
    }
    EndPaint(saved, Sender);
}

void TGDView::PaintGps() {
    const TBpmSymbolRec& s = FBRO->SymGPS;
    if (!s.bmp)
        return;
    const TDPoint c = TransformDP(WorldToCan, s.XY);
    const double x = std::nearbyint(c.X) + s.dx, y = std::nearbyint(c.Y) + s.dy;
    const bool fits = std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e9 && std::abs(y) < 1e9;
    FSymGpsP = fits ? TPoint{static_cast<int32_t>(x), static_cast<int32_t>(y)} : OffScreen;
    WCan->DrawTransparent(FSymGpsP.X, FSymGpsP.Y, *s.bmp, s.TransparentColor);
}

void TGDView::EndPaint(TCanvas* Saved, TViewControl* Sender) {
    WCan = Saved;
    if (WCan)
        WCan->SetClipRect(FHRgn);
    if (DrawState != DsMustRedraw)
        DrawState = DsPainted;
    if (Leaving()) // its owner freed it meanwhile: its control is gone
        return;
    // A paint event of the control shows the window image itself; the program's own paint asks for it.
    if (!Sender && CTR && !CTRDestroyed)
        CTR->Update();
}

void TGDView::EditPaint() {
    if (CTRDestroyed)
        return;
    ReadClientPosition();
    if (KeyAbort) {
        DrawState = DsAborted;
        return;
    }
    const TColorTable256 colours = PaletteCtx().MapColors;
    try {
        DrawOverlays(true);
    } catch (...) {
        PaletteCtx().MapColors = colours;
        throw;
    }
    PaletteCtx().MapColors = colours;
}

void TGDView::SelectedPaint() {
    if (CTRDestroyed)
        return;
    ReadClientPosition();
    if (KeyAbort) {
        DrawState = DsAborted;
        return;
    }
    DrawOverlays(false);
}

void TGDView::DrawXorOverlay(TGDSource* G) {
    TPassHold<TGDSource> hold(*G);
    G->SetView(this);
    const bool xorMod = G->XorMod;
    G->XorMod = true;
    try {
        G->ReDrawXorCurrView(false);
    } catch (...) {
        G->XorMod = xorMod;
        throw;
    }
    G->XorMod = xorMod;
}

void TGDView::DrawOverlays(bool WithAnim) {
    FCanvasCerna = 0;
    FCanvasProperties = DefaultDispHdr;
    TGDSource* anim = FBRO ? FBRO->GDSAnim.get() : nullptr;
    ForEachParam([&](TGdsVParam& p) {
        if (Leaving())
            return false;
        TGDSource* g = p.GDS;
        if (TypeContains(g, "Edit") && g != anim) {
            TPassHold<TGDSource> hold(*g);
            g->SetView(this);
            g->ReDraw(false);
        } else if (g->DSFlag & DsfXorOverlay) {
            DrawXorOverlay(g);
        }
        return true;
    });
    if (WithAnim && DrawAnim && anim && !Leaving()) {
        anim->SetView(this);
        anim->ReDraw(false);
    }
}

void TGDView::PrintXor() {
    if (KeyAbort) {
        DrawState = DsAborted;
        return;
    }
    ForEachParam([&](TGdsVParam& p) {
        if (p.GDS->DSFlag & DsfXorOverlay)
            DrawXorOverlay(p.GDS);
        return !Leaving();
    });
}

// The shifted picture while the map is dragged: the picture with its overlays, moved, and the
// uncovered bands in the background.
void TGDView::PanDrawTemp(int32_t dx, int32_t dy) {
    if (!FBRO || FBRO->Status != StatDragging || !Can || !CTR || Leaving())
        return;
    TPassHold<TGDView> hold(*this);
    if (BMP1->Width() == 0) {
        BMP1->SetSize(BMP->Width() - 1, BMP->Height() - 1);
        BMP1->Canvas().Draw(0, 0, *BMP);
        TKeepWCan keep(*this);
        WCan = &BMP1->Canvas();
        EditPaint();
    }
    DrawState = DsDrawing;
    MessageBus().processPendingMessages();
    if (Leaving())
        return;
    const TRect r{0, 0, CTR->ClientWidth(), CTR->ClientHeight()};
    const TBrush brush = Can->Brush;
    Can->Brush = {FBegColor, bsSolid};
    Can->FillRect(dx <= 0 ? TRect{r.Right + dx, r.Top, r.Right, r.Bottom}
                          : TRect{r.Left, r.Top, dx, r.Bottom});
    Can->FillRect(dy <= 0 ? TRect{r.Left, r.Bottom + dy, r.Right, r.Bottom}
                          : TRect{r.Left, r.Top, r.Right, dy});
    Can->Brush = brush;
    Can->Draw(r.Left + dx, r.Top + dy, *BMP1);
    DrawState = DsMustRedraw;
    FBRO->TIM.Enabled = false;
    CTR->Update();
}

// Background and colours

void MapColorsOnBackground(TColorTable256& t, TColor background) {
    background = Rgb(background);
    // 255 erases; any other entry that would vanish into the background draws in its contrast colour
    // instead (black index 0 on a black map, white index 0 once 255 was swapped on a white one).
    t[255] = background;
    const TColor contrast = KontrastniBarva(background);
    for (size_t i = 0; i < 255; ++i)
        if (Rgb(t[i]) == background)
            t[i] = contrast;
}

void TGDView::SetMapColor(const TColorTable256* Value) {
    FVColTab = Value ? *Value : PaletteCtx().MapColorsSaved;
    MapColorsOnBackground(FVColTab, FBegColor);
    PaletteCtx().MapColors = FVColTab;
}

void TGDView::SetMalujtectky(bool Value) {
    if (Value)
        VFlag &= static_cast<uint16_t>(~VfNoVertexDots);
    else
        VFlag |= VfNoVertexDots;
    if (CTR && CTR->IsForm())
        MessageBus().Send(CTR->ReceiverId(), GDM_VERTEXDOTS, Value ? 1 : 0, this);
}

void TGDView::StartVarDraw() {
    for (auto& p : FParView->GDSV) {
        TGDSource* g = p->GDS;
        if (!(g->DSFlag & DsfVarDraw) || !(p->Stat & (GdsvHidden | GdsvExcluded)))
            continue;
        if (CTRIsPrinter && (g->DSFlag & DsfNotPrinted))
            continue;
        g->SetVarDraw(this);
    }
    if (!GDSSorted)
        SeradGdsV();
}

} // namespace tarvo
