// Numerical helpers for plane cubic curves in power form: point, tangent, speed and curvature at a
// parameter, the adaptive drawing step, the bounding box over 0..1, arc length by Simpson's rule and
// the real roots in 0..1 of a monic cubic.
#pragma once

#include "foundation/SIGLIB.h" // TDPoint, TDRect

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace tarvo {

// P(t) = C0 + C1 t + C2 t^2 + C3 t^3 on each axis.
struct TBezierCoef {
    TDPoint C0, C1, C2, C3;
};

// Returned by BezierCurvature when the speed is zero.
constexpr double BezierNoCurvature = 1e38;

TDPoint BezierPoint(const TBezierCoef& C, double t);
TDPoint BezierTangent(const TBezierCoef& C, double t);
double BezierSpeed(const TBezierCoef& C, double t);
double BezierCurvature(const TBezierCoef& C, double t);
// Parameter step from t that keeps the chord error near k, each step at most maxStep long.
double BezierStep(const TBezierCoef& C, double maxStep, double k, double t);
TDRect BezierLimits(const TBezierCoef& C);

using TRealFunction = std::function<double(double)>;

// Integral of f from lo to hi (0 when lo >= hi); passes halve the interval until two estimates differ
// by less than tol. Too fine a subdivision integrates the four quarters apart, at most 8 levels deep.
double SimpsonIntegral(const TRealFunction& f, double tol, double step, double hi, double lo);
// Newton's method for f(x) = target from x0 while x stays within min..max, at most 100 steps.
// x receives the last iterate; true when |f(x) - target| < tol.
bool NewtonRoot(const TRealFunction& f, const TRealFunction& df, double& x, double tol, double max,
                double min, double x0, double target);

// p(x) and p'(x) of the polynomial with the coefficients c0..cn.
double PolyValue(std::span<const double> p, double x);
double PolyDerivative(std::span<const double> p, double x);

// Real roots in 0..1 of t^3 + c2 t^2 + c1 t + c0, ascending; returns their number.
int32_t CubicRoots01(std::array<double, 3>& roots, double c0, double c1, double c2);

inline double MinD(double a, double b) {
    return a < b ? a : b;
}
inline double MaxD(double a, double b) {
    return a > b ? a : b;
}

} // namespace tarvo
