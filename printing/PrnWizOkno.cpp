/*
 * Turns mouse events in a map view into jumps, moves and resizes of the print window, and writes a
 * new size back to the active page. Each event projects the window to a screen rectangle and
 * pointer, and the zone is found from these. FrameViewEvent then runs the press, drag and release
 * steps on state kept in the wizard object (CurT, Jedu, oxy). Page size is the master: after a
 * drag step CalculateR1 rebuilds the window from it.
 */
#include "printing/PrnWizOkno.h"
#include "printing/PrnWiz_.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgContext.h" // SpomGlob
#include "display/GdsPm.h"     // GripCursor
#include "workdrawing/MainPomPort.h"

#include <cmath>

namespace tarvo {

namespace {

constexpr double ZoneBand = 3; // pixels about the window's border

bool Inside(const TDRect& r, const TDPoint& p) {
    return p.X >= r.X1 && p.X <= r.X2 && p.Y >= r.Y1 && p.Y <= r.Y2;
}

TDRect Inflated(const TDRect& r, double d) {
    return {r.X1 - d, r.Y1 - d, r.X2 + d, r.Y2 + d};
}

double Sign(double v) {
    return v < 0 ? -1.0 : 1.0;
}

} // namespace

TPrnWinScreen FrameOnScreen(const T2DTransf& Screen, const T2DTransf& Axes, bool Down, const TDPoint& u) {
    // The column lengths are half the frame's sides, as its square runs from -1 to 1. With a =
    // 100, b = 50, Down false and centre (400, 300), Rect is 300 to 500 by 250 to 350.
    const double a = std::hypot(Screen.A11, Screen.A21), b = std::hypot(Screen.A12, Screen.A22);
    const double cx = Screen.A10, cy = Screen.A20;
    const double w = Down ? b : a, h = Down ? a : b;
    const auto R = [](double v) { return std::nearbyint(v); };
    TPrnWinScreen r;
    r.Rect = {R(cx - w), R(cy - h), R(cx + w), R(cy + h)};
    // The pointer is not rounded. With a = 100, centre 400 and a positive A11, u.X = 0.5 gives X =
    // 450.
    r.Pointer = Down ? TDPoint{cx + Sign(Axes.A12) * b * u.Y, cy + Sign(Axes.A21) * a * u.X}
                     : TDPoint{cx + Sign(Axes.A11) * a * u.X, cy + Sign(Axes.A22) * b * u.Y};
    return r;
}

TPrnWinScreen PrnWinOnScreen(const TGDSource& s, const T2DTransf& window, const TDPoint& p) {
    // The window without its page's rotation gives the directions of its axes on the screen.
    double px, py, qx, qy, rot;
    AnalTransf(window, px, py, qx, qy, rot);
    const T2DTransf t0 = ComposeTransf(s.TrView(), MakeTransfRS(px, py, qx, qy, 0));
    return FrameOnScreen(ComposeTransf(s.TrView(), window), t0, s.TrViewXY(),
                         TransformDP(InvertTransf(window), p));
}

void FrameViewEvent(const TEventRec& e, int32_t& CurT, bool& Dragging, TDPoint& Last,
                    const std::function<int32_t()>& Zone, const std::function<void()>& Jump,
                    const std::function<void()>& Drag, const std::function<void()>& Release) {
    // The zone is frozen while a button is held, so a drag keeps the grip it began with even when
    // the pointer leaves it.
    if (e.evShift.Empty()) {
        CurT = Zone();
        MainPomPort().Set_Cursor(GripCursor(CurT));
    }
    switch (e.ev) {
    case GDM_MOUSEDOWN:
        if (e.evButton == platform::mbLeft) {
            if (CurT == 0)
                Jump();
            // Set after a jump too, so a press outside the frame goes on as a move with CurT still
            // 0.
            Dragging = true;
        }
        break;
    case GDM_MOUSEMOVE:
        if (Dragging)
            Drag();
        break;
    case GDM_MOUSEUP:
        if (Dragging) {
            // Cleared before the callback, which therefore already finds the drag ended.
            Dragging = false;
            Release();
        }
        break;
    default:
        break;
    }
    // Updated only after the callbacks, because Drag takes its step as the event's point minus
    // this one.
    Last = e.evP;
}

int32_t PrnWinZone(const TDRect& r, const TDPoint& p, bool sizing) {
    if (!Inside(Inflated(r, ZoneBand), p))
        return 0;
    // For sides 100 to 200 the band is 97 to 203 and the inside 103 to 197, so X = 202 with Y =
    // 150 gives GripRight.
    const TDRect in = Inflated(r, -ZoneBand);
    if (Inside(in, p))
        return GripInside;
    if (!sizing)
        return 0;
    return (p.Y < in.Y1 ? GripTop : 0) | (p.Y > in.Y2 ? GripBottom : 0) | (p.X < in.X1 ? GripLeft : 0) |
           (p.X > in.X2 ? GripRight : 0);
}

bool SizePrnWin(TDRect& r, int32_t zone, double dx, double dy) {
    // Only single sides and true corners may size. A rectangle under 6 pixels wide can yield left
    // and right together, which ends here as no change.
    switch (zone) {
    case GripTop:
    case GripBottom:
    case GripLeft:
    case GripRight:
    case GripTop | GripLeft:
    case GripTop | GripRight:
    case GripBottom | GripLeft:
    case GripBottom | GripRight:
        break;
    default:
        return false;
    }
    TDRect n = r;
    if (zone & GripTop)
        n.Y1 += dy;
    if (zone & GripBottom)
        n.Y2 += dy;
    if (zone & GripLeft)
        n.X1 += dx;
    if (zone & GripRight)
        n.X2 += dx;
    // Each moved edge is tested against the old opposite edge. With X from 100 to 200, a left edge
    // shifted by 99 passes and by 100 is refused, and r stays untouched.
    if (n.Y1 >= r.Y2 || n.Y2 <= r.Y1 || n.X1 >= r.X2 || n.X2 <= r.X1)
        return false;
    const bool changed = n.X1 != r.X1 || n.Y1 != r.Y1 || n.X2 != r.X2 || n.Y2 != r.Y2;
    r = n;
    return changed;
}

void TPrnWinMouse::ViewEvent(const TEventRec& e) {
    TGDView* v = e.evSender;
    TGDSpom* s = Disp().SpomGlob;
    const TLogPg* pg = Own.actLogPg;
    if (!Own.NastavOkno || !Own.PrnWin || !s || !v || v->CTRIsPrinter || (pg && pg->IsFixSize()))
        return;
    // Must come before PrnWinOnScreen, which reads the transformation of the view set in the
    // source.
    s->SetView(v);
    const TPrnWinScreen w = PrnWinOnScreen(*s, Own.PrnWin->PageTransf(), e.evP);
    // Sizing needs an active page that does not fill the sheet, in the view the page is taken
    // from. Elsewhere the window can only be moved.
    const bool sizing = pg && !pg->IsAllPage() && v == Own.spGDVA;
    FrameViewEvent(
        e, Own.CurT, Own.Jedu, Own.oxy, [&] { return PrnWinZone(w.Rect, w.Pointer, sizing); },
        [&] { Own.PrnWin->CentrToXY(e.evP); }, [&] { Drag(*s, w, e); }, [&] { Release(); });
}

void TPrnWinMouse::Drag(const TGDSource& s, const TPrnWinScreen& w, const TEventRec& e) {
    TGDSpomEl& el = *Own.PrnWin;
    el.BeginUpdate();
    struct TShow {
        TGDSpomEl& el;
        // Pairs with BeginUpdate on every way out, including an exception, and runs after
        // CalculateR1 at the end.
        ~TShow() { el.EndUpdate(); }
    } show{el};
    TLogPg* pg = Own.actLogPg;
    if (Own.CurT == 0 || Own.CurT == GripInside) {
        el.MoveDXY(SubDP(e.evP, Own.oxy));
    } else {
        const TDPoint to = s.ToScrD(e.evP), from = s.ToScrD(Own.oxy);
        TDRect r = w.Rect;
        const double q = s.TrViewQ();
        // A size from the rounded rectangle is taken only when the user changed it, so that moving
        // the window never changes its page.
        if (pg && q > 0 &&
            SizePrnWin(r, Own.CurT, std::nearbyint(to.X - from.X), std::nearbyint(to.Y - from.Y))) {
            // The opposite edge stays put, so the centre shifts by half the step and has to be
            // carried back to the map.
            el.CentrToXY(TransformDP(s.TrViewInv(), {(r.X1 + r.X2) / 2, (r.Y1 + r.Y2) / 2}));
            const double across = r.X2 - r.X1, down = r.Y2 - r.Y1;
            // Paper millimetres per screen pixel. With VScale 0.002 and q = 2 pixels per map unit,
            // k is 1, so 120 pixels make 120 mm.
            const double k = pg->VScale * 1000 / q;
            pg->XWidth = (s.TrViewXY() ? across : down) * k;
            pg->SetAvailH((s.TrViewXY() ? down : across) * k);
            if (ShowSize)
                ShowSize(pg->XWidth, pg->YHeight);
        }
    }
    if (pg)
        pg->SetIsLoc(true);
    // Keeps the centre just set and takes the scale and size from the page.
    Own.CalculateR1();
}

void TPrnWinMouse::Release() {
    Own.CalculateR1();
    if (TLogPg* pg = Own.actLogPg) {
        pg->SetMFIsFill(false);
        pg->SetIsLoc(true);
        // Headings and footings depend on the width, so top and bottom grips do not count, while
        // corners do. They are rendered once here, not at each move.
        const bool widthChanged =
            Own.CurT != 0 && Own.CurT != GripTop && Own.CurT != GripBottom && Own.CurT != GripInside;
        if (widthChanged && RenderHeadFoot) {
            if (pg->IsHeading())
                RenderHeadFoot(1);
            if (pg->IsFooting())
                RenderHeadFoot(2);
        }
    }
    if (RepaintPanel)
        RepaintPanel();
}

} // namespace tarvo
