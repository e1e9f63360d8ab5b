// The view's navigation: scale, rotation, panning, the history of views, the visible limits,
// fitting and keeping the picture on a resize.
#include "display/DGBroker_View.h"

#include "display/DGBroker_ViewUtil.h"
#include "display/DgData.h"
#include "foundation/DMath.h"
#include "platform/Messages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvo {

using namespace platform;

namespace {
// Keeps the world-to-canvas transform in step with the rotation, the scale and the present point.
// SetTransfAt builds the transform; the Proces methods change state without a redraw, while
// SetScale, Pan, PanZoom and SubView go on to ApplyViewChange, which refreshes the limits, marks
// the fit as lost and invalidates. Fits go from the extents through ReferLimitsIn and FitLimits to
// SetScale. Rounding and borders work on the reciprocal of the scale, the denominator.
constexpr double MaxUnitScale = 0.1; // elementary unit x scale: finer than this is refused
constexpr double EmptyFitSize = 100; // an empty drawing fits (0, 0)-(100, 100)
constexpr double PointHalfSize = 25; // a single point or line fits at least 50 m across
constexpr double FitPunktShare = 0.8;
constexpr double PomEditLimit = 2147483.647; // extents of the auxiliary source beyond this are empty

double Diagonal(const TDRect& r) {
    return std::hypot(r.X2 - r.X1, r.Y2 - r.Y1);
}

TDPoint Centre(const TDRect& r) {
    return {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2};
}

TDRect Around(const TDPoint& c, double hx, double hy) {
    return {c.X - hx, c.Y - hy, c.X + hx, c.Y + hy};
}

// The scale denominator with the fit's border added.
double BorderedDenominator(double m, bool roundScale) {
    if (roundScale)
        return m * 1.05;
    if (m < 100)
        return m * 1.5;
    // Falls with the logarithm from 1.5 at 100 to 1.05 at 100000, without a jump at either end:
    // 10000 gives 1.05 + 0.45 / 3 = 1.2, so 12000.
    if (m <= 100000)
        return m * (1.05 + 0.45 * std::log(m / 100000) / std::log(0.001));
    return m * 1.05;
}

double Nice(double m) {
    uint8_t dec = 0;
    NiceStep(m, dec);
    return m;
}
} // namespace

// Scale and rotation

bool TGDView::ScaleAllowed(double x) const {
    const double unit = FBRO ? FBRO->ElementaryUnit : 0.001;
    return unit * x <= MaxUnitScale;
}

// The centre is the present point, taken to the canvas and back to the world by the current
// WorldToCan, so it must be asked before that changes.
TDPoint TGDView::CentreWorld() const {
    return TransformDP(InvertTransf(WorldToCan), TransformDP(PresentToCan, PresentPoint));
}

// Solves the translation so that C lands on PresentPoint: with no rotation, scale 2, C (10, 5) and
// the present point (100, 50), A10 is 80 and A20 is 40. FRotation, FQScale and the limits are left
// to the caller.
void TGDView::SetTransfAt(const TDPoint& C, double Rotation, double Scale) {
    T2DTransf m = T2DTransfRotScale(Rotation, Scale);
    m.A10 = PresentPoint.X - (m.A11 * C.X + m.A12 * C.Y);
    m.A20 = PresentPoint.Y - (m.A21 * C.X + m.A22 * C.Y);
    WorldToCan = ComposeTransf(PresentToCan, m);
}

// Keeps the old scale without notice when the new one is refused. An equal scale is skipped only
// while a fit holds, which is why some callers set FQScale to -1 first.
void TGDView::ProcesScale(double Value) {
    if (!ScaleAllowed(Value) || (Value == FQScale && FFitAll))
        return;
    SetTransfAt(CentreWorld(), FRotation, Value);
    FQScale = Value;
}

void TGDView::SetScale(double x) {
    if (!ScaleAllowed(x) || (x == FQScale && FFitAll))
        return;
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    ProcesScale(x);
    ApplyViewChange();
    PushOldView();
}

// Turns about the present point: the world point under it is found with the old transform and put
// back there at the new angle.
void TGDView::ProcesRotation(double x) {
    if (x == FRotation)
        return;
    SetTransfAt(CentreWorld(), x, FQScale);
    FRotation = x;
    ComputeReferLimits();
}

void TGDView::ShowAt(const TDPoint& C, double Rotation, double Scale) {
    ComputePresentPoint();
    SetTransfAt(C, Rotation, Scale);
    FRotation = Rotation;
    FQScale = Scale;
    ComputeReferLimits();
}

