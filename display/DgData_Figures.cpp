// The small figures of the map: point symbols of 16 shapes, the same shapes on a plain canvas,
// construction lines with gaps, end symbols and an arrow, indications of measured distances,
// print-page frames and the rectangles that show another view's area.
#include "display/DgData.h"
#include "display/DgContext.h"

#include "display/DGBroker.h"
#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_Draw.h"
#include "display/DgElem_Entita.h" // T_SAtr, T_NaznacMer
#include "foundation/DMath.h"      // NiceStep, Pi2

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace tarvo {

using namespace drawprim;

using platform::TPoint;

namespace {

enum TShapeKind : uint8_t { skClosed, skOpen, skStrokes };
struct TShapePart {
    TShapeKind Kind;
    std::span<const TDPoint> Pts;
};

// Shape points in units of the half-size: x along the rotation, y to the left of it.
constexpr TDPoint S3[] = {{-1, 0}, {1, 1}, {1, -1}};
constexpr TDPoint S4[] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
constexpr TDPoint S5[] = {{1, 0}, {0, 0}, {-1, 0}, {0, 0}, {0, 1}, {0, 0}, {0, -1}, {0, 0}};
constexpr TDPoint S6[] = {{1, 0}, {0.5, 0}, {0, 1}, {0, 0.5}, {-1, 0}, {-0.5, 0}, {0, -1}, {0, -0.5}};
constexpr TDPoint S7[] = {{1, 0},  {0.3, 0.3},   {0, 1},  {-0.3, 0.3},
                          {-1, 0}, {-0.3, -0.3}, {0, -1}, {0.3, -0.3}};
constexpr TDPoint S8[] = {{0, 0}, {-1, -0.5}, {0, 0}, {-1, 0.5}};
constexpr TDPoint S9[] = {{-1, -1}, {-0.6, -0.4}, {0, 0}, {-0.6, 0.4}, {-1, 1}};
constexpr TDPoint S10a[] = {{0, 1.5}, {0, 0},    {-3, 0},     {-3, 1.5},
                            {0, 1.5}, {-1.3, 2}, {-1.3, 1.8}, {-2.7, 1.8}};
constexpr TDPoint S10b[] = {{-3, 0}, {-4.5, 1}, {-4.5, 2.5}, {-3, 1.5}};
constexpr TDPoint S10c[] = {{-1.3, 1.8}, {-1.5, 3.5}, {-2.9, 3.5}, {-2.7, 1.8}};
constexpr TDPoint S10d[] = {{-4.5, 2.5}, {-2.8, 2.5}, {-1.7, 3}, {-2.5, 3}, {-1.6, 2.3}, {-2.4, 2.3}};
constexpr TDPoint S11[] = {{-1, 0}, {-4, -1}, {-12, -1}, {-12, 1}, {-4, 1}};
constexpr TDPoint S12[] = {{0.8, 0.8},   {0, 0}, {-0.8, 0.8}, {0, 0},
                           {-0.8, -0.8}, {0, 0}, {0.8, -0.8}, {0, 0}};
constexpr TDPoint S13[] = {{1, 0}, {-1, -1}, {-1, 1}};
constexpr TDPoint S14[] = {{1, 0}, {0, 0}, {0, -1}, {0, 1}};
constexpr TDPoint S15[] = {{0, -0.3}, {-11, -0.3}, {-11, -1}, {-12, 0}, {-11, 1}, {-11, 0.3}, {0, 0.3}};
constexpr TDPoint S16[] = {{10, 0.5},   {0.5, 0.5},  {0.5, 10},    {-0.5, 10},  {-0.5, 0.5},
                           {-10, 0.5},  {-10, -0.5}, {-0.5, -0.5}, {-0.5, -10}, {0.5, -10},
                           {0.5, -0.5}, {10, -0.5},  {10, 0.5}};

// The parts of a symbol type; the dot (1) and the circle (2) have none.
std::vector<TShapePart> ShapeOf(uint8_t typ) {
    switch (typ) {
    case 3:
        return {{skClosed, S3}};
    case 4:
        return {{skClosed, S4}};
    case 5:
        return {{skStrokes, S5}};
    case 6:
        return {{skStrokes, S6}};
    case 7:
        return {{skClosed, S7}};
    case 8:
        return {{skStrokes, S8}};
    case 9:
        return {{skOpen, S9}};
    case 10:
        return {{skOpen, S10a}, {skOpen, S10b}, {skOpen, S10c}, {skStrokes, S10d}};
    case 11:
        return {{skClosed, S11}};
    case 12:
        return {{skStrokes, S12}};
    case 13:
        return {{skClosed, S13}};
    case 14:
        return {{skStrokes, S14}};
    case 15:
        return {{skOpen, S15}};
    case 16:
        return {{skOpen, S16}};
    default:
        return {};
    }
}

TPoint Round(const TDPoint& p) {
    return {static_cast<int32_t>(std::nearbyint(p.X)), static_cast<int32_t>(std::nearbyint(p.Y))};
}

// The header of a symbol or pictogram: a colour, weight 1, no fill.
TDispHdr ThinHdr(uint8_t colour) {
    TDispHdr h;
    h.PenC = colour;
    h.PenW = 1;
    h.BruS = 1;
    return h;
}

// The angle in the present frame of a direction on the device.
double PresentAngle(const TGDView& v, const TDPoint& dev) {
    const TDPoint d = ApplyLinear(InvertTransf(v.PresentToCan), dev);
    return std::atan2(d.Y, d.X);
}
} // namespace

// Point symbols

void TGDSource::SetPunktAttr(uint8_t typ, const TDispHdr& Hdr, uint8_t Cerna, double Rotat, double Size) {
    PunktTyp = typ;
    T2DTransf tr = T2DTransfRotScale(Rotat, Size / 1000 / 2);
    if (Size == 0)
        tr = {0, 0, 0, 0, 0, 0};
    PunktTR = CurrentView ? ComposeTransf(CurrentView->PresentToCan, tr) : tr;
    PunktTR.A10 = 0;
    PunktTR.A20 = 0;
    PunktSize = std::hypot(PunktTR.A11, PunktTR.A21);
    PunktRotat = Rotat;
    PunktDhd = Hdr;
    PunktCerna = Cerna;
    SetCashProperties(Hdr, Cerna);
}

void TGDSource::SetPunktAttrAffin(uint8_t typ, const TDispHdr& Hdr, uint8_t Cerna, double Rotat, double SizeY,
                                  double SizeX) {
    const double rot = Rotat + TrKlicRot;
    const T2DTransf tr = ComposeTransf(T2DTransfRot(rot), T2DTransfScale(SizeX / 2000, SizeY / 2000));
    PunktTyp = typ;
    PunktTR = CurrentView ? ComposeTransf(CurrentView->PresentToCan, tr) : tr;
    PunktTR.A10 = 0;
    PunktTR.A20 = 0;
    PunktSize = std::hypot(PunktTR.A11, PunktTR.A21);
    PunktRotat = rot;
    PunktDhd = Hdr;
    PunktCerna = Cerna;
    SetCashProperties(Hdr, Cerna);
}

void TGDSource::DrawPunkt(const TDPoint& P) {
    if (!CurrentView)
        return;
    const double e = PunktSize;
    if (!DRectsOverlap(DRectAroundPtR(P, e), CurrentView->DClipRect()))
        return;
    // A caller that made its own header current keeps it; after the flush of the symbol before, the
    // symbol's own header comes back.
    if (DrawCash().OpenBatches() == 0)
        SetCashProperties(PunktDhd, PunktCerna);
    const TDPoint c{std::nearbyint(P.X), std::nearbyint(P.Y)};
    auto at = [&](const TDPoint& u) { return AddDP(c, ApplyLinear(PunktTR, u)); };
    auto dot = [&] {
        WMoveTo_(c);
        WLineTo_(c);
    };
    if (PunktTyp == 1) {
        dot();
    } else if (PunktTyp == 2) {
        if (e >= 1) {
            int64_t n = static_cast<int64_t>(std::ceil(1.5 * e));
            n = n > 256 ? 256 : n < 7 ? 6 : (n + 3) / 4 * 4;
            const double a0 = -PunktRotat, step = Pi2 / double(n);
            WMoveTo_({c.X + e * std::cos(a0), c.Y + e * std::sin(a0)});
            for (int64_t i = 1; i <= n; ++i)
                WLineTo_(
                    {c.X + e * std::cos(a0 + step * double(i)), c.Y + e * std::sin(a0 + step * double(i))});
        } else if (!Disp().CashWide.Active && e > 0.2) {
            WMoveTo_({c.X - 1, c.Y - 1});
            WLineTo_({c.X + 1, c.Y + 1});
            WMoveTo_({c.X - 1, c.Y + 1});
            WLineTo_({c.X + 1, c.Y - 1});
        } else {
            dot();
        }
    } else {
        for (const TShapePart& part : ShapeOf(PunktTyp)) {
            if (part.Kind == skStrokes) {
                for (size_t i = 0; i + 1 < part.Pts.size(); i += 2) {
                    WMoveTo_(at(part.Pts[i]));
                    WLineTo_(at(part.Pts[i + 1]));
                }
                continue;
            }
            WMoveTo_(at(part.Pts[0]));
            for (size_t i = 1; i < part.Pts.size(); ++i)
                WLineTo_(at(part.Pts[i]));
            if (part.Kind == skClosed)
                WLineTo_(at(part.Pts[0]));
        }
    }
    FlushCash();
}

void DrawPunktSymbol(platform::TCanvas& Can, uint8_t typ, const TPoint& Centre, int32_t h,
                     platform::TColor BrushColor, platform::TColor PenColor) {
    Can.Pen.Color = PenColor;
    Can.Pen.Width = 1;
    Can.Pen.Style = platform::psSolid;
    Can.Brush.Color = BrushColor;
    Can.Brush.Style = platform::bsSolid;
    auto at = [&](const TDPoint& u) { return Round({Centre.X + u.X * h, Centre.Y + u.Y * h}); };
    if (typ == 2) {
        // The canvas has no ellipse: a polygon fine enough for a legend.
        const int32_t n = CurveSegments(2 * int64_t(h));
        std::vector<TPoint> pts;
        for (int32_t i = 0; i < n; ++i)
            pts.push_back(at({std::cos(Pi2 * i / n), std::sin(Pi2 * i / n)}));
        Can.Polygon(pts.data(), n);
        return;
    }
    if (typ == 10)
        return;
    for (const TShapePart& part : ShapeOf(typ)) {
        if (part.Kind == skStrokes) {
            for (size_t i = 0; i + 1 < part.Pts.size(); i += 2) {
                const TPoint a = at(part.Pts[i]), b = at(part.Pts[i + 1]);
                Can.MoveTo(a.X, a.Y);
                Can.LineTo(b.X, b.Y);
            }
            continue;
        }
        std::vector<TPoint> pts;
        for (const TDPoint& p : part.Pts)
            pts.push_back(at(p));
        if (part.Kind == skClosed)
            Can.Polygon(pts.data(), int32_t(pts.size()));
        else
            Can.Polyline(pts.data(), int32_t(pts.size()));
    }
}

// Construction lines

// The line is the infinite one through P1 and P2 cut to the work rectangle, without the gaps about
// its ends, limited to the half-line or the segment by its extent. Positions run along P1 -> P2
// from P1 in world units, and the pattern's phase is anchored at P1.
void TGDSource::DrawStraightLine(const T_SAtr& Satr, const TDispHdr& Hdr) {
    if (!CurrentView)
        return;
    const TDPoint P1 = Satr.R.P1(), P2 = Satr.R.P2();
    const double L = DistDP(P1, P2);
    const TDRect work = WorkRect();
    auto symbol = [&](int32_t s, double vel, uint8_t col, const TDPoint& at, double rot) {
        if (s == 0)
            return;
        SetPunktAttr(static_cast<uint8_t>(s & 0xFF), ThinHdr(col), 0, rot, vel);
        DrawPunkt(ToScrD(at));
    };
    std::vector<double> ts;
    if (L > 0) {
        const TDPoint u = ScaleDP(SubDP(P2, P1), 1 / L);
        const double tol =
            1e-10 * (std::fabs(work.X1) + std::fabs(work.Y1) + work.X2 - work.X1 + work.Y2 - work.Y1);
        auto keep = [&](double t) {
            if (std::isfinite(t) && DPointInDRectTol({P1.X + u.X * t, P1.Y + u.Y * t}, work, tol))
                ts.insert(std::upper_bound(ts.begin(), ts.end(), t), t);
        };
        if (u.X != 0)
            for (double x : {work.X1, work.X2})
                keep((x - P1.X) / u.X);
        if (u.Y != 0)
            for (double y : {work.Y1, work.Y2})
                keep((y - P1.Y) / u.Y);
    }
    if (ts.size() < 2) {
        if (L == 0 && Satr.s1 != 0)
            symbol(Satr.s1, Satr.vel1, Satr.scol1, P1, 0);
        return;
    }
    const size_t mid = ts.size() / 2;
    const double tIn = ts[mid - 1], tOut = ts[mid];
    const TDPoint u = ScaleDP(SubDP(P2, P1), 1 / L);
    const TDPoint entry = Along(P1, u, tIn), exit = Along(P1, u, tOut);
    const double scale = CurrentView->FQScale;
    const double g1 = (Satr.options & 4) && scale != 0 ? Satr.vel1 / scale / 1000 / 2 : 0;
    const double g2 = (Satr.options & 8) && scale != 0 ? Satr.vel2 / scale / 1000 / 2 : 0;
    const int32_t extent = Satr.options & 3;
    // Pieces of the line between the gaps, limited by the extent and the rectangle.
    std::vector<std::pair<double, double>> pieces;
    auto piece = [&](double a, double b) {
        a = std::max(a, tIn);
        b = std::min(b, tOut);
        if (a < b)
            pieces.push_back({a, b});
    };
    if (extent == 1)
        piece(-HUGE_VAL, -g1);
    if (extent != 0) {
        piece(g1, L - g2);
        if (extent != 3)
            piece(L + g2, HUGE_VAL);
    }
    for (const auto& [a, b] : pieces) {
        PrStartLine_(Along(P1, u, a), Hdr, 0, 1);
        PrStan = a;
        PrLineTo_(Along(P1, u, b));
    }
    if (!pieces.empty()) {
        PrFinishLine_();
        FlushCash();
    }
    const double rot = PresentAngle(*CurrentView, ApplyLinear(TrView(), u));
    symbol(Satr.s1, Satr.vel1, Satr.scol1, P1, rot);
    symbol(Satr.s2, Satr.vel2, Satr.scol2, P2, rot);
    if ((Satr.options & 16) && extent != 3) {
        SetPunktAttrAffin(8, ThinHdr(Hdr.PenC), 0, rot - TrKlicRot, 1.6, 8);
        DrawPunkt(ToScrD(Along(entry, SubDP(exit, entry), 0.99)));
    }
}

// Indications of measured distances

void TGDSource::NaznacMerLine(const T_NaznacMer& R, const TDispHdr& Hdr, uint8_t Cerna) {
    if (!CurrentView || CurrentView->FQScale == 0)
        return;
    const double mm = 0.001 / CurrentView->FQScale, w = mm * 0.05;
    const TDPoint A = R.B.P1(), B = R.B.P2();
    const double d = DistDP(A, B);
    const double L = d - (R.P.X1 + R.P.X2) * w;
    if (!(d > 0) || L / mm <= 1)
        return;
    const TDPoint u = ScaleDP(SubDP(B, A), 1 / d);
    auto line = [&](double from, double to) {
        PrStartLine_(Along(A, u, from), Hdr, Cerna, 1);
        PrLineTo_(Along(A, u, to));
        PrFinishLine_();
    };
    if (L - (R.P.Y1 + R.P.Y2) * w <= 0) {
        line(R.P.X1 * w, d - R.P.X2 * w);
    } else {
        line(R.P.X1 * w, (R.P.X1 + R.P.Y1) * w);
        line(d - (R.P.X2 + R.P.Y2) * w, d - R.P.X2 * w);
    }
}

void TGDSource::DrawNaznac2DP(const TDPoint& P1, const TDPoint& P2, const TDispHdr& Hdr) {
    if (!PrInWork(P1) && !PrInWork(P2))
        return;
    TDispHdr h = Hdr;
    h.PenS = 13; // dots of 0.3 mm every 1.0 mm
    PrStartLine_(P1, h, 0, 1);
    PrLineTo_(P2);
    PrFinishLine_();
}

// Print pages

void TGDSource::DrawPrintRect(const T2DTransf& TR) {
    if (!CurrentView)
        return;
    const T2DTransf T = ComposeTransf(TrView(), TR);
    const double hx = std::hypot(T.A11, T.A21), hy = std::hypot(T.A12, T.A22);
    const TDispHdr cur = DrawCash().CurrentHdr();
    const uint8_t cerna = DrawCash().CurrentCerna();
    // The pictogram stands upright on the page's first side.
    const double rot = PresentAngle(*CurrentView, {T.A11, T.A21}) + std::numbers::pi / 2;
    auto pictogram = [&](const TDPoint& at) {
        SetPunktAttr(10, ThinHdr(cur.PenC), 0, rot, 2);
        DrawPunkt(at);
    };
    if (hx + hy <= 11) {
        pictogram(AddDP(Apply(T, {0, 0}), {4, -4}));
        return;
    }
    TDPoint v{-1, -1};
    MoveTo_(Round(Apply(T, v)));
    for (int i = 0; i < 4; ++i) {
        v = {-v.Y, v.X}; // a quarter turn of the corner vector
        LineTo_(Round(Apply(T, v)));
    }
    FinishSegments();
    SetCashProperties(cur, cerna);
    pictogram(SubDP(Apply(T, {-1, 1}), {2, 2}));
}

// Rectangles of another view's area

namespace {
// Draws the unit square mapped by M (world) on the current view's canvas.
void SquareOnCanvas(const TGDView& cur, const T2DTransf& M) {
    platform::TCanvas* can = cur.WCan;
    if (!can)
        return;
    const TDPoint sq[5] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 5; ++i) {
        const TPoint p = Round(Apply(cur.WorldToCan, Apply(M, sq[i])));
        if (i == 0)
            can->MoveTo(p.X, p.Y);
        else
            can->LineTo(p.X, p.Y);
    }
}

// The world transform of the unit square onto a device rectangle of the active view, corner C and
// sides W and H pixels along its axes.
T2DTransf DeviceRectToWorld(const TGDView& a, const TDPoint& C, double W, double H) {
    const TDPoint o = Apply(a.CanToWorld, C);
    const TDPoint ex = ApplyLinear(a.CanToWorld, {W, 0}), ey = ApplyLinear(a.CanToWorld, {0, H});
    return {o.X, ex.X, ey.X, o.Y, ex.Y, ey.Y};
}
} // namespace

