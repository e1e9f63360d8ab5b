// Curves: device circles and arcs for the vector font and symbols, and the world arcs, ellipses and
// cubic curves that continue a styled line. Parts of a large curve outside the work rectangle are
// skipped with the pattern's phase (open lines) or followed coarsely (filled figures).
#include "display/DgData.h"

#include "display/DGBroker_View.h"
#include "display/DgCash.h"
#include "display/DgData_Draw.h"
#include "display/DgCubic.h"
#include "foundation/DAGeom.h"           // StredKr3B
#include "foundation/DMath.h"            // Pi2
#include "foundation/DSysUtil_Numbers.h" // NormAngle

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace tarvo {

using namespace drawprim;

using platform::TPoint;
using platform::TRect;

namespace {
// Compared with TDevEllipse::h, the sum of both semi-axes, so a circle passes it just above a
// radius of 8000 pixels.
constexpr int64_t WorldPathPixels = 16000; // beyond this a device figure is drawn in world units
constexpr double FineArcPixels = 80;       // radius up to which an arc is stepped without clipping
constexpr double HiddenArcPixels = 500;    // radius up to which an arc off the rectangle is skipped

// Takes the cosine and sine of the angle, so a loop with a constant step calls no trigonometry per
// point. Rounding errors add up over the steps, which is why the callers finish with a line to the
// exact end point.
TDPoint Rotate(const TDPoint& v, double c, double s) {
    return {v.X * c - v.Y * s, v.X * s + v.Y * c};
}

// The ellipse transform: the unit circle onto semi-axes A (turned by Rot) and B about S.
T2DTransf EllipseTransf(const TDPoint& S, double Rot, double A, double B) {
    const double c = std::cos(Rot), s = std::sin(Rot);
    return {S.X, A * c, -B * s, S.Y, A * s, B * c};
}

// Semi-axes of a device rectangle.
struct TDevEllipse {
    TDPoint C;
    double rx = 0, ry = 0;
    // Sum of the semi-axes rounded up, the size measure for CurveSegments. It is 0 only when the
    // rectangle has neither width nor height.
    int64_t h = 0;
};
TDevEllipse DevEllipse(const TRect& R) {
    TDevEllipse e;
    // Widened to double before adding, so large coordinates cannot overflow; fabs below accepts
    // rectangles with swapped sides.
    e.C = {(double(R.Left) + R.Right) / 2, (double(R.Top) + R.Bottom) / 2};
    e.rx = std::fabs(double(R.Right) - R.Left) / 2;
    e.ry = std::fabs(double(R.Bottom) - R.Top) / 2;
    e.h = static_cast<int64_t>(std::ceil(e.rx + e.ry));
    return e;
}
} // namespace

// Between the limits the count is rounded up to a multiple of 4, so a figure started at angle 0
// has vertices at its four extremes: 7 gives 8 and 9 gives 12. The result is never below 6, so
// callers may divide by it.
int32_t CurveSegments(int64_t h) {
    if (h > 256)
        return 256;
    if (h > 6)
        return static_cast<int32_t>((h + 3) / 4 * 4);
    return 6;
}

// Device figures

namespace {
// The world ellipse of a device one: centre, axes along the images of the device axes.
struct TWorldEllipse {
    TDPoint S;
    double A = 0, B = 0, Rot = 0;
};
TWorldEllipse ToWorld(const T2DTransf& inv, const TDevEllipse& e) {
    TWorldEllipse w;
    w.S = Apply(inv, e.C.X, e.C.Y);
    const TDPoint ax = ApplyLinear(inv, e.rx, 0), ay = ApplyLinear(inv, 0, e.ry);
    w.A = std::hypot(ax.X, ax.Y);
    w.B = std::hypot(ay.X, ay.Y);
    // Taken from a unit vector and not from ax, so the direction is still known when rx is 0.
    const TDPoint ux = ApplyLinear(inv, 1, 0);
    w.Rot = std::atan2(ux.Y, ux.X);
    return w;
}
} // namespace

void TGDSource::Circle_(const TRect& R) {
    const TDevEllipse e = DevEllipse(R);
    if (e.h > WorldPathPixels) {
        const TWorldEllipse w = ToWorld(TrViewInv(), e);
        // PrEllipse and PrEliptArcTo_ take the B axis before the A axis.
        PrEllipse(w.S, DrawCash().CurrentHdr(), DrawCash().CurrentCerna(), 1, w.Rot, w.B, w.A);
        return;
    }
    if (e.h == 0) {
        // A point-sized circle is a small star, at most 3 weight units thick.
        const TDispHdr hdr = DrawCash().CurrentHdr();
        const uint8_t cerna = DrawCash().CurrentCerna();
        if (hdr.PenW > 3) {
            TDispHdr thin = hdr;
            thin.PenW = 3;
            SetCashProperties(thin, cerna);
        }
        const TDPoint c = e.C;
        const std::array<std::pair<TDPoint, TDPoint>, 4> strokes{
            {{{-1, -1}, {1, 1}}, {{-1, 1}, {1, -1}}, {{-1, 0}, {1, 0}}, {{0, 1}, {0, -1}}}};
        for (const auto& [a, b] : strokes) {
            WMoveTo_(AddDP(c, a));
            WLineTo_(AddDP(c, b));
        }
        FinishSegments();
        if (hdr.PenW > 3)
            SetCashProperties(hdr, cerna);
        return;
    }
    const int32_t n = CurveSegments(e.h);
    const double c = std::cos(Pi2 / n), s = std::sin(Pi2 / n);
    TDPoint v{1, 0};
    auto at = [&](const TDPoint& u) { return TDPoint{e.C.X + e.rx * u.X, e.C.Y + e.ry * u.Y}; };
    WMoveTo_(at(v));
    for (int32_t i = 0; i < n; ++i) {
        v = Rotate(v, c, s);
        WLineTo_(at(v));
    }
    // After n rotations v is back at (1, 0) except for rounding; this line closes the figure on
    // the exact start point.
    WLineTo_(at({1, 0}));
    FinishSegments();
}

// Left/Top of Pruvodice gives the ray of the start and Right/Bottom that of the end. Just their
// directions from the centre count, measured after scaling the ellipse to a unit circle, so the
// points need not lie on the curve. SouhlasnaOrientace true means growing angles in the
// coordinates used.
void TGDSource::Arc_(const TRect& Rec, const TRect& Pruvodice, bool SouhlasnaOrientace) {
    const TDevEllipse e = DevEllipse(Rec);
    if (e.h > WorldPathPixels) {
        // In world units from where the pen stands.
        const TWorldEllipse w = ToWorld(TrViewInv(), e);
        const T2DTransf tinv = InvertTransf(EllipseTransf(w.S, w.Rot, w.A, w.B));
        auto angle = [&](int32_t x, int32_t y) {
            const TDPoint q = TransformDP(tinv, Apply(TrViewInv(), x, y));
            return std::atan2(q.Y, q.X);
        };
        const double st = angle(Pruvodice.Left, Pruvodice.Top);
        double sw = angle(Pruvodice.Right, Pruvodice.Bottom) - st;
        // The difference of two atan2 values lies within one turn either way, so a single
        // correction gives the wanted sign: from 170 to -170 degrees is -340, which becomes 20 for
        // growing angles.
        if (SouhlasnaOrientace && sw < 0)
            sw += Pi2;
        else if (!SouhlasnaOrientace && sw > 0)
            sw -= Pi2;
        const TPoint pen = DrawCash().PenPos();
        PrNewDisp_(DrawCash().CurrentHdr(), DrawCash().CurrentCerna(), 1);
        // The pen position is taken over by hand, with the flag that goes with it, instead of
        // starting a new line. The arc is then called without a move and so joins the pen to its
        // first point.
        PrCurPoint = Apply(TrViewInv(), pen.X, pen.Y);
        PrCurExceeds = !PrInWork(PrCurPoint);
        PrEliptArcTo_(w.S, false, sw, st, w.Rot, w.B, w.A);
        return;
    }
    const int32_t n = CurveSegments(e.h);
    const double step = Pi2 / n;
    auto unit = [&](int32_t x, int32_t y) {
        // A flat axis contributes 0 instead of a division by zero, and a ray point on the centre
        // itself falls back to angle 0.
        TDPoint u{e.rx > 0 ? (x - e.C.X) / e.rx : 0, e.ry > 0 ? (y - e.C.Y) / e.ry : 0};
        const double l = std::hypot(u.X, u.Y);
        return l > 0 ? ScaleDP(u, 1 / l) : TDPoint{1, 0};
    };
    const TDPoint s = unit(Pruvodice.Left, Pruvodice.Top), en = unit(Pruvodice.Right, Pruvodice.Bottom);
    const double as = std::atan2(s.Y, s.X), ae = std::atan2(en.Y, en.X);
    const double sweep = SouhlasnaOrientace ? NormAngle(ae - as) : NormAngle(as - ae);
    // Whole steps that fit; the final line covers the rest. With both radii 50, h and n are 100
    // and the step is 3.6 degrees, so a sweep of 92 degrees takes 25 steps and a shorter last
    // line.
    const int64_t k = static_cast<int64_t>(sweep / step);
    auto at = [&](const TDPoint& u) { return TDPoint{e.C.X + e.rx * u.X, e.C.Y + e.ry * u.Y}; };
    const TDPoint start = at(s);
    const TPoint startPx{static_cast<int32_t>(std::nearbyint(start.X)),
                         static_cast<int32_t>(std::nearbyint(start.Y))};
    // The pen stands on whole pixels, so the start is rounded before comparing. A move is made
    // only if the pen is elsewhere; otherwise the arc continues the line already begun.
    if (!(startPx == DrawCash().PenPos()))
        WMoveTo_(start);
    const double c = std::cos(step), sn = (SouhlasnaOrientace ? 1 : -1) * std::sin(step);
    TDPoint v = s;
    for (int64_t i = 0; i < k; ++i) {
        v = Rotate(v, c, sn);
        WLineTo_(at(v));
    }
    WLineTo_(at(en));
}

// Circular arcs

void TGDSource::PrArcTo_(const TDPoint& P2, const TDPoint& P3) {
    int32_t status = 0;
    double r = 0;
    TDPoint c;
    try {
        StredKr3B(PrCurPoint, P2, P3, status, r, c);
    } catch (const EStredKr3B&) {
        PrLineTo_(P3);
        return;
    }
    const double q = TrViewQ(), ar = std::fabs(r), sg = r > 0 ? 1 : -1;
    const double a0 = std::atan2(PrCurPoint.Y - c.Y, PrCurPoint.X - c.X);
    double delta = std::atan2(P3.Y - c.Y, P3.X - c.X) - a0;
    // Brings the sweep above 0 and up to a full turn, or the mirror of that for a negative radius.
    // From 170 to -170 degrees the raw difference is -340: it becomes 20 for r > 0 and stays -340
    // for r < 0.
    if (r > 0) {
        while (delta <= 0)
            delta += Pi2;
        while (delta > Pi2)
            delta -= Pi2;
    } else {
        while (delta >= 0)
            delta -= Pi2;
        while (delta < -Pi2)
            delta += Pi2;
    }
    const double adelta = std::fabs(delta), lambda = ar * adelta;
    // A NaN fails every comparison, so the loops above end with it and it is caught here.
    if (!std::isfinite(lambda) || !std::isfinite(ar * q)) {
        PrLineTo_(P3);
        return;
    }
    const TDRect work = WorkRect();
    // The whole circle misses the rectangle, and so does any chord of it. A patterned line moves
    // on by the arc length to keep its phase; otherwise one line keeps the outline connected.
    if (ar * q < HiddenArcPixels && !DRectsOverlap(DRectAroundPtR(c, ar), work)) {
        if (PrCisloVzoru != 0)
            PrMoveTo_(P3, lambda);
        else
            PrLineTo_(P3);
        return;
    }
    if (lambda * q < 4) {
        PrLineTo_(P2);
        PrLineTo_(P3);
        return;
    }
    // Bounded before the conversion: a radius read from a damaged file can be of any size.
    const double h = std::ceil(1.5 * ar * q) + 2;
    // A radius of 40 pixels gives h = 62 and 64 segments to the full circle; from about 170 pixels
    // on the limit of 256 holds.
    const int32_t n = CurveSegments(h < 1e6 ? static_cast<int64_t>(h) : int64_t{1000000});
    const double step = Pi2 / n;
    const double cs = std::cos(step), sn = sg * std::sin(step);
    // Fine steps from the current point up to the angular position To, then a line to End.
    auto fine = [&](double from, double to, const TDPoint& End, double cStep, double sStep, double aStep) {
        TDPoint v = SubDP(PrCurPoint, c);
        for (double t = from + aStep; t < to - 1e-12; t += aStep) {
            v = Rotate(v, cStep, sStep);
            PrLineTo_(AddDP(c, v));
        }
        PrLineTo_(End);
    };
    if (ar * q <= FineArcPixels) {
        fine(0, adelta, P3, cs, sn, step);
        return;
    }
    struct TKept {
        double pos;
        TDPoint p;
    };
    std::vector<TKept> kept;
    const double tol = RectTol(work);
    // Collects crossings in the order in which the arc meets them. A circle cut with the endless
    // line of a side can hit outside the rectangle or past the end of the arc; both are dropped.
    // Positions are measured from the start in the drawing direction, hence the factor sg.
    auto keep = [&](const TDPoint& p) {
        if (!DPointInDRectTol(p, work, tol))
            return;
        const double pos = NormAngle((std::atan2(p.Y - c.Y, p.X - c.X) - a0) * sg);
        if (pos > adelta)
            return;
        auto it = kept.begin();
        while (it != kept.end() && it->pos <= pos)
            ++it;
        kept.insert(it, {pos, p});
    };
    for (double x : {work.X1, work.X2}) {
        const double d = x - c.X;
        if (std::fabs(d) <= ar) {
            const double h = std::sqrt(r * r - d * d);
            keep({x, c.Y + h});
            keep({x, c.Y - h});
        }
    }
    for (double y : {work.Y1, work.Y2}) {
        const double d = y - c.Y;
        if (std::fabs(d) <= ar) {
            const double h = std::sqrt(r * r - d * d);
            keep({c.X + h, y});
            keep({c.X - h, y});
        }
    }
    // No kept position exceeds adelta, so appending the end keeps the list in order.
    kept.push_back({adelta, P3});
    // Sixteen fine steps at once: the rotation squared four times.
    double cc = cs, sc = sn;
    for (int i = 0; i < 4; ++i) {
        const double c2 = cc * cc - sc * sc, s2 = 2 * cc * sc;
        cc = c2;
        sc = s2;
    }
    double from = 0;
    for (const TKept& k : kept) {
        // A crossing at the start point, or a corner found through two sides, gives no part to
        // draw.
        if (EqualDPoint(k.p, PrCurPoint) || k.pos <= from) {
            from = std::max(from, k.pos);
            continue;
        }
        // Between neighbouring crossings the arc does not change sides, so its middle point
        // decides for the whole part. Outside, an open line moves ahead by the arc length, while a
        // filled figure is followed in steps of 16, which is 22.5 degrees at 256 segments.
        const double mid = a0 + sg * (from + k.pos) / 2;
        const TDPoint m{c.X + ar * std::cos(mid), c.Y + ar * std::sin(mid)};
        if (DPointInDRectTol(m, work, tol))
            fine(from, k.pos, k.p, cs, sn, step);
        else if (PrDisp.BruS == NoFill)
            PrMoveTo_(k.p, ar * (k.pos - from));
        else
            fine(from, k.pos, k.p, cc, sc, 16 * step);
        from = k.pos;
    }
}

// Elliptic arcs

void TGDSource::PrEliptArcTo_(const TDPoint& S, bool DoMove, double sw, double st, double Rot, double B_Axis,
                              double A_Axis) {
    if (A_Axis < 0 || B_Axis < 0)
        return;
    // Makes A the longer axis, which the step sizes below rely on. Turning the frame by 90 degrees
    // and taking the same from st names the same point: A = 1, B = 2, Rot = 0, st = 0 is (1, 0)
    // from the centre before and after.
    if (A_Axis < B_Axis) {
        std::swap(A_Axis, B_Axis);
        st = NormAngle(st - std::numbers::pi / 2);
        Rot = NormAngle(Rot + std::numbers::pi / 2);
    }
    const T2DTransf T = EllipseTransf(S, Rot, A_Axis, B_Axis);
    auto at = [&T](double a) { return Apply(T, std::cos(a), std::sin(a)); };
    if (B_Axis == 0) {
        if (NormAngle(st) != 0 || std::fabs(sw) < std::numbers::pi - 1e-6)
            return;
        const TDPoint a = Apply(T, 1, 0);
        if (DoMove)
            PrMoveTo_(a, 0);
        else
            PrLineTo_(a);
        PrLineTo_(Apply(T, -1, 0));
        // A flat ellipse started with a move is complete after its single stroke, so the line is
        // finished here and PrEllipse must not finish it again.
        if (DoMove)
            PrFinishLine_();
        return;
    }
    const double q = TrViewQ(), apx = A_Axis * q;
    // Steps per half turn: a long semi-axis of 40 pixels gives 20 steps of 9 degrees, and from 256
    // pixels on it stays at 128.
    const int32_t n = static_cast<int32_t>(std::clamp(std::nearbyint(apx * 0.5), 3.0, 128.0));
    const double sg = sw < 0 ? -1 : 1, step = std::numbers::pi / n;
    const TDPoint start = at(st);
    if (DoMove)
        PrMoveTo_(start, 0);
    else
        PrLineTo_(start);
    const TDPoint E = at(st + sw);
    // From here on positions run upwards from 0 to sweep and sg carries the direction. Normalising
    // turns a full turn into 0, which is told from an empty arc by sw itself.
    double sweep = NormAngle(sg * sw);
    if (sweep == 0 && sw != 0)
        sweep = Pi2; // a full ellipse
    if (apx <= FineArcPixels) {
        // The full turn uses the known count, since a division rounded just below it would lose a
        // step in the conversion.
        const int64_t k = sweep == Pi2 ? 2 * n : static_cast<int64_t>(sweep / step);
        for (int64_t i = 1; i <= k; ++i)
            PrLineTo_(at(st + sg * step * double(i)));
        PrLineTo_(E);
        return;
    }
    // Larger ellipses: parts between the crossings with the sides of the work rectangle.
    const TDRect work = WorkRect();
    const double tol = RectTol(work);
    const T2DTransf inv = InvertTransf(T);
    struct TKept {
        double pos;
        TDPoint p;
    };
    std::vector<TKept> kept;
    auto keep = [&](const TDPoint& p) {
        if (!DPointInDRectTol(p, work, tol))
            return;
        // The crossing is taken back to the unit circle, because positions along the arc are
        // parameter angles.
        const TDPoint u = TransformDP(inv, p);
        const double pos = NormAngle(sg * (std::atan2(u.Y, u.X) - st));
        if (pos > sweep)
            return;
        auto it = kept.begin();
        while (it != kept.end() && it->pos <= pos)
            ++it;
        kept.insert(it, {pos, p});
    };
    // A side line (P0 + s D) in the unit frame cut with the unit circle; a side that misses it is
    // skipped.
    auto cut = [&](const TDPoint& P0, const TDPoint& D) {
        const TDPoint q0 = TransformDP(inv, P0), dq = ApplyLinear(inv, D.X, D.Y);
        // Coefficients of |q0 + s dq|^2 = 1. For a unit circle and the side x = 0.6 they are a =
        // 1, b = 0 and cc = -0.64, so the root of disc is 1.6 and s is 0.8 or -0.8. The negated
        // tests below also turn away NaN.
        const double a = dq.X * dq.X + dq.Y * dq.Y, b = 2 * (q0.X * dq.X + q0.Y * dq.Y);
        const double cc = q0.X * q0.X + q0.Y * q0.Y - 1, disc = b * b - 4 * a * cc;
        if (!(a > 0) || !(disc >= 0))
            return;
        const double root = std::sqrt(disc);
        for (double s : {(-b + root) / (2 * a), (-b - root) / (2 * a)})
            keep({P0.X + s * D.X, P0.Y + s * D.Y});
    };
    cut({work.X1, 0}, {0, 1});
    cut({work.X2, 0}, {0, 1});
    cut({0, work.Y1}, {1, 0});
    cut({0, work.Y2}, {1, 0});
    kept.push_back({sweep, E});

    const double ratio = A_Axis / B_Axis;
    // A long, large ellipse bends sharply at the ends of its long axis, where the even step would
    // show corners.
    const bool refine = ratio > 2 && apx > 2000;
    std::array<double, 3> steps{step, step, step};
    if (refine) {
        // n * step is half a turn, so this is 2 pi / apx. With apx = 4000 and ratio 4 the steps
        // are about 0.0016, 0.0063 and 0.025; fineStep caps the last at the plain step of 0.0245.
        steps[0] = n * step * 2 / apx;
        steps[1] = steps[0] * ratio;
        steps[2] = steps[1] * ratio;
    }
    auto fineStep = [&](double pos) {
        if (!refine)
            return step;
        // The argument is the angle on the ellipse, not the position from the start. The sine is 0
        // at the ends of the long axis: below about 0.36 the finest step applies, below about 0.71
        // the middle one, above that the widest.
        const int k = std::min(2, static_cast<int>(std::fabs(std::sin(pos)) * 2.8));
        return std::min(steps[size_t(k)], step);
    };
    const double coarse = step * (apx <= 1000 ? 2 : apx <= 2000 ? 4 : 8);
    auto speed = [&](double a) {
        const TDPoint d = ApplyLinear(T, -std::sin(a), std::cos(a));
        return std::hypot(d.X, d.Y);
    };
    double from = 0;
    for (const TKept& k : kept) {
        // Repeated crossings are passed over, but the end point is let through so that the arc
        // arrives exactly at E.
        if (k.pos <= from && !EqualDPoint(k.p, E)) {
            from = std::max(from, k.pos);
            continue;
        }
        const TDPoint m = at(st + sg * (from + k.pos) / 2);
        if (DPointInDRectTol(m, work, tol)) {
            for (double pos = from + fineStep(st + sg * from); pos < k.pos - 1e-12;
                 pos += fineStep(st + sg * pos))
                PrLineTo_(at(st + sg * pos));
        } else if (PrDisp.BruS == NoFill) {
            double len = 0;
            // The length serves the pattern's phase alone, so the integration is skipped for a
            // plain line. The upper limit is passed before the lower one, and ordering them keeps
            // the length positive for either direction.
            if (PrCisloVzoru != 0) {
                const double lo = st + sg * from, hi = st + sg * k.pos;
                len = SimpsonIntegral(speed, 0.1 / q, (k.pos - from) / 8, std::max(lo, hi), std::min(lo, hi));
            }
            PrMoveTo_(k.p, len);
            // The move has already reached k.p, so the closing line at the foot of the loop must
            // be passed by.
            from = k.pos;
            continue;
        } else {
            // Coarse steps far from the rectangle, fine ones near it.
            const double nearDist = A_Axis * coarse;
            const TDRect nearRect = InflateDRect(work, nearDist);
            for (double pos = from;;) {
                const bool isNear = DPointInDRect(at(st + sg * pos), nearRect);
                pos += isNear ? fineStep(st + sg * pos) : coarse;
                if (pos >= k.pos - 1e-12)
                    break;
                PrLineTo_(at(st + sg * pos));
            }
        }
        PrLineTo_(k.p);
        from = k.pos;
    }
}

// Reads centre, rotation and semi-axes back from the columns of the transform, the reverse of
// EllipseTransf. The columns must be perpendicular, as they are there, to be the axes of the
// ellipse.
void TGDSource::PrEliptArcTo1_(const T2DTransf& Tr, bool DoMove, double sw, double st) {
    PrEliptArcTo_({Tr.A10, Tr.A20}, DoMove, sw, st, std::atan2(Tr.A21, Tr.A11), std::hypot(Tr.A12, Tr.A22),
                  std::hypot(Tr.A11, Tr.A21));
}

// Two half circles, because an arc is given by three points and one that ends where it starts
// would not determine a circle.
void TGDSource::PrCircle(const TDPoint& SK, const TDispHdr& Hdr, uint8_t Cerna, double qmul, double R) {
    PrStartLine_({SK.X + R, SK.Y}, Hdr, Cerna, qmul);
    PrArcTo_({SK.X, SK.Y + R}, {SK.X - R, SK.Y});
    PrArcTo_({SK.X, SK.Y - R}, {SK.X + R, SK.Y});
    PrFinishLine_();
}

void TGDSource::PrEllipse(const TDPoint& SK, const TDispHdr& Hdr, uint8_t Cerna, double qmul, double Rot,
                          double B, double A) {
    // Nearly equal axes go through the circular arc, where Rot has no effect on the shape.
    if (std::fabs(A - B) < 0.0005) {
        PrCircle(SK, Hdr, Cerna, qmul, A);
        return;
    }
    PrNewDisp_(Hdr, Cerna, qmul);
    PrEliptArcTo_(SK, true, Pi2, 0, Rot, B, A);
    if (std::min(A, B) != 0) // a flat ellipse finishes itself
        PrFinishLine_();
}

// Cubic curves

namespace {
// Roots in 0..1 of c3 t^3 + c2 t^2 + c1 t + c0, also when the curve is of lower degree on an axis.
int32_t AxisRoots(std::array<double, 3>& roots, double c0, double c1, double c2, double c3) {
    const double scale = std::fabs(c1) + std::fabs(c2) + std::fabs(c3);
    if (std::fabs(c3) > 1e-12 * scale)
        return CubicRoots01(roots, c0 / c3, c1 / c3, c2 / c3);
    int32_t n = 0;
    auto add = [&](double t) {
        if (t >= 0 && t <= 1)
            roots[size_t(n++)] = t;
    };
    if (std::fabs(c2) > 1e-12 * scale) {
        const double d = c1 * c1 - 4 * c2 * c0;
        if (d >= 0) {
            const double r = std::sqrt(d);
            add((-c1 - r) / (2 * c2));
            add((-c1 + r) / (2 * c2));
        }
    } else if (c1 != 0) {
        add(-c0 / c1);
    }
    // At most the two roots of the quadratic here, put in order.
    if (n == 2 && roots[1] < roots[0])
        std::swap(roots[0], roots[1]);
    return n;
}
} // namespace

// Rewrites the curve from PrCurPoint as C0 + C1 t + C2 t^2 + C3 t^3. Evenly spaced X values 0, 1,
// 2, 3 give C1 = 3 and C2 = C3 = 0, the lower degree that AxisRoots has to expect.
void TGDSource::PrBezierTo_(const TDPoint& Cont1, const TDPoint& Cont2, const TDPoint& Node2) {
    const TDPoint P0 = PrCurPoint;
    TBezierCoef C;
    C.C0 = P0;
    C.C1 = ScaleDP(SubDP(Cont1, P0), 3);
    C.C2 = {3 * (P0.X - 2 * Cont1.X + Cont2.X), 3 * (P0.Y - 2 * Cont1.Y + Cont2.Y)};
    C.C3 = {Node2.X - P0.X + 3 * (Cont1.X - Cont2.X), Node2.Y - P0.Y + 3 * (Cont1.Y - Cont2.Y)};
    const double q = TrViewQ();
    const TDRect box = BezierLimits(C);
    const TDRect work = WorkRect();
    auto speed = [&C](double t) { return BezierSpeed(C, t); };
    auto length = [&](double t0, double t1) { return SimpsonIntegral(speed, 1 / q, 0.1, t1, t0); };
    // The added pixel keeps the length above zero when all the points coincide.
    const double maxLen = std::hypot(box.X2 - box.X1, box.Y2 - box.Y1) + 1 / q;
    // Steps for a chord error of 0.35 pixel, each at most five times the one before.
    auto adaptive = [&](double t0, double t1) {
        // A fifth of the range as the imagined previous step lets the first real one reach up to
        // the whole range. When BezierStep gives nothing positive the previous step is used again.
        double prev = (t1 - t0) / 5, t = t0;
        while (t < t1) {
            double h = BezierStep(C, maxLen, 0.35 / q, t);
            h = std::max(std::min(h > 0 ? h : prev, 5 * prev), (t1 - t0) * 1e-4); // at most 10000 points
            prev = h;
            t = t + h >= t1 ? t1 : t + h;
            // t is set to t1 exactly at the end, so the comparison with 1 holds and the curve
            // closes on Node2 itself, free of rounding.
            PrLineTo_(t == 1 ? Node2 : BezierPoint(C, t));
        }
    };
    if (!DRectsOverlap(box, work)) {
        if (PrCisloVzoru != 0)
            PrMoveTo_(Node2, length(0, 1));
        else
            PrLineTo_(Node2);
        return;
    }
    // A curve with a box smaller than the rectangle is stepped as a whole, even where it sticks
    // out, without looking for crossings.
    if (DRectArea(work) > DRectArea(box)) {
        adaptive(0, 1);
        return;
    }
    const double diag2 = DistDP2({work.X1, work.Y1}, {work.X2, work.Y2});
    // Grown by a thousandth of the diagonal, so that a crossing computed slightly off the side is
    // not thrown away.
    const TDRect grown = InflateDRect(work, std::sqrt(diag2) / 1000);
    std::vector<double> ts;
    auto side = [&](double v, double c0, double c1, double c2, double c3) {
        std::array<double, 3> roots{};
        const int32_t n = AxisRoots(roots, c0 - v, c1, c2, c3);
        for (int32_t i = 0; i < n; ++i) {
            if (!DPointInDRect(BezierPoint(C, roots[size_t(i)]), grown))
                continue;
            auto it = ts.begin();
            while (it != ts.end() && *it <= roots[size_t(i)])
                ++it;
            ts.insert(it, roots[size_t(i)]);
        }
    };
    for (double x : {work.X1, work.X2})
        side(x, C.C0.X, C.C1.X, C.C2.X, C.C3.X);
    for (double y : {work.Y1, work.Y2})
        side(y, C.C0.Y, C.C1.Y, C.C2.Y, C.C3.Y);
    // The roots lie in 0..1, so the end of the curve keeps the list sorted.
    ts.push_back(1);
    const TDPoint centre = DRectCenter(work);
    double from = 0;
    for (double t : ts) {
        const TDPoint end = t == 1 ? Node2 : BezierPoint(C, t);
        if (t <= from || EqualDPoint(end, PrCurPoint))
            continue;
        // As with the arcs, the middle of a part decides whether it is visible.
        if (DPointInDRect(BezierPoint(C, (from + t) / 2), work))
            adaptive(from, t);
        else if (PrCisloVzoru != 0)
            PrMoveTo_(end, length(from, t));
        else if (DistDP2(end, PrCurPoint) + diag2 >= DistDP2(centre, PrCurPoint))
            adaptive(from, t);
        else
            PrLineTo_(end);
        from = t;
    }
}

} // namespace tarvo