void TGDView::SetRotation(double x) {
    if (x == FRotation)
        return;
    ProcesRotation(x);
    // The next FITALL then fits anew at this angle instead of finding its extents unchanged.
    FFitAll = false;
    MessageBus().PostToAllForms(GDM_ROTATION, 0, this);
    Invalidate();
}

void TGDView::SetRoundScale(bool Value) {
    const bool switchedOn = Value && !FRoundScale;
    FRoundScale = Value;
    if (!switchedOn || FQScale <= 0)
        return;
    const double m = Nice(1 / FQScale);
    FQScale = -1; // never equal to the new scale
    SetScale(1 / m);
}

// Panning

void TGDView::Pan(int32_t dx, int32_t dy) {
    // The offsets are canvas pixels added to the translation alone, so scale and rotation stay; no
    // history entry is made.
    WorldToCan.A10 += dx;
    WorldToCan.A20 += dy;
    ComputePresentPoint();
    ApplyViewChange();
}

bool TGDView::PanByArrow(uint16_t key) {
    // The range test needs the four arrow codes to be consecutive, which leaves Down for the
    // default case. Left moves the picture right: a width of 800 gives 395 pixels.
    if (!CTR || key < platform::vk::Left || key > platform::vk::Down)
        return false;
    const int32_t dx = CTR->ClientWidth() / 2 - 5, dy = CTR->ClientHeight() / 2 - 5;
    switch (key) {
    case platform::vk::Left:
        Pan(dx, 0);
        break;
    case platform::vk::Up:
        Pan(0, dy);
        break;
    case platform::vk::Right:
        Pan(-dx, 0);
        break;
    default:
        Pan(0, -dy);
        break;
    }
    return true;
}