void TGDSource::DrawRect(const TDPoint& P1, const TDPoint& P2) {
    TGDView* a = FBRO ? FBRO->GDVA() : nullptr;
    if (!a || !CurrentView)
        return;
    const TDPoint ex = ApplyLinear(a->CanToWorld, {a->DClipWidth(), 0});
    const TDPoint ey = ApplyLinear(a->CanToWorld, {0, a->DClipHeight()});
    const TDPoint diag = AddDP(ex, ey), want = SubDP(P2, P1);
    const double dd = diag.X * diag.X + diag.Y * diag.Y;
    if (!(dd > 0))
        return;
    // The similarity that turns the window's diagonal into P1 -> P2 (complex quotient).
    const double sr = (want.X * diag.X + want.Y * diag.Y) / dd, si = (want.Y * diag.X - want.X * diag.Y) / dd;
    auto turn = [&](const TDPoint& v) { return TDPoint{sr * v.X - si * v.Y, si * v.X + sr * v.Y}; };
    const TDPoint cx = turn(ex), cy = turn(ey);
    SquareOnCanvas(*CurrentView, {P1.X, cx.X, cy.X, P1.Y, cx.Y, cy.Y});
}

namespace {
// The device rectangle (corner, signed sides) a zoom to the drag d1 -> d2 of the active view shows.
struct TZoomRect {
    TDPoint C;
    double W = 0, H = 0;
};
TZoomRect ZoomRect(const TGDView& a, const TDPoint& d1, const TDPoint& d2, bool Aspect) {
    TZoomRect z{d1, d2.X - d1.X, d2.Y - d1.Y};
    const double ww = a.DClipWidth(), wh = a.DClipHeight();
    if (Aspect && ww > 0 && wh > 0) {
        const double sx = z.W < 0 ? -1 : 1, sy = z.H < 0 ? -1 : 1;
        double w = std::fabs(z.W), h = std::fabs(z.H);
        const TDPoint centre{d1.X + z.W / 2, d1.Y + z.H / 2};
        if (w * wh < h * ww)
            w = h * ww / wh; // the width follows the height
        else
            h = w * wh / ww;
        z = {{centre.X - sx * w / 2, centre.Y - sy * h / 2}, sx * w, sy * h};
    }
    if (a.FRoundScale && a.FQScale > 0 && z.W != 0 && ww > 0) {
        // The zoom's scale denominator rounded up to a nice step, about the first corner.
        const double denom = std::fabs(z.W) / ww / a.FQScale;
        double nice = denom;
        uint8_t dec = 0;
        NiceStep(nice, dec);
        if (denom > 0 && nice > 0) {
            z.W *= nice / denom;
            z.H *= nice / denom;
        }
    }
    return z;
}
} // namespace

void TGDSource::DrawRectM(const TDPoint& P1, const TDPoint& P2) {
    TGDView* a = FBRO ? FBRO->GDVA() : nullptr;
    if (!a || !CurrentView)
        return;
    const TDPoint d1 = Apply(a->WorldToCan, P1), d2 = Apply(a->WorldToCan, P2);
    if (DistDP(d1, d2) < 0.3)
        return;
    const TZoomRect z = ZoomRect(*a, d1, d2, true);
    SquareOnCanvas(*CurrentView, DeviceRectToWorld(*a, z.C, z.W, z.H));
}

void TGDSource::DrawRectP(const TDPoint& P1, const TDPoint& P2) {
    TGDView* a = FBRO ? FBRO->GDVA() : nullptr;
    if (!a || !CurrentView)
        return;
    const TDPoint d1 = Apply(a->WorldToCan, P1), d2 = Apply(a->WorldToCan, P2);
    if (DistDP(d1, d2) < 3)
        return;
    const TZoomRect z = ZoomRect(*a, d1, d2, false);
    SquareOnCanvas(*CurrentView, DeviceRectToWorld(*a, z.C, z.W, z.H));
}

} // namespace tarvo
