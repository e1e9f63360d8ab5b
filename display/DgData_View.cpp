// The source transform, the binding to a view, the conversions between source, world and canvas
// coordinates, and the canvas pen and brush.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker_View.h"
#include "display/DgData_Draw.h"         // drawprim::Apply
#include "foundation/DLibType_Colors.h"  // ColorToGray
#include "foundation/DMath.h"            // ArcTan2Pos
#include "foundation/DSysUtil_Palette.h" // MapColors

#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo {

using namespace platform;

namespace {
bool SameBytes(const T2DTransf& a, const T2DTransf& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Halves go to the even pixel (the default rounding mode); what no pixel can hold saturates and a
// value that is not a number gives 0.
int32_t RoundPixel(double v) {
    if (std::isnan(v))
        return 0;
    const double r = std::nearbyint(v);
    if (r <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    if (r >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

TDPoint ObjToSource(const TDataTransfObj* tr, const TDPoint& p) {
    return tr ? TransformDP(tr->ToWorld, p) : p;
}

void MoveDRect(TDRect& r, const TDPoint& d) {
    r.X1 += d.X;
    r.X2 += d.X;
    r.Y1 += d.Y;
    r.Y2 += d.Y;
}

// Black-and-white views draw in the override colour, else in the colour that stands out against the
// background: everything but black becomes white on a black window, everything but white black.
TColor BlackWhiteColor(TColor c, uint8_t Cerna) {
    if (Cerna != 0)
        return PaletteCtx().MapColors[Cerna];
    if (Disp().GdsDrawGlob.CerneOkno)
        return c == clBlack ? c : clWhite;
    return c == clWhite ? c : clBlack;
}
} // namespace

// The source transform

// A singular transform inverts to the identity and keeps the rotation and the scale as they were.
void TGDSource::SetTrKlic(const T2DTransf& Value) {
    if (SameBytes(Value, FTrKlic))
        return;
    FTrKlic = Value;
    TrKlicInv = InvertTransf(Value);
    double px = 0, py = 0, qx = 0, qy = 0, rot = 0;
    AnalTransf(Value, px, py, qx, qy, rot);
    if (qx == 0)
        return;
    TrKlicRot = rot;
    TrKlicQ = (qx + qy) / 2;
}

// Binding to a view

void TGDSource::SetView(TGDView* V) {
    CurrentView = V;
    for (auto& p : V->FParView->GDSV)
        if (p->GDS == this) {
            CurrentParam = p.get();
            break;
        }
    Vsirka = V->DClipWidth();
    Vvyska = V->DClipHeight();
    fTrStruct.fComputed = false;
    SetTrView(ComposeTransf(V->WorldToCan, FTrKlic));
    const T2DTransf& pc = V->PresentToCan;
    PixSize = 2 / (std::hypot(pc.A22, pc.A12) + std::hypot(pc.A21, pc.A11));
    V->SetFCPAsComp(-1);
    if (V->WCan) {
        Disp().GdsDrawGlob.CerneOkno = V->FCerneOkno;
        V->WCan->Pen.Mode = XorMod ? (V->FCerneOkno ? pmXor : pmNotXor) : pmCopy;
    }
}

void TGDSource::SetTrView(const T2DTransf& Value) {
    TTrStruct& t = fTrStruct;
    if (t.fComputed && SameBytes(Value, t.fTrView))
        return;
    t.fTrView = Value;
    t.fTrViewInv = InvertTransf(Value);
    t.fTrViewQ = std::hypot(Value.A11, Value.A21);
    t.fComputed = true;
    if (!CurrentView)
        return;
    ComputeTrViewXY();
    const TRect& c = CurrentView->VClipRect();
    const TDRect grown{c.Left - 2.0, c.Top - 2.0, c.Right + 2.0, c.Bottom + 2.0};
    t.fWorkRect = TransformDRect(t.fTrViewInv, grown);
    t.fSV = DRectCenter(t.fWorkRect);
}

// No floating-point traps are enabled, so a fault shows as a value that is not finite: the axes
// then count as crossed and the state stays not computed until the next binding.
void TGDSource::ComputeTrViewXY() {
    TTrStruct& t = fTrStruct;
    const double rot = ArcTan2Pos(t.fTrView.A21, t.fTrView.A11);
    const double d = std::fabs(1 - std::fabs(std::sin(rot - CurrentView->FRotation)));
    if (!std::isfinite(d)) {
        t.fTrViewXY = true;
        t.fComputed = false;
        return;
    }
    t.fTrViewXY = d < 0.1;
}

void TGDSource::SaveTrView() {
    fTrStruct2 = fTrStruct;
}

void TGDSource::RestoreTrView() {
    fTrStruct = fTrStruct2;
    if (!fTrStruct.fComputed)
        SetTrView(fTrStruct.fTrView);
}

void TGDSource::ExChangeTrView() {
    std::swap(fTrStruct, fTrStruct2);
    if (!fTrStruct.fComputed)
        SetTrView(fTrStruct.fTrView);
}

// The work rectangle is the box of the shifted clip rectangle, so it moves by the source image of
// the shift, as a full SetTrView would compute it.
void TGDSource::TranslateTrView(const TDPoint& P) {
    TTrStruct& t = fTrStruct;
    T2DTransf tr = t.fTrView;
    tr.A10 += P.X;
    tr.A20 += P.Y;
    if (!t.fComputed) {
        SetTrView(tr);
        return;
    }
    t.fTrView = tr;
    T2DTransf& inv = t.fTrViewInv;
    inv.A10 = -inv.A11 * tr.A10 - inv.A12 * tr.A20;
    inv.A20 = -inv.A21 * tr.A10 - inv.A22 * tr.A20;
    const TDPoint d{-(inv.A11 * P.X + inv.A12 * P.Y), -(inv.A21 * P.X + inv.A22 * P.Y)};
    MoveDRect(t.fWorkRect, d);
    t.fSV = AddDP(t.fSV, d);
}

void TGDSource::SetPosTrView(const TDPoint& P) {
    TranslateTrView({P.X - fTrStruct.fTrView.A10, P.Y - fTrStruct.fTrView.A20});
}

TDRect TGDSource::WorkRect() const {
    if (!Disp().CashWide.Active || !CurrentView)
        return fTrStruct.fWorkRect;
    return InflateDRect(fTrStruct.fWorkRect, Disp().CashWide.Width * CurrentView->PixelQ);
}

bool TGDSource::IsLimInRect(const TDRect& Lim) const {
    return DRectsOverlap(Lim, WorkRect());
}

// Conversions

TDPoint TGDSource::DataToRef(int32_t x, int32_t y) const {
    return drawprim::Apply(FTrKlic, x, y);
}

TDPoint TGDSource::DPToRef(const TDPoint& xy) const {
    return TransformDP(FTrKlic, xy);
}

TPoint TGDSource::ToScr(const TDPoint& P) const {
    const TDPoint d = ToScrD(P);
    return {RoundPixel(d.X), RoundPixel(d.Y)};
}

TDPoint TGDSource::ToScrD(const TDPoint& P) const {
    return drawprim::Apply(fTrStruct.fTrView, P.X, P.Y);
}

TDPoint TGDSource::NearestPixel(const TDPoint& P, double F) const {
    if (F == 0)
        return P;
    const TDPoint d = ToScrD(P);
    const TDPoint node{F * std::nearbyint(d.X / F), F * std::nearbyint(d.Y / F)};
    return drawprim::Apply(fTrStruct.fTrViewInv, node.X, node.Y);
}

// A stored point in the source's own coordinates, through the store's converter when there is one.
// TrKlic is not applied here: the drawing primitives map through TrView and the snap through DPToRef,
// and both hold it already.
TDPoint TGDSource::FObjLpToWorld(const TLPoint& bo) {
    return ObjToSource(FTrObj, {static_cast<double>(bo.X), static_cast<double>(bo.Y)});
}

TDPoint TGDSource::FObjXYToWorld(const TLPoint& bo) {
    return ObjToSource(FTrObj, {static_cast<double>(bo.X), static_cast<double>(bo.Y)});
}

TDPoint TGDSource::FObjLpToWorld3D(const TLPoint3D& bo) {
    return ObjToSource(FTrObj, {static_cast<double>(bo.X), static_cast<double>(bo.Y)});
}

TDPoint TGDSource::FObjDpToWorld(const TDPoint& bo) {
    return ObjToSource(FTrObj, bo);
}

TDPoint TGDSource::FObjDpToWorld3D(const TDPoint3D& bo) {
    return ObjToSource(FTrObj, {bo.X, bo.Y});
}

// Pen and brush

void TGDSource::SetCanProperties(const TDispHdr& aDHDR, uint8_t Cerna) {
    TGDView* v = CurrentView;
    if (!v || !v->WCan)
        return;
    if (!FTrueColorPen && aDHDR == v->FCanvasProperties && Cerna == v->FCanvasCerna)
        return;
    v->FCanvasProperties = aDHDR;
    v->FCanvasCerna = Cerna;
    const bool blackWhite = v->IsBlackAndWhite && !JeFillState;

    TPen& pen = v->WCan->Pen;
    const auto penStyle = static_cast<TPenStyle>(aDHDR.PenS & 0xFF);
    pen.Style = penStyle;
    pen.Width = aDHDR.PenW;
    if (penStyle != psClear) {
        TColor c = FTrueColorPen ? FPenTrueColor : PaletteCtx().MapColors[aDHDR.PenC];
        if (blackWhite) {
            if (RequestedFillMode == ALTERNATE && aDHDR.PenC == aDHDR.BruC && aDHDR.PenS == 0)
                c = ColorToGray(c);
            else
                c = BlackWhiteColor(c, Cerna);
        }
        pen.Color = c;
    }

    TBrush& brush = v->WCan->Brush;
    TColor b = FTrueColorPen ? FBrushTrueColor : PaletteCtx().MapColors[aDHDR.BruC];
    if (blackWhite) {
        if (RequestedFillMode == WINDING)
            b = BlackWhiteColor(b, Cerna);
        else if (aDHDR.BruS == 0)
            b = ColorToGray(b);
    }
    brush.Color = b;
    brush.Style = static_cast<TBrushStyle>(aDHDR.BruS & 0xFF);
    Disp().GdsDrawGlob.LastDhdr = aDHDR;
}

// A printer's view has a canvas only while the printer prints.
void TGDSource::SetPolyFillMode_(int32_t IPolyFillMode) {
    TGDView* v = CurrentView;
    FlushCash();
    if (v && v->WCan && (!v->CTRIsPrinter || v->Can) && v->WCan->GetPolyFillMode() != IPolyFillMode) {
        v->WCan->SetPolyFillMode(IPolyFillMode);
        PolyFillMode = IPolyFillMode;
    }
    RequestedFillMode = IPolyFillMode;
}

} // namespace tarvo
