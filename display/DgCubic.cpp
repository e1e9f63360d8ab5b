#include "display/DgCubic.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvo {

namespace {

constexpr int NewtonMaxSteps = 100;
constexpr int SimpsonMaxDepth = 8;
constexpr int64_t SimpsonMaxIntervals = 1000; // beyond this a pass gives way to the quarters

TDPoint SecondDerivative(const TBezierCoef& C, double t) {
    return {6 * C.C3.X * t + 2 * C.C2.X, 6 * C.C3.Y * t + 2 * C.C2.Y};
}

bool IsFinite(double v) {
    return std::isfinite(v);
}

// The unit tangent at t; none where the speed is zero or the parameter is not finite.
std::optional<TDPoint> UnitTangent(const TBezierCoef& C, double t) {
    TDPoint d = BezierTangent(C, t);
    double v = std::hypot(d.X, d.Y);
    TDPoint u{d.X / v, d.Y / v};
    if (!IsFinite(u.X) || !IsFinite(u.Y))
        return std::nullopt;
    return u;
}

// The second step estimate of BezierStep, from the curvature half a first step ahead; none when a
// division fails or a value overflows.
std::optional<double> SecondStep(const TBezierCoef& C, double maxStep, double k, double t, double s1,
                                 double v) {
    double tm = t + s1 / v / 2;
    double s2 = k / std::abs(BezierCurvature(C, tm));
    double t2 = t + s2 / v;
    if (!IsFinite(tm) || !IsFinite(s2) || !IsFinite(t2))
        return std::nullopt;
    std::optional<TDPoint> u1 = UnitTangent(C, t);
    std::optional<TDPoint> u2 = UnitTangent(C, t2);
    if (!u1 || !u2)
        return std::nullopt;
    s2 = std::min(s2, maxStep);
    // Imaginary part of conj(u1) * u2: the sine of the turn between the two tangents.
    if (std::abs(u1->X * u2->Y - u1->Y * u2->X) > 0.15)
        s2 = 1;
    return s2;
}

void IncludeCurvePoint(const TBezierCoef& C, double t, TDRect& r) {
    if (t >= 0 && t <= 1)
        DRectIncludePt(BezierPoint(C, t), r);
}

// Grows r by the extremes of one axis (coefficients c1, c2, c3) inside 0..1.
void IncludeAxisExtremes(const TBezierCoef& C, double c1, double c2, double c3, TDRect& r) {
    if (c3 != 0) {
        double d = c2 * c2 - 3 * c3 * c1;
        if (d >= 0) {
            double sd = std::sqrt(d);
            IncludeCurvePoint(C, (sd - c2) / (3 * c3), r);
            IncludeCurvePoint(C, (-sd - c2) / (3 * c3), r);
        }
    } else if (c2 != 0) {
        IncludeCurvePoint(C, -c1 / (2 * c2), r);
    }
}

// Intervals of the first pass: an even number, at least 4. A step that would ask for more than the
// pass limit starts at the limit, where the quarters take over after one pass anyway.
int64_t SimpsonIntervals(double length, double step) {
    double half = std::ceil(length / step / 2);
    if (!(half >= 2))
        return 4;
    if (half > SimpsonMaxIntervals / 2)
        return SimpsonMaxIntervals;
    return 2 * static_cast<int64_t>(half);
}

double SimpsonPass(const TRealFunction& f, double lo, double hi, double h, int64_t n) {
    double sum = f(lo) + f(hi);
    for (int64_t i = 1; i < n; ++i)
        sum += (i % 2 == 1 ? 4 : 2) * f(lo + static_cast<double>(i) * h);
    return h / 3 * sum;
}

double SimpsonLevel(const TRealFunction& f, double tol, double step, double hi, double lo, int depth) {
    if (!(lo < hi))
        return 0;
    double length = hi - lo;
    int64_t n = SimpsonIntervals(length, step);
    double h = length / static_cast<double>(n);
    double previous = 1e30;
    for (;;) {
        double estimate = SimpsonPass(f, lo, hi, h, n);
        h /= 2;
        n *= 2;
        // A value that is not a number does not improve by splitting.
        if (!IsFinite(estimate))
            return estimate;
        if (n > SimpsonMaxIntervals) {
            if (depth >= SimpsonMaxDepth)
                return estimate;
            double quarter = length / 4;
            double sum = 0;
            for (int q = 0; q < 4; ++q) {
                double qlo = lo + q * quarter;
                double qhi = q == 3 ? hi : qlo + quarter;
                sum += SimpsonLevel(f, tol, length / 100, qhi, qlo, depth + 1);
            }
            return sum;
        }
        if (std::abs(estimate - previous) < tol)
            return estimate;
        previous = estimate;
    }
}

} // namespace