void TGDView::PanZoom(int32_t x, int32_t y, double MulScale) {
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    WorldToCan.A10 += x;
    WorldToCan.A20 += y;
    ComputePresentPoint();
    // MulScale divides: 2 halves the scale. When the result is refused, the shift above still
    // applies.
    const double a = FQScale / MulScale;
    if (ScaleAllowed(a)) {
        SetTransfAt(CentreWorld(), FRotation, a);
        FQScale = a;
    }
    ApplyViewChange();
    PushOldView();
    if (CTR && !CTRDestroyed) {
        const TRect& c = VClipRect();
        CTR->SetPointerPos({(c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2});
    }
}

// Applying a change and the history

void TGDView::ApplyViewChange() {
    if (CTRDestroyed)
        return;
    HidePomCur();
    if (pomSipka && pomSipka->Visible())
        pomSipka->timer.Enabled = false;
    ComputeReferLimits();
    FFitAll = false;
    for (auto& p : FParView->GDSV) {
        TGDSource* g = p->GDS;
        g->CurrentView = this;
        if (!(g->DSFlag & 0x0001))
            continue;
        // Sources with this flag bit are asked for their value anew at each change of view; a
        // different one voids the order of the list.
        const uint16_t w = g->GetVaha1();
        if (w != p->Vaha_1) {
            p->Vaha_1 = w;
            GDSSorted = false;
        }
    }
    if (!CTRIsPrinter)
        MessageBus().SendToAllForms(GDM_ROTATION, 0, this);
    Invalidate();
}

void TGDView::PushOldView() {
    if (FViewSave > 0 || CTRIsPrinter)
        return;
    // The latest entry is at nOldView - 1. A full array drops its oldest entry and keeps the
    // count.
    if (nOldView < OldViewCount)
        ++nOldView;
    else
        std::move(OldView.begin() + 1, OldView.end(), OldView.begin());
    OldView[static_cast<size_t>(nOldView) - 1] = {FRotation, FQScale, PresentPoint, WorldToCan};
    MessageBus().PostToAllForms(GDM_ROTATION, 0, this);
}

void TGDView::RestoreEntry(const TOldViewRec& e) {
    FRotation = e.Rotation;
    FQScale = e.Scale;
    PresentPoint = e.PresentPoint;
    WorldToCan = e.WorldToCan;
}

void TGDView::RestoreOldView() {
    if (CTRIsPrinter)
        return;
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    MessageBus().processPendingMessages();
    if (Leaving())
        return;
    if (nOldView <= 0) {
        nOldView = 0;
        ApplyViewChange();
    } else {
        // Going back drops the latest entry, which stands for the present view, and restores the
        // one before, which stays stored: with three entries the count becomes 2 and OldView[1] is
        // shown. After a fit and one zoom the count goes from 2 to 1 with FFitAll off, and FITALL
        // runs instead.
        --nOldView;
    }
    if (nOldView >= 2 || (nOldView == 1 && FFitAll)) {
        RestoreEntry(OldView[static_cast<size_t>(nOldView) - 1]);
        ApplyViewChange();
    } else if (!FFitAll) {
        FITALL();
    }
    MessageBus().processPendingMessages();
}

// Visible limits

void TGDView::ComputeReferLimits() {
    // The limits and PixelQ derive from WorldToCan and the clip, so this must follow a change of
    // either.
    CanToWorld = InvertTransf(WorldToCan);
    PixelQ = (std::hypot(CanToWorld.A11, CanToWorld.A21) + std::hypot(CanToWorld.A12, CanToWorld.A22)) / 2;
    const T2DTransf canToPresent = InvertTransf(PresentToCan);
    const TDRect c = TransformDRect(canToPresent, DClipRect());
    const TDRect c1 = TransformDRect(T2DTransfRotAt(PresentPoint, -FRotation), c);
    const TDRect c2 = TransformDRect(T2DTransfRotAt(PresentPoint, FRotation), c1);
    // k compares the clip's diagonal with that of the box turned there and back. Without rotation
    // the boxes agree, k is 1 and the inner box is the clip; a box widened by turning makes k
    // smaller and shrinks the inner limits. An empty clip takes 1, which avoids a division by
    // zero.
    const double d2 = Diagonal(c2);
    const double k = d2 > 0 ? Diagonal(c) / d2 : 1;
    const TDPoint m = Centre(c1);
    const TDRect inner = Around(m, (c1.X2 - c1.X1) / 2 * k, (c1.Y2 - c1.Y1) / 2 * k);
    const T2DTransf presentToWorld = ComposeTransf(CanToWorld, PresentToCan);
    ReferLimitsIn = TransformDRect(T2DTransfRot(FRotation), TransformDRect(presentToWorld, inner));
    ReferLimitsOut = TransformDRect(presentToWorld, c1);
}

// Fitting

void TGDView::FitLimits() {
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    const T2DTransf rot = T2DTransfRot(FRotation);
    const TDRect r = TransformDRect(rot, ReferLimitsIn);
    const TDRect c = TransformDRect(InvertTransf(PresentToCan), DClipRect());
    const T2DTransf f = TransfFromPts(r.P1(), r.P2(), c.P1(), c.P2(), 2);
    const T2DTransf w = ComposeTransf(f, rot);
    // SetScale below keeps the world point that this transform puts at the clip's middle and
    // replaces the scale.
    WorldToCan = ComposeTransf(PresentToCan, w);
    PresentPoint = Centre(c);
    const double scale = std::hypot(w.A11, w.A21);
    if (!(scale > 0) || !std::isfinite(scale))
        return;
    double m = 1 / scale;
    if (GrowBorder)
        m = BorderedDenominator(m, FRoundScale);
    if (FRoundScale)
        m = Nice(m);
    // A fit starts the history anew; SetScale stores the fitted view as its first entry, except
    // while FViewSave is above zero.
    nOldView = 0;
    SetScale(1 / m);
    // Must follow SetScale, whose ApplyViewChange clears the flag.
    FFitAll = true;
}

// A fit to all data stays while the sources report the extents it was made for; a layer added since,
// or data grown or gone, is fitted anew.
void TGDView::FITALL() {
    KeyAbort = false;
    TDRect now;
    {
        FJedeFitAll = true;
        TFlagGuard collecting{FJedeFitAll};
        now = GetExtents();
    }
    if (FFitAll && std::memcmp(&now, &FFitExtents, sizeof now) == 0)
        return;
    HidePomCur();
    FFitExtents = now;
    ReferLimitsIn = now;
    TDRect& e = ReferLimitsIn;
    if (e.X2 < e.X1) {
        e = {0, 0, EmptyFitSize, EmptyFitSize};
    } else if (e.X1 == e.X2) {
        const double h = (e.Y2 - e.Y1) / 2;
        const TDPoint c = Centre(e);
        if (h < 0.1)
            e = Around(c, PointHalfSize, PointHalfSize);
        else
            e = Around(c, h >= PointHalfSize ? h : PointHalfSize, h);
    }
    FitLimits();
}

TDRect TGDView::GetExtents() {
    TDRect r;
    InitDRectEmpty(r);
    TDRect pom;
    InitDRectEmpty(pom);
    bool pomValid = false, added = false, transformed = false;
    auto valid = [](const TDRect& e) { return e.X2 > e.X1 || (e.X2 == e.X1 && e.X1 < PomEditLimit); };
    // The order of the list matters: "Pom Edit" is left out of the sum once an earlier source
    // reports JeTransf. It is asked even when hidden, because its extents serve as the result when
    // no source added any.
    for (auto& p : FParView->GDSV) {
        TGDSource* g = p->GDS;
        g->CurrentView = this;
        const bool isPom = g->SourceType() == "Pom Edit";
        const bool counted = !(p->Stat & (GdsvHidden | GdsvExcluded));
        if (!isPom && !counted) {
            transformed = transformed || g->JeTransf();
            continue;
        }
        const TDRect e = g->GetExtents();
        if (isPom) {
            pom = e;
            pomValid = valid(e);
        }
        if (counted && valid(e) && !(isPom && transformed)) {
            DRectIncludePt(e.P1(), r);
            DRectIncludePt(e.P2(), r);
            added = true;
        }
        transformed = transformed || g->JeTransf();
    }
    return !added && pomValid ? pom : r;
}

bool TGDView::FitPunkt(const TDPoint& P, double Radius) {
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    const TDRect s = TransformDRect(WorldToCan, Around(P, Radius, Radius));
    const TDRect c = DClipRect();
    const double sw = s.X2 - s.X1, sh = s.Y2 - s.Y1, cw = c.X2 - c.X1, ch = c.Y2 - c.Y1;
    // Refits when the radius box overflows the clip or fills less than 80 % of it both ways: in a
    // clip of 1000 x 800, a box of 900 is too high and one of 600 too small, while 700 keeps the
    // scale.
    if (Radius > 0 && (sw > cw || sh > ch || (sw < FitPunktShare * cw && sh < FitPunktShare * ch))) {
        // Turning a square widens its bounding box by |cos| + |sin|; dividing beforehand leaves a
        // half size of Radius after the turn, so at 45 degrees 100 becomes 70.7.
        const double h = Radius / (std::abs(std::cos(FRotation)) + std::abs(std::sin(FRotation)));
        ReferLimitsIn = Around(P, h, h);
        FitLimits();
        FFitAll = false;
        return false;
    }
    if (s.X1 >= c.X1 && s.X2 <= c.X2 && s.Y1 >= c.Y1 && s.Y2 <= c.Y2)
        return false;
    const TDPoint q = TransformDP(WorldToCan, P);
    const TDPoint m = Centre(c);
    Pan(static_cast<int32_t>(std::nearbyint(m.X - q.X)), static_cast<int32_t>(std::nearbyint(m.Y - q.Y)));
    return true;
}

bool TGDView::StredOkna(const TDPoint& P) {
    const TDPoint q = TransformDP(WorldToCan, P);
    const TDPoint m = Centre(DClipRect());
    const double dx = m.X - q.X, dy = m.Y - q.Y;
    // A pan moves by whole pixels, so up to half a pixel remains; the tolerance keeps a repeated
    // call from panning again.
    if (std::abs(dx) <= 1 && std::abs(dy) <= 1)
        return false;
    Pan(static_cast<int32_t>(std::lround(dx)), static_cast<int32_t>(std::lround(dy)));
    return true;
}

void TGDView::SubView(const TDRect& R) {
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    const TDPoint a = TransformDP(WorldToCan, R.P1());
    const TDPoint b = TransformDP(WorldToCan, R.P2());
    const TDRect clip = DClipRect();
    const double cw = clip.X2 - clip.X1, ch = clip.Y2 - clip.Y1;
    if (std::hypot(cw, ch) < 0.1)
        return;
    double dx = b.X - a.X, dy = b.Y - a.Y;
    const double sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    // Widen the short direction about the box's centre to the clip's aspect ratio.
    const TDPoint mid{(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    // Cross-multiplied, so a box with no width or height needs no division here. With a clip of
    // 800 x 600, a box of 100 x 150 becomes 200 x 150 and f is 4.
    if (std::abs(dx) * ch < std::abs(dy) * cw)
        dx = sx * std::abs(dy) * cw / ch;
    else
        dy = sy * std::abs(dx) * ch / cw;
    const TDPoint a1{mid.X - dx / 2, mid.Y - dy / 2};
    const double f = dx != 0 ? cw / std::abs(dx) : (dy != 0 ? ch / std::abs(dy) : 0);
    if (!(f > 0) || !std::isfinite(f))
        return;
    double scale = FQScale * f;
    if (!ScaleAllowed(scale))
        return;
    if (FRoundScale)
        scale = 1 / Nice(1 / scale);
    const double g = scale / FQScale;
    // The box's first corner goes onto the clip's corner of the same signs.
    const TDPoint c1{sx > 0 ? clip.X1 : clip.X2, sy > 0 ? clip.Y1 : clip.Y2};
    // Scales about a1 and moves it to c1: with a1.X 200, c1.X 0 and g 4 the offset is -800, and
    // 200 lands on 0. It acts on canvas pixels, after the old WorldToCan.
    const T2DTransf fit{c1.X - g * a1.X, g, 0, c1.Y - g * a1.Y, 0, g};
    WorldToCan = ComposeTransf(fit, WorldToCan);
    FQScale = scale;
    ComputePresentPoint();
    ApplyViewChange();
    PushOldView();
}

// Resize

void TGDView::Resize(TViewControl* Sender) {
    if (CTRIsPrinter || CTRDestroyed)
        return;
    if (FBRO && FBRO->AppMiniMized) {
        FBRO->AppMiniMized = false;
        return;
    }
    TPassHold<TGDView> hold(*this); // the redraw below may ask to free the view
    Resizing = true;
    TFlagGuard resizing{Resizing};
    if (OldOnResize)
        OldOnResize(Sender);
    if (!CTR)
        return;

    // OCLO and OCLE hold the client corners on the screen from the last resize; they are updated
    // at the very end, since the steps between compare them with the new ones.
    const int32_t oldW = OCLE.X - OCLO.X, oldH = OCLE.Y - OCLO.Y;
    const int32_t newW = CTR->ClientWidth(), newH = CTR->ClientHeight();
    const TPoint newO = CTR->ClientToScreen({0, 0});
    const TPoint newE = CTR->ClientToScreen({newW, newH});
    // The new box in the old picture's pixels: it moves with an edge that moved alone.
    const int32_t sx = newE.X == OCLE.X ? newO.X - OCLO.X : 0;
    // Dragging the top edge up by 30 leaves the bottom: sy is -30, and Pan(-sx, -sy) later moves
    // the picture down by 30, so it stands still on the screen. A window moved as a whole changes
    // both corners and gives 0.
    const int32_t sy = newE.Y == OCLE.Y ? newO.Y - OCLO.Y : 0;
    const TRect oldBox{0, 0, oldW, oldH};
    const TRect newBox{sx, sy, sx + newW, sy + newH};
    const TRect common{std::max(oldBox.Left, newBox.Left), std::max(oldBox.Top, newBox.Top),
                       std::min(oldBox.Right, newBox.Right), std::min(oldBox.Bottom, newBox.Bottom)};

    if (newO == OCLO && newW <= oldW && newH <= oldH) {
        BMP->SetSize(newW + 1, newH + 1);
    } else {
        const bool keep = common.Width() > 0 && common.Height() > 0;
        if (keep) {
            // The overlap is saved before BMP changes size, then put back shifted by the new
            // origin.
            BMP1->SetSize(common.Width(), common.Height());
            BMP1->Canvas().BitBlt(0, 0, common.Width(), common.Height(), *BMP, common.Left, common.Top,
                                  SRCCOPY);
        }
        BMP->SetSize(newW + 1, newH + 1);
        FillBmpBackground();
        if (keep)
            BMP->Canvas().Draw(common.Left - sx, common.Top - sy, *BMP1);
        BMP1->SetWidth(0);
    }
    WinBMP->SetSize(newW, newH);

    SetClipRect({0, 0, newW, newH});
    {
        // While this count is above zero PushOldView stores nothing.
        TCountGuard noHistory{FViewSave};
        if (ForceScale) {
            Resizing = false;
            const bool blocked = FBRO && FBRO->RedrawBlocked() > 0;
            if (blocked)
                FBRO->IncRedrawBlocked();
            Pan(-sx, -sy);
            if (blocked)
                FBRO->DecRedrawBlocked();
            // The new box lies wholly within the old picture, so the pixels kept above already
            // fill it.
            if (common == newBox)
                DrawState = DsDrawn;
            ComputePresentPoint();
        } else {
            // Differs from the scale to come, so that SetScale within FitLimits does not take the
            // fit as already done; FitLimits then brings the limits held in ReferLimitsIn into the
            // new clip.
            FQScale = -1;
            Resizing = false;
            FitLimits();
        }
    }
    OCLO = newO;
    OCLE = newE;
}

} // namespace tarvo
