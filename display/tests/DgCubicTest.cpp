#include "display/DgCubic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvo;

namespace {

// Monic cubic with the given roots: returns c0, c1, c2.
std::array<double, 3> MonicFromRoots(double a, double b, double c) {
    return {-a * b * c, a * b + a * c + b * c, -(a + b + c)};
}

} // namespace

TEST(DgCubic, PointTangentSpeedAndCurvature) {
    // x = t, y = t^2: at t = 1 the tangent is (1, 2) and the curvature 2 / 5^1.5.
    const TBezierCoef c{{1, 2}, {1, 0}, {0, 1}, {0, 0}};
    EXPECT_EQ(BezierPoint(c, 1), (TDPoint{2, 3}));
    EXPECT_EQ(BezierTangent(c, 1), (TDPoint{1, 2}));
    EXPECT_DOUBLE_EQ(BezierSpeed(c, 1), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(BezierCurvature(c, 1), 2 / std::pow(5.0, 1.5));
    // A clockwise turn has negative curvature; a standing point has none.
    const TBezierCoef cw{{0, 0}, {1, 0}, {0, -1}, {0, 0}};
    EXPECT_LT(BezierCurvature(cw, 0), 0);
    const TBezierCoef cusp{{0, 0}, {0, 0}, {1, 1}, {0, 0}};
    EXPECT_EQ(BezierCurvature(cusp, 0), BezierNoCurvature);
}

TEST(DgCubic, BezierStep) {
    struct Case {
        const char* name;
        TBezierCoef c;
        double maxStep, k, t, step;
    };
    const Case cases[] = {
        // Zero curvature: both estimates are maxStep, taken per unit of speed 5.
        {"straight", {{0, 0}, {3, 4}, {0, 0}, {0, 0}}, 2, 0.01, 0.3, 2.0 / 5},
        // Zero speed: the final division fails.
        {"standing", {{0, 0}, {0, 0}, {1, 1}, {0, 0}}, 2, 0.01, 0, 0.1},
        // y = 10 t^2 from its vertex: s1 = 1/20, the tangents turn by more than the limit, so s2 = 1.
        {"sharp turn", {{0, 0}, {1, 0}, {0, 10}, {0, 0}}, 10, 1, 0, (2 * 1 + 0.05) / 3},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(BezierStep(c.c, c.maxStep, c.k, c.t), c.step, 1e-12) << c.name;
}

TEST(DgCubic, LimitsIncludeInnerExtremes) {
    struct Case {
        const char* name;
        TBezierCoef c;
        TDRect box;
    };
    const Case cases[] = {
        // x = 4t(1 - t): maximum 1 at t = 0.5, both ends at 0.
        {"quadratic", {{0, 0}, {4, 1}, {-4, 0}, {0, 0}}, {0, 0, 1, 1}},
        // x = t(1 - t)^2: maximum 4/27 at t = 1/3; y = -t^3 falls monotonically.
        {"cubic", {{0, 0}, {1, 0}, {-2, 0}, {1, -1}}, {0, -1, 4.0 / 27, 0}},
        // y = 3t - 4t^3 has its maximum at t = 0.5 and a minimum at t = -0.5, outside the range.
        {"one extreme inside", {{0, 0}, {1, 3}, {0, 0}, {0, -4}}, {0, -1, 1, 1}},
    };
    for (const auto& c : cases) {
        TDRect r = BezierLimits(c.c);
        EXPECT_NEAR(r.X1, c.box.X1, 1e-12) << c.name;
        EXPECT_NEAR(r.Y1, c.box.Y1, 1e-12) << c.name;
        EXPECT_NEAR(r.X2, c.box.X2, 1e-12) << c.name;
        EXPECT_NEAR(r.Y2, c.box.Y2, 1e-12) << c.name;
    }
}

TEST(DgCubic, SimpsonOfAStraightSegmentIsItsLengthAfterTwoPasses) {
    const TBezierCoef seg{{10, 20}, {3, 4}, {0, 0}, {0, 0}};
    int calls = 0;
    auto speed = [&](double t) {
        ++calls;
        return BezierSpeed(seg, t);
    };
    EXPECT_DOUBLE_EQ(SimpsonIntegral(speed, 1e-9, 0.1, 1, 0), 5);
    EXPECT_EQ(calls, 11 + 21); // 10 intervals, then 20
}

TEST(DgCubic, SimpsonIntegral) {
    auto square = [](double x) { return x * x; };
    auto quarter = [](double x) { return std::sqrt(1 - x * x); };
    struct Case {
        const char* name;
        TRealFunction f;
        double tol, step, hi, lo, value, accuracy;
    };
    const Case cases[] = {
        {"empty range", square, 1e-9, 0.1, 1, 1, 0, 0},
        {"reversed range", square, 1e-9, 0.1, 0, 1, 0, 0},
        {"cubic rule is exact", square, 1e-9, 0.5, 3, 0, 9, 1e-12},
        {"non-positive step", square, 1e-9, -1, 3, 0, 9, 1e-12},
        {"zero step", square, 1e-9, 0, 3, 0, 9, 1e-12},
        // The slope is unbounded at 1, so the passes reach the limit and the quarters take over.
        {"quarter circle", quarter, 1e-9, 0.25, 1, 0, M_PI / 4, 1e-8},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SimpsonIntegral(c.f, c.tol, c.step, c.hi, c.lo), c.value, c.accuracy) << c.name;
}

TEST(DgCubic, SimpsonEndsWithoutConvergence) {
    // The value at 0 flips on every call, so the leftmost quarter never settles: each level splits it
    // again until the depth limit returns its estimate; the rest converges at once.
    bool flip = false;
    int atZero = 0;
    auto noisy = [&](double x) {
        if (x != 0)
            return 2 * x;
        ++atZero;
        flip = !flip;
        return flip ? 1e3 : -1e3;
    };
    EXPECT_NEAR(SimpsonIntegral(noisy, 1e-9, 0.25, 1, 0), 1, 1e-3);
    EXPECT_GT(atZero, 8 * 5);
    auto notANumber = [](double) { return std::nan(""); };
    EXPECT_TRUE(std::isnan(SimpsonIntegral(notANumber, 1e-9, 0.1, 1, 0)));
}

TEST(DgCubic, NewtonRoot) {
    int steps = 0;
    auto sq = [](double x) { return x * x; };
    auto dsq = [&steps](double x) {
        ++steps;
        return 2 * x;
    };
    auto shifted = [](double x) { return x * x + 1; };
    struct Case {
        const char* name;
        TRealFunction f;
        double tol, max, min, x0, target;
        bool converged;
        double x;
        int maxSteps;
    };
    const Case cases[] = {
        {"square root of 2", sq, 1e-12, 10, 0, 1, 2, true, std::sqrt(2.0), 10},
        {"start already a root", sq, 1e-12, 10, 0, 3, 9, true, 3, 0},
        {"start outside the range", sq, 1e-12, 10, 5, 1, 2, false, 1, 0},
        {"leaves the range", sq, 1e-12, 10, 0.9, 1, 0.01, false, 0.505, 1},
        {"no real root", shifted, 1e-12, 1e9, -1e9, 0.5, 0, false, NAN, 100},
    };
    for (const auto& c : cases) {
        steps = 0;
        double x = -1;
        EXPECT_EQ(NewtonRoot(c.f, dsq, x, c.tol, c.max, c.min, c.x0, c.target), c.converged) << c.name;
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(x, c.x, 1e-12) << c.name;
        }
        EXPECT_LE(steps, c.maxSteps) << c.name;
    }
}

TEST(DgCubic, PolynomialValueAndDerivative) {
    const std::vector<double> p{1, -3, 0, 2}; // 1 - 3x + 2x^3
    struct Case {
        double x, value, slope;
    };
    const Case cases[] = {{0, 1, -3}, {1, 0, 3}, {-2, -9, 21}, {0.5, -0.25, -1.5}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(PolyValue(p, c.x), c.value) << c.x;
        EXPECT_DOUBLE_EQ(PolyDerivative(p, c.x), c.slope) << c.x;
    }
    EXPECT_EQ(PolyValue({}, 2), 0);
    const std::vector<double> constant{7};
    EXPECT_EQ(PolyDerivative(constant, 2), 0);
}

TEST(DgCubic, CubicRoots01) {
    struct Case {
        const char* name;
        std::array<double, 3> c; // c0, c1, c2
        std::vector<double> roots;
        double accuracy; // the search stops once |p| is below 1e-8, or 0.0005 for a monotone cubic
    };
    const Case cases[] = {
        {"three roots", MonicFromRoots(0.2, 0.5, 0.8), {0.2, 0.5, 0.8}, 1e-6},
        // (t - 0.9)((t - 0.3)^2 + 0.01): the local maximum is negative, the root lies right of t2.
        {"root right of t2", {-0.09, 0.64, -1.5}, {0.9}, 1e-6},
        {"root left of t1", MonicFromRoots(0.1, 1.5, 1.8), {0.1}, 1e-6},
        {"root between critical points", MonicFromRoots(-0.5, 0.4, 1.7), {0.4}, 1e-6},
        {"roots on both ends", MonicFromRoots(0, 0.5, 1), {0, 0.5, 1}, 1e-6},
        {"double root at a critical point", MonicFromRoots(0.5, 0.5, 0.8), {0.5, 0.8}, 1e-6},
        // t^3 - 0.3 t^2 + t - 0.3 = (t - 0.3)(t^2 + 1) rises monotonically.
        {"monotone", {-0.3, 1, -0.3}, {0.3}, 1e-3},
        {"monotone without root in range", {-3, 1, 0}, {}, 0},
        {"all roots outside", MonicFromRoots(-1, 2, 3), {}, 0},
    };
    for (const auto& c : cases) {
        std::array<double, 3> roots{};
        int32_t n = CubicRoots01(roots, c.c[0], c.c[1], c.c[2]);
        ASSERT_EQ(n, static_cast<int32_t>(c.roots.size())) << c.name;
        for (int32_t i = 0; i < n; ++i)
            EXPECT_NEAR(roots[i], c.roots[i], c.accuracy) << c.name << " root " << i;
    }
}

TEST(DgCubic, MinAndMax) {
    EXPECT_EQ(MinD(2, -3), -3);
    EXPECT_EQ(MaxD(2, -3), 2);
}