TDPoint BezierPoint(const TBezierCoef& C, double t) {
    return {((C.C3.X * t + C.C2.X) * t + C.C1.X) * t + C.C0.X,
            ((C.C3.Y * t + C.C2.Y) * t + C.C1.Y) * t + C.C0.Y};
}

TDPoint BezierTangent(const TBezierCoef& C, double t) {
    return {(3 * C.C3.X * t + 2 * C.C2.X) * t + C.C1.X, (3 * C.C3.Y * t + 2 * C.C2.Y) * t + C.C1.Y};
}

double BezierSpeed(const TBezierCoef& C, double t) {
    TDPoint d = BezierTangent(C, t);
    return std::hypot(d.X, d.Y);
}

double BezierCurvature(const TBezierCoef& C, double t) {
    TDPoint d1 = BezierTangent(C, t);
    TDPoint d2 = SecondDerivative(C, t);
    double v = std::hypot(d1.X, d1.Y);
    double kappa = (d1.X * d2.Y - d1.Y * d2.X) / (v * v * v);
    return IsFinite(kappa) ? kappa : BezierNoCurvature;
}

double BezierStep(const TBezierCoef& C, double maxStep, double k, double t) {
    double v = BezierSpeed(C, t);
    double s1 = k / std::abs(BezierCurvature(C, t));
    if (!(s1 <= maxStep)) // also a straight curve's infinite step
        s1 = maxStep;
    double s2 = SecondStep(C, maxStep, k, t, s1, v).value_or(maxStep);
    double step = (2 * s2 + s1) / 3 / v;
    return IsFinite(step) ? step : 0.1;
}

TDRect BezierLimits(const TBezierCoef& C) {
    TDRect r = DRectFromTwoPts(BezierPoint(C, 0), BezierPoint(C, 1));
    IncludeAxisExtremes(C, C.C1.X, C.C2.X, C.C3.X, r);
    IncludeAxisExtremes(C, C.C1.Y, C.C2.Y, C.C3.Y, r);
    return r;
}

double SimpsonIntegral(const TRealFunction& f, double tol, double step, double hi, double lo) {
    return SimpsonLevel(f, tol, step, hi, lo, 0);
}

bool NewtonRoot(const TRealFunction& f, const TRealFunction& df, double& x, double tol, double max,
                double min, double x0, double target) {
    x = x0;
    double g = f(x) - target;
    for (int i = 0; i < NewtonMaxSteps && std::abs(g) >= tol && min <= x && x <= max; ++i) {
        x -= g / df(x);
        g = f(x) - target;
    }
    return std::abs(g) < tol;
}

double PolyValue(std::span<const double> p, double x) {
    double r = 0;
    for (size_t i = p.size(); i-- > 0;)
        r = r * x + p[i];
    return r;
}

double PolyDerivative(std::span<const double> p, double x) {
    double r = 0;
    for (size_t i = p.size(); i-- > 1;)
        r = r * x + static_cast<double>(i) * p[i];
    return r;
}

int32_t CubicRoots01(std::array<double, 3>& roots, double c0, double c1, double c2) {
    const std::array<double, 4> c{c0, c1, c2, 1};
    auto p = [&c](double t) { return PolyValue(c, t); };
    auto dp = [&c](double t) { return PolyDerivative(c, t); };
    double ti = -c2 / 3;
    double d = c2 * c2 - 3 * c1;
    double tol = d > 0 ? 1e-8 : 0.0005;

    // Between consecutive breakpoints (the ends, the critical points and the inflection point inside
    // 0..1) p is monotone and keeps its convexity, so Newton started from the end where p and p'' share
    // their sign converges without leaving the interval.
    std::array<double, 5> breaks{};
    int nb = 0;
    breaks[nb++] = 0;
    std::array<double, 3> inner{ti};
    int ni = 1;
    if (d > 0) {
        double sd = std::sqrt(d);
        inner = {(-c2 - sd) / 3, ti, (sd - c2) / 3};
        ni = 3;
    }
    for (int i = 0; i < ni; ++i)
        if (inner[i] > 0 && inner[i] < 1)
            breaks[nb++] = inner[i];
    breaks[nb++] = 1;

    int32_t n = 0;
    auto add = [&](double r) {
        if (n < 3)
            roots[n++] = r;
    };
    double pa = p(breaks[0]);
    if (std::abs(pa) < tol)
        add(breaks[0]);
    for (int j = 1; j < nb; ++j) {
        double a = breaks[j - 1];
        double b = breaks[j];
        double pb = p(b);
        if (std::abs(pa) >= tol && std::abs(pb) >= tol && (pa < 0) != (pb < 0)) {
            double convexity = 3 * (a + b) + 2 * c2; // p'' in the middle
            double x;
            if (NewtonRoot(p, dp, x, tol, b, a, pa * convexity > 0 ? a : b, 0))
                add(std::clamp(x, a, b));
        }
        if (std::abs(pb) < tol)
            add(b);
        pa = pb;
    }
    return n;
}

} // namespace tarvo
